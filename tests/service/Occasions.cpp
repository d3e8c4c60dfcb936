// Tags and events in the settings: the rules bad input breaks, the settings file that carries them, the
// menu choices noted on a booking and the kitchen's totals of them, and sums of money to the cent.
#include "service/Events.h"
#include "service/Money.h"
#include "service/Settings.h"
#include "service/SettingsJson.h"
#include "service/Tags.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Settings;
// Qt Test cases for the settings checks, the settings JSON round trip, the counting of menu
// choices, the matching of bookings to an event, and money in cents. dinner() builds one valid
// event and sample() places it in otherwise default settings; tests work on their own fresh
// copies, so none depends on another having run. Where a slot has a twin ending in _data, Qt Test
// runs the twin first and then the slot once per row. Declaring the std::function type to Qt's
// meta-type system lets a row carry an edit to apply to the settings.
Q_DECLARE_METATYPE(std::function<void(All&)>)

namespace {
// Rows elsewhere rely on this exact shape: rules_data() edits menu[0] to menu[2] by position, and
// countChoices_data() expects six counters in this order, one for the first course, three for the
// second and two for the third.
Event dinner() {
    Event e;
    e.name = QStringLiteral("Cena di pesce");
    e.date = QDate(2027, 3, 6);
    e.meal = QStringLiteral("Cena");
    // Times are minutes since midnight, so 20 * 60 = 1200 is 20:00.
    e.starts = 20 * 60;
    e.ends = 0; // past midnight
    e.coversLimit = 40;
    e.menu = {
        {QStringLiteral("Antipasto"), {QStringLiteral("Crudo di mare")}},
        {QStringLiteral("Secondo"), {QStringLiteral("Carne"), QStringLiteral("Pesce"), QStringLiteral("Vegetariano")}},
        {QStringLiteral("Dolce"), {QStringLiteral("Tiramisù"), QStringLiteral("Sorbetto")}}};
    e.priceCents = 4550;
    e.deposit = QStringLiteral("Serate");
    return e;
}

// Must stay free of problems, because rules() first requires check() to find none. The extra tag
// goes at the end so that the default tags keep positions 0 to 7, which rules_data() uses.
All sample() {
    All all = defaults();
    all.tags.push_back({QStringLiteral("allergico ai crostacei"), QStringLiteral("#AA0000"), true, false, true});
    all.events = {dinner()};
    all.messages.offered = {Languages::Language::Italian, Languages::Language::German};
    // Texts are keyed by kind and language together. The placeholders keep their Italian names in
    // a German text too; a translated one such as {name} is refused in rules_data().
    all.messages.own[{Messages::Kind::Reminder, Languages::Language::German}] =
        QString::fromUtf8("Hallo {nome}, bis morgen um {ora} Uhr!");
    return all;
}
} // namespace

class OccasionsTest : public QObject {
    Q_OBJECT
private slots:
    void defaultTags() {
        const All all = defaults();
        QStringList names;
        for (const Tag& t : all.tags)
            names << t.name;
        QCOMPARE(names, (QStringList{"compleanno", "anniversario", "lavoro", "seggiolone", "cane", "celiaco",
                                     "vegetariano", "cliente abituale"}));
        // Lookup ignores case and outer blanks, and the "cliente  abituale" lookup below shows
        // that doubled inner blanks do not matter either.
        QVERIFY(Tags::find(all.tags, u" CELIACO ")->health);
        QVERIFY(!Tags::find(all.tags, u"vegetariano")->health);
        QVERIFY(Tags::find(all.tags, u"cliente  abituale")->onCustomer);
        QVERIFY(!Tags::find(all.tags, u"compleanno")->onCustomer);
        // An unlisted name gives a null pointer, not an error.
        QCOMPARE(Tags::find(all.tags, u"festa"), nullptr);
        QCOMPARE(check(all), std::nullopt);
        // Five entries become three: the second "compleanno" is dropped although its case differs,
        // the empty one vanishes, and the unlisted "festa  grande" is kept with its inner blanks
        // reduced to one.
        QCOMPARE(Tags::tidy(all.tags, {" Compleanno", "festa  grande", "COMPLEANNO", "", "celiaco"}),
                 (QStringList{"compleanno", "festa grande", "celiaco"}));
    }

    // Each row makes one edit to sample() and names the problem check() must report. The row
    // column counts from 0; for messages it holds the kind, or -1 when the list of offered
    // languages is at fault, and field then holds the language code.
    void rules_data() {
        using Change = std::function<void(All&)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        // Taking the edit as Change turns each lambda into the std::function type the column was
        // declared with; a bare lambda could not be stored there. The expected text is read as
        // UTF-8 for its accents and « » quotes.
        const auto add = [](const char* name, Change c, Section s, int row, const char* field, const char* says) {
            QTest::newRow(name) << c << int(s) << row << QString::fromLatin1(field) << QString::fromUtf8(says);
        };
        // A name made only of blanks counts as missing. Index 2 appears as "riga 3", since
        // messages count rows from 1.
        add(
            "tag without a name", [](All& a) { a.tags[2].name = QStringLiteral("  "); }, Section::Tags, 2, "name",
            "L'etichetta della riga 3 non ha nome: scrivete il nome che vedrà il personale (per esempio compleanno).");
        // Clashes with "celiaco" at index 5 despite the capital and the trailing blank. The later
        // of the two, index 7, is the one reported.
        add(
            "tag twice", [](All& a) { a.tags[7].name = QStringLiteral("Celiaco "); }, Section::Tags, 7, "name",
            "Il nome «Celiaco» è usato per due etichette: date a ogni etichetta un nome diverso.");
        add(
            "tag colour", [](All& a) { a.tags[0].colour = QStringLiteral("rosso"); }, Section::Tags, 0, "colour",
            "Il colore dell'etichetta «compleanno» non è valido: indicatelo come #rrggbb (per esempio #d32f2f).");
        // The three-digit form is refused too: six hexadecimal digits are required.
        add(
            "short colour", [](All& a) { a.tags[0].colour = QStringLiteral("#fff"); }, Section::Tags, 0, "colour",
            "non è valido");
        // 31 is the first length past the limit of 30.
        add(
            "tag too long", [](All& a) { a.tags[1].name = QString(31, QLatin1Char('x')); }, Section::Tags, 1, "name",
            "è di 31 caratteri: ne bastano al più 30");
        add(
            "event without a name", [](All& a) { a.events[0].name.clear(); }, Section::Events, 0, "name",
            "La serata della riga 1 non ha nome");
        // A default-constructed QDate is invalid.
        add(
            "event without a date", [](All& a) { a.events[0].date = {}; }, Section::Events, 0, "date",
            "La serata «Cena di pesce» non ha una data valida");
        add(
            "event without a meal", [](All& a) { a.events[0].meal = QStringLiteral(" "); }, Section::Events, 0, "meal",
            "non ha il pasto");
        // Only the equal case is refused here: an end earlier than the start, such as the 0 in
        // dinner(), is valid and means the event runs on to midnight.
        add(
            "event starts as it ends", [](All& a) { a.events[0].ends = 20 * 60; }, Section::Events, 0, "ends",
            "La serata «Cena di pesce» inizia e finisce alle 20:00");
        add(
            "event limit zero", [](All& a) { a.events[0].coversLimit = 0; }, Section::Events, 0, "coversLimit",
            "Il limite di coperti della serata «Cena di pesce» deve essere almeno 1");
        add(
            "negative price", [](All& a) { a.events[0].priceCents = -1; }, Section::Events, 0, "priceCents",
            "non può essere negativo");
        // In a booking's note a leading number is a quantity, as in "2 carne", so a choice name
        // may not carry one itself.
        add(
            "choice with a number", [](All& a) { a.events[0].menu[1].choices[0] = QStringLiteral("2 uova"); },
            Section::Events, 0, "menu", "La scelta «2 uova» della serata «Cena di pesce» contiene virgole");
        // The clash is with "Carne" in the course before it: choice names must be unique across
        // the whole menu, whatever their case, because a note names a choice without its course.
        add(
            "choice twice", [](All& a) { a.events[0].menu[2].choices[1] = QStringLiteral("carne"); }, Section::Events,
            0, "menu", "La scelta «carne» compare due volte nel menu della serata «Cena di pesce»");
        add(
            "course without a name", [](All& a) { a.events[0].menu[0].name.clear(); }, Section::Events, 0, "menu",
            "Una portata del menu della serata «Cena di pesce» non ha nome");
        add(
            "two events at one meal",
            [](All& a) {
                // The copy keeps the date, and " CENA" still counts as the same meal as "Cena".
                // The new name only lets the message tell the two apart; the second event is the
                // one reported.
                a.events.push_back(a.events[0]);
                a.events[1].name = QStringLiteral("Bis");
                a.events[1].meal = QStringLiteral(" CENA");
            },
            Section::Events, 1, "date", "Le serate «Cena di pesce» e «Bis» sono lo stesso giorno allo stesso pasto");
        add(
            "message with an unknown placeholder",
            [](All& a) {
                a.messages.own[{Messages::Kind::ConfirmationEmail, Languages::Language::English}] =
                    QStringLiteral("Dear {name}");
            },
            Section::Messages, int(Messages::Kind::ConfirmationEmail), "en",
            "Il segnaposto {name} del testo della conferma per e-mail in inglese non esiste");
        add(
            "message left open",
            [](All& a) {
                a.messages.own[{Messages::Kind::RequestDeclined, Languages::Language::French}] =
                    QStringLiteral("Bonjour [{nome}");
            },
            Section::Messages, int(Messages::Kind::RequestDeclined), "fr",
            "Nel testo della risposta che rifiuta una richiesta in francese una parentesi quadra [ è aperta");
        add(
            "message left empty",
            [](All& a) {
                // The whole text is a bracketed part that depends on the telephone. rules() clears
                // that number, so nothing would be left to send.
                a.messages.own[{Messages::Kind::DepositRequest, Languages::Language::Spanish}] =
                    QStringLiteral("[{telefono}]");
            },
            Section::Messages, int(Messages::Kind::DepositRequest), "es",
            "Il testo della richiesta di caparra in spagnolo resterebbe vuoto");
        add(
            "no Italian", [](All& a) { a.messages.offered = {Languages::Language::English}; }, Section::Messages, -1,
            "it", "L'italiano non si può togliere dalle lingue dei messaggi");
        add(
            "a language twice",
            [](All& a) {
                a.messages.offered = {Languages::Language::Italian, Languages::Language::German,
                                      Languages::Language::German};
            },
            Section::Messages, -1, "de", "La lingua Deutsch è scelta due volte");
    }
    // The untouched sample is checked first, so any problem found afterwards comes from the row's
    // edit alone.
    void rules() {
        QFETCH(std::function<void(All&)>, change);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, says);
        All all = sample();
        // Needed by the "message left empty" row, whose only content is the telephone.
        all.restaurant.telephone.clear();
        QCOMPARE(check(all), std::nullopt);
        change(all);
        const auto problem = check(all);
        QVERIFY(problem);
        QCOMPARE(int(problem->section), section);
        QCOMPARE(problem->row, row);
        QCOMPARE(problem->field, field);
        QVERIFY2(problem->message.contains(says), qPrintable(problem->message));
        // The import refuses the file for it, and says why (a date that is none cannot even be written:
        // the file reads as damaged).
        const SettingsJson::Read read = SettingsJson::read(SettingsJson::write(all));
        QVERIFY(!read.ok);
        // Tied to the row's name in rules_data(): renaming that row means changing it here as
        // well.
        const bool unwritable = QByteArray(QTest::currentDataTag()) == "event without a date";
        QVERIFY2(read.problem.contains(unwritable ? QString::fromUtf8("danneggiato") : says), qPrintable(read.problem));
    }

    // The three sections travel in the settings file; a file exported before them keeps their defaults,
    // and one of them damaged spoils the whole file.
    void settingsFile() {
        const All all = sample();
        const SettingsJson::Read back = SettingsJson::read(SettingsJson::write(all));
        QVERIFY2(back.ok, qPrintable(back.problem));
        QCOMPARE(back.settings.tags, all.tags);
        QCOMPARE(back.settings.events, all.events);
        QCOMPARE(back.settings.messages, all.messages);
        // The comparisons above narrow down a failure to one section; this one also covers the
        // rest of the settings.
        QVERIFY(back.settings == all);

        QJsonObject root = QJsonDocument::fromJson(SettingsJson::write(all)).object();
        QJsonObject older = root;
        for (const char* key : {"etichette", "serate", "messaggi"})
            older.remove(QLatin1String(key));
        const SettingsJson::Read old = SettingsJson::read(QJsonDocument(older).toJson());
        QVERIFY(old.ok);
        // A missing section is not an error: tags fall back to the default list, events to none
        // and messages to no texts of their own.
        QCOMPARE(old.settings.tags, defaults().tags);
        QVERIFY(old.settings.events.empty());
        QCOMPARE(old.settings.messages, Messages::Texts{});

        QJsonArray events = root.value(QStringLiteral("serate")).toArray();
        QJsonObject event = events[0].toObject();
        // A string where a number of cents belongs is not converted; it makes the whole file
        // unreadable. Qt's JSON objects and arrays are values, so the edited event must be put
        // back into the array and the array into root, or the file would stay intact.
        event.insert(QStringLiteral("prezzoCentesimi"), QStringLiteral("45,50"));
        events[0] = event;
        root.insert(QStringLiteral("serate"), events);
        const SettingsJson::Read damaged = SettingsJson::read(QJsonDocument(root).toJson());
        QVERIFY(!damaged.ok);
        QVERIFY(damaged.problem.contains(QString::fromUtf8("è danneggiato")));
        // Starts again from the valid settings, since root now carries the damaged price and would
        // be refused for that instead of the language.
        QJsonObject unknownLanguage = QJsonDocument::fromJson(SettingsJson::write(all)).object();
        unknownLanguage.insert(
            QStringLiteral("messaggi"),
            QJsonObject{{QStringLiteral("lingue"), QJsonArray{QStringLiteral("it"), QStringLiteral("xx")}},
                        {QStringLiteral("testi"), QJsonArray{}}});
        QVERIFY(!SettingsJson::read(QJsonDocument(unknownLanguage).toJson()).ok);
    }

    void countChoices_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QList<int>>("counts"); // Crudo, Carne, Pesce, Vegetariano, Tiramisù, Sorbetto
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("the usual") << "3 carne, 1 pesce" << QList<int>{0, 3, 1, 0, 0, 0} << QStringList{};
        // A quantity may stand before or after the name, with or without an x, and semicolons and
        // line breaks separate like commas: 2 carne, 2 pesce, 1 vegetariano.
        QTest::newRow("number after, x, semicolons, lines")
            << "carne 2; 2 x pesce\nvegetariano x1" << QList<int>{0, 2, 2, 1, 0, 0} << QStringList{};
        // A name without a number counts once, and "e" separates two entries: 1 pesce, 2 sorbetto.
        QTest::newRow("one without a number, and \"e\"")
            << "pesce e 2 sorbetto" << QList<int>{0, 0, 1, 0, 0, 2} << QStringList{};
        // Three letters are enough for "VEG" to find Vegetariano, and "tiramisu" matches without
        // its accent.
        QTest::newRow("first letters, accents and case")
            << "2 VEG, 1 tiramisu, 3 sorb" << QList<int>{0, 0, 0, 2, 1, 3} << QStringList{};
        QTest::newRow("a name twice adds up") << "1 carne, 2 carne" << QList<int>{0, 3, 0, 0, 0, 0} << QStringList{};
        // Unknown entries lose their outer blanks but keep their number, and do not stop the known
        // ones from being counted.
        QTest::newRow("unknown kept as written") << "2 carne, 1 pollo,  senza glutine " << QList<int>{0, 2, 0, 0, 0, 0}
                                                 << QStringList{"1 pollo", "senza glutine"};
        // Two letters are refused even though Carne is the only choice starting with them.
        QTest::newRow("too short to tell") << "2 ca" << QList<int>{0, 0, 0, 0, 0, 0} << QStringList{"2 ca"};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0, 0, 0} << QStringList{};
    }
    void countChoices() {
        QFETCH(QString, note);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, unknown);
        const Events::Counted counted = Events::countChoices(dinner(), note);
        QList<int> flat;
        // Counts come nested by course in menu order, with a 0 for choices nobody named;
        // flattening them gives the six columns of the table.
        for (const auto& course : counted.perCourse)
            for (int n : course)
                flat << n;
        QCOMPARE(flat, counts);
        QCOMPARE(counted.unknown, unknown);
    }

    // The kitchen: each choice's total over the event's bookings, the covers nobody chose for yet, and a
    // course of one choice for every cover.
    void kitchenTotals() {
        // Each booking is its covers and its note. The covers add up to 4 + 2 + 6 + 3 = 15,
        // including the booking with no note.
        const Events::KitchenTotals totals =
            Events::kitchenTotals(dinner(), {{4, QStringLiteral("3 carne, 1 pesce, 4 tiramisù")},
                                             {2, QStringLiteral("2 vegetariano")},
                                             {6, QString()},
                                             {3, QStringLiteral("1 pesce, 2 sorbetto, 1 aragosta")}});
        QCOMPARE(totals.covers, qint64(15));
        QCOMPARE(totals.courses.size(), size_t(3));
        QCOMPARE(totals.courses[0].course, QStringLiteral("Antipasto"));
        // With a single choice there is nothing to choose, so all 15 covers get it although no
        // note mentions it.
        QCOMPARE(totals.courses[0].choices,
                 (std::vector<std::pair<QString, int>>{{QStringLiteral("Crudo di mare"), 15}}));
        QCOMPARE(totals.courses[0].unstated, qint64(0));
        // Pesce adds up over bookings: 1 from the first and 1 from the fourth.
        QCOMPARE(totals.courses[1].choices,
                 (std::vector<std::pair<QString, int>>{
                     {QStringLiteral("Carne"), 3}, {QStringLiteral("Pesce"), 2}, {QStringLiteral("Vegetariano"), 2}}));
        QCOMPARE(totals.courses[1].unstated, qint64(8)); // 6 of the third booking, 2 of the fourth
        QCOMPARE(totals.courses[2].choices, (std::vector<std::pair<QString, int>>{{QString::fromUtf8("Tiramisù"), 4},
                                                                                  {QStringLiteral("Sorbetto"), 2}}));
        // The first booking chose for all 4 of its covers; the second leaves 2, the third 6 and
        // the fourth 3 - 2 = 1.
        QCOMPARE(totals.courses[2].unstated, qint64(2 + 6 + 1));
        // An unknown entry is listed for the kitchen but fills no cover, so the fourth booking
        // still has 2 unstated for the second course.
        QCOMPARE(totals.unknown, QStringList{"1 aragosta"});
    }

    // Which bookings belong to the event: its day and meal, a blank or unknown meal by its own hours
    // (here past midnight).
    void belongs() {
        All all = defaults();
        all.events = {dinner()};
        const QDate day(2027, 3, 6);
        // 19:00 is before the event starts, yet the named meal decides and the hours are not
        // consulted. The result points into all.events, so it is compared by address.
        QCOMPARE(Events::eventOf(all, day, "cena", 19 * 60), &all.events[0]);
        QCOMPARE(Events::eventOf(all, day, " CENA ", -1), &all.events[0]);
        // 23:50 is 1430, inside 1200 to 1440 once the end of 0 is taken as the following midnight.
        QCOMPARE(Events::eventOf(all, day, "", 23 * 60 + 50), &all.events[0]);
        QCOMPARE(Events::eventOf(all, day, "Festa", 21 * 60), &all.events[0]);
        QCOMPARE(Events::eventOf(all, day, "", 0), nullptr); // the end is not within
        QCOMPARE(Events::eventOf(all, day, "", 19 * 60), nullptr);
        // Pranzo is a meal of its own, so the booking stays out even though 21:00 falls within the
        // event's hours.
        QCOMPARE(Events::eventOf(all, day, "Pranzo", 21 * 60), nullptr);
        QCOMPARE(Events::eventOf(all, day.addDays(1), "Cena", 21 * 60), nullptr);
    }

    void money_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents"); // -1: refused
        QTest::newRow("whole") << "35" << qint64(3500);
        QTest::newRow("comma") << "35,5" << qint64(3550);
        QTest::newRow("dot") << "35.05" << qint64(3505);
        QTest::newRow("thousands") << QString::fromUtf8("1.250,50 €") << qint64(125050);
        // A dot before three digits groups thousands, while in "35.05" above, with two digits
        // after it, it marks the cents.
        QTest::newRow("thousands without cents") << "1.250" << qint64(125000);
        // Refused, not rounded to 2,67 or 2,68.
        QTest::newRow("three decimals") << "2,675" << qint64(-1);
        QTest::newRow("negative") << "-3" << qint64(-1);
        QTest::newRow("letters") << "tre euro" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void money() {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        // A refused text gives an empty optional, which becomes the -1 of the table.
        QCOMPARE(Money::parse(typed).value_or(-1), cents);
        // Whatever text() writes, with its dots and € sign, parse() must read back to the same
        // cents.
        if (cents >= 0)
            QCOMPARE(Money::parse(Money::text(cents)), std::optional<qint64>(cents));
    }
    void moneyText() {
        QCOMPARE(Money::text(4550), QString::fromUtf8("45,50 €"));
        QCOMPARE(Money::text(123456705), QString::fromUtf8("1.234.567,05 €"));
        // Below one euro the cents are padded to two digits after a leading zero.
        QCOMPARE(Money::text(7), QString::fromUtf8("0,07 €"));
        QCOMPARE(Money::text(4550 * 37), QString::fromUtf8("1.683,50 €")); // a price per person times the covers
    }
};

// Runs without a GUI application, so no display is needed. The .moc include follows because the
// Q_OBJECT class is defined in this source file and its generated code needs the full definition.
QTEST_GUILESS_MAIN(OccasionsTest)
#include "Occasions.moc"
