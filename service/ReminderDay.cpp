/*
 * Builds the list of bookings to remind on one day. A caller first gets from knownIn what the
 * store has recorded about the cards, then hands cards and records to rows, which joins them by
 * card position, leaves out those needing no reminder and sorts the rest. The state text and the
 * two counts work only on the finished rows. Without a readable store the list still comes out,
 * just with nothing known about outcomes or reminders.
 */
#include "service/ReminderDay.h"

#include "archive/Formats.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "messages/WhatsApp.h"
#include "store/History.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <algorithm>

namespace ReminderDay {

bool usableEmail(QStringView address) {
    const QStringView a = address.trimmed();
    const qsizetype at = a.indexOf(QLatin1Char('@'));
    // The first test covers both a missing @ (-1) and one with nothing before it (0).
    if (at <= 0 || at != a.lastIndexOf(QLatin1Char('@')) || at == a.size() - 1)
        return false;
    for (QChar c : a)
        if (c.isSpace())
            return false;
    const QStringView domain = a.mid(at + 1);
    const qsizetype dot = domain.lastIndexOf(QLatin1Char('.'));
    // The last dot needs text on both sides: "b.it" passes with its dot at 1, while ".it" and "b."
    // fail.
    return dot > 0 && dot < domain.size() - 1;
}

std::vector<Row> rows(QDate date, const std::vector<DayCard>& cards, const Known& known) {
    std::vector<Row> out;
    const QDateTime dayStart(date, QTime(0, 0));
    for (const DayCard& c : cards) {
        if (Formats::StrToDate(c.card.get(Campo::Data)) != date || Rules::fulfilled(c.card))
            continue;
        Row row;
        // A card with nothing recorded gets a default CardOutcome here, so it needs no case of its
        // own.
        const CardOutcome outcome = known.outcomes.value(c.position);
        if (outcome.outcome == Outcome::Arrivata || !countsInCovers(outcome.outcome))
            continue;
        row.position = c.position;
        row.card = c.card;
        row.name = Trimmed(c.card.get(Campo::Contatto));
        row.time = Trimmed(c.card.get(Campo::OreApp)) + QLatin1Char(':') + Trimmed(c.card.get(Campo::MinutiApp));
        row.persons = Trimmed(c.card.get(Campo::Cel));
        row.tables = Trimmed(c.card.get(Campo::Causale));
        row.telephone = Trimmed(c.card.get(Campo::Tel));
        row.email = Trimmed(c.card.get(Campo::Email));
        row.whatsApp = WhatsAppNumber(row.telephone);
        row.emailUsable = usableEmail(row.email);
        if (const auto it = known.reminders.constFind(c.position); it != known.reminders.cend())
            row.sent = *it;
        // A confirmation outranks a sent reminder; row.sent is still filled in, so the sending
        // time is not lost.
        row.state = outcome.outcome == Outcome::Confermata ? State::Confirmed : row.sent ? State::Sent : State::ToSend;
        // The time is counted to midnight at the start of the day. Booking exactly 24 hours before
        // that is not late, a second later is, and so is booking on the day itself, where the
        // difference is negative. With no valid creation time the row stays not late.
        if (const auto it = known.created.constFind(c.position); it != known.created.cend())
            row.late = it->isValid() && it->secsTo(dayStart) < 24 * 60 * 60;
        out.push_back(std::move(row));
    }
    // "20:30" sorts as text once both parts have two digits, as the editor writes them.
    const auto timeKey = [](const Row& r) {
        // The hour is padded because "9:30" as plain text would sort after "20:30"; as "09:30" it
        // comes first.
        const qsizetype colon = r.time.indexOf(QLatin1Char(':'));
        return r.time.left(colon).rightJustified(2, QLatin1Char('0')) +
               r.time.mid(colon).leftJustified(3, QLatin1Char('0'));
    };
    // Rows equal in reach, time and name keep the order of the cards, so the list doesn't shuffle
    // between refreshes.
    std::stable_sort(out.begin(), out.end(), [&](const Row& a, const Row& b) {
        if (a.reachable() != b.reachable())
            return a.reachable();
        const QString ta = timeKey(a), tb = timeKey(b);
        if (ta != tb)
            return ta < tb;
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return out;
}

Known knownIn(const QString& dataFolder, const std::vector<DayCard>& cards) {
    Known known;
    if (cards.empty())
        return known;
    Store store(dataFolder, Store::Need::Read);
    if (!store.canRead())
        return known;
    std::vector<Outcomes::CardRef> refs;
    refs.reserve(cards.size());
    for (const DayCard& c : cards)
        refs.emplace_back(c.position, CardLinks::checkOf(c.card));
    try {
        known.outcomes = Outcomes::of(store.db(), refs);
        known.reminders = Reminders::of(store.db(), refs);
        known.created = History::createdOf(store.db(), refs);
    } catch (const StoreError&) {
        // Anything read before the failure is dropped as well, so the rows never mix fresh
        // outcomes with missing reminders.
        return {};
    }
    return known;
}

QString stateText(const Row& row) {
    switch (row.state) {
    case State::Confirmed:
        return QStringLiteral("Confermata");
    case State::Sent: {
        // Relies on rows, which sets Sent only when row.sent has a value; a Row built elsewhere
        // must keep to that.
        const QDateTime when = row.sent->when.toLocalTime();
        return QStringLiteral("Inviato il %1 alle %2")
            .arg(when.toString(QStringLiteral("dd/MM")), when.toString(QStringLiteral("HH:mm")));
    }
    case State::ToSend:
        break;
    }
    return QStringLiteral("Da inviare");
}

int toSend(const std::vector<Row>& rows) {
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const Row& r) { return r.state == State::ToSend && r.reachable(); }));
}

// Counts rows in any state, confirmed ones included, so this and toSend need not add up to the
// number of rows.
int unreachable(const std::vector<Row>& rows) {
    return int(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return !r.reachable(); }));
}

} // namespace ReminderDay
