// Saving the card on screen: the required fields, the completions, append and rewrite in place, and
// an archive that refuses the write.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "support/SysFaults.h"
#include "support/UnwritableFile.h"

#include <QFile>

namespace {

// Entries of Editor::boxes() have the form "kind|text", so this constant checks the kind of box as
// well as its wording. It is expected when a save appends a card; kUpdated is expected when a save
// rewrites one.
const QString kInserted = QStringLiteral("information|La scheda corrente è stata inserita in archivio.");
// A second name for the text the other editor tests compare with too, so its wording is kept in
// one place.
const QString& kUpdated = kSavedInPlace;

// Positions count from 1, so card 5 starts at byte 4 * Raw::RecordSize. Past the end of the
// archive mid() gives a short or empty array, which makes the comparison fail instead of reading
// out of bounds.
QByteArray record(const QByteArray& archive, int position) {
    return archive.mid((position - 1) * Raw::RecordSize, Raw::RecordSize);
}

} // namespace

// Each test builds an Editor with a sandbox of its own, so the positions expected depend only on
// the archive written there. The tests compare the whole list from Editor::boxes() after a save,
// so an extra box fails them just as a missing one does; each comparison expects only the boxes
// shown since the previous call.
class Saving : public QObject {
    Q_OBJECT
private slots:
    void requiredFieldsInOrder_data() {
        // Each entry is a field name, or "name=text" to put that text in the field instead of
        // emptying it.
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Shared by the three rows in which the date is what the save must complain about.
        const QString data = QString::fromUtf8(
            "Attenzione: per salvare la scheda è necessario indicare la data per la quale si è prenotato.");
        QTest::newRow("date") << QStringList{"txtData"} << "txtData" << data;
        QTest::newRow("notice") << QStringList{"txtAvviso"} << "txtAvviso"
                                << QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare i "
                                                     "giorni di preavviso rispetto alla data per la quale si è "
                                                     "prenotato.");
        QTest::newRow("meal") << QStringList{"txtTipologia"} << "txtTipologia"
                              << QString::fromUtf8(
                                     "Attenzione: per salvare la scheda è necessario indicare la tipologia di pasto.");
        QTest::newRow("customer") << QStringList{"txtContatto"} << "txtContatto"
                                  << QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare il "
                                                       "nome del cliente che ha effettuato la prenotazione.");
        QTest::newRow("persons") << QStringList{"txtCel"} << "txtCel"
                                 << QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare il "
                                                      "numero totale delle persone per cui si è prenotato.");
        // The persons field is emptied first here, yet the date must be reported: the order of the
        // checks decides, not the order in which the fields were emptied.
        QTest::newRow("date and persons: the date first") << QStringList{"txtCel", "txtData"} << "txtData" << data;
        QTest::newRow("blanks only count as empty") << QStringList{"txtData=   "} << "txtData" << data;
    }
    // A refused save must show one warning, move the focus to the field at fault, leave the card
    // without a position and leave the archive's bytes alone.
    void requiredFieldsInOrder() {
        QFETCH(QStringList, emptied);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        editor.fillRequired();
        for (const QString& e : emptied) {
            // "txtData=   " splits into the name and three blanks. "txtCel" has no second part, so
            // value(1) below gives an empty string where parts[1] would be out of range.
            const QStringList parts = e.split(QLatin1Char('='));
            editor.setText(parts[0].toLatin1().constData(), parts.value(1));
        }
        // The focus starts on a field that no row expects, so finding it on the expected one
        // afterwards shows that the save moved it.
        editor.focus("txtNote");

        editor.click("cmdSalva");

        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("warning|") + message});
        QCOMPARE(editor.focused(), field);
        QCOMPARE(editor.position(), QString());
        QCOMPARE(editor.sandbox.archiveBytes(), cards(2));
    }

    // Append as N + 1, then the same card rewritten in place; every other byte of the file untouched.
    void appendThenRewrite() {
        Editor editor;
        // Kept as bytes so that the first twelve records can be compared after the append and
        // again after the rewrite.
        const QByteArray twelve = cards(12);
        QVERIFY(editor.sandbox.writeArchive(twelve));
        editor.fillRequired();
        editor.setText("txtAvviso", QStringLiteral("0")); // zero days of notice is filled
        editor.setText("txtEmail", QStringLiteral("luca@example.org"));
        // The blanks around the word must be gone from the stored record, which is expected to
        // hold just "finestra".
        editor.setText("txtNote", QStringLiteral("  finestra  "));
        editor.check()->setChecked(true);

        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.position(), QStringLiteral("13"));
        QCOMPARE(editor.text("lblOra"), QStringLiteral("20:30"));
        QCOMPARE(editor.focused(), QStringLiteral("txtData")); // back where it was before the save
        QByteArray bytes = editor.sandbox.archiveBytes();
        QCOMPARE(bytes.size(), 13 * Raw::RecordSize);
        QCOMPARE(bytes.left(twelve.size()), twelve);
        // Built from the field texts, independently of the editor's save. Fields not set in this
        // test have the values that fillRequired() and the editor leave in them.
        const QByteArray expected = Raw::record({{"Data", "12/06/2025"},
                                                 {"OreApp", "20"},
                                                 {"MinutiApp", "30"},
                                                 {"Ora", "20:30"},
                                                 {"Avviso", "0"},
                                                 {"Tipologia", "Cena"},
                                                 {"Contatto", "Bianchi Luca"},
                                                 {"Cel", "4"},
                                                 {"Email", "luca@example.org"},
                                                 {"Importo", "0,00"},
                                                 {"Note", "finestra"},
                                                 {"Ottemperata", Raw::Si}});
        for (const Raw::Field& f : Raw::Fields) { // the length bytes and texts; the filler carries nothing
            // The length comes from the expected record: for "20" it is 2, so three bytes are
            // compared. A saved text of another length already differs in the first of them.
            const int length = expected[f.offset];
            QCOMPARE(bytes.mid(12 * Raw::RecordSize + f.offset, 1 + length), expected.mid(f.offset, 1 + length));
        }

        editor.check()->setChecked(false);
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kUpdated});
        QCOMPARE(editor.position(), QStringLiteral("13"));
        // Read again because these bytes, with card 13 now unticked, are the baseline for the
        // rewrite of card 5 below.
        bytes = editor.sandbox.archiveBytes();
        QCOMPARE(bytes.size(), 13 * Raw::RecordSize);
        QCOMPARE(bytes.left(twelve.size()), twelve);
        QCOMPARE(Archivio::readAt(editor.sandbox.folder(), 13).get(Campo::Ottemperata), QStringLiteral("No"));

        // A card loaded from the middle is rewritten at its place, its neighbours byte for byte as they were.
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 5), 5);
        editor.setText("txtContatto", QStringLiteral("Cliente 5 bis"));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kUpdated});
        QCOMPARE(editor.position(), QStringLiteral("5"));
        const QByteArray changed = editor.sandbox.archiveBytes();
        QCOMPARE(changed.size(), bytes.size());
        // Whole records are compared here, filler included, and card 13 is among them: rewriting
        // card 5 must not disturb the card appended earlier.
        for (int p = 1; p <= 13; ++p)
            if (p != 5)
                QCOMPARE(record(changed, p), record(bytes, p));
        QCOMPARE(Archivio::readAt(editor.sandbox.folder(), 5).get(Campo::Contatto), QStringLiteral("Cliente 5 bis"));
    }

    // No archive is written to the sandbox first, so the save has to create the file: one record
    // long, with the card at position 1.
    void firstSaveCreatesTheArchive() {
        Editor editor;
        QVERIFY(!QFile::exists(editor.sandbox.archivePath()));
        editor.fillRequired();
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.position(), QStringLiteral("1"));
        QCOMPARE(editor.sandbox.archiveBytes().size(), Raw::RecordSize);
    }

    // The leave rules of the field being edited run before anything is tested and stored.
    void completionsAndLeaveRules_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("focused"); // the field holds the focus when save is clicked
        // The last three columns are expected both in the saved card and, for the price and the
        // time, on screen.
        QTest::addColumn<QString>("importo");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<QString>("ora");
        QTest::newRow("price emptied") << "txtImporto"
                                       << "" << false << "0,00"
                                       << "20"
                                       << "20:30";
        // Clicking save while the price is still being edited must complete it first: "12,5" is
        // stored as "12,50".
        QTest::newRow("price being typed") << "txtImporto"
                                           << "12,5" << true << "12,50"
                                           << "20"
                                           << "20:30";
        // An hour is not required: the save goes through and the time keeps its colon and minutes,
        // ":30".
        QTest::newRow("hour emptied") << "txtOreApp"
                                      << "" << false << "0,00"
                                      << ""
                                      << ":30";
        // A single digit is dropped, not padded: "7" leaves the hour empty and the time ":30",
        // both on screen and in the file.
        QTest::newRow("one-digit hour being left") << "txtOreApp"
                                                   << "7" << true << "0,00"
                                                   << ""
                                                   << ":30";
    }
    void completionsAndLeaveRules() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, focused);
        QFETCH(QString, importo);
        QFETCH(QString, ore);
        QFETCH(QString, ora);
        Editor editor;
        editor.fillRequired();
        const QByteArray name = field.toLatin1();
        // The focus is set before the text, so that the field is in the middle of an edit when
        // save is clicked.
        if (focused)
            editor.focus(name.constData());
        editor.setText(name.constData(), typed);

        editor.click("cmdSalva");

        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.text("txtImporto"), importo);
        QCOMPARE(editor.text("lblOra"), ora);
        // The sandbox had no archive, so the saved card is the first.
        const TScheda saved = Archivio::readAt(editor.sandbox.folder(), 1);
        QCOMPARE(saved.get(Campo::Importo), importo);
        QCOMPARE(saved.get(Campo::OreApp), ore);
        QCOMPARE(saved.get(Campo::Ora), ora);
    }

    // The card reached the device and only closing the file failed (as network file systems can
    // report): the save is reported done and the card is filed, so the next save rewrites it. The
    // failing close is the one after the write (the double-booking check reads and closes first).
    void closeErrorAfterTheFlushStillSaves() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        editor.fillRequired();
        SysFaults::Guard guard;
        SysFaults::writtenClosesToFail = 1;
        editor.click("cmdSalva");
        // Zero shows that the armed failure was really used up; without this check the test could
        // pass with no close having failed.
        QCOMPARE(int(SysFaults::writtenClosesToFail), 0);
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.position(), QStringLiteral("3"));
        SysFaults::writtenClosesToFail = 1;
        editor.click("cmdSalva");
        QCOMPARE(int(SysFaults::writtenClosesToFail), 0);
        // The "updated" message shows that the first save did file the card as number 3. Had it
        // stayed new, this save would have appended a fourth record.
        QCOMPARE(Editor::boxes(), QStringList{kUpdated});
        QCOMPARE(editor.sandbox.archiveBytes().size(), 3 * Raw::RecordSize); // written once
    }

    // The archive refuses the write: an error, nothing written, and a new card stays new.
    void archiveFailureKeepsANewCardNew() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        editor.fillRequired();
        // Emptied so that the completion to "0,00" can be seen on screen even though the write
        // fails.
        editor.setText("txtImporto", QString());
        // Read before the file is made unwritable, so loading this card does not depend on what
        // the lock allows.
        const TScheda second = Archivio::readAt(editor.sandbox.folder(), 2);
        {
            // Lives until the end of this block; the save that must succeed therefore comes after
            // the closing brace.
            UnwritableFile locked(editor.sandbox.archivePath());
            QVERIFY2(locked.ok(), "this machine offers no way to make a file unwritable");
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("error|") + Dialogs::archiveErrorText()});
            QCOMPARE(editor.position(), QString());
            QCOMPARE(editor.text("lblOra"), QStringLiteral("20:30")); // the completions stay
            QCOMPARE(editor.text("txtImporto"), QStringLiteral("0,00"));
            QCOMPARE(editor.sandbox.archiveBytes(), cards(2));

            // The same failure for a card already in the archive: it must keep position 2, not
            // turn into a new card.
            editor.window()->MostraScheda(second, 2);
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("error|") + Dialogs::archiveErrorText()});
            QCOMPARE(editor.position(), QStringLiteral("2"));
            // Leaves card 2 before the lock ends. Otherwise the next save would rewrite position 2
            // instead of appending at 3.
            editor.click("cmdNuovo");
            editor.fillRequired();
        }
        editor.click("cmdSalva"); // writable again: the new card is appended, not written over another
        QCOMPARE(Editor::boxes(), QStringList{kInserted});
        QCOMPARE(editor.position(), QStringLiteral("3"));
        // Also shows that the failed rewrite of card 2 left nothing behind.
        QCOMPARE(editor.sandbox.archiveBytes().left(2 * Raw::RecordSize), cards(2));
    }
};

// Supplies main() and runs the private slots, feeding each one the rows of the slot with the same
// name plus "_data". The .moc include below is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(Saving)
#include "Saving.moc"
