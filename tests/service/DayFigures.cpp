// The per-day figures of the startup calendar, from cards built byte by byte: what counts, what does
// not, and the text a day's tooltip shows.
#include "service/DayFigures.h"
#include "archive/Formats.h"

#include "support/RawRecord.h"

#include <QTest>

namespace {
TScheda card(const QByteArray& data, const QByteArray& meal, const QByteArray& persons, const QByteArray& flag = "No") {
    const QByteArray bytes =
        Raw::record({{"Data", data}, {"Tipologia", meal}, {"Cel", persons}, {"Ottemperata", flag}});
    return TScheda::fromBytes(bytes.constData());
}
} // namespace

class DayFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Formats::applyProgramFormats(); }

    void figuresOfASmallArchive() {
        DayFigures figures;
        const TScheda cards[] = {
            card("19/12/2026", "Cena", "6"),
            card("19/12/26", "Pranzo", "4"),           // the date written short
            card("19/12/2026", "Cena", "4"),           // two dinners on one day
            card("19/12/2026", "Cena", "12", Raw::Si), // fulfilled: not counted
            card("19/12/2026", "Merenda", "tanti"),    // persons not a number: a booking of 0 covers
            card("19/12/2026", "", "-3"),              // no meal; a negative count is no covers
            card("20/12/2026", "colazione", "1"),
            card("31/02/2026", "Cena", "8"), // not a date: skipped
            card("ieri", "Cena", "8"),
            card("21/12/2026", "Cena", "5", Raw::Si), // a day with only fulfilled cards is free
        };
        for (const TScheda& c : cards)
            figures.add(c);

        QCOMPARE(figures.dayCount(), 2);
        const DayFigures::Day* busy = figures.at(QDate(2026, 12, 19));
        QVERIFY(busy);
        QCOMPARE(busy->bookings, 5);
        QCOMPARE(busy->covers, 14);
        QCOMPARE(DayFigures::describe(busy),
                 QStringLiteral("5 prenotazioni, 14 coperti — pranzo 4, cena 10, merenda 0, senza pasto 0"));
        QCOMPARE(DayFigures::describe(figures.at(QDate(2026, 12, 20))),
                 QStringLiteral("1 prenotazione, 1 coperto — colazione 1"));
        QVERIFY(!figures.at(QDate(2026, 12, 21)));
        QCOMPARE(DayFigures::describe(figures.at(QDate(2026, 12, 21))), QStringLiteral("Nessuna prenotazione"));
        figures.clear();
        QVERIFY(!figures.at(QDate(2026, 12, 19)));
    }

    void mealOrder() {
        QStringList meals{"Merenda", "", "Cena", "aperitivo", "Pranzo", "Colazione"};
        std::sort(meals.begin(), meals.end(), MealOrder::before);
        QCOMPARE(meals, (QStringList{"Colazione", "Pranzo", "Cena", "aperitivo", "Merenda", ""}));
    }
};

QTEST_MAIN(DayFiguresTest)
#include "DayFigures.moc"
