/*
 * Tells whether bookings for a meal of a given day are paused at a given moment, and words the
 * pause for the user. The holding() that takes a card's stored meal and minute first has mealOf
 * turn them into a meal name, then passes it to the other holding(), which searches the list and
 * asks holds() about each match. The pointer returned leads into the caller's list, so it must not
 * outlive it.
 */
#include "service/BookingPause.h"

#include "service/Availability.h"

namespace BookingPause {

bool holds(const Pause& pause, const QDateTime& now) {
    if (!pause.day.isValid() || now.date() > pause.day)
        return false;
    // A pause set for a coming day holds already, whatever its end time, since that time counts
    // only on the day itself.
    if (pause.until < 0 || now.date() < pause.day)
        return true;
    // The end is excluded: with until at 1260 the pause holds at 20:59 and is over at 21:00.
    return now.time().hour() * 60 + now.time().minute() < pause.until;
}

std::vector<Settings::Meal> mealsOf(const Settings::All& settings) {
    return settings.meals.empty() ? Settings::defaultMeals() : settings.meals;
}

QString mealOf(const Settings::All& settings, QByteArrayView storedMeal, int minute) {
    if (settings.meals.empty()) {
        // Availability::mealOf reads meals from a whole Settings::All, so the default ones are put
        // into a temporary one.
        Settings::All withMeals;
        withMeals.meals = Settings::defaultMeals();
        const int meal = Availability::mealOf(withMeals, storedMeal, minute);
        return meal >= 0 ? withMeals.meals[size_t(meal)].name : QString();
    }
    const int meal = Availability::mealOf(settings, storedMeal, minute);
    return meal >= 0 ? settings.meals[size_t(meal)].name : QString();
}

const Pause* holding(const Pauses& pauses, QDate day, const QString& meal, const QDateTime& now) {
    // A booking with no meal is never held, not even by a pause whose own meal is blank.
    if (meal.trimmed().isEmpty())
        return nullptr;
    for (const Pause& p : pauses)
        if (p.day == day && p.meal.trimmed().compare(meal.trimmed(), Qt::CaseInsensitive) == 0 && holds(p, now))
            return &p;
    return nullptr;
}

const Pause* holding(const Pauses& pauses, const Settings::All& settings, QDate day, QByteArrayView storedMeal,
                     int minute, const QDateTime& now) {
    if (pauses.empty() || !day.isValid())
        return nullptr; // the usual case: nothing read, nothing changed
    return holding(pauses, day, mealOf(settings, storedMeal, minute), now);
}

QString sentence(const Pause& pause) {
    return QStringLiteral("Prenotazioni in pausa: %1 di %2 %3 %4.")
        .arg(Availability::inSentence(pause.meal.trimmed()), Availability::weekdayName(pause.day),
             pause.day.toString(QStringLiteral("dd/MM/yyyy")),
             pause.until >= 0 ? QStringLiteral("fino alle ") + Settings::timeText(pause.until % (24 * 60))
                              : QStringLiteral("finché non vengono riprese"));
}

QString shortText(const Pause& pause) {
    return QStringLiteral("%1 in pausa").arg(pause.meal.trimmed()) +
           (pause.until >= 0 ? QStringLiteral(" fino alle ") + Settings::timeText(pause.until % (24 * 60)) : QString());
}

} // namespace BookingPause
