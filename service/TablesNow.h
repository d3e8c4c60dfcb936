#pragma once
#include "service/DayIndex.h"
#include "service/Settings.h"
#include "store/Outcomes.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// What each table is at one minute of a day, as the room shows it during the service: free, booked
// soon, seated or waiting for a party that is late. Built on the one reading of who holds a table
// (DayLoad::holds, the stay's length by the settings): cancelled and no-show bookings hold nothing,
// and a party marked Arrivata holds its tables until its stay ends.
namespace TablesNow {

// A booking is "soon" from less than this before its time.
inline constexpr int kSoonMinutes = 30;

enum class State {
    Free,
    Soon,   // its next party is due in less than kSoonMinutes, or is past its time by less than the late minutes
    Seated, // a party marked Arrivata sits there: from when it was marked (or its time) until its stay ends
    Late,   // its time has passed by the late minutes or more without Arrivata, and its stay has not ended
};

// A booking of the day that holds its tables.
struct Booking {
    int position = 0;   // in the archive
    QString name;       // "Cognome e nome", trimmed
    int arrival = -1;   // minutes from midnight; -1 when its time cannot be read
    qint64 persons = 0; // the whole number its persons hold, else 0
    int until = -1;     // when its stay ends (past 24:00 for a stay past midnight); -1 with no time
    bool arrived = false;
    int arrivedAt = -1; // Arrivata: the minute it was marked that day (before its stay ended), else -1
    QStringList tables; // as configured; more than one: joined tables
};

struct Table {
    QString name;
    QString room;
    int seats = 0; // its most
    State state = State::Free;
    int booking = -1;       // index in Now::bookings of the party that gives the state; -1 when free
    int next = -1;          // a party due soon besides the one giving the state (a seated table's next)
    int minutesLate = 0;    // Late: how long past its time
    QStringList joinedWith; // the other tables the booking giving the state holds
};

struct Now {
    int minute = 0;
    int lateMinutes = 15; // as given to at()
    std::vector<Booking> bookings; // the day's bookings that hold their tables, in the order given
    std::vector<Table> tables;     // the configured tables in use, in their order
    std::vector<int> late;         // the bookings late at that minute, with or without a table, earliest first
    const Table* table(const QString& name) const; // any letter case; nullptr when not among them
    // How long the booking (an index in bookings) is late at the minute, by the rule that makes a table
    // late; 0 when it is not late.
    int minutesLate(int booking) const;
};

// cards: the day's cards (as the day index gives them); outcomes: theirs by position, as the store
// gives them. minute: from the day's midnight, past 24:00 for the hours after it. lateMinutes: the
// setting (RoomDrawing::Drawings::lateMinutes).
Now at(const Settings::All& settings, QDate day, const std::vector<DayCard>& cards,
       const QHash<int, CardOutcome>& outcomes, int minute, int lateMinutes);

// The table as a screen reader says it: "Tavolo 5, 4 posti, occupato da Rossi Mario dalle 20:05
// fino alle 22:05", "Tavolo 7, 2 posti, libero", with the tables it is joined with and the next
// party due.
QString accessibleText(const Now& now, const Table& table);

// "in ritardo di 18 minuti"
QString lateWords(int minutes);

} // namespace TablesNow
