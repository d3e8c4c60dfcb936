// What each table is at a minute of the service: free, booked soon (less than 30 minutes to go, or
// past its time by less than the late minutes), seated (marked Arrivata: from its marking, an early
// party too, until its stay ends), late; joined tables; what holds nothing; the text a screen
// reader says.
#include "service/TablesNow.h"
#include "support/RawRecord.h"

#include <QTest>

#include <functional>

using namespace TablesNow;

namespace {

// The same date stands as text in the Data field card() writes, and marked() stamps its outcomes
// with it, so the day has to change in both places together.
const QDate kDay(2027, 3, 12);

// Minutes counted from midnight: at(19, 30) is 1170. The calls written TablesNow::at go to the
// function under test, which shares the name.
int at(int h, int m) {
    return h * 60 + m;
}

// Tables 5 and 6 list each other as joinable and are in use; 7 carries false in the last field,
// which is what keeps it out of the result in tickedByHandAndTablesNotInUse.
Settings::All restaurant() {
    Settings::All all = Settings::defaults(); // 1–2 persons 90 minutes, 3–4 120
    all.tables.rooms = {QStringLiteral("Sala")};
    all.tables.tables = {{QStringLiteral("5"), QStringLiteral("Sala"), 1, 4, {QStringLiteral("6")}, true},
                         {QStringLiteral("6"), QStringLiteral("Sala"), 1, 4, {QStringLiteral("5")}, true},
                         {QStringLiteral("7"), QStringLiteral("Sala"), 1, 2, {}, false}};
    return all;
}

// The position is the key by which Marks finds a card's outcome. The time must be "hh:mm": it is
// written whole into Ora and split at the colon for OreApp and MinutiApp, and without a colon the
// minutes would stay empty.
DayCard card(int position, const QByteArray& time, const QByteArray& tables, const QByteArray& name,
             const QByteArray& persons, const QByteArray& done = Raw::No) {
    const QList<QByteArray> hm = time.split(':');
    const QByteArray r = Raw::record({{"Data", "12/03/2027"},
                                      {"OreApp", hm.value(0)},
                                      {"MinutiApp", hm.value(1)},
                                      {"Ora", time},
                                      {"Causale", tables},
                                      {"Contatto", name},
                                      {"Cel", persons},
                                      {"Ottemperata", done}});
    // The card is read back from raw record bytes, so the test goes through TScheda's own reading
    // of the fields.
    return {position, TScheda::fromBytes(r.constData())};
}

// Splits the minute back into a clock time: 1205 gives 20:05. QTime takes hours 0 to 23, so the
// minute has to stay below 1440.
CardOutcome marked(Outcome outcome, int minute) {
    return {outcome, QString(), QDateTime(kDay, QTime(minute / 60, minute % 60))};
}

// Rossi Mario, 4 persons at 20:00 on table 5: his stay holds it until 22:00.
const std::vector<DayCard> kRossi{card(1, "20:00", "5", "Rossi Mario", "4")};

using Marks = QHash<int, CardOutcome>;

} // namespace

// The first test moves one booking through its evening row by row; the other two build their own
// cards for what a single booking cannot show.
class TablesNowTest : public QObject {
    Q_OBJECT

private slots:
    // Rows come in pairs a minute apart, so that each edge is pinned from both sides: at 19:30
    // there are 30 minutes to go and the table is free, at 19:31 there are 29 and it is booked
    // soon.
    void boundaries_data() {
        QTest::addColumn<Marks>("outcomes");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("late");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("says");
        const Marks none;
        // The state travels as an int, as its column is declared; the text is decoded from UTF-8.
        const auto row = [](const char* name, Marks outcomes, int minute, int late, State state, const char* says) {
            QTest::newRow(name) << outcomes << minute << late << int(state) << QString::fromUtf8(says);
        };
        const char* free = "Tavolo 5, 4 posti, libero";
        const char* soon = "Tavolo 5, 4 posti, prenotato da Rossi Mario alle 20:00 per 4 persone";
        row("30 minutes before", none, at(19, 30), 15, State::Free, free);
        row("29 minutes before", none, at(19, 31), 15, State::Soon, soon);
        row("14 minutes late", none, at(20, 14), 15, State::Soon, soon);
        row("15 minutes late", none, at(20, 15), 15, State::Late,
            "Tavolo 5, 4 posti, in ritardo di 15 minuti: Rossi Mario, prenotato alle 20:00 per 4 persone");
        // The same minute as the row above, 15 past the booked time, but 15 is less than 20, so
        // the party is still awaited.
        row("late minutes set to 20", none, at(20, 15), 20, State::Soon, soon);
        // 21:59 is 119 minutes after 20:00, the last minute of a 120-minute stay.
        row("late until the stay would end", none, at(21, 59), 15, State::Late,
            "Tavolo 5, 4 posti, in ritardo di 119 minuti: Rossi Mario, prenotato alle 20:00 per 4 persone");
        row("the stay would have ended", none, at(22, 0), 15, State::Free, free);
        // Marked five minutes after the booked time. The stay still ends at 22:00, not 22:05: its
        // end counts from the booking.
        const Marks came{{1, marked(Outcome::Arrivata, at(20, 5))}};
        row("seated as marked", came, at(20, 5), 15, State::Seated,
            "Tavolo 5, 4 posti, occupato da Rossi Mario dalle 20:05 fino alle 22:00");
        row("seated to the last minute of the stay", came, at(21, 59), 15, State::Seated,
            "Tavolo 5, 4 posti, occupato da Rossi Mario dalle 20:05 fino alle 22:00");
        row("the stay ends", came, at(22, 0), 15, State::Free, free);
        // The mark exists but lies a minute ahead of the minute asked about, so it does not count
        // yet.
        row("before the marking it was awaited", came, at(20, 4), 15, State::Soon, soon);
        // Coming 20 minutes early lengthens the hold to 140 minutes, 19:40 to 22:00; the end does
        // not move forward with the arrival.
        const Marks early{{1, marked(Outcome::Arrivata, at(19, 40))}};
        row("arrived early", early, at(19, 40), 15, State::Seated,
            "Tavolo 5, 4 posti, occupato da Rossi Mario dalle 19:40 fino alle 22:00");
        row("the minute before the early party came", early, at(19, 39), 15, State::Soon, soon);
        // A mark at 23:00 cannot start a stay that ended at 22:00, so the booked time is taken as
        // the start and the table is already seated at 20:00.
        row("marked after the stay's end: from its time", Marks{{1, marked(Outcome::Arrivata, at(23, 0))}}, at(20, 0),
            15, State::Seated, "Tavolo 5, 4 posti, occupato da Rossi Mario dalle 20:00 fino alle 22:00");
        const Marks late{{1, marked(Outcome::Arrivata, at(20, 20))}};
        row("late until it came", late, at(20, 16), 15, State::Late,
            "Tavolo 5, 4 posti, in ritardo di 16 minuti: Rossi Mario, prenotato alle 20:00 per 4 persone");
        // Without the cancellation this minute would be 30 minutes late.
        row("cancelled holds nothing", Marks{{1, marked(Outcome::Annullata, at(18, 0))}}, at(20, 30), 15, State::Free,
            free);
        // Marked at 20:40 and asked about at 20:30: unlike an arrival, a no-show frees the table
        // for minutes before its marking too.
        row("no-show holds nothing", Marks{{1, marked(Outcome::NonPresentata, at(20, 40))}}, at(20, 30), 15,
            State::Free, free);
    }
    void boundaries() {
        QFETCH(Marks, outcomes);
        QFETCH(int, minute);
        QFETCH(int, late);
        QFETCH(int, state);
        QFETCH(QString, says);
        const Now now = TablesNow::at(restaurant(), kDay, kRossi, outcomes, minute, late);
        // A table that is not in the result comes back as null, so the check has to come before
        // the pointer is used.
        const Table* t = now.table(QStringLiteral("5"));
        QVERIFY(t);
        QCOMPARE(int(t->state), state);
        QCOMPARE(accessibleText(now, *t), says);
        // The list of late parties has to agree with the table: one entry when it is late, none
        // when it is free, awaited or seated.
        QCOMPARE(now.late.size(), size_t(state == int(State::Late) ? 1 : 0));
        // Table 6 may be joined to 5 but the booking does not name it, so it stays free in every
        // row.
        QCOMPARE(accessibleText(now, *now.table(QStringLiteral("6"))), QStringLiteral("Tavolo 6, 4 posti, libero"));
    }

    // A card ticked by hand without an outcome holds nothing; tables not in use are not among the tables.
    void tickedByHandAndTablesNotInUse() {
        // The bytes spell "Sì" with ì as the single byte 0xEC. No outcome is given, and at 20:30
        // an unticked card would be 30 minutes late.
        const Now now =
            TablesNow::at(restaurant(), kDay, {card(1, "20:00", "5", "Rossi Mario", "4", QByteArray("S\xEC", 2))}, {},
                          at(20, 30), 15);
        QCOMPARE(now.table(QStringLiteral("5"))->state, State::Free);
        QVERIFY(now.bookings.empty());
        QCOMPARE(now.tables.size(), size_t(2));
        QVERIFY(!now.table(QStringLiteral("7")));
    }

    // Joined tables share the party; a seated table tells the next party due; a late party without a
    // table is still among the late.
    void joinedNextAndLate() {
        // "5 e 6" puts one party on both tables. Bianchi's 2 persons hold them for 90 minutes,
        // 20:00 to 21:30, overlapping Gialli on table 6 from 21:00.
        const std::vector<DayCard> cards{card(1, "20:00", "5 e 6", "Bianchi", "2"),
                                         card(2, "21:45", "5", "Verdi Anna", "2"), card(3, "20:30", "", "Neri", "3"),
                                         card(4, "21:00", "6", "Gialli", "1")};
        const Marks outcomes{{1, marked(Outcome::Arrivata, at(20, 10))}};
        // At 21:20 Bianchi has ten minutes left, Neri is 50 minutes late, Gialli 20, and Verdi is
        // due in 25.
        const Now now = TablesNow::at(restaurant(), kDay, cards, outcomes, at(21, 20), 15);
        const Table& five = *now.table(QStringLiteral("5"));
        QCOMPARE(five.state, State::Seated);
        QCOMPARE(five.joinedWith, QStringList{"6"});
        QCOMPARE(accessibleText(now, five), QStringLiteral("Tavolo 5, 4 posti, occupato da Bianchi dalle 20:10 fino "
                                                           "alle 21:30, unito al tavolo 6, poi prenotato da Verdi Anna "
                                                           "alle 21:45 per 2 persone"));
        // Seated outranks the party late on the same table.
        const Table& six = *now.table(QStringLiteral("6"));
        QCOMPARE(six.state, State::Seated);
        QCOMPARE(six.joinedWith, QStringList{"5"});
        // The numbers are indexes into now.bookings, counted from 0, not card positions: Neri is
        // card 3 but index 2.
        QCOMPARE(now.late, (std::vector<int>{2, 3})); // Neri 20:30, Gialli 21:00
        QCOMPARE(now.bookings[2].name, QStringLiteral("Neri"));
        // Once Bianchi's stay ends at 21:30, Gialli's lateness shows on table 6.
        const Now later = TablesNow::at(restaurant(), kDay, cards, outcomes, at(21, 30), 15);
        QCOMPARE(later.table(QStringLiteral("6"))->state, State::Late);
        QCOMPARE(later.table(QStringLiteral("6"))->minutesLate, 30);
        // Verdi at 21:45 is 15 minutes away, under the 30 that make a table booked soon. The join
        // went with Bianchi's stay.
        QCOMPARE(later.table(QStringLiteral("5"))->state, State::Soon);
        QVERIFY(later.table(QStringLiteral("5"))->joinedWith.isEmpty());
    }
};

// The tests compare values and open no window, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TablesNowTest)
#include "TablesNow.moc"
