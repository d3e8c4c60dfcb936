// The restaurant's settings: the rules bad input breaks (each refused with a sentence that says what
// to change) and the JSON file that carries them to another computer.
#include "service/Settings.h"
#include "service/SettingsJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Settings;
// Lets a QTest column carry the function that spoils the settings. The macro specialises a Qt
// template, so it has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(All&)>)

namespace {
// Must keep passing check(): rules() verifies that before each change, so that the change alone
// explains the problem found. Several tests also depend on its exact values, such as the order of
// the tables and Camino's minimum of 6.
All sample() {
    All all = defaults();
    all.restaurant = {QStringLiteral("Da Gino"), QStringLiteral("Via Roma 1"), QStringLiteral("051 1"),
                      QStringLiteral("g@example.it"), QStringLiteral("dagino.it")};
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    all.tables.tables = {{QStringLiteral("5"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("6")}, true},
                         {QStringLiteral("6"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("5")}, true},
                         {QStringLiteral("Camino"), QStringLiteral("Veranda"), 6, 8, {}, false}};
    // The meals are addressed by index throughout: 0 is Colazione, 1 Pranzo and 2 Cena, with the
    // default hours that the overlap messages below quote.
    all.meals[1].days[0].open = false;
    all.meals[2].days[5].coversLimit = 80;
    all.meals[2].arrivalsPer15 = 16;
    all.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 26), QStringLiteral("Natale")}};
    return all;
}
} // namespace

// The rule tests call check() directly, while the JSON tests go through write() and read(), which
// applies the same rules to what it has read. Both halves start from sample().
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void rules_data() {
        using Change = std::function<void(All&)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        // The row is an index from 0 into the list at fault, whereas the sentences count from 1:
        // row 2 is "riga 3" to the user. The Italian text needs fromUtf8 for its accents and «»;
        // the field names are plain Latin letters.
        const auto add = [](const char* name, Change c, Section s, int row, const char* field, const char* says) {
            QTest::newRow(name) << c << int(s) << row << QString::fromLatin1(field) << QString::fromUtf8(says);
        };
        add(
            "no seats", [](All& a) { a.tables.tables[1].seatsMin = 0; }, Section::Tables, 1, "seatsMin",
            "Il tavolo «6» ha un minimo di 0 posti: indicate almeno 1 posto.");
        add(
            "min over max", [](All& a) { a.tables.tables[2].seatsMin = 9; }, Section::Tables, 2, "seatsMin",
            "Il tavolo «Camino» ha un minimo di 9 posti e un massimo di 8: il minimo non può superare il massimo.");
        add(
            "joined with itself", [](All& a) { a.tables.tables[0].joinable << QStringLiteral("5"); }, Section::Tables,
            0, "joinable", "Il tavolo «5» non può essere unito a sé stesso");
        add(
            "joined with a table not listed", [](All& a) { a.tables.tables[0].joinable = {QStringLiteral("9")}; },
            Section::Tables, 0, "joinable", "aggiungete il tavolo «9» o toglietelo dai tavoli unibili");
        // Names are compared without the blanks around them, and the later of the two tables is
        // the one reported.
        add(
            "table name twice", [](All& a) { a.tables.tables[2].name = QStringLiteral(" 5 "); }, Section::Tables, 2,
            "name", "Il nome «5» è usato per due tavoli: date a ogni tavolo un nome diverso.");
        add(
            "table without name", [](All& a) { a.tables.tables[2].name = QStringLiteral("  "); }, Section::Tables, 2,
            "name", "Il tavolo della riga 3 non ha nome");
        // Letter case does not tell two rooms apart. The row here counts rooms, not tables: the
        // added one is third, so index 2.
        add(
            "room twice", [](All& a) { a.tables.rooms << QStringLiteral("sala"); }, Section::Tables, 2, "rooms",
            "Il nome «sala» è usato per due sale");
        add(
            "room not listed", [](All& a) { a.tables.tables[2].room = QStringLiteral("Dehors"); }, Section::Tables, 2,
            "room", "è nella sala «Dehors», che non è tra le sale");
        add(
            "meals overlap", [](All& a) { a.meals[2].starts = 14 * 60 + 30; }, Section::Meals, 2, "starts",
            "Gli orari di Pranzo (12:00–15:00) e di Cena (14:30–23:30) si sovrappongono: fate finire un pasto prima "
            "che cominci l'altro.");
        // An end earlier than the start means the meal runs into the next day. Cena from 19:00 to
        // 07:30 therefore reaches half an hour into Colazione, which begins at 07:00. The sentence
        // names the meals in list order, and the row is that of the later one.
        add(
            "a meal past midnight overlaps breakfast", [](All& a) { a.meals[2].ends = 7 * 60 + 30; }, Section::Meals, 2,
            "starts", "Gli orari di Colazione (07:00–10:30) e di Cena (19:00–07:30) si sovrappongono");
        add(
            "meal name twice", [](All& a) { a.meals[2].name = QStringLiteral("PRANZO"); }, Section::Meals, 2, "name",
            "Il nome «PRANZO» è usato per due pasti");
        // Equal hours are refused rather than read as a meal of 24 hours.
        add(
            "meal starts as it ends", [](All& a) { a.meals[0].ends = a.meals[0].starts; }, Section::Meals, 0, "ends",
            "Colazione inizia e finisce alle 07:00");
        // Zero is not a way to write "no limit"; a blank limit is. The row is that of the meal, so
        // the problem does not say which day holds the bad limit.
        add(
            "covers limit zero", [](All& a) { a.meals[1].days[3].coversLimit = 0; }, Section::Meals, 1, "coversLimit",
            "Il limite di coperti di Pranzo deve essere almeno 1");
        // Appended after the Christmas closure of sample(), hence row 1.
        add(
            "closure ends before it starts",
            [](All& a) {
                a.closures.push_back({QDate(2027, 8, 20), QDate(2027, 8, 10), QString()});
            },
            Section::Closures, 1, "last",
            "La chiusura dal 20/08/2027 al 10/08/2027 finisce prima di cominciare: indicate un ultimo giorno uguale "
            "o successivo al primo.");
        add(
            "durations not from one", [](All& a) { a.durations[0].fromPersons = 2; }, Section::Durations, 0,
            "fromPersons", "La prima durata deve valere da 1 persona: cambiate 2 in 1.");
        // Equal is already out of order: the row before also starts from 3 persons, so each row
        // has to start from strictly more than the one above.
        add(
            "durations out of order", [](All& a) { a.durations[2].fromPersons = 3; }, Section::Durations, 2,
            "fromPersons", "la riga 3 parte da 3 persone, indicate più di 3.");
        add(
            "duration too short", [](All& a) { a.durations[1].minutes = 5; }, Section::Durations, 1, "minutes",
            "La durata della riga 2 è di 5 minuti");
    }
    void rules() {
        QFETCH(std::function<void(All&)>, change);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, says);
        All all = sample();
        // Without this, a sample that was already invalid could pass for the effect of the change.
        QVERIFY(!check(all));
        change(all);
        const auto problem = check(all);
        QVERIFY(problem);
        QCOMPARE(int(problem->section), section);
        QCOMPARE(problem->row, row);
        QCOMPARE(problem->field, field);
        // Only a part of the sentence is compared, so the rows above may quote just the words that
        // matter; on failure the whole message is printed.
        QVERIFY2(problem->message.contains(says), qPrintable(problem->message));
    }

    // Touching hours are not an overlap; a closure of one day is fine; blank limits are no limits.
    void acceptedEdges() {
        All all = sample();
        // A meal's end is not part of it: 19:00 may close lunch and open dinner. Likewise dinner
        // may end at 07:00, where the case above with 07:30 is refused.
        all.meals[1].ends = 19 * 60; // lunch until dinner starts
        all.meals[2].ends = 7 * 60;  // dinner until breakfast starts, past midnight
        all.closures.push_back({QDate(2027, 1, 1), QDate(2027, 1, 1), QString()});
        QVERIFY(!check(all));
        // Both ends of a closure count as closed, so 24/12 to 26/12 covers the 25th and the 27th
        // is the first open day; closureOn() then gives a null pointer.
        QCOMPARE(all.closureOn(QDate(2026, 12, 25))->note, QStringLiteral("Natale"));
        QCOMPARE(all.closureOn(QDate(2026, 12, 27)), nullptr);
    }

    void jsonRoundTrip() {
        const All all = sample();
        const SettingsJson::Read back = SettingsJson::read(SettingsJson::write(all));
        QVERIFY2(back.ok, qPrintable(back.problem));
        // Compares the whole of the settings, so a field that write() or read() forgets shows up
        // here only if sample() gives it a value other than the default.
        QCOMPARE(back.settings, all);
    }

    // The reminder's text travels with the restaurant; a file exported before it existed gives the
    // default text, and a file with a text that cannot be sent is refused like any broken rule.
    void jsonReminder() {
        All all = sample();
        all.restaurant.reminder = QStringLiteral("A domani, {nome}!");
        const SettingsJson::Read back = SettingsJson::read(SettingsJson::write(all));
        QVERIFY2(back.ok, qPrintable(back.problem));
        QCOMPARE(back.settings.restaurant.reminder, QStringLiteral("A domani, {nome}!"));

        QJsonObject root = QJsonDocument::fromJson(SettingsJson::write(all)).object();
        QJsonObject restaurant = root.value(QStringLiteral("ristorante")).toObject();
        // take() both checks the value written and removes the key, which turns the export into
        // one made without a reminder. The object is a copy, so it has to be inserted into the
        // root again to have an effect.
        QCOMPARE(restaurant.take(QStringLiteral("promemoria")).toString(), QStringLiteral("A domani, {nome}!"));
        root.insert(QStringLiteral("ristorante"), restaurant);
        const SettingsJson::Read older = SettingsJson::read(QJsonDocument(root).toJson());
        QVERIFY2(older.ok, qPrintable(older.problem));
        QVERIFY(older.settings.restaurant.reminder.startsWith(QStringLiteral("Gentile {nome}, le ricordiamo")));

        // {cognome} is not a placeholder the reminder knows. The refusal carries the section's
        // title in brackets, then the rule's own sentence.
        restaurant.insert(QStringLiteral("promemoria"), QStringLiteral("Gentile {cognome}"));
        root.insert(QStringLiteral("ristorante"), restaurant);
        const SettingsJson::Read refused = SettingsJson::read(QJsonDocument(root).toJson());
        QVERIFY(!refused.ok);
        QVERIFY2(refused.problem.contains(QStringLiteral("(Il ristorante): Il segnaposto {cognome}")),
                 qPrintable(refused.problem));
    }

    // What is not Mensoria's settings, what is damaged, what breaks a rule: a reason, no settings.
    void jsonRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        const QString notOurs = QStringLiteral("non contiene impostazioni di Mensoria");
        const QString damaged = QStringLiteral("è danneggiato");
        QByteArray ours = SettingsJson::write(sample());
        QTest::newRow("empty") << QByteArray() << notOurs;
        // The length is given because the bytes contain zeros: 8 of signature, 4 of chunk length
        // and 4 of chunk name make 16. Without it the array would end at the first zero, after 8.
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notOurs;
        QTest::newRow("other JSON") << QByteArray(R"({"nome": "Da Gino", "tavoli": []})") << notOurs;
        // Half the file is no longer valid JSON, yet it must be called damaged and not foreign, so
        // recognising an export cannot depend on parsing it whole.
        QTest::newRow("cut short") << ours.left(ours.size() / 2) << damaged;
        QByteArray wrongType = ours;
        // These replacements match the text exactly as write() lays it out, key, colon, blank and
        // value. If the key, the spacing or the sample's number changes, nothing is replaced, the
        // file stays valid and the test fails for that reason. This one hits both tables with a
        // minimum of 2.
        wrongType.replace("\"postiMin\": 2", "\"postiMin\": \"due\"");
        QTest::newRow("a number as text") << wrongType << damaged;
        QByteArray badTime = ours;
        badTime.replace("\"07:00\"", "\"7 e mezza\"");
        QTest::newRow("an hour that is no hour") << badTime << damaged;
        QByteArray broken = ours;
        // The type is right, so the file reads well and only the rule stops it: Camino would have
        // a minimum of 12 against a maximum of 8.
        broken.replace("\"postiMin\": 6", "\"postiMin\": 12");
        QTest::newRow("a rule broken") << broken
                                       << QStringLiteral("contiene un'impostazione non valida (Sale e tavoli): Il "
                                                         "tavolo «Camino» ha un minimo di 12 posti");
        QByteArray newer = ours;
        // A higher version gets its own answer, different from the one for damage, even though the
        // rest of the file is unchanged.
        newer.replace("\"versione\": 1", "\"versione\": 2");
        QTest::newRow("newer") << newer << QStringLiteral("versione più recente");
    }
    void jsonRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const SettingsJson::Read read = SettingsJson::read(bytes);
        QVERIFY(!read.ok);
        QVERIFY2(read.problem.contains(says), qPrintable(read.problem));
        // Whatever the reason, the user is told last that the current settings still stand.
        QVERIFY(read.problem.endsWith(QStringLiteral("Le impostazioni non sono cambiate.")));
    }
};

// These tests need no windows, so a core application is enough. The .moc file has to be included
// after the class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(SettingsTest)
#include "Settings.moc"
