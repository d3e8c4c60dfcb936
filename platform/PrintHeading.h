// The heading each page of the day's print-outs opens with.
#pragma once
// The heading the day's print-outs (the day sheet, the printed plan) open each page with: the sheet's
// name and the day in a slate-grey title bar across the top of the page's head band.
#include "platform/report/Template.h"

#include <QDate>
#include <QString>

namespace PrintHeading {
// "Foglio di sala — sabato 19 dicembre 2026" for the sheet "Foglio di sala".
QString title(const QString& sheet, QDate date);

// Adds the page's head band of the given height with the title bar "txtTitolo" in the rectangle bar
// (white bold Verdana of the given points, centred); the caller adds what stands under the bar.
Report::Band& addTo(Report::Page& page, double height, const QRectF& bar, double points, const QString& title);
} // namespace PrintHeading
