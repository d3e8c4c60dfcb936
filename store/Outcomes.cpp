/*
 * Keeps what became of each booking in one row per stored card, and tells the counts which
 * bookings to pass over. Single-card calls go from position and card through CardLinks to the
 * card's id, then read or write its row; a change of outcome goes into the history in the same
 * transaction. The loaders for many cards read position, checks and outcome in one query. The
 * loaded tables compare those checks with the card handed in before they answer, so a row never
 * speaks for a different card at the same position.
 */
#include "store/Outcomes.h"

#include "archive/Formats.h"
#include "customers/CustomerKey.h"
#include "store/History.h"
#include "store/Profiles.h"
#include "store/Sqlite.h"
#include "store/Store.h"

#include <QFileInfo>

#include <algorithm>

// None counts as well: a booking nobody has marked still takes its covers. LeftOut::load asks for
// the same split in SQL as outcome >= 3, so the two must change together.
bool countsInCovers(Outcome outcome) {
    return outcome != Outcome::NonPresentata && outcome != Outcome::Annullata;
}

bool closesBooking(Outcome outcome) {
    return outcome == Outcome::Arrivata || outcome == Outcome::NonPresentata || outcome == Outcome::Annullata;
}

// None, and a value outside the enum, give an empty text, which the history then shows as the old
// or new side of a change.
QString outcomeLabel(Outcome outcome) {
    switch (outcome) {
    case Outcome::None:
        break;
    case Outcome::Confermata:
        return QStringLiteral("Confermata");
    case Outcome::Arrivata:
        return QStringLiteral("Arrivata");
    case Outcome::NonPresentata:
        return QStringLiteral("Non presentata");
    case Outcome::Annullata:
        return QStringLiteral("Annullata");
    }
    return {};
}

namespace Outcomes {

namespace {
// The enum's numbers are the stored ones, so reordering its names would change what saved rows
// mean. 0, 5 or a negative number reads as None.
Outcome fromColumn(qint64 value) {
    return value >= 1 && value <= 4 ? Outcome(value) : Outcome::None;
}

// Expects outcome, reason and time side by side from column `first`: 0 in get(), 3 in the queries
// that put the position and two checks in front.
CardOutcome rowOf(Sql::Statement& s, int first) {
    return {fromColumn(s.integer(first)), s.text(first + 1), QDateTime::fromSecsSinceEpoch(s.integer(first + 2))};
}
void writeRow(Sql::Database& db, qint64 id, const TScheda& card, Outcome outcome, const QString& reason,
              const QDateTime& when) {
    // None is kept as the absence of a row, so clearing an outcome deletes it.
    if (outcome == Outcome::None) {
        db.prepare("DELETE FROM outcomes WHERE card_id = ?1").bind(1, id).run();
        return;
    }
    Sql::Statement s = db.prepare("INSERT OR REPLACE INTO outcomes (card_id, outcome, reason, at, customer, day) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, id).bind(2, int(outcome)).bind(3, outcome == Outcome::Annullata ? reason : QString());
    s.bind(4, when.toSecsSinceEpoch());
    // Only a no-show carries the customer's key and the day. noShowsOf() counts by key without
    // looking at the outcome, so replacing the row with another outcome must empty both columns to
    // take it out of the count.
    if (outcome == Outcome::NonPresentata)
        s.bind(5, CustomerKey::ofName(card.raw(Campo::Contatto))).bind(6, dayOf(card));
    else
        s.bindNull(5).bindNull(6);
    s.run();
}
} // namespace

qint64 dayOf(const TScheda& card) {
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    // With 0 for an unreadable date, the no-show still counts in the customer's total but falls
    // before the start of a recent period.
    return date ? dayNumber(*date) : 0;
}

qint64 dayNumber(QDate date) {
    // 9 March 2024 becomes 20240000 + 300 + 9 = 20240309. Month and day have two digits each, so
    // comparing the numbers compares the dates.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

CardOutcome get(Sql::Database& db, int position, const TScheda& card) {
    const auto id = CardLinks::find(db, position, card);
    // A card without an entry and an entry without an outcome both come back as a default
    // CardOutcome; callers cannot tell them apart.
    if (!id)
        return {};
    Sql::Statement s = db.prepare("SELECT outcome, reason, at FROM outcomes WHERE card_id = ?1");
    s.bind(1, *id);
    return s.step() ? rowOf(s, 0) : CardOutcome{};
}

namespace {
// The write itself, inside the caller's transaction, over `old` (the row as it is now).
void setOver(Sql::Database& db, const CardOutcome& old, int position, const TScheda& card, Outcome outcome,
             const QString& reason, const QDateTime& when) {
    // The reason is dropped before comparing, as writeRow() drops it, so a reason passed along
    // with Arrivata does not look like a change.
    const QString newReason = outcome == Outcome::Annullata ? reason : QString();
    if (old.outcome == outcome && old.reason == newReason)
        return;
    // Clearing a card that has no entry stops here, before attach() is asked for one.
    if (outcome == Outcome::None && !CardLinks::find(db, position, card))
        return;
    const qint64 id = CardLinks::attach(db, position, card);
    writeRow(db, id, card, outcome, newReason, when);
    // A new reason for the same outcome rewrites the row and its time but adds nothing to the
    // history, which records outcomes only.
    if (old.outcome != outcome)
        History::append(db, position, card,
                        {{when, History::OutcomeField, outcomeLabel(old.outcome), outcomeLabel(outcome)}});
}
} // namespace

void set(Sql::Database& db, int position, const TScheda& card, Outcome outcome, const QString& reason,
         const QDateTime& when) {
    // The old outcome is read inside the transaction, so the history's "before" is the value this
    // write replaces.
    Sql::Transaction transaction(db);
    setOver(db, get(db, position, card), position, card, outcome, reason, when);
    transaction.commit();
}

bool sameChoice(const CardOutcome& a, const CardOutcome& b) {
    // Qt holds a null and an empty string equal, so an empty reason read from the store matches a
    // QString() made here.
    return a.outcome == b.outcome && a.reason == b.reason;
}

std::optional<CardOutcome> setIfUnchanged(Sql::Database& db, int position, const TScheda& card,
                                          const CardOutcome& loaded, Outcome outcome, const QString& reason,
                                          const QDateTime& when) {
    Sql::Transaction transaction(db); // the write lock first: nobody changes the row between look and write
    const CardOutcome now = get(db, position, card);
    // Say the window loaded Confermata and now sets Arrivata. If the store already says Arrivata
    // there is no conflict, and setOver() finds nothing to write. If it says Annullata, that
    // outcome is returned and the transaction ends without a commit.
    const bool alreadyOurs = sameChoice(now, {outcome, outcome == Outcome::Annullata ? reason : QString(), {}});
    if (!sameChoice(now, loaded) && !alreadyOurs)
        return now;
    setOver(db, now, position, card, outcome, reason, when);
    transaction.commit();
    return std::nullopt;
}

QHash<int, CardOutcome> of(Sql::Database& db, const std::vector<CardRef>& cards) {
    QHash<int, CardOutcome> found;
    // The first three columns are the position and the two checks for CardLinks, so the outcome
    // starts at column 3. Where next_check is null, card_check stands in for it and both checks
    // are equal.
    CardLinks::eachCurrent(db, cards,
                           "SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), o.outcome, "
                           "o.reason, o.at "
                           "FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0 "
                           "JOIN outcomes AS o ON o.card_id = c.id",
                           [&](int position, Sql::Statement& s) { found.insert(position, rowOf(s, 3)); });
    return found;
}

// Takes the rows as stored, without seeing any card; find() does the matching later, when a card
// is at hand.
All All::load(Sql::Database& db) {
    All all;
    Sql::Statement s = db.prepare("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), o.outcome, "
                                  "o.reason, o.at "
                                  "FROM outcomes AS o JOIN cards AS c ON c.id = o.card_id WHERE c.set_aside = 0");
    while (s.step())
        if (const auto position = CardLinks::positionOf(s.integer(0)))
            all.m_rows.insert(*position, {{s.integer(1), s.integer(2)}, rowOf(s, 3)});
    return all;
}

const CardOutcome* All::find(int position, const TScheda& card) const {
    // The position is looked up first, so the card's check is worked out only where a row exists.
    // The pointer returned points into m_rows and lasts only as long as this object keeps that
    // entry.
    const auto it = m_rows.constFind(position);
    if (it == m_rows.cend() || !it->first.match(CardLinks::checkOf(card)))
        return nullptr;
    return &it->second;
}

Outcome All::of(int position, const TScheda& card) const {
    const CardOutcome* found = find(position, card);
    return found ? found->outcome : Outcome::None;
}

LeftOut LeftOut::load(Sql::Database& db) {
    LeftOut out;
    // From the few rows left out (their own index) to their cards; CROSS JOIN keeps that order.
    static_assert(int(Outcome::NonPresentata) == 3 && int(Outcome::Annullata) == 4);
    // The 3 in the query is NonPresentata; the assertion above stops the build if the enum's
    // numbers move away from it.
    Sql::Statement s = db.prepare("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), o.outcome "
                                  "FROM outcomes AS o CROSS JOIN cards AS c ON c.id = o.card_id "
                                  "WHERE o.outcome >= 3 AND c.set_aside = 0");
    while (s.step()) {
        // A value no outcome has (a hand-edited store) leaves nothing out, as it shows as none; a
        // position no card can have reaches no card.
        const auto position = CardLinks::positionOf(s.integer(0));
        const Outcome outcome = fromColumn(s.integer(3));
        if (!position || countsInCovers(outcome))
            continue;
        out.m_rows.push_back({*position, {s.integer(1), s.integer(2)}, outcome});
    }
    // find() searches by halves and needs this order, and the largest position is then simply the
    // last one.
    std::sort(out.m_rows.begin(), out.m_rows.end(), [](const Row& a, const Row& b) { return a.position < b.position; });
    // One bit per position up to the last row's, within a bound: a stray position far beyond any
    // archive is found by its look-up alone.
    constexpr quint32 Bound = 1u << 26; // 8 MB of bits
    if (!out.m_rows.empty()) {
        const quint32 last = quint32(out.m_rows.back().position);
        // If the last position is 130, there are 131 bits in (131 + 63) / 64 = 3 words, and
        // position 130 is bit 2 of word 2. The cast to unsigned comes before the + 1, so even the
        // largest int does not overflow.
        out.m_bitCount = std::min(last + 1, Bound);
        // Rows past the bound have no bit, so this flag makes counts() look up every position
        // beyond the bits instead of taking it as counting.
        out.m_beyondBits = last >= Bound;
        out.m_bits.assign((out.m_bitCount + 63) / 64, 0);
        for (const Row& r : out.m_rows)
            if (quint32(r.position) < out.m_bitCount)
                out.m_bits[quint32(r.position) >> 6] |= quint64(1) << (quint32(r.position) & 63);
    }
    return out;
}

const LeftOut::Row* LeftOut::find(int position) const {
    // Finds the first row not below the position, which may belong to a higher one; hence the test
    // for equality.
    const auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), position, [](const Row& r, int p) { return r.position < p; });
    return it != m_rows.end() && it->position == position ? &*it : nullptr;
}

bool LeftOut::countsListed(int position, const TScheda& card) const {
    const Row* row = find(position);
    // A set bit only says that the position has a row. The card still counts when the row's checks
    // belong to another card.
    return !row || !row->checks.match(CardLinks::checkOf(card));
}

LeftOut LeftOut::loadFrom(const QString& folder) {
    // Without a store file every card counts, and no Store is opened to find that out.
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return {};
    try {
        Store store(folder, Store::Need::Read, 250);
        return store.canRead() ? load(store.db()) : LeftOut();
    } catch (const Sql::Error&) {
        return {};
    }
}

Outcome LeftOut::outcomeOf(int position, const TScheda& card) const {
    // counts() is false only after countsListed() has found a row at this position, so find()
    // cannot return null here.
    return counts(position, card) ? Outcome::None : find(position)->outcome;
}

QStringList customerWarnings(Sql::Database& db, const QString& name, QDate today) {
    QStringList lines;
    const QString shown = name.simplified();
    const QByteArray key = CustomerKey::ofCustomer(name);
    // A name that gives no key cannot be looked up, so it gets no warnings.
    if (key.isEmpty())
        return lines;
    // The bookings' own days are compared, not when they were marked: on 10 March 2025 those from
    // 10 March 2024 on count, that day included.
    const int recent = noShowsOf(db, key, today.addMonths(-12)).since;
    if (recent >= 2)
        lines << QStringLiteral("%1 non si è presentato %2 volte negli ultimi 12 mesi.").arg(shown).arg(recent);
    const CustomerProfile profile = Profiles::get(db, key);
    if (profile.refuse)
        lines
            << (profile.refuseNote.isEmpty()
                    ? QStringLiteral("%1 è segnato da non accettare.").arg(shown)
                    : QStringLiteral("%1 è segnato da non accettare: %2").arg(shown, profile.refuseNote.simplified()));
    return lines;
}

NoShows noShowsOf(Sql::Database& db, const QByteArray& customerKey, QDate since) {
    // Each comparison of days gives 1 or 0, so the sum counts the recent ones: days 20240105,
    // 20240420 and 0 against 20240310 give a total of 3 and 1 since. A count without grouping
    // yields a row even when nothing matches; the sum is then null, and coalesce makes it 0.
    Sql::Statement s = db.prepare("SELECT count(*), coalesce(sum(o.day >= ?2), 0) FROM outcomes AS o "
                                  "JOIN cards AS c ON c.id = o.card_id AND c.set_aside = 0 WHERE o.customer = ?1");
    s.bind(1, customerKey).bind(2, dayNumber(since));
    s.step();
    return {int(s.integer(0)), int(s.integer(1))};
}

void eachKnown(Sql::Database& db, const std::function<void(const KnownCard&)>& row) {
    // The left join keeps cards that have only a creation time.
    Sql::Statement s =
        db.prepare("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), o.outcome, c.created "
                   "FROM cards AS c "
                   "LEFT JOIN outcomes AS o ON o.card_id = c.id "
                   "WHERE c.set_aside = 0 AND (o.outcome IS NOT NULL OR c.created IS NOT NULL) ORDER BY c.position");
    while (s.step()) {
        KnownCard k;
        k.position = s.integer(0);
        k.checks = {s.integer(1), s.integer(2)};
        // The number is passed on as stored, not through fromColumn(), so the receiver may meet
        // values outside 1 to 4. A null stays an empty optional, distinct from a stored 0.
        if (!s.isNull(3))
            k.outcome = s.integer(3);
        if (!s.isNull(4))
            k.created = s.integer(4);
        row(k);
    }
}

} // namespace Outcomes
