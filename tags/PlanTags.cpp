// The tags of the plan's bookings.
#include "tags/PlanTags.h"

#include "platform/AppEnv.h"

// Reads the tags once for a day that has bookings and turns them into chips or a tooltip line on
// request. The tag list is held by reference, so the settings must outlive this object.
PlanTags::PlanTags(const PlanDay::Layout& layout, const Settings::All& settings) : m_list(settings.tags) {
    if (!layout.bookings.empty())
        m_shown = TagsShown::loadFrom(AppEnv::dataFolder());
}

std::vector<Tags::Chip> PlanTags::of(const PlanDay::Booking& booking) const {
    if (m_shown.empty())
        return {};
    return Tags::chips(m_list, m_shown.of(booking.position, booking.card));
}

QString PlanTags::line(const PlanDay::Booking& booking) const {
    const std::vector<Tags::Chip> chips = of(booking);
    return chips.empty() ? QString() : QStringLiteral("\nEtichette: ") + Tags::words(chips);
}
