/*
 * Turns the cards of an archive into booking figures for a period, set against the same period a
 * year earlier, and words some of them in Italian. The Counter constructor lays out the buckets,
 * months and meal rows in advance, so add() only works out indexes and increments. Each card is
 * filtered by day, given its outcome through the optional facts lookup, then added to the
 * year-before fields, the current ones or both. The meal rows come last and need a kept card with
 * covers. compute() drives this with one scan, and result() hands back a trimmed copy.
 */
#include "service/Statistics.h"

#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "archive/Formats.h"
#include "archive/RawField.h"
#include "customers/CustomerKey.h"
#include "service/Availability.h"
#include "service/DayFigures.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Statistics {

namespace {

constexpr int kLunchUntil = 17 * 60; // with no meals configured: lunch before 17:00, dinner after
constexpr int kMostMealNames = 64;   // distinct spellings remembered; past them each card is looked up

// Qt numbers weekdays from Monday 1 to Sunday 7, so a Sunday goes back six days and a Monday
// stays.
QDate mondayOf(QDate date) {
    return date.addDays(1 - date.dayOfWeek());
}

QDate monthOf(QDate date) {
    return QDate(date.year(), date.month(), 1);
}

// Counts calendar months and ignores the day: 31 January to 1 February gives 1. The result indexes
// the monthly outcomes and, with monthly steps, the series.
int monthIndex(QDate from, QDate date) {
    return (date.year() - from.year()) * 12 + date.month() - from.month();
}

std::optional<double> change(qint64 now, qint64 before) {
    if (before <= 0)
        return std::nullopt;
    return (double(now) - double(before)) * 100.0 / double(before);
}

} // namespace

Step stepFor(QDate from, QDate to) {
    // Both ends count, so 1 to 31 March is 31 days and stays daily, while 1 March to 1 April is 32
    // and goes weekly.
    const qint64 days = from.daysTo(to) + 1;
    if (days <= 31)
        return Step::Day;
    if (days <= 92)
        return Step::Week;
    return Step::Month;
}

qint64 MealRow::totalCovers() const {
    qint64 sum = 0;
    for (qint64 c : covers)
        sum += c;
    return sum;
}

int MealRow::totalDays() const {
    int sum = 0;
    for (int d : days)
        sum += d;
    return sum;
}

QString sizeBandName(int band) {
    // The order must match the numbers sizeBandOf returns, and band must be 0 to 5.
    static const char* const kNames[SizeBands] = {"1", "2", "3–4", "5–6", "7–10", "più di 10"};
    return QString::fromUtf8(kNames[band]);
}

QString leadBandName(int band) {
    static const char* const kNames[LeadBands] = {"in giornata", "1–2 giorni", "3–7 giorni", "8–30 giorni",
                                                  "più di 30 giorni"};
    return QString::fromUtf8(kNames[band]);
}

int sizeBandOf(qint64 persons) {
    if (persons <= 1)
        return 0;
    if (persons == 2)
        return 1;
    if (persons <= 4)
        return 2;
    if (persons <= 6)
        return 3;
    if (persons <= 10)
        return 4;
    return 5;
}

int leadBandOf(qint64 days) {
    if (days <= 0)
        return 0;
    if (days <= 2)
        return 1;
    if (days <= 7)
        return 2;
    if (days <= 30)
        return 3;
    return 4;
}

std::optional<double> Totals::bookingsChange() const {
    return change(bookings, lastYearBookings);
}

std::optional<double> Totals::coversChange() const {
    return change(covers, lastYearCovers);
}

std::optional<double> Figures::occupancy(int meal) const {
    if (seats <= 0 || meal < 0 || meal >= int(meals.size()))
        return std::nullopt;
    const int days = meals[size_t(meal)].totalDays();
    if (days == 0)
        return std::nullopt;
    // A fraction, not a percentage: 90 covers over 3 served days with 50 seats give 90 / 150 =
    // 0.6.
    return double(meals[size_t(meal)].totalCovers()) / (double(seats) * days);
}

namespace {
// The end of the same stretch a year earlier: a period that ends with its month ends there with the
// month too, so that February of a year after a leap year keeps the 29th.
QDate endYearBefore(QDate to) {
    const QDate before = to.addYears(-1);
    return to.day() == to.daysInMonth() ? QDate(before.year(), before.month(), before.daysInMonth()) : before;
}
} // namespace

Counter::Counter(QDate from, QDate to, const Settings::All& settings, FactsLookup facts)
    : m_from(from), m_to(to), m_lastFrom(from.addYears(-1)), m_lastTo(endYearBefore(to)), m_settings(settings),
      m_facts(std::move(facts)) {
    m_fromDay = m_from.toJulianDay();
    m_toDay = m_to.toJulianDay();
    m_lastFromDay = m_lastFrom.toJulianDay();
    m_lastToDay = m_lastTo.toJulianDay();
    Figures& f = m_figures;
    f.from = from;
    f.to = to;
    f.step = stepFor(from, to);
    // Asks m_facts, because the parameter has already been moved from in the initializer list.
    f.outcomesKnown = bool(m_facts);

    // The buckets follow one another without gaps, and the first and last may be partial. A weekly
    // period starting Wednesday 1 April 2026 opens with 1–5 April, then 6–12 April. bucketOf must
    // reproduce this layout exactly.
    for (QDate first = from; first <= to;) {
        QDate last = first;
        switch (f.step) {
        case Step::Day:
            break;
        case Step::Week:
            last = mondayOf(first).addDays(6);
            break;
        case Step::Month:
            last = monthOf(first).addMonths(1).addDays(-1);
            break;
        }
        last = std::min(last, to);
        f.series.push_back(Bucket{first, last});
        first = last.addDays(1);
    }
    for (QDate month = monthOf(from); month <= to; month = month.addMonths(1))
        f.outcomes.push_back(MonthOutcomes{month});

    if (m_settings.meals.empty()) {
        f.meals.push_back(MealRow{QStringLiteral("Pranzo")});
        f.meals.push_back(MealRow{QStringLiteral("Cena")});
    } else {
        for (const Settings::Meal& meal : m_settings.meals)
            f.meals.push_back(MealRow{meal.name});
    }
    // "Altro" has to stay the last row: mealOf returns this index and result() looks for it at the
    // back.
    m_otherRow = int(f.meals.size());
    f.meals.push_back(MealRow{QStringLiteral("Altro")});
    // One flag per day and meal row, in a flat array. A period that ends before it starts gets no
    // flags.
    m_served.assign(size_t(std::max<qint64>(0, m_fromDay > m_toDay ? 0 : m_toDay - m_fromDay + 1)) * f.meals.size(), 0);

    for (const Settings::Table& table : m_settings.tables.tables)
        if (table.inUse)
            f.seats += std::max(0, table.seatsMax);
}

// The date must lie within the period, as callers use the result unchecked as an index. Weeks are
// counted from the Monday of the first week, not from m_from: with a start on Wednesday 1 April
// 2026, Monday 6 April is 7 days after 30 March and lands in bucket 1.
int Counter::bucketOf(QDate date) const {
    switch (m_figures.step) {
    case Step::Day:
        return int(m_from.daysTo(date));
    case Step::Week:
        return int(mondayOf(m_from).daysTo(date) / 7);
    case Step::Month:
        break;
    }
    return monthIndex(m_from, date);
}

int Counter::mealOf(const TScheda& card) {
    const QByteArrayView stored = TrimmedRaw(card, Campo::Tipologia);
    // -2 means not in the cache, while -1 means looked up and naming no meal. The second is cached
    // too, so an unknown spelling isn't searched again on each card.
    int named = -2; // not looked up yet
    for (const MealName& known : m_mealNames)
        if (known.stored == stored) {
            named = known.meal;
            break;
        }
    if (named == -2) {
        named = -1;
        const QByteArray key = CustomerKey::ofName(stored);
        if (!key.isEmpty()) {
            if (m_settings.meals.empty()) {
                if (key == "pranzo")
                    named = 0;
                else if (key == "cena")
                    named = 1;
            } else {
                // Both names go through the same key function before they are compared. If two
                // configured meals share a key, the first wins.
                for (int i = 0; i < int(m_settings.meals.size()); ++i)
                    if (CustomerKey::ofName(QStringView(m_settings.meals[size_t(i)].name)) == key) {
                        named = i;
                        break;
                    }
            }
        }
        // The cache keeps its own copy of the bytes, since stored is only a view. Only the name's
        // answer is kept, never one drawn from the arrival time, which differs from card to card.
        if (m_mealNames.size() < kMostMealNames)
            m_mealNames.push_back(MealName{stored.toByteArray(), named});
    }
    if (named >= 0)
        return named;
    const int minutes = ArrivalOf(card);
    // A negative time goes to "Altro"; 16:59 is 1019 minutes and counts as lunch, 17:00 is 1020
    // and counts as dinner.
    if (m_settings.meals.empty())
        return minutes < 0 ? m_otherRow : (minutes < kLunchUntil ? 0 : 1);
    const int meal = Availability::mealAt(m_settings, minutes);
    return meal < 0 ? m_otherRow : meal;
}

void Counter::add(const TScheda& card, int position) {
    const auto date = DayOfCard(card);
    if (!date)
        return;
    const qint64 day = date->toJulianDay();
    const bool now = day >= m_fromDay && day <= m_toDay;
    // Both flags can be true when the period is longer than a year: for 2024–2025 a card of June
    // 2024 is a current booking and also the year-before figure of June 2025.
    const bool lastYear = day >= m_lastFromDay && day <= m_lastToDay;
    if (!now && !lastYear)
        return;

    // The lookup comes after the date filter, so cards outside both stretches don't cost one.
    // Without facts a card counts as kept.
    std::optional<CardFacts> facts;
    if (m_facts)
        facts = m_facts(position, card);
    const Fate fate = facts ? facts->fate : Fate::Kept;
    const qint64 persons = CoversOf(card);
    const qint64 covers = fate == Fate::Kept ? std::max<qint64>(0, persons) : 0;
    Figures& f = m_figures;

    if (lastYear) {
        // A 29 February a year earlier falls on the 28th; a shift past the ends stays at them.
        const QDate shifted = std::clamp(date->addYears(1), m_from, m_to);
        Bucket& b = f.series[size_t(bucketOf(shifted))];
        ++b.lastYearBookings;
        b.lastYearCovers += covers;
        ++f.totals.lastYearBookings;
        f.totals.lastYearCovers += covers;
    }
    if (!now)
        return;

    Totals& t = f.totals;
    ++t.bookings;
    Bucket& b = f.series[size_t(bucketOf(*date))];
    ++b.bookings;
    b.covers += covers;

    MonthOutcomes& month = f.outcomes[size_t(monthIndex(m_from, *date))];
    ++month.bookings;
    // Stands before the switch on purpose of the count: cancelled and no-show cards without
    // persons are included as well.
    if (persons <= 0)
        ++t.withoutPersons;
    switch (fate) {
    case Fate::NoShow:
        ++t.noShows;
        ++month.noShows;
        break;
    case Fate::Cancelled:
        ++t.cancelled;
        ++month.cancelled;
        break;
    case Fate::Kept:
        t.covers += covers;
        // Covers and coveredBookings grow from the same cards, which keeps the average party free
        // of cards without persons.
        if (persons > 0) {
            ++t.coveredBookings;
            ++f.sizes[size_t(sizeBandOf(persons))];
        }
        break;
    }
    // Lead times are taken whatever the outcome, so withCreation can exceed the kept bookings. A
    // card created on 1 March for 4 March is 3 days ahead and falls in band 2.
    if (facts && facts->created.isValid()) {
        ++f.withCreation;
        ++f.leads[size_t(leadBandOf(facts->created.daysTo(*date)))];
    }
    if (fate != Fate::Kept || covers == 0)
        return;
    const int row = mealOf(card);
    const int weekday = date->dayOfWeek() - 1;
    MealRow& meal = f.meals[size_t(row)];
    meal.covers[size_t(weekday)] += covers;
    // With 3 rows, the third day (offset 2) and row 1 use flag 2 × 3 + 1 = 7. The flag makes a
    // second card for the same meal and day add covers but not another served day.
    unsigned char& served = m_served[size_t(day - m_fromDay) * f.meals.size() + size_t(row)];
    if (!served) {
        served = 1;
        ++meal.days[size_t(weekday)];
    }
}

// The row is dropped from a copy: m_figures must keep all its rows, because mealOf and the
// m_served index rely on their number. Cards can therefore still be added after a call.
Figures Counter::result() const {
    Figures f = m_figures;
    if (f.meals.back().totalDays() == 0)
        f.meals.pop_back(); // nothing landed under "Altro"
    return f;
}

std::optional<Figures> compute(const QString& folder, QDate from, QDate to, const Settings::All& settings,
                               const FactsLookup& facts, const std::atomic<bool>* cancel) {
    Counter counter(from, to, settings, facts);
    // A cancelled scan discards the partial counts instead of returning them as figures.
    if (!eachCard(folder, cancel, [&](const TScheda& card, int position) { counter.add(card, position); }))
        return std::nullopt;
    return counter.result();
}

QString withoutPersonsLine(int cards) {
    return cards == 1 ? QStringLiteral("1 scheda senza numero di persone")
                      : QStringLiteral("%1 schede senza numero di persone").arg(cards);
}

QString changeText(std::optional<double> change) {
    if (!change)
        return QStringLiteral("—");
    const QString figure = QLocale(QLocale::Italian).toString(std::abs(*change), 'f', 1);
    // The test is on the rounded text, so a change of -0.04 reads "0,0 %" with no sign.
    if (figure == QLatin1String("0,0"))
        return QStringLiteral("0,0 %");
    return (*change > 0 ? QStringLiteral("+") : QStringLiteral("−")) + figure + QStringLiteral(" %");
}

QString periodText(QDate from, QDate to) {
    return QStringLiteral("dal %1 al %2").arg(Formats::DateToStr(from), Formats::DateToStr(to));
}

// step must be the one the buckets were built with. A partial first week still gets the right
// number, as any day of an ISO week gives the same one.
QString bucketName(const Bucket& bucket, Step step) {
    static const char* const kMonths[] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                          "lug", "ago", "set", "ott", "nov", "dic"};
    switch (step) {
    case Step::Day:
        return bucket.first.toString(QStringLiteral("dd/MM"));
    case Step::Week:
        return QStringLiteral("sett. %1").arg(bucket.first.weekNumber());
    case Step::Month:
        break;
    }
    return QStringLiteral("%1 %2").arg(QLatin1String(kMonths[bucket.first.month() - 1])).arg(bucket.first.year());
}

// Counts from Monday as 0 to Sunday as 6, like the arrays of MealRow, and not from 1 as Qt does.
QString weekdayShort(int weekday) {
    static const char* const kDays[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
    return QLatin1String(kDays[weekday]);
}

} // namespace Statistics
