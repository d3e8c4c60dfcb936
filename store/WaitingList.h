#pragma once
#include "archive/TScheda.h"
#include "store/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The waiting list: people who asked for a table the restaurant could not give them, kept in the
// store so that the owner can call them back when a place frees. An entry whose day is past stays
// in the store (for the figures) but is no longer offered.
namespace WaitingList {

struct Entry {
    qint64 id = 0; // 0: not stored yet
    QDate date;    // the day they want to come
    QString meal;  // the meal's name as configured ("Cena"); may be empty
    int from = -1; // earliest arrival, minutes from midnight
    int to = -1;   // latest arrival, after from
    int persons = 0;
    QString name;
    QString telephone;
    QString note;
    QDateTime taken; // when the request was written down
    // Closed: the request became a booking (the card's position while that card is unchanged; 0
    // when the card has been rewritten by someone else since, or the entry was closed by hand).
    QDateTime closed;
    int closedPosition = 0;
    bool isOpen() const { return !closed.isValid(); }
    friend bool operator==(const Entry&, const Entry&) = default;
};

// What is wrong with an entry before it is stored, in one Italian sentence; none when it is fine.
// A day before today is refused: the list is for days to come.
std::optional<QString> check(const Entry& entry, QDate today);

// "Verdi Anna, 4 persone, 20:00–21:00"
QString describe(const Entry& entry);
// "20:00–21:00"
QString window(const Entry& entry);

// Every call below throws StoreError when the store cannot be read or written.

// Stores a new entry and returns its id; entry.id is ignored.
qint64 add(Sql::Database& db, const Entry& entry);
// Rewrites the entry with entry.id (closing fields aside); false when it is no longer there.
bool update(Sql::Database& db, const Entry& entry);
bool remove(Sql::Database& db, qint64 id);
std::optional<Entry> find(Sql::Database& db, qint64 id);

// Guarded writes for the window: the entry is changed or removed only while it is still `loaded` as
// the window listed it (another copy of the program may have changed it, removed it or closed it by
// making it a booking). Compared and written under the store's write lock.
struct Stale {
    std::optional<Entry> theirs; // the entry as it is now; none when it is gone
};
// Nothing when written; otherwise what was found, and nothing is written.
std::optional<Stale> updateIfUnchanged(Sql::Database& db, const Entry& entry, const Entry& loaded);
// Nothing when removed (or already gone: nothing is lost); otherwise the entry as it is now.
std::optional<Stale> removeIfUnchanged(Sql::Database& db, const Entry& loaded);

// The entries of one day, or of every day from `from` on (to an invalid date: no end), by day and
// arrival; closed ones too unless openOnly.
std::vector<Entry> between(Sql::Database& db, QDate from, QDate to, bool openOnly = false);
std::vector<Entry> on(Sql::Database& db, QDate date, bool openOnly = false);

// The open entries of each day from `from` on, for the calendar.
QHash<QDate, int> openCountsFrom(Sql::Database& db, QDate from);

// The request became the card at this position (call in the same transaction as nothing else: it
// opens its own). False when the entry is gone or already closed.
bool close(Sql::Database& db, qint64 id, int position, const TScheda& card, const QDateTime& when);

// Personal data: the entries of a customer (their name as the customer index compares names, or one
// of their telephone numbers) lose their name, telephone and note; the same for every entry of a day
// before `before`. Return how many entries changed. onlyBefore: when valid, only the customer's
// entries of days before it (their bookings to come are kept, and so are these requests).
int eraseCustomer(Sql::Database& db, QStringView name, const QList<QByteArray>& phoneKeys, QDate onlyBefore = {});
int anonymiseBefore(Sql::Database& db, QDate before);

} // namespace WaitingList
