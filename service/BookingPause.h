#pragma once
#include "service/Settings.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// A pause in taking bookings for one meal of one day ("Pausa prenotazioni"): set during a busy
// service, until a time of that day or until it is resumed. While it holds, the free tables offer
// nothing for that meal, the save's question says so and the requests get other times. Kept in the
// store beside the archive (PauseStore); with none set every check is as it always was.
namespace BookingPause {

struct Pause {
    QDate day;
    QString meal;   // as the restaurant's meals name it
    int until = -1; // minutes from the day's midnight at which it ends by itself; -1: until resumed
    friend bool operator==(const Pause&, const Pause&) = default;
};
using Pauses = std::vector<Pause>;

// Whether the pause still holds at that moment.
bool holds(const Pause& pause, const QDateTime& now);

// The meals a pause can name: the restaurant's as set, or, before they are saved, the ones the settings
// start from (what the owner sees on the page).
std::vector<Settings::Meal> mealsOf(const Settings::All& settings);

// The meal an arrival belongs to among those meals (the card's meal by name, else by the hours, as the
// save's check reads it); empty when none.
QString mealOf(const Settings::All& settings, QByteArrayView storedMeal, int minute);

// The pause holding at `now` for a booking of that day and meal (trimmed, any letter case); nullptr
// when none does.
const Pause* holding(const Pauses& pauses, QDate day, const QString& meal, const QDateTime& now);
// The same for a booking as the card has it.
const Pause* holding(const Pauses& pauses, const Settings::All& settings, QDate day, QByteArrayView storedMeal,
                     int minute, const QDateTime& now);

// "Prenotazioni in pausa: cena di sabato 19/12/2026 fino alle 21:00." ("… finché non vengono riprese.")
QString sentence(const Pause& pause);
// "Cena in pausa fino alle 21:00" ("Cena in pausa"): where a line is short.
QString shortText(const Pause& pause);

} // namespace BookingPause
