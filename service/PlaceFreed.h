#pragma once
#include "archive/TScheda.h"
#include "service/Settings.h"
#include "store/WaitingList.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// When a booking is cancelled, not shown up, made smaller or moved, its meal may now have room for
// someone on the waiting list. These rules answer whether it has, from the restaurant's settings
// and the day's cards (those still holding their place: the caller leaves out the cancelled and
// no-show ones).
namespace PlaceFreed {

// Whether rewriting a card from `before` to `after` may give back a place on before's day: it moved
// to another day, meal, time or tables, or holds fewer persons.
bool frees(const TScheda& before, const TScheda& after);

// The meal a card or an entry belongs to, as the settings know the meals (-1: none of them).
int mealOfCard(const Settings::All& settings, const TScheda& card);
int mealOfEntry(const Settings::All& settings, const WaitingList::Entry& entry);

struct Fit {
    int arrival = -1; // the first arrival in the entry's window that fits (minutes from midnight)
    QString table;    // a free table that seats them then ("7", "8+9"); empty without configured tables
};

// Does the entry fit on its day, given that day's cards? Tried at each quarter of an hour from the
// entry's first arrival to before its last: the restaurant open then, the meal's covers limit and
// the quarter's arrivals not passed with them, and, when tables are configured, a table (or a
// joinable pair) that seats them free for their whole stay. When the restaurant knows neither its
// tables nor a limit for that meal, nothing can tell the room left but the place just freed: the
// entry fits when it is no larger than `freedPersons`.
std::optional<Fit> fit(const Settings::All& settings, const std::vector<TScheda>& dayCards,
                       const WaitingList::Entry& entry, int freedPersons);

// The entries among `open` (same day as the freed card) that belong to `meal` (by the settings; for
// a meal the settings do not know, the meal's name as written) and fit.
std::vector<WaitingList::Entry> fitting(const Settings::All& settings, const std::vector<TScheda>& dayCards,
                                        const std::vector<WaitingList::Entry>& open, int meal, const QString& mealText,
                                        int freedPersons);

// "Si è liberato un posto per cena di sabato 19/12: 2 persone in lista d'attesa ci stanno (Verdi
// Anna, 4 persone, 20:00–21:00; …)." mealName may be empty.
QString notice(const QString& mealName, QDate date, const std::vector<WaitingList::Entry>& entries);

} // namespace PlaceFreed
