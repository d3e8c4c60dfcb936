// The late bookings on today's plan.
#include "plan/PlanLate.h"

#include "service/TablesNow.h"

namespace PlanLate {

// Clears the lateness of every booking, then fills it in from TablesNow when the layout is
// today's. The two lists are matched by archive position, not by index, and a booking not found
// late gets 0, so marking can be repeated.
void mark(PlanDay::Layout& layout, const Settings::All& settings, const std::vector<DayCard>& cards,
          const QHash<int, CardOutcome>& outcomes, QDate today, int minute) {
    for (PlanDay::Booking& b : layout.bookings)
        b.minutesLate = 0;
    if (layout.date != today || cards.empty())
        return;
    const TablesNow::Now now =
        TablesNow::at(settings, today, cards, outcomes, minute, settings.drawings.lateMinutes);
    QHash<int, int> late; // by position
    for (int i : now.late)
        late.insert(now.bookings[size_t(i)].position, now.minutesLate(i));
    if (late.isEmpty())
        return;
    for (PlanDay::Booking& b : layout.bookings)
        b.minutesLate = late.value(b.position);
}

} // namespace PlanLate
