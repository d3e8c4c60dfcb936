/*
 * Moves the restaurant's settings between a Settings::All in memory and the store, section by
 * section. A section's rows are read only if its name stands in saved_sections; otherwise the
 * defaults stay. Writing empties the section's tables, inserts the new rows and then records the
 * name, so it has to run inside a transaction, which the saving functions open. The functions
 * taking a Store do the work and let Sql::Error through, while those taking a data folder open the
 * store themselves and turn such an error into a text for the user. The folder savings also make
 * SettingsCache forget what it holds.
 */
#include "store/SettingsStore.h"

#include "store/DepositStore.h"
#include "store/RoomDrawingStore.h"
#include "store/OccasionSettings.h"
#include "store/SettingsCache.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreText.h"

#include <QHash>

namespace SettingsStore {

namespace {
using Settings::Section;

// These names are what saved_sections holds, so they are part of the stored data: with a name
// changed here, a section saved under the old one would read as never saved and fall back to the
// defaults.
const char* sectionKey(Section section) {
    switch (section) {
    case Section::Restaurant:
        return "restaurant";
    case Section::Tables:
        return "tables";
    case Section::Meals:
        return "meals";
    case Section::Closures:
        return "closures";
    case Section::Durations:
        return "durations";
    case Section::Deposits:
        return DepositStore::SectionKey;
    case Section::Drawings:
        return "drawings";
    case Section::Tags:
        return "tags";
    case Section::Events:
        return "events";
    case Section::Messages:
        return "messages";
    case Section::Telephone:
        return "telephone";
    }
    return "";
}

// The answer is whether a row exists, not whether the section has content: a restaurant that saved
// an empty list of closures counts as saved, and its empty list is kept apart from the defaults.
bool saved(Sql::Database& db, Section section) {
    return db.prepare("SELECT 1 FROM saved_sections WHERE name = ?1")
        .bind(1, QString::fromLatin1(sectionKey(section)))
        .step();
}

// A store saved before the reminder's text existed has no row for it: the default text applies.
const QString kFields[] = {QStringLiteral("name"),  QStringLiteral("address"), QStringLiteral("telephone"),
                           QStringLiteral("email"), QStringLiteral("website"), QStringLiteral("reminder")};
// Has to equal the length of kFields and of the array in restaurantField: both loops over the
// fields run up to it and index the two arrays without a check.
constexpr int kFieldCount = 6;

QString* restaurantField(Settings::Restaurant& r, int index) {
    QString* fields[] = {&r.name, &r.address, &r.telephone, &r.email, &r.website, &r.reminder};
    return fields[index];
}

// Each row is matched to a member by its field name, so the order of the rows does not matter. A
// name not in kFields is passed over, and a member without a row keeps the value a new Restaurant
// has.
Settings::Restaurant loadRestaurant(Sql::Database& db) {
    Settings::Restaurant r;
    Sql::Statement s = db.prepare("SELECT field, value FROM restaurant");
    while (s.step())
        for (int i = 0; i < kFieldCount; ++i)
            if (s.text(0) == kFields[i])
                *restaurantField(r, i) = s.text(1);
    return r;
}

// Works in three passes, because rows refer to each other by id while Settings::Tables uses names:
// the rooms give names by id, the tables look their room up there, and the joins then fill the
// tables already in the list.
Settings::Tables loadTables(Sql::Database& db) {
    Settings::Tables t;
    QHash<qint64, QString> rooms;
    {
        Sql::Statement s = db.prepare("SELECT id, name FROM rooms ORDER BY position");
        while (s.step()) {
            rooms.insert(s.integer(0), s.text(1));
            t.rooms << s.text(1);
        }
    }
    QHash<qint64, size_t> index;
    {
        Sql::Statement s =
            db.prepare("SELECT id, name, room_id, seats_min, seats_max, in_use FROM dining_tables ORDER BY position");
        while (s.step()) {
            Settings::Table table;
            table.name = s.text(1);
            // room_id is NULL for a table in no room, which reads as an empty room name.
            table.room = s.isNull(2) ? QString() : rooms.value(s.integer(2));
            table.seatsMin = int(s.integer(3));
            table.seatsMax = int(s.integer(4));
            table.inUse = s.integer(5) != 0;
            // Taken before the push_back, so the size is the place the table is about to get: if
            // the first row has id 7, index holds 7 -> 0, and a join with table_id 7 goes to
            // tables[0].
            index.insert(s.integer(0), t.tables.size());
            t.tables.push_back(table);
        }
    }
    // Both directions of a join are stored, so reading by table_id alone gives each table its full
    // list. The names in it follow the order of the tables themselves, not that in which the joins
    // were typed.
    Sql::Statement s = db.prepare("SELECT j.table_id, o.name FROM table_joins j JOIN dining_tables o ON o.id = "
                                  "j.other_id ORDER BY j.table_id, o.position");
    while (s.step())
        t.tables[index.value(s.integer(0))].joinable << s.text(1);
    return t;
}

// As in loadTables, index turns a meal's row id into its place in the list, so that the days read
// afterwards find their meal whatever order they come in.
std::vector<Settings::Meal> loadMeals(Sql::Database& db) {
    std::vector<Settings::Meal> meals;
    QHash<qint64, size_t> index;
    {
        Sql::Statement s = db.prepare("SELECT id, name, starts, ends, arrivals_per_15 FROM meals ORDER BY position");
        while (s.step()) {
            Settings::Meal meal;
            meal.name = s.text(1);
            meal.starts = int(s.integer(2));
            meal.ends = int(s.integer(3));
            meal.arrivalsPer15 = s.optionalInt(4);
            index.insert(s.integer(0), meals.size());
            meals.push_back(meal);
        }
    }
    Sql::Statement s = db.prepare("SELECT meal_id, weekday, open, covers_limit FROM meal_days");
    while (s.step()) {
        // Weekdays are stored from 1 to 7 and the array counts from 0: weekday 1 is days[0],
        // weekday 7 is days[6]. The table's CHECK keeps the index in range. A day without a row
        // keeps what a new Meal has for it.
        Settings::MealDay& day = meals[index.value(s.integer(0))].days[size_t(s.integer(1) - 1)];
        day.open = s.integer(2) != 0;
        day.coversLimit = s.optionalInt(3);
    }
    return meals;
}

// The closures have no position column. Their ids grow in the order write inserts them, so sorting
// by id gives back the order of the saved list.
std::vector<Settings::Closure> loadClosures(Sql::Database& db) {
    std::vector<Settings::Closure> closures;
    Sql::Statement s = db.prepare("SELECT first_day, last_day, note FROM closures ORDER BY id");
    while (s.step())
        closures.push_back(
            {QDate::fromString(s.text(0), Qt::ISODate), QDate::fromString(s.text(1), Qt::ISODate), s.text(2)});
    return closures;
}

// Sorted by the number of persons, whatever order the list had when it was saved.
std::vector<Settings::Duration> loadDurations(Sql::Database& db) {
    std::vector<Settings::Duration> durations;
    Sql::Statement s = db.prepare("SELECT from_persons, minutes FROM durations ORDER BY from_persons");
    while (s.step())
        durations.push_back({int(s.integer(0)), int(s.integer(1))});
    return durations;
}

// Values are kept as text in field and value pairs. A missing row leaves the member as a new
// Telephone has it, an unknown field is ignored, and a number that does not parse becomes 0, as
// toInt gives.
Settings::Telephone loadTelephone(Sql::Database& db) {
    Settings::Telephone t;
    Sql::Statement s = db.prepare("SELECT field, value FROM phone_settings");
    while (s.step()) {
        const QString field = s.text(0), value = s.text(1);
        if (field == QLatin1String("monitor"))
            t.monitorOn = value == QLatin1String("1");
        else if (field == QLatin1String("host"))
            t.host = value;
        else if (field == QLatin1String("port"))
            t.port = value.toInt();
        else if (field == QLatin1String("keep_days"))
            t.keepDays = value.toInt();
    }
    return t;
}

// Replaces one section and leaves the others alone. Needs the caller's transaction: without it, a
// failure after the DELETE would leave the section emptied or half written.
void write(Sql::Database& db, Section section, const Settings::All& all) {
    switch (section) {
    case Section::Tags:
    case Section::Events:
    case Section::Messages:
        OccasionSettings::write(db, section, all);
        break;
    case Section::Restaurant: {
        db.exec("DELETE FROM restaurant");
        Sql::Statement s = db.prepare("INSERT INTO restaurant (field, value) VALUES (?1, ?2)");
        // A copy, because restaurantField hands out pointers that can be written through and the
        // settings come in as const.
        Settings::Restaurant r = all.restaurant;
        for (int i = 0; i < kFieldCount; ++i) {
            s.bind(1, kFields[i]).bind(2, *restaurantField(r, i));
            s.run();
        }
        break;
    }
    case Section::Tables: {
        // Rows that refer to others go first: joins, then tables, then rooms. Ids are given anew
        // at each saving, so nothing that must outlast one may hold on to a room's or table's id.
        db.exec("DELETE FROM table_joins; DELETE FROM dining_tables; DELETE FROM rooms;");
        QHash<QString, qint64> rooms;
        {
            Sql::Statement s = db.prepare("INSERT INTO rooms (position, name) VALUES (?1, ?2)");
            for (int i = 0; i < all.tables.rooms.size(); ++i) {
                // The place in the list becomes the position loadTables sorts by. The name is
                // trimmed both here and as the key below, so a table whose room was typed with a
                // stray space still finds it.
                s.bind(1, i).bind(2, all.tables.rooms[i].trimmed());
                s.run();
                rooms.insert(all.tables.rooms[i].trimmed(), db.lastInsertId());
            }
        }
        QHash<QString, qint64> ids; // by name folded, for the joins
        {
            Sql::Statement s = db.prepare("INSERT INTO dining_tables (position, name, room_id, seats_min, seats_max, "
                                          "in_use) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            for (size_t i = 0; i < all.tables.tables.size(); ++i) {
                const Settings::Table& t = all.tables.tables[i];
                s.bind(1, int(i)).bind(2, t.name.trimmed());
                if (rooms.contains(t.room.trimmed()))
                    s.bind(3, rooms.value(t.room.trimmed()));
                s.bind(4, t.seatsMin).bind(5, t.seatsMax).bind(6, t.inUse);
                s.run();
                // Folded so that a join typed as "t1" finds the table named "T1", in keeping with
                // the column's uniqueness, which ignores case as well.
                ids.insert(t.name.trimmed().toCaseFolded(), db.lastInsertId());
            }
        }
        // Joining goes both ways: a table joinable with another makes the other joinable with it.
        Sql::Statement s = db.prepare("INSERT OR IGNORE INTO table_joins (table_id, other_id) VALUES (?1, ?2)");
        for (const Settings::Table& t : all.tables.tables)
            for (const QString& other : t.joinable) {
                const qint64 a = ids.value(t.name.trimmed().toCaseFolded());
                const qint64 b = ids.value(other.trimmed().toCaseFolded());
                // A name that matches no table gives 0, an id no inserted row has here, and such a
                // join is dropped. So is a table joined with itself, which the table's CHECK does
                // not admit.
                if (a == 0 || b == 0 || a == b)
                    continue;
                // With A as id 1 and B as id 2, B in A's list stores (1, 2) and (2, 1). If B lists
                // A too, the same pairs come again, and OR IGNORE passes over them instead of
                // failing on the primary key.
                s.bind(1, a).bind(2, b);
                s.run();
                s.bind(1, b).bind(2, a);
                s.run();
            }
        break;
    }
    case Section::Meals: {
        // The days go before the meals they refer to.
        db.exec("DELETE FROM meal_days; DELETE FROM meals;");
        Sql::Statement meal =
            db.prepare("INSERT INTO meals (position, name, starts, ends, arrivals_per_15) VALUES (?1, ?2, ?3, ?4, ?5)");
        Sql::Statement day =
            db.prepare("INSERT INTO meal_days (meal_id, weekday, open, covers_limit) VALUES (?1, ?2, ?3, ?4)");
        for (size_t i = 0; i < all.meals.size(); ++i) {
            const Settings::Meal& m = all.meals[i];
            meal.bind(1, int(i)).bind(2, m.name.trimmed()).bind(3, m.starts).bind(4, m.ends).bind(5, m.arrivalsPer15);
            meal.run();
            // Has to be read before the days are inserted, since each of them needs the id of the
            // meal just written.
            const qint64 id = db.lastInsertId();
            // Seven rows are written for every meal, closed days included. The + 1 is undone by
            // the - 1 in loadMeals.
            for (int d = 0; d < 7; ++d) {
                day.bind(1, id).bind(2, d + 1).bind(3, m.days[size_t(d)].open).bind(4, m.days[size_t(d)].coversLimit);
                day.run();
            }
        }
        break;
    }
    case Section::Closures: {
        db.exec("DELETE FROM closures");
        Sql::Statement s = db.prepare("INSERT INTO closures (first_day, last_day, note) VALUES (?1, ?2, ?3)");
        for (const Settings::Closure& c : all.closures) {
            // ISO dates sort as text in calendar order, which the table's CHECK that last_day is
            // not before first_day and its index on first_day rely on.
            s.bind(1, c.first.toString(Qt::ISODate)).bind(2, c.last.toString(Qt::ISODate)).bind(3, c.note);
            s.run();
        }
        break;
    }
    case Section::Durations: {
        db.exec("DELETE FROM durations");
        // from_persons is the primary key, so two durations starting from the same number of
        // persons are refused by the store, and the saving fails with them.
        Sql::Statement s = db.prepare("INSERT INTO durations (from_persons, minutes) VALUES (?1, ?2)");
        for (const Settings::Duration& d : all.durations) {
            s.bind(1, d.fromPersons).bind(2, d.minutes);
            s.run();
        }
        break;
    }
    case Section::Deposits:
        DepositStore::writeRules(db, all.deposits);
        break;
    case Section::Drawings:
        RoomDrawingStore::write(db, all.drawings);
        break;
    case Section::Telephone: {
        db.exec("DELETE FROM phone_settings");
        Sql::Statement s = db.prepare("INSERT INTO phone_settings (field, value) VALUES (?1, ?2)");
        const Settings::Telephone& t = all.telephone;
        // The names must match those loadTelephone looks for. The switch is stored as "1" or "0",
        // and only "1" reads back as on.
        const std::pair<const char*, QString> fields[] = {{"monitor", QString::number(int(t.monitorOn))},
                                                          {"host", t.host.trimmed()},
                                                          {"port", QString::number(t.port)},
                                                          {"keep_days", QString::number(t.keepDays)}};
        for (const auto& [field, value] : fields) {
            s.bind(1, QString::fromLatin1(field)).bind(2, value);
            s.run();
        }
        break;
    }
    }
    // From here on the section's rows count instead of the defaults. OR IGNORE is for the second
    // and later savings, when the name is already there.
    db.prepare("INSERT OR IGNORE INTO saved_sections (name) VALUES (?1)")
        .bind(1, QString::fromLatin1(sectionKey(section)))
        .run();
}

// One section as the store has it now (the defaults when never saved), inside the caller's transaction.
void readSection(Sql::Database& db, Section section, Settings::All& all) {
    // Sets only this section's part of all, whether from the store or from the defaults, so a
    // value left there by the caller never passes for what is stored.
    const Settings::All defaults = Settings::defaults();
    const bool isSaved = saved(db, section);
    switch (section) {
    case Section::Restaurant:
        all.restaurant = isSaved ? loadRestaurant(db) : defaults.restaurant;
        break;
    case Section::Tables:
        all.tables = isSaved ? loadTables(db) : defaults.tables;
        break;
    case Section::Meals:
        all.meals = isSaved ? loadMeals(db) : defaults.meals;
        break;
    case Section::Closures:
        all.closures = isSaved ? loadClosures(db) : defaults.closures;
        break;
    case Section::Durations:
        all.durations = isSaved ? loadDurations(db) : defaults.durations;
        break;
    case Section::Deposits:
        // Falls back to the defaults when the row does not read, just as load does. The two must
        // agree: saveIfUnchanged compares this result with settings loaded earlier, and a
        // difference would look like somebody else's change.
        all.deposits = isSaved ? DepositStore::loadRules(db).value_or(defaults.deposits) : defaults.deposits;
        break;
    case Section::Drawings:
        all.drawings = isSaved ? RoomDrawingStore::load(db) : defaults.drawings;
        break;
    case Section::Tags:
    case Section::Events:
    case Section::Messages:
        if (isSaved)
            OccasionSettings::read(db, section, all);
        else
            OccasionSettings::setDefault(section, all);
        break;
    case Section::Telephone:
        all.telephone = isSaved ? loadTelephone(db) : defaults.telephone;
        break;
    }
}

// The list that load, saveAll and the reload in saveIfUnchanged go through. A section missing here
// would never be found saved by load nor be written by saveAll.
constexpr Section kSections[] = {Section::Restaurant, Section::Tables, Section::Meals, Section::Closures,
                                 Section::Durations, Section::Deposits, Section::Drawings, Section::Tags,
                                 Section::Events,    Section::Messages, Section::Telephone};
} // namespace

// Starts from the defaults and replaces the sections found saved, so the result is complete
// whatever the store holds. A store that cannot be read gives the defaults with no section marked
// as saved. savedSections may be null.
Settings::All load(Store& store, Settings::Saved* savedSections) {
    Settings::All all = Settings::defaults();
    Settings::Saved found{};
    if (!store.canRead()) {
        if (savedSections)
            *savedSections = found;
        return all;
    }
    Sql::Database& db = store.db();
    // One read transaction: the sections as one saving left them.
    db.exec("BEGIN");
    try {
        // The flags are read for every section first; the steps below look only at them and do not
        // ask the store again.
        for (Section section : kSections)
            found[size_t(section)] = saved(db, section);
        if (found[size_t(Section::Restaurant)])
            all.restaurant = loadRestaurant(db);
        if (found[size_t(Section::Tables)])
            all.tables = loadTables(db);
        if (found[size_t(Section::Meals)])
            all.meals = loadMeals(db);
        if (found[size_t(Section::Closures)])
            all.closures = loadClosures(db);
        if (found[size_t(Section::Durations)])
            all.durations = loadDurations(db);
        if (found[size_t(Section::Deposits)]) {
            // A row no saving writes (a hand-edited store) reads as never saved: no deposit is asked.
            const auto deposits = DepositStore::loadRules(db);
            found[size_t(Section::Deposits)] = deposits.has_value();
            all.deposits = deposits.value_or(all.deposits);
        }
        if (found[size_t(Section::Drawings)])
            all.drawings = RoomDrawingStore::load(db);
        // The sections kept by OccasionSettings are recognised by asking it, so another one it
        // takes over needs no line of its own here, only its place in kSections.
        for (Section section : kSections)
            if (OccasionSettings::owns(section) && found[size_t(section)])
                OccasionSettings::read(db, section, all);
        if (found[size_t(Section::Telephone)])
            all.telephone = loadTelephone(db);
    } catch (...) {
        // The transaction was opened by hand, so it must be ended by hand before the error goes
        // on: left open, it would make the next BEGIN on this connection fail.
        db.exec("ROLLBACK");
        throw;
    }
    db.exec("COMMIT");
    // Filled only once everything has been read: when load throws, the caller's flags are as they
    // were before the call.
    if (savedSections)
        *savedSections = found;
    return all;
}

// The flags travel with the values because the values alone do not tell a saved section from one
// still at its defaults.
Settings::All inForce(Store& store) {
    Settings::Saved saved{};
    Settings::All all = load(store, &saved);
    return Settings::inForce(std::move(all), saved);
}

// The commit comes last, so an error thrown while writing leaves before it and the section stays
// as it was stored.
void save(Store& store, Settings::Section section, const Settings::All& settings) {
    Sql::Transaction transaction(store.db());
    write(store.db(), section, settings);
    transaction.commit();
}

// Compares one section by value and ignores the rest, so a change saved elsewhere in the settings
// does not count as a change of this one.
bool sameSection(const Settings::All& a, const Settings::All& b, Section section) {
    switch (section) {
    case Section::Restaurant:
        return a.restaurant == b.restaurant;
    case Section::Tables:
        return a.tables == b.tables;
    case Section::Meals:
        return a.meals == b.meals;
    case Section::Closures:
        return a.closures == b.closures;
    case Section::Durations:
        return a.durations == b.durations;
    case Section::Deposits:
        return a.deposits == b.deposits;
    case Section::Drawings:
        return a.drawings == b.drawings;
    case Section::Tags:
        return a.tags == b.tags;
    case Section::Events:
        return a.events == b.events;
    case Section::Messages:
        return a.messages == b.messages;
    case Section::Telephone:
        return a.telephone == b.telephone;
    }
    // Reached only by a value without a case above, which then counts as unchanged: a new section
    // needs its case here, or saveIfUnchanged would overwrite another copy's changes to it.
    return true;
}

// Saves only if the section is still as the caller loaded it. Nothing returned means saved;
// otherwise the result is the settings as the store has them now, and nothing was written. If the
// caller loaded 90 minutes for a duration and another copy has since saved 120, the caller gets
// the 120 back.
std::optional<Settings::All> saveIfUnchanged(Store& store, Section section, const Settings::All& settings,
                                             const Settings::All& loaded) {
    Sql::Database& db = store.db();
    Sql::Transaction transaction(db); // the write lock first: nobody saves between the look and the write
    // Starting from loaded, only the section in question is read again, which is all the
    // comparison needs.
    Settings::All now = loaded;
    readSection(db, section, now);
    if (!sameSection(now, loaded, section)) {
        // On a conflict the other sections are read too, inside the same transaction, so what is
        // returned is one state of the store and not a mixture with the caller's older values.
        // Leaving without a commit loses nothing, as only reads were made.
        for (Section other : kSections)
            if (other != section)
                readSection(db, other, now);
        return now;
    }
    write(db, section, settings);
    transaction.commit();
    return std::nullopt;
}

// One transaction around all the sections: either the whole set is replaced or none of it. Each
// section is marked as saved, even one whose values equal the defaults.
void saveAll(Store& store, const Settings::All& settings) {
    Sql::Transaction transaction(store.db());
    for (Section section : kSections)
        write(store.db(), section, settings);
    transaction.commit();
}

// Reports a failed reading in problem instead of throwing the Sql::Error, and the settings are
// usable in either case. Callers have to look at problem: SettingsCache keeps the result only when
// it is empty.
Loaded loadFrom(const QString& dataFolder, int busyTimeoutMs) {
    Loaded loaded;
    Store store(dataFolder, Store::Need::Read, busyTimeoutMs);
    loaded.problem = store.problem();
    loaded.canSave = store.state() != Store::State::ReadOnly && store.state() != Store::State::Unavailable;
    try {
        loaded.settings = load(store, &loaded.saved);
    } catch (const Sql::Error& e) {
        loaded.settings = Settings::defaults();
        loaded.saved = {};
        loaded.canSave = false;
        const bool readError = store.readFailure(e);
        // The outer parentheses let one arg call fill whichever text was chosen. Both values go in
        // together, so a percent sign and digit inside the reason are not taken for a placeholder.
        loaded.problem = (readError ? QStringLiteral("Attenzione: il file delle impostazioni %1 non si può leggere "
                                                     "ora (%2); le prenotazioni non sono toccate. Riprovate fra "
                                                     "qualche istante.")
                                    : QStringLiteral("Attenzione: il file delle impostazioni %1 non è leggibile "
                                                     "(%2); le prenotazioni non sono toccate."))
                             .arg(QString::fromLatin1(Store::FileName),
                                  readError ? QStringLiteral("il disco non ha letto i dati") : StoreText::reason(e));
    }
    return loaded;
}

namespace {
// Shared by the three savings below: opens the store for writing, runs the given work on it and
// returns the failure's text, empty when it went through. If the store cannot be written, the work
// is never called. Errors other than Sql::Error pass on to the caller.
template <typename Write> QString saving(const QString& dataFolder, Write&& write) {
    Store store(dataFolder, Store::Need::Write);
    if (!store.canWrite())
        return store.problem();
    try {
        write(store);
    } catch (const Sql::Error& e) {
        return store.failureTextHere(e);
    }
    return {};
}
} // namespace

QString saveTo(const QString& dataFolder, Settings::Section section, const Settings::All& settings) {
    SettingsCache::forget(); // what the editor's checks keep is read again, saved or not
    return saving(dataFolder, [&](Store& store) { save(store, section, settings); });
}

// Has three outcomes: failure filled, nothing saved; theirs filled, somebody else changed the
// section and nothing was saved; both empty, saved. An error inside saveIfUnchanged comes before
// the assignment, so theirs stays empty then.
Guarded saveToIfUnchanged(const QString& dataFolder, Settings::Section section, const Settings::All& settings,
                          const Settings::All& loaded) {
    SettingsCache::forget();
    Guarded guarded;
    guarded.failure =
        saving(dataFolder, [&](Store& store) { guarded.theirs = saveIfUnchanged(store, section, settings, loaded); });
    return guarded;
}

// Opens the store once for the whole set, so a failure in one section means none of them is saved,
// and one text tells of it.
QString saveAllTo(const QString& dataFolder, const Settings::All& settings) {
    SettingsCache::forget();
    return saving(dataFolder, [&](Store& store) { saveAll(store, settings); });
}

} // namespace SettingsStore
