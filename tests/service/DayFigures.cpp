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

    // One meal whatever its letter case and blanks, as the double-booking check compares meals: one
    // figure, shown as most of the day's cards spell it (the first seen among spellings used as often).
    void oneMealWhateverItsCase() {
        DayFigures figures;
        for (const TScheda& c :
             {card("19/12/2026", "Cena", "2"), card("19/12/2026", "cena", "3"), card("19/12/2026", "  CENA ", "4"),
              card("19/12/2026", "cena", "1"), card("19/12/2026", "pranzo", "5"), card("19/12/2026", "Pranzo", "6"),
              card("19/12/2026", "Cena", "1", Raw::Si), // fulfilled: not a spelling of the day
              card("19/12/2026", "Cena di gala", "2"), card("19/12/2026", "cena  di GALA", "2")})
            figures.add(c);
        const DayFigures::Day* day = figures.at(QDate(2026, 12, 19));
        QVERIFY(day);
        QCOMPARE(day->meals.size(), 3);
        QCOMPARE(day->meals[0].name, QByteArray("pranzo")); // one each: the first seen
        QCOMPARE(day->meals[0].covers, 11);
        QCOMPARE(day->meals[1].name, QByteArray("cena")); // twice against once and once
        QCOMPARE(day->meals[1].bookings, 4);
        QCOMPARE(day->meals[1].covers, 10);
        QCOMPARE(day->meals[2].name, QByteArray("Cena di gala"));
        QCOMPARE(day->meals[2].bookings, 2);
        QCOMPARE(DayFigures::describe(day),
                 QStringLiteral("8 prenotazioni, 25 coperti — pranzo 11, cena 10, cena di gala 4"));
    }

    // A day before today counts its served bookings; today and later keep their usual text.
    void pastDaysCountTheirServedBookings() {
        DayFigures figures;
        for (const TScheda& c : {card("10/12/2026", "Cena", "6", Raw::Si), card("10/12/2026", "Pranzo", "8", Raw::Si),
                                 card("10/12/2026", "Cena", "x", Raw::Si), card("11/12/2026", "Cena", "2", Raw::Si),
                                 card("12/12/2026", "Cena", "4", Raw::Si), card("12/12/2026", "Cena", "2"),
                                 card("13/12/2026", "Pranzo", "3"), card("15/12/2026", "Cena", "5", Raw::Si),
                                 card("15/12/2026", "Cena", "2"), card("16/12/2026", "Cena", "7", Raw::Si)})
            figures.add(c);
        const QDate today(2026, 12, 15);
        const std::pair<QDate, const char*> cases[] = {
            {QDate(2026, 12, 10), "3 prenotazioni servite, 14 coperti"},
            {QDate(2026, 12, 11), "1 prenotazione servita, 2 coperti"},
            {QDate(2026, 12, 12),
             "1 prenotazione servita, 4 coperti; da assolvere: 1 prenotazione, 2 coperti — cena 2"},
            {QDate(2026, 12, 13), "1 prenotazione, 3 coperti — pranzo 3"}, // none served
            {QDate(2026, 12, 14), "Nessuna prenotazione"},
            {QDate(2026, 12, 15), "1 prenotazione, 2 coperti — cena 2"}, // today: what is still to come
            {QDate(2026, 12, 16), "Nessuna prenotazione"},
        };
        for (const auto& [date, text] : cases)
            QCOMPARE(figures.describe(date, today), QString::fromUtf8(text));
        // The served days are no busy days.
        QVERIFY(!figures.at(QDate(2026, 12, 10)));
        QCOMPARE(figures.dayCount(), 3);
    }

    // A card's day as the calendar, the day sheet and the day export read it.
    void dayOfACard() {
        const std::pair<QByteArray, QDate> cases[] = {
            {"19/12/2026", QDate(2026, 12, 19)},
            {" 19/12/26 ", QDate(2026, 12, 19)},
            {"19/12/26", QDate(2026, 12, 19)},
            {"9/1/2027", QDate(2027, 1, 9)},
            {"31/02/2026", QDate()},
            {"domani", QDate()},
            {"", QDate()},
        };
        for (const auto& [data, date] : cases)
            QCOMPARE(DayOfCard(card(data, "Cena", "2")).value_or(QDate()), date);
    }

    void mealOrder() {
        QStringList meals{"Merenda", "", "Cena", "aperitivo", "Pranzo", "Colazione"};
        std::sort(meals.begin(), meals.end(), MealOrder::before);
        QCOMPARE(meals, (QStringList{"Colazione", "Pranzo", "Cena", "aperitivo", "Merenda", ""}));
    }
};

QTEST_MAIN(DayFiguresTest)
#include "DayFigures.moc"
