// The save's double-booking question on the real editor: what it asks, Yes saving as ever, No
// writing nothing, and saves with nothing to ask or an archive that cannot be read.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "store/Store.h"
#include "support/RealMessageBox.h"
#include "support/UnwritableFile.h"

#include <QFileInfo>

namespace {

// The expected boxes are written in the "kind|text" form that Editor::boxes() builds, so one
// comparison checks both the kind of box and its wording.
const QString kInserted = QStringLiteral("information|La scheda corrente è stata inserita in archivio.");
const QString kUpdated =
    QStringLiteral("information|Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Builds one raw record on the fixed day 20/12/2026. The time field is derived from the hour, with
// the minutes fixed at 30: "20" gives "20:30". The flag defaults to not fulfilled.
QByteArray booking(const QByteArray& meal, const QByteArray& ore, const QByteArray& tables, const QByteArray& customer,
                   const QByteArray& persons, const QByteArray& flag = Raw::No) {
    return Raw::record({{"Data", "20/12/2026"},
                        {"OreApp", ore},
                        {"MinutiApp", "30"},
                        {"Ora", ore + ":30"},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", flag}});
}

// Rossi Mario holds table 5 for dinner, Bianchi Luca has booked lunch, a fulfilled card holds table 5 too.
const QByteArray kArchive = booking("Cena", "20", "5", "Rossi Mario", "4") +
                            booking("Pranzo", "13", "", "Bianchi Luca", "2") +
                            booking("Cena", "19", "5", "Blu Sara", "6", Raw::Si);

// The text that kArchive and fillConflicting must produce together. The covers count Rossi's 4
// alone: Blu Sara's 6 are on a fulfilled card and Bianchi's 2 belong to lunch. Adding the 3
// persons of the new card gives 7.
const QString kQuestion =
    QString::fromUtf8("Attenzione: il tavolo 5 risulta già prenotato per cena il 20/12/2026 da Rossi "
                      "Mario (ore 20:30, 4 persone).\n"
                      "Bianchi Luca ha già una prenotazione il 20/12/2026 (ore 13:30, pranzo).\n"
                      "Coperti già prenotati per cena il 20/12/2026: 4 (con questa scheda 7).\n"
                      "Salvare comunque la scheda?");

// Fills a new card that clashes with kArchive on both counts, the table and the customer. The meal
// and the time stay as fillRequired sets them.
void fillConflicting(const Editor& editor) {
    editor.fillRequired(); // Bianchi Luca, dinner at 20:30, 4 persons
    // These lines must follow fillRequired, which writes 12/06/2025 and 4 persons. In the other
    // order the card would fall on a day with no bookings.
    editor.setText("txtData", QStringLiteral("20/12/2026"));
    // Free text rather than a bare number: table 5 has to be found inside it, while table 6 is
    // held by nobody and so is absent from the question.
    editor.setText("txtCausale", QStringLiteral("tavoli 5 e 6"));
    editor.setText("txtCel", QStringLiteral("3"));
    editor.setText("txtImporto", QString()); // a save would complete it: No must leave it so
}

} // namespace

class DoubleBooking : public QObject {
    Q_OBJECT
private slots:
    void noWritesNothingYesAppends() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        fillConflicting(editor);
        // A marker no save would produce. It must survive the No, which shows that the refused
        // save did not even recompute the time.
        editor.label("lblOra")->setText(QStringLiteral("x"));

        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        // Read directly instead of through Editor::boxes(), which drops the buttons. The list is
        // held by value, so clearing the record below does not touch it.
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Dialogs::Kind::Confirmation);
        QCOMPARE(shown[0].text, kQuestion);
        QCOMPARE(shown[0].buttons, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No);
        Dialogs::clearShown();
        QCOMPARE(editor.sandbox.archiveBytes(), kArchive);
        // An empty position means the card still counts as new, so the Yes that follows appends
        // instead of rewriting.
        QCOMPARE(editor.position(), QString());
        QCOMPARE(editor.text("txtImporto"), QString());
        QCOMPARE(editor.text("lblOra"), QStringLiteral("x"));

        Dialogs::queueAnswer(Dialogs::Yes);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), (QStringList{QStringLiteral("confirmation|") + kQuestion, kInserted}));
        QCOMPARE(editor.position(), QStringLiteral("4"));
        // The three old records must be the unchanged start of the file, with the new one after
        // them.
        QCOMPARE(editor.sandbox.archiveBytes().left(kArchive.size()), kArchive);
        // Positions count from 1, so the card appended after three records is number 4.
        const TScheda saved = Archivio::readAt(editor.sandbox.folder(), 4);
        QCOMPARE(saved.get(Campo::Causale), QStringLiteral("tavoli 5 e 6"));
        QCOMPARE(saved.get(Campo::Importo), QStringLiteral("0,00"));
        QCOMPARE(saved.get(Campo::Ora), QStringLiteral("20:30"));

        // Saved again, the card is not compared with its own record: the same question, no more.
        Dialogs::queueAnswer(Dialogs::Yes);
        editor.click("cmdSalva");
        // Had the card been compared with its own record 4, its 3 persons would be counted twice
        // and the totals would read 7 and 10 instead of 4 and 7. kUpdated shows that the second
        // save rewrote the record.
        QCOMPARE(Editor::boxes(), (QStringList{QStringLiteral("confirmation|") + kQuestion, kUpdated}));
    }

    // Enter on the real question is No: a hurried key never writes a second booking.
    void enterAnswersNo() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        fillConflicting(editor);
        {
            // No answer is queued here: the key goes to the real box, so the result depends on
            // which button Return triggers.
            RealMessageBoxes enter(Qt::Key_Return);
            editor.click("cmdSalva");
            QCOMPARE(enter.answered(), 1);
        }
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("confirmation|") + kQuestion});
        QCOMPARE(editor.sandbox.archiveBytes(), kArchive);
        QCOMPARE(editor.position(), QString());
    }

    void rewriteInPlace() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 2), 2);
        editor.setText("txtTipologia", QStringLiteral("Cena"));
        editor.setText("txtOreApp", QStringLiteral("20")); // while Rossi Mario sits at table 5
        editor.setText("txtCausale", QStringLiteral("5"));

        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith(QString::fromUtf8("confirmation|Attenzione: il tavolo 5 risulta già prenotato")));
        QCOMPARE(editor.sandbox.archiveBytes(), kArchive);

        Dialogs::queueAnswer(Dialogs::Yes);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), (QStringList{asked[0], kUpdated}));
        const QByteArray bytes = editor.sandbox.archiveBytes();
        QCOMPARE(bytes.size(), kArchive.size());
        QCOMPARE(bytes.left(Raw::RecordSize), kArchive.left(Raw::RecordSize));
        QCOMPARE(bytes.mid(2 * Raw::RecordSize), kArchive.mid(2 * Raw::RecordSize));
        QCOMPARE(Archivio::readAt(editor.sandbox.folder(), 2).get(Campo::Causale), QStringLiteral("5"));
    }

    // Two turns on one table: a booking holds it for its party's stay (2 persons: 90 minutes), with no
    // store at all as with one, not for the whole meal. Rossi Mario sits at table 5 from 20:30 to 22:30.
    void turnsOnOneTableWithoutStore_data() {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<bool>("asked");
        QTest::newRow("18:30, gone by 20:00") << "18" << false;
        QTest::newRow("19:30, still there at 20:30") << "19" << true;
        QTest::newRow("22:30, once he has gone") << "22" << false;
    }
    void turnsOnOneTableWithoutStore() {
        QFETCH(QString, hour);
        QFETCH(bool, asked);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QVERIFY(!QFileInfo::exists(Store::pathIn(editor.sandbox.folder())));
        fillConflicting(editor);
        editor.setText("txtContatto", QStringLiteral("Verdi Anna"));
        editor.setText("txtCel", QStringLiteral("2"));
        editor.setText("txtOreApp", hour);
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList boxes = Editor::boxes();
        if (asked) {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].startsWith(QString::fromUtf8("confirmation|Attenzione: il tavolo 5 risulta già prenotato "
                                                           "per cena il 20/12/2026 da Rossi Mario")),
                     qPrintable(boxes[0]));
        } else {
            QCOMPARE(boxes, QStringList{kInserted});
        }
    }

    // No conflict, or a card marked fulfilled: the save as ever, with no question.
    void nothingToAsk_data() {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("fulfilled");
        // The day and the meal still match Rossi's dinner, so covers already booked do not raise
        // the question by themselves.
        QTest::newRow("another table, another customer") << "7"
                                                         << "Verdi Anna" << false;
        // Here the card being saved is the fulfilled one. Its table and its customer both clash,
        // yet nothing is asked.
        QTest::newRow("a fulfilled card holds no table") << "5"
                                                         << "Bianchi Luca" << true;
    }
    void nothingToAsk() {
        QFETCH(QString, tables);
        QFETCH(QString, customer);
        QFETCH(bool, fulfilled);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        fillConflicting(editor);
        // These values replace the clashing ones, so they must come after fillConflicting.
        editor.setText("txtCausale", tables);
        editor.setText("txtContatto", customer);
        editor.check()->setChecked(fulfilled);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.position(), QStringLiteral("4"));
    }

    // An archive the check cannot open: the save goes on and reports the archive's error as ever.
    void unreadableArchive() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        fillConflicting(editor);
        UnwritableFile locked(editor.sandbox.archivePath());
        REQUIRE_UNWRITABLE(locked);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("error|") + Dialogs::archiveErrorText()});
        QCOMPARE(editor.position(), QString());
        QCOMPARE(editor.sandbox.archiveBytes(), kArchive);
    }
};

QTEST_MAIN(DoubleBooking)
#include "DoubleBooking.moc"
