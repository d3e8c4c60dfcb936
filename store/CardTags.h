#pragma once
#include "archive/TScheda.h"
#include "service/Occasions.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The tags given to a booking (on its card, keyed by position and checked against the card as every
// row about a card is) and to a customer (under the customer's key, as profiles are). A tag is kept by
// its name, so that one taken out of the list and put back finds its bookings again. A booking's
// health tag (the list says which) keeps the customer's key, so erasing the customer also finds it on
// a row set aside; a customer's tags are all erased with the customer.
namespace CardTags {

// The booking's tags in the order given; empty when none or its entry belongs to another card.
// Throws StoreError.
QStringList get(Sql::Database& db, int position, const TScheda& card);
// Gives the booking these tags (none: clears them), in one transaction; `known` is the list of the
// settings, which says which are health data. Throws StoreError.
void set(Sql::Database& db, int position, const TScheda& card, const QStringList& tags,
         const std::vector<Settings::Tag>& known);
// The same, only while the stored tags are still `loaded` (as the window read them); otherwise nothing
// is written and the tags as they are now are returned (unless they are already ours). Compared and
// written under the write lock; the window runs it while the card is filed (CardLinks::whileFiled).
std::optional<QStringList> setIfUnchanged(Sql::Database& db, int position, const TScheda& card,
                                          const QStringList& loaded, const QStringList& tags,
                                          const std::vector<Settings::Tag>& known);
// The tags of many cards in one query, by position; cards without any are left out.
QHash<int, QStringList> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards);

// The customer erased: the health tags that name them on rows set aside go, but for the entries in
// `keep` (their bookings to come). The erased cards' own health tags go with the rest of their
// personal data (History); a card renamed takes its health tags to its new customer (History::recordSave).
// Throws StoreError.
void forgetHealthOf(Sql::Database& db, const QByteArray& customerKey, const QList<qint64>& keep);

} // namespace CardTags

namespace CustomerTags {
// The customer's tags (key: CustomerKey::ofCustomer), in the order given. Throws StoreError.
QStringList get(Sql::Database& db, const QByteArray& customerKey);
void set(Sql::Database& db, const QByteArray& customerKey, const QStringList& tags);
std::optional<QStringList> setIfUnchanged(Sql::Database& db, const QByteArray& customerKey, const QStringList& loaded,
                                          const QStringList& tags);
// The customer erased: their tags go. Throws StoreError.
void erase(Sql::Database& db, const QByteArray& customerKey);
} // namespace CustomerTags

// Which cards carry a tag, for Trova and Statistiche: the booking's own tags and its customer's.
// Loaded once for a pass over many cards.
class TagFilter {
public:
    static TagFilter load(Sql::Database& db, const QString& tag);
    // From the store in the folder; an empty filter (no card has the tag) when there is none or it
    // cannot be read.
    static TagFilter loadFrom(const QString& folder, const QString& tag);
    bool has(int position, const TScheda& card) const;

private:
    QHash<int, std::pair<qint64, qint64>> m_cards; // position -> the entry's two checks
    QSet<QByteArray> m_customers;
};
