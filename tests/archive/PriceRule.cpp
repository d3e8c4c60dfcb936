// The price rule and its helpers, and the confirmation address encoding.
#include "archive/Formats.h"
#include "archive/Price.h"
#include "messages/Mailto.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

class PriceRule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Formats::applyProgramFormats(); }

    void priceAfterLeaving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        const char* rows[][2] = {
            {"", "0,00"},
            {"   ", "0,00"},
            {"12", "12,00"},
            {"12,5", "12,50"},
            {"007", "7,00"},
            {",5", "0,50"},
            {"5,", "5,00"},
            {",", "0,00"},
            {"1,2,3", "0,00"},
            {"12,345", "12,35"},
            {"0,125", "0,13"},
            {"99,999", "100,00"},
            {"1234567", "1234567,00"},
            // Rounded half up on the decimal digits as typed, not on the nearest double.
            {"2,675", "2,68"},
            {"0,995", "1,00"},
            {"1,005", "1,01"},
            {"0,004", "0,00"},
            {"0,005", "0,01"},
            {"12,3449", "12,34"},
            {"  8,1  ", "8,10"},
            {"0", "0,00"},
            // Not a plain decimal number: the rule never fails, it gives nothing.
            {"12.50", "0,00"},
            {"-5", "0,00"},
            {"1e3", "0,00"},
            {"12 50", "0,00"},
            {"abc", "0,00"},
            // Longer than the field: the text keeps at most 15 significant digits.
            {"1234567890123456,78", "1234567890123460,00"},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0][0] ? r[0] : "(empty)") << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }
    void priceAfterLeaving() {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QCOMPARE(PriceAfterLeaving(typed), after);
        QCOMPARE(PriceAfterLeaving(after), after); // leaving the field again changes nothing
    }

    void roundDecimals() {
        QCOMPARE(RoundDecimals(2.675, 2), 2.68);
        QCOMPARE(RoundDecimals(0.995, 2), 1.0);
        QCOMPARE(RoundDecimals(0.125, 2), 0.13);
        QCOMPARE(RoundDecimals(12.344, 2), 12.34);
        QCOMPARE(RoundDecimals(2.5, 0), 3.0);
        QCOMPARE(RoundDecimals(2.5, -3), 3.0); // no decimals below zero
        QCOMPARE(RoundDecimals(1e20, 2), 1e20);
        QCOMPARE(RoundDecimals(0.0, 2), 0.0);
        QCOMPARE(RoundDecimals(-2.7, 0), -2.0); // the old formula, kept for values a price never has
    }

    void rightOf() {
        QCOMPARE(RightOf(u"12,5", 2), QStringLiteral(",5"));
        QCOMPARE(RightOf(u"5", 2), QStringLiteral("5"));
        QCOMPARE(RightOf(u"", 2), QString());
        QCOMPARE(RightOf(u"abc", 0), QString());
    }

    // The mail program decodes each part: it must get back exactly the texts given.
    void mailtoRoundTrip_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << "mario.rossi@example.org"
                               << "Conferma prenotazione tavoli"
                               << "Gentile Cliente, alle ore 20:30.";
        QTest::newRow("delimiters") << "a&b?c#d%e@x.it"
                                    << "S&P = 100% ?"
                                    << "Rossi & Figli #1, 50%+ ; a=b/c [x]";
        QTest::newRow("accents") << QString::fromUtf8("niccolò@caffè.it") << QString::fromUtf8("Città")
                                 << QString::fromUtf8("è stata registrata: Forlì, Niccolò, €");
    }
    void mailtoRoundTrip() {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        const QString address = MailtoAddress(to, subject, body);
        for (QChar c : address)
            QVERIFY2(c.unicode() > 32 && c.unicode() < 127, qPrintable(address)); // a valid URI: ASCII, no blanks
        QVERIFY(address.startsWith(QLatin1String("mailto:")));
        const qsizetype q = address.indexOf(QLatin1Char('?'));
        QCOMPARE(QUrl::fromPercentEncoding(address.mid(7, q - 7).toLatin1()), to);
        const QStringList parts = address.mid(q + 1).split(QLatin1Char('&'));
        QCOMPARE(parts.size(), 2);
        QVERIFY(parts[0].startsWith(QLatin1String("subject=")));
        QVERIFY(parts[1].startsWith(QLatin1String("body=")));
        QCOMPARE(QUrl::fromPercentEncoding(parts[0].mid(8).toLatin1()), subject);
        QCOMPARE(QUrl::fromPercentEncoding(parts[1].mid(5).toLatin1()), body);
    }

    void mailtoKeepsTheAtSign() {
        QCOMPARE(MailtoAddress(u"a b@x.it", u"s", u"b"), QStringLiteral("mailto:a%20b@x.it?subject=s&body=b"));
    }
};

QTEST_GUILESS_MAIN(PriceRule)
#include "PriceRule.moc"
