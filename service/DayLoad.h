#pragma once
#include "service/DayIndex.h"
#include "service/Settings.h"
#include "store/Outcomes.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class Store;

// What a day's bookings take of the restaurant. Every check and figure that counts a day's bookings
// (the save's question, the free tables, the calendar) takes the day's cards through standing(), so
// what holds a table and counts in the covers is decided here alone.
namespace DayLoad {

// Whether a card with this outcome holds its tables and counts in the covers: a booking not yet dealt
// with, or a party marked Arrivata (its tick says it came, and it sits until its stay ends); never a
// cancelled or no-show one, nor a card ticked by hand without an outcome.
bool holds(const TScheda& card, Outcome outcome);
// The cards that hold their tables and count in the covers as far as the card alone tells: those
// not yet fulfilled.
std::vector<DayCard> standing(std::vector<DayCard> cards);
// The cards that hold, by holds() with their outcomes from the store in the folder (one look-up for
// all; without a readable store, as standing()).
std::vector<DayCard> standingIn(const QString& folder, std::vector<DayCard> cards);
// The same with the folder's store already open (nullptr, or one that cannot be read: as standing()).
std::vector<DayCard> standingIn(Store* store, std::vector<DayCard> cards);

// The cards whose date, trimmed, is exactly these bytes, as the save's check compares dates, read by
// one scan of the archive (throws ArchiveError; a missing archive holds none and is not created).
// records: set to the whole records the scan read.
std::vector<DayCard> scanDay(const QString& folder, QByteArrayView date, int* records = nullptr);

// Of the cards given, those whose date, trimmed, is exactly these bytes.
std::vector<DayCard> dated(std::vector<DayCard> cards, QByteArrayView date);

// The covers a card's persons give: the whole number it holds (at most a billion), else none.
qint64 personsOf(const TScheda& card);

// The covers of each configured meal (by index) among the day's standing cards: a card counts in
// the meal its meal field names or, blank or unknown, the meal whose hours hold its time.
std::vector<qint64> coversByMeal(const Settings::All& settings, const std::vector<DayCard>& standing);

// What the calendar says of a day once the restaurant is described.
struct DayState {
    struct MealShare {
        QString name; // as configured
        qint64 covers = 0;
        int limit = 0;
    };
    bool closed = false; // a closure holds the day, or every meal is closed on its weekday
    QString note;        // the closure's note, when it has one
    // The meals open that day that have a covers limit on its weekday, in the configured order.
    std::vector<MealShare> limited;

    // The fullest meal's covers over its limit (1 = full); 0 when no meal has a limit.
    double share() const;
    // "pranzo 38/60, cena 84/80": the meals in lower case; empty when no meal has a limit.
    QString limitsText() const;
    // "Chiuso (Vigilia: evento privato)", or "Chiuso" without a note; empty for an open day.
    QString closedText() const;
};
// standing: the day's cards that count (see standing()).
DayState stateOf(const Settings::All& settings, QDate date, const std::vector<DayCard>& standing);
// True when the settings give the calendar something to show: a covers limit, a closure or a meal
// closed on some weekday.
bool shapesCalendar(const Settings::All& settings);

} // namespace DayLoad
