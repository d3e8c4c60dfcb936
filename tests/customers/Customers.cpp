// The customer index (matching, order, what it knows of a customer, saves and forgetting), its
// build off the calling thread, and the WhatsApp confirmation's number and address.
#include "archive/Archivio.h"
#include "customers/CustomerBook.h"
#include "customers/CustomerKey.h"
#include "customers/ErasedCustomers.h"
#include "customers/PersonalData.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"
#include "support/RawRecord.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

QByteArray card(const QByteArray& customer, const QByteArray& date, const QByteArray& ore = "20",
                const QByteArray& tel = "", const QByteArray& email = "") {
    return Raw::record({{"Data", date},
                        {"OreApp", ore},
                        {"MinutiApp", "00"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", "2"},
                        {"Email", email},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

// Windows-1252 bytes of a UTF-8 text, as the archive stores them.
QByteArray cp(const char* utf8) {
    return QString::fromUtf8(utf8).toLatin1();
}

CustomerIndex indexOf(const QList<QByteArray>& cards) {
    CustomerIndex index;
    for (int i = 0; i < cards.size(); ++i)
        index.update(i + 1, cardOf(cards[i]));
    return index;
}

QStringList names(const QList<CustomerInfo>& found) {
    QStringList out;
    for (const CustomerInfo& c : found)
        out << c.name;
    return out;
}

// Positions 1 to 9. "Rossi Mario" three times, the last spelt in capitals and with a time that
// makes it the most recent of the three although it is not the last one filed.
const QList<QByteArray> kCards = {
    card("Rossi Mario", "10/10/2026", "20", "333 1234567", "mario@example.org"),
    card("De Rossi Anna", "05/11/2026"),
    card(cp("Niccolò Forlì"), "01/09/2026"),
    card("ROSSI  MARIO", "12/10/2026", "21", ""),
    card("Rossini Carla", "12/10/2026", "20"),
    card("rossi mario", "12/10/2026", "13", "0541 999999", ""),
    card("Bianchi Luca", "31/02/2026"), // a date that cannot be read: the oldest
    card(cp("D'Amico Rosa"), "01/01/2025"),
    card("", "01/01/2026"), // no name: no customer
};

} // namespace

class Customers : public QObject {
    Q_OBJECT
private slots:
    void matchingAndOrder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("start of the name or of a word, most recent first")
            << "ros"
            << QStringList{"De Rossi Anna", "ROSSI  MARIO", "Rossini Carla", QString::fromUtf8("D'Amico Rosa")};
        QTest::newRow("letter case") << "ROSSI M" << QStringList{"ROSSI  MARIO"};
        QTest::newRow("blanks typed run together") << "  rossi   ma" << QStringList{"ROSSI  MARIO"};
        QTest::newRow("without accents") << "nicco" << QStringList{QString::fromUtf8("Niccolò Forlì")};
        QTest::newRow("with accents, another word")
            << QString::fromUtf8("FORLÌ") << QStringList{QString::fromUtf8("Niccolò Forlì")};
        QTest::newRow("a word after an apostrophe") << "amico" << QStringList{QString::fromUtf8("D'Amico Rosa")};
        QTest::newRow("inside a word: no") << "ossi" << QStringList{};
        QTest::newRow("nothing typed") << "  " << QStringList{};
        QTest::newRow("the unreadable date last") << "b" << QStringList{"Bianchi Luca"};
    }
    void matchingAndOrder() {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QCOMPARE(::names(indexOf(kCards).startingWith(typed)), names);
    }

    // Ties on the arrival go to the card filed later; at most ten lines.
    void tiesAndLimit() {
        QList<QByteArray> cards;
        for (int i = 1; i <= 12; ++i)
            cards << card("Conti " + QByteArray::number(i), "01/12/2026", i == 3 ? "21" : "20");
        const QStringList found = names(indexOf(cards).startingWith(u"conti"));
        QCOMPARE(found, (QStringList{"Conti 3", "Conti 12", "Conti 11", "Conti 10", "Conti 9", "Conti 8", "Conti 7",
                                     "Conti 6", "Conti 5", "Conti 4"}));
    }

    // Many customers: every one found again, dropped ones gone, the rest still there.
    void manyCustomers() {
        CustomerIndex index;
        for (int i = 1; i <= 5000; ++i)
            index.update(i, cardOf(card("Cliente " + QByteArray::number(i), "01/12/2026", "20",
                                        "333 " + QByteArray::number(1000000 + i))));
        for (int i = 1; i <= 5000; i += 2)
            index.forget(QStringLiteral("cliente %1").arg(i));
        for (int i = 1; i <= 5000; i += 500)
            index.update(5000 + i, cardOf(card("Cliente " + QByteArray::number(i), "02/12/2026")));
        QCOMPARE(index.customers(), 2500 + 10);
        for (int i = 1; i <= 5000; ++i) {
            const auto found = index.find(QStringLiteral("CLIENTE %1").arg(i));
            if (i % 2 == 0) {
                QVERIFY(found);
                QCOMPARE(found->telephone, QStringLiteral("333 %1").arg(1000000 + i));
            } else {
                QCOMPARE(bool(found), (i - 1) % 500 == 0);
            }
        }
        // Those booked again on 02/12 first, the one filed last leading.
        QCOMPARE(names(index.startingWith(u"cliente 1")).mid(0, 4),
                 (QStringList{"Cliente 1501", "Cliente 1001", "Cliente 1", "Cliente 1998"}));
    }

    // Many customers at once, against a plain count kept beside: names in any letter case and
    // blanks, cards rewritten in place with another customer, customers forgotten and booked again.
    // The table grows, drops slots and fills them again many times over.
    void agreesWithAPlainCount() {
        CustomerIndex index;
        QHash<QByteArray, int> bookings;         // by key: the cards counted since the customer was last forgotten
        QList<std::pair<QByteArray, int>> cards; // by position: its key, and the forgetting it was filed after
        QHash<QByteArray, int> forgotten;        // how many times each key was forgotten
        quint32 seed = 12345;
        auto next = [&seed](quint32 below) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % below;
        };
        for (int step = 0; step < 60000; ++step) {
            const int n = int(next(20000));
            const QByteArray key = "cliente " + QByteArray::number(n);
            if (next(50) == 0) {
                index.forget(QString::fromLatin1(key));
                bookings.remove(key);
                ++forgotten[key];
                continue;
            }
            // A new card, or one filed before written again under this name.
            const int position = cards.isEmpty() || next(3) != 0 ? int(cards.size()) + 1 : int(next(cards.size())) + 1;
            if (position <= cards.size()) {
                const auto& [was, generation] = cards[position - 1];
                if (forgotten.value(was) == generation && --bookings[was] == 0)
                    bookings.remove(was);
            } else {
                cards.append(std::pair<QByteArray, int>());
            }
            const QByteArray spelt = (n % 3 == 0   ? "  CLIENTE   "
                                      : n % 3 == 1 ? "Cliente "
                                                   : "cliente ") +
                                     QByteArray::number(n) + (n % 2 ? " " : "");
            index.update(position, cardOf(card(spelt, "01/12/2026")));
            cards[position - 1] = {key, forgotten.value(key)};
            ++bookings[key];
        }
        QCOMPARE(index.customers(), int(bookings.size()));
        for (int n = 0; n < 20000; ++n) {
            const QByteArray key = "cliente " + QByteArray::number(n);
            const auto found = index.find(QString::fromLatin1(key));
            QCOMPARE(found ? found->bookings : 0, bookings.value(key));
        }
    }

    // A walk-in's card without a name belongs to nobody: not offered, not counted, no customer line
    // and no profile under it. A walk-in who gave a name is a customer like any other.
    void walkInsWithoutAName() {
        CustomerIndex index =
            indexOf({card("Senza prenotazione", "12/12/2026"), card("Senza prenotazione", "13/12/2026"),
                     card("  Senza prenotazione  ", "14/12/2026"), card("Verdi Ugo", "14/12/2026"),
                     card("Senza prenotazione Ugo", "14/12/2026")});
        QCOMPARE(index.customers(), 2);
        QVERIFY(!index.find(u"Senza prenotazione"));
        QVERIFY(!index.visits(u"Senza prenotazione", 0, QDate(2026, 12, 1)));
        QCOMPARE(names(index.startingWith(u"senza")), QStringList{"Senza prenotazione Ugo"});
        QCOMPARE(index.find(u"verdi ugo")->bookings, 1);
        // A card rewritten in place as a walk-in without a name leaves its customer.
        index.update(4, cardOf(card("Senza prenotazione", "14/12/2026")));
        QVERIFY(!index.find(u"verdi ugo"));
        QCOMPARE(index.customers(), 1);

        QCOMPARE(CustomerKey::ofCustomer(u" Senza prenotazione "), QByteArray());
        QCOMPARE(CustomerKey::ofCustomer(QByteArrayView("Senza prenotazione   ")), QByteArray());
        QCOMPARE(CustomerKey::ofCustomer(u"Senza prenotazione Ugo"), QByteArray("senza prenotazione ugo"));
        QCOMPARE(CustomerKey::ofCustomer(u"ROSSI  Mario"), QByteArray("rossi mario"));
    }

    // Bookings, the latest date, and the most recent telephone and e-mail that a card gives.
    void whatItKnows() {
        const CustomerIndex index = indexOf(kCards);
        const auto rossi = index.find(u" rossi MARIO ");
        QVERIFY(rossi);
        QCOMPARE(rossi->name, QStringLiteral("ROSSI  MARIO"));
        QCOMPARE(rossi->bookings, 3);
        QCOMPARE(rossi->lastDate, QStringLiteral("12/10/2026"));
        QCOMPARE(rossi->telephone, QStringLiteral("0541 999999")); // 13:00 that day, after the 10/10 card
        QCOMPARE(rossi->email, QStringLiteral("mario@example.org"));
        QVERIFY(!index.find(u"Rossi"));
        QVERIFY(!index.find(u""));
        QCOMPARE(index.customers(), 6);
    }

    // Saves keep it exact; a card that leaves its customer's latest texts unknown asks for a build.
    void updates() {
        CustomerIndex index = indexOf(kCards);
        index.update(10, cardOf(card("Verdi Ugo", "20/12/2026", "20", "333 0000000")));
        QCOMPARE(index.find(u"verdi ugo")->bookings, 1);

        // A misspelt name corrected: the old name is gone.
        index.update(8, cardOf(card("D'Amico Rosetta", "01/01/2025")));
        QVERIFY(!index.find(QString::fromUtf8("D'Amico Rosa")));
        QCOMPARE(index.find(u"d'amico rosetta")->bookings, 1);

        // The same card rewritten with a new telephone: still exact.
        index.update(10, cardOf(card("Verdi Ugo", "20/12/2026", "20", "333 1111111")));
        QCOMPARE(index.find(u"verdi ugo")->telephone, QStringLiteral("333 1111111"));
        QCOMPARE(index.find(u"verdi ugo")->bookings, 1);
        QVERIFY(!index.needsRebuild());

        // Rossi Mario's latest card (position 4) given to someone else: two bookings left, and
        // which of them is now the latest needs a scan.
        index.update(4, cardOf(card("Gialli Eva", "12/10/2026")));
        QCOMPARE(index.find(u"rossi mario")->bookings, 2);
        QVERIFY(index.needsRebuild());

        index.forget(u"ROSSI MARIO");
        QVERIFY(!index.find(u"rossi mario"));
        QVERIFY(!names(index.startingWith(u"rossi")).contains(QStringLiteral("ROSSI  MARIO")));
        index.update(6, cardOf(card("rossi mario", "13/10/2026"))); // saved again: known again, from that card
        QCOMPARE(index.find(u"rossi mario")->bookings, 1);
    }

    // The build runs on another thread and does not miss a save made meanwhile; a missing archive
    // is not created.
    void builtOffThread() {
        QTemporaryDir dir;
        QByteArray bytes;
        for (const QByteArray& c : kCards)
            bytes += c;
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), bytes));
        CustomerBook book;
        QSignalSpy ready(&book, &CustomerBook::ready);
        book.rebuild(dir.path());
        QVERIFY(book.building());
        book.cardSaved(10, cardOf(card("Verdi Ugo", "20/12/2026")));
        QVERIFY(ready.wait(10000));
        QVERIFY(!book.building());
        QCOMPARE(book.index().find(u"rossi mario")->bookings, 3);
        QCOMPARE(book.index().find(u"verdi ugo")->bookings, 1);

        QTemporaryDir empty;
        book.rebuild(empty.path());
        QVERIFY(ready.wait(10000));
        QCOMPARE(book.index().customers(), 0);
        QVERIFY(!QFile::exists(Archivio::pathIn(empty.path())));
    }

    // A customer erased leaves every index at once: one that knew them, and one whose scan began
    // before the erase and ends after it. A card saved afterwards under the name counts anew, with
    // its own data only.
    void erasedLeavesEveryIndex() {
        QTemporaryDir dir;
        QByteArray bytes;
        for (const QByteArray& c : kCards)
            bytes += c;
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), bytes));
        CustomerIndex known = indexOf(kCards);
        CustomerBook book;
        QSignalSpy ready(&book, &CustomerBook::ready);
        QSignalSpy changed(&book, &CustomerBook::changed);
        book.rebuild(dir.path());
        // Saved while the build runs, before the erase: applied to the new index too, but not then.
        book.cardSaved(20, cardOf(card("Rossi Mario", "20/12/2026", "20", "333 1234567")));
        QVERIFY(known.find(u"rossi mario"));

        // Erased as the personal-data window does it: the cards, then the record of the erase.
        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), PersonalData::ofCustomer(dir.path(), u"rossi mario"), outcome);
        QCOMPARE(outcome.erased, 3);
        ErasedCustomers::record(u"  ROSSI mario ");
        QVERIFY(!known.find(u"Rossi Mario"));
        QVERIFY(!names(known.startingWith(u"ros")).contains(QStringLiteral("ROSSI  MARIO")));
        QVERIFY(known.withTelephone(u"333 123").isEmpty());
        QCOMPARE(changed.count(), 2); // the save, the erase
        QVERIFY(ready.wait(10000));   // the scan that began before the erase
        QVERIFY(!book.index().find(u"rossi mario"));
        QCOMPARE(names(book.index().startingWith(u"ros")),
                 (QStringList{"De Rossi Anna", "Rossini Carla", QString::fromUtf8("D'Amico Rosa")}));

        known.update(20, cardOf(card("Rossi Mario", "20/12/2026")));
        QCOMPARE(known.find(u"rossi mario")->bookings, 1);
        QCOMPARE(known.find(u"rossi mario")->telephone, QString());
        QVERIFY(known.withTelephone(u"333 123").isEmpty());
        QVERIFY(known.find(u"de rossi anna")); // the others stay
    }

    void whatsAppNumber_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("number");
        QTest::newRow("national") << "333 123 4567"
                                  << "393331234567";
        QTest::newRow("+39 and a dash") << "+39 333-1234567"
                                        << "393331234567";
        QTest::newRow("0039 and brackets") << "0039 (333) 1234567"
                                           << "393331234567";
        QTest::newRow("abroad") << "+44 20 7946 0958"
                                << "442079460958";
        QTest::newRow("landline, dots and a slash") << "0541.123/456"
                                                    << "390541123456";
        QTest::newRow("words around it") << "Tel. 333 1234567 (casa)"
                                         << "393331234567";
        QTest::newRow("too short") << "12"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("five digits with the prefix") << "+39 123"
                                                     << "";
        QTest::newRow("two numbers run together") << "333 1234567 / 0541 123456"
                                                  << "";
    }
    void whatsAppNumber() {
        QFETCH(QString, telephone);
        QFETCH(QString, number);
        QCOMPARE(WhatsAppNumber(telephone).value_or(QString()), number);
    }

    // The address decoded as a browser does gives back the confirmation e-mail's text exactly.
    void whatsAppAddress() {
        const QString body = ConfirmationBody(u" Rossi & Figli #1 100% Niccolò ", u"4", u"12/06/2025", u"20", u"30");
        QCOMPARE(body, QString::fromUtf8("Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il "
                                         "nostro locale a nome di Rossi & Figli #1 100% Niccolò per n. 4 persone è "
                                         "stata registrata correttamente. Le confermiamo la data del 12/06/2025 alle "
                                         "ore 20:30. Ringraziandola per la preferenza accordataci, le porgiamo "
                                         "cordiali saluti."));
        const QString address = WhatsAppAddress(QStringLiteral("393331234567"), body);
        const QUrl url(address, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("wa.me"));
        QCOMPARE(url.path(), QStringLiteral("/393331234567"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), body);
        QVERIFY(!address.contains(QLatin1Char(' ')));
    }
};

QTEST_GUILESS_MAIN(Customers)
#include "Customers.moc"
