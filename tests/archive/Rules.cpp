// Selection rules, chronological code, summary line and the text helpers, with a fixed today.
#include "archive/Rules.h"
#include "archive/Formats.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"
#include "support/RawRecord.h"

#include <QTest>

namespace {
// Builds raw card records, turns them into cards and compares the selection rules, the
// chronological code and the summary line with results written out by hand. The date rules get
// their today as an argument, so the results do not depend on the clock. A slot ending in _data
// fills the table, and the slot of the same name then runs once per row and fetches the columns by
// name. The last tests call the text helpers, the date and number conversions and the code page
// functions directly, without a card.
TScheda cardFrom(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}
// The notice rows count from this date: 20/12/2021 less 5 days is exactly 15/12/2021, less 4 days
// it is the 16th. Moving it changes the expected values in the table.
const QDate kToday(2021, 12, 15);
} // namespace

class RulesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests. The conversions checked further down expect dates as
    // day/month/year, so the formats are set before a date is read.
    void initTestCase() { Formats::applyProgramFormats(); }

    // The first four columns are the input, the last four the answer expected from the rule of the
    // same name. Each row gives all four answers, so a change to one rule shows at once where it
    // departs from the others.
    void rules_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("avviso");
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("imminent");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("fulfilled");
        const QDate d10(2021, 12, 10);
        // 20/12 less 5 days is 15/12, which is today: the first day of the notice already counts.
        QTest::newRow("notice reaches today")
            << QByteArray("20/12/2021") << QByteArray("5") << Raw::No << kToday << true << false << true << false;
        // 20/12 less 4 days is 16/12, one day after today, so the card is not imminent yet.
        // Together with the row before it this pins the boundary.
        QTest::newRow("notice one day short")
            << QByteArray("20/12/2021") << QByteArray("4") << Raw::No << kToday << false << false << true << false;
        // The same date and notice as the first row. The flag alone takes the card out of the
        // imminent ones and moves it from pending to fulfilled.
        QTest::newRow("fulfilled never imminent")
            << QByteArray("20/12/2021") << QByteArray("5") << Raw::Si << kToday << false << false << false << true;
        // A date gone by does not end the imminent state: with the flag still at no, the card
        // answers to imminent and expired together.
        QTest::newRow("past and unfulfilled")
            << QByteArray("10/12/2021") << QByteArray("0") << Raw::No << kToday << true << true << true << false;
        // Here today is the card's own date. With a notice of 0 it is imminent, while expired
        // needs a date strictly before today.
        QTest::newRow("its own day: imminent, not expired")
            << QByteArray("10/12/2021") << QByteArray("0") << Raw::No << d10 << true << false << true << false;
        // 3 January less 19 days: 3 days back is 31 December, 16 more is 15 December. The
        // subtraction must be done on real dates, not on the day number.
        QTest::newRow("notice across a year")
            << QByteArray("03/01/2022") << QByteArray("19") << Raw::No << kToday << true << false << true << false;
        // A card that cannot be converted passes neither date rule, and stops nothing (mended).
        QTest::newRow("no such day") << QByteArray("31/02/2021") << QByteArray("0") << Raw::No << kToday << false
                                     << false << true << false;
        // Pending looks at the flag alone, so it stays true for a card without a usable date.
        QTest::newRow("empty date") << QByteArray() << QByteArray("0") << Raw::No << kToday << false << false << true
                                    << false;
        // The notice matters to imminent and not to expired: the unreadable "x" turns off the
        // first, while 10/12 is still before today for the second.
        QTest::newRow("notice not a number")
            << QByteArray("10/12/2021") << QByteArray("x") << Raw::No << kToday << false << true << true << false;
        // The flag is compared exactly. "NO" is neither of the two known values, so all four rules
        // say false, even though the date is past and would otherwise make the card expired.
        QTest::newRow("flag in capitals") << QByteArray("10/12/2021") << QByteArray("0") << QByteArray("NO") << kToday
                                          << false << false << false << false;
        QTest::newRow("flag without accent") << QByteArray("10/12/2021") << QByteArray("0") << QByteArray("Si")
                                             << kToday << false << false << false << false;
        QTest::newRow("empty flag") << QByteArray("10/12/2021") << QByteArray("0") << QByteArray() << kToday << false
                                    << false << false << false;
    }
    void rules() {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, avviso);
        QFETCH(QByteArray, flag);
        QFETCH(QDate, today);
        const TScheda card = cardFrom(Raw::card(data, avviso, flag));
        // QTEST fetches the expected value from the named column. A mismatch leaves the function,
        // so the remaining rules of that row are not checked.
        QTEST(Rules::imminent(card, today), "imminent");
        QTEST(Rules::expired(card, today), "expired");
        QTEST(Rules::pending(card), "pending");
        QTEST(Rules::fulfilled(card), "fulfilled");
    }

    // Day and month are matched on the text of the date, without converting it. For 24/12/2021 the
    // month rule compares month and year: 01/12/2021 passes, 24/12/2020 does not. "xx/12/2021"
    // passes too, although it is no date at all.
    void dayAndMonthCompareTexts() {
        const QDate chosen(2021, 12, 24);
        struct Case {
            QByteArray data;
            bool day, month;
        };
        const Case cases[] = {{"24/12/2021", true, true},
                              {"01/12/2021", false, true},
                              {"24/12/2020", false, false},
                              {"24/11/2021", false, false},
                              {"31/02/2021", false, false},
                              {"xx/12/2021", false, true},
                              {"", false, false}};
        for (const Case& c : cases) {
            const TScheda card = cardFrom(Raw::card(c.data, "0", Raw::No));
            QVERIFY2(Rules::day(card, chosen) == c.day, c.data.constData());
            QVERIFY2(Rules::month(card, chosen) == c.month, c.data.constData());
        }
    }

    // Year, month, day, hour and minutes are joined in that order, so comparing two codes as text
    // compares the arrivals. 24/12/2021 at 20:30 gives 202112242030, which sorts before
    // 202203050905 although its day number is higher.
    void codiceOrdersByArrival() {
        QCOMPARE(Codice(cardFrom(Raw::card("05/03/2022", "0", Raw::No, "X", "09", "05"))),
                 QStringLiteral("202203050905"));
        QCOMPARE(Codice(cardFrom(Raw::card("24/12/2021", "0", Raw::No, "X", "20", "30"))),
                 QStringLiteral("202112242030"));
        // An emptied hour makes a shorter code; it is still just text.
        QCOMPARE(Codice(cardFrom(Raw::card("24/12/2021", "0", Raw::No, "X", "", "30"))), QStringLiteral("2021122430"));
    }

    // The type, telephone and number of people are not passed here: Raw::card fills them in, and
    // the expected text repeats its values. Changing those defaults breaks this test.
    void summaryLineOfAFullCard() {
        const TScheda card = cardFrom(Raw::card("24/12/2021", "2", Raw::No, "Rossi Mario", "20", "30"));
        const QString expected = QStringLiteral("Cod. 202112242030  Data: 24/12/2021  Ora: 20:30  ") +
                                 QStringLiteral("Cena                     ") + QStringLiteral("  Cliente: ") +
                                 QStringLiteral("Rossi Mario                   ") + QStringLiteral("  Tel. ") +
                                 QStringLiteral("333 1234567    ") + QStringLiteral("  Persone: 4");
        QCOMPARE(SummaryLine(card), expected);
        QCOMPARE(SummaryLine(card).indexOf(QStringLiteral("Cliente")), 76); // column 77 = piece 9 + 2 blanks
    }

    // The offsets follow from the fixed widths: the code ends at 17, the date at 35, the hour at
    // 47, and two blanks put the type at 49. Its 25 characters end at 74, the customer runs from
    // 85 to 115 and the telephone from 122 to 137. They hold while the code has its full 12
    // characters.
    void summaryLineCutsLongFields() {
        QByteArray r = Raw::card("24/12/2021", "2", Raw::No, QByteArray(50, 'C'), "20", "30");
        Raw::put(r, "Tipologia", QByteArray(30, 'T'));
        // Without its leading blanks the number still has 28 digits, more than the 15 that fit, so
        // the line must show 14 of them and the ellipsis.
        Raw::put(r, "Tel", "  " + QByteArray(28, '9'));
        Raw::put(r, "Cel", "12");
        const QString line = SummaryLine(cardFrom(r));
        QCOMPARE(line.mid(49, 25), QString(25, QLatin1Char('T')));
        QCOMPARE(line.mid(74, 11), QStringLiteral("  Cliente: "));
        QCOMPARE(line.mid(85, 30), QString(30, QLatin1Char('C')));
        QCOMPARE(line.mid(115, 7), QStringLiteral("  Tel. "));
        QCOMPARE(line.mid(122, 15), QString(14, QLatin1Char('9')) + QChar(0x2026));
        QVERIFY(line.endsWith(QStringLiteral("  Persone: 12")));
        // The number of people is last and is not padded: it starts at 148, and "12" brings the
        // line to 150.
        QCOMPARE(line.size(), 150);
    }

    // A number cut at 15 characters would be a wrong number that staff dial: a longer one loses its
    // blanks, and one still too long is cut to 14 characters and "…". Numbers that fit stay as typed.
    void summaryLineNeverShowsAWrongTelephone_data() {
        // Each expected text is 15 characters long, padding included, so whatever follows the
        // telephone stays in its column.
        QTest::addColumn<QByteArray>("tel");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits, blanks kept") << QByteArray("333 376 3122") << QStringLiteral("333 376 3122   ");
        QTest::newRow("exactly 15") << QByteArray("+39 333 3763122") << QStringLiteral("+39 333 3763122");
        QTest::newRow("16 with blanks") << QByteArray("+39 333 376 3122") << QStringLiteral("+393333763122  ");
        QTest::newRow("blanks padded around") << QByteArray("  +39 333 376 3122 ") << QStringLiteral("+393333763122  ");
        QTest::newRow("15 once packed") << QByteArray("0039 0541 1234567") << QStringLiteral("003905411234567");
        // 19 characters as typed and 16 once packed, still one too many: the first 14 are kept and
        // the ellipsis takes the fifteenth place.
        QTest::newRow("too long even packed")
            << QByteArray("+39 0541 123456 789") << (QStringLiteral("+3905411234567") + QChar(0x2026));
    }
    void summaryLineNeverShowsAWrongTelephone() {
        QFETCH(QByteArray, tel);
        QFETCH(QString, shown);
        QByteArray r = Raw::card("24/12/2021", "2", Raw::No, "Rossi Mario", "20", "30");
        Raw::put(r, "Tel", tel);
        const TScheda card = cardFrom(r);
        const QString line = SummaryLine(card);
        QCOMPARE(line.mid(115, 7), QStringLiteral("  Tel. "));
        QCOMPARE(line.mid(122, 15), shown);
        QCOMPARE(line.mid(137, 11), QStringLiteral("  Persone: "));
        QCOMPARE(card.get(Campo::Tel), QString::fromLatin1(tel)); // the card itself keeps the number
    }

    // The line is built from the stored bytes; it must say what the text definition says, also for
    // odd cards: blanks inside the date (so the code starts or ends with one), short and empty
    // fields, accented letters and bytes of the 80..9F range.
    void summaryLineFollowsItsTextDefinition() {
        // Telephones are simply cut at 15 here, without the packing and the ellipsis. The two
        // agree because no card in the list gives a longer number; such a card belongs in the
        // telephone test.
        auto reference = [](const TScheda& c) {
            const QString data = Trimmed(c.get(Campo::Data));
            // MidOf counts from 1 and cuts by position, without looking for the slashes.
            // "5/3/2022" with hour 9 and minutes 5 therefore gives "22", "/2", "5/", "9" and "5",
            // that is 22/25/95, and the fast version must give the same.
            const QString code = MidOf(data, 7, 4) + MidOf(data, 4, 2) + MidOf(data, 1, 2) +
                                 Trimmed(c.get(Campo::OreApp)) + Trimmed(c.get(Campo::MinutiApp));
            // Adding a full width of blanks before cutting makes the text long enough whatever the
            // field holds: "9:5" in 5 places becomes "9:5" and two blanks.
            auto padded = [&](Campo f, int width) { return LeftOf(Trimmed(c.get(f)) + QString(width, u' '), width); };
            return QStringLiteral("Cod. ") + Trimmed(code) + QStringLiteral("  Data: ") + padded(Campo::Data, 10) +
                   QStringLiteral("  Ora: ") + padded(Campo::Ora, 5) + QStringLiteral("  ") +
                   padded(Campo::Tipologia, 25) + QStringLiteral("  Cliente: ") + padded(Campo::Contatto, 30) +
                   QStringLiteral("  Tel. ") + padded(Campo::Tel, 15) + QStringLiteral("  Persone: ") +
                   Trimmed(c.get(Campo::Cel));
        };
        const QByteArray cards[] = {
            Raw::record({{"Data", "05/03/ 022"}, {"OreApp", "20"}, {"MinutiApp", "30"}, {"Cel", "4"}}),
            Raw::record(
                {{"Data", "0 /03/2022"}, {"Ora", " 9:5"}, {"Tipologia", "Caff\xE8 \x80 \x9C"}, {"Cel", " 12\t"}}),
            Raw::record({{"Data", ""}, {"OreApp", ""}, {"MinutiApp", ""}, {"Contatto", " Ni\xE8 \x01"}}),
            Raw::record({{"Data", "5/3/2022"}, {"OreApp", " 9"}, {"MinutiApp", "5 "}, {"Tel", "\x81\x8D\x8F\x90\x9D"}}),
        };
        for (const QByteArray& bytes : cards) {
            const TScheda card = cardFrom(bytes);
            QCOMPARE(SummaryLine(card), reference(card));
        }
    }

    // Positions start at 1. A start past the end gives an empty text, and a length past the end
    // stops at the last character. Trimmed removes control characters as well as blanks at both
    // ends, and leaves the blank between a and b.
    void textHelpers() {
        QCOMPARE(LeftOf(u"abc", 5), QStringLiteral("abc"));
        QCOMPARE(LeftOf(u"abc", 0), QString());
        QCOMPARE(MidOf(u"24/12/2021", 7, 4), QStringLiteral("2021"));
        QCOMPARE(MidOf(u"24/12/2021", 4, 2), QStringLiteral("12"));
        QCOMPARE(MidOf(u"abc", 5, 2), QString());
        QCOMPARE(MidOf(u"abc", 2, 0), QString());
        QCOMPARE(MidOf(u"abc", 2, 65535), QStringLiteral("bc"));
        QCOMPARE(Trimmed(QStringLiteral("\t\r\n a b \x01")), QStringLiteral("a b"));
    }

    // Reading accepts days and months of one digit, writing pads them to two. The whole text must
    // fit: one extra character, another separator or a thirteenth month gives no value.
    void conversionsUseTheProgramFormats() {
        QCOMPARE(Formats::DateToStr(QDate(2022, 3, 5)), QStringLiteral("05/03/2022"));
        QCOMPARE(Formats::StrToDate(u"05/03/2022"), std::optional<QDate>(QDate(2022, 3, 5)));
        QCOMPARE(Formats::StrToDate(u"5/3/2022"), std::optional<QDate>(QDate(2022, 3, 5)));
        for (const char* bad : {"", "31/02/2021", "2022-03-05", "05.03.2022", "05/03/2022x", "05/13/2022"})
            QVERIFY2(!Formats::StrToDate(QString::fromLatin1(bad)), bad);
        QCOMPARE(Formats::StrToInt(u"999"), std::optional<qint64>(999));
        // The trailing blank in "3 " is refused, so callers must trim first. The 11 digit number
        // is refused as too large, although the qint64 returned could hold it.
        for (const char* bad : {"", "1,5", "3 ", "x", "99999999999"})
            QVERIFY2(!Formats::StrToInt(QString::fromLatin1(bad)), bad);
    }

    // Decoding must keep all 256 byte values apart, also those the code page leaves unassigned. If
    // two of them gave the same character, a field read and written back could change.
    void windows1252RoundTripsEveryByte() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(Cp1252::encode(Cp1252::decode(all)), all);
        // Plain text, and text with a byte of the 80..9F range among others.
        QCOMPARE(Cp1252::decode("Caff\xE8 al bar"), QString::fromUtf8("Caffè al bar"));
        // 0x81 has no character in the code page and becomes the control character of the same
        // number, while 0x80 and 0x9F become the euro sign and Ÿ.
        QCOMPARE(Cp1252::decode("\x80 \x81\x9F\xA0\xE8"), QString::fromUtf8("€ \u0081Ÿ\u00A0è"));
        // A character without a place in the code page becomes one question mark. The emoji takes
        // two QChars in the string and still gives a single one.
        QCOMPARE(Cp1252::encode(QString::fromUtf8("€ è Ł 😀")), QByteArray("\x80 \xE8 ? ?"));
    }
};

QTEST_GUILESS_MAIN(RulesTest)
#include "Rules.moc"
