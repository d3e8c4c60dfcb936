// "Salva come…" of the export windows.
#pragma once
#include <QString>

class QWidget;
class ExportGridView;

// The "Salva come…" command of the export windows: a save dialog in the data folder offering an
// Excel workbook (.xlsx, the first choice), CSV text and the Excel 97 page that "Esporta" writes,
// with the window's file name proposed; then, as the export does, the question before replacing a
// file and the offer to open the finished one. The file appears under its name only when complete;
// a failure shows the export's message and leaves an existing file as it was. A write that lasts
// more than half a second shows its progress and can be stopped.
void SaveGridAs(QWidget* owner, ExportGridView* grid, const QString& fileName, const QString& sheetName,
                int lastColumn);

// --- for tests: how long a write runs before its progress shows (half a second; 0: at once) ---
void setProgressDelay(int milliseconds);

namespace SaveAsTexts {
QString title();
QString xlsxFilter();
QString csvFilter();
QString xlsFilter();
QString askReplace(const QString& fileName);
QString progress(const QString& fileName);
QString compressing(const QString& fileName);
} // namespace SaveAsTexts
