// Deposits in the store: the "Caparre" section saved and read as every section, each booking's
// deposit on its own card only, guarded against the other computer's change, brought in by the
// schema's step, erased with the customer's data and carried by the store's copies.
#include "store/DepositStore.h"
#include "store/History.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreCopy.h"
#include "support/RawRecord.h"

#include "archive/Archivio.h"
#include "customers/PersonalData.h"

#include <QTemporaryDir>
#include <QTest>

using Deposits::CardDeposit;
using Deposits::State;

namespace {
TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}
const QDateTime kMonday(QDate(2027, 2, 1), QTime(18, 5));
const QDateTime kTuesday(QDate(2027, 2, 2), QTime(9, 40));

Deposits::Rules rules() {
    Deposits::Rules r;
    Deposits::Case big;
    big.fromPersons = 8;
    big.meals = {QStringLiteral("Cena")};
    r.cases = {big};
    r.amount = Amount::ofCents(2500);
    r.paymentLink = QStringLiteral("https://pay.example.it/t?amount={importo}");
    r.bank = {QStringLiteral("Trattoria da Gino"), QStringLiteral("IT60X0542811101000000123456"), {}, {}};
    return r;
}

CardDeposit paid() {
    return {State::Pagata, Amount::ofCents(16000), kMonday, kTuesday, QString(), kTuesday};
}
} // namespace

class DepositStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Store> m_store;
    Sql::Database& db() { return m_store->db(); }
    QString folder() const { return m_dir.path(); }

private slots:
    void init() {
        m_store = std::make_unique<Store>(folder(), Store::Need::Write);
        QVERIFY(m_store->canWrite());
    }
    void cleanup() {
        m_store.reset();
        QFile::remove(Store::pathIn(folder()));
        QFile::remove(Archivio::pathIn(folder()));
    }

    // Saved as a section of its own: the others untouched, read back as saved and in force; before it
    // is saved, nothing is asked.
    void section() {
        m_store.reset();
        SettingsStore::Loaded before = SettingsStore::loadFrom(folder());
        QVERIFY(!before.saved[size_t(Settings::Section::Deposits)]);
        QCOMPARE(before.inForce().deposits, Deposits::Rules{});

        Settings::All s = Settings::defaults();
        s.deposits = rules();
        s.restaurant.name = QStringLiteral("non salvato");
        QCOMPARE(SettingsStore::saveTo(folder(), Settings::Section::Deposits, s), QString());
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY(loaded.saved[size_t(Settings::Section::Deposits)]);
        QVERIFY(!loaded.saved[size_t(Settings::Section::Restaurant)]);
        QCOMPARE(loaded.settings.deposits, rules());
        QCOMPARE(loaded.inForce().deposits, rules());
        QCOMPARE(loaded.settings.restaurant, Settings::defaults().restaurant);

        // The other computer saved the section meanwhile: ours is not written, theirs comes back.
        Settings::All theirs = s;
        theirs.deposits.amount = Amount::ofCents(3000);
        QCOMPARE(SettingsStore::saveTo(folder(), Settings::Section::Deposits, theirs), QString());
        Settings::All ours = s;
        ours.deposits.per = Deposits::Per::Booking;
        const SettingsStore::Guarded guarded =
            SettingsStore::saveToIfUnchanged(folder(), Settings::Section::Deposits, ours, loaded.settings);
        QVERIFY(guarded.failure.isEmpty());
        QVERIFY(guarded.theirs);
        QCOMPARE(guarded.theirs->deposits.amount, Amount::ofCents(3000));
        QCOMPARE(SettingsStore::loadFrom(folder()).settings.deposits.per, Deposits::Per::Person);

        // An import writes every section, this one too.
        Settings::All imported = Settings::defaults();
        imported.deposits = rules();
        imported.deposits.refundHours = 12;
        QCOMPARE(SettingsStore::saveAllTo(folder(), imported), QString());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings.deposits.refundHours, 12);
    }

    // A row no saving writes (a hand-edited store) reads as never saved, and a text that is not JSON at
    // all is refused by the store itself.
    void sectionHandEdited() {
        Settings::All s = Settings::defaults();
        s.deposits = rules();
        SettingsStore::save(*m_store, Settings::Section::Deposits, s);
        db().exec("UPDATE deposit_rules SET rules = '{\"casi\": 3}'");
        Settings::Saved saved{};
        const Settings::All loaded = SettingsStore::load(*m_store, &saved);
        QVERIFY(!saved[size_t(Settings::Section::Deposits)]);
        QCOMPARE(loaded.deposits, Deposits::Rules{});
        QVERIFY_THROWS_EXCEPTION(StoreError, db().exec("UPDATE deposit_rules SET rules = 'casi'"));
    }

    // A deposit stays with its card: another card at the same place has none, and once it takes the
    // place the first card's deposit is set aside; a card rewritten by the program keeps it.
    void staysWithItsCard() {
        const TScheda card = cardOf(Raw::card("05/02/2027", "1", Raw::No, "Verdi Anna"));
        const TScheda other = cardOf(Raw::card("05/02/2027", "1", Raw::No, "Neri Carlo"));
        QCOMPARE(DepositStore::get(db(), 3, card), CardDeposit{});
        DepositStore::set(db(), 3, card, paid());
        QCOMPARE(DepositStore::get(db(), 3, card), paid());
        QCOMPARE(DepositStore::get(db(), 3, other), CardDeposit{});
        QCOMPARE(DepositStore::get(db(), 4, card), CardDeposit{});

        QByteArray moved = Raw::card("06/02/2027", "1", Raw::No, "Verdi Anna");
        History::recordSave(db(), 3, card, cardOf(moved), kTuesday);
        QCOMPARE(DepositStore::get(db(), 3, cardOf(moved)).state, State::Pagata);

        DepositStore::set(db(), 3, other, {State::Richiesta, Amount::ofCents(4000), kTuesday, {}, {}, kTuesday});
        QCOMPARE(DepositStore::get(db(), 3, other).state, State::Richiesta);
        QCOMPARE(DepositStore::get(db(), 3, cardOf(moved)), CardDeposit{});
        QCOMPARE(CardLinks::setAsideCount(db()), 1);

        // Many cards at once, each checked against its card.
        const auto many = DepositStore::of(db(), {{3, CardLinks::checkOf(other)}, {4, 0}});
        QCOMPARE(many.size(), 1);
        QCOMPARE(many.value(3).amount, Amount::ofCents(4000));
        QVERIFY(DepositStore::of(db(), {{3, CardLinks::checkOf(card)}}).isEmpty());
        const DepositStore::All all = DepositStore::All::load(db());
        QVERIFY(all.find(3, other));
        QVERIFY(!all.find(3, card));

        // Back to "to ask": the row goes, nothing else of the card does.
        DepositStore::set(db(), 3, other, CardDeposit{State::DaRichiedere, {}, {}, {}, {}, kTuesday});
        QCOMPARE(db().scalar("SELECT count(*) FROM deposits"), qint64(1)); // the set-aside card's
    }

    // The other computer changed the deposit after our window read it: ours is not written and theirs
    // comes back; one that already holds ours asks nothing.
    void guardedAgainstTheOtherComputer_data() {
        QTest::addColumn<int>("elsewhere"); // what the other computer set meanwhile; 0: nothing
        QTest::addColumn<bool>("stale");
        QTest::addColumn<int>("expected");
        QTest::newRow("unchanged: written") << 0 << false << int(State::Pagata);
        QTest::newRow("not asked elsewhere") << int(State::NonRichiesta) << true << int(State::NonRichiesta);
        QTest::newRow("paid elsewhere too") << int(State::Pagata) << false << int(State::Pagata);
    }
    void guardedAgainstTheOtherComputer() {
        QFETCH(int, elsewhere);
        QFETCH(bool, stale);
        QFETCH(int, expected);
        Store theirs(folder(), Store::Need::Write);
        const TScheda card = cardOf(Raw::card("05/02/2027", "1", Raw::No));
        DepositStore::set(db(), 2, card, {State::Richiesta, Amount::ofCents(16000), kMonday, {}, {}, kMonday});
        const CardDeposit loaded = DepositStore::get(db(), 2, card);
        if (elsewhere == int(State::Pagata))
            DepositStore::set(theirs.db(), 2, card, paid());
        else if (elsewhere)
            DepositStore::set(theirs.db(), 2, card,
                              {State(elsewhere), {}, {}, {}, QStringLiteral("amico di famiglia"), kTuesday});
        const auto now = DepositStore::setIfUnchanged(db(), 2, card, loaded, paid());
        QCOMPARE(now.has_value(), stale);
        if (now)
            QCOMPARE(now->reason, QStringLiteral("amico di famiglia"));
        QCOMPARE(int(DepositStore::get(theirs.db(), 2, card).state), expected);
    }

    // A store of the version before gains the tables at its opening, its rows as they were.
    void previousVersion() {
        m_store.reset();
        QFile::remove(Store::pathIn(folder()));
        const TScheda card = cardOf(Raw::card("05/02/2027", "1", Raw::No));
        {
            Sql::Database old(Store::pathIn(folder()), Sql::Database::Mode::ReadWriteCreate);
            for (int v = 1; v <= 7; ++v) // the version before the deposits' tables
                old.exec(Schema::stepTo(v));
            old.prepare("INSERT INTO cards (id, position, card_check) VALUES (7, 1, ?1)")
                .bind(1, CardLinks::checkOf(card))
                .run();
            old.exec("INSERT INTO outcomes (card_id, outcome, at) VALUES (7, 3, 0);");
            old.exec("PRAGMA user_version = 7;");
        }
        init();
        QCOMPARE(db().scalar("PRAGMA user_version"), qint64(Store::Version));
        QCOMPARE(Outcomes::get(db(), 1, card).outcome, Outcome::NonPresentata);
        QCOMPARE(DepositStore::get(db(), 1, card), CardDeposit{});
        DepositStore::set(db(), 1, card, paid());
        QCOMPARE(DepositStore::get(db(), 1, card), paid());
        QVERIFY_THROWS_EXCEPTION(StoreError, db().exec("UPDATE deposits SET state = 7"));
        QVERIFY_THROWS_EXCEPTION(StoreError, db().exec("UPDATE deposits SET cents = -1"));
    }

    // The reason a deposit was not asked may name the customer: it goes with their data, the deposit
    // itself stays with the erased card for the figures.
    void erasedWithTheCustomer() {
        const QByteArray card = Raw::card("05/02/2027", "9", Raw::No, "Zanetti Ottavio");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder()), card));
        DepositStore::set(db(), 1, cardOf(card),
                          {State::NonRichiesta, {}, {}, {}, QStringLiteral("Zanetti, cugino del titolare"), kMonday});
        m_store.reset();
        PersonalData::Outcome outcome;
        PersonalData::erase(folder(), PersonalData::ofCustomer(folder(), u"Zanetti Ottavio"), outcome);
        QCOMPARE(outcome.erased, 1);
        QVERIFY(!Raw::readFile(Store::pathIn(folder())).contains("cugino"));
        init();
        const CardDeposit after = DepositStore::get(db(), 1, Archivio::readAt(folder(), 1));
        QCOMPARE(after.state, State::NonRichiesta);
        QCOMPARE(after.reason, QString());
    }

    // The store's copy for the backups holds the deposits and the section, and puts them back.
    void inTheBackups() {
        const TScheda card = cardOf(Raw::card("05/02/2027", "1", Raw::No));
        DepositStore::set(db(), 1, card, paid());
        Settings::All s = Settings::defaults();
        s.deposits = rules();
        SettingsStore::save(*m_store, Settings::Section::Deposits, s);
        m_store.reset();
        const QString copy = QDir(folder()).filePath(QStringLiteral("copia.sqlite"));
        QVERIFY(StoreCopy::write(folder(), copy));
        QCOMPARE(StoreCopy::check(copy), QString());
        init();
        DepositStore::set(db(), 1, card, CardDeposit{State::DaRichiedere, {}, {}, {}, {}, kTuesday});
        DepositStore::writeRules(db(), {});
        m_store.reset();
        StoreCopy::restore(copy, folder());
        init();
        QCOMPARE(DepositStore::get(db(), 1, card), paid());
        QCOMPARE(SettingsStore::load(*m_store).deposits, rules());
        QFile::remove(copy);
    }
};

QTEST_GUILESS_MAIN(DepositStoreTest)
#include "Deposits.moc"
