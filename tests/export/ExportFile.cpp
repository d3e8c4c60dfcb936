// The export command from the real windows: its questions, the whole file it writes (expected bytes
// written out by hand below), its failures, and the hand-over of the finished file to the desktop.
#include "ExportHarness.h"
#include "support/TestSupport.h"
#include "support/UnwritableFile.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "export/ExportGridView.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {
// The result stops inside an open table row, after "<table x:str><tr>". A caller therefore appends
// the heading cells and then its own "</tr>" before any row(). The sheet name goes in as given,
// without escaping, so it has to be plain text.
QByteArray head(const QByteArray& sheet) {
    return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
           "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
           "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet><x:Name>" +
           sheet +
           "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
           "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
           "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
           "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->"
           "</head><body><table x:str><tr>";
}

// Each use leaves the tag open after "width=", and the literal that follows completes it: TH
// "150>Data arrivo</td>" joins at compile time into one cell of width 150. It is undefined again
// once both heading lists are built.
#define TH "<td style=\"text-align: left; font-weight: bold;\" width="
// The grid's first column, "N.", has no heading here because it is not exported. The cell at index
// i in the file is therefore grid column i + 1: "Cliente" is grid column 6 and file cell 5. These
// widths belong to the file and differ from the grid's own.
const QByteArray kHeaders13 =
    TH "150>Data arrivo</td>" TH "150>Ora arrivo</td>" TH "250>Pasto</td>" TH "300>Tavoli assegnati</td>" TH
       "400>Richieste speciali</td>" TH "300>Cliente</td>" TH "200>Telefono</td>" TH "200>Tot. persone</td>" TH
       "250>E-mail</td>" TH "300>Menu prenotato</td>" TH "200>Prezzo concordato</td>" TH "200>Impegno assolto</td>" TH
       "400>Note</td>";
// This is for the three windows whose grid ends with the code column. The archive window stops at
// "Note" and uses kHeaders13.
const QByteArray kHeaders14 = kHeaders13 + TH "150>Codice univoco</td>";
#undef TH
const QByteArray kTail = "</table></body></html>";

// Cells are copied in as they are, so callers must pass text that is already escaped and in the
// file's single-byte encoding. Escaping here would make the expected bytes depend on a second copy
// of the rule under test.
QByteArray row(const QList<QByteArray>& cells) {
    QByteArray out = "<tr>";
    for (const QByteArray& c : cells)
        out += "<td style=\"text-align: left;\">" + c + "</td>";
    return out + "</tr>";
}

// A card full of text that a web page would misread, and a plain fulfilled one, both on 15/12/2021.
const QByteArray kDinner = Raw::record({{"Data", "15/12/2021"},
                                        {"OreApp", "20"},
                                        {"MinutiApp", "30"},
                                        {"Ora", "20:30"},
                                        {"Avviso", "0"},
                                        {"Tipologia", "Cena"},
                                        {"Causale", "Tavolo 4 & 5"},
                                        {"Dettagli", "<b>allergie"},
                                        {"Contatto", "  Rossi & <figli> "},
                                        {"Tel", "333 1234567"},
                                        {"Cel", "4"},
                                        {"Email", "rossi@example.it"},
                                        {"Luogo", "Menu \"degustazione\""},
                                        {"Importo", "150,00"},
                                        {"Note", "caff\xE8 e &amp;\r\nfine"},
                                        {"Ottemperata", "No"}});
// Several fields, such as the table, the phone and the price, are left out on purpose. In
// kLunchCells they become cells that are present but empty, so a missing value must not shift the
// columns after it.
const QByteArray kLunch = Raw::record({{"Data", "15/12/2021"},
                                       {"OreApp", "12"},
                                       {"MinutiApp", "00"},
                                       {"Ora", "12:00"},
                                       {"Avviso", "0"},
                                       {"Tipologia", "Pranzo"},
                                       {"Contatto", "Verdi"},
                                       {"Ottemperata", Raw::Si}});
// These are the dinner's fields as the file must hold them. The blanks around the customer are
// gone, and "&amp;" in the note becomes "&amp;amp;" because the card's text is taken literally.
// The line break inside the note survives, and the accented letter stays the single byte E8, in
// line with the charset named in head().
const QList<QByteArray> kDinnerCells = {"15/12/2021",
                                        "20:30",
                                        "Cena",
                                        "Tavolo 4 &amp; 5",
                                        "&lt;b&gt;allergie",
                                        "Rossi &amp; &lt;figli&gt;",
                                        "333 1234567",
                                        "4",
                                        "rossi@example.it",
                                        "Menu &quot;degustazione&quot;",
                                        "150,00",
                                        "No",
                                        "caff\xE8 e &amp;amp;\r\nfine"};
// The twelfth cell, index 11, is the fulfilled mark: "S" and the single byte EC.
const QList<QByteArray> kLunchCells = {"15/12/2021", "12:00", "Pranzo", "", "",      "Verdi", "",
                                       "",           "",      "",       "", "S\xEC", ""};

// Opens the window, optionally lets `prepare` work on it, then clicks its export command.
void exportFrom(Kind kind, const std::function<void(QDialog&)>& prepare = {}) {
    // The window is destroyed when this function returns, so a test looks only at what outlives
    // it: the file, the recorded boxes and the opener's record.
    std::unique_ptr<ExportWindow> window = make(kind);
    // The handler is set before Modal::exec because it does its work while the window is shown. It
    // captures by reference, which holds because exec is called from this same scope.
    Modal::onNext([&](QDialog* w) {
        if (prepare)
            prepare(*w);
        // The click comes after prepare, so the export sees whatever prepare changed. QTest
        // delivers it synchronously and the export's questions come up during it, which is why the
        // tests queue their answers before calling exportFrom.
        QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdEsporta")), Qt::LeftButton);
    });
    Modal::exec(window.get());
}

QList<Dialogs::Shown> boxes() {
    return Dialogs::shown();
}
} // namespace

// The tests share one shape. A sandbox supplies the folder and archive, a guard the windows, and a
// spy stands in for the desktop opener. Answers are queued in the order the questions come, first
// "export now?" and then "open the file?", and exportFrom runs the window. Only then are the
// file's bytes, the boxes shown and the opener's record compared. Sandbox, guard and spy are
// locals, so they last for the whole test and are undone in reverse order at its end.
class ExportFileTest : public QObject {
    Q_OBJECT
private slots:
    void fileOfEachWindow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("expected");
        // The code is the date turned round to year, month, day, followed by the time: 15/12/2021
        // at 20:30 gives 202112152030. The archive window has no code column, so its rows use the
        // thirteen cells alone.
        const QByteArray dinner14 = row(kDinnerCells + QList<QByteArray>{"202112152030"});
        const QByteArray lunch14 = row(kLunchCells + QList<QByteArray>{"202112151200"});
        QTest::newRow("archive") << int(Kind::Scadenzario) << "Riepilogo_Prenotazioni.xls"
                                 << head("Riepilogo Prenotazioni") + kHeaders13 + "</tr>" + row(kDinnerCells) +
                                        row(kLunchCells) + kTail;
        // Only the dinner is expected, because the lunch is already fulfilled and this window
        // leaves such cards out.
        QTest::newRow("imminent") << int(Kind::Imminenti) << "Prenotazioni_Imminenti.xls"
                                  << head("Prenotazioni imminenti") + kHeaders14 + "</tr>" + dinner14 + kTail;
        // The archive holds the dinner first, yet the lunch leads here and in the month window:
        // rows go by code, and 202112151200 comes before 202112152030. The archive window above
        // keeps the file's order instead.
        QTest::newRow("day") << int(Kind::Giornaliere) << "Prenotazioni_Giornaliere.xls"
                             << head("Prenotazioni del giorno") + kHeaders14 + "</tr>" + lunch14 + dinner14 + kTail;
        QTest::newRow("month") << int(Kind::Mensili) << "Prenotazioni_Mensili.xls"
                               << head("Prenotazioni del mese") + kHeaders14 + "</tr>" + lunch14 + dinner14 + kTail;
    }
    void fileOfEachWindow() {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, expected);
        ProgramSandbox sandbox; // today 15/12/2021, also the calendar's date
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner + kLunch));
        const QString path = QDir(sandbox.folder()).filePath(fileName);
        // The whole file is compared below, so any of these bytes left behind after the new end
        // would make the test fail.
        QVERIFY(Raw::writeFile(path, QByteArray(5000, 'z'))); // an older, longer export is replaced
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        exportFrom(Kind(kind));
        QCOMPARE(Raw::readFile(path), expected);

        const QList<Dialogs::Shown> shown = boxes();
        // The count is checked first because a failed QCOMPARE leaves the test, so the indexing
        // below cannot run past the end of a shorter list.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Dialogs::Kind::Confirmation);
        QCOMPARE(shown[0].buttons, Dialogs::Yes | Dialogs::No);
        QCOMPARE(shown[0].text, QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a "
                                               "seconda del numero di schede presenti in archivio.\r\n\r\n"
                                               "Si vuole esportare i dati adesso?"));
        QCOMPARE(shown[1].kind, Dialogs::Kind::Confirmation);
        QCOMPARE(shown[1].buttons, Dialogs::Yes | Dialogs::No);
        QCOMPARE(shown[1].text, QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                               "Si vuole aprire il file di Excel?"));
        QVERIFY(opener.received.isEmpty()); // No to the second question: written, not opened
    }

    // No card is written to the archive. An empty grid is not an error: both questions are still
    // asked, and the file has its heading row and closing tags with nothing between them.
    void emptyGridWritesHeaderOnly() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        exportFrom(Kind::Mensili);
        QCOMPARE(Raw::readFile(QDir(sandbox.folder()).filePath("Prenotazioni_Mensili.xls")),
                 head("Prenotazioni del mese") + kHeaders14 + "</tr>" + kTail);
        QCOMPARE(boxes().size(), 2);
    }

    // What the user typed into the grid is what the file says; the archive is not touched.
    void editedCellIsExportedAsEdited() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner + kLunch));
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        exportFrom(Kind::Giornaliere, [](QDialog& w) {
            // The edits go straight into the grid's model, without opening a cell editor. A
            // failing QVERIFY in here only leaves the lambda, so the export is still clicked and
            // the comparisons below still run.
            QAbstractItemModel* grid = w.findChild<QTableView*>(QStringLiteral("grdRecords"))->model();
            // Row 0 is the lunch after sorting; its customer and code are edited.
            QVERIFY(grid->setData(grid->index(0, 6), QStringLiteral("  Verdi & figli  ")));
            // Read as text, "X1" sorts after "202112152030". The lunch is still expected first
            // below, so editing a code must not move its row in the exported file.
            QVERIFY(grid->setData(grid->index(0, 14), QStringLiteral("X1")));
        });
        QList<QByteArray> lunch = kLunchCells;
        // Grid column 6 is file cell 5. Typed text goes through the same trimming and escaping as
        // text read from a card.
        lunch[5] = "Verdi &amp; figli";
        QCOMPARE(Raw::readFile(QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.xls")),
                 head("Prenotazioni del giorno") + kHeaders14 + "</tr>" + row(lunch + QList<QByteArray>{"X1"}) +
                     row(kDinnerCells + QList<QByteArray>{"202112152030"}) + kTail);
        QCOMPARE(sandbox.archiveBytes(), kDinner + kLunch);
    }

    // The commands take no focus: a cell still open for typing when export is clicked counts as typed.
    void cellStillBeingTypedIsExported() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kLunch));
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        bool typing = false;
        exportFrom(Kind::Scadenzario, [&](QDialog& w) {
            auto* grid = w.findChild<QTableView*>(QStringLiteral("grdRecords"));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 5));
            // F2 is Qt's key for editing the current cell. No Return follows the typing, so when
            // the export is clicked the text is still in the line edit and not yet in the model.
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            // The result is carried out to a check in the test itself. If no editor opened, the
            // typing is skipped instead of using a null pointer, and the test fails at
            // QVERIFY(typing).
            typing = editor != nullptr;
            if (editor)
                QTest::keyClicks(editor, "seggiolone");
        });
        QVERIFY(typing);
        QList<QByteArray> lunch = kLunchCells;
        // Grid column 5 is file cell 4. The lunch has no special request of its own, so the typed
        // word is the whole cell.
        lunch[4] = "seggiolone";
        QCOMPARE(Raw::readFile(QDir(sandbox.folder()).filePath("Riepilogo_Prenotazioni.xls")),
                 head("Riepilogo Prenotazioni") + kHeaders13 + "</tr>" + row(lunch) + kTail);
    }

    void noToTheFirstQuestionLeavesTheFileAlone() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner));
        const QString path = QDir(sandbox.folder()).filePath("Riepilogo_Prenotazioni.xls");
        QVERIFY(Raw::writeFile(path, "export di ieri"));
        // One answer is enough, since after No there must be no second question. The box count of
        // 1 below confirms it.
        Dialogs::queueAnswer(Dialogs::No);
        exportFrom(Kind::Scadenzario);
        QCOMPARE(Raw::readFile(path), QByteArray("export di ieri"));
        QCOMPARE(boxes().size(), 1);
        QVERIFY(opener.received.isEmpty());
    }

    // Yes to the second question hands over the whole path, blanks included, in double quotes.
    void yesOpensTheFinishedFile() {
        ProgramSandbox sandbox;
        const QString folder = QDir(sandbox.folder()).filePath("Ristorante da Gino");
        QVERIFY(QDir().mkdir(folder));
        // The export goes to the program folder, so pointing that at a folder with blanks in its
        // name puts blanks into the path that is handed over.
        AppEnv::setProgramFolder(folder);
        WindowSetGuard windows;
        OpenerSpy opener;
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::Yes);
        exportFrom(Kind::Imminenti);
        const QString path = QDir(folder).filePath("Prenotazioni_Imminenti.xls");
        // The quotes are part of the string the opener receives. No card was written, so this also
        // shows that an export without rows is offered for opening.
        QCOMPARE(opener.received, QStringList{'"' + path + '"'});
        QVERIFY(QFile::exists(path));
    }

    void unwritableFileShowsFailureAndStaysUnchanged() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner));
        const QString path = QDir(sandbox.folder()).filePath("Riepilogo_Prenotazioni.xls");
        QVERIFY(Raw::writeFile(path, "aperto nel foglio di calcolo"));
        // This object has to stay alive during the export, so it is a local of the test and not a
        // temporary.
        UnwritableFile locked(path);
        // Where the file cannot be made unwritable the failure cannot be provoked, so the test is
        // skipped, not failed.
        if (!locked.ok())
            QSKIP("this machine lets no test make a file unwritable");
        // Only the first question needs an answer. The second box is a plain message with nothing
        // but Ok.
        Dialogs::queueAnswer(Dialogs::Yes);
        exportFrom(Kind::Scadenzario);
        const QList<Dialogs::Shown> shown = boxes();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Dialogs::Kind::Plain);
        QCOMPARE(shown[1].buttons, Dialogs::Buttons(Dialogs::Ok));
        // The comparison is exact and covers the order of the line break characters too, so
        // changing them in the program means changing them here.
        QCOMPARE(shown[1].text, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                               "Accertarsi che il file di Excel non sia già aperto."));
        QCOMPARE(Raw::readFile(path), QByteArray("aperto nel foglio di calcolo"));
        QVERIFY(opener.received.isEmpty());
    }

    // A disk that fills up while the file is written ends in the same message, not in success.
    void fullDiskShowsFailure() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        // The export's file name becomes a link to Linux's /dev/full, which opens normally but
        // refuses written data with "no space left". The failure thus comes while writing or
        // flushing, not on opening, and an export that checked only the opening would report
        // success.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), QDir(sandbox.folder()).filePath("Prenotazioni_Mensili.xls")));
        Dialogs::queueAnswer(Dialogs::Yes);
        exportFrom(Kind::Mensili);
        const QList<Dialogs::Shown> shown = boxes();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Dialogs::Kind::Plain);
        QVERIFY(shown[1].text.startsWith(QStringLiteral("Attenzione: il sistema non permette di esportare")));
        QVERIFY(opener.received.isEmpty());
    }

    // With the desktop's own opener: a stand-in xdg-open first on the PATH records its arguments and
    // lingers; the export must hand over the bare path as one argument and not wait for it.
    void desktopOpenerGetsOneArgumentAndIsNotAwaited() {
        ProgramSandbox sandbox;
        const QString folder = QDir(sandbox.folder()).filePath("cartella con spazi");
        QVERIFY(QDir().mkdir(folder));
        AppEnv::setProgramFolder(folder);
        const QString bin = QDir(sandbox.folder()).filePath("bin");
        QVERIFY(QDir().mkdir(bin));
        const QString record = QDir(sandbox.folder()).filePath("argomenti");
        const QString script = QDir(bin).filePath("xdg-open");
        // The script writes its argument count and first argument to a temporary name and then
        // renames it, so the record never appears half written. The ".finito" marker comes only
        // after the three-second sleep and shows whether the export waited for the script to end.
        QVERIFY(Raw::writeFile(script, "#!/bin/sh\n"
                                       "printf '%s\\n' \"$#\" \"$1\" > \"$MENSORIA_OPENER_LOG.tmp\"\n"
                                       "mv \"$MENSORIA_OPENER_LOG.tmp\" \"$MENSORIA_OPENER_LOG\"\n"
                                       "sleep 3\n"
                                       "touch \"$MENSORIA_OPENER_LOG.finito\"\n"));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        // The folder goes in front of the old PATH, so this xdg-open is found before an installed
        // one, while the script's own commands are still found in the rest.
        qputenv("PATH", QFile::encodeName(bin) + ":" + oldPath);
        qputenv("MENSORIA_OPENER_LOG", QFile::encodeName(record));
        WindowSetGuard windows;
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::Yes);
        exportFrom(Kind::Scadenzario);
        // This is read right after the export returns. Had the export waited for the script, the
        // marker would already exist.
        const bool finishedBeforeReturn = QFile::exists(record + ".finito");
        // PATH is put back before the first check that could leave the test, so a failure does not
        // pass the changed PATH on to later tests.
        qputenv("PATH", oldPath);
        QVERIFY(!finishedBeforeReturn);
        // The script runs on its own, so its record may not be there yet. The check is repeated
        // for up to 20 seconds and goes on as soon as the file appears.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        // The leading 1 is the argument count. Had the path been split at the blanks in "cartella
        // con spazi", the count would be at least 3. The double quotes seen by the spy in
        // yesOpensTheFinishedFile must not reach the program either.
        const QString expected = "1\n" + QDir(folder).filePath("Riepilogo_Prenotazioni.xls") + "\n";
        QCOMPARE(QString::fromUtf8(Raw::readFile(record)), expected);
    }
};

// The test class is declared in this .cpp, so the code moc generates for it has to be included
// after it. Without that include the program does not link.
QTEST_MAIN(ExportFileTest)
#include "ExportFile.moc"
