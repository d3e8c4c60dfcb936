// One day's bookings laid out as rows of tables and quarters of an hour.
#include "plan/PlanDay.h"

#include "archive/CardReading.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "service/Availability.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace PlanDay {

namespace {

// Turns a day's cards into a Layout of bookings, rows, a span of minutes and blocks, tied together
// by index: a block points into bookings and into rows. build makes them in that order because the
// later stages read the earlier ones, then marks conflicts and shares out lanes on the finished
// blocks. The other functions read a Layout or the settings without changing them, for the covers
// at a minute, the table text of a moved block or a booking in words. Minutes count from the
// plan's midnight and run past 1440 for a meal that ends the next day.
constexpr int kDay = 24 * 60;

// Rounds down to a quarter of an hour. The remainder is made non-negative first, so that minutes
// before midnight also go down: 22 gives 15, and -5 gives -15 rather than 0.
int floorStep(int minutes) {
    return minutes - ((minutes % kStep) + kStep) % kStep;
}
// A minute already on a quarter stays where it is: 45 becomes 59 and falls back to 45, while 46
// becomes 60 and stays there.
int ceilStep(int minutes) {
    return floorStep(minutes + kStep - 1);
}

// The meal's hours as a span of minutes; an end at or before the start is on the next day.
std::pair<int, int> span(const Settings::Meal& meal) {
    // A meal from 19:00 to 01:00 gives 1140 and 1500, so its end stays greater than its start.
    return {meal.starts, meal.ends <= meal.starts ? meal.ends + kDay : meal.ends};
}

} // namespace

bool holdsTable(Status status) {
    return status != Status::NoShow && status != Status::Cancelled;
}

int Layout::rowOf(const QString& table) const {
    // The lane is passed over by its flag, so a card that names a table "Da assegnare" does not
    // match it. Of two rows with the same name the first is taken.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].unassigned && rows[i].name.compare(table, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString clock(int minutes) {
    // Folds any minute into one day, negative ones too: 1500 gives 01:00 and -30 gives 23:30.
    const int m = ((minutes % kDay) + kDay) % kDay;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    // Walks both names together, a run of digits against a run of digits and otherwise one
    // character at a time. "T2" comes before "T10": the T's are equal, then 2 has fewer digits
    // than 10.
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && a[ie].isDigit())
                ++ie;
            while (je < b.size() && b[je].isDigit())
                ++je;
            // Compared as numbers of any length: without leading zeros, the longer is the larger.
            QStringView na = QStringView(a).mid(i, ie - i), nb = QStringView(b).mid(j, je - j);
            while (na.size() > 1 && na.front() == QLatin1Char('0'))
                na = na.mid(1);
            while (nb.size() > 1 && nb.front() == QLatin1Char('0'))
                nb = nb.mid(1);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (const int c = na.compare(nb); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const int c = QString(a[i]).compare(QString(b[j]), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    // One name has run out. The one with less left comes first, so "10" goes before "10b".
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    // Names equal so far, such as "a1" and "A1" or "01" and "1", are told apart by their exact
    // text, so that sorting gives them a fixed order.
    return a < b;
}

Layout build(const Settings::All& settings, QDate date, const std::vector<DayCard>& cards,
             const QHash<int, CardOutcome>& outcomes) {
    Layout layout;
    layout.date = date;
    layout.configured = !settings.tables.tables.empty();

    // The bookings, read once.
    layout.bookings.reserve(cards.size());
    for (const DayCard& c : cards) {
        Booking b;
        b.position = c.position;
        b.card = c.card;
        b.name = Trimmed(c.card.get(Campo::Contatto));
        b.meal = Trimmed(c.card.get(Campo::Tipologia));
        b.tablesText = TablesOf(c.card);
        b.persons = CoversOf(c.card);
        b.arrival = ArrivalOf(c.card);
        // A time that cannot be read is shown as it was typed.
        b.timeText = b.arrival >= 0 ? clock(b.arrival) : Trimmed(c.card.get(Campo::Ora));
        b.minutes = settings.minutesFor(b.persons);
        b.mealIndex = Availability::mealOf(settings, TrimmedBytes(c.card.raw(Campo::Tipologia)), b.arrival);
        // The card gives the first answer and a stored outcome then replaces it, so a fulfilled
        // card with a no-show outcome ends as NoShow. A position without one of the three outcomes
        // below keeps the card's answer.
        b.status = Rules::fulfilled(c.card) ? Status::Fulfilled : Status::Open;
        switch (outcomes.value(c.position).outcome) {
        case Outcome::Arrivata:
            b.status = Status::Arrived;
            break;
        case Outcome::NonPresentata:
            b.status = Status::NoShow;
            break;
        case Outcome::Annullata:
            b.status = Status::Cancelled;
            break;
        default:
            break;
        }
        layout.bookings.push_back(std::move(b));
    }

    // The tables each booking names.
    std::vector<QStringList> named;
    // Runs parallel to layout.bookings: named[i] holds the tables of booking i, and the blocks
    // below rely on that.
    named.reserve(layout.bookings.size());
    for (Booking& b : layout.bookings) {
        named.push_back(Availability::tablesNamed(settings, b.tablesText));
        b.tables = int(named.back().size());
        // Seats are checked just for parties still to come or at the table; for a served,
        // cancelled or no-show booking the warning would be of no use.
        if (holdsTable(b.status) && b.status != Status::Fulfilled)
            b.seatsProblem = Availability::seatsLine(settings, named.back(), b.persons);
    }

    // The rows.
    if (layout.configured) {
        QStringList rooms = settings.tables.rooms;
        rooms << QString(); // tables of no room, or of a room no longer listed, come last
        for (const QString& room : rooms) {
            for (const Settings::Table& t : settings.tables.tables) {
                if (!t.inUse)
                    continue;
                // The empty room stands for the tables left over, those without a room and those
                // whose room is not in the list, so a table in use still gets its row when its
                // room is gone.
                const bool inRoom =
                    room.isEmpty() ? (t.room.isEmpty() || !settings.tables.rooms.contains(t.room)) : t.room == room;
                if (inRoom)
                    layout.rows.push_back({t.name, t.room, t.seatsMax, false});
            }
        }
    } else {
        QStringList names;
        for (const QStringList& list : named)
            for (const QString& n : list)
                if (!names.contains(n))
                    names << n;
        std::sort(names.begin(), names.end(), naturalLess);
        for (const QString& n : names)
            layout.rows.push_back({n, QString(), 0, false});
    }
    // Must stay the last row added, since laneRow() finds the lane by its place at the end.
    layout.rows.push_back({QStringLiteral("Da assegnare"), QString(), 0, true});

    // The span: the meals open that weekday, widened to every stay.
    int first = kDay, last = 0;
    // Qt counts weekdays from 1 for Monday, while the days of a meal are indexed from 0. An
    // invalid date is read as a Monday.
    const int weekday = date.isValid() ? date.dayOfWeek() - 1 : 0;
    for (const Settings::Meal& meal : settings.meals) {
        if (!meal.days[size_t(weekday)].open)
            continue;
        const auto [s, e] = span(meal);
        first = std::min(first, s);
        last = std::max(last, e);
    }
    for (const Booking& b : layout.bookings) {
        if (b.arrival < 0)
            continue;
        first = std::min(first, b.arrival);
        // A stay counts for at least one column, so a booking of no length still widens the span
        // enough to be drawn.
        last = std::max(last, b.arrival + std::max(b.minutes, kStep));
    }
    if (first >= last) { // closed and nothing booked: the usual hours of a day
        first = 12 * 60;
        last = 23 * 60;
    }
    // Both ends go outwards to a quarter, which lets columns() divide without a remainder: 12:10
    // to 14:40 becomes 12:00 to 14:45.
    layout.first = floorStep(first);
    layout.last = ceilStep(last);

    // The blocks: one per booking and table, or one in the lane.
    for (size_t i = 0; i < layout.bookings.size(); ++i) {
        const Booking& b = layout.bookings[i];
        std::vector<int> rows;
        // Names without a row are dropped and a table named twice counts once. A booking left with
        // no row goes to the lane, so each booking has at least one block.
        for (const QString& n : named[i])
            if (const int r = layout.rowOf(n); r >= 0 && std::find(rows.begin(), rows.end(), r) == rows.end())
                rows.push_back(r);
        if (rows.empty())
            rows.push_back(layout.laneRow());
        // Without a readable time the block is drawn from the plan's left edge; the booking's
        // arrival stays -1.
        const int start = b.arrival >= 0 ? b.arrival : layout.first;
        for (int r : rows)
            layout.blocks.push_back({int(i), r, start, start + b.minutes, false, rows.size() > 1});
    }

    // Two bookings that hold one table at the same time. The lane holds no table; served, cancelled
    // and no-show bookings no longer hold theirs.
    for (size_t a = 0; a < layout.blocks.size(); ++a) {
        Block& x = layout.blocks[a];
        const Booking& bx = layout.bookings[size_t(x.booking)];
        if (layout.rows[size_t(x.row)].unassigned || bx.status == Status::Fulfilled || !holdsTable(bx.status))
            continue;
        // Starting after x meets each pair once, which is why both blocks are marked together.
        for (size_t c = a + 1; c < layout.blocks.size(); ++c) {
            Block& y = layout.blocks[c];
            const Booking& by = layout.bookings[size_t(y.booking)];
            if (y.row != x.row || y.booking == x.booking || by.status == Status::Fulfilled || !holdsTable(by.status))
                continue;
            // Compared by the booking's arrival and not by the block's start, which for an
            // unreadable time is merely where it is drawn.
            if (Availability::overlaps({bx.arrival, bx.minutes}, {by.arrival, by.minutes}))
                x.conflict = y.conflict = true;
        }
    }
    // Overlapping blocks of a row side by side in lanes, each in the first lane free at its start,
    // so that none hides another (twins included).
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        std::vector<size_t> onRow;
        for (size_t i = 0; i < layout.blocks.size(); ++i)
            if (layout.blocks[i].row == int(r))
                onRow.push_back(i);
        // Lanes are handed out from left to right, so the blocks must be in order of start. The
        // stable sort keeps equal starts in the order of the bookings.
        std::stable_sort(onRow.begin(), onRow.end(),
                         [&](size_t a, size_t b) { return layout.blocks[a].start < layout.blocks[b].start; });
        std::vector<int> laneEnds;
        for (size_t i : onRow) {
            Block& b = layout.blocks[i];
            // A block shorter than a column is given a whole one here, so that a neighbour
            // starting at the same minute takes another lane.
            const int end = std::max(b.end, b.start + kStep);
            size_t lane = 0;
            // A lane is free again at the very minute its last block ends. Stays of 20:00–22:00,
            // 20:30–22:30 and 22:00–23:00 get lanes 0, 1 and 0, and the row has two lanes.
            while (lane < laneEnds.size() && laneEnds[lane] > b.start)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.push_back(end);
            else
                laneEnds[lane] = end;
            b.lane = int(lane);
        }
        layout.rows[r].lanes = std::max(1, int(laneEnds.size()));
    }
    return layout;
}

int coversAt(const Layout& layout, int minute) {
    int covers = 0;
    // The minute of arrival counts and the minute of leaving does not: a party at 20:00 for 120
    // minutes is counted at 21:59 but not at 22:00.
    for (const Booking& b : layout.bookings)
        if (holdsTable(b.status) && b.arrival >= 0 && b.arrival <= minute && minute < b.arrival + b.minutes)
            covers += b.persons;
    return covers;
}

int coversOutOf(const Settings::All& settings, QDate date, int minute) {
    // A minute past midnight is folded back to find the meal, so 1470 is looked up as 00:30, but
    // the weekday of the limit stays that of the plan's date.
    const int meal = Availability::mealAt(settings, minute % kDay);
    if (meal >= 0 && date.isValid()) {
        const auto& limit = settings.meals[size_t(meal)].days[size_t(date.dayOfWeek() - 1)].coversLimit;
        if (limit)
            return *limit;
    }
    int seats = 0;
    for (const Settings::Table& t : settings.tables.tables)
        if (t.inUse)
            seats += t.seatsMax;
    return seats;
}

QString coversLine(const Layout& layout, const Settings::All& settings, int minute) {
    const QString head = QStringLiteral("Coperti alle %1: %2").arg(clock(minute)).arg(coversAt(layout, minute));
    const int outOf = coversOutOf(settings, layout.date, minute);
    return outOf > 0 ? head + QStringLiteral(" su %1").arg(outOf) : head;
}

QString movedTables(const Layout& layout, const Block& block, int toRow) {
    const Row& to = layout.rows[size_t(toRow)];
    if (to.unassigned)
        return QString();
    const Row& from = layout.rows[size_t(block.row)];
    const Booking& b = layout.bookings[size_t(block.booking)];
    // A block from the lane or a booking on a single row has no other table to keep, so the new
    // name replaces the whole text.
    if (from.unassigned || !block.joined)
        return to.name;
    // A joined booking: the moved table's name gives way to the new one where the text names it.
    // Not as an end of a range ("8-9"), which would then name the tables between.
    const QRegularExpression word(
        QStringLiteral("(?<![\\p{L}\\p{N}-])%1(?![\\p{L}\\p{N}-])").arg(QRegularExpression::escape(from.name)),
        QRegularExpression::CaseInsensitiveOption);
    // Replacing within the text keeps the rest as it was typed: "8+9" with 8 moved to 12 becomes
    // "12+9". In "18+9" the 8 is part of a longer number and is not matched.
    QString text = b.tablesText;
    const QRegularExpressionMatch m = word.match(text);
    if (m.hasMatch())
        return text.replace(m.capturedStart(), m.capturedLength(), to.name);
    // Named some other way (a range): the tables of its other blocks, and the new one.
    QStringList names;
    // For "8-10" with 9 moved to 12, the other blocks give 8 and 10, and the text becomes
    // "8+10+12".
    for (const Block& other : layout.blocks)
        if (other.booking == block.booking && other.row != block.row)
            names << layout.rows[size_t(other.row)].name;
    names << to.name;
    std::sort(names.begin(), names.end(), naturalLess);
    return names.join(QLatin1Char('+'));
}

QString describe(const Booking& b) {
    QStringList parts;
    parts << (b.name.isEmpty() ? QStringLiteral("(senza nome)") : b.name);
    parts << (b.persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(b.persons));
    parts << (b.timeText.isEmpty() ? QStringLiteral("ora non indicata") : b.timeText);
    if (!b.meal.isEmpty())
        parts << b.meal;
    // The number of tables named chooses between singular and plural, while the text itself is
    // quoted as the card has it.
    parts << (b.tablesText.isEmpty() ? QStringLiteral("nessun tavolo")
              : b.tables > 1         ? QStringLiteral("tavoli: ") + b.tablesText
                                     : QStringLiteral("tavolo: ") + b.tablesText);
    return parts.join(QStringLiteral(", "));
}

} // namespace PlanDay
