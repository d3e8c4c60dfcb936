#pragma once
#include "archive/TScheda.h"
#include "service/DepositRules.h"
#include "service/Deposits.h"
#include "store/CardLinks.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QHash>

#include <optional>
#include <utility>
#include <vector>

// The deposits in the store: the "Caparre" section's rules, and each booking's deposit as a row on
// its card's entry (checked against the card, so it never speaks for another one). A booking with no
// row has its deposit still to ask, when the rules ask one.
namespace DepositStore {

// The section's name among the saved sections.
inline constexpr const char* SectionKey = "deposits";

// The rules as saved; none when the row holds what no saving writes (a hand-edited store), which
// reads as never saved. Call inside the caller's read or write.
std::optional<Deposits::Rules> loadRules(Sql::Database& db);
void writeRules(Sql::Database& db, const Deposits::Rules& rules);

// The card's deposit: Da richiedere when it has no row, or its entry belongs to another card.
// Throws StoreError.
Deposits::CardDeposit get(Sql::Database& db, int position, const TScheda& card);
// Gives the card this deposit in one transaction (Da richiedere takes its row away). Nothing is
// written when it is already so. Throws StoreError.
void set(Sql::Database& db, int position, const TScheda& card, const Deposits::CardDeposit& deposit);
// The same, only while the card's deposit in the store is still `loaded` (what the window showed):
// another copy of the program may have changed it meanwhile. Compared and written under the store's
// write lock; when it differs (and is not already ours) nothing is written and the deposit as it is
// now is returned.
std::optional<Deposits::CardDeposit> setIfUnchanged(Sql::Database& db, int position, const TScheda& card,
                                                    const Deposits::CardDeposit& loaded,
                                                    const Deposits::CardDeposit& deposit);

// The deposits of many cards in one query, by position; cards without a row are left out.
QHash<int, Deposits::CardDeposit> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards);

// Every deposit with a row, for a pass over the whole archive (the figures): one query, then find()
// per card.
class All {
public:
    static All load(Sql::Database& db);
    const Deposits::CardDeposit* find(int position, const TScheda& card) const;
    int size() const { return int(m_rows.size()); }
    // Each row by its position, unchecked: the caller reads the card there and asks find().
    template <typename F> void eachPosition(F&& f) const {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            f(it.key(), it->second);
    }

private:
    QHash<int, std::pair<CardLinks::Checks, Deposits::CardDeposit>> m_rows;
};

// The statement that blanks what a card's deposit holds of the customer (the reason it was not
// asked), with the card's entry as ?1: run wherever the card's other rows forget personal data.
inline constexpr const char* ForgetPersonalSql = "UPDATE deposits SET reason = '' WHERE card_id = ?1 AND reason <> ''";

} // namespace DepositStore
