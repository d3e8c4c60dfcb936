/*
 * Works out where the deposits of a set of cards stand at a given moment and puts the result into
 * words. standings() joins what the store holds with what the rules ask and passes each card
 * through judge(), which sets the two lateness flags. The other queries go through standings(), so
 * one booking is judged the same way everywhere, and lateText() words only what those flags say.
 * The moment always comes in as a parameter, and nothing here writes to the store.
 */
#include "store/DepositChase.h"

#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "customers/CustomerKey.h"
#include "service/DayFigures.h"
#include "store/CardLinks.h"
#include "store/DepositStore.h"
#include "store/History.h"

#include <algorithm>

namespace DepositChase {

namespace {
using Deposits::State;

bool stillOpen(State s) {
    return s == State::DaRichiedere || s == State::Richiesta;
}

QString at(const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM")) + QStringLiteral(" alle ") + when.toString(QStringLiteral("HH:mm"));
}

// Compares calendar days, not hours: at 23:00 a deadline at 00:30 is already "domani alle 00:30".
QString dayName(const QDateTime& when, const QDateTime& now) {
    if (when.date() == now.date())
        return QStringLiteral("oggi alle ") + when.toString(QStringLiteral("HH:mm"));
    if (when.date() == now.date().addDays(1))
        return QStringLiteral("domani alle ") + when.toString(QStringLiteral("HH:mm"));
    return QStringLiteral("il ") + at(when);
}

// The sum a deposit speaks of: the one asked, else the one the rules ask.
QString sumOf(const Standing& s) {
    if (!s.deposit.amount.isZero())
        return s.deposit.amount.text();
    return s.due.amount ? s.due.amount->text() : QString();
}

// A card without a readable date gives an invalid QDateTime, which callers must test for. A date
// without an hour (negative minutes) counts from midnight; 1230 minutes become 20:30.
QDateTime arrivalOf(const TScheda& card) {
    const auto date = DayOfCard(card);
    const int minutes = ArrivalOf(card);
    return date ? QDateTime(*date, minutes >= 0 ? QTime(minutes / 60, minutes % 60) : QTime(0, 0)) : QDateTime();
}

Standing judge(Standing s, const QDateTime& now) {
    if (!s.due.arrival.isValid()) // the rules ask nothing of it: its arrival still tells what is late
        s.due.arrival = arrivalOf(s.card);
    // The arrival is compared by day, so a booking stays open through the whole of its own day,
    // even after its hour. An invalid arrival has a null date, which sorts before every real one,
    // so a card without a date is never open.
    const bool open = !closesBooking(s.outcome) && stillOpen(s.deposit.state) && s.due.due &&
                      s.due.deadline.isValid() && s.due.arrival.date() >= now.date();
    s.overdue = open && Deposits::overdue(s.deposit, s.due, now);
    // The two flags exclude each other. On 12/12 a deadline of 13/12 at 20:30 is due soon because
    // its day is not after tomorrow; one of 14/12 is not yet.
    s.dueSoon = open && !s.overdue && s.due.deadline.date() <= now.date().addDays(1);
    return s;
}
} // namespace

// Returns one Standing per card, in the order given. The store is asked three times for the whole
// list instead of three times per card.
std::vector<Standing> standings(Sql::Database* db, const std::vector<DayCard>& cards, const Settings::All& settings,
                                const QDateTime& now) {
    // All three are keyed by position. A card with no entry, or a null db, gets the default from
    // value() below: a default deposit, an invalid creation time, a default outcome.
    QHash<int, Deposits::CardDeposit> deposits;
    QHash<int, QDateTime> created;
    QHash<int, CardOutcome> outcomes;
    if (db && !cards.empty()) {
        std::vector<Outcomes::CardRef> refs;
        refs.reserve(cards.size());
        // A position alone does not tell which card is meant, so each ref also carries the check
        // of the card as the caller read it.
        for (const DayCard& c : cards)
            refs.emplace_back(c.position, CardLinks::checkOf(c.card));
        deposits = DepositStore::of(*db, refs);
        created = History::createdOf(*db, refs);
        outcomes = Outcomes::of(*db, refs);
    }
    std::vector<Standing> out;
    out.reserve(cards.size());
    for (const DayCard& c : cards) {
        Standing s;
        s.position = c.position;
        s.card = c.card;
        s.due = Deposits::dueFor(c.card, created.value(c.position), settings);
        s.deposit = deposits.value(c.position);
        s.outcome = outcomes.value(c.position).outcome;
        out.push_back(judge(std::move(s), now));
    }
    return out;
}

Standing standingOf(Sql::Database* db, int position, const TScheda& card, const Settings::All& settings,
                    const QDateTime& now) {
    // front() has an element because standings() returns one for each card it is given.
    return standings(db, {{position, card}}, settings, now).front();
}

std::vector<Standing> toChase(Sql::Database* db, const std::vector<DayCard>& cards, const Settings::All& settings,
                              const QDateTime& now) {
    // When the rules ask no deposit at all, the store is not even queried.
    if (!settings.deposits.asksAny())
        return {};
    std::vector<Standing> out;
    for (Standing& s : standings(db, cards, settings, now))
        if (s.overdue || s.dueSoon)
            out.push_back(std::move(s));
    // judge() sets a flag only with a valid deadline, so the deadlines compared here are real
    // ones. Equal deadlines keep the order of the cards.
    std::stable_sort(out.begin(), out.end(),
                     [](const Standing& a, const Standing& b) { return a.due.deadline < b.due.deadline; });
    return out;
}

QString lateText(const Standing& s, const QDateTime& now) {
    // judge() flags only deposits still to ask or asked, so past this point the state is one of
    // those two and the two-way choice below covers both.
    if (!s.overdue && !s.dueSoon)
        return {};
    const QString sum = sumOf(s);
    const QString what = s.deposit.state == State::DaRichiedere
                             ? QStringLiteral("Caparra da richiedere")
                             : QStringLiteral("Caparra %1 %2").arg(sum, s.overdue ? QStringLiteral("non pagata")
                                                                                  : QStringLiteral("da pagare"));
    return s.overdue ? QStringLiteral("%1: scaduta il %2").arg(what, at(s.due.deadline))
                     : QStringLiteral("%1 entro %2").arg(what, dayName(s.due.deadline, now));
}

void Collector::consider(const TScheda& card, int position) {
    // Cards without a readable date are dropped. A Collector built without a day holds a null
    // date, which sorts first, so it keeps every dated card.
    if (const auto day = DayOfCard(card); day && *day >= m_today)
        m_cards.push_back({position, card});
}

// Works in two stages: the store's rows narrow the archive down to a few positions, then the cards
// there are read to learn whose they are, since the rows loaded here do not name the customer.
QStringList customerNotes(Sql::Database& db, const QString& folder, const TScheda& card, int ownPosition,
                          const Settings::All& settings, const QDateTime& now) {
    QStringList lines;
    const QString name = card.get(Campo::Contatto).simplified();
    const QByteArray key = CustomerKey::ofCustomer(name);
    // Without a key there is nobody to look for, and going on would match other cards whose key is
    // empty too.
    if (key.isEmpty())
        return lines;
    const DepositStore::All all = DepositStore::All::load(db);
    std::vector<int> positions;
    all.eachPosition([&](int position, const Deposits::CardDeposit& d) {
        // The booking being saved is left out, so that it is not held against its own customer.
        if (position != ownPosition && (d.state == State::Trattenuta || d.state == State::Richiesta))
            positions.push_back(position);
    });
    if (positions.empty())
        return lines;
    // The rows come out of a hash in no set order. Sorting gives the notes the order of the
    // archive, and the break below depends on it.
    std::sort(positions.begin(), positions.end());
    std::vector<DayCard> theirs;
    try {
        Archivio archive(folder);
        archive.open();
        const int count = archive.count();
        for (int position : positions) {
            // A row may point past the archive's end; as positions ascend, those after it do too.
            if (position > count)
                break;
            // Positions count from 1 and seek() from 0: position 5 is seek(4).
            archive.seek(position - 1);
            const TScheda other = archive.read();
            // eachPosition() gives rows unchecked, so find() must confirm that the row belongs to
            // the card now at that position before the customer is compared.
            if (all.find(position, other) && CustomerKey::ofCustomer(other.get(Campo::Contatto)) == key)
                theirs.push_back({position, other});
        }
        archive.close();
    } catch (const ArchiveError&) {
        return lines; // the question goes on without them
    }
    for (const Standing& s : standings(&db, theirs, settings, now)) {
        const QString day = s.card.get(Campo::Data).trimmed();
        const QString sum = s.deposit.amount.text();
        // A kept deposit is told whatever the outcome or the deadline, so it is handled before the
        // tests for cancelled and late.
        if (s.deposit.state == State::Trattenuta) {
            lines << QStringLiteral("A %1 è stata trattenuta la caparra di %2 della prenotazione del %3.")
                         .arg(name, sum, day);
            continue;
        }
        if (s.outcome == Outcome::Annullata)
            continue; // asked, then cancelled: nothing the customer owes
        const QDateTime& arrival = s.due.arrival;
        // The overdue flag would not do here, as it is false once the booking's day is past. For a
        // booking of 13/12 at 20:30 looked at on 20/12, the flag is false but now > arrival still
        // gives the sentence.
        const bool late = (s.due.deadline.isValid() && now > s.due.deadline) || (arrival.isValid() && now > arrival);
        if (late)
            lines << QStringLiteral("%1 non ha pagato la caparra di %2 chiesta per la prenotazione del %3.")
                         .arg(name, sum, day);
    }
    return lines;
}

} // namespace DepositChase
