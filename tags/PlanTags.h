// The tags of the plan's bookings.
#pragma once
#include "plan/PlanDay.h"
#include "service/Tags.h"
#include "store/TagsShown.h"

#include <vector>

// The tags of a day's bookings on the plan, read once for the day: small dots at the end of each
// block and a line in its tooltip. Without a readable store there are none, and the blocks are drawn
// as ever.
class PlanTags {
public:
    PlanTags(const PlanDay::Layout& layout, const Settings::All& settings);
    std::vector<Tags::Chip> of(const PlanDay::Booking& booking) const;
    // "\nEtichette: compleanno, celiaco", or nothing.
    QString line(const PlanDay::Booking& booking) const;

private:
    TagsShown m_shown;
    const std::vector<Settings::Tag>& m_list;
};
