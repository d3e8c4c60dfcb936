// Sums of money in whole cents: read as an Italian user types them, refused when they cannot be a
// deposit, written back as the windows and messages show them.
#include "service/Amount.h"

#include <QTest>

// Drives Amount through Qt's data tables: a slot ending in _data fills rows, and the slot of the
// same name runs once per row, fetching the columns by name. Typed text goes through parse(),
// which gives either an amount or nothing plus a sentence in problem; known cents go through
// ofCents() to text() and plain(). The writing test feeds text() back into parse(), so the two
// must change together. The largest sum taken is 9999999 cents, and both parse() and times() are
// held to it.
class AmountTest : public QObject {
    Q_OBJECT
private slots:
    // The digits after a point decide its meaning: three make it a thousands mark, so "1.234" is
    // 123400 cents, while one or two make it a decimal point, so "12.50" is 1250. The qint64(...)
    // wrappers are needed because QTest stops the run when a value's type differs from its
    // column's.
    void reads_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("whole euros") << "40" << qint64(4000);
        QTest::newRow("with cents") << "40,00" << qint64(4000);
        QTest::newRow("one decimal") << "12,5" << qint64(1250);
        QTest::newRow("two decimals") << "12,05" << qint64(1205);
        QTest::newRow("thousands") << "1.234,56" << qint64(123456);
        QTest::newRow("millions of cents") << "99.999,99" << qint64(9999999);
        QTest::newRow("thousands, no cents") << "1.234" << qint64(123400);
        QTest::newRow("keypad point") << "12.50" << qint64(1250);
        QTest::newRow("keypad point, one decimal") << "12.5" << qint64(1250);
        QTest::newRow("euro after") << "20 €" << qint64(2000);
        QTest::newRow("euro before") << "€20,50" << qint64(2050);
        QTest::newRow("blanks round it") << "  7,5  " << qint64(750);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("cents only") << "0,01" << qint64(1);
        QTest::newRow("leading zeros") << "0040" << qint64(4000);
    }
    // QVERIFY2 leaves the slot on failure, so the amount is not dereferenced when parsing gave
    // nothing, and the log shows the parser's own reason.
    void reads() {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        QString problem;
        const auto amount = Amount::parse(text, &problem);
        QVERIFY2(amount, qPrintable(problem));
        QCOMPARE(amount->cents(), cents);
    }

    void refuses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says"); // a word the sentence must hold
        QTest::newRow("negative") << "-5"
                                  << "negativa";
        // This is the typographic minus, a different character from the keyboard hyphen in the row
        // above; both must be recognised to get the "negativa" sentence instead of the generic
        // one.
        QTest::newRow("negative, minus sign") << "−5,00"
                                              << "negativa";
        // A comma is a decimal mark whatever follows it, so three digits after it are an error,
        // unlike the three after the point in "1.234".
        QTest::newRow("three decimals") << "12,345"
                                        << "due decimali";
        // Read as grouped thousands this is 10000000 cents, one more than the largest sum.
        QTest::newRow("beyond the largest") << "100.000"
                                            << "troppo grande";
        QTest::newRow("a cent beyond") << "100000,00"
                                       << "troppo grande";
        // Thirty digits do not fit in a qint64, so the size must be caught while reading, before a
        // wrapped value could pass for a small sum.
        QTest::newRow("endless digits") << "123456789012345678901234567890"
                                        << "troppo grande";
        QTest::newRow("empty") << ""
                               << "Indicate";
        QTest::newRow("euro sign alone") << "€"
                                         << "Indicate";
        QTest::newRow("letters") << "venti"
                                 << "non è una somma";
        QTest::newRow("two commas") << "1,2,3"
                                    << "non è una somma";
        QTest::newRow("groups of two") << "1.23.456"
                                       << "non è una somma";
        QTest::newRow("first group too long") << "1234.567"
                                              << "non è una somma";
        QTest::newRow("comma with nothing after") << "12,"
                                                  << "non è una somma";
        QTest::newRow("nothing before the comma") << ",50"
                                                  << "non è una somma";
        QTest::newRow("a word after") << "20 euro"
                                      << "non è una somma";
        // A general number conversion would take this as 1000, so the text has to be checked as
        // plain digits and separators.
        QTest::newRow("exponent") << "1e3"
                                  << "non è una somma";
    }
    void refuses() {
        QFETCH(QString, text);
        QFETCH(QString, says);
        QString problem;
        QVERIFY(!Amount::parse(text, &problem));
        QVERIFY2(problem.contains(says), qPrintable(problem));
    }

    // The two written forms differ: text() groups thousands and drops the decimals of whole euros,
    // while plain() keeps two decimals after a point and does not group, so 123456 gives "1.234,56
    // €" and "1234.56".
    void writes_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("whole") << qint64(4000) << "40 €"
                               << "40.00";
        QTest::newRow("cents") << qint64(1250) << "12,50 €"
                               << "12.50";
        QTest::newRow("one cent") << qint64(1) << "0,01 €"
                                  << "0.01";
        QTest::newRow("thousands") << qint64(123456) << "1.234,56 €"
                                   << "1234.56";
        QTest::newRow("largest") << qint64(9999999) << "99.999,99 €"
                                 << "99999.99";
        QTest::newRow("zero") << qint64(0) << "0 €"
                              << "0.00";
    }
    void writes() {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(Amount::ofCents(cents).text(), text);
        QCOMPARE(Amount::ofCents(cents).plain(), plain);
        // What is written reads back as the same sum.
        QCOMPARE(Amount::parse(text)->cents(), cents);
    }

    // Per person: exact in cents, and refused past the largest sum rather than wrapped round.
    void times() {
        QCOMPARE(Amount::ofCents(1999).times(3)->cents(), qint64(5997));
        QCOMPARE(Amount::ofCents(2000).times(0)->cents(), qint64(0));
        QCOMPARE(Amount::ofCents(100).times(99999)->cents(), qint64(9999900));
        // 100 times 100000 is 10000000 cents, one past the limit; the 99999 just above gives
        // 9999900 and still fits.
        QVERIFY(!Amount::ofCents(100).times(100000));
        // 2000 times 2^62 wraps to exactly 0 in 64 bits, which would look like a valid sum, so the
        // range must be checked without relying on the finished product.
        QVERIFY(!Amount::ofCents(2000).times(qint64(1) << 62));
        QVERIFY(!Amount::ofCents(2000).times(-1));
    }
};

QTEST_APPLESS_MAIN(AmountTest)
#include "Amount.moc"
