/*
 * Keeps the deposit rules as JSON in a single row, and each booking's deposit as a row on the
 * card's entry, found or made through CardLinks. set() and setIfUnchanged() open the transaction,
 * read the present row inside it and leave the writing to setOver(). Reading goes by one card, by
 * a list of cards or by the whole table, and all three decode through rowOf(), so their columns
 * must keep the same order.
 */
#include "store/DepositStore.h"

#include "service/DepositsJson.h"
#include "store/Sqlite.h"

#include <QJsonDocument>

namespace DepositStore {

namespace {
using Deposits::CardDeposit;
using Deposits::State;

// NULL stands for no moment, the counterpart of bindMoment(). Times are kept in whole seconds, so
// milliseconds do not survive a save.
QDateTime moment(Sql::Statement& s, int column) {
    return s.isNull(column) ? QDateTime() : QDateTime::fromSecsSinceEpoch(s.integer(column));
}

// The columns state, cents, asked_at, paid_at, reason, at from `first` on. A state no deposit has
// (a hand-edited store) reads as still to ask.
CardDeposit rowOf(Sql::Statement& s, int first) {
    CardDeposit d;
    const qint64 state = s.integer(first);
    if (state < 1 || state > Deposits::StateCount)
        return d;
    // The cast relies on the states being numbered from 1 to StateCount without gaps.
    d.state = State(state);
    // An amount out of range is pulled to the nearest limit: -500 cents read as 0.
    d.amount = Amount::ofCents(std::clamp<qint64>(s.integer(first + 1), 0, Amount::MostCents));
    d.asked = moment(s, first + 2);
    d.paid = moment(s, first + 3);
    d.reason = s.text(first + 4);
    d.time = moment(s, first + 5);
    return d;
}

void bindMoment(Sql::Statement& s, int index, const QDateTime& when) {
    if (when.isValid())
        s.bind(index, when.toSecsSinceEpoch());
    else
        s.bindNull(index);
}

// The order is the one rowOf() reads, and the d. prefix obliges each query using it to name the
// deposits table d.
constexpr const char* kColumns = "d.state, d.cents, d.asked_at, d.paid_at, d.reason, d.at";

// The write itself, inside the caller's transaction, over `now` (the row as it is).
void setOver(Sql::Database& db, const CardDeposit& now, int position, const TScheda& card, const CardDeposit& d) {
    // An equal choice leaves the row alone, so its stored time stays that of the earlier write.
    if (Deposits::sameChoice(now, d))
        return;
    // Still to ask is stored as the absence of a row. find() is used here and not attach(),
    // because a card without an entry has nothing to delete.
    if (d.state == State::DaRichiedere) {
        if (const auto id = CardLinks::find(db, position, card))
            db.prepare("DELETE FROM deposits WHERE card_id = ?1").bind(1, *id).run();
        return;
    }
    const qint64 id = CardLinks::attach(db, position, card);
    // REPLACE drops the old row whole, so every column must be given again here.
    Sql::Statement s = db.prepare("INSERT OR REPLACE INTO deposits (card_id, state, cents, asked_at, paid_at, reason, "
                                  "at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, id).bind(2, int(d.state)).bind(3, d.amount.cents());
    bindMoment(s, 4, d.asked);
    bindMoment(s, 5, d.paid);
    // A reason belongs only to a deposit not asked; one left in `d` from an earlier state is not
    // carried into the row.
    s.bind(6, d.state == State::NonRichiesta ? d.reason : QString());
    s.bind(7, (d.time.isValid() ? d.time : QDateTime::currentDateTime()).toSecsSinceEpoch());
    s.run();
}
} // namespace

std::optional<Deposits::Rules> loadRules(Sql::Database& db) {
    Sql::Statement s = db.prepare("SELECT rules FROM deposit_rules WHERE id = 1");
    // None comes back for a missing row, for text that does not parse to a JSON object, and for an
    // object DepositsJson::read() refuses.
    if (!s.step())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(s.text(0).toUtf8());
    return doc.isObject() ? DepositsJson::read(doc.object()) : std::nullopt;
}

void writeRules(Sql::Database& db, const Deposits::Rules& rules) {
    // The fixed id makes each save replace the last one, and it is the id loadRules() looks for.
    db.prepare("INSERT OR REPLACE INTO deposit_rules (id, rules) VALUES (1, ?1)")
        .bind(1, QString::fromUtf8(QJsonDocument(DepositsJson::write(rules)).toJson(QJsonDocument::Compact)))
        .run();
}

// Opens no transaction of its own, so the two setters can call it under the lock they already
// hold.
CardDeposit get(Sql::Database& db, int position, const TScheda& card) {
    const auto id = CardLinks::find(db, position, card);
    if (!id)
        return {};
    Sql::Statement s =
        db.prepare("SELECT state, cents, asked_at, paid_at, reason, at FROM deposits WHERE card_id = ?1");
    s.bind(1, *id);
    return s.step() ? rowOf(s, 0) : CardDeposit{};
}

void set(Sql::Database& db, int position, const TScheda& card, const CardDeposit& deposit) {
    Sql::Transaction transaction(db);
    // get() runs after the lock is taken, so setOver() compares against the very row it would
    // replace. If anything throws, the transaction rolls back.
    setOver(db, get(db, position, card), position, card, deposit);
    transaction.commit();
}

std::optional<CardDeposit> setIfUnchanged(Sql::Database& db, int position, const TScheda& card,
                                          const CardDeposit& loaded, const CardDeposit& deposit) {
    Sql::Transaction transaction(db); // the write lock first: nobody changes the row between look and write
    const CardDeposit now = get(db, position, card);
    // Say the window loaded "still to ask" and saves "asked". If the store now says "kept", that
    // is returned and the transaction rolls back. If it already holds the same choice as ours, the
    // call succeeds and setOver() writes nothing.
    if (!Deposits::sameChoice(now, loaded) && !Deposits::sameChoice(now, deposit))
        return now;
    setOver(db, now, position, card, deposit);
    transaction.commit();
    return std::nullopt;
}

QHash<int, CardDeposit> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards) {
    QHash<int, CardDeposit> found;
    // The position and the two checks take columns 0 to 2, so the deposit starts at 3. An entry
    // without a next_check gives its card_check twice.
    const QByteArray query =
        QByteArrayLiteral("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), ") + kColumns +
        " FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0 "
        "JOIN deposits AS d ON d.card_id = c.id";
    CardLinks::eachCurrent(db, cards, query.constData(),
                           [&](int position, Sql::Statement& s) { found.insert(position, rowOf(s, 3)); });
    return found;
}

All All::load(Sql::Database& db) {
    All all;
    const QByteArray query =
        QByteArrayLiteral("SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), ") + kColumns +
        " FROM deposits AS d JOIN cards AS c ON c.id = d.card_id WHERE c.set_aside = 0";
    Sql::Statement s = db.prepare(query.constData());
    // A stored position that positionOf() does not accept is skipped.
    while (s.step())
        if (const auto position = CardLinks::positionOf(s.integer(0)))
            all.m_rows.insert(*position, {{s.integer(1), s.integer(2)}, rowOf(s, 3)});
    return all;
}

// The check is made here because load() has not seen the cards. The pointer goes into m_rows, so
// it must not outlive this All.
const CardDeposit* All::find(int position, const TScheda& card) const {
    const auto it = m_rows.constFind(position);
    if (it == m_rows.cend() || !it->first.match(CardLinks::checkOf(card)))
        return nullptr;
    return &it->second;
}

} // namespace DepositStore
