// What the plan's colours and marks mean.
#pragma once
#include "plan/PlanDay.h"
#include "service/Settings.h"

#include <QColor>
#include <QString>

#include <vector>

// What the plan's colours and marks mean: beside the plan on screen and at the foot of its print.
namespace PlanLegend {

struct Meal {
    QColor colour;
    QString name;
};

// The meals of the day's bookings in the restaurant's order, a booking of no known meal last; with
// no booking, the restaurant's meals.
std::vector<Meal> meals(const Settings::All& settings, const PlanDay::Layout& layout);

// What the shades say of the outcomes, and what the marks say, a line each.
QStringList outcomeLines();
QStringList markLines();

// The legend as rich text, for a label.
QString html(const Settings::All& settings, const PlanDay::Layout& layout);

} // namespace PlanLegend
