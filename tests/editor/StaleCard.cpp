// A card saved back in place after another copy of the program (a real second process) changed the
// archive: the save compares the record with what was read and, when it differs, writes nothing and
// asks; each answer on the real editor, a restore to a shorter copy, and the unchanged case that saves
// exactly as ever. The other copy is the test's own program started again (never a fork of this one,
// whose threads may hold a lock the child would wait on for ever).
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "backup/Backup.h"
#include "customers/PersonalData.h"
#include "store/CardLinks.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "support/OwnProgram.h"
#include "tests/store/ByHand.h"

#include <QDateTime>

namespace {

const QString kInserted = QStringLiteral("information|La scheda corrente è stata inserita in archivio.");

QByteArray booking(const QByteArray& customer, const QByteArray& covers = "4", const QByteArray& note = "") {
    return Raw::record({{"Data", "20/12/2021"},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", customer},
                        {"Tel", "333 1234567"},
                        {"Cel", covers},
                        {"Email", "cliente@example.org"},
                        {"Importo", "0,00"},
                        {"Note", note},
                        {"Ottemperata", Raw::Si}});
}

QByteArray record(const QByteArray& archive, int position) {
    return archive.mid((position - 1) * Raw::RecordSize, Raw::RecordSize);
}

TScheda card(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex());
}
QByteArray unhex(const QString& text) {
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

// The other copy of the program saving a card it had read, through the one save path:
// FOLDER POSITION READ SAVED (records in hex).
MENSORIA_ROLE(saves) {
    const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(arguments[0], arguments[1].toInt(),
                                                             card(unhex(arguments[2])), card(unhex(arguments[3])));
    return r.outcome == Archivio::Rewrite::Outcome::Written ? 0 : 1;
}

// The other copy erasing a customer's card: FOLDER POSITION RECORD.
MENSORIA_ROLE(erases) {
    PersonalData::Outcome outcome;
    PersonalData::erase(arguments[0], {{arguments[1].toInt(), card(unhex(arguments[2]))}}, outcome);
    return outcome.erased == 1 ? 0 : 1;
}

// The other copy restoring a backup, then appending a card when one is given: FOLDER COPY [RECORD].
MENSORIA_ROLE(restores) {
    Backup::restore(arguments[0], arguments[1], QDateTime(QDate(2021, 12, 15), QTime(9, 0)));
    if (arguments.size() > 2 && Archivio::append(arguments[0], card(unhex(arguments[2]))) != 3)
        return 1;
    return 0;
}

namespace {

int saveInAnotherCopy(const QString& folder, int position, const QByteArray& read, const QByteArray& saved) {
    return OwnProgram::run(QStringLiteral("saves"), {folder, QString::number(position), hex(read), hex(saved)});
}

const QString kChangedStart =
    QString::fromUtf8("warning|La scheda è stata modificata su un altro computer dopo che l'avete aperta.\n\n"
                      "Differenze (la loro \u2192 la vostra):\n");
const QString kChangedEnd = QString::fromUtf8("\n\nSovrascrivi salva la vostra al posto della loro, Ricarica la loro "
                                              "mostra la scheda com'è ora in archivio, Annulla non salva nulla.");
const QStringList kChangedButtons = {"Sovrascrivi", "Ricarica la loro", "Annulla"};

} // namespace

class StaleCard : public QObject {
    Q_OBJECT
private slots:
    // B changes the covers; A, still showing the card as it was, adds a note and saves.
    void lastSaveNoLongerWins_data() {
        QTest::addColumn<int>("answer");     // 0: none queued (the default)
        QTest::addColumn<QString>("covers"); // on screen afterwards
        QTest::addColumn<QString>("note");   // on screen afterwards
        QTest::addColumn<bool>("written");   // A's card in the archive
        QTest::newRow("default: Annulla") << 0 << "4"
                                          << "tavolo rotondo" << false;
        QTest::newRow("Annulla") << int(Dialogs::Cancel) << "4"
                                 << "tavolo rotondo" << false;
        QTest::newRow("Ricarica la loro") << int(Dialogs::No) << "6"
                                          << "" << false;
        QTest::newRow("Sovrascrivi") << int(Dialogs::Yes) << "4"
                                     << "tavolo rotondo" << true;
    }
    void lastSaveNoLongerWins() {
        QFETCH(int, answer);
        QFETCH(QString, covers);
        QFETCH(QString, note);
        QFETCH(bool, written);
        Editor editor;
        const QByteArray archive = booking("Uno") + booking("Rossi Mario") + booking("Tre");
        QVERIFY(editor.sandbox.writeArchive(archive));
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 2), 2);
        const QByteArray theirs = booking("Rossi Mario", "6");
        QCOMPARE(saveInAnotherCopy(editor.sandbox.folder(), 2, record(archive, 2), theirs), 0);
        const QByteArray afterB = editor.sandbox.archiveBytes();

        editor.setText("txtNote", QStringLiteral("tavolo rotondo"));
        if (answer)
            Dialogs::queueAnswer(Dialogs::Button(answer));
        editor.click("cmdSalva");

        QStringList expected{kChangedStart + "Tot. persone: 6 \u2192 4\nNote: (vuoto) \u2192 tavolo rotondo" +
                             kChangedEnd};
        if (written)
            expected << kSavedInPlace;
        QCOMPARE(Editor::boxes(), expected);
        QCOMPARE(editor.text("txtCel"), covers);
        QCOMPARE(editor.text("txtNote"), note);
        QCOMPARE(editor.position(), QStringLiteral("2"));
        const QByteArray now = editor.sandbox.archiveBytes();
        if (written) {
            QCOMPARE(now.left(Raw::RecordSize), archive.left(Raw::RecordSize));
            QCOMPARE(now.mid(2 * Raw::RecordSize), archive.mid(2 * Raw::RecordSize));
            const TScheda saved = Archivio::readAt(editor.sandbox.folder(), 2);
            QCOMPARE(saved.get(Campo::Cel), QStringLiteral("4"));
            QCOMPARE(saved.get(Campo::Note), QStringLiteral("tavolo rotondo"));
        } else {
            QCOMPARE(now, afterB);
        }
        if (answer == Dialogs::No) { // the screen now is theirs: saving it asks nothing more
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
            QCOMPARE(Archivio::readAt(editor.sandbox.folder(), 2).get(Campo::Cel), QStringLiteral("6"));
        }
    }

    // A new time saved over a card another copy changed meanwhile (the covers): whether the user keeps
    // theirs or overwrites it, the card's outcome stays with the card in the archive, and its entry in
    // the store is left checked against that card alone.
    void storeRowsStayWithTheCardInTheArchive_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("hours"); // of the card in the archive afterwards
        QTest::newRow("Annulla") << int(Dialogs::Cancel) << "20";
        QTest::newRow("Sovrascrivi") << int(Dialogs::Yes) << "21";
    }
    void storeRowsStayWithTheCardInTheArchive() {
        QFETCH(int, answer);
        QFETCH(QString, hours);
        Editor editor;
        const QByteArray archive = booking("Uno") + booking("Rossi Mario");
        QVERIFY(editor.sandbox.writeArchive(archive));
        const QString folder = editor.sandbox.folder();
        {
            Store store(folder, Store::Need::Write);
            Outcomes::set(store.db(), 2, card(record(archive, 2)), Outcome::Confermata, QString(),
                          QDateTime(QDate(2021, 12, 1), QTime(12, 0)));
        }
        editor.window()->MostraScheda(Archivio::readAt(folder, 2), 2);
        QCOMPARE(saveInAnotherCopy(folder, 2, record(archive, 2), booking("Rossi Mario", "6")), 0);

        editor.setText("txtOreApp", QStringLiteral("21"));
        Dialogs::queueAnswer(Dialogs::Button(answer));
        editor.click("cmdSalva");
        Dialogs::clearShown();
        const TScheda now = Archivio::readAt(folder, 2);
        QCOMPARE(now.get(Campo::OreApp), hours);
        Store store(folder, Store::Need::Read);
        QCOMPARE(Outcomes::get(store.db(), 2, now).outcome, Outcome::Confermata);
        QCOMPARE(store.db().scalar("SELECT count(*) FROM cards WHERE set_aside = 0 AND next_check IS NULL"), qint64(1));
        QCOMPARE(store.db().scalar("SELECT card_check FROM cards WHERE set_aside = 0"), CardLinks::checkOf(now));
    }

    // The buttons are the question's own words; the box is a question whose safe answer is the default.
    void questionCaptions() {
        Editor editor;
        const QByteArray archive = booking("Rossi Mario");
        QVERIFY(editor.sandbox.writeArchive(archive));
        editor.click("cmdPrimo");
        QCOMPARE(saveInAnotherCopy(editor.sandbox.folder(), 1, archive, booking("Rossi Mario", "4", "arriva tardi")),
                 0);
        editor.click("cmdSalva");
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].captions, kChangedButtons);
        QCOMPARE(shown[0].text, kChangedStart.mid(8) + "Note: arriva tardi \u2192 (vuoto)" + kChangedEnd);
        Dialogs::clearShown();
    }

    // A erases the customer in its own process; B re-saves the card it still shows.
    void erasedCustomerDoesNotComeBack() {
        Editor editor;
        const QByteArray archive = booking("Uno") + booking("Rossi Mario", "4", "allergico");
        QVERIFY(editor.sandbox.writeArchive(archive));
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 2), 2);
        QCOMPARE(OwnProgram::run(QStringLiteral("erases"),
                                 {editor.sandbox.folder(), QStringLiteral("2"), hex(record(archive, 2))}),
                 0);
        const QByteArray erased = editor.sandbox.archiveBytes();
        QVERIFY(erased != archive);

        editor.click("cmdSalva"); // nothing typed: the screen as it was
        const QStringList boxes = Editor::boxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(QStringLiteral("Cognome e nome: Cliente cancellato \u2192 Rossi Mario\n")),
                 qPrintable(boxes[0]));
        QVERIFY2(boxes[0].contains(QStringLiteral("Telefono: (vuoto) \u2192 333 1234567\n")), qPrintable(boxes[0]));
        QCOMPARE(editor.sandbox.archiveBytes(), erased);
    }

    // After a restore to a shorter copy the other copy appends a new card at the position this one
    // shows: it is never written over unasked; with the position past the end, the card can only
    // be saved as a new one.
    void restoreToAShorterCopy_data() {
        QTest::addColumn<bool>("appendAfter");
        QTest::addColumn<int>("answer");
        QTest::newRow("new card at the position, default") << true << 0;
        QTest::newRow("new card at the position, Ricarica la loro") << true << int(Dialogs::No);
        QTest::newRow("past the end, default") << false << 0;
        QTest::newRow("past the end, Salva come nuova") << false << int(Dialogs::Yes);
    }
    void restoreToAShorterCopy() {
        QFETCH(bool, appendAfter);
        QFETCH(int, answer);
        Editor editor;
        const QByteArray two = booking("Uno") + booking("Due");
        QVERIFY(editor.sandbox.writeArchive(two));
        const QString folder = editor.sandbox.folder();
        const Backup::Entry copy = Backup::make(folder, QDateTime(QDate(2021, 12, 15), QTime(8, 0)));
        QVERIFY(copy.good);
        editor.fillRequired();
        editor.setText("txtContatto", QStringLiteral("Rossi Nuovo"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.position(), QStringLiteral("3"));

        const QByteArray bianchi = booking("Bianchi Nuovo");
        QStringList restore{folder, copy.path};
        if (appendAfter)
            restore << hex(bianchi);
        QCOMPARE(OwnProgram::run(QStringLiteral("restores"), restore), 0);
        const QByteArray before = editor.sandbox.archiveBytes();
        QCOMPARE(before, appendAfter ? two + bianchi : two);

        editor.setText("txtCel", QStringLiteral("5"));
        if (answer)
            Dialogs::queueAnswer(Dialogs::Button(answer));
        editor.click("cmdSalva");
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QVERIFY(!shown.isEmpty());
        if (appendAfter) {
            QVERIFY2(shown[0].text.contains(QStringLiteral("Cognome e nome: Bianchi Nuovo \u2192 Rossi Nuovo\n")),
                     qPrintable(shown[0].text));
            QCOMPARE(shown[0].captions, kChangedButtons);
            QCOMPARE(shown.size(), 1);
            QCOMPARE(editor.sandbox.archiveBytes(), before);
            QCOMPARE(editor.text("txtContatto"), answer == Dialogs::No ? "Bianchi Nuovo" : "Rossi Nuovo");
        } else {
            QCOMPARE(shown[0].kind, Dialogs::Kind::Warning);
            QCOMPARE(shown[0].text,
                     QString::fromUtf8("La scheda 3 non è più in archivio: dopo che l'avete aperta, su un altro "
                                       "computer l'archivio è stato sostituito con uno più corto, che ora contiene 2 "
                                       "schede.\n\nPer non scrivere su un'altra scheda, la vostra non viene salvata "
                                       "al suo vecchio posto: può essere inserita in archivio come nuova scheda."));
            QCOMPARE(shown[0].captions, (QStringList{"Salva come nuova", "Annulla"}));
            if (answer == Dialogs::Yes) {
                QCOMPARE(shown.size(), 2);
                QCOMPARE(shown[1].text, kInserted.mid(12));
                QCOMPARE(editor.sandbox.archiveBytes().left(two.size()), two);
                QCOMPARE(Archivio::readAt(folder, 3).get(Campo::Contatto), QStringLiteral("Rossi Nuovo"));
                QCOMPARE(editor.position(), QStringLiteral("3"));
            } else {
                QCOMPARE(shown.size(), 1);
                QCOMPARE(editor.sandbox.archiveBytes(), two);
            }
        }
        Dialogs::clearShown();
    }

    // Another copy saved another card meanwhile: this one saves as ever, without a question, and the
    // record written is exactly the card on screen.
    void unchangedRecordSavesAsEver() {
        Editor editor;
        const QByteArray archive = booking("Uno") + booking("Rossi Mario") + booking("Tre");
        QVERIFY(editor.sandbox.writeArchive(archive));
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 2), 2);
        const QByteArray third = booking("Tre", "9");
        QCOMPARE(saveInAnotherCopy(editor.sandbox.folder(), 3, record(archive, 3), third), 0);

        editor.setText("txtNote", QStringLiteral("tavolo rotondo"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
        // The record as the field table has it: each field's length and text, zeros after.
        QByteArray expected(Raw::RecordSize, '\0');
        for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"Data", "20/12/2021"},
                                          {"OreApp", "20"},
                                          {"MinutiApp", "30"},
                                          {"Ora", "20:30"},
                                          {"Avviso", "1"},
                                          {"Tipologia", "Cena"},
                                          {"Contatto", "Rossi Mario"},
                                          {"Tel", "333 1234567"},
                                          {"Cel", "4"},
                                          {"Email", "cliente@example.org"},
                                          {"Importo", "0,00"},
                                          {"Note", "tavolo rotondo"},
                                          {"Ottemperata", Raw::Si}})
            Raw::put(expected, name, value);
        QCOMPARE(editor.sandbox.archiveBytes(), record(archive, 1) + expected + third);

        // Saved again at once: the record is the one just written, so again no question.
        editor.setText("txtNote", QStringLiteral("tavolo quadrato"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
    }
};

MENSORIA_MAIN_WITH_ROLES(StaleCard)
#include "StaleCard.moc"
