#pragma once
// The calls heard from the telephone, kept in the store for the Chiamate window and the missed-calls notice.
#include "store/Connection.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// Each call the program heard (the router's monitor, or a number handed in by the phone system), with
// the customer it was matched to. A call that was never answered stays marked until it is called back
// or dismissed. The log is personal data: kept a number of days, and erased with the customer.
namespace CallLog {

enum class Mark { None = 0, ToCallBack = 1, CalledBack = 2, Dismissed = 3 };

struct Call {
    qint64 id = 0;       // 0: not stored yet
    int connection = -1; // the router's connection number (-1: handed in)
    QDateTime started;
    QByteArray number;   // in its one shape (PhoneNumber::normalised); empty: withheld or not a number
    QString shownNumber; // as it came
    QString name;        // the customer found; empty: nobody known
    bool answered = false;
    bool over = false;
    Mark mark = Mark::None;
    friend bool operator==(const Call&, const Call&) = default;
};

// Stores a new call; returns its id.
qint64 add(Sql::Database& db, const Call& call);
// Writes the call stored under call.id again (name, answered, over, mark).
void update(Sql::Database& db, const Call& call);
void setMark(Sql::Database& db, qint64 id, Mark mark);

// The calls that started on that day, in order of time.
std::vector<Call> ofDay(Sql::Database& db, QDate day);
// The calls of days before this one that still wait to be called back, in order of time.
std::vector<Call> toCallBackBefore(Sql::Database& db, QDate day);
// How many calls wait to be called back.
int toCallBack(Sql::Database& db);

// Forgets the calls of days before the last `days` up to today; returns how many went.
int keepDays(Sql::Database& db, int days, QDate today);
// Forgets the calls of a customer: by the name they were matched to (compared as the customer index
// compares names) or by one of their numbers (in their one shape). Returns how many went.
int forget(Sql::Database& db, QStringView name, const QList<QByteArray>& numbers);

} // namespace CallLog
