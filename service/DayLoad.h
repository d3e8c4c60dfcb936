#pragma once
#include "service/DayIndex.h"
#include "service/Settings.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// What a day's bookings take of the restaurant. Every check and figure that counts a day's bookings
// (the save's question, the free tables, the calendar) takes the day's cards through standing(), so
// what holds a table and counts in the covers is decided here alone.
namespace DayLoad {

// The cards that hold their tables and count in the covers: those not yet fulfilled.
std::vector<DayCard> standing(std::vector<DayCard> cards);

// The cards whose date, trimmed, is exactly these bytes, as the save's check compares dates, read by
// one scan of the archive (throws ArchiveError; a missing archive holds none and is not created).
// records: set to the whole records the scan read.
std::vector<DayCard> scanDay(const QString& folder, QByteArrayView date, int* records = nullptr);

// Of the cards given, those whose date, trimmed, is exactly these bytes.
std::vector<DayCard> dated(std::vector<DayCard> cards, QByteArrayView date);

// The covers a card's persons give: the whole number it holds (at most a billion), else none.
qint64 personsOf(const TScheda& card);

// The covers of each configured meal (by index) among the day's standing cards: a card counts in
// the meal its meal field names or, blank or unknown, the meal whose hours hold its time.
std::vector<qint64> coversByMeal(const Settings::All& settings, const std::vector<DayCard>& standing);

} // namespace DayLoad
