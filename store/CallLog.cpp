// The calls heard from the telephone, in the store.
#include "store/CallLog.h"

#include "customers/CustomerKey.h"
#include "store/Sqlite.h"

namespace CallLog {

namespace {
// Year first and zero-padded, so comparing two stamps as text compares them in time; the range
// queries below rest on this. Anything finer than a second is dropped.
const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Reads by column number, so the SELECTs in ofDay and toCallBackBefore must keep this column
// order.
Call read(const Sql::Statement& s) {
    Call c;
    c.id = s.integer(0);
    c.connection = int(s.integer(1));
    c.started = QDateTime::fromString(s.text(2), kStamp);
    c.number = s.text(3).toLatin1();
    c.shownNumber = s.text(4);
    c.name = s.text(5);
    c.answered = s.integer(6) != 0;
    c.over = s.integer(7) != 0;
    // A stored value outside the enum is pulled to its nearest end: 7 reads as Dismissed, -1 as
    // None.
    c.mark = Mark(qBound(0, int(s.integer(8)), 3));
    return c;
}
} // namespace

qint64 add(Sql::Database& db, const Call& c) {
    db.prepare("INSERT INTO calls (connection, started, number, shown_number, name, answered, over, marked) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, c.connection)
        .bind(2, c.started.toString(kStamp))
        .bind(3, QString::fromLatin1(c.number))
        .bind(4, c.shownNumber)
        .bind(5, c.name)
        .bind(6, c.answered)
        .bind(7, c.over)
        .bind(8, int(c.mark))
        .run();
    return db.lastInsertId();
}

void update(Sql::Database& db, const Call& c) {
    db.prepare("UPDATE calls SET name = ?2, answered = ?3, over = ?4, marked = ?5 WHERE id = ?1")
        .bind(1, c.id)
        .bind(2, c.name)
        .bind(3, c.answered)
        .bind(4, c.over)
        .bind(5, int(c.mark))
        .run();
}

void setMark(Sql::Database& db, qint64 id, Mark mark) {
    db.prepare("UPDATE calls SET marked = ?2 WHERE id = ?1").bind(1, id).bind(2, int(mark)).run();
}

std::vector<Call> ofDay(Sql::Database& db, QDate day) {
    std::vector<Call> calls;
    Sql::Statement s = db.prepare("SELECT id, connection, started, number, shown_number, name, answered, over, "
                                  "marked FROM calls WHERE started >= ?1 AND started < ?2 ORDER BY started, id");
    // The bounds are bare days. A bare day is the beginning of that day's midnight stamp and so
    // sorts before it: a call at 00:00:00 falls in its own day, and the next day's midnight stays
    // out.
    s.bind(1, day.toString(Qt::ISODate)).bind(2, day.addDays(1).toString(Qt::ISODate));
    while (s.step())
        calls.push_back(read(s));
    return calls;
}

std::vector<Call> toCallBackBefore(Sql::Database& db, QDate day) {
    std::vector<Call> calls;
    Sql::Statement s = db.prepare("SELECT id, connection, started, number, shown_number, name, answered, over, "
                                  "marked FROM calls WHERE marked = 1 AND started < ?1 ORDER BY started, id");
    s.bind(1, day.toString(Qt::ISODate));
    while (s.step())
        calls.push_back(read(s));
    return calls;
}

int toCallBack(Sql::Database& db) {
    return int(db.scalar("SELECT count(*) FROM calls WHERE marked = 1"));
}

// Today counts as one of the days kept: with days = 3 on the 10th the limit is the 8th, so calls
// from the 8th on stay. Zero or less is taken as 1, which still keeps today's calls.
int keepDays(Sql::Database& db, int days, QDate today) {
    db.prepare("DELETE FROM calls WHERE started < ?1")
        .bind(1, today.addDays(-(qMax(days, 1) - 1)).toString(Qt::ISODate))
        .run();
    return db.changes();
}

int forget(Sql::Database& db, QStringView name, const QList<QByteArray>& numbers) {
    const QByteArray key = CustomerKey::ofName(name);
    // The names are compared in C++ through their keys, so the ids are gathered first and the rows
    // deleted once the reading statement is gone.
    QList<qint64> gone;
    {
        Sql::Statement s = db.prepare("SELECT id, name, number FROM calls");
        // An empty key or an empty number matches nothing; otherwise a request without a name
        // could take the calls nobody was matched to.
        while (s.step())
            if ((!key.isEmpty() && CustomerKey::ofName(s.text(1)) == key) ||
                (!s.text(2).isEmpty() && numbers.contains(s.text(2).toLatin1())))
                gone << s.integer(0);
    }
    Sql::Statement s = db.prepare("DELETE FROM calls WHERE id = ?1");
    for (qint64 id : gone) {
        s.bind(1, id);
        s.run();
    }
    return int(gone.size());
}

} // namespace CallLog
