// The export command: the grid written to its spreadsheet file.
#pragma once
#include <QString>

class QWidget;
class ExportGridView;

// The export command: asks first, writes the grid's columns 1 to lastColumn to fileName in the
// program's folder as a spreadsheet called sheetName, then offers to open it. Every failure ends in
// the one message the export has; nothing is returned to the window.
void ExportGrid(QWidget* owner, ExportGridView* grid, const QString& fileName, const QString& sheetName,
                int lastColumn);

namespace ExportTexts {
QString askExport();
QString askOpen();
QString failure();
} // namespace ExportTexts
