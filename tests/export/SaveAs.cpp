// "Salva come…" from the real export windows: the save dialog's proposal, each format read back by
// an independent reader (openpyxl for the workbook, the bytes for CSV, the export's own file for the
// Excel 97 page), the question before replacing, and failures that leave nothing behind.
#include "ExportHarness.h"
#include "app/Avvio.h"
#include "support/OrdinaryUser.h"
#include "support/TestSupport.h"
#include "support/UnwritableFile.h"

#include "export/SaveAs.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <functional>

namespace {
// Two cards of 15/12/2021 in the archive, the dinner first; the day window sorts the lunch first.
// Between them: accents, "Sì", the euro sign, quotes, semicolons, a note that begins with "=" and
// holds a line break, a telephone number with "+", persons that are not a number.
const QByteArray kDinner = Raw::record({{"Data", "15/12/2021"},
                                        {"OreApp", "20"},
                                        {"MinutiApp", "30"},
                                        {"Ora", "20:30"},
                                        {"Avviso", "0"},
                                        {"Tipologia", "Cena"},
                                        {"Causale", "Tavolo 4; 5"},
                                        {"Dettagli", "S\xEC, seggiolone \"alto\""},
                                        {"Contatto", "Niccol\xF2 Rossi"},
                                        {"Tel", "+39 333 1234567"},
                                        {"Cel", "4"},
                                        {"Email", "rossi@example.it"},
                                        {"Luogo", "Menu da 35 \x80"},
                                        {"Importo", "150,00"},
                                        {"Note", "=1+1 caff\xE8\r\nservito al tavolo"},
                                        {"Ottemperata", "No"}});
const QByteArray kLunch = Raw::record({{"Data", "15/12/2021"},
                                       {"OreApp", "12"},
                                       {"MinutiApp", "00"},
                                       {"Ora", "12:00"},
                                       {"Avviso", "0"},
                                       {"Tipologia", "Pranzo"},
                                       {"Contatto", "Verdi"},
                                       {"Cel", "due"},
                                       {"Ottemperata", Raw::Si}});

const QString kXlsx = QStringLiteral("Cartella di lavoro Excel (*.xlsx)");
const QString kCsv = QStringLiteral("Testo CSV (*.csv)");
const QString kXls = QStringLiteral("Pagina Excel 97 (*.xls)");

// The day window with its first row's "Richieste speciali" edited; `inDialog` works on the save
// dialog (by default: nothing, accept what it proposes).
void saveFromDay(const std::function<void(QFileDialog&)>& inDialog) {
    std::unique_ptr<ExportWindow> window = make(Kind::Giornaliere);
    Modal::onNext([&](QDialog* w) {
        QAbstractItemModel* grid = w->findChild<QTableView*>(QStringLiteral("grdRecords"))->model();
        if (grid->rowCount() > 0)
            QVERIFY(grid->setData(grid->index(0, 5), QStringLiteral("  Tavolo all'aperto ")));
        Modal::onNext([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            QVERIFY(dialog);
            inDialog(*dialog);
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        });
        QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdSalvaCome")), Qt::LeftButton);
    });
    Modal::exec(window.get());
}

// Chooses a type as the user does, from the dialog's list of types.
void chooseType(QFileDialog& dialog, const QString& filter) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    const int at = types->findText(filter);
    QVERIFY(at >= 0);
    types->setCurrentIndex(at);
    emit types->activated(at);
    emit types->textActivated(filter);
}

QString typedName(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

// Every cell of the workbook's sheets as openpyxl reads it: type, value, number format, bold; and
// the sheet's title, frozen cell and column widths in pixels.
QJsonObject readWorkbook(const QString& path) {
    static const char* script = R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = []
for row in sheet.iter_rows():
    cells = []
    for c in row:
        if c.value is None:
            cells.append(None)
        elif isinstance(c.value, datetime.datetime):
            cells.append({"t": "date", "v": c.value.strftime("%d/%m/%Y"), "f": c.number_format})
        elif isinstance(c.value, (int, float)):
            cells.append({"t": "n", "v": c.value, "f": c.number_format})
        else:
            cells.append({"t": c.data_type, "v": c.value, "b": bool(c.font.b)})
    rows.append(cells)
widths = [round(sheet.column_dimensions[openpyxl.utils.get_column_letter(i + 1)].width * 7)
          for i in range(sheet.max_column)]
print(json.dumps({"sheets": book.sheetnames, "freeze": sheet.freeze_panes, "widths": widths, "rows": rows}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonValue text(const QString& v, bool bold = false) {
    return QJsonObject{{"t", "s"}, {"v", v}, {"b", bold}};
}
QJsonValue number(double v, const QString& format = QStringLiteral("General")) {
    return QJsonObject{{"t", "n"}, {"v", v}, {"f", format}};
}
QJsonValue date(const QString& v) {
    return QJsonObject{{"t", "date"}, {"v", v}, {"f", "dd/mm/yyyy"}};
}

// The types as data rows: the dialog's type and the file name it gives.
void formats(bool withXls) {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << kXlsx << "Prenotazioni_Giornaliere.xlsx";
    QTest::newRow("csv") << kCsv << "Prenotazioni_Giornaliere.csv";
    if (withXls)
        QTest::newRow("xls") << kXls << "Prenotazioni_Giornaliere.xls";
}

QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class SaveAsTest : public QObject {
    Q_OBJECT
private slots:
    // The dialog opens in the data folder with the three types, the workbook first, and proposes the
    // window's file name; another type keeps the name and changes its extension.
    void proposal() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QString folder, name, afterCsv, afterXls, shownFilter;
        QStringList filters;
        saveFromDay([&](QFileDialog& dialog) {
            folder = dialog.directory().absolutePath();
            filters = dialog.nameFilters();
            shownFilter = dialog.selectedNameFilter();
            name = typedName(dialog);
            chooseType(dialog, kCsv);
            afterCsv = typedName(dialog);
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Sabato"));
            chooseType(dialog, kXls);
            afterXls = typedName(dialog);
            dialog.reject();
        });
        QCOMPARE(folder, QDir(AppEnv::dataFolder()).absolutePath());
        QCOMPARE(filters, (QStringList{kXlsx, kCsv, kXls}));
        QCOMPARE(shownFilter, kXlsx);
        QCOMPARE(name, QStringLiteral("Prenotazioni_Giornaliere.xlsx"));
        QCOMPARE(afterCsv, QStringLiteral("Prenotazioni_Giornaliere.csv"));
        QCOMPARE(afterXls, QStringLiteral("Sabato.xls"));
        QVERIFY(Dialogs::shown().isEmpty()); // cancelled: no question, no file
        QCOMPARE(leftovers(sandbox.folder()), QStringList{"Archivio_Prenotazioni.pro"});
    }

    void workbookReadBack() {
        ProgramSandbox sandbox; // today and the calendar's date 15/12/2021
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner + kLunch));
        const QString path = QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.xlsx");
        Dialogs::queueAnswer(Dialogs::Yes); // open it
        saveFromDay([](QFileDialog&) {});
        QCOMPARE(opener.received, QStringList{'"' + path + '"'});
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].text, QStringLiteral("Le schede in archivio sono state esportate con successo."
                                                          "\r\n\r\nSi vuole aprire il file di Excel?"));

        const QJsonObject book = readWorkbook(path);
        QCOMPARE(book.value("sheets").toArray(), QJsonArray{"Prenotazioni del giorno"});
        QCOMPARE(book.value("freeze").toString(), QStringLiteral("A2"));
        QCOMPARE(book.value("widths").toArray(),
                 (QJsonArray{150, 150, 250, 300, 400, 300, 200, 200, 250, 300, 200, 200, 400, 150}));
        QJsonArray header;
        for (const char* h : {"Data arrivo", "Ora arrivo", "Pasto", "Tavoli assegnati", "Richieste speciali", "Cliente",
                              "Telefono", "Tot. persone", "E-mail", "Menu prenotato", "Prezzo concordato",
                              "Impegno assolto", "Note", "Codice univoco"})
            header.append(text(QString::fromUtf8(h), true));
        const QJsonArray lunch{
            date("15/12/2021"),        text("12:00"),       text("Pranzo"),   QJsonValue::Null,
            text("Tavolo all'aperto"), text("Verdi"),       QJsonValue::Null, text("due"),
            QJsonValue::Null,          QJsonValue::Null,    QJsonValue::Null, text(QStringLiteral("Sì")),
            QJsonValue::Null,          text("202112151200")};
        const QJsonArray dinner{date("15/12/2021"),
                                text("20:30"),
                                text("Cena"),
                                text("Tavolo 4; 5"),
                                text(QStringLiteral("Sì, seggiolone \"alto\"")),
                                text(QStringLiteral("Niccolò Rossi")),
                                text("+39 333 1234567"),
                                number(4),
                                text("rossi@example.it"),
                                text(QStringLiteral("Menu da 35 €")),
                                number(150, "0.00"),
                                text("No"),
                                text(QStringLiteral("=1+1 caffè\nservito al tavolo")),
                                text("202112152030")};
        const QJsonArray rows = book.value("rows").toArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toArray(), header);
        QCOMPARE(rows[1].toArray(), lunch);
        QCOMPARE(rows[2].toArray(), dinner);
        QCOMPARE(leftovers(sandbox.folder()),
                 (QStringList{"Archivio_Prenotazioni.pro", "Prenotazioni_Giornaliere.xlsx"}));
    }

    void csvBytes() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner + kLunch));
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        QVERIFY(opener.received.isEmpty());
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Data arrivo;Ora arrivo;Pasto;Tavoli assegnati;Richieste speciali;Cliente;Telefono;Tot. persone;"
            "E-mail;Menu prenotato;Prezzo concordato;Impegno assolto;Note;Codice univoco\r\n"
            "15/12/2021;12:00;Pranzo;;Tavolo all'aperto;Verdi;;due;;;;S\xC3\xAC;;202112151200\r\n"
            "15/12/2021;20:30;Cena;\"Tavolo 4; 5\";\"S\xC3\xAC, seggiolone \"\"alto\"\"\";Niccol\xC3\xB2 Rossi;"
            "'+39 333 1234567;4;rossi@example.it;Menu da 35 \xE2\x82\xAC;150,00;No;"
            "\"'=1+1 caff\xC3\xA8\r\nservito al tavolo\";202112152030\r\n";
        QCOMPARE(Raw::readFile(QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.csv")), expected);
    }

    // A text that starts as a formula opens as text: after an apostrophe in the CSV (with "-" and "@"
    // too), a plain number as it is; the workbook keeps the text itself, as a text cell.
    void csvFormulasAsText() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(Raw::record({{"Data", "15/12/2021"},
                                                  {"OreApp", "13"},
                                                  {"MinutiApp", "00"},
                                                  {"Ora", "13:00"},
                                                  {"Tipologia", "-Pranzo"},
                                                  {"Contatto", "@Bianchi"},
                                                  {"Tel", "-2+3+cmd|' /C calc'!A0"},
                                                  {"Importo", "-12,50"},
                                                  {"Ottemperata", "No"}})));
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        const QList<QByteArray> lines =
            Raw::readFile(QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.csv")).split('\n');
        QCOMPARE(lines.value(1), QByteArray("15/12/2021;13:00;'-Pranzo;;Tavolo all'aperto;'@Bianchi;"
                                            "'-2+3+cmd|' /C calc'!A0;;;;-12,50;No;;202112151300\r"));

        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog&) {});
        const QJsonArray row = readWorkbook(QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.xlsx"))
                                   .value("rows")
                                   .toArray()[1]
                                   .toArray();
        QCOMPARE(row[2], text("-Pranzo"));
        QCOMPARE(row[5], text("@Bianchi"));
        QCOMPARE(row[6], text("-2+3+cmd|' /C calc'!A0"));
    }

    // The Excel 97 choice is the file "Esporta" writes, byte for byte, under the name chosen.
    void xlsIsTheExportsFile() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner + kLunch));
        const QString chosen = QDir(sandbox.folder()).filePath("copia.xls");
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([&](QFileDialog& dialog) {
            chooseType(dialog, kXls);
            dialog.selectFile(QStringLiteral("copia"));
        });
        std::unique_ptr<ExportWindow> window = make(Kind::Giornaliere);
        Modal::onNext([&](QDialog* w) {
            QAbstractItemModel* grid = w->findChild<QTableView*>(QStringLiteral("grdRecords"))->model();
            QVERIFY(grid->setData(grid->index(0, 5), QStringLiteral("  Tavolo all'aperto ")));
            QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdEsporta")), Qt::LeftButton);
        });
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        Modal::exec(window.get());
        const QByteArray exported = Raw::readFile(QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.xls"));
        QVERIFY(exported.contains("Tavolo all'aperto</td>"));
        QCOMPARE(Raw::readFile(chosen), exported);
    }

    // A name Windows refuses is refused on Linux too (the file may be opened on Windows later), with
    // the reason, and nothing is written.
    void namesWindowsRefuses_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("device") << "CON" << "Il nome \"CON.xlsx\" non si può usare: Windows riserva CON";
        QTest::newRow("device with its extension") << "lpt1.csv" << "riserva LPT1 a un dispositivo";
        QTest::newRow("colon") << "Cena 20:30" << "contiene il carattere :";
    }
    void namesWindowsRefuses() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kLunch));
        saveFromDay([&](QFileDialog& dialog) { dialog.selectFile(typed); });
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].kind, Dialogs::Kind::Warning);
        QVERIFY2(Dialogs::shown()[0].text.contains(reason), qPrintable(Dialogs::shown()[0].text));
        QCOMPARE(leftovers(sandbox.folder()), QStringList{"Archivio_Prenotazioni.pro"});
        QVERIFY(opener.received.isEmpty());
    }

    // An existing file is replaced only after a yes; a no leaves it as it was.
    void replacingAsksFirst() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kLunch));
        const QString path = QDir(sandbox.folder()).filePath("Prenotazioni_Giornaliere.csv");
        QVERIFY(Raw::writeFile(path, "di ieri"));
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        QCOMPARE(Raw::readFile(path), QByteArray("di ieri"));
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].kind, Dialogs::Kind::Confirmation);
        QCOMPARE(Dialogs::shown()[0].text, QStringLiteral("Il file \"Prenotazioni_Giornaliere.csv\" esiste già.\r\n\r\n"
                                                          "Si vuole sostituirlo?"));
        Dialogs::clearShown();
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        QVERIFY(Raw::readFile(path).startsWith("\xEF\xBB\xBF"
                                               "Data arrivo;"));
        QCOMPARE(Dialogs::shown().size(), 2);
    }

    // A long write shows its progress (here at once rather than after half a second); "Annulla" stops
    // it with nothing left behind and nothing to say.
    void longWriteCanBeStopped() {
        ProgramSandbox sandbox;
        QByteArray cards;
        for (int i = 0; i < 2000; ++i)
            cards += Raw::record({{"Data", "15/12/2021"}, {"Contatto", "Cliente " + QByteArray::number(i)}});
        QVERIFY(sandbox.writeArchive(cards));
        WindowSetGuard windows;
        OpenerSpy opener;
        std::unique_ptr<ExportWindow> window = make(Kind::Scadenzario);
        bool stopped = false;
        QTimer poll; // runs whenever the progress lets the events through
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("dlgAvanzamento"));
            if (!progress || !progress->isVisible() ||
                progress->labelText() != SaveAsTexts::progress("Riepilogo_Prenotazioni.xlsx"))
                return;
            stopped = true;
            progress->cancel();
        });
        poll.start(0);
        setProgressDelay(0);
        Modal::onNext([&](QDialog* w) {
            Modal::onNext([&](QDialog* d) { static_cast<QDialog*>(d)->accept(); });
            QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdSalvaCome")), Qt::LeftButton);
        });
        Modal::exec(window.get());
        setProgressDelay(500);
        poll.stop();
        QVERIFY(stopped);
        QVERIFY(Dialogs::shown().isEmpty());
        QCOMPARE(leftovers(sandbox.folder()), QStringList{"Archivio_Prenotazioni.pro"});
        QVERIFY(opener.received.isEmpty());
    }

    // A file that cannot be replaced: the export's message, the file as it was, nothing else left.
    void unwritableTarget_data() { formats(true); }
    void unwritableTarget() {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kDinner + kLunch));
        const QString path = QDir(sandbox.folder()).filePath(name);
        QVERIFY(Raw::writeFile(path, "aperto nel foglio di calcolo"));
        UnwritableFile locked(path);
        if (!locked.ok())
            QSKIP("this machine lets no test make a file unwritable");
        Dialogs::queueAnswer(Dialogs::Yes); // replace it
        saveFromDay([&](QFileDialog& dialog) { chooseType(dialog, filter); });
        QCOMPARE(Dialogs::shown().size(), 2);
        QCOMPARE(Dialogs::shown()[1].kind, Dialogs::Kind::Plain);
        QCOMPARE(Dialogs::shown()[1].text,
                 QStringLiteral("Attenzione: il sistema non permette di esportare i dati."
                                "\n\r\n\rAccertarsi che il file di Excel non sia già aperto."));
        QCOMPARE(Raw::readFile(path), QByteArray("aperto nel foglio di calcolo"));
        QCOMPARE(leftovers(sandbox.folder()), (QStringList{"Archivio_Prenotazioni.pro", name}));
        QVERIFY(opener.received.isEmpty());
    }

    // As an ordinary user: a read-only file is refused with the export's text and left as it was; a
    // writable one is replaced and keeps its permissions; a link is written through, to the file it
    // leads to, and stays a link.
    void permissionsAndLinks() {
        if (const int child = OrdinaryUser::rerun("permissionsAndLinks"); child >= 0) {
            QCOMPARE(child, 0);
            return;
        }
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kLunch));
        const QDir folder(sandbox.folder());
        const QString path = folder.filePath("Prenotazioni_Giornaliere.csv");
        const QByteArray target = QFile::encodeName(path);
        struct stat st {};

        QVERIFY(Raw::writeFile(path, "sola lettura"));
        QVERIFY(::chmod(target.constData(), 0444) == 0);
        Dialogs::queueAnswer(Dialogs::Yes); // replace it
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        QCOMPARE(Dialogs::shown().size(), 2);
        QCOMPARE(Dialogs::shown()[1].text,
                 QStringLiteral("Attenzione: il sistema non permette di esportare i dati."
                                "\n\r\n\rAccertarsi che il file di Excel non sia già aperto."));
        Dialogs::clearShown();
        QCOMPARE(Raw::readFile(path), QByteArray("sola lettura"));
        QVERIFY(::stat(target.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        QCOMPARE(leftovers(folder.path()), (QStringList{"Archivio_Prenotazioni.pro", "Prenotazioni_Giornaliere.csv"}));

        QVERIFY(::chmod(target.constData(), 0640) == 0);
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        QVERIFY(Raw::readFile(path).contains("Verdi"));
        QVERIFY(::stat(target.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        Dialogs::clearShown();

        // The name chosen is a link into another folder: the file there gets the sheet.
        QVERIFY(QFile::remove(path));
        QVERIFY(folder.mkdir("condivisa"));
        const QString real = folder.filePath("condivisa/giorno.csv");
        QVERIFY(Raw::writeFile(real, "di ieri"));
        QVERIFY(QFile::link(QStringLiteral("condivisa/giorno.csv"), path));
        Dialogs::queueAnswer(Dialogs::Yes);
        Dialogs::queueAnswer(Dialogs::No);
        saveFromDay([](QFileDialog& dialog) { chooseType(dialog, kCsv); });
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), real);
        QVERIFY(Raw::readFile(real).contains("Verdi"));
        QCOMPARE(leftovers(folder.filePath("condivisa")), QStringList{"giorno.csv"});
        QVERIFY(opener.received.isEmpty());
    }

    // A disk that fills up part way (a small file system of our own as the data folder): the message,
    // and neither the chosen name nor a scrap of the temporary file left.
    void fullDisk_data() { formats(false); } // the Excel 97 page is written as the CSV text is
    void fullDisk() {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        ProgramSandbox sandbox;
        const QString folder = QDir(sandbox.folder()).filePath("dati");
        QVERIFY(QDir().mkdir(folder));
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=600k") != 0)
            QSKIP("this machine lets no test mount a small file system");
        struct Unmount {
            QString folder;
            ~Unmount() { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }
        } unmount{folder};
        AppEnv::setProgramFolder(folder);
        // Enough cards of the day, with long texts, for far more than the room left beside them.
        QByteArray cards;
        for (int i = 0; i < 300; ++i)
            cards += Raw::record({{"Data", "15/12/2021"},
                                  {"OreApp", "20"},
                                  {"MinutiApp", "30"},
                                  {"Tipologia", "Cena"},
                                  {"Contatto", "Cliente " + QByteArray::number(i)},
                                  {"Dettagli", QByteArray(240, 'd')},
                                  {"Luogo", QByteArray(240, 'l')},
                                  {"Causale", QByteArray(240, 'c')},
                                  {"Note", QByteArray(240, 'n')},
                                  {"Ottemperata", "No"}});
        QVERIFY(Raw::writeFile(QDir(folder).filePath("Archivio_Prenotazioni.pro"), cards));
        WindowSetGuard windows;
        OpenerSpy opener;
        const auto freeBlocks = [&] {
            struct statvfs fs {};
            return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 ? fs.f_bfree : 0;
        };
        const auto before = freeBlocks();
        saveFromDay([&](QFileDialog& dialog) { chooseType(dialog, filter); });
        QCOMPARE(freeBlocks(), before); // no scrap held open either
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].kind, Dialogs::Kind::Plain);
        QVERIFY(
            Dialogs::shown()[0].text.startsWith(QStringLiteral("Attenzione: il sistema non permette di esportare")));
        // The reason follows: a full disk is not a file held open.
        const QStringList parts = Dialogs::shown()[0].text.split(QStringLiteral("\n\n"));
        QCOMPARE(parts.size(), 2);
        QVERIFY2(parts[0].endsWith(QStringLiteral("non sia già aperto.")) && parts[1].size() > 3,
                 qPrintable(Dialogs::shown()[0].text));
        QCOMPARE(leftovers(folder), QStringList{"Archivio_Prenotazioni.pro"});
        QVERIFY(opener.received.isEmpty());
    }
};

QTEST_MAIN(SaveAsTest)
#include "SaveAs.moc"
