#pragma once
#include "archive/TScheda.h"
#include "store/CardLinks.h"
#include "store/Connection.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What became of a booking. The card's own tick (Impegno assolto) stays as it is; this is kept in the
// store beside it.
enum class Outcome { None, Confermata, Arrivata, NonPresentata, Annullata };

// Cancelled and no-show bookings take no covers and no tables: every count of covers, tables and
// reminders asks this one question.
bool countsInCovers(Outcome outcome);
// Arrivata, Non presentata and Annullata close the booking: they tick Impegno assolto.
bool closesBooking(Outcome outcome);
// The word shown for it: "Confermata", "Arrivata", "Non presentata", "Annullata"; empty for None.
QString outcomeLabel(Outcome outcome);

struct CardOutcome {
    Outcome outcome = Outcome::None;
    QString reason; // why it was cancelled (Annullata only; may be empty)
    QDateTime time; // when it was set
    friend bool operator==(const CardOutcome&, const CardOutcome&) = default;
};

namespace Outcomes {

// A card's position and its check (CardLinks::checkOf), for the look-ups of many cards at once.
using CardRef = std::pair<int, qint64>;

// The card's outcome (None when it has none, or its entry belongs to another card). Throws StoreError.
CardOutcome get(Sql::Database& db, int position, const TScheda& card);
// Gives the card this outcome (None clears it) at `when`, and appends the change to its history, in
// one transaction. Nothing is written when the outcome and reason are already these. Throws StoreError.
void set(Sql::Database& db, int position, const TScheda& card, Outcome outcome, const QString& reason,
         const QDateTime& when);

// The same, only while the card's outcome in the store is still `loaded` (what the window showed when it
// read it): another copy of the program may have changed it meanwhile. Compared and written under the
// store's write lock. When it differs nothing is written and the outcome as it is now is returned.
// The time of setting is not compared, and a store that already holds ours asks nothing: nothing of
// theirs would be lost.
std::optional<CardOutcome> setIfUnchanged(Sql::Database& db, int position, const TScheda& card,
                                          const CardOutcome& loaded, Outcome outcome, const QString& reason,
                                          const QDateTime& when);
// Same outcome and reason.
bool sameChoice(const CardOutcome& a, const CardOutcome& b);

// The outcomes of many cards in one query, by position; cards without one are left out.
QHash<int, CardOutcome> of(Sql::Database& db, const std::vector<CardRef>& cards);
// The same for any list of items with .position and .card (a day's cards, a customer's cards).
template <typename Cards> QHash<int, CardOutcome> ofCards(Sql::Database& db, const Cards& cards) {
    std::vector<CardRef> refs;
    refs.reserve(cards.size());
    for (const auto& c : cards)
        refs.emplace_back(c.position, CardLinks::checkOf(c.card));
    return of(db, refs);
}

// Every outcome in use, for a pass over the whole archive (statistics): one query, then of() per card.
class All {
public:
    static All load(Sql::Database& db);
    // The outcome of the card at position, None unless its entry matches the card.
    Outcome of(int position, const TScheda& card) const;
    const CardOutcome* find(int position, const TScheda& card) const;
    int size() const { return int(m_rows.size()); }

private:
    QHash<int, std::pair<CardLinks::Checks, CardOutcome>> m_rows; // position -> the entry's checks, outcome
};

// The cards that take no covers and no tables (cancelled, no-show), for a pass over many cards: every
// count of covers, tables, free tables and reminders asks counts() of each card. Loaded in one query.
class LeftOut {
public:
    LeftOut() = default;
    static LeftOut load(Sql::Database& db);
    // From the store in the folder; empty (every card counts) when there is none or it cannot be read.
    static LeftOut loadFrom(const QString& folder);
    // Asked of every card of the archive: a bit per position answers most of them; only a card at a
    // position with a row left out is looked up and checked against it.
    bool counts(int position, const TScheda& card) const {
        const quint32 p = quint32(position);
        if (p < m_bitCount ? !(m_bits[p >> 6] >> (p & 63) & 1) : !m_beyondBits)
            return true;
        return countsListed(position, card);
    }
    // The outcome that leaves the card out, or None.
    Outcome outcomeOf(int position, const TScheda& card) const;
    bool isEmpty() const { return m_rows.empty(); }
    int size() const { return int(m_rows.size()); }

private:
    struct Row {
        int position;
        CardLinks::Checks checks; // of the card left out
        Outcome outcome;
    };
    const Row* find(int position) const;
    bool countsListed(int position, const TScheda& card) const;
    std::vector<Row> m_rows;     // by position
    std::vector<quint64> m_bits; // a bit for each position with a row, up to a bound
    quint32 m_bitCount = 0;
    bool m_beyondBits = false; // some row's position lies past the bits
};

// A customer's no-shows (key: CustomerKey::ofName of the name): all of them, and those of bookings
// dated from `since` on. One indexed look-up.
struct NoShows {
    int total = 0;
    int since = 0;
};
NoShows noShowsOf(Sql::Database& db, const QByteArray& customerKey, QDate since);

// What the save's question adds about the customer named: two or more no-shows of bookings in the
// last 12 months, and a customer marked not to be accepted (with the note). Empty when nothing.
QStringList customerWarnings(Sql::Database& db, const QString& name, QDate today);

// Each card in use that the store knows an outcome or a creation of, in position order, for the
// figures: its entry's checks, its outcome as stored and when it was written down (seconds since the
// epoch); none where the store holds none. Throws StoreError.
struct KnownCard {
    qint64 position = 0;
    CardLinks::Checks checks;
    std::optional<qint64> outcome;
    std::optional<qint64> created;
};
void eachKnown(Sql::Database& db, const std::function<void(const KnownCard&)>& row);

// A day as the store keeps it on no-shows: yyyymmdd; a card's arrival day (0 when it cannot be read).
qint64 dayNumber(QDate date);
qint64 dayOf(const TScheda& card);

} // namespace Outcomes
