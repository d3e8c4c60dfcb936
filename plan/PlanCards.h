// The cards of one day for the plan, with their positions.
#pragma once
#include "service/DayIndex.h"

#include <QDate>
#include <QString>

#include <vector>

// The cards of one day, with their positions, in archive order: every card whose date names that day
// as the calendar reads it. From the program's cards by date when they are ready and the archive is
// as they know it; else by one scan (and the cards by date are made again). Throws ArchiveError; a
// missing archive holds none.
namespace PlanCards {
std::vector<DayCard> of(const QString& folder, QDate date);
} // namespace PlanCards
