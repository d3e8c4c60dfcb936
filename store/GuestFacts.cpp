/*
 * Keeps two small facts, a customer's language under the customer's key and a booking's menu note
 * on its card's entry, and adds up an event's totals for the kitchen. For both facts a missing row
 * means none, and setIfUnchanged() compares and writes inside one transaction. The menu setters
 * share setOver(), which relies on the transaction they open. totalsIn() takes the day's cards
 * from the archive and joins them with their notes from the store.
 */
#include "store/GuestFacts.h"

#include "archive/Formats.h"
#include "service/DayLoad.h"
#include "store/CardLinks.h"
#include "store/Sqlite.h"
#include "store/Store.h"

#include <QFileInfo>

namespace CustomerLanguage {

// None has three sources: an empty key, no row, or a stored code that fromCode() does not
// recognise.
std::optional<Languages::Language> get(Sql::Database& db, const QByteArray& customerKey) {
    if (customerKey.isEmpty())
        return std::nullopt;
    Sql::Statement s = db.prepare("SELECT language FROM customer_languages WHERE customer = ?1");
    s.bind(1, customerKey);
    return s.step() ? Languages::fromCode(s.text(0)) : std::nullopt;
}

void set(Sql::Database& db, const QByteArray& customerKey, std::optional<Languages::Language> language) {
    // An empty key is refused, or all customers without one would share a single language.
    if (customerKey.isEmpty())
        return;
    if (!language) {
        erase(db, customerKey);
        return;
    }
    db.prepare("INSERT OR REPLACE INTO customer_languages (customer, language) VALUES (?1, ?2)")
        .bind(1, customerKey)
        .bind(2, Languages::code(*language))
        .run();
}

std::optional<Now> setIfUnchanged(Sql::Database& db, const QByteArray& customerKey,
                                  std::optional<Languages::Language> loaded,
                                  std::optional<Languages::Language> language) {
    Sql::Transaction transaction(db);
    const auto now = get(db, customerKey);
    // Two empty optionals compare equal, so a customer who had no language and still has none
    // counts as unchanged. The Now wrapper keeps "changed, and there is no language now" apart
    // from the plain nullopt that means the save went through.
    if (now != loaded && now != language)
        return Now{now};
    set(db, customerKey, language);
    transaction.commit();
    return std::nullopt;
}

void erase(Sql::Database& db, const QByteArray& customerKey) {
    // Deleting a customer who has no row is no error, so callers need not look first.
    db.prepare("DELETE FROM customer_languages WHERE customer = ?1").bind(1, customerKey).run();
}

} // namespace CustomerLanguage

namespace MenuChoices {

// A card without an entry and an entry without a note both read as an empty string.
QString get(Sql::Database& db, int position, const TScheda& card) {
    const auto id = CardLinks::find(db, position, card);
    if (!id)
        return {};
    Sql::Statement s = db.prepare("SELECT choices FROM menu_choices WHERE card_id = ?1");
    s.bind(1, *id);
    return s.step() ? s.text(0) : QString();
}

namespace {
void setOver(Sql::Database& db, int position, const TScheda& card, const QString& note) {
    // Notes are stored trimmed, and one of spaces only counts as empty and takes the row away: " 3
    // carne " is kept as "3 carne".
    const QString text = note.trimmed();
    if (text.isEmpty()) {
        // Clearing looks the entry up with find(), since a card that has none has no note to
        // remove.
        if (const auto id = CardLinks::find(db, position, card))
            db.prepare("DELETE FROM menu_choices WHERE card_id = ?1").bind(1, *id).run();
        return;
    }
    const qint64 id = CardLinks::attach(db, position, card);
    db.prepare("INSERT OR REPLACE INTO menu_choices (card_id, choices) VALUES (?1, ?2)")
        .bind(1, id)
        .bind(2, text)
        .run();
}
} // namespace

void set(Sql::Database& db, int position, const TScheda& card, const QString& note) {
    Sql::Transaction transaction(db);
    setOver(db, position, card, note);
    transaction.commit();
}

std::optional<QString> setIfUnchanged(Sql::Database& db, int position, const TScheda& card, const QString& loaded,
                                      const QString& note) {
    Sql::Transaction transaction(db);
    const QString now = get(db, position, card);
    // The stored text is trimmed, so both texts from the window are trimmed too; otherwise a
    // trailing space would pass for somebody else's change. Returning here leaves the transaction
    // uncommitted, and its destructor rolls it back.
    if (now != loaded.trimmed() && now != note.trimmed())
        return now;
    setOver(db, position, card, note);
    transaction.commit();
    return std::nullopt;
}

QHash<int, QString> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards) {
    QHash<int, QString> found;
    // Columns 0 to 2 are the position and the two checks, the same layout as in the deposits'
    // query, so the note is column 3. Entries set aside are left out by the join.
    CardLinks::eachCurrent(db, cards,
                           "SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), m.choices "
                           "FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0 "
                           "JOIN menu_choices AS m ON m.card_id = c.id",
                           [&](int position, Sql::Statement& s) { found.insert(position, s.text(3)); });
    return found;
}

// The archive decides who is counted and the store only adds the notes, so trouble with the store
// changes the choices but not the bookings.
Events::KitchenTotals totalsIn(const QString& folder, const Settings::All& settings, const Settings::Event& event) {
    const QByteArray date = Formats::DateToStr(event.date).toLatin1();
    const std::vector<DayCard> standing = DayLoad::standingIn(folder, DayLoad::scanDay(folder, date));
    std::vector<DayCard> ours;
    // Being on the right day is not enough: the card must belong to this event by the settings.
    // Events are compared by value, so the caller may pass a copy.
    for (const DayCard& c : standing)
        if (const Settings::Event* e = Events::eventOf(settings, c.card); e && *e == event)
            ours.push_back(c);
    QHash<int, QString> notes;
    // With no bookings, or no store file in the folder, the store is not opened at all.
    if (!ours.empty() && QFileInfo::exists(Store::pathIn(folder))) {
        // `notes` is assigned only once of() has finished, so a StoreError leaves it empty and not
        // half filled.
        try {
            Store store(folder, Store::Need::Read);
            if (store.canRead()) {
                std::vector<Outcomes::CardRef> refs;
                for (const DayCard& c : ours)
                    refs.emplace_back(c.position, CardLinks::checkOf(c.card));
                notes = of(store.db(), refs);
            }
        } catch (const StoreError&) {
        }
    }
    std::vector<Events::Booking> bookings;
    // Each card goes in even without a note: value() then gives an empty string, and its persons
    // still reach the totals.
    for (const DayCard& c : ours)
        bookings.emplace_back(DayLoad::personsOf(c.card), notes.value(c.position));
    return Events::kitchenTotals(event, bookings);
}

} // namespace MenuChoices
