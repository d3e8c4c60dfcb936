// The statistics' figures from a small archive built byte by byte, every expected value worked out
// by hand below from the cards' dates, meals, times, persons and what the store says of them.
#include "service/Statistics.h"
#include "archive/Formats.h"
#include "service/StatisticsFacts.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Store.h"

#include "support/RawRecord.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace Statistics;

namespace {
struct Card {
    QByteArray date, meal, hour, minute, persons;
    Fate fate = Fate::Kept;
    QDateTime created{}; // with fate: what the store knows (none for cards left out of `known`)
    bool known = false;
};

QByteArray bytesOf(const Card& c) {
    return Raw::record({{"Data", c.date},
                        {"OreApp", c.hour},
                        {"MinutiApp", c.minute},
                        {"Tipologia", c.meal},
                        {"Cel", c.persons},
                        {"Ottemperata", Raw::No}});
}

QDateTime at(int y, int m, int d, int h = 12) {
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

Settings::All restaurant() {
    Settings::All s = Settings::defaults(); // Colazione 7:00–10:30, Pranzo 12:00–15:00, Cena 19:00–23:30
    Settings::Table a;
    a.name = "1";
    a.seatsMax = 4;
    Settings::Table b;
    b.name = "2";
    b.seatsMax = 6;
    Settings::Table stored;
    stored.name = "3";
    stored.seatsMax = 8;
    stored.inUse = false; // not in use: no seats
    s.tables.tables = {a, b, stored};
    return s;
}

// Writes the cards as the archive of dir and returns the store's lookup over them.
FactsLookup writeArchive(const QTemporaryDir& dir, const std::vector<Card>& cards) {
    QByteArray file;
    QHash<int, CardFacts> known;
    for (size_t i = 0; i < cards.size(); ++i) {
        file += bytesOf(cards[i]);
        if (cards[i].known)
            known.insert(int(i) + 1, CardFacts{cards[i].fate, cards[i].created.date()});
    }
    Raw::writeFile(dir.filePath("Archivio_Prenotazioni.pro"), file);
    return [known](int position, const TScheda&) -> std::optional<CardFacts> {
        auto it = known.constFind(position);
        return it == known.constEnd() ? std::nullopt : std::optional<CardFacts>(*it);
    };
}

// December 2025 to March 2026, with the same months a year earlier for comparison.
const std::vector<Card> kQuarter = {
    // 1: Monday 5 January, dinner for 4, written down 16 days before
    {"05/01/2026", "Cena", "20", "00", "4", Fate::Kept, at(2025, 12, 20), true},
    // 2: the same Monday, no meal named: 13:00 is lunch; the store knows nothing of it
    {"05/01/2026", "", "13", "00", "2"},
    // 3: Monday 12 January, dinner spelt small, written down that morning
    {"12/01/2026", "cena", "21", "00", "6", Fate::Kept, at(2026, 1, 12, 10), true},
    // 4: Saturday 10 January, persons not a number: a booking of 0 covers
    {"10/01/2026", "Cena", "20", "00", "tanti"},
    // 5: Saturday 14 February, a no-show of 8, written down 2 days before
    {"14/02/2026", "Cena", "20", "30", "8", Fate::NoShow, at(2026, 2, 12), true},
    // 6: the same evening, 12 came; written down on 1 January (44 days before)
    {"14/02/2026", "Cena", "20", "00", "12", Fate::Kept, at(2026, 1, 1), true},
    // 7: Saturday 21 February, cancelled; the store has no creation time for it
    {"21/02/2026", "Cena", "19", "30", "3", Fate::Cancelled, QDateTime(), true},
    // 8: Saturday 7 March, a meal nobody configured at 17:00, outside every meal's hours: "Altro";
    //    written down 5 days before
    {"07/03/2026", "Merenda", "17", "00", "5", Fate::Kept, at(2026, 3, 2), true},
    // 9: Tuesday 31 March, lunch for 1, entered the day after it happened: the same day
    {"31/03/2026", "Pranzo", "12", "30", "1", Fate::Kept, at(2026, 4, 1), true},
    // 10: Monday 12 January again, a second dinner: the day counts once for the average
    {"12/01/2026", "Cena", "20", "30", "5"},
    // not counted: not a date, after the period, before last year's period
    {"31/02/2026", "Cena", "20", "00", "9"},
    {"01/04/2026", "Cena", "20", "00", "9"},
    {"30/11/2024", "Cena", "20", "00", "9"},
    // last year: January 5 covers; March one cancelled booking and one without persons
    {"10/01/2025", "Cena", "20", "00", "5"},
    {"15/03/2025", "Pranzo", "13", "00", "2", Fate::Cancelled, QDateTime(), true},
    {"20/03/2025", "Cena", "20", "00", "abc"},
};
} // namespace

class StatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Formats::applyProgramFormats(); }

    void everyFigureOfAQuarter() {
        QTemporaryDir dir;
        const FactsLookup facts = writeArchive(dir, kQuarter);
        const auto figures = compute(dir.path(), QDate(2025, 12, 1), QDate(2026, 3, 31), restaurant(), facts);
        QVERIFY(figures);
        const Figures& f = *figures;

        // Totals: cards 1–10 are bookings; covers 4+2+6+0+12+5+1+5 = 35 (the no-show's 8 and the
        // cancelled 3 apart); 7 kept bookings with a number: average 5.
        const Totals& t = f.totals;
        QCOMPARE(t.bookings, 10);
        QCOMPARE(t.covers, qint64(35));
        QCOMPARE(t.coveredBookings, 7);
        QCOMPARE(t.averageParty(), 5.0);
        QCOMPARE(t.noShows, 1);
        QCOMPARE(t.cancelled, 1);
        QCOMPARE(t.noShowRate(), 0.1);
        QCOMPARE(t.withoutPersons, 1);
        QCOMPARE(withoutPersonsLine(t.withoutPersons), QStringLiteral("1 scheda senza numero di persone"));
        QCOMPARE(withoutPersonsLine(12), QStringLiteral("12 schede senza numero di persone"));
        // A year earlier: 3 bookings, 5 covers: +233,3 % and +600,0 %.
        QCOMPARE(t.lastYearBookings, 3);
        QCOMPARE(t.lastYearCovers, qint64(5));
        QCOMPARE(changeText(t.bookingsChange()), QStringLiteral("+233,3 %"));
        QCOMPARE(changeText(t.coversChange()), QStringLiteral("+600,0 %"));

        // 121 days: by month.
        QCOMPARE(f.step, Step::Month);
        QCOMPARE(int(f.series.size()), 4);
        const int series[4][4] = {
            // bookings, covers, a year earlier: bookings, covers
            {0, 0, 0, 0},
            {5, 17, 1, 5}, // cards 1, 2, 3, 4, 10
            {3, 12, 0, 0}, // cards 5, 6, 7
            {2, 6, 2, 0},  // cards 8, 9
        };
        for (int i = 0; i < 4; ++i) {
            const Bucket& b = f.series[size_t(i)];
            QCOMPARE(b.first, QDate(2025, 12, 1).addMonths(i));
            QCOMPARE(b.bookings, series[i][0]);
            QCOMPARE(b.covers, qint64(series[i][1]));
            QCOMPARE(b.lastYearBookings, series[i][2]);
            QCOMPARE(b.lastYearCovers, qint64(series[i][3]));
        }
        QCOMPARE(bucketName(f.series[2], f.step), QStringLiteral("feb 2026"));

        // Party sizes of the kept bookings with a number: 4, 2, 6, 12, 5, 1, 5.
        const std::array<int, SizeBands> sizes = {1, 1, 1, 3, 0, 1};
        QCOMPARE(f.sizes, sizes);

        // Outcomes by month.
        QVERIFY(f.outcomesKnown);
        QCOMPARE(int(f.outcomes.size()), 4);
        const int outcomes[4][3] = {{0, 0, 0}, {5, 0, 0}, {3, 1, 1}, {2, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.outcomes[size_t(i)].bookings, outcomes[i][0]);
            QCOMPARE(f.outcomes[size_t(i)].noShows, outcomes[i][1]);
            QCOMPARE(f.outcomes[size_t(i)].cancelled, outcomes[i][2]);
        }

        // Lead times of the 6 cards with a creation time: 16 days, same day, 2, 44, 5, the day after.
        QCOMPARE(f.withCreation, 6);
        const std::array<int, LeadBands> leads = {2, 1, 1, 1, 1};
        QCOMPARE(f.leads, leads);

        // Weekday × meal: Colazione, Pranzo, Cena, then Altro for the Merenda at 17:00.
        QCOMPARE(int(f.meals.size()), 4);
        QCOMPARE(f.meals[1].name, QStringLiteral("Pranzo"));
        QCOMPARE(f.meals[3].name, QStringLiteral("Altro"));
        QCOMPARE(f.meals[0].totalDays(), 0);
        QCOMPARE(f.meals[1].average(0), 2.0); // Monday lunch: card 2
        QCOMPARE(f.meals[1].average(1), 1.0); // Tuesday lunch: card 9
        QCOMPARE(f.meals[2].average(0), 7.5); // Monday dinners: 4 on the 5th, 6+5 on the 12th
        QCOMPARE(f.meals[2].average(5), 12.0);
        QCOMPARE(f.meals[2].days[5], 1); // Saturday the 10th served no covers, the 14th's no-show brings none
        QCOMPARE(f.meals[3].average(5), 5.0);

        // Occupancy on 10 seats (the table not in use left out): dinner 27 covers over 3 days, lunch
        // 3 over 2 days, no breakfast.
        QCOMPARE(f.seats, 10);
        QCOMPARE(*f.occupancy(2), 0.9);
        QCOMPARE(*f.occupancy(1), 0.15);
        QVERIFY(!f.occupancy(0));
    }

    // Without a store: no outcomes, no creation times; every booking is kept.
    void withoutAStore() {
        QTemporaryDir dir;
        writeArchive(dir, kQuarter);
        const auto f = compute(dir.path(), QDate(2025, 12, 1), QDate(2026, 3, 31), restaurant());
        QVERIFY(f);
        QVERIFY(!f->outcomesKnown);
        QCOMPARE(f->totals.noShows + f->totals.cancelled, 0);
        QCOMPARE(f->totals.covers, qint64(35 + 8 + 3));
        QCOMPARE(f->withCreation, 0);
    }

    // The same figures from the store itself: outcomes and creation times written through its own
    // calls, read back by factsIn; a row kept for another card at a position speaks for nobody.
    void fromTheStore() {
        QTemporaryDir dir;
        writeArchive(dir, kQuarter);
        {
            Store store(dir.path(), Store::Need::Write);
            QVERIFY(store.canWrite());
            for (size_t i = 0; i < kQuarter.size(); ++i) {
                const Card& c = kQuarter[i];
                const TScheda card = TScheda::fromBytes(bytesOf(c).constData());
                const int position = int(i) + 1;
                if (c.created.isValid())
                    History::recordSave(store.db(), position, std::nullopt, card, c.created);
                if (c.fate != Fate::Kept)
                    Outcomes::set(store.db(), position, card,
                                  c.fate == Fate::NoShow ? Outcome::NonPresentata : Outcome::Annullata, QString(),
                                  at(2026, 3, 31));
            }
            // Position 2's card as it was before someone else's program rewrote it: not card 2 any more.
            const TScheda other = TScheda::fromBytes(bytesOf({"05/01/2026", "", "13", "00", "2"}).constData());
            TScheda before = other;
            before.set(Campo::Contatto, u"Bianchi");
            Outcomes::set(store.db(), 2, before, Outcome::Annullata, QString(), at(2026, 1, 1));
        }
        const auto f = compute(dir.path(), QDate(2025, 12, 1), QDate(2026, 3, 31), restaurant(), factsIn(dir.path()));
        QVERIFY(f);
        QVERIFY(f->outcomesKnown);
        QCOMPARE(f->totals.noShows, 1);
        QCOMPARE(f->totals.cancelled, 1);
        QCOMPARE(f->totals.covers, qint64(35));
        QCOMPARE(f->withCreation, 6);
        const std::array<int, LeadBands> leads = {2, 1, 1, 1, 1};
        QCOMPARE(f->leads, leads);

        QTemporaryDir bare; // no store: no lookup
        QVERIFY(!factsIn(bare.path()));
    }

    // With no meals configured: lunch before 17:00, dinner from 17:00, a card naming either keeps it;
    // a time that cannot be read is "Altro". No tables: no occupancy.
    void lunchAndDinnerByTheHour() {
        QTemporaryDir dir;
        writeArchive(dir, {
                              {"02/03/2026", "", "12", "30", "2"},     // Monday lunch
                              {"02/03/2026", "", "16", "59", "3"},     // still lunch
                              {"02/03/2026", "", "17", "00", "4"},     // dinner
                              {"02/03/2026", "CENA", "13", "00", "5"}, // named: dinner
                              {"02/03/2026", "", "", "", "6"},         // no time: Altro
                          });
        Settings::All s = Settings::defaults();
        s.meals.clear();
        const auto f = compute(dir.path(), QDate(2026, 3, 1), QDate(2026, 3, 31), s);
        QVERIFY(f);
        QCOMPARE(int(f->meals.size()), 3);
        QCOMPARE(f->meals[0].name, QStringLiteral("Pranzo"));
        QCOMPARE(f->meals[0].covers[0], qint64(5));
        QCOMPARE(f->meals[1].name, QStringLiteral("Cena"));
        QCOMPARE(f->meals[1].covers[0], qint64(9));
        QCOMPARE(f->meals[2].covers[0], qint64(6));
        QVERIFY(!f->occupancy(1));
    }

    // The step follows the period's length; weeks run Monday to Sunday, cut at the period's ends;
    // a year earlier, 28 February stands for the 29th's place.
    void stepsAndBuckets() {
        struct Case {
            QDate from, to;
            Step step;
            int buckets;
        };
        const Case cases[] = {
            {QDate(2026, 3, 1), QDate(2026, 3, 31), Step::Day, 31},
            {QDate(2026, 3, 1), QDate(2026, 4, 1), Step::Week, 6},  // Sun 1; 2–8 … 23–29; 30 Mar–1 Apr
            {QDate(2026, 3, 4), QDate(2026, 4, 15), Step::Week, 7}, // Wed 4–Sun 8 … 13–15 Apr
            {QDate(2026, 1, 1), QDate(2026, 4, 2), Step::Week, 14}, // 92 days: Thu 1–Sun 4, 12 weeks, Mon 30–Thu 2
            {QDate(2026, 1, 1), QDate(2026, 4, 3), Step::Month, 4}, // 93 days
        };
        for (const Case& c : cases) {
            Counter counter(c.from, c.to, Settings::defaults());
            const Figures f = counter.result();
            QCOMPARE(f.step, c.step);
            QCOMPARE(int(f.series.size()), c.buckets);
            QCOMPARE(f.series.front().first, c.from);
            QCOMPARE(f.series.back().last, c.to);
        }
        Counter counter(QDate(2026, 3, 4), QDate(2026, 4, 15), Settings::defaults());
        QCOMPARE(counter.result().series[0].last, QDate(2026, 3, 8));
        QCOMPARE(counter.result().series[1].first, QDate(2026, 3, 9));

        Counter leap(QDate(2028, 2, 1), QDate(2028, 2, 29), Settings::defaults());
        const auto card = [](const QByteArray& date) {
            return TScheda::fromBytes(Raw::record({{"Data", date}, {"Cel", "2"}}).constData());
        };
        leap.add(card("28/02/2027"), 1);
        leap.add(card("29/02/2028"), 2);
        const Figures f = leap.result();
        QCOMPARE(f.series[27].lastYearBookings, 1);
        QCOMPARE(f.series[28].lastYearBookings, 0);
        QCOMPARE(f.series[28].bookings, 1);

        // The February after a leap year keeps the 29th a year earlier, in the 28th's place; a period
        // ending before the month does not reach it.
        struct Before {
            QDate from, to;
            int lastYear;
        };
        const Before befores[] = {
            {QDate(2029, 2, 1), QDate(2029, 2, 28), 3},  // 28 and 29 February 2028, 1 March is out
            {QDate(2028, 3, 1), QDate(2029, 2, 28), 3},  // a year ending with February
            {QDate(2029, 1, 1), QDate(2029, 12, 31), 4}, // and 1 March
            {QDate(2029, 2, 1), QDate(2029, 2, 27), 0},  // 27 February 2028 had none
        };
        for (const Before& b : befores) {
            Counter after(b.from, b.to, Settings::defaults());
            after.add(card("28/02/2028"), 1);
            after.add(card("29/02/2028"), 2);
            after.add(card("29/02/2028"), 3);
            after.add(card("01/03/2028"), 4);
            const Figures a = after.result();
            QCOMPARE(a.totals.lastYearBookings, b.lastYear);
            if (b.to == QDate(2029, 2, 28))
                QCOMPARE(a.series.back().lastYearBookings, 3); // the last day, or February
        }
    }

    // No archive is an empty book; a scan asked to stop gives nothing.
    void emptyAndCancelled() {
        QTemporaryDir dir;
        const auto none = compute(dir.path(), QDate(2026, 1, 1), QDate(2026, 1, 31), Settings::defaults());
        QVERIFY(none && none->empty());
        writeArchive(dir, kQuarter);
        std::atomic<bool> cancel{true};
        QVERIFY(!compute(dir.path(), QDate(2026, 1, 1), QDate(2026, 1, 31), Settings::defaults(), {}, &cancel));
        QCOMPARE(changeText(std::nullopt), QStringLiteral("—"));
        QCOMPARE(changeText(-12.5), QStringLiteral("−12,5 %"));
    }
};

QTEST_GUILESS_MAIN(StatisticsTest)
#include "Statistics.moc"
