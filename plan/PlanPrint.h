// The plan on paper.
#pragma once
#include "plan/PlanDay.h"
#include "platform/report/Template.h"
#include "service/Settings.h"

#include <memory>

// The plan on paper: A4 landscape, the day and the restaurant's name at the top of each page, the
// tables down the side and the hours across, as many pages as the tables need.
namespace PlanPrint {
// Table rows on one page (fewer when bookings that overlap on a table need lanes of their own).
inline constexpr int kRowsPerPage = 21;
std::unique_ptr<Report::Template> make(const PlanDay::Layout& layout, const Settings::All& settings);
// "Piano di sala — sabato 19 dicembre 2026"
QString title(QDate date);
} // namespace PlanPrint
