// One day's bookings laid out as rows of tables and quarters of an hour.
#pragma once
#include "archive/TScheda.h"
#include "service/DayIndex.h"
#include "service/Settings.h"
#include "store/Outcomes.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// One day's bookings laid out as the dining room plan shows them: a row per table, time across in
// quarters of an hour, a block per booking and table. Pure: the window draws it, the print prints it.
namespace PlanDay {

inline constexpr int kStep = 15; // minutes a column stands for

// What a card's outcome makes of its block. Only Fulfilled is known from the card itself; the
// others come with the outcomes kept beside the archive.
enum class Status { Open, Fulfilled, Arrived, NoShow, Cancelled };
// Cancelled and no-show bookings keep no table and count no covers.
bool holdsTable(Status status);

struct Booking {
    int position = 0; // 1-based, in the archive
    TScheda card;     // as read
    QString name, meal, tablesText, timeText;
    int persons = 0;
    int arrival = -1; // minutes from midnight; -1 when the time cannot be read
    int minutes = 0;  // how long the party holds its tables
    int mealIndex = -1;
    Status status = Status::Open;
    int tables = 0; // how many tables its text names
    // "Il tavolo 2 ha 2 posti per 11 persone." when its configured tables seat fewer than the party.
    QString seatsProblem;
    // "Caparra da richiedere: scaduta il 13/12 alle 20:30" when its deposit is late (deposits/PlanDeposits).
    QString depositLate;
    int minutesLate = 0; // on today's plan, how late the party is now (PlanLate); 0: not late
};

struct Row {
    QString name;  // the table; empty for the lane of bookings without a known table
    QString room;  // configured tables: the room it stands in
    int seats = 0; // configured tables: most seats
    bool unassigned = false;
    int lanes = 1; // bookings that overlap on it are drawn one above the other
};

struct Block {
    int booking = 0; // index into bookings
    int row = 0;     // index into rows
    int start = 0;   // minutes from midnight where it is drawn (the plan's start when the time is unknown)
    int end = 0;
    bool conflict = false; // overlaps another booking on the same table
    bool joined = false;   // the booking holds more than one table
    int lane = 0;          // its place among the row's lanes
};

struct Layout {
    QDate date;
    bool configured = false; // rows from the restaurant's tables
    std::vector<Row> rows;
    int first = 0, last = 0; // the plan's span, minutes from midnight, multiples of kStep
    std::vector<Booking> bookings;
    std::vector<Block> blocks;

    int columns() const { return (last - first) / kStep; }
    // The row of a table name (any letter case), or the lane; -1 when there is no such row.
    int rowOf(const QString& table) const;
    int laneRow() const { return int(rows.size()) - 1; }
};

// The plan of a day from its cards (in archive order). With tables configured, the rows are the
// tables in use grouped by room, rooms in their order, then tables of no room; without, the table
// numbers the cards name, in natural order. The last row is always the lane "Da assegnare". The
// span runs over the meals open that weekday, widened to every booking's stay.
// outcomes: the stored outcomes of the cards by position (arrived, no-show, cancelled), when known.
Layout build(const Settings::All& settings, QDate date, const std::vector<DayCard>& cards,
             const QHash<int, CardOutcome>& outcomes = {});

// The covers of the bookings at the table at that minute, and what they are measured against: the
// covers limit of the meal whose hours hold it, or without one the seats of the tables in use
// (0: nothing to measure against).
int coversAt(const Layout& layout, int minute);
int coversOutOf(const Settings::All& settings, QDate date, int minute);
// "Coperti alle 20:30: 46 su 80" ("Coperti alle 20:30: 46" with nothing to measure against).
QString coversLine(const Layout& layout, const Settings::All& settings, int minute);

// "20:30" for minutes from midnight; past midnight the hour goes on from 00.
QString clock(int minutes);
// "a" < "2" < "10" < "10b" < "b": digits compared as numbers, letters in any case.
bool naturalLess(const QString& a, const QString& b);

// The "Tavoli assegnati" a card gets when its block is moved from one row to another: the row's
// table takes the old one's place, and the other tables of a joined booking stay. To the lane: "".
QString movedTables(const Layout& layout, const Block& block, int toRow);

// "Rossi Mario, 4 persone, 20:30, Cena, tavoli: 8+9"
QString describe(const Booking& booking);

} // namespace PlanDay
