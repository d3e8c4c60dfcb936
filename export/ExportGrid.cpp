// The export command: the grid written to its spreadsheet file.
#include "export/ExportGrid.h"

#include "export/ExportGridView.h"
#include "export/SheetFiles.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>

namespace ExportTexts {
QString askExport() {
    return QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
                          "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
}
QString askOpen() {
    return QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di "
                          "Excel?");
}
QString failure() {
    return QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file "
                          "di Excel non sia già aperto.");
}
} // namespace ExportTexts

namespace {
void writeSheet(const QString& path, const ExportGridModel& grid, const QString& sheetName, int lastColumn) {
    // Truncates in place: a file that cannot be opened for writing is left as it was.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SpreadsheetError(file.errorString());
    SheetFiles::writeXls(file, {grid, sheetName, lastColumn});
    // Buffered data may fail to reach the disk only now, on a full disk for instance. Flush and
    // close are therefore both checked; otherwise a cut-off file would be announced as a success.
    if (!file.flush())
        throw SpreadsheetError(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw SpreadsheetError(file.errorString());
}
} // namespace

void ExportGrid(QWidget* owner, ExportGridView* grid, const QString& fileName, const QString& sheetName,
                int lastColumn) {
    // The commands take no focus, so a cell may still be open for typing: what it shows is exported.
    grid->finishEditing();
    // Just the answer No stops here; by then the open cell's text has already been taken over.
    if (Dialogs::show(owner, Dialogs::Kind::Confirmation, ExportTexts::askExport(), Dialogs::Yes | Dialogs::No) ==
        Dialogs::No)
        return;
    const QString path = QDir(AppEnv::dataFolder()).filePath(fileName);
    try {
        writeSheet(path, *grid->grid(), sheetName, lastColumn);
    } catch (const std::exception&) {
        Dialogs::plain(owner, ExportTexts::failure());
        return;
    }
    // Reached only after a complete write, since the handler above returns.
    if (Dialogs::show(owner, Dialogs::Kind::Confirmation, ExportTexts::askOpen(), Dialogs::Yes | Dialogs::No) !=
        Dialogs::No)
        TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}
