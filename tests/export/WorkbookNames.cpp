// The workbook under names that go beyond plain ASCII: accents, and letters no Western code page
// holds. "Salva come…" from the real day window writes the whole file under the name chosen, and
// nothing else beside it. Built for Windows too, where the spreadsheet library alone would fail here.
#include "ExportHarness.h"
#include "app/Avvio.h"
#include "support/TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"

#include <QDir>
#include <QFileDialog>
#include <QTest>

namespace {
const QByteArray kCard = Raw::record({{"Data", "15/12/2021"},
                                      {"OreApp", "20"},
                                      {"MinutiApp", "30"},
                                      {"Ora", "20:30"},
                                      {"Tipologia", "Cena"},
                                      {"Contatto", "Niccol\xF2 Rossi"},
                                      {"Cel", "4"},
                                      {"Ottemperata", "No"}});

void saveDayAs(const QString& path) {
    std::unique_ptr<ExportWindow> window = make(Kind::Giornaliere);
    Modal::onNext([&](QDialog* w) {
        Modal::onNext([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        });
        QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdSalvaCome")), Qt::LeftButton);
    });
    Modal::exec(window.get());
}
} // namespace

class WorkbookNames : public QObject {
    Q_OBJECT
private slots:
    void wholeFileUnderTheNameChosen_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("ascii") << "Esportazioni" << "Prenotazioni.xlsx";
        QTest::newRow("accents") << QStringLiteral("Sala è più") << QStringLiteral("Prenotazioni di Niccolò.xlsx");
        QTest::newRow("greek and cyrillic") << QStringLiteral("Ελληνικά") << QStringLiteral("Бронирование ž.xlsx");
    }
    void wholeFileUnderTheNameChosen() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        OpenerSpy opener;
        QVERIFY(sandbox.writeArchive(kCard));
        const QString target = QDir(sandbox.folder()).filePath(folder);
        QVERIFY(QDir().mkpath(target));
        Dialogs::queueAnswer(Dialogs::No); // do not open it
        saveDayAs(QDir(target).filePath(name));

        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown()[0].text, QStringLiteral("Le schede in archivio sono state esportate con successo."
                                                          "\r\n\r\nSi vuole aprire il file di Excel?"));
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
        // A zip whose parts name themselves in its local headers, the worksheet among them.
        const QByteArray bytes = Raw::readFile(QDir(target).filePath(name));
        QVERIFY2(bytes.startsWith("PK\x03\x04"), qPrintable(QString::number(bytes.size())));
        QVERIFY(bytes.contains("xl/worksheets/sheet1.xml"));
        QVERIFY(bytes.contains("PK\x05\x06")); // the central directory's end: the file is whole
    }
};

QTEST_MAIN(WorkbookNames)
#include "WorkbookNames.moc"
