/*
 * Works out what each configured table is at one minute of a day, and puts it into words for a
 * screen reader. at() turns the cards that hold tables into bookings, lists the late ones, then
 * lets the bookings of each table in use compete for its state. stateOf is the one time rule
 * behind both the late list and the tables. Tables and the late list refer to bookings by index,
 * so Now::bookings must not be reordered or thinned out afterwards, and accessibleText needs the
 * Now its table came from.
 */
#include "service/TablesNow.h"

#include "archive/CardReading.h"
#include "archive/Text.h"
#include "service/Availability.h"
#include "service/DayLoad.h"

#include <algorithm>

namespace TablesNow {

namespace {

// When the party sits: from its marking (an early party from then) or else its time, to its stay's end.
int seatedFrom(const Booking& b) {
    // Gives -1 when neither is known; stateOf tests for that before it calls a party seated.
    return b.arrivedAt >= 0 ? b.arrivedAt : b.arrival;
}

// What the booking makes of its tables at the minute, and how late it is.
State stateOf(const Booking& b, int minute, int lateMinutes, int* minutesLate) {
    // Neither a readable time nor a usable marking: there is no span to place the minute in.
    if (b.until < 0)
        return State::Free;
    // The end is exclusive: a party marked at 1205 with a stay ending at 1325 sits through 1324,
    // and the table is free at 1325.
    if (b.arrived && seatedFrom(b) >= 0 && seatedFrom(b) <= minute && minute < b.until)
        return State::Seated;
    if (b.arrival < 0 || minute >= b.until)
        return State::Free;
    // Marked later than this minute: until then it was awaited like any other.
    if (minute >= b.arrival + lateMinutes) {
        *minutesLate = minute - b.arrival;
        // The out value is written only on this path, so callers start it at 0.
        return State::Late;
    }
    // With an arrival at 1200, minute 1170 is still Free (30 away) and 1171 is Soon (29). After
    // the time the difference is negative, so it stays Soon until the late minutes are reached.
    return b.arrival - minute < kSoonMinutes ? State::Soon : State::Free;
}

// Decides which booking gives a table its state when several name it: the higher number wins.
int rank(State state) {
    switch (state) {
    case State::Free:
        return 0;
    case State::Soon:
        return 1;
    case State::Late:
        return 2;
    case State::Seated:
        return 3;
    }
    return 0;
}

// Stays may run past midnight, so minutes wrap: 1450 becomes 10. Adding a day before the second
// remainder keeps a negative value in range too, -1 becoming 1439.
QString clock(int minutes) {
    return Settings::timeText(((minutes % (24 * 60)) + 24 * 60) % (24 * 60));
}

QString count(qint64 n, const char* one, const char* many) {
    return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                  : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

// "5", "5 e 6", "5, 6 e 7"; an empty list gives an empty string.
QString joined(const QStringList& names) {
    if (names.size() <= 1)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.back();
}

QString who(const Booking& b) {
    return b.name.isEmpty() ? QStringLiteral("una prenotazione senza nome") : b.name;
}

} // namespace

// The pointer goes into the tables vector, so it holds only while that vector is alive and
// unchanged.
const Table* Now::table(const QString& name) const {
    for (const Table& t : tables)
        if (t.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Computed afresh from the stored minute and lateMinutes; an index out of range counts as not
// late.
int Now::minutesLate(int booking) const {
    if (booking < 0 || booking >= int(bookings.size()))
        return 0;
    int late = 0;
    return stateOf(bookings[size_t(booking)], minute, lateMinutes, &late) == State::Late ? late : 0;
}

QString lateWords(int minutes) {
    return QStringLiteral("in ritardo di %1").arg(count(minutes, "minuto", "minuti"));
}

Now at(const Settings::All& settings, QDate day, const std::vector<DayCard>& cards,
       const QHash<int, CardOutcome>& outcomes, int minute, int lateMinutes) {
    Now now;
    // Both values must be set before the late list is built, because minutesLate() reads them.
    now.minute = minute;
    now.lateMinutes = lateMinutes;
    for (const DayCard& c : cards) {
        const CardOutcome outcome = outcomes.value(c.position);
        if (!DayLoad::holds(c.card, outcome.outcome))
            continue;
        Booking b;
        b.position = c.position;
        b.name = Trimmed(c.card.get(Campo::Contatto));
        b.arrival = ArrivalOf(c.card);
        b.persons = DayLoad::personsOf(c.card);
        b.tables = Availability::tablesOf(settings, c.card);
        b.arrived = outcome.outcome == Outcome::Arrivata;
        // Capped before the narrowing to int, so a huge number typed as persons cannot wrap to a
        // negative or small one.
        const int stay = settings.minutesFor(int(std::min<qint64>(b.persons, 1'000'000)));
        // Only a marking made on the day itself, in local time, gives a minute; otherwise the
        // party sits from its booked time.
        const QDateTime marked = outcome.time.toLocalTime();
        const int markedAt =
            marked.isValid() && marked.date() == day ? marked.time().hour() * 60 + marked.time().minute() : -1;
        // Left unwrapped past midnight (1320 + 150 = 1470) to compare with a minute that also runs
        // past 1440.
        if (b.arrival >= 0)
            b.until = b.arrival + stay;
        // A party marked while its stay still held; a card whose time cannot be read sits from its marking.
        if (b.arrived && markedAt >= 0 && (b.arrival < 0 || markedAt < b.until)) {
            // A marking at or after the end would start the sitting past its own end, so it does
            // not get here. An early one moves only the start: the end still counts from the
            // booked time.
            b.arrivedAt = markedAt;
            if (b.arrival < 0)
                b.until = markedAt + stay;
        }
        now.bookings.push_back(std::move(b));
    }

    for (int i = 0; i < int(now.bookings.size()); ++i)
        if (now.minutesLate(i) > 0)
            now.late.push_back(i);
    // Late bookings have a readable time, so no -1 is sorted here; equal times keep the order of
    // the cards.
    std::stable_sort(now.late.begin(), now.late.end(),
                     [&](int a, int b) { return now.bookings[size_t(a)].arrival < now.bookings[size_t(b)].arrival; });

    for (const Settings::Table& configured : settings.tables.tables) {
        if (!configured.inUse)
            continue;
        Table t;
        t.name = configured.name;
        t.room = configured.room;
        t.seats = configured.seatsMax;
        // Followed apart from the winner, since a party due soon can lose the table to a seated or
        // late one and must still be named as next.
        int soonest = -1;
        for (int i = 0; i < int(now.bookings.size()); ++i) {
            const Booking& b = now.bookings[size_t(i)];
            if (!b.tables.contains(t.name))
                continue;
            int late = 0;
            const State s = stateOf(b, minute, lateMinutes, &late);
            if (s == State::Free)
                continue;
            // Seated: the latest party to sit; late or soon: the earliest due.
            const Booking* held = t.booking >= 0 ? &now.bookings[size_t(t.booking)] : nullptr;
            // The first booking that is not free takes the table, then a higher rank, then the tie
            // rule. The comparisons are strict, so on equal times the earlier card stays.
            const bool better = !held || rank(s) > rank(t.state) ||
                                (rank(s) == rank(t.state) &&
                                 (s == State::Seated ? seatedFrom(b) > seatedFrom(*held) : b.arrival < held->arrival));
            if (s == State::Soon && (soonest < 0 || b.arrival < now.bookings[size_t(soonest)].arrival))
                soonest = i;
            if (better) {
                t.state = s;
                t.booking = i;
                t.minutesLate = s == State::Late ? late : 0;
            }
        }
        // When the state itself is Soon, both searches end on the same booking and there is no
        // next one.
        if (soonest >= 0 && soonest != t.booking)
            t.next = soonest;
        if (t.booking >= 0)
            for (const QString& other : now.bookings[size_t(t.booking)].tables)
                if (other != t.name)
                    t.joinedWith << other;
        now.tables.push_back(std::move(t));
    }
    return now;
}

// A name that already begins with "tavolo" is not given the word a second time.
QString accessibleText(const Now& now, const Table& table) {
    const QString name = table.name.startsWith(QStringLiteral("tavolo"), Qt::CaseInsensitive)
                             ? table.name
                             : QStringLiteral("Tavolo %1").arg(table.name);
    QString text = QStringLiteral("%1, %2, ").arg(name, count(table.seats, "posto", "posti"));
    const Booking* b = table.booking >= 0 ? &now.bookings[size_t(table.booking)] : nullptr;
    // Without a booking the text falls back to free, so the other cases can dereference b.
    switch (b ? table.state : State::Free) {
    case State::Free:
        text += QStringLiteral("libero");
        break;
    case State::Soon:
        text += QStringLiteral("prenotato da %1 alle %2 per %3")
                    .arg(who(*b), clock(b->arrival), count(b->persons, "persona", "persone"));
        break;
    case State::Seated:
        text +=
            QStringLiteral("occupato da %1 dalle %2 fino alle %3").arg(who(*b), clock(seatedFrom(*b)), clock(b->until));
        break;
    case State::Late:
        text += QStringLiteral("in ritardo di %1: %2, prenotato alle %3 per %4")
                    .arg(count(table.minutesLate, "minuto", "minuti"), who(*b), clock(b->arrival),
                         count(b->persons, "persona", "persone"));
        break;
    }
    if (!table.joinedWith.isEmpty())
        text += table.joinedWith.size() == 1 ? QStringLiteral(", unito al tavolo %1").arg(table.joinedWith.front())
                                             : QStringLiteral(", unito ai tavoli %1").arg(joined(table.joinedWith));
    if (table.next >= 0) {
        const Booking& n = now.bookings[size_t(table.next)];
        text += QStringLiteral(", poi prenotato da %1 alle %2 per %3")
                    .arg(who(n), clock(n.arrival), count(n.persons, "persona", "persone"));
    }
    return text;
}

} // namespace TablesNow
