// The late bookings on today's plan.
#pragma once
#include "plan/PlanDay.h"

namespace PlanLate {
// On today's plan, the bookings late at the minute (by the rule that makes a table late in the room:
// TablesNow, with the late minutes of the settings) get how late they are; on any other day's nothing.
void mark(PlanDay::Layout& layout, const Settings::All& settings, const std::vector<DayCard>& cards,
          const QHash<int, CardOutcome>& outcomes, QDate today, int minute);
} // namespace PlanLate
