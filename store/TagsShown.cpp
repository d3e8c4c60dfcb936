/*
 * Reads the tags of cards and customers from the store into two hashes, so that later lookups stay
 * in memory. load fills both, loadFrom opens the store first and falls back to an empty result,
 * and of joins the two lists for one card.
 */
#include "store/TagsShown.h"

#include "customers/CustomerKey.h"
#include "service/Tags.h"
#include "store/CardLinks.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>

TagsShown TagsShown::load(Sql::Database& db) {
    TagsShown shown;
    {
        // Without a next_check the first check stands in for it, so both comparisons in of test
        // the same value.
        Sql::Statement s = db.prepare("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), t.tag "
                                      "FROM card_tags AS t JOIN cards AS c ON c.id = t.card_id WHERE c.set_aside = 0 "
                                      "ORDER BY c.position, t.position");
        while (s.step())
            if (const auto position = CardLinks::positionOf(s.integer(0))) {
                Entry& e = shown.m_cards[*position];
                e.check = s.integer(1);
                e.next = s.integer(2);
                e.tags << s.text(3);
            }
    }
    Sql::Statement s = db.prepare("SELECT customer, tag FROM customer_tags ORDER BY customer, position");
    while (s.step())
        shown.m_customers[s.blob(0)] << s.text(1);
    return shown;
}

TagsShown TagsShown::loadFrom(const QString& folder) {
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return {};
    try {
        Store store(folder, Store::Need::Read, 250);
        return store.canRead() ? load(store.db()) : TagsShown();
    } catch (const StoreError&) {
        // Reached by a failed opening and by a failed query in load alike.
        return {};
    }
}

QStringList TagsShown::of(int position, const TScheda& card) const {
    QStringList names;
    if (!m_customers.isEmpty())
        names = m_customers.value(CustomerKey::ofCustomer(card.raw(Campo::Contatto)));
    // A position may now hold another card: when neither check matches, only the customer's tags
    // are returned.
    if (const auto it = m_cards.constFind(position); it != m_cards.cend()) {
        const qint64 check = CardLinks::checkOf(card);
        if (check == it->check || check == it->next)
            names += it->tags;
    }
    return names.size() > 1 ? Tags::tidy({}, names) : names;
}
