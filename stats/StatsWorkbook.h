// The statistics as an Excel workbook.
#pragma once
#include "service/Statistics.h"

#include <QString>

// The statistics as an Excel workbook: a summary sheet with the totals, then a sheet per figure with
// its numbers (as numbers) and the figure drawn as a native chart of the spreadsheet beside them; the
// weekday and meal averages tinted by the spreadsheet's own colour scale. Throws SpreadsheetError when
// the file cannot be written.
namespace StatsWorkbook {
void write(const QString& path, const Statistics::Figures& figures, const QString& restaurant);
}
