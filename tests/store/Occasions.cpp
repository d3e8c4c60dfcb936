// Tags, events and messages in the store: the three settings sections saved and read back, a booking's
// tags on its card (never on another card, written only while still as read), a customer's tags and
// language, the filter Trova and Statistiche use, the menu choices and the kitchen's totals, and what
// erasing a customer takes away.
#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "customers/PersonalData.h"
#include "store/CardLinks.h"
#include "store/CardTags.h"
#include "store/GuestFacts.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

using Languages::Language;

namespace {
TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

QByteArray booking(const QByteArray& date, const QByteArray& name, const QByteArray& persons = "4",
                   const QByteArray& meal = "Cena") {
    QByteArray card = Raw::card(date, "1", Raw::No, name);
    Raw::put(card, "Cel", persons);
    Raw::put(card, "Tipologia", meal);
    return card;
}

const std::vector<Settings::Tag> kTags = Settings::defaultTags();
const QByteArray kZanetti = CustomerKey::ofCustomer(QStringView(u"Zanetti Ottavio"));
const QByteArray kBianchi = CustomerKey::ofCustomer(QStringView(u"Bianchi Anna"));

Settings::Event seafood() {
    Settings::Event e;
    e.name = QStringLiteral("Cena di pesce");
    e.date = QDate(2027, 3, 6);
    e.meal = QStringLiteral("Cena");
    e.coversLimit = 40;
    e.menu = {{QStringLiteral("Secondo"), {QStringLiteral("Carne"), QStringLiteral("Pesce")}}};
    e.priceCents = 4550;
    return e;
}
} // namespace

class OccasionsStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Store> m_store;
    Sql::Database& db() { return m_store->db(); }
    QString folder() const { return m_dir.path(); }
    void open() {
        m_store = std::make_unique<Store>(folder(), Store::Need::Write);
        QVERIFY(m_store->canWrite());
    }

private slots:
    void init() { open(); }
    void cleanup() {
        m_store.reset();
        QFile::remove(Store::pathIn(folder()));
        QFile::remove(Archivio::pathIn(folder()));
    }

    // Each section is saved on its own; never saved, it reads as its defaults and the events say nothing.
    void sections() {
        m_store.reset();
        Settings::All all = Settings::defaults();
        all.tags = {{QStringLiteral("terrazza"), QStringLiteral("#00aa00"), false, false, false},
                    {QStringLiteral("celiaco"), QStringLiteral("#d32f2f"), true, true, true}};
        all.events = {seafood(), seafood()};
        all.events[1].name = QStringLiteral("Pranzo di Pasqua");
        all.events[1].meal = QStringLiteral("Pranzo");
        all.events[1].coversLimit.reset();
        all.events[1].menu.clear();
        all.messages.offered = {Language::Italian, Language::Spanish};
        all.messages.own[{Messages::Kind::RequestAccepted, Language::Spanish}] = QStringLiteral("Hola {nome}");

        QCOMPARE(SettingsStore::saveTo(folder(), Settings::Section::Tags, all), QString());
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QCOMPARE(loaded.settings.tags, all.tags);
        QVERIFY(loaded.settings.events.empty());
        QCOMPARE(loaded.settings.messages, Messages::Texts{});
        QVERIFY(loaded.saved[size_t(Settings::Section::Tags)] && !loaded.saved[size_t(Settings::Section::Events)]);

        QCOMPARE(SettingsStore::saveTo(folder(), Settings::Section::Events, all), QString());
        QCOMPARE(SettingsStore::saveTo(folder(), Settings::Section::Messages, all), QString());
        loaded = SettingsStore::loadFrom(folder());
        QCOMPARE(loaded.settings.events, all.events);
        QCOMPARE(loaded.settings.messages, all.messages);
        QCOMPARE(loaded.inForce().events, all.events);

        // Another computer saved the events meanwhile: ours asks first.
        Settings::All theirs = loaded.settings;
        theirs.events.pop_back();
        QCOMPARE(SettingsStore::saveTo(folder(), Settings::Section::Events, theirs), QString());
        Settings::All ours = loaded.settings;
        ours.events[0].coversLimit = 50;
        const SettingsStore::Guarded guarded =
            SettingsStore::saveToIfUnchanged(folder(), Settings::Section::Events, ours, loaded.settings);
        QVERIFY(guarded.theirs);
        QCOMPARE(guarded.theirs->events, theirs.events);
        QCOMPARE(SettingsStore::loadFrom(folder()).settings.events, theirs.events);

        // An import takes all three.
        QCOMPARE(SettingsStore::saveAllTo(folder(), all), QString());
        QVERIFY(SettingsStore::loadFrom(folder()).settings == all);
    }

    // A booking's tags stay with its card: rewritten by this program they follow it, another card at its
    // position never shows them; many cards are read in one query.
    void bookingTags() {
        const QByteArray first = booking("06/03/2027", "Zanetti Ottavio");
        const QByteArray other = booking("07/03/2027", "Bianchi Anna");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), first + other));
        CardTags::set(db(), 1, cardOf(first), {"Compleanno", "seggiolone", "festa", " compleanno"}, kTags);
        QCOMPARE(CardTags::get(db(), 1, cardOf(first)), (QStringList{"compleanno", "seggiolone", "festa"}));
        QCOMPARE(CardTags::get(db(), 1, cardOf(other)), QStringList{});
        CardTags::set(db(), 2, cardOf(other), {"cane"}, kTags);
        QCOMPARE(CardTags::of(db(), {{1, CardLinks::checkOf(cardOf(first))}, {2, CardLinks::checkOf(cardOf(other))}}),
                 (QHash<int, QStringList>{{1, {"compleanno", "seggiolone", "festa"}}, {2, {"cane"}}}));

        QByteArray moved = first;
        Raw::put(moved, "OreApp", "21");
        History::recordSave(db(), 1, cardOf(first), cardOf(moved), QDateTime(QDate(2027, 3, 1), QTime(10, 0)));
        QCOMPARE(CardTags::get(db(), 1, cardOf(moved)).size(), 3);
        // The other card put where the first was: no tags of the first, and its own start clean.
        QCOMPARE(CardTags::get(db(), 1, cardOf(other)), QStringList{});
        CardTags::set(db(), 1, cardOf(other), {}, kTags);
        QCOMPARE(CardTags::get(db(), 1, cardOf(moved)).size(), 3); // clearing nothing attaches nothing
        CardTags::set(db(), 1, cardOf(moved), {}, kTags);
        QCOMPARE(CardTags::get(db(), 1, cardOf(moved)), QStringList{});
    }

    // Written from what the window read, while the card is filed: a change from the other computer
    // meanwhile comes back and nothing is written; a card changed in the archive writes nothing.
    void rowGuard() {
        const QByteArray card = booking("06/03/2027", "Zanetti Ottavio");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), card));
        Store theirs(folder(), Store::Need::Write);
        QVERIFY(theirs.canWrite());
        const QStringList loaded = CardTags::get(db(), 1, cardOf(card));
        CardTags::set(theirs.db(), 1, cardOf(card), {"compleanno"}, kTags);

        std::optional<QStringList> now;
        auto elsewhere = CardLinks::whileFiled(folder(), 1, cardOf(card), [&] {
            now = CardTags::setIfUnchanged(db(), 1, cardOf(card), loaded, {"anniversario"}, kTags);
        });
        QVERIFY(!elsewhere);
        QCOMPARE(now, std::optional(QStringList{"compleanno"}));
        QCOMPARE(CardTags::get(db(), 1, cardOf(card)), QStringList{"compleanno"});
        // Read again, ours goes in; the same tags as theirs already ask nothing.
        QCOMPARE(CardTags::setIfUnchanged(db(), 1, cardOf(card), *now, {"anniversario"}, kTags), std::nullopt);
        QCOMPARE(CardTags::setIfUnchanged(db(), 1, cardOf(card), {}, {"ANNIVERSARIO"}, kTags), std::nullopt);
        QCOMPARE(CardTags::get(db(), 1, cardOf(card)), QStringList{"anniversario"});

        QByteArray renamed = card;
        Raw::put(renamed, "Contatto", "Verdi Luca");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), renamed));
        bool wrote = false;
        elsewhere = CardLinks::whileFiled(folder(), 1, cardOf(card), [&] { wrote = true; });
        QVERIFY(elsewhere && elsewhere->now);
        QVERIFY(!wrote);

        QCOMPARE(MenuChoices::setIfUnchanged(theirs.db(), 1, cardOf(renamed), QString(), QStringLiteral("2 carne")),
                 std::nullopt);
        QCOMPARE(MenuChoices::setIfUnchanged(db(), 1, cardOf(renamed), QString(), QStringLiteral("1 pesce")),
                 std::optional(QStringLiteral("2 carne")));
        QCOMPARE(CustomerLanguage::setIfUnchanged(theirs.db(), kZanetti, std::nullopt, Language::German), std::nullopt);
        const auto language = CustomerLanguage::setIfUnchanged(db(), kZanetti, std::nullopt, Language::English);
        QVERIFY(language);
        QCOMPARE(language->language, std::optional(Language::German));
        QCOMPARE(CustomerTags::setIfUnchanged(theirs.db(), kZanetti, {}, {"cliente abituale"}), std::nullopt);
        QCOMPARE(CustomerTags::setIfUnchanged(db(), kZanetti, {}, {"vip"}),
                 std::optional(QStringList{"cliente abituale"}));
    }

    // Trova and Statistiche: a card carries a tag of its own or of its customer's, whatever the name's
    // letter case and blanks; a card that has changed since keeps none of its old tags.
    void filter() {
        const QByteArray a = booking("06/03/2027", "Zanetti Ottavio");
        const QByteArray b = booking("07/03/2027", "  BIANCHI   anna ");
        const QByteArray c = booking("08/03/2027", "Bianchi Anna");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), a + b + c));
        CardTags::set(db(), 1, cardOf(a), {"compleanno"}, kTags);
        CustomerTags::set(db(), kBianchi, {"cliente abituale"});
        QCOMPARE(CustomerTags::get(db(), kBianchi), QStringList{"cliente abituale"});

        const TagFilter birthday = TagFilter::load(db(), QStringLiteral("Compleanno"));
        QVERIFY(birthday.has(1, cardOf(a)));
        QVERIFY(!birthday.has(2, cardOf(b)) && !birthday.has(3, cardOf(c)));
        QByteArray changed = a;
        Raw::put(changed, "Data", "09/03/2027");
        QVERIFY(!birthday.has(1, cardOf(changed)));
        m_store.reset();
        const TagFilter regular = TagFilter::loadFrom(folder(), QStringLiteral("cliente abituale"));
        QVERIFY(!regular.has(1, cardOf(a)));
        QVERIFY(regular.has(2, cardOf(b)) && regular.has(3, cardOf(c)));
        QVERIFY(!TagFilter::loadFrom(QDir(folder()).filePath(QStringLiteral("nowhere")), QStringLiteral("cane"))
                     .has(1, cardOf(a)));
    }

    // The kitchen's totals: the event's bookings that hold their tables, with their notes; a cancelled
    // one, another meal and another day are left out.
    void kitchenTotals() {
        const QList<QByteArray> cards = {booking("06/03/2027", "A", "4"), booking("06/03/2027", "B", "2"),
                                         booking("06/03/2027", "C", "6"), booking("06/03/2027", "D", "3", "Pranzo"),
                                         booking("07/03/2027", "E", "5")};
        QByteArray bytes;
        for (const QByteArray& c : cards)
            bytes += c;
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), bytes));
        MenuChoices::set(db(), 1, cardOf(cards[0]), QStringLiteral("3 carne, 1 pesce"));
        MenuChoices::set(db(), 3, cardOf(cards[2]), QStringLiteral("6 pesce"));
        Outcomes::set(db(), 3, cardOf(cards[2]), Outcome::Annullata, QString(), QDateTime::currentDateTime());
        MenuChoices::set(db(), 4, cardOf(cards[3]), QStringLiteral("3 carne"));
        MenuChoices::set(db(), 5, cardOf(cards[4]), QStringLiteral("5 carne"));
        QCOMPARE(MenuChoices::get(db(), 1, cardOf(cards[0])), QStringLiteral("3 carne, 1 pesce"));
        m_store.reset();

        Settings::All all = Settings::defaults();
        all.events = {seafood()};
        const Events::KitchenTotals totals = MenuChoices::totalsIn(folder(), all, all.events[0]);
        QCOMPARE(totals.covers, qint64(6));
        QCOMPARE(totals.courses.size(), size_t(1));
        QCOMPARE(totals.courses[0].choices,
                 (std::vector<std::pair<QString, int>>{{QStringLiteral("Carne"), 3}, {QStringLiteral("Pesce"), 1}}));
        QCOMPARE(totals.courses[0].unstated, qint64(2));
    }

    // Erasing a customer: their tags and language go, and the health tags of their bookings (on the
    // erased cards and on a row set aside); the other tags of the erased bookings stay for the figures,
    // and so do the bookings to come and other customers' tags.
    void erase() {
        const QByteArray past = booking("05/02/2027", "Zanetti Ottavio");
        const QByteArray coming = booking("06/03/2027", "Zanetti Ottavio");
        const QByteArray other = booking("05/02/2027", "Bianchi Anna");
        const QByteArray replaced = booking("01/01/2027", "Zanetti Ottavio");
        const QByteArray newcomer = booking("01/01/2027", "Verdi Luca");
        const QByteArray handedOver = booking("07/03/2027", "Zanetti Ottavio");
        QByteArray renamed = handedOver;
        Raw::put(renamed, "Contatto", "Verdi Luca");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), past + coming + other + replaced + handedOver));
        for (const auto& [position, card] :
             {std::pair{1, past}, {2, coming}, {3, other}, {4, replaced}, {5, handedOver}})
            CardTags::set(db(), position, cardOf(card), {"celiaco", "compleanno"}, kTags);
        // The fifth booking given to another customer: its tags are theirs now.
        History::recordSave(db(), 5, cardOf(handedOver), cardOf(renamed), QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
        {
            Sql::Statement s = db().prepare("SELECT count(*) FROM card_tags WHERE health <> 0 AND customer = ?1");
            s.bind(1, CustomerKey::ofCustomer(QStringView(u"Verdi Luca")));
            QVERIFY(s.step());
            QCOMPARE(s.integer(0), qint64(1)); // an erase of its new customer finds it, even once set aside
        }
        CustomerTags::set(db(), kZanetti, {"cliente abituale"});
        CustomerTags::set(db(), kBianchi, {"cliente abituale"});
        CustomerLanguage::set(db(), kZanetti, Language::English);
        CustomerLanguage::set(db(), kBianchi, Language::French);
        m_store.reset();
        // The fourth card replaced by another program: its rows are set aside.
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), past + coming + other + newcomer + renamed));
        QCOMPARE(CardLinks::setAsideIn(folder()), 1);

        const std::vector<PersonalData::Listed> listed = {{1, cardOf(past)}};
        PersonalData::Outcome outcome;
        PersonalData::erase(folder(), listed, outcome);
        QCOMPARE(outcome.erased, 1);
        QVERIFY(PersonalData::forgetProfile(folder(), u"zanetti  ottavio"));
        QVERIFY(PersonalData::forgetTraces(folder(), u"Zanetti Ottavio", listed, {{2, cardOf(coming)}}));

        open();
        QCOMPARE(CardTags::get(db(), 1, Archivio::readAt(folder(), 1)), QStringList{"compleanno"});
        QCOMPARE(CardTags::get(db(), 2, cardOf(coming)), (QStringList{"celiaco", "compleanno"}));
        QCOMPARE(CardTags::get(db(), 3, cardOf(other)), (QStringList{"celiaco", "compleanno"}));
        QCOMPARE(CardTags::get(db(), 5, cardOf(renamed)), (QStringList{"celiaco", "compleanno"}));
        QCOMPARE(db().scalar("SELECT count(*) FROM card_tags AS t JOIN cards AS c ON c.id = t.card_id "
                             "WHERE c.set_aside <> 0 AND t.health <> 0"),
                 qint64(0));
        QCOMPARE(db().scalar("SELECT count(*) FROM card_tags AS t JOIN cards AS c ON c.id = t.card_id "
                             "WHERE c.set_aside <> 0"),
                 qint64(1));
        QCOMPARE(CustomerTags::get(db(), kZanetti), QStringList{});
        QCOMPARE(CustomerLanguage::get(db(), kZanetti), std::nullopt);
        QCOMPARE(CustomerTags::get(db(), kBianchi), QStringList{"cliente abituale"});
        QCOMPARE(CustomerLanguage::get(db(), kBianchi), std::optional(Language::French));
    }

    // Anonymising old cards takes their health tags too, set aside or not.
    void anonymising() {
        const QByteArray old = booking("05/02/2020", "Zanetti Ottavio");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), old));
        CardTags::set(db(), 1, cardOf(old), {"celiaco", "lavoro"}, kTags);
        m_store.reset();
        PersonalData::Outcome outcome;
        PersonalData::erase(folder(), PersonalData::olderThan(folder(), QDate(2027, 2, 1), 24), outcome, {},
                            PersonalData::Keep::Indexes);
        QCOMPARE(outcome.erased, 1);
        open();
        QCOMPARE(CardTags::get(db(), 1, Archivio::readAt(folder(), 1)), QStringList{"lavoro"});
    }
};

QTEST_GUILESS_MAIN(OccasionsStoreTest)
#include "Occasions.moc"
