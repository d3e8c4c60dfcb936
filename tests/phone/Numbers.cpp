// Telephone numbers compared as numbers, and the customer a number belongs to: every common Italian
// and international way of writing one, matched to the right customer in an archive written by hand,
// with and without the customer index, and what the caller's window shows of that customer.
#include "phone/CallerLookup.h"
#include "phone/PhoneNumber.h"

#include "archive/Archivio.h"
#include "customers/CustomerIndex.h"
#include "customers/CustomerKey.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the bytes of one archive record. The time must be written as HH:MM, since its first and
// last two characters also fill the hour and minute fields: 20:30 gives 20 and 30.
QByteArray card(const QByteArray& customer, const QByteArray& date, const QByteArray& tel,
                const QByteArray& time = "20:30") {
    return Raw::record({{"Data", date},
                        {"OreApp", time.left(2)},
                        {"MinutiApp", time.right(2)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", "2"},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Every lookup is given this day instead of the clock's, so what is past and what is to come stays
// fixed: the card of 05/12/2026 is a visit, that of 10/01/2027 a booking.
const QDate kToday(2026, 12, 15);

// Positions from 1. The landline 06 1234567 is on two customers' cards: the later card's is the one.
const QList<QByteArray> kCards = {
    card("Rossi Mario", "05/12/2026", "333 1234567", "13:00"),             // 1: the last visit
    card("Bianchi Anna", "01/11/2026", "06 1234567"),                      // 2
    card("Smith John", "20/12/2026", "+44 20 7946 0958"),                  // 3
    card("Verdi Luca", "02/02/2026", "347 555 0000 / 06 7654321"),         // 4: two numbers
    card("Neri Paola", "03/03/2026", "0039 348 9876543"),                  // 5
    card("Senza prenotazione", "14/12/2026", "339 111 2222"),              // 6: a walk-in, nobody's
    card("Gallo Sara", "14/12/2026", "12345"),                             // 7: too short to be a number
    card("Conti Elena", "10/12/2026", "+39 06 1234567"),                   // 8
    card("ROSSI  mario", "05/01/2027", "", "21:00"),                       // 9: cancelled (see init)
    card("Rossi Mario", "10/01/2027", "+39 333 1234567"),                  // 10: the next booking
    card("Rossi Mario", "10/12/2026", "333 1234567"),                      // 11: a no-show (see init)
    card("Neri Paola", "24/12/2026", "", "12:45"),                         // 12: booked by name alone
    card("Rossiter Marion", "11/12/2026", "333 1234568"),                  // 13: one digit off
};

} // namespace

// The folder and the index are filled once by initTestCase and then only read. Tests that need
// another archive make a folder of their own.
class NumbersTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Optional because build may fail; initTestCase checks it, so the tests may dereference it.
    std::optional<CustomerIndex> m_index;

private slots:
    // The order matters: the archive is written first, then the store gets its outcomes and the
    // profile, and the index is built last, over a folder that holds both.
    void initTestCase() {
        QByteArray bytes;
        for (const QByteArray& c : kCards)
            bytes += c;
        QVERIFY(Raw::writeFile(Archivio::pathIn(m_dir.path()), bytes));
        Store store(m_dir.path(), Store::Need::Write);
        QVERIFY(store.canWrite());
        const QDateTime when(QDate(2026, 12, 1), QTime(10, 0));
        // Positions count from 1 and the list from 0, so card 9 is kCards[8]. The position and the
        // bytes handed over must be those of the same card.
        Outcomes::set(store.db(), 9, TScheda::fromBytes(kCards[8].constData()), Outcome::Annullata, {}, when);
        Outcomes::set(store.db(), 11, TScheda::fromBytes(kCards[10].constData()), Outcome::NonPresentata, {}, when);
        CustomerProfile rossi;
        rossi.vip = true;
        rossi.allergies = QStringLiteral("Arachidi");
        // The profile is filed under a key made from the name, not under the telephone number.
        Profiles::set(store.db(), CustomerKey::ofName(QStringView(u"Rossi Mario")), rossi);
        m_index = CustomerIndex::build(m_dir.path());
        QVERIFY(m_index);
    }

    // What is written and the one form it must come down to: a plus, the country code, then the
    // digits. An empty result means that it is no number.
    void shapes_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("number");
        // With no prefix the number is taken as Italian and gets +39.
        QTest::newRow("mobile") << "3331234567" << QByteArray("+393331234567");
        QTest::newRow("+39 and spaces") << "+39 333 1234567" << QByteArray("+393331234567");
        QTest::newRow("0039 and dots") << "0039.333.123.4567" << QByteArray("+393331234567");
        QTest::newRow("parentheses and dash") << "(333) 123-4567" << QByteArray("+393331234567");
        QTest::newRow("slash") << "333/1234567" << QByteArray("+393331234567");
        QTest::newRow("blanks around") << "  333 1234567\t" << QByteArray("+393331234567");
        QTest::newRow("landline keeps its 0") << "06 1234567" << QByteArray("+39061234567");
        QTest::newRow("landline after +39") << "+39 06 1234567" << QByteArray("+39061234567");
        // The (0) is part of an Italian landline number and stays, while in the British row below
        // it is only dialled inside the country and must go.
        QTest::newRow("landline, (0) kept in Italy") << "+39 (0)6 1234567" << QByteArray("+39061234567");
        QTest::newRow("landline without its 0 is another") << "61234567" << QByteArray("+3961234567");
        QTest::newRow("British with (0)") << "+44 (0)20 7946 0958" << QByteArray("+442079460958");
        QTest::newRow("British, 0044") << "0044 20 7946 0958" << QByteArray("+442079460958");
        QTest::newRow("American") << "+1 212-555-0100" << QByteArray("+12125550100");
        QTest::newRow("Swiss") << "0041 44 668 18 00" << QByteArray("+41446681800");
        QTest::newRow("San Marino keeps its 0") << "+378 0549 882555" << QByteArray("+3780549882555");
        // The least is six digits without the country code: +39 12345 has seven digits in all, yet
        // is refused below.
        QTest::newRow("six digits at least") << "123456" << QByteArray("+39123456");
        QTest::newRow("five are too few") << "12345" << QByteArray();
        QTest::newRow("too few after +39") << "+39 12345" << QByteArray();
        QTest::newRow("too few after 0044") << "0044 12345" << QByteArray();
        // The sixteen are counted after +39: ten and then six more.
        QTest::newRow("sixteen digits are too many") << "+39 3331234567 890123" << QByteArray();
        // A field that is not wholly a number is refused here; picking numbers out of a text is
        // the work of numbersIn.
        QTest::newRow("a word inside") << "333 1234567 int 2" << QByteArray();
        QTest::newRow("a + inside") << "333+1234567" << QByteArray();
        // After 00 a country code must follow, and none begins with 0.
        QTest::newRow("no country code after 00") << "000 1234567" << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("withheld") << "+" << QByteArray();
    }
    void shapes() {
        QFETCH(QString, written);
        QFETCH(QByteArray, number);
        QCOMPARE(PhoneNumber::normalised(written), number);
    }

    // A card's telephone field is free text, so it may hold several numbers, words, or no number
    // at all.
    void numbersInAFreeText() {
        using L = QList<QByteArray>;
        // A slash with blanks around it parts two numbers, while in 06/1234567 below it belongs to
        // the number.
        QCOMPARE(PhoneNumber::numbersIn("333 1234567 / 06 1234567"), (L{"+393331234567", "+39061234567"}));
        QCOMPARE(PhoneNumber::numbersIn("333 1234567, ufficio 06 7654321"), (L{"+393331234567", "+39067654321"}));
        QCOMPARE(PhoneNumber::numbersIn("cell. +39 333-1234567 (moglie)"), L{"+393331234567"});
        QCOMPARE(PhoneNumber::numbersIn("06/1234567"), L{"+39061234567"});
        // The 12 is found among the words but is too short to be a number.
        QCOMPARE(PhoneNumber::numbersIn("chiedere di Mario, int. 12"), L{});
        QVERIFY(PhoneNumber::holds("casa 06 1234567", "+39061234567"));
        // An empty number, as a withheld caller gives, must be held by no text; otherwise such a
        // call would match a card.
        QVERIFY(!PhoneNumber::holds("06 1234567", ""));
    }

    // The number calling and the name it must find; an empty name means that nobody is found.
    void theCustomerOfANumber_data() {
        QTest::addColumn<QString>("calling");
        QTest::addColumn<QString>("customer");
        for (const char* shape : {"+39 333 1234567", "3331234567", "0039.333.123.4567", "(333) 123 45 67", "333/1234567"})
            QTest::addRow("Rossi as %s", shape) << shape << "Rossi Mario";
        // Cards 2 and 8 both hold +39061234567. Card 8 is of 10/12/2026 and card 2 of 01/11/2026,
        // so Conti Elena is the answer.
        QTest::newRow("a shared landline: the later card's") << "061234567" << "Conti Elena";
        QTest::newRow("the same after +39") << "+39 06 123 4567" << "Conti Elena";
        QTest::newRow("foreign number from the router") << "00442079460958" << "Smith John";
        QTest::newRow("foreign number with (0)") << "+44 (0)20 7946 0958" << "Smith John";
        QTest::newRow("first of two on a card") << "3475550000" << "Verdi Luca";
        QTest::newRow("second of two on a card") << "06.765.43.21" << "Verdi Luca";
        QTest::newRow("0039 on the card") << "348 987 6543" << "Neri Paola";
        QTest::newRow("one digit off") << "3331234568" << "Rossiter Marion";
        // This becomes +3961234567, while the cards hold +39061234567: the missing 0 makes it
        // another number.
        QTest::newRow("landline without its 0") << "61234567" << "";
        QTest::newRow("foreign number read as Italian") << "2079460958" << "";
        // Card 6 does hold this number, but its name stands for walk-ins and must not be given as
        // a customer.
        QTest::newRow("a walk-in's number") << "3391112222" << "";
        // Card 7 holds the same 12345. Neither side gives a number, and two empty results must not
        // count as equal.
        QTest::newRow("too short on both sides") << "12345" << "";
        // These seven digits end both 333 1234567 and 06 1234567, so comparing only the ends of
        // numbers would find a customer here.
        QTest::newRow("the tail of a number") << "1234567" << "";
        QTest::newRow("another country") << "+1 333 1234567" << "";
        QTest::newRow("nobody's") << "3209998888" << "";
        QTest::newRow("withheld") << "" << "";
    }
    // Each number is looked up twice, without the index and with it, and both ways must give the
    // same name.
    void theCustomerOfANumber() {
        QFETCH(QString, calling);
        QFETCH(QString, customer);
        QCOMPARE(CallerLookup::find(m_dir.path(), calling, kToday).name, customer);
        QCOMPARE(CallerLookup::find(m_dir.path(), calling, kToday, &*m_index).name, customer);
    }

    void whatTheCallerWindowShows() {
        // A null index makes find work without one. The same checks run both ways, so the index
        // may change how the answer is reached but not the answer.
        for (const CustomerIndex* index : std::initializer_list<const CustomerIndex*>{nullptr, &*m_index}) {
            const Caller rossi = CallerLookup::find(m_dir.path(), u"+39 333 123 4567", kToday, index);
            QCOMPARE(rossi.number, "+393331234567");
            // Cards 1, 9, 10 and 11. Card 9 is written ROSSI  mario, with no number, and still
            // counts as his; the cancelled booking and the no-show are in the total too.
            QCOMPARE(rossi.bookings, 4);
            QVERIFY(rossi.next);
            // Card 9, of 05/01/2027, is nearer than card 10.
            QCOMPARE(rossi.next->position, 10); // the cancelled one before it left out
            QCOMPARE(rossi.next->date, QDate(2027, 1, 10));
            QCOMPARE(rossi.next->time, "20:30");
            QVERIFY(rossi.last);
            // Card 11, of 10/12/2026, is later than card 1, but he did not come.
            QCOMPARE(rossi.last->position, 1); // the no-show after it left out
            QCOMPARE(rossi.last->date, QDate(2026, 12, 5));
            QCOMPARE(rossi.last->time, "13:00");
            QVERIFY(rossi.storeRead);
            QVERIFY(rossi.profile.vip);
            QCOMPARE(rossi.profile.allergies, "Arachidi");
            QCOMPARE(rossi.noShows, 1);
            // The no-show of 10/12/2026 falls in the year of kToday, so both counts are 1.
            QCOMPARE(rossi.noShowsThisYear, 1);

            // The next booking made by name alone still counts; nothing in the store about her.
            const Caller neri = CallerLookup::find(m_dir.path(), u"3489876543", kToday, index);
            // The number is only on card 5. It gives the name, and the name then brings in card
            // 12, whose telephone is empty: two bookings, the next on 24/12/2026.
            QCOMPARE(neri.name, "Neri Paola");
            QCOMPARE(neri.bookings, 2);
            QCOMPARE(neri.next->position, 12);
            QCOMPARE(neri.next->time, "12:45");
            QCOMPARE(neri.last->date, QDate(2026, 3, 3));
            QCOMPARE(neri.profile, CustomerProfile{});
            QCOMPARE(neri.noShows, 0);

            const Caller nobody = CallerLookup::find(m_dir.path(), u"3209998888", kToday, index);
            QVERIFY(!nobody.known());
            // The number is given in its normal form even when nobody has it.
            QCOMPARE(nobody.number, "+393209998888");
            QVERIFY(!nobody.next && !nobody.last);
        }
    }

    // A lookup must work with files absent: first with neither archive nor store, then with the
    // archive alone.
    void noArchiveNoStore() {
        QTemporaryDir empty;
        const Caller c = CallerLookup::find(empty.path(), u"3331234567", kToday);
        QVERIFY(!c.known());
        QVERIFY(!QFile::exists(Archivio::pathIn(empty.path()))); // asking creates nothing
        QVERIFY(!QFile::exists(Store::pathIn(empty.path())));
        // The archive without its store: the cards answer, the profile is empty.
        QVERIFY(QFile::copy(Archivio::pathIn(m_dir.path()), Archivio::pathIn(empty.path())));
        // The same number as in the other tests, but with no outcomes and no profile beside the
        // cards.
        const Caller rossi = CallerLookup::find(empty.path(), u"3331234567", kToday);
        QCOMPARE(rossi.name, "Rossi Mario");
        // Card 9, of 05/01/2027, now comes before card 10.
        QCOMPARE(rossi.next->position, 9); // nothing tells it was cancelled
        QVERIFY(!rossi.profile.vip);
        // Having no store at all counts as read: true here goes with an empty profile.
        QVERIFY(rossi.storeRead);
    }

    // A large archive is read by several threads: cards at the ends of their pieces are all found.
    void aLargeArchiveInPieces() {
        QTemporaryDir big;
        // Eight pieces of 80000 cards are 10000 each.
        constexpr int kRecords = 80000; // eight pieces of the smallest size a thread is given
        QByteArray filler = card("Cliente", "01/01/2020", "320 000 0000");
        QByteArray bytes;
        bytes.reserve(qsizetype(kRecords) * Raw::RecordSize);
        for (int i = 1; i <= kRecords; ++i)
            bytes += filler;
        // Dated before kToday, so none of these cards can be the next booking.
        const QByteArray rossi = card("Rossi Mario", "01/06/2026", "333 1234567");
        // Every way the archive may be cut into pieces of whole cards up to eight: the card on each
        // side of each cut.
        QList<int> at;
        for (int pieces = 1; pieces <= 8; ++pieces)
            for (int k = 1; k <= pieces; ++k) {
                // The last card of piece k, counted from 1. With three pieces, k = 1 gives 26666,
                // so cards 26666 and 26667 stand on the two sides of the cut.
                const int last = int(qint64(kRecords) * k / pieces);
                at << last;
                if (last < kRecords)
                    at << last + 1;
            }
        std::sort(at.begin(), at.end());
        // Some cuts fall together: 40000 is the middle for two, four, six and eight pieces. Each
        // position must stay once, since the size of the list is the number of bookings expected;
        // unique needs the sorting above.
        at.erase(std::unique(at.begin(), at.end()), at.end());
        // A card replaces one of the same length, so the places of the others do not move.
        for (int p : at)
            bytes.replace(qsizetype(p - 1) * Raw::RecordSize, Raw::RecordSize, rossi);
        // The very first card gets the only date to come, so the next booking must be found at
        // position 1, whichever piece ends first.
        bytes.replace(0, Raw::RecordSize, card("Rossi Mario", "24/12/2026", "0039 333 1234567"));
        QVERIFY(Raw::writeFile(Archivio::pathIn(big.path()), bytes));
        // No index is passed, so the answer has to come from the archive's cards.
        const Caller c = CallerLookup::find(big.path(), u"3331234567", kToday);
        QCOMPARE(c.name, "Rossi Mario");
        // The cuts give 43 different positions: 21 inner cuts with two cards each, and the last
        // card. The first card is not among them, since the earliest cut is at 10000, so 44
        // bookings are expected.
        QCOMPARE(c.bookings, at.size() + (at.contains(1) ? 0 : 1));
        QCOMPARE(c.next->position, 1);
    }
};

// The lookups are tested without any window, so a core application is enough.
QTEST_GUILESS_MAIN(NumbersTest)
#include "Numbers.moc"
