// What the restaurant can take: stays and their overlap, the meal an arrival belongs to, table names
// read from free text, closures and hours, seats of joined tables, the free tables offered, and the
// save's check once it knows the restaurant (limits per weekday and per quarter of an hour).
#include "service/Availability.h"
#include "archive/Archivio.h"
#include "service/Conflicts.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Availability;

namespace {

// Times here are minutes from midnight, so 23:30 is 1410 and 2:00 is 120; the tests use -1 for a
// time that could not be read.
int at(int h, int m) {
    return h * 60 + m;
}

// Fills Settings::Table by position, so the order of its fields matters. The fixed 1 is the
// smallest party the table takes; tests that need a larger minimum build the table themselves.
Settings::Table table(const char* name, int seats, QStringList joinable = {}, bool inUse = true) {
    return {QString::fromUtf8(name), QString(), 1, seats, joinable, inUse};
}

// Tables 4 (4 seats), 5 (2), 12, 12A, camino; Cena closed on Mondays, 80 covers on Saturdays and 20
// arriving per quarter of an hour; a late "Notte" past midnight; closed for Christmas Eve and for
// the first week of January.
Settings::All restaurant() {
    // Each caller gets its own copy and may change it freely. The night meal is appended so that
    // the default meals keep their indexes, on which the meals[2] lines for Cena depend.
    Settings::All all = Settings::defaults();
    all.tables.tables = {table("4", 4), table("5", 2), table("12", 4), table("12A", 6), table("camino", 8)};
    Settings::Meal night;
    night.name = QStringLiteral("Notte");
    // A start later than the end, 1410 against 120, is how a meal that runs past midnight is
    // written.
    night.starts = at(23, 30);
    night.ends = at(2, 0);
    all.meals.push_back(night);
    // Weekdays count from Monday as 0, so days[5] is Saturday. The limit on arrivals below belongs
    // to the meal itself and holds on whichever weekday it is served.
    all.meals[2].days[0].open = false;
    all.meals[2].days[5].coversLimit = 80;
    all.meals[2].arrivalsPer15 = 20;
    // The first and last day both belong to the closure, so a single day is written twice.
    all.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 24), QStringLiteral("Vigilia: evento privato")},
                    {QDate(2027, 1, 1), QDate(2027, 1, 6), QString()}};
    return all;
}

// Builds the bytes of one archive record, letting a test set just the fields the checks read. The
// values are raw text, so a test can also pass a blank or unknown meal.
QByteArray booking(const QByteArray& date, const QByteArray& meal, const QByteArray& time, const QByteArray& tables,
                   const QByteArray& customer, const QByteArray& persons, const QByteArray& flag = Raw::No) {
    // The time is stored twice, split into hours and minutes and whole in Ora. value() gives an
    // empty field when the colon is missing, where an index would fail.
    const QList<QByteArray> hm = time.split(':');
    return Raw::record({{"Data", date},
                        {"OreApp", hm.value(0)},
                        {"MinutiApp", hm.value(1)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", flag}});
}

// Runs the check as a save would: the cards are written one after another to an archive in a
// temporary folder, and the new card is compared with that file. The folder goes away on return,
// so a test can use just what the report holds.
ConflictReport check(const QList<QByteArray>& cards, const QByteArray& card, const Settings::All& settings) {
    QTemporaryDir dir;
    QByteArray bytes;
    for (const QByteArray& c : cards)
        bytes += c;
    Raw::writeFile(Archivio::pathIn(dir.path()), bytes);
    return FindConflicts(dir.path(), TScheda::fromBytes(card.constData()), 0, &settings);
}

// Turning offers into text lets one comparison cover their names, seats and order.
QStringList offerTexts(const std::vector<Offer>& offers) {
    QStringList out;
    for (const Offer& o : offers)
        out << o.text();
    return out;
}

} // namespace

// The first tests call the rules directly with settings in memory, from overlaps() to
// freeTables(). Those from timeAwareTables() on go through check(), where the same rules meet
// cards read from an archive and come back as conflicts, notes and the question put to the user.
class AvailabilityTest : public QObject {
    Q_OBJECT
private slots:
    // A stay includes its first minute and excludes its end: 19:00 for 90 minutes ends at 1230,
    // which is 20:30, so an arrival at 20:30 is free and one at 20:29 clashes. The reversed row
    // checks that the order of the two stays does not matter.
    void overlap_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("aLength");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("bLength");
        QTest::addColumn<bool>("expected");
        QTest::newRow("19:00 for 90 min, then 21:00") << at(19, 0) << 90 << at(21, 0) << 120 << false;
        QTest::newRow("touching ends") << at(19, 0) << 90 << at(20, 30) << 90 << false;
        QTest::newRow("touching ends, the other way") << at(20, 30) << 90 << at(19, 0) << 90 << false;
        QTest::newRow("one minute inside") << at(19, 0) << 90 << at(20, 29) << 90 << true;
        QTest::newRow("one inside the other") << at(20, 0) << 180 << at(21, 0) << 90 << true;
        QTest::newRow("same arrival") << at(13, 0) << 90 << at(13, 0) << 90 << true;
        // The end is not wrapped at midnight: 22:30 plus 120 minutes is 1470, past the 1425 of
        // 23:45.
        QTest::newRow("past midnight") << at(22, 30) << 120 << at(23, 45) << 90 << true;
        // Both times belong to the same date, so 0:30 is minute 30, almost a day before 23:00.
        // Wrapping the first stay's end to 2:00 would report a false clash.
        QTest::newRow("past midnight, the day's early hours are another night")
            << at(23, 0) << 180 << at(0, 30) << 90 << false;
        // An unreadable time counts as overlapping, so a possible double booking is reported and
        // not missed. It needs its own case: plain arithmetic on -1 would end the stay at minute
        // 89, well before 13:00.
        QTest::newRow("a time that cannot be read") << -1 << 90 << at(13, 0) << 90 << true;
        QTest::newRow("both unreadable") << -1 << 90 << -1 << 90 << true;
    }
    void overlap() {
        QFETCH(int, a);
        QFETCH(int, aLength);
        QFETCH(int, b);
        QFETCH(int, bLength);
        QFETCH(bool, expected);
        QCOMPARE(overlaps({a, aLength}, {b, bLength}), expected);
    }

    // Durations by party size, as the defaults give them.
    void stayLength() {
        // These lengths also set the stays in the save's check below, where a party of 2 holds its
        // table for 90 minutes.
        const Settings::All all = Settings::defaults();
        QCOMPARE(all.minutesFor(2), 90);
        QCOMPARE(all.minutesFor(3), 120);
        QCOMPARE(all.minutesFor(6), 150);
        QCOMPARE(all.minutesFor(12), 180);
    }

    // The name is tried first, without regard to case or outer blanks, and the hour is used when
    // the name is blank or matches no meal. With neither to go on the result is no meal.
    void meal_data() {
        QTest::addColumn<QByteArray>("meal");
        QTest::addColumn<int>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the name wins over the hour") << QByteArray("Cena") << at(13, 0) << "Cena";
        QTest::newRow("name folded, time unreadable") << QByteArray("  CENA ") << -1 << "Cena";
        QTest::newRow("blank: by the hour") << QByteArray("") << at(13, 30) << "Pranzo";
        QTest::newRow("unknown: by the hour") << QByteArray("Compleanno") << at(20, 0) << "Cena";
        QTest::newRow("a meal's first minute") << QByteArray("") << at(12, 0) << "Pranzo";
        // The start belongs to a meal and the end does not, as with stays, so a meal beginning at
        // the minute another ends would not share it.
        QTest::newRow("a meal's end is outside it") << QByteArray("") << at(10, 30) << "";
        QTest::newRow("between meals") << QByteArray("") << at(16, 0) << "";
        // For a meal that crosses midnight the usual test, from start to end, can match nothing;
        // 0:30 is in because it is before the end, and 23:45 because it is after the start.
        QTest::newRow("past midnight") << QByteArray("") << at(0, 30) << "Notte";
        QTest::newRow("before midnight") << QByteArray("merenda") << at(23, 45) << "Notte";
        QTest::newRow("blank and unreadable") << QByteArray("") << -1 << "";
    }
    void meal() {
        QFETCH(QByteArray, meal);
        QFETCH(int, time);
        QFETCH(QString, expected);
        const Settings::All all = restaurant();
        const int index = mealOf(all, meal, time);
        // A negative index means no meal and must be tested before it is used on the list.
        QCOMPARE(index < 0 ? QString() : all.meals[index].name, expected);
    }

    // Names come back spelled as configured and not in the order of the text: "12a, 12" gives "12"
    // and then "12A".
    void tableNames_data() {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers") << true << "4 e 5" << QStringList{"4", "5"};
        QTest::newRow("12A is not 12") << true << "tavolo 12A" << QStringList{"12A"};
        QTest::newRow("both, any case") << true << "12a, 12" << QStringList{"12", "12A"};
        QTest::newRow("a word") << true << "al Camino" << QStringList{"camino"};
        QTest::newRow("a word inside another is not it") << true << "caminetto" << QStringList{};
        // The range stands for 3, 4 and 5, and 3 is dropped because the restaurant has no such
        // table.
        QTest::newRow("a range, configured tables only") << true << "3-5" << QStringList{"4", "5"};
        // Letters before a number do not hide it, whereas a letter after it makes another name, as
        // with 12A.
        QTest::newRow("glued to letters") << true << "T4/T5" << QStringList{"4", "5"};
        QTest::newRow("empty") << true << "" << QStringList{};
        // With no tables to match against, just numbers can be recognised, so 3 tables come from
        // the range and 12A is read as 12.
        QTest::newRow("none configured: numbers and ranges")
            << false << "4-6 e 12A" << QStringList{"4", "5", "6", "12"};
    }
    void tableNames() {
        QFETCH(bool, configured);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Settings::All all = restaurant();
        if (!configured)
            all.tables.tables.clear();
        QCOMPARE(tablesNamed(all, text), expected);
    }

    // The meal column goes through mealOf() before closedLine() sees it, so a row can reach the
    // answer by name or by hour. A closed date is reported before the meal is looked at, and its
    // note is added in brackets when there is one.
    void closed_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("time");
        QTest::addColumn<QString>("meal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a closed day with its note")
            << QDate(2026, 12, 24) << at(20, 0) << "Cena"
            << QString::fromUtf8("Il ristorante è chiuso il 24/12/2026 (Vigilia: evento privato).");
        QTest::newRow("inside a closed period, no note")
            << QDate(2027, 1, 3) << at(13, 0) << "Pranzo" << QString::fromUtf8("Il ristorante è chiuso il 03/01/2027.");
        QTest::newRow("the day after the period") << QDate(2027, 1, 7) << at(13, 0) << "Pranzo" << QString();
        // A blank meal at 16:30 resolves to no meal, and the time is readable, so the sentence can
        // blame the hour.
        QTest::newRow("outside every meal's hours")
            << QDate(2026, 12, 20) << at(16, 30) << ""
            << QString::fromUtf8(
                   "Il ristorante è chiuso il 20/12/2026 alle 16:30: nessun pasto è servito a quell'ora.");
        // This date is a Monday, the weekday on which restaurant() closes Cena.
        QTest::newRow("the meal closed that weekday")
            << QDate(2026, 12, 21) << at(20, 0) << "Cena"
            << QString::fromUtf8("Il ristorante è chiuso a cena di lunedì 21/12/2026.");
        QTest::newRow("open") << QDate(2026, 12, 19) << at(20, 0) << "Cena" << QString();
        // The name settles the meal, so an unreadable time is no reason to call the restaurant
        // closed.
        QTest::newRow("time unreadable, meal open") << QDate(2026, 12, 19) << -1 << "Cena" << QString();
    }
    void closed() {
        QFETCH(QDate, date);
        QFETCH(int, time);
        QFETCH(QString, meal);
        QFETCH(QString, expected);
        const Settings::All all = restaurant();
        QCOMPARE(closedLine(all, date, time, mealOf(all, meal.toUtf8(), time)), expected);
    }

    // Seats of joined tables are added up: 4 and 2 make 6, enough for 6 persons but not for 8. An
    // empty expected text means there is nothing to warn about.
    void seats_data() {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<int>("persons");
        QTest::addColumn<QString>("expected");
        QTest::newRow("joined tables too small")
            << QStringList{"4", "5"} << 8 << "I tavoli 4 e 5 hanno 6 posti per 8 persone.";
        QTest::newRow("joined tables enough") << QStringList{"4", "5"} << 6 << "";
        QTest::newRow("one table") << QStringList{"4"} << 5 << "Il tavolo 4 ha 4 posti per 5 persone.";
        // The seats of table 99 are unknown, so the total is too, and no warning is given even
        // though table 4 alone could not take 12.
        QTest::newRow("a table not configured says nothing") << QStringList{"4", "99"} << 12 << "";
        QTest::newRow("no table") << QStringList{} << 12 << "";
        // Table 7 takes 5 to 8.
        QTest::newRow("too few for its minimum")
            << QStringList{"7"} << 4 << QString::fromUtf8("Il tavolo 7 è per 5–8 persone.");
        QTest::newRow("its minimum") << QStringList{"7"} << 5 << "";
        // Joined tables take the larger of their minimums and the sum of their seats: 5 against 1
        // gives 5, and 8 plus 2 gives 10.
        QTest::newRow("joined: the larger minimum")
            << QStringList{"7", "5"} << 4 << QString::fromUtf8("I tavoli 7 e 5 sono per 5–10 persone.");
        QTest::newRow("persons not read say nothing") << QStringList{"7"} << 0 << "";
    }
    void seats() {
        QFETCH(QStringList, tables);
        QFETCH(int, persons);
        QFETCH(QString, expected);
        Settings::All all = restaurant();
        // Added here and not in restaurant(), so that the table names and offers in other tests
        // stay as they are.
        all.tables.tables.push_back({QStringLiteral("7"), QString(), 5, 8, {}, true});
        QCOMPARE(seatsLine(all, tables, persons), expected);
    }

    // No table is offered to a party smaller than its Posti min, alone or in a pair.
    void offersRespectTheMinimum_data() {
        QTest::addColumn<int>("persons");
        QTest::addColumn<QStringList>("expected");
        // Two persons are below the minimum of 3 at tables 8 and 9 and of 5 at table 7, which
        // leaves table 3.
        QTest::newRow("two") << 2 << QStringList{QString::fromUtf8("3 · 4 posti")};
        QTest::newRow("four") << 4
                              << QStringList{QString::fromUtf8("3 · 4 posti"), QString::fromUtf8("8 · 4 posti"),
                                             QString::fromUtf8("9 · 4 posti")};
        // Table 7 seats six alone, so joining it to 3 is not proposed. Tables 8 and 9 have 4 seats
        // each and are offered together, since six also meets their minimum of 3.
        QTest::newRow("six") << 6 << QStringList{QString::fromUtf8("7 · 8 posti"), QString::fromUtf8("8+9 · 8 posti")};
    }
    void offersRespectTheMinimum() {
        QFETCH(int, persons);
        QFETCH(QStringList, expected);
        Settings::All all = Settings::defaults();
        all.tables.tables = {{QStringLiteral("7"), QString(), 5, 8, {}, true},
                             {QStringLiteral("3"), QString(), 1, 4, {QStringLiteral("7")}, true},
                             {QStringLiteral("8"), QString(), 3, 4, {QStringLiteral("9")}, true},
                             {QStringLiteral("9"), QString(), 3, 4, {}, true}};
        QCOMPARE(offerTexts(freeTables(all, persons, {at(20, 0), 120}, {})), expected);
    }

    // Best fit first, then joinable pairs where neither table alone seats the party; a table held
    // during the stay, or not in use, is not offered.
    void offers_data() {
        QTest::addColumn<int>("persons");
        QTest::addColumn<QStringList>("expected");
        // Tables with 4 seats come before the one with 6, and equal fits keep the order in which
        // they are configured.
        QTest::newRow("four") << 4
                              << QStringList{QString::fromUtf8("7 · 4 posti"), QString::fromUtf8("8 · 4 posti"),
                                             QString::fromUtf8("12 · 4 posti"), QString::fromUtf8("3 · 6 posti")};
        // A single table comes before pairs with the same 6 seats. The pair 11+12 would also do,
        // but 11 is held.
        QTest::newRow("five") << 5
                              << QStringList{QString::fromUtf8("3 · 6 posti"), QString::fromUtf8("2+12 · 6 posti"),
                                             QString::fromUtf8("8+9 · 6 posti")};
        QTest::newRow("twenty: nothing") << 20 << QStringList{};
    }
    void offers() {
        QFETCH(int, persons);
        QFETCH(QStringList, expected);
        Settings::All all = Settings::defaults();
        // A join is written on one table of the pair: 2 names 12 and 12 names nobody, yet 2+12 is
        // offered.
        all.tables.tables = {table("7", 4),          table("3", 6), table("2", 2, {"12"}),
                             table("8", 4, {"9"}),   table("9", 2), table("10", 4, {}, false),
                             table("11", 4, {"12"}), table("12", 4)};
        // 11 is held from 21:00, 7 until 19:30: a stay from 20:00 has 7 and not 11.
        const std::vector<Held> held = {{{at(21, 0), 120}, {"11"}}, {{at(18, 0), 90}, {"7"}}};
        // The stay runs from 20:00 to 22:00, so it meets the hold at 21:00, while the one from
        // 18:00 for 90 minutes has ended at 19:30.
        QCOMPARE(offerTexts(freeTables(all, persons, {at(20, 0), 120}, held)), expected);
    }
    void atMostTen() {
        Settings::All all = Settings::defaults();
        // The 15 tables fit equally well, so the cut at ten shows their order too: the last one
        // kept is "10", where sorting the names as text would end at "4".
        for (int i = 1; i <= 15; ++i)
            all.tables.tables.push_back(table(QByteArray::number(i).constData(), 2));
        const std::vector<Offer> offers = freeTables(all, 2, {at(20, 0), 90}, {});
        QCOMPARE(int(offers.size()), 10);
        QCOMPARE(offers.back().name, QStringLiteral("10"));
    }

    // The save's check, knowing the restaurant.
    void timeAwareTables() {
        Settings::All all = restaurant();
        const QList<QByteArray> cards = {booking("20/12/2026", "Cena", "19:00", "5", "Rossi Mario", "2")};
        // The first party of 2 leaves at 20:30, so the same table is free at 21:00 within the same
        // meal.
        QVERIFY(check(cards, booking("20/12/2026", "Cena", "21:00", "5", "Verdi Anna", "2"), all).conflicts.isEmpty());
        // The cards name different meals but the stays overlap from 20:00 to 20:30, and it is the
        // time that decides.
        const ConflictReport clash =
            check(cards, booking("20/12/2026", "Pranzo", "20:00", "tavolo 5", "Verdi Anna", "2"), all);
        QCOMPARE(clash.conflicts.size(), 1);
        QCOMPARE(clash.conflicts[0].tableNames, QStringList{"5"});
        // Names as configured, not as numbers: 12A is not 12.
        const QList<QByteArray> named = {booking("20/12/2026", "Cena", "20:00", "12", "Rossi Mario", "2"),
                                         booking("20/12/2026", "Cena", "20:00", "camino", "Neri Paolo", "3")};
        const ConflictReport byName =
            check(named, booking("20/12/2026", "Cena", "20:30", "12A e Camino", "Verdi Anna", "4"), all);
        // The card asks for 12A, which leaves the booking on 12 alone, and for Camino, which
        // matches the table despite its capital. Positions count from 1, so the second card is 2.
        QCOMPARE(byName.conflicts.size(), 1);
        QCOMPARE(byName.conflicts[0].position, 2);
        // Just the start is compared, because further lines follow the conflict in the question.
        QVERIFY(ConflictQuestion(byName).startsWith(
            QString::fromUtf8("Attenzione: il tavolo camino risulta già prenotato per cena il 20/12/2026 da Neri Paolo "
                              "(ore 20:00, 3 persone).")));
    }

    // Covers of the meal on its weekday, counting blank and unknown meals by their hour and leaving
    // out the fulfilled card and the other meals; the quarter of an hour's arrivals likewise.
    void limits() {
        // Cards A, B and C count for Cena on that Saturday and make 40 + 30 + 10 = 80, exactly the
        // limit, so the 4 of the new card bring it to 84. D is another meal, E is fulfilled and F
        // is on another day.
        const Settings::All all = restaurant();
        const QList<QByteArray> cards = {
            booking("19/12/2026", "Cena", "20:00", "", "A", "40"),
            booking("19/12/2026", "", "21:00", "", "B", "30"),
            booking("19/12/2026", "cena ", "19:30", "", "C", "10"),
            booking("19/12/2026", "Pranzo", "13:00", "", "D", "20"),
            booking("19/12/2026", "Cena", "20:00", "", "E", "50", Raw::Si),
            booking("20/12/2026", "Cena", "20:00", "", "F", "50"),
        };
        // Nobody else arrives between 20:30 and 20:45, so the quarter holds 4 of its 20 and adds
        // no second note.
        QCOMPARE(check(cards, booking("19/12/2026", "Cena", "20:30", "", "G", "4"), all).notes,
                 QStringList{"Cena di sabato 19/12/2026: 84 coperti su 80 con questa scheda."});
        // The unknown meal falls under Cena by its hour, and 20:05 falls in the quarter from
        // 20:00, where A's 40 and these 4 make 44.
        QCOMPARE(check(cards, booking("19/12/2026", "Compleanno", "20:05", "", "G", "4"), all).notes,
                 (QStringList{
                     "Cena di sabato 19/12/2026: 84 coperti su 80 con questa scheda.",
                     "Cena di sabato 19/12/2026, arrivi dalle 20:00 alle 20:15: 44 coperti su 20 con questa scheda."}));
        // With 0 persons the total stays at 80, and a limit that is reached but not passed is not
        // reported.
        QCOMPARE(check(cards, booking("19/12/2026", "Cena", "20:30", "", "G", "0"), all).notes, QStringList{});
        // Sunday has no limit.
        QCOMPARE(check(cards, booking("20/12/2026", "Cena", "20:30", "", "G", "4"), all).notes, QStringList{});
    }

    // Every note at once, and the question that carries them.
    void notesInTheQuestion() {
        const Settings::All all = restaurant();
        const ConflictReport report = check({}, booking("24/12/2026", "Cena", "20:00", "4 e 5", "G", "8"), all);
        // The notes keep a fixed order, closure before seats, and the comparison depends on it.
        QCOMPARE(report.notes,
                 (QStringList{QString::fromUtf8("Il ristorante è chiuso il 24/12/2026 (Vigilia: evento privato)."),
                              "I tavoli 4 e 5 hanno 6 posti per 8 persone."}));
        // The line on covers is added by ConflictQuestion() and is not among the notes: the empty
        // archive gives 0, and 8 with this card.
        QCOMPARE(ConflictQuestion(report),
                 QString::fromUtf8("Attenzione: Il ristorante è chiuso il 24/12/2026 (Vigilia: evento privato).\n"
                                   "I tavoli 4 e 5 hanno 6 posti per 8 persone.\n"
                                   "Coperti già prenotati per cena il 24/12/2026: 0 (con questa scheda 8).\n"
                                   "Salvare comunque la scheda?"));
        // Nothing to say: no question.
        QCOMPARE(ConflictQuestion(check({}, booking("19/12/2026", "Cena", "20:00", "4", "G", "2"), all)), QString());
    }

    // An event's covers: the bookings of its day and meal, a blank or unknown meal by the event's own
    // hours, never another meal, a fulfilled card or another day; said only over its limit, and only
    // once the events are saved.
    void eventLimit() {
        // The event falls on a Sunday, for which restaurant() sets no limit on covers, so a note
        // about covers can come just from the event.
        Settings::All all = restaurant();
        Settings::Event valentine;
        valentine.name = QStringLiteral("San Valentino");
        valentine.date = QDate(2027, 2, 14);
        valentine.meal = QStringLiteral("Cena");
        valentine.starts = at(19, 30);
        valentine.ends = at(23, 0);
        valentine.coversLimit = 30;
        all.events = {valentine};
        // A has 20, B joins by its hour with 8 and C, with an unknown meal, by its hour with 5: 33
        // in all, and 37 with the new card's 4.
        const QList<QByteArray> cards = {
            booking("14/02/2027", "Cena", "20:00", "", "A", "20"),
            booking("14/02/2027", "", "21:00", "", "B", "8"),
            booking("14/02/2027", "Compleanno", "22:00", "", "C", "5"),
            booking("14/02/2027", "Pranzo", "13:00", "", "D", "20"),
            booking("14/02/2027", "Pranzo", "20:00", "", "D2", "20"), // named another meal: not the event's
            booking("14/02/2027", "", "23:30", "", "D3", "20"),       // after the event's hours
            booking("14/02/2027", "Cena", "20:00", "", "E", "50", Raw::Si),
            booking("15/02/2027", "Cena", "20:00", "", "F", "50"),
        };
        const QString line = QString::fromUtf8("Serata «San Valentino» di domenica 14/02/2027: 37 coperti su 30 con "
                                               "questa scheda.");
        // The lower-case meal checks that the new card is matched to the event without regard to
        // case, as the stored ones are.
        const ConflictReport report = check(cards, booking("14/02/2027", "cena", "20:30", "", "G", "4"), all);
        QCOMPARE(report.notes, QStringList{line});
        QVERIFY(ConflictQuestion(report).contains(line));
        QCOMPARE(check(cards, booking("14/02/2027", "Pranzo", "13:00", "", "G", "4"), all).notes, QStringList{});
        // The total is still 37, so a limit of 37 is met and not passed.
        all.events[0].coversLimit = 37;
        QCOMPARE(check(cards, booking("14/02/2027", "Cena", "20:30", "", "G", "4"), all).notes, QStringList{});
        // An event without a limit is different from one with a limit of 0: there is nothing to
        // compare the covers with.
        all.events[0].coversLimit.reset();
        QCOMPARE(check(cards, booking("14/02/2027", "Cena", "20:30", "", "G", "4"), all).notes, QStringList{});
        // Never saved, the events say nothing.
        all.events[0].coversLimit = 30;
        // The limit goes back to 30 first, so the silence that follows is due to the section not
        // being saved. Saved holds one flag per section, and Events is the one switched off.
        Settings::Saved saved{};
        saved.fill(true);
        saved[size_t(Settings::Section::Events)] = false;
        // The settings made by inForce() are a temporary that lasts until the end of this
        // statement, long enough for the pointer check() takes to them.
        QCOMPARE(check(cards, booking("14/02/2027", "Cena", "20:30", "", "G", "4"), Settings::inForce(all, saved)).notes,
                 QStringList{});
    }
};

// Starts a core application without a graphical one, so these tests run where there is no display.
QTEST_GUILESS_MAIN(AvailabilityTest)
#include "Availability.moc"
