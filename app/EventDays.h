// The events (Serate) on the startup screen's calendar.
#pragma once
#include "service/Settings.h"

#include <QDate>
#include <QHash>
#include <QString>

class QPainter;
class QRect;

namespace EventDays {
// The days that have an event, each with its line for the tooltip: "Serata «San Valentino» a cena"
// (two events that day: one line each).
QHash<QDate, QString> of(const Settings::All& settings);
// The day's mark: a small star in the cell's top right corner.
void paintMark(QPainter* painter, const QRect& cell);
} // namespace EventDays
