// What the plan's colours and marks mean.
#include "plan/PlanLegend.h"

#include "plan/PlanView.h"

#include <algorithm>

namespace PlanLegend {

// Builds the legend from what the plan shows: meals picks the colours in use, outcomeLines and
// markLines give the fixed texts, and html joins them. A meal index outside the settings counts as
// an unknown meal and adds one "altro pasto" entry at the end.
std::vector<Meal> meals(const Settings::All& settings, const PlanDay::Layout& layout) {
    std::vector<bool> used(settings.meals.size(), false);
    bool unknown = false;
    for (const PlanDay::Booking& b : layout.bookings) {
        if (b.mealIndex >= 0 && b.mealIndex < int(used.size()))
            used[size_t(b.mealIndex)] = true;
        else
            unknown = true;
    }
    // A day without bookings lists every meal, so that the legend is not left empty.
    if (layout.bookings.empty())
        used.assign(used.size(), true);
    std::vector<Meal> out;
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i])
            out.push_back({planMealColour(int(i)), settings.meals[i].name.trimmed()});
    if (unknown)
        out.push_back({planMealColour(-1), QStringLiteral("altro pasto")});
    return out;
}

QStringList outcomeLines() {
    return {QStringLiteral("Più scuro: arrivata · più chiaro: servita"),
            QStringLiteral("Grigio: annullata o non arrivata")};
}

QStringList markLines() {
    return {QStringLiteral("\u25A8 Rosso: stesso tavolo alla stessa ora"),
            QStringLiteral("\u26A0 Bordo arancio: posti insufficienti")};
}

QString html(const Settings::All& settings, const PlanDay::Layout& layout) {
    QStringList names;
    for (const Meal& m : meals(settings, layout))
        names << QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2")
                     .arg(m.colour.name(), m.name.toHtmlEscaped());
    // Red and whole: a party late now, told only while there is one.
    if (std::any_of(layout.bookings.begin(), layout.bookings.end(),
                    [](const PlanDay::Booking& b) { return b.minutesLate > 0; }))
        names << QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;in ritardo").arg(PlanInk::kLate.name());
    // Each mark line opens with its symbol, which html colours apart from the rest. Both symbols
    // take a single QChar, so left(1) gets the whole symbol; one that needs two would be cut in
    // half.
    const QStringList marks = markLines();
    // The line breaks are put in after the escaping, which would otherwise turn the tags into
    // visible text.
    return names.join(QStringLiteral(" &nbsp; ")) + QStringLiteral("<br>") +
           outcomeLines().join(QLatin1Char('\n')).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("<br><span style=\"color:#C62828\">%1</span>%2<br><span style=\"color:#F57C00\">%3</span>%4")
               .arg(marks[0].left(1), marks[0].mid(1).toHtmlEscaped(), marks[1].left(1),
                    marks[1].mid(1).toHtmlEscaped());
}

} // namespace PlanLegend
