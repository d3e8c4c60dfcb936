#include "store/TagsShown.h"

#include "customers/CustomerKey.h"
#include "service/Tags.h"
#include "store/CardTags.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>

TagsShown TagsShown::load(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards) {
    TagsShown shown;
    if (!cards.empty())
        shown.m_cards = CardTags::of(db, cards);
    // The customers with tags are few beside the cards: all of them in one query.
    Sql::Statement s = db.prepare("SELECT customer, tag FROM customer_tags ORDER BY customer, position");
    while (s.step())
        shown.m_customers[s.blob(0)] << s.text(1);
    return shown;
}

TagsShown TagsShown::loadFrom(const QString& folder, const std::vector<Outcomes::CardRef>& cards) {
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return {};
    try {
        Store store(folder, Store::Need::Read, 250);
        return store.canRead() ? load(store.db(), cards) : TagsShown();
    } catch (const StoreError&) {
        return {};
    }
}

QStringList TagsShown::of(int position, const TScheda& card) const {
    QStringList names;
    if (!m_customers.isEmpty())
        names = m_customers.value(CustomerKey::ofCustomer(card.raw(Campo::Contatto)));
    names += m_cards.value(position);
    return names.size() > 1 ? Tags::tidy({}, names) : names;
}
