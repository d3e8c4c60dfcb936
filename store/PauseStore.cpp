/*
 * Stores the pauses by day and meal, and keeps the last list read in memory for the checks that
 * ask often. The copy serves as long as the folder and the store's stamp stay the same, so a write
 * needs no call to clear it.
 */
#include "store/PauseStore.h"

#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreStamp.h"

#include <QFileInfo>

#include <mutex>

namespace PauseStore {

namespace {
// Year first, so the text sorts as the dates do; the deletion of old days relies on it.
const QString kDay = QStringLiteral("yyyy-MM-dd");
}

BookingPause::Pauses load(Sql::Database& db) {
    BookingPause::Pauses pauses;
    Sql::Statement s = db.prepare("SELECT day, meal, until_minute FROM booking_pauses ORDER BY day, meal");
    while (s.step()) {
        BookingPause::Pause p;
        p.day = QDate::fromString(s.text(0), kDay);
        p.meal = s.text(1);
        // -1 stands for a pause without an end minute; set() turns any negative value back into
        // null.
        p.until = s.isNull(2) ? -1 : int(s.integer(2));
        if (p.day.isValid() && !p.meal.trimmed().isEmpty())
            pauses.push_back(std::move(p));
    }
    return pauses;
}

void set(Sql::Database& db, const BookingPause::Pause& pause) {
    Sql::Transaction transaction(db);
    Sql::Statement old = db.prepare("DELETE FROM booking_pauses WHERE day < ?1");
    // A pause for 10 June removes days up to 8 June and keeps 9 June.
    old.bind(1, pause.day.addDays(-1).toString(kDay));
    old.run();
    Sql::Statement s = db.prepare("INSERT OR REPLACE INTO booking_pauses (day, meal, until_minute) VALUES (?1, ?2, ?3)");
    // resume() trims the meal too, so both reach the same row.
    s.bind(1, pause.day.toString(kDay)).bind(2, pause.meal.trimmed());
    if (pause.until >= 0)
        s.bind(3, qint64(pause.until));
    else
        s.bindNull(3);
    s.run();
    transaction.commit();
}

bool resume(Sql::Database& db, QDate day, const QString& meal) {
    Sql::Statement s = db.prepare("DELETE FROM booking_pauses WHERE day = ?1 AND meal = ?2");
    s.bind(1, day.toString(kDay)).bind(2, meal.trimmed());
    s.run();
    return db.changes() > 0;
}

BookingPause::Pauses current(const QString& folder) {
    static std::mutex lock;
    static QString keptFolder;
    static std::optional<StoreStamp> keptStamp;
    static BookingPause::Pauses kept;
    const std::optional<StoreStamp> stamp = StoreStamp::of(folder);
    if (!stamp && !QFileInfo::exists(Store::pathIn(folder)))
        return {};
    std::lock_guard guard(lock);
    // Without a stamp nothing can be compared, so the store is read each time. A failed read
    // leaves the kept copy as it was.
    if (stamp && keptStamp == stamp && keptFolder == folder)
        return kept;
    BookingPause::Pauses read;
    try {
        if (!Store::glance(folder, [&](Sql::Database& db) { read = load(db); }))
            return {};
    } catch (const StoreError&) {
        return {};
    }
    // Stamped as it was before reading: a change made while it was read is read again next time.
    keptFolder = folder;
    keptStamp = stamp;
    kept = read;
    return read;
}

} // namespace PauseStore
