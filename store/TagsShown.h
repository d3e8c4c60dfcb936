#pragma once
#include "archive/TScheda.h"
#include "store/Connection.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

// The tags the cards show (a list, a day's sheet, the plan): each card's customer's tags, then its
// own. Every tag in use is read in two queries, so a pass over many cards asks the store nothing more;
// a card is matched by its position and checked against its entry, as every row about a card is.
class TagsShown {
public:
    // Throws StoreError.
    static TagsShown load(Sql::Database& db);
    // From the store in the folder; none when there is none or it cannot be read.
    static TagsShown loadFrom(const QString& folder);

    // The card's customer's tags and its own, each once, in that order.
    QStringList of(int position, const TScheda& card) const;
    bool empty() const { return m_cards.isEmpty() && m_customers.isEmpty(); }

private:
    struct Entry {
        qint64 check = 0, next = 0; // the entry's two checks
        QStringList tags;
    };
    QHash<int, Entry> m_cards;
    QHash<QByteArray, QStringList> m_customers;
};
