/*
 * Keeps the tags of cards and of customers in the store and tells which cards carry a given tag. A
 * card's tags hang on the entry CardLinks finds for it, so they are read only while the card still
 * matches that entry; a customer's hang directly on the customer key. Both are saved by deleting
 * the old rows and inserting the new ones inside one transaction, and the setIfUnchanged pair
 * first compares the store with what the caller had loaded. TagFilter loads both kinds once and
 * then answers for each card from memory.
 */
#include "store/CardTags.h"

#include "customers/CustomerKey.h"
#include "service/Tags.h"
#include "store/CardLinks.h"
#include "store/Sqlite.h"
#include "store/Store.h"

#include <QFileInfo>

namespace {
QStringList tagsOf(Sql::Statement& s) {
    QStringList tags;
    while (s.step())
        tags << s.text(0);
    return tags;
}

// The same tags, in any order and letter case.
bool sameTags(const QStringList& a, const QStringList& b) {
    // Sets, so repeated tags count once; stray spaces are ignored too.
    const auto folded = [](const QStringList& tags) {
        QSet<QString> set;
        for (const QString& t : tags)
            set.insert(t.simplified().toCaseFolded());
        return set;
    };
    return folded(a) == folded(b);
}
} // namespace

namespace CardTags {

QStringList get(Sql::Database& db, int position, const TScheda& card) {
    const auto id = CardLinks::find(db, position, card);
    if (!id)
        return {};
    return tagsOf(db.prepare("SELECT tag FROM card_tags WHERE card_id = ?1 ORDER BY position").bind(1, *id));
}

namespace {
// Replaces the card's rows without a transaction of its own: the callers hold one, so that the
// delete and the inserts take effect together.
void setOver(Sql::Database& db, int position, const TScheda& card, const QStringList& tags,
             const std::vector<Settings::Tag>& known) {
    const QStringList tidy = Tags::tidy(known, tags);
    std::optional<qint64> id = CardLinks::find(db, position, card);
    // Clearing the tags of a card without an entry must not create one, nor set aside another
    // card's entry at that position.
    if (tidy.isEmpty() && !id)
        return;
    if (!id)
        id = CardLinks::attach(db, position, card);
    db.prepare("DELETE FROM card_tags WHERE card_id = ?1").bind(1, *id).run();
    // The customer key goes on health tags only. It lets forgetHealthOf find them once the entry
    // is set aside and the card no longer leads to them.
    const QByteArray customer = CustomerKey::ofCustomer(card.raw(Campo::Contatto));
    Sql::Statement s =
        db.prepare("INSERT INTO card_tags (card_id, tag, position, health, customer) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < tidy.size(); ++i) {
        // A tag missing from the known list is stored all the same, as not health.
        const Settings::Tag* tag = Tags::find(known, tidy[i]);
        const bool health = tag && tag->health;
        s.bind(1, *id).bind(2, tidy[i]).bind(3, i).bind(4, health);
        // The statement is reused and SQLite keeps bound values between runs, so the null must be
        // bound explicitly or the key of an earlier health tag would stay on this row.
        if (health && !customer.isEmpty())
            s.bind(5, customer);
        else
            s.bindNull(5);
        s.run();
    }
}
} // namespace

void set(Sql::Database& db, int position, const TScheda& card, const QStringList& tags,
         const std::vector<Settings::Tag>& known) {
    Sql::Transaction transaction(db);
    setOver(db, position, card, tags, known);
    transaction.commit();
}

std::optional<QStringList> setIfUnchanged(Sql::Database& db, int position, const TScheda& card,
                                          const QStringList& loaded, const QStringList& tags,
                                          const std::vector<Settings::Tag>& known) {
    Sql::Transaction transaction(db); // the write lock first: nobody changes the rows between look and write
    const QStringList now = get(db, position, card);
    // A conflict only when the store holds neither what was loaded nor what is about to be saved.
    // Loaded A, saving A and B: finding A and B goes on, finding A and C returns those with
    // nothing written.
    if (!sameTags(now, loaded) && !sameTags(now, Tags::tidy(known, tags)))
        return now;
    // Written even when the tags are the same already, so the health marks and the customer key
    // follow the known list and the card as they are now.
    setOver(db, position, card, tags, known);
    transaction.commit();
    return std::nullopt;
}

QHash<int, QStringList> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards) {
    QHash<int, QStringList> found;
    // The first three columns are what eachCurrent checks; the tag is the fourth, hence text(3).
    // Rows arrive in tag order, and a card without tags gets no entry in the result.
    CardLinks::eachCurrent(db, cards,
                           "SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), t.tag "
                           "FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0 "
                           "JOIN card_tags AS t ON t.card_id = c.id ORDER BY c.position, t.position",
                           [&](int position, Sql::Statement& s) { found[position] << s.text(3); });
    return found;
}

// Deletes the health tags of the customer's entries set aside, except those of the card ids in
// keep; other tags on the same entries stay.
void forgetHealthOf(Sql::Database& db, const QByteArray& customerKey, const QList<qint64>& keep) {
    if (customerKey.isEmpty())
        return;
    std::vector<qint64> ids;
    {
        // Rows set aside only: a card in use is erased with its own rows, and one of the customer's once
        // may belong to someone else now.
        Sql::Statement s =
            db.prepare("SELECT DISTINCT t.card_id FROM card_tags AS t JOIN cards AS c ON c.id = t.card_id "
                       "WHERE t.customer = ?1 AND t.health <> 0 AND c.set_aside <> 0");
        s.bind(1, customerKey);
        while (s.step())
            if (!keep.contains(s.integer(0)))
                ids.push_back(s.integer(0));
    }
    // With nothing to delete, no transaction is opened.
    if (ids.empty())
        return;
    Sql::Transaction transaction(db);
    Sql::Statement s = db.prepare("DELETE FROM card_tags WHERE card_id = ?1 AND health <> 0");
    for (qint64 id : ids)
        s.bind(1, id).run();
    transaction.commit();
}

} // namespace CardTags

namespace CustomerTags {

QStringList get(Sql::Database& db, const QByteArray& customerKey) {
    if (customerKey.isEmpty())
        return {};
    return tagsOf(
        db.prepare("SELECT tag FROM customer_tags WHERE customer = ?1 ORDER BY position").bind(1, customerKey));
}

namespace {
// Like the cards' setOver, it relies on the caller's transaction. The index becomes the position
// that get sorts by.
void setOver(Sql::Database& db, const QByteArray& customerKey, const QStringList& tags) {
    erase(db, customerKey);
    Sql::Statement s = db.prepare("INSERT INTO customer_tags (customer, tag, position) VALUES (?1, ?2, ?3)");
    const QStringList tidy = Tags::tidy({}, tags);
    for (int i = 0; i < tidy.size(); ++i)
        s.bind(1, customerKey).bind(2, tidy[i]).bind(3, i).run();
}
} // namespace

void set(Sql::Database& db, const QByteArray& customerKey, const QStringList& tags) {
    if (customerKey.isEmpty())
        return;
    Sql::Transaction transaction(db);
    setOver(db, customerKey, tags);
    transaction.commit();
}

// With an empty key nothing is stored: get gives no tags, so the call succeeds if none were loaded
// or none are being saved, and otherwise returns the empty list.
std::optional<QStringList> setIfUnchanged(Sql::Database& db, const QByteArray& customerKey, const QStringList& loaded,
                                          const QStringList& tags) {
    Sql::Transaction transaction(db);
    const QStringList now = get(db, customerKey);
    if (!sameTags(now, loaded) && !sameTags(now, tags))
        return now;
    if (!customerKey.isEmpty())
        setOver(db, customerKey, tags);
    transaction.commit();
    return std::nullopt;
}

void erase(Sql::Database& db, const QByteArray& customerKey) {
    db.prepare("DELETE FROM customer_tags WHERE customer = ?1").bind(1, customerKey).run();
}

} // namespace CustomerTags

TagFilter TagFilter::load(Sql::Database& db, const QString& tag) {
    TagFilter filter;
    const QString name = tag.simplified();
    {
        Sql::Statement s =
            db.prepare("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check) FROM card_tags AS t "
                       "JOIN cards AS c ON c.id = t.card_id WHERE c.set_aside = 0 AND t.tag = ?1");
        s.bind(1, name);
        // Both checks are kept beside the position, so has() can still recognise a card whose
        // rewrite is under way. An entry with an impossible position is skipped.
        while (s.step())
            if (const auto position = CardLinks::positionOf(s.integer(0)))
                filter.m_cards.insert(*position, {s.integer(1), s.integer(2)});
    }
    Sql::Statement s = db.prepare("SELECT customer FROM customer_tags WHERE tag = ?1");
    s.bind(1, name);
    while (s.step())
        filter.m_customers.insert(s.blob(0));
    return filter;
}

// No store, one that cannot be read or a StoreError gives an empty filter, for which has() is
// false whatever the card.
TagFilter TagFilter::loadFrom(const QString& folder, const QString& tag) {
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return {};
    try {
        Store store(folder, Store::Need::Read, 250);
        return store.canRead() ? load(store.db(), tag) : TagFilter();
    } catch (const StoreError&) {
        return {};
    }
}

bool TagFilter::has(int position, const TScheda& card) const {
    // A tagged position whose checks do not match is not yet a no: another card may be there now,
    // and its customer may carry the tag, so the search falls through to the customers.
    if (const auto it = m_cards.constFind(position); it != m_cards.cend()) {
        const qint64 check = CardLinks::checkOf(card);
        if (check == it->first || check == it->second)
            return true;
    }
    // The customer key is worked out only when some customer has the tag.
    return !m_customers.isEmpty() && m_customers.contains(CustomerKey::ofCustomer(card.raw(Campo::Contatto)));
}
