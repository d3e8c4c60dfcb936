/*
 * Keeps three sections of the settings in tables of their own: the tags, the events with their
 * menus, and the message texts. write, read and setDefault pick the work by section and do nothing
 * for a section that owns() does not name. Each write empties its tables and inserts the lists
 * anew, with the index as position, by which the readers restore the order. No transaction is
 * opened here, so the caller has to hold one for the deletes and inserts to succeed or fail
 * together.
 */
#include "store/OccasionSettings.h"

#include "store/Sqlite.h"

#include <QHash>

namespace OccasionSettings {

namespace {
using Settings::Section;

// A course's choices in one column, a line each: a choice's name holds no line break.
QString joined(const QStringList& choices) {
    QStringList lines;
    for (const QString& c : choices)
        lines << c.simplified();
    // Each choice was simplified above, so a break inside it became a space and the breaks added
    // here are the only ones: "Pasta\nal forno" and "Riso" make two lines, not three. readEvents
    // splits on them and drops empty lines.
    return lines.join(QLatin1Char('\n'));
}

void writeTags(Sql::Database& db, const std::vector<Settings::Tag>& tags) {
    db.exec("DELETE FROM tags");
    Sql::Statement s = db.prepare(
        "INSERT INTO tags (position, name, colour, on_customer, printed, health) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (size_t i = 0; i < tags.size(); ++i) {
        const Settings::Tag& t = tags[i];
        s.bind(1, int(i)).bind(2, t.name.simplified()).bind(3, t.colour).bind(4, t.onCustomer).bind(5, t.printed);
        s.bind(6, t.health).run();
    }
}

std::vector<Settings::Tag> readTags(Sql::Database& db) {
    std::vector<Settings::Tag> tags;
    // The values are passed by place, so the order of these columns has to stay in step with the
    // members of Tag.
    Sql::Statement s = db.prepare("SELECT name, colour, on_customer, printed, health FROM tags ORDER BY position");
    while (s.step())
        tags.push_back({s.text(0), s.text(1), s.integer(2) != 0, s.integer(3) != 0, s.integer(4) != 0});
    return tags;
}

void writeEvents(Sql::Database& db, const std::vector<Settings::Event>& events) {
    // Courses refer to events by event_id, so they are deleted first.
    db.exec("DELETE FROM event_courses; DELETE FROM events;");
    Sql::Statement event =
        db.prepare("INSERT INTO events (position, name, day, meal, starts, ends, covers_limit, price_cents, deposit) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    Sql::Statement course =
        db.prepare("INSERT INTO event_courses (event_id, position, name, choices) VALUES (?1, ?2, ?3, ?4)");
    for (size_t i = 0; i < events.size(); ++i) {
        const Settings::Event& e = events[i];
        event.bind(1, int(i)).bind(2, e.name.trimmed()).bind(3, e.date.toString(Qt::ISODate)).bind(4, e.meal.trimmed());
        event.bind(5, e.starts).bind(6, e.ends).bind(7, e.coversLimit).bind(8, e.priceCents).bind(9, e.deposit);
        event.run();
        // Has to be read before the courses are inserted, since each insert replaces the last id.
        // The id is not kept in the settings, so an event may have another one after the next
        // save.
        const qint64 id = db.lastInsertId();
        for (size_t c = 0; c < e.menu.size(); ++c) {
            course.bind(1, id).bind(2, int(c)).bind(3, e.menu[c].name.trimmed()).bind(4, joined(e.menu[c].choices));
            course.run();
        }
    }
}

std::vector<Settings::Event> readEvents(Sql::Database& db) {
    std::vector<Settings::Event> events;
    // From an event's id to its place in the vector. A place stays valid when the vector grows,
    // which a pointer to an element would not.
    QHash<qint64, size_t> index;
    {
        Sql::Statement s = db.prepare("SELECT id, name, day, meal, starts, ends, covers_limit, price_cents, deposit "
                                      "FROM events ORDER BY position");
        while (s.step()) {
            Settings::Event e;
            e.name = s.text(1);
            // A day that is not an ISO date gives an invalid QDate; the event is still read.
            e.date = QDate::fromString(s.text(2), Qt::ISODate);
            e.meal = s.text(3);
            e.starts = int(s.integer(4));
            e.ends = int(s.integer(5));
            e.coversLimit = s.optionalInt(6);
            e.priceCents = s.integer(7);
            e.deposit = s.text(8);
            index.insert(s.integer(0), events.size());
            events.push_back(e);
        }
    }
    // Sorting by position keeps each menu in order; the order of the ids does not matter. With
    // events 8 and 5 at places 0 and 1, the courses of 5 are read first and still go to place 1.
    Sql::Statement s = db.prepare("SELECT event_id, name, choices FROM event_courses ORDER BY event_id, position");
    while (s.step()) {
        const auto at = index.constFind(s.integer(0));
        // A course whose event was not read has no menu to go to.
        if (at == index.cend())
            continue;
        events[*at].menu.push_back({s.text(1), s.text(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)});
    }
    return events;
}

void writeMessages(Sql::Database& db, const Messages::Texts& texts) {
    db.exec("DELETE FROM message_languages; DELETE FROM message_texts;");
    // A row that the table's constraints refuse, such as a repeat where values must be unique, is
    // skipped and does not fail the save.
    Sql::Statement language =
        db.prepare("INSERT OR IGNORE INTO message_languages (position, language) VALUES (?1, ?2)");
    for (size_t i = 0; i < texts.offered.size(); ++i)
        language.bind(1, int(i)).bind(2, Languages::code(texts.offered[i])).run();
    Sql::Statement text = db.prepare("INSERT INTO message_texts (kind, language, text) VALUES (?1, ?2, ?3)");
    for (const auto& [where, words] : texts.own)
        text.bind(1, Messages::kindKey(where.first)).bind(2, Languages::code(where.second)).bind(3, words).run();
}

Messages::Texts readMessages(Sql::Database& db) {
    Messages::Texts texts;
    // Drops whatever a fresh Texts offers, so the list holds only the stored languages; without
    // rows it stays empty.
    texts.offered.clear();
    {
        Sql::Statement s = db.prepare("SELECT language FROM message_languages ORDER BY position");
        // A code that Languages does not know is passed over, and the languages after it move up.
        while (s.step())
            if (const auto language = Languages::fromCode(s.text(0)))
                texts.offered.push_back(*language);
    }
    Sql::Statement s = db.prepare("SELECT kind, language, text FROM message_texts");
    while (s.step()) {
        const auto kind = Messages::kindFromKey(s.text(0));
        const auto language = Languages::fromCode(s.text(1));
        if (kind && language) // a row of a later version's kind or language is left for it
            texts.own[{*kind, *language}] = s.text(2);
    }
    return texts;
}
} // namespace

// The three functions below branch on the same sections; a new one has to be added to all four.
bool owns(Section section) {
    return section == Section::Tags || section == Section::Events || section == Section::Messages;
}

void write(Sql::Database& db, Section section, const Settings::All& settings) {
    if (section == Section::Tags)
        writeTags(db, settings.tags);
    else if (section == Section::Events)
        writeEvents(db, settings.events);
    else if (section == Section::Messages)
        writeMessages(db, settings.messages);
}

// Replaces only the member of the given section; the rest of `settings` stays as the caller filled
// it.
void read(Sql::Database& db, Section section, Settings::All& settings) {
    if (section == Section::Tags)
        settings.tags = readTags(db);
    else if (section == Section::Events)
        settings.events = readEvents(db);
    else if (section == Section::Messages)
        settings.messages = readMessages(db);
}

// Changes the settings in memory only; the tables keep their rows until write() is called for the
// section.
void setDefault(Section section, Settings::All& settings) {
    const Settings::All defaults = Settings::defaults();
    if (section == Section::Tags)
        settings.tags = defaults.tags;
    else if (section == Section::Events)
        settings.events = defaults.events;
    else if (section == Section::Messages)
        settings.messages = defaults.messages;
}

} // namespace OccasionSettings
