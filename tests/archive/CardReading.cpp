// The one reading of a card's arrival, persons and tables, odd fields and all, in each of its forms.
#include "archive/CardReading.h"
#include "support/RawRecord.h"

#include <QTest>

namespace {
// Goes through raw record bytes and not through TScheda::set, whose stored text is trimmed and
// converted, so that stray blanks, control bytes and Windows-1252 codes reach the readers as
// given.
TScheda cardWith(Raw::Values values) {
    return TScheda::fromBytes(Raw::record(values).constData());
}
} // namespace

// Table-driven checks: each _data function fills the rows and the function of the same name runs
// once per row. A single row holds the results of several readings of the same bytes, which shows
// where they are meant to differ.
class CardReadingTest : public QObject {
    Q_OBJECT
private slots:
    void arrival_data() {
        QTest::addColumn<QByteArray>("hour");
        QTest::addColumn<QByteArray>("minute");
        // The three expected results are minutes since midnight, one for each leniency, or -1 when
        // there is no valid time.
        QTest::addColumn<int>("strict");
        QTest::addColumn<int>("noBreakBlanks");
        QTest::addColumn<int>("withSign");
        auto row = [](const char* name, const QByteArray& h, const QByteArray& m, int strict, int blanks, int sign) {
            QTest::newRow(name) << h << m << strict << blanks << sign;
        };
        // 20 × 60 + 30 = 1230.
        row("20:30", "20", "30", 1230, 1230, 1230);
        row("one digit each", "9", "5", 545, 545, 545);
        row("leading zeros", "08", "00", 480, 480, 480);
        row("blanks and controls around", " 8", "5\t", 485, 485, 485);
        row("control byte", "8\x01", "00", 480, 480, 480);
        row("last minute of the day", "23", "59", 1439, 1439, 1439);
        // It would give 1440, one past the last minute of the day, so it is refused, not wrapped
        // to midnight.
        row("hour 24", "24", "00", -1, -1, -1);
        row("minute 60", "23", "60", -1, -1, -1);
        row("blank hour", "", "30", -1, -1, -1);
        row("blank minute", "20", "  ", -1, -1, -1);
        row("letters", "2x", "30", -1, -1, -1);
        row("trailing blanks", "2 ", "3 ", 123, 123, 123);
        row("plus sign", "+8", "00", -1, -1, 480);
        // Only the signed reading takes this, as hour 0; a value really below zero is refused by
        // all three, as the next row shows.
        row("minus zero", "-0", "15", -1, -1, 15);
        row("negative", "-1", "00", -1, -1, -1);
        row("sign alone", "+", "00", -1, -1, -1);
        row("no-break space", "8\xA0", "00", -1, 480, -1);
        // The byte is joined on separately because "\x858" would be read as one escape. It counts
        // as a blank only in the reading that allows no-break blanks.
        row("0x85 before", QByteArray("\x85") + "8", "00", -1, 480, -1);
    }
    void arrival() {
        QFETCH(QByteArray, hour);
        QFETCH(QByteArray, minute);
        QFETCH(int, strict);
        QFETCH(int, noBreakBlanks);
        QFETCH(int, withSign);
        const TScheda card = cardWith({{"OreApp", hour}, {"MinutiApp", minute}});
        // Without a second argument the strict reading applies.
        QCOMPARE(ArrivalOf(card), strict);
        QCOMPARE(ArrivalOf(card, Leniency::NoBreakBlanks), noBreakBlanks);
        QCOMPARE(ArrivalOf(card, Leniency::Signed), withSign);
    }

    void persons_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<qint64>("persons"); // -1: not a whole number
        QTest::addColumn<int>("covers");
        QTest::addColumn<qint64>("upToSeven"); // WholeOf with seven bytes and no-break blanks; -1: none
        auto row = [](const char* name, const QByteArray& f, qint64 p, int c, qint64 seven) {
            QTest::newRow(name) << f << p << c << seven;
        };
        row("4", "4", 4, 4, 4);
        row("blank", "", -1, 0, -1);
        row("blanks around", " 12 ", 12, 12, 12);
        row("zero", "0", 0, 0, 0);
        row("leading zeros", "0004", 4, 4, 4);
        // The covers accept a plus sign where the persons do not.
        row("plus sign", "+4", -1, 4, -1);
        row("negative", "-4", -1, 0, -1);
        row("words", "4 persone", -1, 0, -1);
        row("no-break space", "4\xA0", -1, 0, 4);
        row("a million", "1000000", 1'000'000, 1'000'000, 1'000'000);
        // The value is only 4, but the text is eight bytes long, one more than the limit of seven.
        row("eight digits", "00000004", 4, 4, -1);
        // The persons stop at a thousand million, while the covers give the number in full as long
        // as it fits an int.
        row("largest 32-bit", "2147483647", 1'000'000'000, 2147483647, -1);
        // One more no longer fits an int: the covers fall to 0, and the persons stay at their
        // ceiling even for thirty digits.
        row("past 32 bits", "2147483648", 1'000'000'000, 0, -1);
        row("thirty digits", QByteArray(30, '9'), 1'000'000'000, 0, -1);
    }
    void persons() {
        QFETCH(QByteArray, field);
        QFETCH(qint64, persons);
        QFETCH(int, covers);
        QFETCH(qint64, upToSeven);
        const TScheda card = cardWith({{"Cel", field}});
        // No value becomes -1, which keeps it apart from a real 0; the covers give 0 for both.
        QCOMPARE(PersonsOf(card).value_or(-1), persons);
        QCOMPARE(CoversOf(card), covers);
        QCOMPARE(WholeOf(card, Campo::Cel, 7, Leniency::NoBreakBlanks).value_or(-1), upToSeven);
    }

    // The persons text typed in a window reads as the card's field does.
    void coversOfText() {
        QCOMPARE(CoversOf(u"12"), 12);
        QCOMPARE(CoversOf(u"+3"), 3);
        QCOMPARE(CoversOf(u"-3"), 0);
        QCOMPARE(CoversOf(u"tre"), 0);
        QCOMPARE(CoversOf(u""), 0);
    }

    void tables() {
        // Blanks and tabs go at the ends only; the one after the comma stays.
        QCOMPARE(TablesOf(cardWith({{"Causale", "  4, 5 \t"}})), QStringLiteral("4, 5"));
        QCOMPARE(TablesOf(cardWith({{"Causale", "Sala \x80 7"}})), QString::fromUtf8("Sala € 7"));
        QCOMPARE(TablesOf(cardWith({})), QString());
    }
};

// The readers are plain functions, so no application object is created.
QTEST_APPLESS_MAIN(CardReadingTest)
#include "CardReading.moc"
