// Outcomes, creation times and histories in the store: they stay with their card, a card rewritten
// elsewhere loses them, many cards are read in one go, and unticking the card clears an outcome that
// had ticked it.
#include "store/Outcomes.h"
#include "store/History.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "support/RawRecord.h"

#include "customers/CustomerKey.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

const QDateTime kMonday(QDate(2027, 2, 1), QTime(18, 5));
const QDateTime kTuesday(QDate(2027, 2, 2), QTime(9, 40));
} // namespace

class OutcomesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Store> m_store;
    Sql::Database& db() { return m_store->db(); }

private slots:
    void init() {
        QFile::remove(Store::pathIn(m_dir.path()));
        m_store = std::make_unique<Store>(m_dir.path(), Store::Need::Write);
        QVERIFY(m_store->canWrite());
    }
    void cleanup() { m_store.reset(); }

    void onlyCancelledAndNoShowLeaveTheCounts() {
        const std::pair<Outcome, bool> cases[] = {{Outcome::None, true},
                                                  {Outcome::Confermata, true},
                                                  {Outcome::Arrivata, true},
                                                  {Outcome::NonPresentata, false},
                                                  {Outcome::Annullata, false}};
        for (const auto& [outcome, counts] : cases)
            QCOMPARE(countsInCovers(outcome), counts);
        QVERIFY(!closesBooking(Outcome::Confermata) && closesBooking(Outcome::NonPresentata));
    }

    // Set, changed, cleared: each change is one history entry; the reason is kept for a cancellation
    // only; the same outcome again writes nothing. Another card at that position sees none of it.
    void anOutcomeStaysWithItsCard() {
        const TScheda rossi = cardOf(Raw::card("05/02/2027", "7", Raw::No));
        const TScheda bianchi = cardOf(Raw::card("05/02/2027", "7", Raw::No, "Bianchi Anna"));
        QCOMPARE(Outcomes::get(db(), 3, rossi), CardOutcome{});

        Outcomes::set(db(), 3, rossi, Outcome::Confermata, QStringLiteral("ignored"), kMonday);
        QCOMPARE(Outcomes::get(db(), 3, rossi), (CardOutcome{Outcome::Confermata, QString(), kMonday}));
        Outcomes::set(db(), 3, rossi, Outcome::Confermata, QString(), kTuesday); // unchanged: not rewritten
        QCOMPARE(Outcomes::get(db(), 3, rossi).time, kMonday);
        Outcomes::set(db(), 3, rossi, Outcome::Annullata, QStringLiteral("Influenza"), kTuesday);
        QCOMPARE(Outcomes::get(db(), 3, rossi),
                 (CardOutcome{Outcome::Annullata, QStringLiteral("Influenza"), kTuesday}));
        QCOMPARE(Outcomes::get(db(), 3, bianchi), CardOutcome{});

        const std::vector<History::Entry> expected = {
            {kMonday, History::OutcomeField, QString(), QStringLiteral("Confermata")},
            {kTuesday, History::OutcomeField, QStringLiteral("Confermata"), QStringLiteral("Annullata")},
        };
        QCOMPARE(History::of(db(), 3, rossi), expected);
        QVERIFY(History::of(db(), 3, bianchi).empty());

        Outcomes::set(db(), 3, rossi, Outcome::None, QString(), kTuesday);
        QCOMPARE(Outcomes::get(db(), 3, rossi), CardOutcome{});
        QCOMPARE(History::of(db(), 3, rossi).size(), size_t(3));
        // Clearing a card that never had one leaves no trace.
        Outcomes::set(db(), 9, bianchi, Outcome::None, QString(), kTuesday);
        QCOMPARE(db().scalar("SELECT count(*) FROM cards WHERE position = 9"), qint64(0));
    }

    // Many cards in one query: only those whose entry matches the card given.
    void manyCardsAtOnce() {
        const TScheda a = cardOf(Raw::card("05/02/2027", "7", Raw::No, "Verdi Luca"));
        const TScheda b = cardOf(Raw::card("05/02/2027", "2", Raw::No, "Neri Sara"));
        const TScheda c = cardOf(Raw::card("06/02/2027", "4", Raw::No, "Gialli Ugo"));
        Outcomes::set(db(), 1, a, Outcome::Arrivata, QString(), kMonday);
        Outcomes::set(db(), 2, b, Outcome::NonPresentata, QString(), kMonday);
        Outcomes::set(db(), 3, c, Outcome::Annullata, QStringLiteral("Pioggia"), kMonday);
        const TScheda bRewrittenElsewhere = cardOf(Raw::card("05/02/2027", "2", Raw::No, "Neri Sara Maria"));

        const auto found = Outcomes::of(db(), {{1, CardLinks::checkOf(a)},
                                               {2, CardLinks::checkOf(bRewrittenElsewhere)},
                                               {3, CardLinks::checkOf(c)},
                                               {4, CardLinks::checkOf(a)}});
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.value(1).outcome, Outcome::Arrivata);
        QCOMPARE(found.value(3), (CardOutcome{Outcome::Annullata, QStringLiteral("Pioggia"), kMonday}));

        const Outcomes::All all = Outcomes::All::load(db());
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.of(2, b), Outcome::NonPresentata);
        QCOMPARE(all.of(2, bRewrittenElsewhere), Outcome::None);
        QCOMPARE(all.of(5, a), Outcome::None);
    }

    // A new card records when it was created; a rewrite appends the fields that changed; unticking
    // the card clears an outcome that had ticked it, but not a confirmation.
    void savesMakeHistory() {
        const QByteArray first = Raw::card("05/02/2027", "7", Raw::No);
        History::recordSave(db(), 1, std::nullopt, cardOf(first), kMonday);
        QCOMPARE(History::createdOf(db(), 1, cardOf(first)), std::optional<QDateTime>(kMonday));
        QVERIFY(History::of(db(), 1, cardOf(first)).empty());

        QByteArray second = first;
        Raw::put(second, "Cel", "6");
        Raw::put(second, "Contatto", "Rossi Maria");
        Raw::put(second, "Ottemperata", Raw::Si);
        History::recordSave(db(), 1, cardOf(first), cardOf(second), kTuesday);
        const std::vector<History::Entry> changed = {
            {kTuesday, int(Campo::Contatto), QStringLiteral("Rossi Mario"), QStringLiteral("Rossi Maria")},
            {kTuesday, int(Campo::Cel), QStringLiteral("4"), QStringLiteral("6")},
            {kTuesday, int(Campo::Ottemperata), QStringLiteral("No"), QStringLiteral("Sì")},
        };
        QCOMPARE(History::of(db(), 1, cardOf(second)), changed);
        QCOMPARE(History::createdOf(db(), 1, cardOf(second)), std::optional<QDateTime>(kMonday)); // followed it

        Outcomes::set(db(), 1, cardOf(second), Outcome::NonPresentata, QString(), kTuesday);
        QCOMPARE(
            Outcomes::noShowsOf(db(), CustomerKey::ofName(QStringLiteral("rossi  MARIA")), QDate(2027, 2, 5)).since, 1);
        QCOMPARE(Outcomes::noShowsOf(db(), CustomerKey::ofName(QStringLiteral("Rossi Maria")), QDate(2027, 2, 6)).since,
                 0);
        QCOMPARE(Outcomes::noShowsOf(db(), CustomerKey::ofName(QStringLiteral("Rossi Maria")), QDate(2027, 2, 6)).total,
                 1);

        // Renamed: the no-show goes with the card to its new name.
        QByteArray third = second;
        Raw::put(third, "Contatto", "Rossi Marianna");
        History::recordSave(db(), 1, cardOf(second), cardOf(third), kTuesday);
        QCOMPARE(Outcomes::noShowsOf(db(), CustomerKey::ofName(QStringLiteral("Rossi Maria")), QDate()).total, 0);
        QCOMPARE(Outcomes::noShowsOf(db(), CustomerKey::ofName(QStringLiteral("Rossi Marianna")), QDate()).total, 1);

        QByteArray unticked = third;
        Raw::put(unticked, "Ottemperata", Raw::No);
        History::recordSave(db(), 1, cardOf(third), cardOf(unticked), kTuesday);
        QCOMPARE(Outcomes::get(db(), 1, cardOf(unticked)), CardOutcome{});
        const auto entries = History::of(db(), 1, cardOf(unticked));
        QCOMPARE(entries.back(),
                 (History::Entry{kTuesday, History::OutcomeField, QStringLiteral("Non presentata"), QString()}));

        Outcomes::set(db(), 1, cardOf(unticked), Outcome::Confermata, QString(), kTuesday);
        QByteArray timeMoved = unticked;
        Raw::put(timeMoved, "OreApp", "21");
        History::recordSave(db(), 1, cardOf(unticked), cardOf(timeMoved), kTuesday);
        QCOMPARE(Outcomes::get(db(), 1, cardOf(timeMoved)).outcome, Outcome::Confermata);
        QCOMPARE(History::createdOf(db(), {{1, CardLinks::checkOf(cardOf(timeMoved))}}).value(1), kMonday);

        // A card from before this version: no creation time, but its history starts with its first edit.
        const QByteArray old = Raw::card("07/02/2027", "2", Raw::No, "Bianchi Anna");
        QByteArray oldEdited = old;
        Raw::put(oldEdited, "Note", "Seggiolone");
        History::recordSave(db(), 2, cardOf(old), cardOf(oldEdited), kTuesday);
        QCOMPARE(History::createdOf(db(), 2, cardOf(oldEdited)), std::nullopt);
        QCOMPARE(History::of(db(), 2, cardOf(oldEdited)).size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(OutcomesTest)
#include "Outcomes.moc"
