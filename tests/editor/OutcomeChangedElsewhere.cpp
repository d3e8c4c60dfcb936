// An outcome changed on two computers: the other copy of the program (a real second process) marks
// the booking confirmed while this editor shows it with none; this editor then marks it arrived. It
// asks before writing anything, and each answer does what it says: the archive's bytes and the
// store's row are checked for each. When nothing changed elsewhere nothing is asked. The other copy is
// the test's own program started again (never a fork of this one, whose threads may hold a lock the
// child would wait on for ever).
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Reminders.h"
#include "store/Store.h"
#include "support/OwnProgram.h"
#include "support/OtherComputer.h"

#include <QAbstractItemView>

namespace {
// difference: the question's line, "Esito: theirs → yours".
QString question(const char* difference) {
    return QString::fromUtf8("L'esito di questa prenotazione è stato cambiato su un altro computer dopo che l'avete "
                             "aperta.\n\nDifferenze (la loro \u2192 la vostra):\n%1\n\n"
                             "Sovrascrivi salva la vostra versione al posto della loro, Ricarica la loro mostra "
                             "quella salvata sull'altro computer, Annulla non salva nulla.")
        .arg(QString::fromUtf8(difference));
}

void choose(const Editor& editor, Outcome outcome) {
    QComboBox* combo = editor.combo("cboEsito");
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_VERIFY(combo->view()->isVisible());
    const int steps = int(outcome) - combo->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(combo->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
}

Outcome stored(const QString& folder, int position) {
    Store store(folder, Store::Need::Read);
    return Outcomes::get(store.db(), position, Archivio::readAt(folder, position)).outcome;
}

QString hex(const TScheda& card) {
    return QString::fromLatin1(QByteArray(card.bytes(), Raw::RecordSize).toHex());
}
TScheda unhex(const QString& text) {
    return TScheda::fromBytes(QByteArray::fromHex(text.toLatin1()).constData());
}

// The other computer: reads the card's outcome and sets one through the same guarded write its
// windows use, in a process of its own.
int setInAnotherCopy(const QString& folder, int position, Outcome outcome = Outcome::Confermata) {
    return OwnProgram::run(QStringLiteral("setsOutcome"), {folder, QString::number(position), QString::number(int(outcome))});
}
} // namespace

// FOLDER POSITION OUTCOME
MENSORIA_ROLE(setsOutcome) {
    const QString& folder = arguments[0];
    const int position = arguments[1].toInt();
    Store store(folder, Store::Need::Write);
    const TScheda card = Archivio::readAt(folder, position);
    const CardOutcome loaded = Outcomes::get(store.db(), position, card);
    const auto stale = Outcomes::setIfUnchanged(store.db(), position, card, loaded, Outcome(arguments[2].toInt()),
                                                QString(), QDateTime::currentDateTime());
    return stale ? 1 : 0;
}

// FOLDER POSITION BEFORE AFTER (records in hex)
MENSORIA_ROLE(movesAsThePlan) {
    return moveAsThePlanSaves(arguments[0], arguments[1].toInt(), unhex(arguments[2]), unhex(arguments[3]));
}

class OutcomeChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    // Arrivata here after Confermata there (a closing outcome: asked before the card is saved), and
    // Confermata here after Non presentata there (the outcome alone is written).
    void bothComputersSetAnOutcome_data() {
        QTest::addColumn<int>("theirs");
        QTest::addColumn<int>("ours");
        QTest::addColumn<int>("answer"); // 0: none queued (Enter, Esc: Annulla)
        QTest::addColumn<int>("inStore");
        QTest::addColumn<int>("onScreen");
        QTest::addColumn<bool>("ticked"); // the card saved ticked in the archive
        const int confirmed = int(Outcome::Confermata), arrived = int(Outcome::Arrivata);
        const int noShow = int(Outcome::NonPresentata);
        QTest::newRow("arrived, default: Annulla") << confirmed << arrived << 0 << confirmed << arrived << false;
        QTest::newRow("arrived, Annulla")
            << confirmed << arrived << int(Dialogs::Cancel) << confirmed << arrived << false;
        QTest::newRow("arrived, Ricarica la loro")
            << confirmed << arrived << int(Dialogs::No) << confirmed << confirmed << false;
        QTest::newRow("arrived, Sovrascrivi")
            << confirmed << arrived << int(Dialogs::Yes) << arrived << arrived << true;
        QTest::newRow("confirmed, Annulla")
            << noShow << confirmed << int(Dialogs::Cancel) << noShow << confirmed << false;
        QTest::newRow("confirmed, Ricarica la loro")
            << noShow << confirmed << int(Dialogs::No) << noShow << noShow << false;
        QTest::newRow("confirmed, Sovrascrivi")
            << noShow << confirmed << int(Dialogs::Yes) << confirmed << confirmed << false;
    }
    void bothComputersSetAnOutcome() {
        QFETCH(int, theirs);
        QFETCH(int, ours);
        QFETCH(int, answer);
        QFETCH(int, inStore);
        QFETCH(int, onScreen);
        QFETCH(bool, ticked);
        Editor editor;
        const QString folder = editor.sandbox.folder();
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        { Store made(folder, Store::Need::Write); }
        editor.window()->MostraScheda(Archivio::readAt(folder, 2), 2);
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), int(Outcome::None));

        QCOMPARE(setInAnotherCopy(folder, 2, Outcome(theirs)), 0);
        QCOMPARE(int(stored(folder, 2)), theirs);
        const QByteArray archive = editor.sandbox.archiveBytes();

        if (answer)
            Dialogs::queueAnswer(Dialogs::Button(answer));
        choose(editor, Outcome(ours));

        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(shown[0].text, question(ours == int(Outcome::Arrivata) ? "Esito: Confermata \u2192 Arrivata"
                                                                        : "Esito: Non presentata \u2192 Confermata"));
        QCOMPARE(shown[0].captions, (QStringList{"Sovrascrivi", "Ricarica la loro", "Annulla"}));
        QCOMPARE(shown[0].defaultButton, Dialogs::Cancel);
        QCOMPARE(Editor::boxes().mid(1), ticked ? QStringList{kSavedInPlace} : QStringList());

        QCOMPARE(int(stored(folder, 2)), inStore);
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), onScreen);
        QCOMPARE(editor.check()->isChecked(), ticked);
        const QByteArray now = editor.sandbox.archiveBytes();
        if (ticked) {
            QCOMPARE(now.left(Raw::RecordSize), archive.left(Raw::RecordSize));
            QCOMPARE(now.mid(2 * Raw::RecordSize), archive.mid(2 * Raw::RecordSize));
            QVERIFY(Rules::fulfilled(Archivio::readAt(folder, 2)));
        } else {
            QCOMPARE(now, archive); // not a byte written
        }
        if (answer == Dialogs::No) { // the screen is theirs now: choosing again asks nothing more
            choose(editor, Outcome(ours));
            QCOMPARE(Editor::boxes(),
                     ticked || ours == int(Outcome::Arrivata) ? QStringList{kSavedInPlace} : QStringList());
            QCOMPARE(int(stored(folder, 2)), ours);
        }
    }

    // The other copy moves the booking from 20:30 to 21:30 (as its plan saves a move) while this editor
    // still shows it at 20:30; Confermata here then asks about the card, and whatever the answer the
    // card's creation time, history and reminder stay with it: nothing is set aside.
    void outcomeOnACardMovedElsewhere_data() {
        QTest::addColumn<int>("answer"); // 0: none queued (Annulla)
        QTest::newRow("default: Annulla") << 0;
        QTest::newRow("Ricarica la loro") << int(Dialogs::No);
        QTest::newRow("Sovrascrivi") << int(Dialogs::Yes);
    }
    void outcomeOnACardMovedElsewhere() {
        QFETCH(int, answer);
        Editor editor;
        const QString folder = editor.sandbox.folder();
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        const TScheda shown = Archivio::readAt(folder, 2);
        const QDateTime created(QDate(2025, 6, 1), QTime(10, 0)), reminded(QDate(2025, 6, 11), QTime(18, 0));
        {
            Store store(folder, Store::Need::Write);
            History::recordSave(store.db(), 2, std::nullopt, shown, created);
            Reminders::record(store.db(), 2, shown, ReminderChannel::WhatsApp, reminded);
        }
        editor.window()->MostraScheda(shown, 2);
        const TScheda moved = TScheda::fromBytes(Raw::card("12/06/2025", "2", Raw::No, "Cliente 2", "21").constData());
        QCOMPARE(OwnProgram::run(QStringLiteral("movesAsThePlan"), {folder, QStringLiteral("2"), hex(shown), hex(moved)}),
                 0);
        const QByteArray archive = editor.sandbox.archiveBytes();

        if (answer)
            Dialogs::queueAnswer(Dialogs::Button(answer));
        choose(editor, Outcome::Confermata);
        const QList<Dialogs::Shown> shownBoxes = Dialogs::shown();
        QCOMPARE(shownBoxes.size(), 1);
        QCOMPARE(shownBoxes[0].kind, Dialogs::Kind::Warning);
        QCOMPARE(shownBoxes[0].text,
                 QString::fromUtf8("La scheda è stata modificata su un altro computer dopo che l'avete aperta.\n\n"
                                   "Differenze (la loro \u2192 la vostra):\nOre: 21 \u2192 20\n\n"
                                   "Sovrascrivi registra l'esito sulla scheda com'è ora in archivio, Ricarica la loro "
                                   "mostra la scheda com'è ora in archivio, Annulla non registra nulla."));
        QCOMPARE(shownBoxes[0].captions, (QStringList{"Sovrascrivi", "Ricarica la loro", "Annulla"}));
        QCOMPARE(shownBoxes[0].defaultButton, Dialogs::Cancel);
        QCOMPARE(editor.sandbox.archiveBytes(), archive); // the card itself is not written

        Store store(folder, Store::Need::Read);
        QCOMPARE(CardLinks::setAsideCount(store.db()), 0);
        QCOMPARE(History::createdOf(store.db(), 2, moved), std::optional<QDateTime>(created));
        QCOMPARE(Reminders::get(store.db(), 2, moved)->when, reminded);
        const std::vector<History::Entry> history = History::of(store.db(), 2, moved);
        QVERIFY(!history.empty());
        QCOMPARE(history.front().field, Reminders::HistoryField);
        QCOMPARE(history[1].field, int(Campo::OreApp));
        QCOMPARE(history[1].to, QStringLiteral("21"));
        QCOMPARE(Outcomes::get(store.db(), 2, moved).outcome,
                 answer == Dialogs::Yes ? Outcome::Confermata : Outcome::None);
        QCOMPARE(history.back().field, answer == Dialogs::Yes ? History::OutcomeField : int(Campo::Ora));
        QCOMPARE(editor.text("txtOreApp"), QString::fromLatin1(answer == Dialogs::No ? "21" : "20"));
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), int(answer == Dialogs::No ? Outcome::None
                                                                                     : Outcome::Confermata));
    }

    // The other copy confirms the booking on screen, then cancels it: the editor's Esito follows each
    // as it lands, and a choice made here afterwards asks nothing about theirs.
    void followsTheOtherCopy() {
        Editor editor;
        const QString folder = editor.sandbox.folder();
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        { Store made(folder, Store::Need::Write); }
        editor.window()->MostraScheda(Archivio::readAt(folder, 2), 2);
        QComboBox* esito = editor.combo("cboEsito");
        QCOMPARE(esito->currentIndex(), int(Outcome::None));
        QCOMPARE(setInAnotherCopy(folder, 2, Outcome::Confermata), 0);
        QTRY_COMPARE(esito->currentText(), QStringLiteral("Confermata"));
        QCOMPARE(setInAnotherCopy(folder, 2, Outcome::Annullata), 0);
        QTRY_COMPARE(esito->currentText(), QStringLiteral("Annullata"));
        choose(editor, Outcome::Confermata);
        QCOMPARE(Editor::boxes(), QStringList());
        QCOMPARE(stored(folder, 2), Outcome::Confermata);
    }

    // Nobody else touched it: set at once, no question (the other copy's own write in its process).
    void unchangedElsewhereAsksNothing() {
        Editor editor;
        const QString folder = editor.sandbox.folder();
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        editor.window()->MostraScheda(Archivio::readAt(folder, 3), 3);
        choose(editor, Outcome::Confermata);
        QCOMPARE(Editor::boxes(), QStringList());
        QCOMPARE(stored(folder, 3), Outcome::Confermata);
        // The other copy confirmed what it read, as this one left it: nothing to ask there either.
        QCOMPARE(setInAnotherCopy(folder, 3), 0);
    }
};

MENSORIA_MAIN_WITH_ROLES(OutcomeChangedElsewhere)
#include "OutcomeChangedElsewhere.moc"
