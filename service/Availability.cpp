/*
 * Reads the restaurant's settings to tell which meal and tables a booking means, whether they can
 * take it, and how to say so in Italian when they cannot. Nothing is kept between calls: each
 * function works from the settings and values it is given. Meals travel as indexes into
 * settings.meals, with -1 for none, so an index from mealOf is good only with the same settings.
 * Tables travel as their configured names: tablesNamed turns free text into those names, and
 * seatsLine and freeTables then compare them exactly.
 */
#include "service/Availability.h"

#include "archive/CardReading.h"
#include "customers/CustomerKey.h"
#include "service/Tables.h"

#include <algorithm>

namespace Availability {

namespace {

// Minutes in a day; adding it puts a time after midnight on the scale of the evening before, where
// 00:30 is 1470.
constexpr int kDay = 24 * 60;

// A meal's hours as a span of minutes; an end at or before the start is on the next day.
std::pair<int, int> span(const Settings::Meal& meal) {
    // Dinner from 19:00 to 01:00 gives 1140 and 1500; equal start and end give a full 24 hours.
    return {meal.starts, meal.ends <= meal.starts ? meal.ends + kDay : meal.ends};
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString joined(const QStringList& names) {
    // An empty list gives an empty text here, so takeLast() below has a name to take. "4", "5",
    // "6" read "4, 5 e 6".
    if (names.size() <= 1)
        return names.value(0);
    QStringList head = names;
    const QString last = head.takeLast();
    return head.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

// The match is exact, letter case and blanks included, and the first of two equal names wins. The
// pointer leads into the settings, so it lasts only as long as their table list stays unchanged.
const Settings::Table* tableNamed(const Settings::All& settings, const QString& name) {
    for (const Settings::Table& t : settings.tables.tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

bool joinable(const Settings::Table& a, const Settings::Table& b) {
    const auto lists = [](const Settings::Table& t, const QString& name) {
        for (const QString& j : t.joinable)
            if (j.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // One side listing the other is enough: if 8 lists 9, the two join even when 9 lists nothing.
    return lists(a, b.name) || lists(b, a.name);
}

} // namespace

// Both arrivals count from the same midnight, so the two stays must belong to the same day.
bool overlaps(Stay a, Stay b) {
    if (a.arrival < 0 || b.arrival < 0)
        return true;
    // From 20:00 for 120 minutes is 1200 to 1320; an arrival at 22:00 is 1320, not below 1320, so
    // the table can be given again.
    return a.arrival < b.arrival + b.minutes && b.arrival < a.arrival + a.minutes;
}

// Where the hours of two meals overlap, the one configured first wins.
int mealAt(const Settings::All& settings, int minutes) {
    if (minutes < 0)
        return -1;
    for (int i = 0; i < int(settings.meals.size()); ++i) {
        const auto [starts, ends] = span(settings.meals[i]);
        // The second test catches times after midnight. With dinner at 1140 to 1500, 00:30 is 30
        // and fails the first test, but 30 + 1440 = 1470 falls inside. The end itself is outside:
        // 01:00 becomes 1500.
        if ((starts <= minutes && minutes < ends) || (starts <= minutes + kDay && minutes + kDay < ends))
            return i;
    }
    return -1;
}

// A known name wins over the clock: a card marked with a configured dinner stays dinner at 13:00,
// and closedLine tests the hour on its own.
int mealOf(const Settings::All& settings, QByteArrayView storedMeal, int minutes) {
    const QByteArray key = CustomerKey::ofName(storedMeal);
    // A blank key is not compared, or it would match a configured meal whose name is blank.
    if (!key.isEmpty())
        for (int i = 0; i < int(settings.meals.size()); ++i)
            if (CustomerKey::ofName(QStringView(settings.meals[i].name)) == key)
                return i;
    return mealAt(settings, minutes);
}

// Works in two passes over a copy of the text, first the names that are not numbers, then the
// numbers in what is left. Both passes only set flags by table index, and the list is built from
// the flags at the end.
QStringList tablesNamed(const Settings::All& settings, const QString& text) {
    QStringList out;
    const auto& tables = settings.tables.tables;
    if (tables.empty()) {
        for (qint64 n : TableNumbers(text))
            out << QString::number(n);
        return out;
    }
    // Names that are not plain numbers first, longer ones first, each match blanked out so that
    // "12A" is not read as "12" too.
    std::vector<int> order(tables.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    // The stable sort leaves names of equal length in configured order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return tables[a].name.trimmed().size() > tables[b].name.trimmed().size(); });
    QString rest = text;
    std::vector<bool> named(tables.size(), false);
    for (int i : order) {
        const QString name = tables[i].name.trimmed();
        bool number = false;
        name.toLongLong(&number);
        // An empty name must not reach the loop below: it would be found at every position and,
        // having no length, would never move the search forward.
        if (name.isEmpty() || number)
            continue; // numbered tables are read below, ranges and all
        qsizetype from = 0;
        while ((from = rest.indexOf(name, from, Qt::CaseInsensitive)) >= 0) {
            const qsizetype end = from + name.size();
            // A boundary is asked for only where the name itself begins or ends with a letter or
            // digit. "camino" is refused inside "caminone", while a name ending in a sign may be
            // followed directly by a letter.
            const bool startsWord = from == 0 || !isWordChar(rest[from - 1]) || !isWordChar(name.front());
            const bool endsWord = end == rest.size() || !isWordChar(rest[end]) || !isWordChar(name.back());
            if (startsWord && endsWord) {
                named[i] = true;
                // Blanks of the same length keep the positions after the match valid and the words
                // around it apart. "12A, 12" leaves only the second 12 for the number pass.
                rest.replace(from, name.size(), QString(name.size(), QLatin1Char(' ')));
            }
            from = end;
        }
    }
    // What is left may still name numbered tables as ever: "T4", "4-6".
    for (qint64 n : TableNumbers(rest))
        for (int i = 0; i < int(tables.size()); ++i)
            if (tables[i].name.trimmed() == QString::number(n))
                named[i] = true;
    // Walking the flags gives the configured order and lists a table once, however often the text
    // names it.
    for (int i = 0; i < int(tables.size()); ++i)
        if (named[i])
            out << tables[i].name;
    return out;
}

QString inSentence(const QString& name) {
    // Only the second character decides, so "Cena CRAL" becomes "cena CRAL" and a single letter is
    // lowered.
    if (name.size() >= 2 && name[1].isUpper())
        return name;
    QString out = name;
    if (!out.isEmpty())
        out[0] = out[0].toLower();
    return out;
}

QStringList tablesOf(const Settings::All& settings, const TScheda& card) {
    return tablesNamed(settings, TablesOf(card));
}

QString weekdayName(QDate date) {
    static const char* const names[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, but is 0 for an invalid date, which
    // would index before the array.
    return date.isValid() ? QString::fromUtf8(names[date.dayOfWeek() - 1]) : QString();
}

// The first reason found is the one told: a closure of the whole date, then an hour outside every
// meal, then the meal's closed weekday. The meal must be -1 or an index into settings.meals.
QString closedLine(const Settings::All& settings, QDate date, int minutes, int meal) {
    if (!date.isValid())
        return {};
    if (const Settings::Closure* closure = settings.closureOn(date)) {
        const QString note = closure->note.trimmed();
        return QString::fromUtf8("Il ristorante è chiuso il ") + dateText(date) +
               (note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')')) + QLatin1Char('.');
    }
    // With no meals configured there are no hours to test, so only a closure can close the day.
    if (settings.meals.empty())
        return {};
    // An unreadable time (-1) is not called closed; the weekday test below still applies to a meal
    // known by name.
    if (minutes >= 0 && mealAt(settings, minutes) < 0)
        return QString::fromUtf8("Il ristorante è chiuso il %1 alle %2: nessun pasto è servito a quell'ora.")
            .arg(dateText(date), Settings::timeText(minutes));
    if (meal >= 0 && !settings.meals[meal].days[date.dayOfWeek() - 1].open)
        return QString::fromUtf8("Il ristorante è chiuso a %1 di %2 %3.")
            .arg(inSentence(settings.meals[meal].name), weekdayName(date), dateText(date));
    return {};
}

QString seatsLine(const Settings::All& settings, const QStringList& tables, qint64 persons) {
    if (tables.isEmpty() || settings.tables.tables.empty())
        return {};
    qint64 seats = 0, fewest = 0;
    for (const QString& name : tables) {
        const Settings::Table* t = tableNamed(settings, name);
        // One unknown table would make the sum incomplete, so nothing is said at all.
        if (!t)
            return {};
        // Maximums add up, while the minimum is the largest single one. Tables for 2–4 and 4–6
        // together take 4–10: a party of 3 is too small, one of 11 too large.
        seats += t->seatsMax;
        fewest = std::max<qint64>(fewest, t->seatsMin);
    }
    // A count of 0 is not reported as too small a party.
    if (persons > 0 && persons < fewest) {
        const QString range = QString::fromUtf8("%1–%2 persone").arg(fewest).arg(seats);
        if (tables.size() == 1)
            return QString::fromUtf8("Il tavolo %1 è per %2.").arg(tables.first(), range);
        return QStringLiteral("I tavoli %1 sono per %2.").arg(joined(tables), range);
    }
    if (persons <= seats)
        return {};
    const QString people = persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(persons);
    const QString places = seats == 1 ? QStringLiteral("1 posto") : QStringLiteral("%1 posti").arg(seats);
    if (tables.size() == 1)
        return QStringLiteral("Il tavolo %1 ha %2 per %3.").arg(tables.first(), places, people);
    return QStringLiteral("I tavoli %1 hanno %2 per %3.").arg(joined(tables), places, people);
}

// The first arg() fills %1 to %3 together; each later one takes the lowest marker left, so covers
// must come before limit. The meal must be a valid index.
QString coversLine(const Settings::All& settings, int meal, QDate date, qint64 covers, qint64 limit) {
    return QStringLiteral("%1 di %2 %3: %4 coperti su %5 con questa scheda.")
        .arg(settings.meals[meal].name, weekdayName(date), dateText(date))
        .arg(covers)
        .arg(limit);
}

// The remainder by kDay brings the end of the day's last quarter back to midnight: 23:45 is 1425,
// and 1425 + 15 = 1440 reads as 00:00.
QString slotLine(const Settings::All& settings, int meal, QDate date, int slotStart, qint64 covers, qint64 limit) {
    return QStringLiteral("%1 di %2 %3, arrivi dalle %4 alle %5: %6 coperti su %7 con questa scheda.")
        .arg(settings.meals[meal].name, weekdayName(date), dateText(date), Settings::timeText(slotStart % kDay),
             Settings::timeText((slotStart + 15) % kDay))
        .arg(covers)
        .arg(limit);
}

QString eventLine(const Settings::Event& event, qint64 covers, qint64 limit) {
    // simplified() turns line breaks and runs of blanks in the name into single blanks, which
    // keeps the note on one line.
    return QString::fromUtf8("Serata «%1» di %2 %3: %4 coperti su %5 con questa scheda.")
        .arg(event.name.simplified(), weekdayName(event.date), dateText(event.date))
        .arg(covers)
        .arg(limit);
}

QString Offer::text() const {
    return QString::fromUtf8("%1 · %2 posti").arg(name).arg(seats);
}

// Tables are handled by index: those not in use or already held drop out first, then single tables
// are offered, then pairs. The limit counts both together, so pairs appear only where the singles
// leave room.
std::vector<Offer> freeTables(const Settings::All& settings, qint64 persons, Stay stay, const std::vector<Held>& held,
                              int most) {
    const auto& tables = settings.tables.tables;
    std::vector<int> free;
    for (int i = 0; i < int(tables.size()); ++i) {
        if (!tables[i].inUse)
            continue;
        bool taken = false;
        // Names are compared exactly, so the held ones must be spelled as configured. A held
        // booking with an unreadable time blocks its tables for any stay.
        for (const Held& h : held)
            taken = taken || (h.tables.contains(tables[i].name) && overlaps(h.stay, stay));
        if (!taken)
            free.push_back(i);
    }
    std::vector<std::pair<int, int>> singles; // seats, index
    for (int i : free)
        if (tables[i].seatsMin <= persons && tables[i].seatsMax >= persons)
            singles.emplace_back(tables[i].seatsMax, i);
    // Only the seats are compared; the stable sort keeps equal tables in configured order.
    std::stable_sort(singles.begin(), singles.end(), [](auto a, auto b) { return a.first < b.first; });
    std::vector<Offer> offers;
    for (auto [seats, i] : singles)
        if (int(offers.size()) < most)
            offers.push_back({tables[i].name, seats});

    std::vector<std::tuple<int, int, int>> pairs; // seats, first, second
    // Starting b after a forms each pair once, with the table configured first in front: "8+9",
    // not also "9+8".
    for (size_t a = 0; a < free.size(); ++a)
        for (size_t b = a + 1; b < free.size(); ++b) {
            const Settings::Table& x = tables[free[a]];
            const Settings::Table& y = tables[free[b]];
            // A party of 7 fits neither of two tables for 4, but their 8 seats together take it.
            const int seats = x.seatsMax + y.seatsMax;
            // A pair that a party too small for either table would leave half empty is not offered.
            if (x.seatsMax < persons && y.seatsMax < persons && seats >= persons &&
                std::max(x.seatsMin, y.seatsMin) <= persons && joinable(x, y))
                pairs.emplace_back(seats, free[a], free[b]);
        }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto& [seats, a, b] : pairs)
        if (int(offers.size()) < most)
            offers.push_back({tables[a].name + QLatin1Char('+') + tables[b].name, seats});
    return offers;
}

} // namespace Availability
