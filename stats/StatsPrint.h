// The statistics on paper.
#pragma once
#include "platform/report/Prepared.h"
#include "service/Statistics.h"

#include <QString>

// The statistics on A4 paper: the restaurant's name and the period at the top of each page, the line
// of totals, then each figure drawn as bars (or the tinted grid of weekdays and meals) with its
// figures written on it. Printing, the preview and a PDF all draw these pages.
namespace StatsPrint {
Report::Prepared prepare(const Statistics::Figures& figures, const QString& restaurant);
}
