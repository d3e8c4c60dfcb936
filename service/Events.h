#pragma once
#include "archive/TScheda.h"
#include "service/Occasions.h"
#include "service/Settings.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The special evenings (Serate): which bookings belong to one, the menu choices noted on a booking
// ("3 carne, 1 pesce") and the kitchen's totals of them.
namespace Events {

// Whether an arrival (minutes from midnight) lies within the event's own hours.
bool holds(const Settings::Event& event, int minutes);

// The event a booking belongs to: one on its date whose meal is the booking's meal (compared as
// meals are: trimmed, any letter case, blanks as one); a booking whose meal is blank or none of the
// configured meals belongs to the event whose own hours hold its arrival. None when it belongs to none.
const Settings::Event* eventOf(const Settings::All& settings, QDate date, QByteArrayView storedMeal, int minutes);
const Settings::Event* eventOf(const Settings::All& settings, const TScheda& card);

// The choices noted on a booking, counted: "3 carne, 1 pesce", "2 x vegetariano; pesce 1", "carne"
// (one). Pieces are parted by commas, semicolons, line breaks or " e "; each names one choice of the
// menu (any letter case, or the first letters when they fit only one choice) with its number before or
// after it. What names no choice is kept as written, for the staff to see.
struct Counted {
    std::vector<std::vector<int>> perCourse; // [course][choice]
    QStringList unknown;
};
Counted countChoices(const Settings::Event& event, QStringView note);

// What the kitchen prepares for the event: for each course, each choice's total, and how many covers
// of it nobody has chosen yet (the covers booked less the choices noted, when fewer were noted). A
// course with one choice counts every cover: nobody needs to choose it.
struct CourseTotals {
    QString course;
    std::vector<std::pair<QString, int>> choices;
    qint64 unstated = 0;
};
struct KitchenTotals {
    qint64 covers = 0;
    std::vector<CourseTotals> courses;
    QStringList unknown; // notes' pieces that name no choice
};
// One booking: its persons and the note of its choices.
using Booking = std::pair<qint64, QString>;
KitchenTotals kitchenTotals(const Settings::Event& event, const std::vector<Booking>& bookings);

// The first problem of the events, or none.
std::optional<Settings::Problem> check(const std::vector<Settings::Event>& events);

} // namespace Events
