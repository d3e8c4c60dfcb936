#pragma once
#include "archive/TScheda.h"
#include "store/CardLinks.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <vector>

// The tags many cards show at once (a list, a day, the plan): each card's customer's tags, then its
// own, read in two queries.
class TagsShown {
public:
    // Throws StoreError.
    static TagsShown load(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards);
    // From the store in the folder; none when there is none or it cannot be read.
    static TagsShown loadFrom(const QString& folder, const std::vector<Outcomes::CardRef>& cards);
    // The same for any list of items with .position and .card.
    template <typename Cards> static TagsShown loadFor(const QString& folder, const Cards& cards) {
        std::vector<Outcomes::CardRef> refs;
        refs.reserve(cards.size());
        for (const auto& c : cards)
            refs.emplace_back(c.position, CardLinks::checkOf(c.card));
        return loadFrom(folder, refs);
    }

    // The card's customer's tags and its own, each once, in that order (the card must be one of those
    // loaded, at its position).
    QStringList of(int position, const TScheda& card) const;
    bool empty() const { return m_cards.isEmpty() && m_customers.isEmpty(); }

private:
    QHash<int, QStringList> m_cards;
    QHash<QByteArray, QStringList> m_customers;
};
