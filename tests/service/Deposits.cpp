// Deposits: when the rules ask one (each condition at its edges), how much and by when; the checks of
// the "Caparre" section and its JSON form; a deposit's states, what each allows, and what the program
// proposes once a booking's outcome is known.
#include "service/Deposits.h"
#include "service/SettingsJson.h"

#include "support/RawRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Deposits;
Q_DECLARE_METATYPE(std::function<void(Deposits::Rules&)>)

namespace {
const QString kLink = QStringLiteral("https://pay.example.it/trattoria?amount={importo}");
const QString kIban = QStringLiteral("IT60 X054 2811 1010 0000 0123 456");

// A card by hand: its day, time, meal and persons.
TScheda card(const QByteArray& date, const QByteArray& persons = "4", const QByteArray& meal = "Cena",
             const QByteArray& hour = "20", const QByteArray& minute = "30") {
    return TScheda::fromBytes(Raw::record({{"Data", date},
                                           {"OreApp", hour},
                                           {"MinutiApp", minute},
                                           {"Tipologia", meal},
                                           {"Contatto", "Rossi Mario"},
                                           {"Cel", persons},
                                           {"Ottemperata", Raw::No}})
                                  .constData());
}

// The settings with the default meals (Colazione, Pranzo 12–15, Cena 19–23:30) and these cases.
Settings::All with(std::vector<Case> cases) {
    Settings::All s = Settings::defaults();
    s.deposits.cases = std::move(cases);
    s.deposits.paymentLink = kLink;
    return s;
}

Case fromPersons(int n) {
    Case c;
    c.fromPersons = n;
    return c;
}

// Every day but one.
Case onlyOn(int weekday) {
    Case c;
    c.weekdays.fill(false);
    c.weekdays[size_t(weekday)] = true;
    return c;
}

QDateTime at(int d, int m, int y, int h, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

Rules validRules() {
    Rules r;
    r.cases = {fromPersons(8)};
    r.paymentLink = kLink;
    return r;
}
} // namespace

class DepositsTest : public QObject {
    Q_OBJECT
private slots:
    // 2027-02-05 is a Friday, 2027-02-06 a Saturday.
    void when_data() {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QByteArray>("persons");
        QTest::addColumn<QByteArray>("meal");
        QTest::addColumn<QByteArray>("hour");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("due");
        const QStringList none;
        // Parties from 8 persons.
        QTest::newRow("7 persons, from 8")
            << QByteArray("05/02/2027") << QByteArray("7") << QByteArray("Cena") << QByteArray("20") << none << false;
        QTest::newRow("8 persons, from 8")
            << QByteArray("05/02/2027") << QByteArray("8") << QByteArray("Cena") << QByteArray("20") << none << true;
        QTest::newRow("persons unreadable, from 8") << QByteArray("05/02/2027") << QByteArray("otto")
                                                    << QByteArray("Cena") << QByteArray("20") << none << false;
        QTest::newRow("date unreadable") << QByteArray("31/02/2027") << QByteArray("20") << QByteArray("Cena")
                                         << QByteArray("20") << none << false;
    }
    void when() {
        QFETCH(QByteArray, date);
        QFETCH(QByteArray, persons);
        QFETCH(QByteArray, meal);
        QFETCH(QByteArray, hour);
        QFETCH(QStringList, events);
        QFETCH(bool, due);
        QCOMPARE(dueFor(card(date, persons, meal, hour), {}, with({fromPersons(8)}), {events}).due, due);
    }

    void weekdays() {
        const Settings::All saturdays = with({onlyOn(5)});
        QVERIFY(!dueFor(card("05/02/2027"), {}, saturdays).due); // Friday
        QVERIFY(dueFor(card("06/02/2027"), {}, saturdays).due);  // Saturday
        QVERIFY(!dueFor(card("07/02/2027"), {}, saturdays).due); // Sunday
    }

    // A meal named by the rules is the configured meal the card names or whose hours hold its time;
    // with no meals configured, the card's own meal text.
    void meals() {
        Case dinner;
        dinner.meals = {QStringLiteral("cena")};
        const Settings::All s = with({dinner});
        QVERIFY(dueFor(card("05/02/2027", "2", "CENA "), {}, s).due);
        QVERIFY(!dueFor(card("05/02/2027", "2", "Pranzo", "13"), {}, s).due);
        QVERIFY(dueFor(card("05/02/2027", "2", "", "20"), {}, s).due);  // by its hours
        QVERIFY(!dueFor(card("05/02/2027", "2", "", "13"), {}, s).due); // lunch time
        Settings::All unconfigured = s;
        unconfigured.meals.clear();
        QVERIFY(dueFor(card("05/02/2027", "2", "Cena"), {}, unconfigured).due);
        QVERIFY(!dueFor(card("05/02/2027", "2", ""), {}, unconfigured).due);
    }

    void periods() {
        Case christmas;
        christmas.periods = {{QDate(2026, 12, 24), QDate(2026, 12, 26), QStringLiteral("Natale")},
                             {QDate(2026, 12, 31), QDate(2026, 12, 31), QStringLiteral("Capodanno")}};
        const Settings::All s = with({christmas});
        QVERIFY(!dueFor(card("23/12/2026"), {}, s).due);
        QVERIFY(dueFor(card("24/12/2026"), {}, s).due);
        QVERIFY(dueFor(card("26/12/2026"), {}, s).due);
        QVERIFY(!dueFor(card("27/12/2026"), {}, s).due);
        QVERIFY(dueFor(card("31/12/2026"), {}, s).due);
    }

    // The hook for events: a case tied to events asks only bookings that belong to one.
    void events() {
        Case valentine;
        valentine.events = {QStringLiteral("San Valentino")};
        const Settings::All s = with({valentine});
        QVERIFY(!dueFor(card("14/02/2027"), {}, s).due);
        QVERIFY(!dueFor(card("14/02/2027"), {}, s, {{QStringLiteral("Carnevale")}}).due);
        QVERIFY(dueFor(card("14/02/2027"), {}, s, {{QStringLiteral("san  valentino")}}).due);
    }

    // Conditions of one case all hold; cases stand each on its own; no case asks nothing.
    void casesCombine() {
        Case bigSaturdays = onlyOn(5);
        bigSaturdays.fromPersons = 6;
        const Settings::All s = with({bigSaturdays, fromPersons(12)});
        QVERIFY(!dueFor(card("06/02/2027", "5"), {}, s).due);
        QCOMPARE(dueFor(card("06/02/2027", "6"), {}, s).byCase, 0);
        QVERIFY(!dueFor(card("05/02/2027", "11"), {}, s).due);
        QCOMPARE(dueFor(card("05/02/2027", "12"), {}, s).byCase, 1);
        QVERIFY(!dueFor(card("06/02/2027", "40"), {}, with({})).due);
        QVERIFY(dueFor(card("06/02/2027", "1"), {}, with({Case{}})).due); // every booking
    }

    // A section never saved asks nothing, whatever the store's rows held before.
    void onlyWhenSaved() {
        Settings::Saved saved{};
        const Settings::All loaded = with({Case{}});
        QVERIFY(!dueFor(card("06/02/2027"), {}, Settings::inForce(loaded, saved)).due);
        saved[size_t(Settings::Section::Deposits)] = true;
        QVERIFY(dueFor(card("06/02/2027"), {}, Settings::inForce(loaded, saved)).due);
    }

    void amount() {
        Settings::All s = with({Case{}});
        s.deposits.amount = Amount::ofCents(2050);
        QCOMPARE(dueFor(card("06/02/2027", "4"), {}, s).amount, Amount::ofCents(8200));
        QCOMPARE(dueFor(card("06/02/2027", "1"), {}, s).amount, Amount::ofCents(2050));
        // Persons unreadable: the booking is asked, its sum cannot be worked out.
        const Due unknown = dueFor(card("06/02/2027", ""), {}, s);
        QVERIFY(unknown.due);
        QVERIFY(!unknown.amount);
        s.deposits.per = Per::Booking;
        QCOMPARE(dueFor(card("06/02/2027", "4"), {}, s).amount, Amount::ofCents(2050));
        QCOMPARE(dueFor(card("06/02/2027", ""), {}, s).amount, Amount::ofCents(2050));
    }

    void deadline_data() {
        QTest::addColumn<int>("from"); // DeadlineFrom
        QTest::addColumn<int>("hours");
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("deadline");
        const QDateTime arrival = at(6, 2, 2027, 20, 30);
        const int after = int(DeadlineFrom::AfterBooking), before = int(DeadlineFrom::BeforeArrival);
        QTest::newRow("a day after booking") << after << 24 << at(1, 2, 2027, 10) << at(2, 2, 2027, 10);
        QTest::newRow("after booking, creation unknown") << after << 24 << QDateTime() << QDateTime();
        QTest::newRow("after booking, past the arrival") << after << 24 << at(6, 2, 2027, 9) << arrival;
        QTest::newRow("two days before") << before << 48 << at(1, 2, 2027, 10) << at(4, 2, 2027, 20, 30);
        QTest::newRow("two days before, creation unknown") << before << 48 << QDateTime() << at(4, 2, 2027, 20, 30);
        QTest::newRow("two days before, booked the day before")
            << before << 48 << at(5, 2, 2027, 18) << at(5, 2, 2027, 18);
        QTest::newRow("booked exactly at the deadline")
            << before << 48 << at(4, 2, 2027, 20, 30) << at(4, 2, 2027, 20, 30);
    }
    void deadline() {
        QFETCH(int, from);
        QFETCH(int, hours);
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, deadline);
        Settings::All s = with({Case{}});
        s.deposits.deadlineFrom = DeadlineFrom(from);
        s.deposits.deadlineHours = hours;
        const Due due = dueFor(card("06/02/2027"), created, s);
        QCOMPARE(due.arrival, at(6, 2, 2027, 20, 30));
        QCOMPARE(due.deadline, deadline);
    }

    void overdueOnlyWhileUnpaid() {
        Settings::All s = with({Case{}});
        const Due due = dueFor(card("06/02/2027"), at(1, 2, 2027, 10), s); // by 02/02 10:00
        CardDeposit d;
        QVERIFY(!overdue(d, due, at(2, 2, 2027, 10)));
        QVERIFY(overdue(d, due, at(2, 2, 2027, 10, 1)));
        d.state = State::Richiesta;
        QVERIFY(overdue(d, due, at(3, 2, 2027, 10)));
        d.state = State::Pagata;
        QVERIFY(!overdue(d, due, at(3, 2, 2027, 10)));
    }

    // --- the parts of the rules -----------------------------------------------------------------

    void iban_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says"); // empty: it is an IBAN
        QTest::newRow("Italian, grouped") << kIban << "";
        QTest::newRow("Italian, lower case, no blanks") << "it60x0542811101000000123456"
                                                        << "";
        QTest::newRow("German") << "DE89 3704 0044 0532 0130 00"
                                << "";
        QTest::newRow("a digit changed") << "IT60 X054 2811 1010 0000 0123 457"
                                         << "cifre di controllo";
        QTest::newRow("two digits swapped") << "IT60 X054 2811 1010 0000 0123 465"
                                            << "cifre di controllo";
        QTest::newRow("a digit short") << "IT60 X054 2811 1010 0000 0123 45"
                                       << "27";
        QTest::newRow("no country") << "6000 X054 2811 1010 0000 0123 456"
                                    << "due lettere";
        QTest::newRow("a stray sign") << "IT60 X054 2811 1010 0000 0123 45*"
                                      << "solo lettere e cifre";
        QTest::newRow("empty") << ""
                               << "Indicate";
    }
    void iban() {
        QFETCH(QString, text);
        QFETCH(QString, says);
        const QString problem = ibanProblem(text);
        if (says.isEmpty()) {
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY(ibanOf(text));
        } else {
            QVERIFY2(problem.contains(says), qPrintable(problem));
            QVERIFY(!ibanOf(text));
        }
    }

    void paymentLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("says"); // empty: it is taken
        QTest::newRow("with the sum") << kLink << "";
        QTest::newRow("placeholder in capitals") << "https://pay.example.it/t/{IMPORTO}"
                                                 << "";
        QTest::newRow("no placeholder") << "https://pay.example.it/trattoria"
                                        << "";
        QTest::newRow("none at all") << ""
                                     << "";
        QTest::newRow("plain http") << "http://pay.example.it/t"
                                    << "https://";
        QTest::newRow("another scheme") << "javascript:alert(1)"
                                        << "https://";
        QTest::newRow("no scheme") << "pay.example.it/t"
                                   << "https://";
        QTest::newRow("a blank inside") << "https://pay.example.it/t t"
                                        << "spazi";
        QTest::newRow("another placeholder") << "https://pay.example.it/{nome}"
                                             << "{importo}";
        QTest::newRow("brace left open") << "https://pay.example.it/{importo"
                                         << "{importo}";
        QTest::newRow("name and password") << "https://mario:segreta@pay.example.it/t"
                                           << "password";
        QTest::newRow("no host") << "https:///t"
                                 << "non è un indirizzo valido";
        QTest::newRow("a host without a domain") << "https://localhost/t"
                                                 << "non è un indirizzo valido";
    }
    void paymentLink() {
        QFETCH(QString, link);
        QFETCH(QString, says);
        const QString problem = paymentLinkProblem(link);
        if (says.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(says), qPrintable(problem));
    }

    void paymentLinkFilled() {
        QCOMPARE(paymentLinkFor(kLink, Amount::ofCents(16000)),
                 QStringLiteral("https://pay.example.it/trattoria?amount=160.00"));
        QCOMPARE(paymentLinkFor(QStringLiteral("https://p.example.it/{Importo}/{importo}"), Amount::ofCents(1250)),
                 QStringLiteral("https://p.example.it/12.50/12.50"));
        QCOMPARE(paymentLinkFor(QStringLiteral(" https://p.example.it/t "), Amount::ofCents(1)),
                 QStringLiteral("https://p.example.it/t"));
    }

    void cardData_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("card");
        QTest::newRow("a card's number") << "4111 1111 1111 1111" << true;
        QTest::newRow("with dashes") << "carta 4111-1111-1111-1111 scad." << true;
        QTest::newRow("no blanks") << "5555555555554444" << true;
        QTest::newRow("failing the check") << "4111 1111 1111 1112" << false;
        QTest::newRow("too short") << "411111111111" << false;
        QTest::newRow("a telephone") << "+39 333 123 4567" << false;
        QTest::newRow("security code") << "CVV 123" << true;
        QTest::newRow("password") << "la password è x" << true;
        QTest::newRow("an ordinary reason") << "Caparra prenotazione" << false;
    }
    void cardData() {
        QFETCH(QString, text);
        QFETCH(bool, card);
        QCOMPARE(looksLikeCardData(text), card);
    }

    // --- the section's checks ---------------------------------------------------------------------

    void checks_data() {
        using Change = std::function<void(Rules&)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        const auto add = [](const char* name, Change c, int row, const char* field, const char* says) {
            QTest::newRow(name) << c << row << QString::fromLatin1(field) << QString::fromUtf8(says);
        };
        add(
            "from 0 persons", [](Rules& r) { r.cases[0].fromPersons = 0; }, 0, "fromPersons", "da 1 a 999 persone");
        add(
            "from 1000 persons", [](Rules& r) { r.cases[0].fromPersons = 1000; }, 0, "fromPersons", "da 1000");
        add(
            "no day", [](Rules& r) { r.cases[0].weekdays.fill(false); }, 0, "weekdays", "nessun giorno");
        add(
            "a blank meal", [](Rules& r) { r.cases[0].meals = {QStringLiteral(" ")}; }, 0, "meals", "un pasto");
        add(
            "a meal twice",
            [](Rules& r) {
                r.cases[0].meals = {QStringLiteral("Cena"), QStringLiteral("cena")};
            },
            0, "meals", "due volte");
        add(
            "a blank event", [](Rules& r) { r.cases[0].events = {QString()}; }, 0, "events", "un evento");
        add(
            "a period backwards",
            [](Rules& r) {
                r.cases[0].periods = {{QDate(2026, 12, 26), QDate(2026, 12, 24), {}}};
            },
            0, "periods", "dal 26/12/2026 al 24/12/2026 finisce prima");
        add(
            "a period without dates", [](Rules& r) { r.cases[0].periods = {{}}; }, 0, "periods", "date valide");
        add(
            "no sum", [](Rules& r) { r.amount = {}; }, -1, "amount", "Indicate la somma");
        add(
            "a sum beyond", [](Rules& r) { r.amount = Amount::ofCents(Amount::MostCents + 1); }, -1, "amount",
            "99.999,99 €");
        add(
            "no hours", [](Rules& r) { r.deadlineHours = 0; }, -1, "deadlineHours", "da 1 ora a 60 giorni");
        add(
            "61 days", [](Rules& r) { r.deadlineHours = 61 * 24; }, -1, "deadlineHours", "1464 ore");
        add(
            "refund before none", [](Rules& r) { r.refundHours = -1; }, -1, "refundHours", "da 0 ore");
        add(
            "http link", [](Rules& r) { r.paymentLink = QStringLiteral("http://x.it/"); }, -1, "paymentLink",
            "https://");
        add(
            "no way to pay", [](Rules& r) { r.paymentLink.clear(); }, -1, "payment", "come il cliente paga");
        add(
            "bank without holder", [](Rules& r) { r.bank.iban = kIban; }, -1, "beneficiary", "intestatario");
        add(
            "bank with a wrong IBAN",
            [](Rules& r) {
                r.bank.beneficiary = QStringLiteral("Trattoria");
                r.bank.iban = QStringLiteral("IT61 X054 2811 1010 0000 0123 456");
            },
            -1, "iban", "cifre di controllo");
        add(
            "a card in the reason",
            [](Rules& r) {
                r.bank = {QStringLiteral("Trattoria"), kIban, {}, QStringLiteral("4111 1111 1111 1111")};
            },
            -1, "reference", "La causale sembra contenere i dati di una carta");
        add(
            "a password for the bank",
            [](Rules& r) {
                r.bank = {QStringLiteral("Trattoria"), kIban, QStringLiteral("password: abc"), {}};
            },
            -1, "bank", "credenziali");
    }
    void checks() {
        QFETCH(std::function<void(Rules&)>, change);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, says);
        Rules r = validRules();
        QVERIFY(!Settings::check(r));
        change(r);
        const auto problem = Settings::check(r);
        QVERIFY(problem);
        QCOMPARE(int(problem->section), int(Settings::Section::Deposits));
        QCOMPARE(problem->row, row);
        QCOMPARE(problem->field, field);
        QVERIFY2(problem->message.contains(says), qPrintable(problem->message));
        // The card's number itself is never repeated back.
        QVERIFY(!problem->message.contains(QStringLiteral("4111")));
    }

    // Rules that ask nothing need neither a sum nor a way to pay; bank details alone do for a payment.
    void checksWhenNothingAsked() {
        Rules r;
        r.amount = {};
        QVERIFY(!Settings::check(r));
        Rules bank = validRules();
        bank.paymentLink.clear();
        bank.bank = {QStringLiteral("Trattoria da Gino S.r.l."), kIban, QStringLiteral("Banca Esempio"), {}};
        QVERIFY(!Settings::check(bank));
        Settings::All all = Settings::defaults();
        all.deposits = validRules();
        all.deposits.cases[0].fromPersons = 0;
        QCOMPARE(int(Settings::check(all)->section), int(Settings::Section::Deposits));
    }

    // --- the settings file ------------------------------------------------------------------------

    void jsonRoundTrip() {
        Settings::All all = Settings::defaults();
        Case c = onlyOn(5);
        c.fromPersons = 6;
        c.meals = {QStringLiteral("Cena")};
        c.periods = {{QDate(2026, 12, 24), QDate(2026, 12, 26), QStringLiteral("Natale")}};
        c.events = {QStringLiteral("San Valentino")};
        all.deposits.cases = {c, Case{}};
        all.deposits.amount = Amount::ofCents(1250);
        all.deposits.per = Per::Booking;
        all.deposits.deadlineFrom = DeadlineFrom::BeforeArrival;
        all.deposits.deadlineHours = 72;
        all.deposits.refundHours = 24;
        all.deposits.paymentLink = kLink;
        all.deposits.bank = {QStringLiteral("Trattoria da Gino"), kIban, QStringLiteral("Banca"),
                             QStringLiteral("Cap")};
        const SettingsJson::Read back = SettingsJson::read(SettingsJson::write(all));
        QVERIFY2(back.ok, qPrintable(back.problem));
        QCOMPARE(back.settings.deposits, all.deposits);
        // The sum travels in cents, never as a fraction.
        const QJsonObject o = QJsonDocument::fromJson(SettingsJson::write(all)).object();
        QCOMPARE(o.value("caparre").toObject().value("centesimi").toInteger(), 1250);
    }

    // A file exported before deposits existed asks nothing; one whose deposits are damaged or break a
    // rule is refused whole.
    void jsonOlderAndBroken() {
        QJsonObject o = QJsonDocument::fromJson(SettingsJson::write(Settings::defaults())).object();
        o.remove("caparre");
        SettingsJson::Read older = SettingsJson::read(QJsonDocument(o).toJson());
        QVERIFY(older.ok);
        QCOMPARE(older.settings.deposits, Rules{});

        QJsonObject broken = o;
        QJsonObject deposits =
            QJsonDocument::fromJson(SettingsJson::write(Settings::defaults())).object().value("caparre").toObject();
        deposits.insert("centesimi", 12.5);
        broken.insert("caparre", deposits);
        SettingsJson::Read damaged = SettingsJson::read(QJsonDocument(broken).toJson());
        QVERIFY(!damaged.ok);
        QVERIFY(damaged.problem.contains(QStringLiteral("danneggiato")));

        deposits.insert("centesimi", 2000);
        deposits.insert("indirizzoPagamento", "http://pay.example.it/");
        broken.insert("caparre", deposits);
        SettingsJson::Read refused = SettingsJson::read(QJsonDocument(broken).toJson());
        QVERIFY(!refused.ok);
        QVERIFY2(refused.problem.contains(QStringLiteral("(Caparre)")), qPrintable(refused.problem));
        QCOMPARE(refused.settings, Settings::All{});
    }

    // --- a deposit's life -------------------------------------------------------------------------

    void transitions_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("allowed");
        const auto add = [](const char* name, State from, State to, bool ok) {
            QTest::newRow(name) << int(from) << int(to) << ok;
        };
        add("asked", State::DaRichiedere, State::Richiesta, true);
        add("paid without asking", State::DaRichiedere, State::Pagata, true);
        add("not asked", State::DaRichiedere, State::NonRichiesta, true);
        add("kept before being paid", State::DaRichiedere, State::Trattenuta, false);
        add("asked again", State::Richiesta, State::Richiesta, true);
        add("paid", State::Richiesta, State::Pagata, true);
        add("kept, never paid", State::Richiesta, State::Trattenuta, false);
        add("refunded, never paid", State::Richiesta, State::Restituita, false);
        add("kept", State::Pagata, State::Trattenuta, true);
        add("refunded", State::Pagata, State::Restituita, true);
        add("paid, then not asked", State::Pagata, State::NonRichiesta, false);
        add("paid, back to asked", State::Pagata, State::Richiesta, true);
        add("kept, then refunded after all", State::Trattenuta, State::Restituita, true);
        add("kept, back to paid", State::Trattenuta, State::Pagata, true);
        add("kept, back to be asked", State::Trattenuta, State::DaRichiedere, false);
        add("refunded, back to paid", State::Restituita, State::Pagata, true);
        add("refunded, then kept", State::Restituita, State::Trattenuta, false);
        add("refunded, to ask again", State::Restituita, State::DaRichiedere, false);
        add("not asked, after all asked", State::NonRichiesta, State::Richiesta, true);
        add("not asked, kept", State::NonRichiesta, State::Trattenuta, false);
        add("not a state", State(0), State::Richiesta, false);
        add("to no state", State::Richiesta, State(7), false);
    }
    void transitions() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, allowed);
        QCOMPARE(Deposits::allowed(State(from), State(to)), allowed);
        const std::vector<State> next = allowedFrom(State(from));
        QCOMPARE(std::find(next.begin(), next.end(), State(to)) != next.end(), allowed);
        QString problem;
        const auto changed =
            apply(CardDeposit{State(from)}, {State(to), at(1, 2, 2027, 12), Amount::ofCents(4000), {}}, &problem);
        QCOMPARE(changed.has_value(), allowed);
        if (!allowed)
            QVERIFY(problem.contains(QStringLiteral("non può diventare")));
    }

    // Each change keeps what the next states show: the sum and day asked, the sum and day paid, the
    // reason; a state that has none clears them.
    void life() {
        CardDeposit d;
        d = *apply(d, {State::Richiesta, at(1, 2, 2027, 12), Amount::ofCents(16000), {}});
        QCOMPARE(stateText(d), QStringLiteral("Richiesta il 01/02/2027"));
        QCOMPARE(sheetText(d), QStringLiteral("Caparra 160 € richiesta"));
        d = *apply(d, {State::Pagata, at(3, 2, 2027, 9), Amount::ofCents(15050), {}});
        QCOMPARE(stateText(d), QStringLiteral("Pagata il 03/02/2027 (150,50 €)"));
        QCOMPARE(d.asked, at(1, 2, 2027, 12));
        d = *apply(d, {State::Trattenuta, at(6, 2, 2027, 23), {}, {}});
        QCOMPARE(stateText(d), QStringLiteral("Trattenuta"));
        QCOMPARE(sheetText(d), QStringLiteral("Caparra 150,50 € trattenuta"));
        QCOMPARE(d.paid, at(3, 2, 2027, 9));
        // Back to paid: the payment as it was.
        d = *apply(d, {State::Pagata, at(7, 2, 2027, 10), Amount::ofCents(15050), {}});
        QCOMPARE(d.paid, at(3, 2, 2027, 9));
        d = *apply(d, {State::Restituita, at(7, 2, 2027, 11), {}, {}});
        QCOMPARE(sheetText(d), QStringLiteral("Caparra 150,50 € restituita"));
        QCOMPARE(d.time, at(7, 2, 2027, 11));

        CardDeposit n = *apply(CardDeposit{State::Richiesta, Amount::ofCents(4000), at(1, 2, 2027, 12)},
                               {State::NonRichiesta, at(2, 2, 2027, 8), {}, QStringLiteral("  cliente abituale ")});
        QCOMPARE(stateText(n), QStringLiteral("Non richiesta: cliente abituale"));
        QVERIFY(n.amount.isZero() && !n.asked.isValid());
        QCOMPARE(sheetText(n), QString());
        QCOMPARE(stateText(CardDeposit{}), QStringLiteral("Da richiedere"));

        QString problem;
        QVERIFY(!apply(CardDeposit{}, {State::Richiesta, at(1, 2, 2027, 12), {}, {}}, &problem));
        QVERIFY(problem.contains(QStringLiteral("somma")));
        QVERIFY(!apply(CardDeposit{}, {State::Pagata, QDateTime(), Amount::ofCents(1), {}}, &problem));
        QVERIFY(problem.contains(QStringLiteral("giorno")));
    }

    void proposals_data() {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("state");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<int>("proposed");                // 0: nothing
        const QDateTime arrival = at(6, 2, 2027, 20, 30); // refund when cancelled 48 h before
        const int paid = int(State::Pagata);
        QTest::newRow("no-show, paid") << int(Outcome::NonPresentata) << paid << arrival << int(State::Trattenuta);
        QTest::newRow("no-show, only asked") << int(Outcome::NonPresentata) << int(State::Richiesta) << arrival << 0;
        QTest::newRow("no-show, already kept") << int(Outcome::NonPresentata) << int(State::Trattenuta) << arrival << 0;
        QTest::newRow("cancelled exactly in time")
            << int(Outcome::Annullata) << paid << at(4, 2, 2027, 20, 30) << int(State::Restituita);
        QTest::newRow("cancelled a minute late") << int(Outcome::Annullata) << paid << at(4, 2, 2027, 20, 31) << 0;
        QTest::newRow("cancelled in time, not paid")
            << int(Outcome::Annullata) << int(State::Richiesta) << at(1, 2, 2027, 9) << 0;
        QTest::newRow("arrived, paid") << int(Outcome::Arrivata) << paid << arrival << 0;
    }
    void proposals() {
        QFETCH(int, outcome);
        QFETCH(int, state);
        QFETCH(QDateTime, when);
        QFETCH(int, proposed);
        Rules rules;
        rules.refundHours = 48;
        CardDeposit d{State(state), Amount::ofCents(4000)};
        const auto proposal = proposalAfter(Outcome(outcome), d, at(6, 2, 2027, 20, 30), when, rules);
        QCOMPARE(proposal ? int(*proposal) : 0, proposed);
    }
};

QTEST_APPLESS_MAIN(DepositsTest)
#include "Deposits.moc"
