// Outcomes, creation times and histories in the store: they stay with their card, a card rewritten
// elsewhere loses them, many cards are read in one go, and unticking the card clears an outcome that
// had ticked it.
#include "store/Outcomes.h"
#include "store/History.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "support/OwnProgram.h"
#include "support/RawRecord.h"

#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "customers/PersonalData.h"
#include "store/Profiles.h"
#include "store/WaitingList.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {
TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

const QDateTime kMonday(QDate(2027, 2, 1), QTime(18, 5));
const QDateTime kTuesday(QDate(2027, 2, 2), QTime(9, 40));
} // namespace

// The program ends as the first batch of an erase is written, before the store's step that follows.
MENSORIA_ROLE(eraseFirstBatchOnly) {
    const QString folder = arguments.value(0);
    PersonalData::Outcome outcome;
    PersonalData::erase(folder, PersonalData::ofCustomer(folder, u"Zanetti Ottavio"), outcome, [](int handled) {
        if (handled == 1)
            std::_Exit(0);
        return true;
    });
    return 1;
}

class OutcomesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Store> m_store;
    Sql::Database& db() { return m_store->db(); }

private slots:
    void init() {
        m_store.reset();
        m_store = std::make_unique<Store>(m_dir.path(), Store::Need::Write);
        QVERIFY(m_store->canWrite());
    }
    void cleanup() {
        m_store.reset();
        QFile::remove(Store::pathIn(m_dir.path()));
        QFile::remove(Archivio::pathIn(m_dir.path()));
    }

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

    // A damaged or hand-edited store: entries naming a position no card can have (beyond the largest
    // int, where a cut would land on cards 1 and 2) and an outcome no card can have reach no card;
    // the check of the folder's archive sets those entries aside; a waiting-list entry closed by one
    // names no card.
    void strayEntriesReachNoCard() {
        const QByteArray aBytes = Raw::card("05/02/2027", "7", Raw::No, "Verdi Luca");
        const QByteArray bBytes = Raw::card("05/02/2027", "2", Raw::No, "Neri Sara");
        const TScheda a = cardOf(aBytes), b = cardOf(bBytes), c = cardOf(Raw::card("06/02/2027", "3", Raw::No));
        Outcomes::set(db(), 1, a, Outcome::Arrivata, QString(), kMonday);
        Outcomes::set(db(), 3, c, Outcome::Confermata, QString(), kMonday);
        Sql::Statement entry = db().prepare("INSERT INTO cards (id, position, card_check) VALUES (?1, ?2, ?3)");
        entry.bind(1, 101).bind(2, (qint64(1) << 32) + 1).bind(3, CardLinks::checkOf(a)).run();
        entry.bind(1, 102).bind(2, (qint64(1) << 32) + 2).bind(3, CardLinks::checkOf(b)).run();
        db().exec("INSERT INTO outcomes (card_id, outcome, at) VALUES (101, 4, 0), (102, 3, 0)");
        db().exec("PRAGMA ignore_check_constraints = ON;"
                  "UPDATE outcomes SET outcome = 7 WHERE card_id = (SELECT id FROM cards WHERE position = 3);"
                  "PRAGMA ignore_check_constraints = OFF");
        db().exec("INSERT INTO waiting_list (day, from_minute, to_minute, persons, taken_at, closed_at, closed_card) "
                  "VALUES ('2027-02-05', 1200, 1260, 2, '2027-02-01T10:00:00', '2027-02-01T11:00:00', 102)");

        const Outcomes::All all = Outcomes::All::load(db());
        const Outcomes::LeftOut leftOut = Outcomes::LeftOut::load(db());
        QCOMPARE(Outcomes::get(db(), 1, a).outcome, Outcome::Arrivata);
        QCOMPARE(all.of(1, a), Outcome::Arrivata);
        QCOMPARE(all.of(2, b), Outcome::None);
        QCOMPARE(all.of(3, c), Outcome::None);
        QVERIFY(leftOut.counts(1, a) && leftOut.counts(2, b) && leftOut.counts(3, c));
        QCOMPARE(leftOut.outcomeOf(3, c), Outcome::None);
        QCOMPARE(WaitingList::on(db(), QDate(2027, 2, 5)).at(0).closedPosition, 0);

        QVERIFY(Raw::writeFile(Archivio::pathIn(m_dir.path()), aBytes + bBytes));
        QCOMPARE(CardLinks::reconcile(db(), m_dir.path()), 3); // the two strays, and c no longer there
        QCOMPARE(db().scalar("SELECT group_concat(position) FROM cards WHERE set_aside = 0"), qint64(1));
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

    // Erasing a customer and anonymising old cards leave none of their personal values in the store:
    // the profile goes, the histories' old values and a cancellation's reason are blanked, and the rows
    // still follow their cards (nothing set aside). Searched in the file's bytes.
    void erasingLeavesNoPersonalValue() {
        const QString folder = m_dir.path();
        QByteArray first = Raw::card("05/02/2027", "7", Raw::No, "Zanetti Ottavio");
        Raw::put(first, "Tel", "333 9182736");
        QByteArray edited = first;
        Raw::put(edited, "Note", "Chiede Ottavino");
        Raw::put(edited, "Tel", "347 5551234");
        QByteArray other = Raw::card("06/02/2027", "2", Raw::No, "Bianchi Anna");
        QByteArray otherEdited = other;
        Raw::put(otherEdited, "Contatto", "Bianchi Annamaria");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder), edited + otherEdited));
        History::recordSave(db(), 1, cardOf(first), cardOf(edited), kMonday);
        History::recordSave(db(), 2, cardOf(other), cardOf(otherEdited), kMonday);
        Outcomes::set(db(), 1, cardOf(edited), Outcome::Annullata, QStringLiteral("Lutto in famiglia Zanetti"),
                      kTuesday);
        Profiles::set(db(), CustomerKey::ofName(QStringLiteral("Zanetti Ottavio")),
                      {QStringLiteral("Crostacei"), true, false, QString(), QStringLiteral("Ama il tavolo 9")});
        m_store.reset();

        PersonalData::Outcome outcome;
        PersonalData::erase(folder, PersonalData::ofCustomer(folder, u"zanetti ottavio"), outcome);
        QCOMPARE(outcome.erased, 1);
        QVERIFY(PersonalData::forgetProfile(folder, u"Zanetti  Ottavio"));
        // Anonymising goes through the same erase: the other card's old name goes too.
        PersonalData::Outcome anonymised;
        PersonalData::erase(folder, {{2, cardOf(otherEdited)}}, anonymised, {}, PersonalData::Keep::Indexes);
        QCOMPARE(anonymised.erased, 1);

        const QByteArray bytes = Raw::readFile(Store::pathIn(folder));
        for (const char* personal :
             {"Zanetti", "Ottavi", "333 9182736", "347 5551234", "Crostacei", "tavolo 9", "Lutto", "Bianchi", "Anna"})
            QVERIFY2(!bytes.contains(personal), personal);

        init();
        const TScheda erased = Archivio::readAt(folder, 1);
        QCOMPARE(Outcomes::get(db(), 1, erased).outcome, Outcome::Annullata); // the outcome stays, for the figures
        const auto entries = History::of(db(), 1, erased);
        QCOMPARE(entries.size(), size_t(3));
        QCOMPARE(entries[0], (History::Entry{kMonday, int(Campo::Tel), QString(), QString()}));
        QCOMPARE(entries[2].to, QStringLiteral("Annullata"));
        QCOMPARE(CardLinks::setAsideCount(db()), 0);
    }

    // An erase stopped (the program killed) after a batch's archive write, before the store's step that
    // follows it: the erased card keeps its rows, already without the personal values, and reconciling
    // sets nothing aside. The second listed card lies in a second batch; the child dies as it starts.
    void anEraseStoppedAfterTheArchiveKeepsTheRows() {
        const QString folder = m_dir.path();
        QByteArray first = Raw::card("05/02/2027", "7", Raw::No, "Zanetti Ottavio");
        QByteArray edited = first;
        Raw::put(edited, "Tel", "347 5551234");
        const QByteArray filler = Raw::card("06/02/2027", "2", Raw::No, "Bianchi Anna");
        const int last = int(PersonalData::BatchBytes / TScheda::Size) + 2;
        QByteArray archive = edited;
        for (int p = 2; p < last; ++p)
            archive += filler;
        archive += edited;
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder), archive));
        History::recordSave(db(), 1, cardOf(first), cardOf(edited), kMonday);
        Outcomes::set(db(), 1, cardOf(edited), Outcome::Annullata, QStringLiteral("Lutto in famiglia Zanetti"),
                      kTuesday);
        Outcomes::set(db(), last, cardOf(edited), Outcome::Arrivata, QString(), kTuesday);
        m_store.reset();

        const std::vector<PersonalData::Listed> listed = PersonalData::ofCustomer(folder, u"Zanetti Ottavio");
        QCOMPARE(listed.size(), size_t(2));
        QCOMPARE(OwnProgram::run(QStringLiteral("eraseFirstBatchOnly"), {folder}), 0);

        init();
        const TScheda erased = Archivio::readAt(folder, 1);
        QCOMPARE(erased.get(Campo::Contatto), QStringLiteral("Cliente cancellato"));
        QCOMPARE(CardLinks::reconcile(db(), folder), 0);
        const CardOutcome o = Outcomes::get(db(), 1, erased);
        QCOMPARE(o.outcome, Outcome::Annullata);
        QCOMPARE(o.reason, QString());
        const auto entries = History::of(db(), 1, erased);
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0], (History::Entry{kMonday, int(Campo::Tel), QString(), QString()}));
        // The card of the batch not written keeps its name and its rows.
        QCOMPARE(Outcomes::get(db(), last, cardOf(edited)).outcome, Outcome::Arrivata);
        m_store.reset();
        const QByteArray bytes = Raw::readFile(Store::pathIn(folder));
        for (const char* personal : {"Lutto", "347 5551234"})
            QVERIFY2(!bytes.contains(personal), personal);
    }
};

MENSORIA_GUILESS_MAIN_WITH_ROLES(OutcomesTest)
#include "Outcomes.moc"
