#pragma once
#include "service/DayIndex.h"
#include "store/Outcomes.h"
#include "store/Reminders.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The round of reminders for one day: the bookings still to come (not fulfilled, cancelled, arrived
// or no-show), by time, each with how it can be reached and where its reminder stands.
namespace ReminderDay {

enum class State { ToSend, Sent, Confirmed };

struct Row {
    int position = 0;
    TScheda card;
    QString name, time, persons, tables, telephone, email;
    std::optional<QString> whatsApp; // the number, when the telephone holds one
    bool emailUsable = false;
    State state = State::ToSend;
    std::optional<ReminderSent> sent;
    // Booked less than 24 hours before its day began: a reminder may be pointless.
    bool late = false;

    bool reachable() const { return whatsApp.has_value() || emailUsable; }
};

// What the store says of the day's cards (any of it may be empty: no store, or nothing recorded).
struct Known {
    QHash<int, CardOutcome> outcomes;
    QHash<int, ReminderSent> reminders;
    QHash<int, QDateTime> created;
};

// The rows of `date` from its cards (as the day index gives them): the bookings still to come,
// reachable ones first, each group by time, then by name.
std::vector<Row> rows(QDate date, const std::vector<DayCard>& cards, const Known& known);

// Reads what the store of the data folder knows of these cards (nothing when there is none or it
// cannot be read).
Known knownIn(const QString& dataFolder, const std::vector<DayCard>& cards);

// "Da inviare", "Inviato il 18/12 alle 12:05", "Confermata".
QString stateText(const Row& row);

// Rows still to remind that can be reached.
int toSend(const std::vector<Row>& rows);
// Rows that cannot be reached at all.
int unreachable(const std::vector<Row>& rows);

// An address a mail can go to: something before and after one "@", a dot after it, no blanks.
bool usableEmail(QStringView address);

} // namespace ReminderDay
