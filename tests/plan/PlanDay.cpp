// The plan's layout without a window: the natural order of table names, the span of the day, the
// lanes of bookings that overlap, the covers at an hour, and the tables a moved block leaves.
#include "plan/PlanDay.h"
#include "support/RawRecord.h"

#include <QTest>

namespace {

DayCard card(int position, const QByteArray& hour, const QByteArray& minute, const QByteArray& tables,
             const QByteArray& customer, const QByteArray& persons, const QByteArray& meal = "Cena",
             const QByteArray& flag = Raw::No) {
    const QByteArray bytes = Raw::record({{"Data", "19/12/2026"},
                                          {"OreApp", hour},
                                          {"MinutiApp", minute},
                                          {"Tipologia", meal},
                                          {"Causale", tables},
                                          {"Contatto", customer},
                                          {"Cel", persons},
                                          {"Ottemperata", flag}});
    return {position, TScheda::fromBytes(bytes.constData())};
}

const QDate kSaturday(2026, 12, 19);

int blockOf(const PlanDay::Layout& layout, const QString& customer, const QString& row = {}) {
    for (size_t i = 0; i < layout.blocks.size(); ++i)
        if (layout.bookings[size_t(layout.blocks[i].booking)].name == customer &&
            (row.isEmpty() || layout.rows[size_t(layout.blocks[i].row)].name == row))
            return int(i);
    return -1;
}

} // namespace

class PlanDayTest : public QObject {
    Q_OBJECT
private slots:
    void naturalOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("numbers as numbers") << "2"
                                            << "10";
        QTest::newRow("leading zeros") << "02"
                                       << "10";
        QTest::newRow("suffix after the number") << "10"
                                                 << "10b";
        QTest::newRow("letters any case") << "a"
                                          << "B";
        QTest::newRow("numbers before letters") << "9"
                                                << "camino";
        QTest::newRow("longer than any integer") << "99999999999999999999"
                                                 << "100000000000000000000";
    }
    void naturalOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QVERIFY(PlanDay::naturalLess(a, b));
        QVERIFY(!PlanDay::naturalLess(b, a));
    }

    // The meals open on the weekday make the span; a booking outside them widens it, so none is
    // hidden; a meal closed that weekday does not count; a closed day with nothing booked keeps
    // 12:00 to 23:00.
    void spanOfTheDay() {
        Settings::All s = Settings::defaults();
        s.meals[0].days[5].open = false; // no breakfast on Saturdays
        PlanDay::Layout layout = PlanDay::build(s, kSaturday, {card(1, "20", "00", "2", "Rossi", "2")});
        QCOMPARE(layout.first, 12 * 60);
        QCOMPARE(layout.last, 23 * 60 + 30);
        layout = PlanDay::build(s, kSaturday, {card(1, "23", "20", "2", "Tardi", "4")}); // 120 minutes
        QCOMPARE(layout.last, 25 * 60 + 30);
        for (auto& meal : s.meals)
            meal.days[5].open = false;
        layout = PlanDay::build(s, kSaturday, {});
        QCOMPARE(layout.first, 12 * 60);
        QCOMPARE(layout.last, 23 * 60);
    }

    // Overlapping bookings of a row take lanes; touching ends share one; a time that cannot be read
    // overlaps every stay and is drawn at the start; served bookings neither clash nor hold.
    void lanesAndConflicts() {
        const Settings::All s = Settings::defaults();
        const PlanDay::Layout layout = PlanDay::build(s, kSaturday,
                                                      {card(1, "19", "00", "5", "Primo", "2"),   // 19:00-20:30
                                                       card(2, "20", "30", "5", "Secondo", "2"), // 20:30-22:00: touches
                                                       card(3, "20", "00", "5", "Terzo", "2"),   // overlaps both
                                                       card(4, "", "", "7", "Senza ora", "2"),   // overlaps Settimo
                                                       card(5, "21", "00", "7", "Settimo", "2"), //
                                                       card(6, "21", "00", "9", "Servito", "2", "Cena", Raw::Si),
                                                       card(7, "21", "30", "9", "Nono", "2")});
        const auto block = [&](const char* name) { return layout.blocks[size_t(blockOf(layout, name))]; };
        QCOMPARE(block("Primo").lane, 0);
        QCOMPARE(block("Secondo").lane, 0);
        QCOMPARE(block("Terzo").lane, 1);
        QCOMPARE(layout.rows[size_t(layout.rowOf("5"))].lanes, 2);
        QVERIFY(block("Primo").conflict && block("Secondo").conflict && block("Terzo").conflict);
        QVERIFY(block("Senza ora").conflict && block("Settimo").conflict);
        QCOMPARE(block("Senza ora").start, layout.first);
        QVERIFY(!block("Servito").conflict && !block("Nono").conflict);
        QCOMPARE(layout.rows[size_t(layout.rowOf("9"))].lanes, 2); // drawn apart all the same
    }

    // Covers at a minute: the parties seated then (arrival included, the end not), against the
    // meal's limit, or the seats of the tables in use, or nothing.
    void coversAtAnHour() {
        Settings::All s = Settings::defaults();
        const std::vector<DayCard> cards = {card(1, "19", "00", "", "A", "4"),  // 19:00-21:00
                                            card(2, "20", "30", "", "B", "2"),  // 20:30-22:00
                                            card(3, "21", "00", "", "C", "6")}; // 21:00-23:30
        PlanDay::Layout layout = PlanDay::build(s, kSaturday, cards);
        QCOMPARE(PlanDay::coversLine(layout, s, 20 * 60 + 30), QStringLiteral("Coperti alle 20:30: 6"));
        QCOMPARE(PlanDay::coversAt(layout, 21 * 60), 8);
        s.tables.tables = {{"1", {}, 1, 4, {}, true}, {"2", {}, 1, 6, {}, true}, {"3", {}, 1, 8, {}, false}};
        QCOMPARE(PlanDay::coversLine(layout, s, 21 * 60), QStringLiteral("Coperti alle 21:00: 8 su 10"));
        s.meals[2].days[5].coversLimit = 80;
        QCOMPARE(PlanDay::coversLine(layout, s, 21 * 60), QStringLiteral("Coperti alle 21:00: 8 su 80"));
    }

    // The tables a block moved to another row leaves on the card.
    void movedTables_data() {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("written");
        QTest::newRow("single table") << "Tavolo 4"
                                      << "4"
                                      << "7"
                                      << "7";
        QTest::newRow("joined, one replaced in the text") << "8+9"
                                                          << "8"
                                                          << "7"
                                                          << "7+9";
        QTest::newRow("joined, spaces and words kept") << "8 e 9"
                                                       << "9"
                                                       << "10"
                                                       << "8 e 10";
        QTest::newRow("a range: the tables listed") << "8-9"
                                                    << "9"
                                                    << "10"
                                                    << "8+10";
        QTest::newRow("from the lane") << "terrazza"
                                       << ""
                                       << "4"
                                       << "4";
        QTest::newRow("to the lane") << "8+9"
                                     << "8"
                                     << ""
                                     << "";
    }
    void movedTables() {
        QFETCH(QString, tables);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, written);
        Settings::All s = Settings::defaults();
        for (const char* t : {"4", "7", "8", "9", "10"})
            s.tables.tables.push_back({QString::fromLatin1(t), {}, 1, 4, {}, true});
        const PlanDay::Layout layout =
            PlanDay::build(s, kSaturday, {card(1, "20", "00", tables.toLatin1(), "Ospite", "4")});
        const int block = blockOf(layout, "Ospite", from.isEmpty() ? QStringLiteral("Da assegnare") : from);
        QVERIFY(block >= 0);
        const int toRow = to.isEmpty() ? layout.laneRow() : layout.rowOf(to);
        QCOMPARE(PlanDay::movedTables(layout, layout.blocks[size_t(block)], toRow), written);
    }
};

QTEST_MAIN(PlanDayTest)
#include "PlanDay.moc"
