// When a place frees: which waiting entries now fit on that day's meal (tables free for their stay,
// the covers and arrival limits, closures), and what the notice says.
#include "service/PlaceFreed.h"
#include "support/RawRecord.h"

#include <QTest>

namespace {

int at(int h, int m) {
    return h * 60 + m;
}

// Tables 1 and 2 (2 seats), 3 (4), 4 and 5 (3 each, joinable).
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    const auto table = [](const char* name, int seats, QStringList joinable = {}) {
        return Settings::Table{QString::fromUtf8(name), QString(), 1, seats, joinable, true};
    };
    all.tables.tables = {table("1", 2), table("2", 2), table("3", 4), table("4", 3, {QStringLiteral("5")}),
                         table("5", 3)};
    return all;
}

TScheda card(const QByteArray& time, const QByteArray& tables, const QByteArray& persons,
             const QByteArray& meal = "Cena", const QByteArray& date = "19/12/2026") {
    const QList<QByteArray> hm = time.split(':');
    return TScheda::fromBytes(Raw::record({{"Data", date},
                                           {"OreApp", hm.value(0)},
                                           {"MinutiApp", hm.value(1)},
                                           {"Ora", time},
                                           {"Avviso", "1"},
                                           {"Tipologia", meal},
                                           {"Causale", tables},
                                           {"Contatto", "Rossi"},
                                           {"Cel", persons},
                                           {"Importo", "0,00"},
                                           {"Ottemperata", Raw::No}})
                                  .constData());
}

WaitingList::Entry entry(int persons, int from, int to, const char* name = "Verdi Anna", QDate date = {2026, 12, 19}) {
    WaitingList::Entry e;
    e.date = date;
    e.meal = QStringLiteral("Cena");
    e.from = from;
    e.to = to;
    e.persons = persons;
    e.name = QString::fromUtf8(name);
    return e;
}

// Saturday 19/12/2026, Cena: every table taken from 20:00 (12 covers).
std::vector<TScheda> fullEvening() {
    return {card("20:00", "1", "2"), card("20:00", "2", "2"), card("20:00", "3", "4"), card("20:00", "4", "2"),
            card("20:00", "5", "2")};
}

} // namespace

class TestPlaceFreed : public QObject {
    Q_OBJECT
private slots:
    // The day's cards after the change (cancelled and no-show ones already left out by the caller),
    // and whether a waiting entry fits, with the arrival and table it fits at.
    void entryFitsAfterTheChange_data() {
        QTest::addColumn<Settings::All>("settings");
        QTest::addColumn<std::vector<TScheda>>("cards");
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("freed");
        QTest::addColumn<int>("arrival"); // -1: does not fit
        QTest::addColumn<QString>("table");

        const Settings::All r = restaurant();
        std::vector<TScheda> full = fullEvening();
        QTest::newRow("nothing freed: no table") << r << full << 2 << at(20, 0) << at(21, 0) << 0 << -1 << QString();

        std::vector<TScheda> cancelled = full;
        cancelled.erase(cancelled.begin() + 2); // table 3 is cancelled (or did not show up)
        QTest::newRow("cancellation frees table 3")
            << r << cancelled << 4 << at(20, 0) << at(21, 0) << 4 << at(20, 0) << QStringLiteral("3");
        QTest::newRow("the smallest free table first")
            << r << cancelled << 2 << at(20, 0) << at(21, 0) << 4 << at(20, 0) << QStringLiteral("3");
        QTest::newRow("the entry that does not fit: more than the table seats")
            << r << cancelled << 5 << at(20, 0) << at(21, 0) << 4 << -1 << QString();

        std::vector<TScheda> fewer = full;
        fewer[3] = card("20:00", "", "2"); // the party at 4 now needs no table of its own… moved to none
        fewer[4] = card("20:00", "", "2"); // …and the one at 5: the pair 4+5 seats six
        QTest::newRow("a joinable pair once both are free")
            << r << fewer << 5 << at(20, 0) << at(21, 0) << 4 << at(20, 0) << QStringLiteral("4+5");

        std::vector<TScheda> moved = full;
        moved[0] = card("22:00", "1", "2"); // moved two hours later: table 1 is free until 22:00
        QTest::newRow("a move frees the table for a stay that ends in time")
            << r << moved << 2 << at(20, 0) << at(20, 30) << 2 << at(20, 0) << QStringLiteral("1");
        QTest::newRow("but not for a stay that would still be seated at 22:00")
            << r << moved << 2 << at(20, 45) << at(21, 0) << 2 << -1 << QString();
        std::vector<TScheda> earlier = full;
        earlier[0] = card("19:00", "1", "2"); // table 1 moved to 19:00: free again from 20:30
        QTest::newRow("the first arrival of the window that fits")
            << r << earlier << 2 << at(20, 0) << at(21, 30) << 2 << at(20, 30) << QStringLiteral("1");

        // Cena at most 14 covers on Saturdays: 12 booked once table 3 is cancelled and another card
        // holds 4.
        Settings::All limit = r;
        limit.meals[2].days[5].coversLimit = 14;
        std::vector<TScheda> limited = cancelled;
        limited.push_back(card("21:00", "", "4"));
        QTest::newRow("a covers limit reached")
            << limit << limited << 4 << at(20, 0) << at(21, 0) << 4 << -1 << QString();
        QTest::newRow("a limit with room left")
            << limit << limited << 2 << at(20, 0) << at(21, 0) << 4 << at(20, 0) << QStringLiteral("3");

        // No tables configured: the limit alone decides, or without one the place just freed.
        Settings::All bare = Settings::defaults();
        QTest::newRow("no tables, no limit: as large as what was freed")
            << bare << full << 2 << at(20, 0) << at(21, 0) << 2 << at(20, 0) << QString();
        QTest::newRow("no tables, no limit: larger than what was freed")
            << bare << full << 4 << at(20, 0) << at(21, 0) << 2 << -1 << QString();
        Settings::All limitOnly = bare;
        limitOnly.meals[2].days[5].coversLimit = 14;
        QTest::newRow("no tables, under the limit")
            << limitOnly << full << 2 << at(20, 0) << at(21, 0) << 0 << at(20, 0) << QString();
        QTest::newRow("no tables, over the limit")
            << limitOnly << full << 3 << at(20, 0) << at(21, 0) << 9 << -1 << QString();

        Settings::All closed = r;
        closed.closures = {{QDate(2026, 12, 19), QDate(2026, 12, 19), QStringLiteral("Evento privato")}};
        QTest::newRow("a closed day never fits")
            << closed << cancelled << 2 << at(20, 0) << at(21, 0) << 4 << -1 << QString();
        Settings::All quarter = r;
        quarter.meals[2].arrivalsPer15 = 10; // 8 arrive at 20:00
        QTest::newRow("the quarter's arrivals full: the next quarter")
            << quarter << cancelled << 4 << at(20, 0) << at(21, 0) << 4 << at(20, 15) << QStringLiteral("3");
    }
    void entryFitsAfterTheChange() {
        QFETCH(Settings::All, settings);
        QFETCH(std::vector<TScheda>, cards);
        QFETCH(int, persons);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, freed);
        QFETCH(int, arrival);
        QFETCH(QString, table);
        const auto got = PlaceFreed::fit(settings, cards, entry(persons, from, to), freed);
        QCOMPARE(got ? got->arrival : -1, arrival);
        if (got)
            QCOMPARE(got->table, table);
    }

    // Only the changes that can give a place back: another day, meal, time or tables, fewer persons.
    void whichChangesFreeAPlace_data() {
        QTest::addColumn<TScheda>("after");
        QTest::addColumn<bool>("frees");
        QTest::newRow("unchanged") << card("20:00", "3", "4") << false;
        QTest::newRow("more persons") << card("20:00", "3", "5") << false;
        QTest::newRow("a note only, meal in other letters") << card("20:00", "3", "4", " CENA ") << false;
        QTest::newRow("fewer persons") << card("20:00", "3", "3") << true;
        QTest::newRow("another day") << card("20:00", "3", "4", "Cena", "20/12/2026") << true;
        QTest::newRow("another time") << card("21:00", "3", "4") << true;
        QTest::newRow("another table") << card("20:00", "2", "4") << true;
        QTest::newRow("another meal") << card("20:00", "3", "4", "Pranzo") << true;
    }
    void whichChangesFreeAPlace() {
        QFETCH(TScheda, after);
        QFETCH(bool, frees);
        QCOMPARE(PlaceFreed::frees(card("20:00", "3", "4"), after), frees);
    }

    // The entries of the freed meal that fit, other meals and closed entries left out; and the notice.
    void fittingEntriesAndTheNotice() {
        const Settings::All r = restaurant();
        std::vector<TScheda> cards = fullEvening();
        cards.erase(cards.begin() + 2);
        WaitingList::Entry lunch = entry(2, at(13, 0), at(14, 0), "Neri Lia");
        lunch.meal = QStringLiteral("Pranzo");
        WaitingList::Entry done = entry(2, at(20, 0), at(21, 0), "Gialli Ugo");
        done.closed = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
        WaitingList::Entry big = entry(8, at(20, 0), at(21, 0), "Blu Eva");
        const std::vector<WaitingList::Entry> open = {entry(4, at(20, 0), at(21, 0)), lunch, done, big,
                                                      entry(2, at(20, 30), at(21, 30), "Bianchi Luca")};
        const auto found = PlaceFreed::fitting(r, cards, open, 2, QStringLiteral("Cena"), 4);
        QCOMPARE(found.size(), size_t(2));
        QCOMPARE(PlaceFreed::notice(QStringLiteral("Cena"), QDate(2026, 12, 19), found),
                 QString::fromUtf8("Si è liberato un posto per cena di sabato 19/12: 2 richieste in lista d'attesa ci "
                                   "stanno (Verdi Anna, 4 persone, 20:00–21:00; Bianchi Luca, 2 persone, "
                                   "20:30–21:30)."));
        QCOMPARE(PlaceFreed::notice(QString(), QDate(2026, 12, 19), {found.back()}),
                 QString::fromUtf8("Si è liberato un posto per sabato 19/12: 1 richiesta in lista d'attesa ci sta "
                                   "(Bianchi Luca, 2 persone, 20:30–21:30)."));
    }
};

QTEST_GUILESS_MAIN(TestPlaceFreed)
#include "PlaceFreed.moc"
