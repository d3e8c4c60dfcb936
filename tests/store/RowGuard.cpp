// Rows a window writes from what it showed (an outcome, a profile, a waiting-list request, a section
// of the settings) are written only while the store still holds them as the window read them. A
// second connection stands for the other computer: when it changed the row in between, nothing is
// written and the row as it is now comes back.
#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "store/CardLinks.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/SettingsStore.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/OwnProgram.h"
#include "support/RawRecord.h"
#include "system/Files.h"
#include "system/Locks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {
// kEvening stamps the outcome set beforehand and the other side's calls that take a time; kLater
// stamps the guarded outcome writes from ours.
const QDateTime kEvening(QDate(2027, 2, 5), QTime(19, 0));
const QDateTime kLater(QDate(2027, 2, 5), QTime(21, 30));

// Only the name and the largest number of seats are set; the other fields keep the defaults of
// Settings::Table, so two tables made from the same arguments compare equal.
Settings::Table table(const char* name, int seatsMax) {
    Settings::Table t;
    t.name = QString::fromLatin1(name);
    t.seatsMax = seatsMax;
    return t;
}

// Times are minutes from midnight: 20 * 60 = 1200 is 20:00 and 21 * 60 = 1260 is 21:00. The note
// stays empty, so a note found later can only come from our change.
WaitingList::Entry request() {
    WaitingList::Entry e;
    e.date = QDate(2027, 2, 6);
    e.meal = QStringLiteral("Cena");
    e.from = 20 * 60;
    e.to = 21 * 60;
    e.persons = 4;
    e.name = QStringLiteral("Verdi Anna");
    e.telephone = QStringLiteral("333 1234567");
    e.taken = QDateTime(QDate(2027, 2, 1), QTime(12, 0));
    return e;
}
} // namespace

// Another copy of the program: 0 when the archive's lock is held by someone else.
MENSORIA_ROLE(findsTheArchiveLocked) {
    const Sys::Fd fd(Sys::open(Archivio::pathIn(arguments.value(0)), Sys::ReadWrite));
    return fd.valid() && Sys::tryLock(fd.get()) == EWOULDBLOCK ? 0 : 1;
}

class RowGuardTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir on purpose of order: members are destroyed in reverse, so a connection
    // still open is closed before the folder is removed.
    std::unique_ptr<Store> m_ours;   // this copy of the program
    std::unique_ptr<Store> m_theirs; // the other computer's copy
    // Valid only between init and cleanup, while the pointers are set.
    Sql::Database& ours() { return m_ours->db(); }
    Sql::Database& theirs() { return m_theirs->db(); }

private slots:
    void init() {
        m_ours = std::make_unique<Store>(m_dir.path(), Store::Need::Write);
        m_theirs = std::make_unique<Store>(m_dir.path(), Store::Need::Write);
        QVERIFY(m_ours->canWrite() && m_theirs->canWrite());
    }
    void cleanup() {
        m_ours.reset();
        m_theirs.reset();
        QFile::remove(Store::pathIn(m_dir.path()));
        QFile::remove(Archivio::pathIn(m_dir.path()));
    }

    // The test takes any value from 0 up as a write by the other computer, so None is a real
    // change (the outcome cleared), distinct from -1.
    void outcome_data() {
        QTest::addColumn<int>("elsewhere"); // what the other computer set meanwhile; -1: nothing
        QTest::addColumn<int>("expected");  // in the store afterwards
        QTest::newRow("unchanged: written") << -1 << int(Outcome::Arrivata);
        QTest::newRow("cancelled elsewhere") << int(Outcome::Annullata) << int(Outcome::Annullata);
        QTest::newRow("cleared elsewhere") << int(Outcome::None) << int(Outcome::None);
        // The same outcome as ours: nothing of theirs would be lost, nothing to ask.
        QTest::newRow("the same elsewhere") << int(Outcome::Arrivata) << int(Outcome::Arrivata);
    }
    void outcome() {
        QFETCH(int, elsewhere);
        QFETCH(int, expected);
        const TScheda card = TScheda::fromBytes(Raw::card("05/02/2027", "1", Raw::No).constData());
        Outcomes::set(ours(), 3, card, Outcome::Confermata, QString(), kEvening);
        const CardOutcome loaded = Outcomes::get(ours(), 3, card);
        // The reason is passed with every outcome, but is expected back only with a cancellation;
        // with any other outcome it must read as empty.
        if (elsewhere >= 0)
            Outcomes::set(theirs(), 3, card, Outcome(elsewhere), QStringLiteral("pioggia"), kEvening);
        // An empty result means there is nothing to ask; otherwise it holds the row as it is now.
        // With the same outcome set elsewhere, loaded says Confermata and the store Arrivata,
        // which differ, yet the result is empty because Arrivata is also what ours wants.
        const auto stale = Outcomes::setIfUnchanged(ours(), 3, card, loaded, Outcome::Arrivata, QString(), kLater);
        QCOMPARE(stale.has_value(), elsewhere >= 0 && elsewhere != int(Outcome::Arrivata));
        if (stale) {
            QCOMPARE(int(stale->outcome), elsewhere);
            QCOMPARE(stale->reason, elsewhere == int(Outcome::Annullata) ? QStringLiteral("pioggia") : QString());
        }
        // Read through the other connection, so the check covers what reached the shared file.
        QCOMPARE(int(Outcomes::get(theirs(), 3, card).outcome), expected);
    }

    // The other copy is in the middle of its write when ours starts: ours waits for the lock (the busy
    // timeout), then compares with the row as the other left it, never with the one before.
    void comparedUnderTheLock() {
        const TScheda card = TScheda::fromBytes(Raw::card("05/02/2027", "1", Raw::No).constData());
        Outcomes::set(ours(), 2, card, Outcome::Confermata, QString(), kEvening);
        const CardOutcome loaded = Outcomes::get(ours(), 2, card);
        std::promise<void> writing;
        // The thread opens a connection of its own, so m_theirs is never used from two threads.
        std::thread other([&] {
            Store store(m_dir.path(), Store::Need::Write);
            Sql::Transaction t(store.db());
            store.db().exec("UPDATE outcomes SET outcome = 3"); // Non presentata, the only row
            // Signalled after the UPDATE, when the write lock is surely held. Signalled earlier,
            // ours could get in first and find the row unchanged.
            writing.set_value();
            // Long enough for ours to run into the lock; it must stay below the busy timeout, or
            // ours would give up instead of waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            t.commit();
        });
        writing.get_future().wait();
        const auto stale = Outcomes::setIfUnchanged(ours(), 2, card, loaded, Outcome::Arrivata, QString(), kLater);
        // Joined before the checks: a failing QVERIFY returns at once, and destroying a thread not
        // yet joined ends the whole program.
        other.join();
        QVERIFY(stale);
        QCOMPARE(stale->outcome, Outcome::NonPresentata);
        QCOMPARE(Outcomes::get(ours(), 2, card).outcome, Outcome::NonPresentata);
    }

    // Only the reason of a cancellation changed: a change all the same.
    void outcomeReasonChangedElsewhere() {
        const TScheda card = TScheda::fromBytes(Raw::card("05/02/2027", "1", Raw::No).constData());
        Outcomes::set(ours(), 1, card, Outcome::Annullata, QStringLiteral("pioggia"), kEvening);
        const CardOutcome loaded = Outcomes::get(ours(), 1, card);
        Outcomes::set(theirs(), 1, card, Outcome::Annullata, QStringLiteral("malattia"), kEvening);
        // All three writes carry Annullata and only the reasons differ, so a comparison of
        // outcomes alone would see no change and put "sciopero" over "malattia".
        const auto stale =
            Outcomes::setIfUnchanged(ours(), 1, card, loaded, Outcome::Annullata, QStringLiteral("sciopero"), kLater);
        QVERIFY(stale);
        QCOMPARE(Outcomes::get(ours(), 1, card).reason, QStringLiteral("malattia"));
    }

    // A row about a card is written only while the archive, under its lock, still holds the card as
    // the window read it: another copy (here a process of its own) cannot write the archive meanwhile,
    // and a card changed or gone leaves the store untouched and tells what is there now.
    void whileTheArchiveHoldsTheCard_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("there"); // the card at the position now; empty: past the end
        const QByteArray shown = Raw::card("05/02/2027", "1", Raw::No);
        QTest::newRow("the card as shown") << 2 << shown;
        QTest::newRow("moved elsewhere") << 2 << Raw::card("05/02/2027", "1", Raw::No, "Rossi Mario", "21");
        QTest::newRow("only its notes changed") << 2 << [&] {
            QByteArray r = shown;
            Raw::put(r, "Note", "tavolo rotondo");
            return r;
        }();
        QTest::newRow("past the end of a shorter archive") << 3 << QByteArray();
    }
    void whileTheArchiveHoldsTheCard() {
        QFETCH(int, position);
        QFETCH(QByteArray, there);
        const QString folder = m_dir.path();
        const QByteArray first = Raw::card("04/02/2027", "1", Raw::No, "Bianchi Anna");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder), first + (there.isEmpty() ? QByteArray() : there)));
        const TScheda shown = TScheda::fromBytes(Raw::card("05/02/2027", "1", Raw::No).constData());
        int lockedOut = -1;
        const auto elsewhere = CardLinks::whileFiled(folder, position, shown, [&] {
            lockedOut = OwnProgram::run(QStringLiteral("findsTheArchiveLocked"), {folder});
            Outcomes::set(ours(), position, shown, Outcome::Confermata, QString(), kEvening);
        });
        const bool same = !there.isEmpty() && TScheda::fromBytes(there.constData()).sameFields(shown);
        QCOMPARE(elsewhere.has_value(), !same);
        QCOMPARE(lockedOut, same ? 0 : -1);
        if (elsewhere) {
            QCOMPARE(elsewhere->now.has_value(), !there.isEmpty());
            if (elsewhere->now)
                QCOMPARE(QByteArray(elsewhere->now->bytes(), TScheda::Size), there);
        }
        QCOMPARE(Outcomes::get(theirs(), position, shown).outcome, same ? Outcome::Confermata : Outcome::None);
        QCOMPARE(QFile(Archivio::pathIn(folder)).size(), qint64(there.isEmpty() ? 1 : 2) * TScheda::Size);
    }

    void profile_data() {
        QTest::addColumn<bool>("before");   // a profile when the window read it
        QTest::addColumn<int>("elsewhere"); // 0 nothing, 1 changed, 2 erased
        QTest::newRow("unchanged: written") << true << 0;
        QTest::newRow("new profile, none elsewhere: written") << false << 0;
        QTest::newRow("changed elsewhere") << true << 1;
        QTest::newRow("made elsewhere while ours was new") << false << 1;
        QTest::newRow("erased elsewhere") << true << 2;
    }
    void profile() {
        QFETCH(bool, before);
        QFETCH(int, elsewhere);
        const QByteArray key = CustomerKey::ofName(QStringLiteral("Rossi Mario"));
        if (before)
            Profiles::set(ours(), key, {QStringLiteral("noci"), false, false, QString(), QString()});
        // With no profile saved this reads as an empty one, which is how a profile made elsewhere
        // in the meantime shows up as a change.
        const CustomerProfile loaded = Profiles::get(ours(), key);
        const CustomerProfile other{QStringLiteral("noci, glutine"), true, false, QString(), QString()};
        if (elsewhere == 1)
            Profiles::set(theirs(), key, other);
        if (elsewhere == 2)
            Profiles::erase(theirs(), key);
        // Built on the profile as first read: written over the other's version, it would lose
        // "glutine" and the flag set there.
        const CustomerProfile mine{QStringLiteral("noci"), false, false, QString(), QStringLiteral("tavolo 5")};
        const auto stale = Profiles::setIfUnchanged(ours(), key, loaded, mine);
        QCOMPARE(stale.has_value(), elsewhere != 0);
        const CustomerProfile now = Profiles::get(theirs(), key);
        // A result means refused, not that a profile exists: after an erasure elsewhere it holds
        // an empty profile, equal to what the store now gives.
        if (!stale)
            QCOMPARE(now, mine);
        else
            QCOMPARE(*stale, now);
        // Erased elsewhere stays erased; our write must not bring the profile back.
        QCOMPARE(now, elsewhere == 1 ? other : elsewhere == 2 ? CustomerProfile{} : mine);
    }

    void waitingList_data() {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("removing"); // ours removes the request (else changes it)
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("theirsThere"); // the request as it is now comes back
        // These three cases end the same way for both verbs. Removal elsewhere does not, so its
        // two rows are written out after the loop.
        for (bool removing : {false, true}) {
            const char* verb = removing ? "remove" : "change";
            QTest::addRow("%s, unchanged: written", verb) << "" << removing << false << false;
            QTest::addRow("%s, persons changed elsewhere", verb) << "persons" << removing << true << true;
            QTest::addRow("%s, made a booking elsewhere", verb) << "booked" << removing << true << true;
        }
        QTest::newRow("change, removed elsewhere") << "removed" << false << true << false;
        // Gone already: what ours would do is done, and nothing of theirs is lost.
        QTest::newRow("remove, removed elsewhere") << "removed" << true << false << false;
    }
    void waitingList() {
        QFETCH(QString, elsewhere);
        QFETCH(bool, removing);
        QFETCH(bool, stale);
        QFETCH(bool, theirsThere);
        const qint64 id = WaitingList::add(ours(), request());
        const WaitingList::Entry loaded = *WaitingList::find(ours(), id);
        if (elsewhere == "persons") {
            WaitingList::Entry e = loaded;
            e.persons = 6;
            QVERIFY(WaitingList::update(theirs(), e));
        } else if (elsewhere == "booked") {
            // Closing keeps the request in the store, so it can still be found and comes back as
            // theirs; after a removal there is nothing to return.
            const TScheda card = TScheda::fromBytes(Raw::card("06/02/2027", "1", Raw::No).constData());
            QVERIFY(WaitingList::close(theirs(), id, 4, card, kEvening));
        } else if (elsewhere == "removed") {
            QVERIFY(WaitingList::remove(theirs(), id));
        }
        // Taken after the other side's change and before ours: the state a refused write must
        // leave. It is empty when the request was removed.
        const auto before = WaitingList::find(theirs(), id);
        WaitingList::Entry mine = loaded;
        // Only the note changes, so in the "persons" case mine still says 4 and an unguarded
        // update would undo the other's 6.
        mine.note = QStringLiteral("al tavolo vicino alla finestra");
        const auto result = removing ? WaitingList::removeIfUnchanged(ours(), loaded)
                                     : WaitingList::updateIfUnchanged(ours(), mine, loaded);
        QCOMPARE(result.has_value(), stale);
        const auto now = WaitingList::find(theirs(), id);
        if (stale) {
            // Two levels: the outer result says ours was refused, the inner one whether the
            // request still exists. A change to a removed request gives a result whose theirs is
            // empty.
            QCOMPARE(result->theirs.has_value(), theirsThere);
            QCOMPARE(result->theirs, before);
            QCOMPARE(now, before); // nothing written
        } else if (removing) {
            // Holds both when ours removed the request and when it was already gone.
            QVERIFY(!now);
        } else {
            QCOMPARE(now->note, mine.note);
        }
    }

    void settingsSection_data() {
        QTest::addColumn<int>("elsewhere"); // the section the other computer saved; -1: none
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<bool>("stale");
        QTest::newRow("unchanged: written") << -1 << true << false;
        QTest::newRow("never saved, unchanged: written") << -1 << false << false;
        QTest::newRow("another section saved elsewhere: written")
            << int(Settings::Section::Restaurant) << true << false;
        QTest::newRow("tables saved elsewhere") << int(Settings::Section::Tables) << true << true;
        QTest::newRow("tables first saved elsewhere") << int(Settings::Section::Tables) << false << true;
    }
    void settingsSection() {
        QFETCH(int, elsewhere);
        QFETCH(bool, savedBefore);
        QFETCH(bool, stale);
        Settings::All first = Settings::defaults();
        first.tables.tables = {table("1", 4), table("2", 2)};
        if (savedBefore)
            SettingsStore::save(*m_ours, Settings::Section::Tables, first);
        // Without an earlier save this gives the defaults, so the guard must also notice a section
        // saved for the first time.
        const Settings::All loaded = SettingsStore::load(*m_ours);

        // Two sections change here, but only the one named in the save may reach the store: saving
        // Restaurant must leave "Camino" out.
        Settings::All other = loaded;
        other.tables.tables.push_back(table("Camino", 6));
        other.restaurant.name = QStringLiteral("Trattoria del Porto");
        if (elsewhere >= 0)
            SettingsStore::save(*m_theirs, Settings::Section(elsewhere), other);

        Settings::All mine = loaded;
        mine.tables.tables = {table("1", 6)};
        // Only the Tables section is compared with loaded, so a restaurant name saved elsewhere
        // does not stop the write.
        const auto theirs = SettingsStore::saveIfUnchanged(*m_ours, Settings::Section::Tables, mine, loaded);
        QCOMPARE(theirs.has_value(), stale);
        const Settings::All now = SettingsStore::load(*m_theirs);
        QCOMPARE(now.tables, stale ? other.tables : mine.tables);
        // The settings that come back are complete, not just the refused section.
        if (theirs)
            QCOMPARE(*theirs, now);
        // mine still carries the restaurant name as first loaded; saving its tables must not write
        // that old name back.
        if (elsewhere == int(Settings::Section::Restaurant))
            QCOMPARE(now.restaurant.name, QStringLiteral("Trattoria del Porto"));
    }
};

MENSORIA_GUILESS_MAIN_WITH_ROLES(RowGuardTest)
#include "RowGuard.moc"
