// The outcome beside Impegno assolto, the card's history and the customer's profile, on the real
// editor: each closing outcome ticks the box and writes the very bytes a save of the tick writes;
// unticking takes it away; Confermata writes nothing to the archive; without a store that can be read
// the editor saves as ever; the profile's lines and the save's warnings.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Sqlite.h"
#include "store/Store.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Picks an entry of the outcome control from the keyboard, as the owner does: on the control, Down
// opens its list (stepping through the outcomes there chooses nothing yet), then arrows and Enter.
void chooseOutcome(const Editor& editor, Outcome outcome) {
    QComboBox* combo = editor.combo("cboEsito");
    combo->setFocus(Qt::TabFocusReason);
    const int steps = int(outcome) - combo->currentIndex();
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_VERIFY(combo->view()->isVisible());
    QCOMPARE(Editor::boxes(), QStringList()); // nothing chosen, nothing saved yet
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(combo->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
}

void show(const Editor& editor, int position) {
    editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), position), position);
}

CardOutcome storedOutcome(const Editor& editor, int position) {
    Store store(editor.sandbox.folder(), Store::Need::Read);
    return store.canRead() ? Outcomes::get(store.db(), position, Archivio::readAt(editor.sandbox.folder(), position))
                           : CardOutcome{};
}

// The archive after the specified save of card 2 with the tick as given, in a sandbox of its own.
QByteArray savedWithTick(bool ticked) {
    Editor reference;
    if (!reference.sandbox.writeArchive(cards(3)))
        return {};
    show(reference, 2);
    if (reference.check()->isChecked() != ticked)
        QTest::mouseClick(reference.check(), Qt::LeftButton, {}, QPoint(6, reference.check()->height() / 2));
    reference.click("cmdSalva");
    Editor::boxes();
    return reference.sandbox.archiveBytes();
}
} // namespace

class EditorOutcomesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    void closingOutcomesTickAndSaveAsTheTickDoes_data() {
        QTest::addColumn<int>("outcome");
        QTest::newRow("Arrivata") << int(Outcome::Arrivata);
        QTest::newRow("Non presentata") << int(Outcome::NonPresentata);
        QTest::newRow("Annullata") << int(Outcome::Annullata);
    }
    void closingOutcomesTickAndSaveAsTheTickDoes() {
        QFETCH(int, outcome);
        const QByteArray ticked = savedWithTick(true);
        const QByteArray unticked = savedWithTick(false);
        QVERIFY(ticked != cards(3));

        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        show(editor, 2);
        QVERIFY(!editor.check()->isChecked());
        bool asked = false;
        if (Outcome(outcome) == Outcome::Annullata)
            Modal::onNext([&](QDialog* d) {
                asked = true;
                d->findChild<QLineEdit*>(QStringLiteral("txtMotivo"))->setText(QStringLiteral("  Febbre  "));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnConferma")), Qt::LeftButton);
            });
        chooseOutcome(editor, Outcome(outcome));

        QCOMPARE(asked, Outcome(outcome) == Outcome::Annullata);
        QVERIFY(editor.check()->isChecked());
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
        QCOMPARE(editor.sandbox.archiveBytes(), ticked);
        const CardOutcome stored = storedOutcome(editor, 2);
        QCOMPARE(int(stored.outcome), outcome);
        QCOMPARE(stored.reason, Outcome(outcome) == Outcome::Annullata ? QStringLiteral("Febbre") : QString());
        show(editor, 1);
        show(editor, 2);
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), outcome);

        // Unticked and saved: the outcome goes, the bytes are those of the unticked save.
        QTest::mouseClick(editor.check(), Qt::LeftButton, {}, QPoint(6, editor.check()->height() / 2));
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), int(Outcome::None));
        editor.click("cmdSalva");
        QCOMPARE(editor.sandbox.archiveBytes(), unticked);
        QCOMPARE(storedOutcome(editor, 2), CardOutcome{});
    }

    // Confermata ticks nothing and leaves the archive as it was; a save afterwards keeps it.
    void confirmedTicksNothing() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        show(editor, 3);
        chooseOutcome(editor, Outcome::Confermata);
        QVERIFY(!editor.check()->isChecked());
        QCOMPARE(editor.sandbox.archiveBytes(), cards(3));
        QCOMPARE(Editor::boxes(), QStringList());
        QCOMPARE(storedOutcome(editor, 3).outcome, Outcome::Confermata);
        editor.setText("txtNote", QStringLiteral("Tavolo vicino alla finestra"));
        editor.click("cmdSalva");
        QCOMPARE(storedOutcome(editor, 3).outcome, Outcome::Confermata);
    }

    // A refused save (a required field emptied) stores nothing and puts the box back.
    void aRefusedSaveSetsNothing() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        show(editor, 1);
        editor.setText("txtCel", QString());
        chooseOutcome(editor, Outcome::Arrivata);
        QCOMPARE(Editor::boxes().size(), 1); // the specified warning about the persons
        QVERIFY(!editor.check()->isChecked());
        QCOMPARE(editor.combo("cboEsito")->currentIndex(), int(Outcome::None));
        QCOMPARE(editor.sandbox.archiveBytes(), cards(2));
        QCOMPARE(storedOutcome(editor, 1), CardOutcome{});
    }

    // A store written by a newer program cannot be read: no outcome control, and the save writes and
    // says exactly what it always did.
    void anUnreadableStoreLeavesTheEditorAsItWas() {
        const QByteArray expected = savedWithTick(true);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        {
            Sql::Database db(Store::pathIn(editor.sandbox.folder()), Sql::Database::Mode::ReadWriteCreate);
            db.exec("CREATE TABLE t (x); PRAGMA user_version = 99;");
        }
        const QByteArray storeBytes = Raw::readFile(Store::pathIn(editor.sandbox.folder()));
        editor.window()->hide();
        editor.open(); // opens the store afresh
        show(editor, 2);
        QVERIFY(!editor.combo("cboEsito")->isVisible());
        QTest::mouseClick(editor.check(), Qt::LeftButton, {}, QPoint(6, editor.check()->height() / 2));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
        QCOMPARE(editor.sandbox.archiveBytes(), expected);
        QCOMPARE(Raw::readFile(Store::pathIn(editor.sandbox.folder())), storeBytes);
    }

    // Storico lists what a save changed and the outcome set, after the creation time.
    void historyOfASaveAndAnOutcome() {
        Editor editor;
        editor.fillRequired();
        editor.click("cmdSalva");
        editor.setText("txtCel", QStringLiteral("6"));
        editor.setText("txtMinutiApp", QStringLiteral("45"));
        editor.click("cmdSalva");
        Editor::boxes();
        chooseOutcome(editor, Outcome::Confermata);
        QStringList rows;
        QString created;
        Modal::onNext([&](QDialog* d) {
            created = d->findChild<QLabel*>(QStringLiteral("lblCreata"))->text();
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstStorico"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(1) + QLatin1Char('|') + list->topLevelItem(i)->text(2) +
                            QLatin1Char('|') + list->topLevelItem(i)->text(3);
        });
        editor.click("cmdStorico");
        QVERIFY2(created.startsWith(QStringLiteral("Scheda creata il ")), qPrintable(created));
        // The new time once, as the time it makes.
        QCOMPARE(rows, (QStringList{QStringLiteral("Ora|20:30|20:45"), QStringLiteral("Tot. persone|4|6"),
                                    QStringLiteral("Esito|—|Confermata")}));
    }

    // The profile from the command beside the customer line: allergies in the red line, VIP on the
    // customer line with the no-shows; the save's question names two no-shows and the refusal.
    void profileLinesAndWarnings() {
        Editor editor;
        // Two no-shows of Rossi Mario within the last 12 months (today is 15/12/2021), one before.
        QByteArray archive = Raw::card("10/03/2021", "2", Raw::Si, "Rossi Mario") +
                             Raw::card("11/09/2021", "2", Raw::Si, "ROSSI  mario") +
                             Raw::card("12/10/2020", "2", Raw::Si, "Rossi Mario");
        QVERIFY(editor.sandbox.writeArchive(archive));
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            for (int p = 1; p <= 3; ++p)
                Outcomes::set(store.db(), p, Archivio::readAt(editor.sandbox.folder(), p), Outcome::NonPresentata,
                              QString(), QDateTime(QDate(2021, 1, 1), QTime(12, 0)));
        }
        editor.window()->hide();
        editor.open();
        editor.fillRequired();
        editor.setText("txtData", QStringLiteral("20/12/2021"));
        editor.setText("txtContatto", QStringLiteral("rossi mario"));
        QTRY_VERIFY(editor.label("lblCliente")->text().contains(QStringLiteral("3 non presentate")));
        QVERIFY(!editor.label("lblAllergie")->isVisible());

        Modal::onNext([&](QDialog* d) {
            d->findChild<QPlainTextEdit*>(QStringLiteral("txtAllergie"))->setPlainText(QStringLiteral("Arachidi"));
            d->findChild<QCheckBox*>(QStringLiteral("chkVip"))->setChecked(true);
            d->findChild<QCheckBox*>(QStringLiteral("chkDaNonAccettare"))->setChecked(true);
            d->findChild<QLineEdit*>(QStringLiteral("txtMotivoRifiuto"))->setText(QStringLiteral("Non paga"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSalva")), Qt::LeftButton);
        });
        editor.click("cmdProfilo");
        QVERIFY(editor.label("lblAllergie")->isVisible());
        QCOMPARE(editor.label("lblAllergie")->text(),
                 QStringLiteral("Da non accettare: Non paga · Allergie: Arachidi"));
        QCOMPARE(editor.label("lblCliente")->text(),
                 QStringLiteral("Cliente VIP · Cliente abituale: 3 prenotazioni, 3 non presentate, l'ultima il "
                                "11/09/2021"));
        {
            Store store(editor.sandbox.folder(), Store::Need::Read);
            QCOMPARE(Profiles::get(store.db(), CustomerKey::ofName(QStringLiteral("Rossi Mario"))),
                     (CustomerProfile{QStringLiteral("Arachidi"), true, true, QStringLiteral("Non paga"), QString()}));
        }

        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QStringLiteral("confirmation|Attenzione: rossi mario non si è presentato 2 volte "
                                                    "negli ultimi 12 mesi.\nRossi mario è segnato da non accettare: "
                                                    "Non paga\n")),
                 qPrintable(asked[0]));
        QCOMPARE(editor.position(), QString()); // No: nothing written
    }
};

QTEST_MAIN(EditorOutcomesTest)
#include "Outcomes.moc"
