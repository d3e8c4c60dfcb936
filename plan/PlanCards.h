#pragma once
#include "plan/PlanDay.h"

#include <QDate>
#include <QString>

#include <vector>

// The cards of one day, with their positions, in archive order: every card whose date names that day
// as the calendar reads it. Throws ArchiveError; a missing archive holds none.
namespace PlanCards {
std::vector<PlanDay::DayCard> of(const QString& folder, QDate date);
} // namespace PlanCards
