/*
 * Turns the differences between two versions of a card into numbered rows of the history table,
 * reads them back, and blanks the personal values in them when cards are erased or anonymised.
 * Rows hang on the id of a cards entry, which CardLinks finds from a position and the card's
 * content. recordSave does a whole save in one transaction, while append leaves the transaction to
 * its caller. An erase calls forgetBeforeErase ahead of the archive's rewrite; forgetPersonal
 * moves the entries to the erased content. These two and the two sweeps that reach set-aside
 * entries share the Forget statements.
 */
#include "store/History.h"

#include "archive/Rules.h"
#include "customers/CustomerKey.h"
#include "store/CardLinks.h"
#include "store/DepositStore.h"
#include "store/Sqlite.h"

namespace History {

// Decides on raw() but records get(), so two versions with equal raw contents give no entry. The
// entries come out in Campo order and share one time; equal cards give an empty vector, which
// recordSave takes as nothing to write for a card without an entry.
std::vector<Entry> changes(const TScheda& before, const TScheda& after, const QDateTime& when) {
    std::vector<Entry> entries;
    for (int i = 0; i < CampoCount; ++i) {
        const Campo field = Campo(i);
        if (before.raw(field) != after.raw(field))
            entries.push_back({when, i, before.get(field), after.get(field)});
    }
    return entries;
}

// OutcomeField equals CampoCount and so falls to the default: an outcome's label is not personal.
// These five fields are also the ones Forget binds, so a change to either list has to be made in
// both.
bool isPersonal(int field) {
    switch (field) {
    case int(Campo::Dettagli):
    case int(Campo::Contatto):
    case int(Campo::Tel):
    case int(Campo::Email):
    case int(Campo::Note):
        return true;
    default:
        return false;
    }
}

namespace {
// Numbering goes on from the card's highest seq, 0 when it has no rows: after a seq of 7, two
// entries become 8 and 9. The maximum is read before the inserts, so the caller's transaction has
// to cover both.
void appendTo(Sql::Database& db, qint64 id, const std::vector<Entry>& entries) {
    Sql::Statement last = db.prepare("SELECT coalesce(max(seq), 0) FROM history WHERE card_id = ?1");
    last.bind(1, id);
    last.step();
    qint64 seq = last.integer(0);
    Sql::Statement insert =
        db.prepare("INSERT INTO history (card_id, seq, at, field, before, after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const Entry& e : entries) {
        // Only whole seconds are stored, so entries close in time can share the same value; seq is
        // what keeps them in order.
        insert.bind(1, id).bind(2, ++seq).bind(3, e.when.toSecsSinceEpoch()).bind(4, e.field);
        insert.bind(5, e.from).bind(6, e.to).run();
    }
}
} // namespace

void append(Sql::Database& db, int position, const TScheda& card, const std::vector<Entry>& entries) {
    // Leaving before attach keeps an empty list from creating an entry for a card that has none.
    if (entries.empty())
        return;
    appendTo(db, CardLinks::attach(db, position, card), entries);
}

// First settles the card's id, then brings its outcome and health tags in line with the new
// content, and appends last, so that a cleared outcome joins the same batch. The id stays empty
// only for a rewrite with no differing field whose card has no entry; nothing is appended then.
void recordSave(Sql::Database& db, int position, const std::optional<TScheda>& before, const TScheda& after,
                const QDateTime& when) {
    Sql::Transaction transaction(db);
    std::vector<Entry> entries;
    std::optional<qint64> id;
    if (!before) {
        id = CardLinks::attach(db, position, after);
        // The NULL test keeps a creation time that is already recorded.
        db.prepare("UPDATE cards SET created = ?2 WHERE id = ?1 AND created IS NULL")
            .bind(1, *id)
            .bind(2, when.toSecsSinceEpoch())
            .run();
    } else {
        // The entry has to follow the card to its new content first, because find below looks it
        // up by `after`, not by `before`.
        CardLinks::rewritten(db, position, *before, after);
        entries = changes(*before, after, when);
        id = CardLinks::find(db, position, after);
        if (!id && !entries.empty())
            id = CardLinks::attach(db, position, after); // a card older than its history: its entry starts now
    }
    if (id) {
        Sql::Statement s = db.prepare("SELECT outcome FROM outcomes WHERE card_id = ?1");
        s.bind(1, *id);
        if (s.step()) {
            const auto outcome = Outcome(s.integer(0));
            // An outcome that closes the booking stands only while the card is fulfilled. The
            // check runs at each save of a card with an outcome, not only when that field changed.
            if (closesBooking(outcome) && !Rules::fulfilled(after)) {
                db.prepare("DELETE FROM outcomes WHERE card_id = ?1").bind(1, *id).run();
                // Goes from the outcome's label to an empty text. Pushed after the field changes,
                // it takes the last seq of this save.
                entries.push_back({when, OutcomeField, outcomeLabel(outcome), QString()});
            } else if (outcome == Outcome::NonPresentata) {
                // The no-show follows the card's name and day.
                db.prepare("UPDATE outcomes SET customer = ?2, day = ?3 WHERE card_id = ?1")
                    .bind(1, *id)
                    .bind(2, CustomerKey::ofName(after.raw(Campo::Contatto)))
                    .bind(3, Outcomes::dayOf(after))
                    .run();
            }
        }
        // A booking's health tags follow its name, for the erase of its customer.
        if (before && before->raw(Campo::Contatto) != after.raw(Campo::Contatto)) {
            const QByteArray customer = CustomerKey::ofCustomer(after.raw(Campo::Contatto));
            Sql::Statement tags = db.prepare("UPDATE card_tags SET customer = ?2 WHERE card_id = ?1 AND health <> 0");
            tags.bind(1, *id);
            // A customer without a key is stored as NULL, which no comparison by `=` matches,
            // rather than as an empty key that several cards could share.
            if (customer.isEmpty())
                tags.bindNull(2);
            else
                tags.bind(2, customer);
            tags.run();
        }
        // For a new card the list is empty unless an outcome was cleared; appendTo then only reads
        // the highest seq.
        appendTo(db, *id, entries);
    }
    transaction.commit();
}

namespace {
// The statements that make a card's rows forget its personal data. Rows already blank are not
// written again (an erase's last step finds most of them so, blanked before its archive writes).
struct Forget {
    // Prepares the four statements once, so that a pass over many cards only binds ids. The
    // conditions on blank history and outcome rows also keep the counts true: rows blanked by an
    // earlier run add nothing.
    explicit Forget(Sql::Database& db)
        : db(db), blank(db.prepare("UPDATE history SET before = '', after = '' WHERE card_id = ?1 "
                                   "AND field IN (?2, ?3, ?4, ?5, ?6) AND (before <> '' OR after <> '')")),
          outcome(db.prepare("UPDATE outcomes SET reason = '', customer = NULL "
                             "WHERE card_id = ?1 AND (reason <> '' OR customer IS NOT NULL)")),
          deposit(db.prepare(DepositStore::ForgetPersonalSql)),
          health(db.prepare("DELETE FROM card_tags WHERE card_id = ?1 AND health <> 0")) {}
    // Returns how many rows changed.
    int run(qint64 id) {
        blank.bind(1, id)
            .bind(2, int(Campo::Dettagli))
            .bind(3, int(Campo::Contatto))
            .bind(4, int(Campo::Tel))
            .bind(5, int(Campo::Email))
            .bind(6, int(Campo::Note))
            .run();
        // changes() speaks of the latest statement only, so each count is taken before the next
        // statement runs.
        const int blanked = db.changes();
        outcome.bind(1, id).run();
        const int outcomes = db.changes();
        deposit.bind(1, id).run();
        const int deposits = db.changes();
        health.bind(1, id).run(); // a booking's health tags (a coeliac guest) go; its other tags stay
        // The last changes() is that of the tags: 3 history rows, 1 outcome, no deposit and 2 tags
        // give 6.
        return blanked + outcomes + deposits + db.changes();
    }
    // Held by reference: the database has to outlive this object.
    Sql::Database& db;
    Sql::Statement blank;
    Sql::Statement outcome;
    Sql::Statement deposit;
    Sql::Statement health;
};
} // namespace

// Reads the entries at the listed positions in one query, then writes only for cards whose content
// matches their entry. card_check is left alone and the erased card's check goes into next_check,
// so the entry can be recognised whether or not the archive's rewrite takes place.
std::vector<int> forgetBeforeErase(Sql::Database& db, const std::vector<std::pair<int, const TScheda*>>& cards,
                                   TScheda (*eraseOf)(const TScheda&)) {
    std::vector<int> marked;
    if (cards.empty())
        return marked;
    // The batch's entries in use, in one query: most erased cards have none, and then nothing is written.
    QHash<int, std::pair<qint64, CardLinks::Checks>> entries; // position -> id, checks
    {
        std::vector<std::pair<int, qint64>> positions;
        positions.reserve(cards.size());
        for (const auto& [position, card] : cards)
            positions.emplace_back(position, 0);
        // An entry without a pending mark gets the same check twice: 10 and NULL read as {10, 10},
        // while 10 and 25 stay {10, 25}.
        Sql::Statement s =
            db.prepare("SELECT c.position, c.id, c.card_check, coalesce(c.next_check, c.card_check) "
                       "FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0");
        s.bind(1, CardLinks::positionList(positions));
        while (s.step())
            entries.insert(int(s.integer(0)), {s.integer(1), {s.integer(2), s.integer(3)}});
    }
    if (entries.isEmpty())
        return marked;
    Sql::Transaction transaction(db);
    // As CardLinks::mark: only an entry whose card is `before` as this program last wrote it.
    Sql::Statement mark = db.prepare("UPDATE cards SET next_check = ?3 WHERE id = ?1 AND card_check = ?2");
    Forget forget(db);
    for (const auto& [position, card] : cards) {
        const auto entry = entries.constFind(position);
        const qint64 from = CardLinks::checkOf(*card);
        // No entry at this position, or one that belongs to other content: its rows are not this
        // card's to blank.
        if (entry == entries.cend() || !entry->second.match(from))
            continue;
        const qint64 to = CardLinks::checkOf(eraseOf(*card));
        // Equal checks mean that erasing leaves the card's check as it is, so no mark is needed;
        // its rows still have to forget.
        if (to != from) {
            mark.bind(1, entry->first).bind(2, from).bind(3, to).run();
            // The update finds no row when card_check is not `from`. Such an entry is not reported
            // for unmarking, but its rows forget all the same.
            if (db.changes() > 0)
                marked.push_back(position);
        }
        forget.run(entry->first);
    }
    transaction.commit();
    return marked;
}

// Each card is passed with the content its entry is matched on; the check of its erased form then
// becomes the entry's own. Cards without a matching entry are passed over.
void forgetPersonal(Sql::Database& db, const std::vector<std::pair<int, const TScheda*>>& cards,
                    TScheda (*eraseOf)(const TScheda&)) {
    // Only cards with an entry have anything here: the entries in use are read once, not looked up
    // card by card (anonymising goes over hundreds of thousands).
    QHash<int, std::pair<qint64, CardLinks::Checks>> entries; // position -> id, checks
    {
        Sql::Statement s = db.prepare(
            "SELECT position, id, card_check, coalesce(next_check, card_check) FROM cards WHERE set_aside = 0");
        // Rows whose stored position does not convert to a valid one are left out.
        while (s.step())
            if (const auto position = CardLinks::positionOf(s.integer(0)))
                entries.insert(*position, {s.integer(1), {s.integer(2), s.integer(3)}});
    }
    if (entries.isEmpty())
        return;
    Sql::Transaction transaction(db);
    // Clearing next_check ends the mark set by forgetBeforeErase: checks 10 and 25, with 25 for
    // the erased card, become 25 and NULL.
    Sql::Statement follow = db.prepare("UPDATE cards SET card_check = ?2, next_check = NULL WHERE id = ?1");
    Forget forget(db);
    for (const auto& [position, card] : cards) {
        const auto entry = entries.constFind(position);
        if (entry == entries.cend() || !entry->second.match(CardLinks::checkOf(*card)))
            continue;
        follow.bind(1, entry->first).bind(2, CardLinks::checkOf(eraseOf(*card))).run();
        forget.run(entry->first);
    }
    transaction.commit();
}

// Gathers all matches first and writes afterwards, so no row is changed while a query is still
// reading it. Set-aside entries are collected by id and forgotten whole; for entries in use each
// row is remembered with the side that matched.
int forgetTraces(Sql::Database& db, const Traces& traces, const QList<qint64>& keep) {
    // The comparison is made here and not in SQL because history keeps the texts as written, while
    // names and telephones are compared by their computed keys.
    const auto holds = [&](int field, const QString& value) {
        if (value.trimmed().isEmpty())
            return false;
        switch (field) {
        case int(Campo::Contatto):
            // Without the test for an empty name, a value that gives an empty key would match a
            // customer who has none.
            return !traces.name.isEmpty() && CustomerKey::ofName(value) == traces.name;
        case int(Campo::Tel): {
            const QByteArray phone = CustomerKey::ofPhone(value);
            return !phone.isEmpty() && traces.phones.contains(phone);
        }
        case int(Campo::Email):
            return traces.emails.contains(value.trimmed(), Qt::CaseInsensitive);
        default:
            return false;
        }
    };
    struct Held {
        qint64 id, seq;
        bool before, after;
    };
    std::vector<Held> inUse;
    QList<qint64> setAside;
    {
        Sql::Statement s = db.prepare(
            "SELECT h.card_id, h.seq, h.field, h.before, h.after, c.set_aside FROM history AS h "
            "JOIN cards AS c ON c.id = h.card_id WHERE h.field IN (?1, ?2, ?3) AND (h.before <> '' OR h.after <> '')");
        s.bind(1, int(Campo::Contatto)).bind(2, int(Campo::Tel)).bind(3, int(Campo::Email));
        while (s.step()) {
            const qint64 id = s.integer(0);
            const int field = int(s.integer(2));
            const bool before = holds(field, s.text(3)), after = holds(field, s.text(4));
            if ((!before && !after) || keep.contains(id))
                continue;
            if (s.integer(5) != 0) {
                // One entry can match in several rows; its id is listed once, so Forget runs once
                // for it.
                if (!setAside.contains(id))
                    setAside << id;
            } else {
                inUse.push_back({id, s.integer(1), before, after});
            }
        }
    }
    // A name that never changed is in no history row, since a new card's fields are not written
    // out. The no-show's customer key finds those entries.
    if (!traces.name.isEmpty()) {
        Sql::Statement s = db.prepare("SELECT o.card_id FROM outcomes AS o JOIN cards AS c ON c.id = o.card_id "
                                      "WHERE c.set_aside <> 0 AND o.customer = ?1");
        s.bind(1, traces.name);
        while (s.step())
            if (!setAside.contains(s.integer(0)) && !keep.contains(s.integer(0)))
                setAside << s.integer(0);
    }
    if (inUse.empty() && setAside.isEmpty())
        return 0;
    int changed = 0;
    Sql::Transaction transaction(db);
    Forget forget(db);
    for (qint64 id : std::as_const(setAside))
        changed += forget.run(id);
    // Each side is blanked on its own: when a name went from this customer to another, `before` is
    // emptied and `after` stays.
    Sql::Statement blank = db.prepare("UPDATE history SET before = CASE WHEN ?3 THEN '' ELSE before END, "
                                      "after = CASE WHEN ?4 THEN '' ELSE after END WHERE card_id = ?1 AND seq = ?2");
    for (const Held& h : inUse) {
        blank.bind(1, h.id).bind(2, h.seq).bind(3, int(h.before)).bind(4, int(h.after)).run();
        changed += db.changes();
    }
    transaction.commit();
    return changed;
}

// An unknown creation time counts as 0, hence as old. The limit itself still protects: with a
// limit of 1000, a last change at 999 lets the entry be forgotten, one at 1000 keeps it.
int forgetSetAsideBefore(Sql::Database& db, const QDateTime& limit) {
    std::vector<qint64> ids;
    {
        Sql::Statement s =
            db.prepare("SELECT c.id FROM cards AS c WHERE c.set_aside <> 0 AND coalesce(c.created, 0) < ?1 "
                       "AND NOT EXISTS (SELECT 1 FROM history AS h WHERE h.card_id = c.id AND h.at >= ?1) "
                       "AND NOT EXISTS (SELECT 1 FROM outcomes AS o WHERE o.card_id = c.id AND o.at >= ?1)");
        s.bind(1, limit.toSecsSinceEpoch());
        while (s.step())
            ids.push_back(s.integer(0));
    }
    if (ids.empty())
        return 0;
    int changed = 0;
    Sql::Transaction transaction(db);
    Forget forget(db);
    // Counts entries, not rows: five changed rows add 1, an entry already blank adds 0.
    for (qint64 id : ids)
        changed += forget.run(id) > 0 ? 1 : 0;
    transaction.commit();
    return changed;
}

std::vector<Entry> of(Sql::Database& db, int position, const TScheda& card) {
    std::vector<Entry> entries;
    const auto id = CardLinks::find(db, position, card);
    if (!id)
        return entries;
    // Sorted by seq and not by time, since the changes of one save share the same second.
    Sql::Statement s = db.prepare("SELECT at, field, before, after FROM history WHERE card_id = ?1 ORDER BY seq");
    s.bind(1, *id);
    while (s.step())
        entries.push_back({QDateTime::fromSecsSinceEpoch(s.integer(0)), int(s.integer(1)), s.text(2), s.text(3)});
    return entries;
}

std::optional<QDateTime> createdOf(Sql::Database& db, int position, const TScheda& card) {
    const auto id = CardLinks::find(db, position, card);
    if (!id)
        return std::nullopt;
    // A NULL creation time is filtered out here; read as an integer it would turn into a date in
    // 1970.
    Sql::Statement s = db.prepare("SELECT created FROM cards WHERE id = ?1 AND created IS NOT NULL");
    s.bind(1, *id);
    if (!s.step())
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(s.integer(0));
}

QHash<int, QDateTime> createdOf(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards) {
    QHash<int, QDateTime> found;
    // The columns start with the position and the two checks, as in the other queries on entries
    // in use; the callback reads only the creation time, at index 3.
    CardLinks::eachCurrent(db, cards,
                           "SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), c.created "
                           "FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0 "
                           "WHERE c.created IS NOT NULL",
                           [&](int position, Sql::Statement& s) {
                               found.insert(position, QDateTime::fromSecsSinceEpoch(s.integer(3)));
                           });
    return found;
}

} // namespace History
