#pragma once
#include "archive/TScheda.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A card's history in the store: every save by this program and every outcome change appends what
// changed, field by field, from what to what. A new card is not written out field by field: its
// entry records when it was created.
namespace History {

// Which field changed: a card's field (its Campo), or the outcome.
inline constexpr int OutcomeField = CampoCount;

struct Entry {
    QDateTime when;
    int field = 0; // int(Campo) or OutcomeField
    QString from;
    QString to;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// The fields that differ between two versions of a card, as their stored texts.
std::vector<Entry> changes(const TScheda& before, const TScheda& after, const QDateTime& when);

// The fields whose old values are personal data (erased and anonymised with the card).
bool isPersonal(int field);

// The program wrote the card at position: a new card (no before) or a rewrite of `before`, at `when`.
// The card's entry follows it, a new card's creation time is recorded, what changed is appended;
// unticking Impegno assolto clears an outcome that had ticked it. One transaction. Throws StoreError.
void recordSave(Sql::Database& db, int position, const std::optional<TScheda>& before, const TScheda& after,
                const QDateTime& when);

// Appends entries to the card's history (its entry made when it has none). Throws StoreError; call
// inside a transaction when it goes with other rows.
void append(Sql::Database& db, int position, const TScheda& card, const std::vector<Entry>& entries);

// The card's history, oldest first; empty when it has none or its entry belongs to another card.
std::vector<Entry> of(Sql::Database& db, int position, const TScheda& card);

// The cards were rewritten with their personal fields erased (eraseOf gives each card as erased):
// their entries follow them, the personal fields' old values in their histories and the reasons of
// their outcomes are blanked, their no-shows no longer name the customer and their health tags go.
// One transaction.
void forgetPersonal(Sql::Database& db, const std::vector<std::pair<int, const TScheda*>>& cards,
                    TScheda (*eraseOf)(const TScheda&));

// Before the cards an erase lists are rewritten with their personal fields erased (eraseOf gives
// each card as it will be written): in one transaction their entries are marked for the erased card
// (as CardLinks::mark) and their rows forget the personal data as forgetPersonal does, so that a
// program stopped, or a store failing, after the archive's write leaves the rows with the erased card
// and nothing of what was erased in them. Only the cards' entries in use are read. Returns the
// positions whose entries were marked (for unmarking, should the rewrite not happen). Throws StoreError.
std::vector<int> forgetBeforeErase(Sql::Database& db, const std::vector<std::pair<int, const TScheda*>>& cards,
                                   TScheda (*eraseOf)(const TScheda&));

// What identifies a customer's values in rows that are not their cards' own: the name's key
// (CustomerKey::ofName), their telephones' keys (CustomerKey::ofPhone) and their e-mail addresses.
struct Traces {
    QByteArray name;
    QList<QByteArray> phones;
    QStringList emails;
};

// A customer's data erased: every history row that still holds one of their values goes, set aside or
// not. An entry set aside (its card no longer in the archive as it was) that holds any of them, or
// whose no-show names the customer, forgets every personal value and its outcome's reason; an entry in
// use (another card, whose history remembers the customer's name, telephone or address) loses just
// those values. The entries in `keep` (the customer's cards not erased) are left whole. One
// transaction; returns how many rows changed. Throws StoreError.
int forgetTraces(Sql::Database& db, const Traces& traces, const QList<qint64>& keep);

// Anonymising: the entries set aside with nothing recorded (creation, changes, outcome) from `limit` on
// forget their personal values and their outcomes' reasons, as the old cards in use do. One
// transaction; returns how many entries changed. Throws StoreError.
int forgetSetAsideBefore(Sql::Database& db, const QDateTime& limit);

// When the card was created (recorded at its first save from this version on); none when unknown.
std::optional<QDateTime> createdOf(Sql::Database& db, int position, const TScheda& card);
// The same for many cards in one query, by position; cards without a known time are left out.
QHash<int, QDateTime> createdOf(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards);

} // namespace History
