// The store beside the archive: made on first need, brought forward from older versions, every
// setting kept as saved, and the faults (damaged, newer, locked, unwritable) told in words with
// nothing overwritten. Rows about cards never attach to another card.
#include "store/Store.h"
#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Reminders.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "store/Sqlite.h"
#include "store/StoreCopy.h"
#include "support/OwnProgram.h"
#include "support/RawRecord.h"
#include "support/UnwritableFile.h"

#include "archive/Archivio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {
using namespace Settings;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every setting away from its default.
All everything() {
    All all;
    all.restaurant = {QStringLiteral("Trattoria Da Gino"), QStringLiteral("Via Roma 1, Bologna"),
                      QStringLiteral("051 123456"), QStringLiteral("gino@example.it"), QStringLiteral("dagino.it")};
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda"), QStringLiteral("Dehors")};
    all.tables.tables = {
        {QStringLiteral("5"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("12A")}, true},
        {QStringLiteral("12A"), QStringLiteral("Veranda"), 4, 6, {QStringLiteral("5")}, true},
        {QStringLiteral("Tavolo del camino"), QString(), 6, 10, {}, false},
    };
    Meal pranzo{QStringLiteral("Pranzo"), 12 * 60, 14 * 60 + 45, {}, 12};
    pranzo.days[0].open = false;
    pranzo.days[5].coversLimit = 60;
    Meal cena{QStringLiteral("Cena"), 19 * 60 + 30, 60, {}, std::nullopt}; // past midnight
    cena.days[6].coversLimit = 80;
    Meal aperitivo{QStringLiteral("Aperitivo"), 18 * 60, 19 * 60 + 15, {}, std::nullopt};
    all.meals = {pranzo, aperitivo, cena};
    all.closures = {{QDate(2026, 8, 10), QDate(2026, 8, 24), QStringLiteral("Ferie estive")},
                    {QDate(2026, 12, 24), QDate(2026, 12, 24), QStringLiteral("Vigilia: evento privato")}};
    all.durations = {{1, 75}, {3, 105}, {9, 200}};
    return all;
}

// The same with many more tables and closures: a save that takes a while.
All bigger() {
    All b = everything();
    b.restaurant.name = QStringLiteral("Nuovo nome");
    b.tables.tables.clear();
    for (int i = 1; i <= 200; ++i)
        b.tables.tables.push_back({QString::number(i), QStringLiteral("Sala"), 2, 4, {}, true});
    for (int d = 0; d < 3650; d += 7)
        b.closures.push_back({QDate(2020, 1, 1).addDays(d), QDate(2020, 1, 1).addDays(d + 1), QStringLiteral("Riposo")});
    return b;
}

QString storeIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("Archivio_Prenotazioni.sqlite"));
}

QByteArray card(const char* date, const char* hours, const char* name) {
    QByteArray r = Raw::record({{"Data", date}, {"OreApp", hours}, {"MinutiApp", "30"}, {"Contatto", name}});
    return r;
}
} // namespace

// Another copy of the program holding the store in a write of its own until it is ended: it says
// "ready" once it holds it.
MENSORIA_ROLE(holdsTheStore) {
    Sql::Database db(storeIn(arguments.value(0)), Sql::Database::Mode::ReadWrite);
    db.exec("BEGIN EXCLUSIVE");
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

// Another copy saving the settings over and over, the bigger ones and the others in turn: it says
// "saved" when the first save (the bigger settings) is done.
MENSORIA_ROLE(keepsSaving) {
    const All a = everything();
    const All b = bigger();
    for (int i = 0;; ++i) {
        if (!SettingsStore::saveAllTo(arguments.value(0), i % 2 ? a : b).isEmpty())
            return 1;
        if (i == 0) {
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    }
}

namespace {
// Waits for a started role's first line.
bool said(QProcess& process, const char* word) {
    while (!process.canReadLine() && process.state() == QProcess::Running)
        process.waitForReadyRead(100);
    return process.readLine().trimmed() == word;
}
} // namespace

class StoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }
    QString storePath() const { return storeIn(folder()); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init() {
        QVERIFY(QDir(folder()).removeRecursively() && QDir().mkpath(folder()));
        Store::forgetTellings();
    }

    // Nothing is written until a save; then the file is there, in rollback-journal mode, current version.
    void madeOnFirstSave() {
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY(loaded.problem.isEmpty());
        QVERIFY(loaded.canSave);
        QVERIFY(files().isEmpty());
        const All& d = loaded.settings;
        QCOMPARE(d.meals.size(), size_t(3));
        QCOMPARE(d.meals[0].name, QStringLiteral("Colazione"));
        QCOMPARE(timeText(d.meals[0].starts) + timeText(d.meals[0].ends), QStringLiteral("07:0010:30"));
        QCOMPARE(timeText(d.meals[1].starts) + timeText(d.meals[1].ends), QStringLiteral("12:0015:00"));
        QCOMPARE(timeText(d.meals[2].starts) + timeText(d.meals[2].ends), QStringLiteral("19:0023:30"));
        QVERIFY(d.tables.tables.empty());
        QCOMPARE(d.minutesFor(1), 90);
        QCOMPARE(d.minutesFor(2), 90);
        QCOMPARE(d.minutesFor(4), 120);
        QCOMPARE(d.minutesFor(6), 150);
        QCOMPARE(d.minutesFor(7), 180);
        QCOMPARE(d.minutesFor(30), 180);

        QCOMPARE(SettingsStore::saveTo(folder(), Section::Restaurant, everything()), QString());
        QCOMPARE(files(), QStringList{QStringLiteral("Archivio_Prenotazioni.sqlite")}); // no journal left
        Sql::Database db(storePath(), Sql::Database::Mode::ReadOnly);
        QCOMPARE(db.scalar("PRAGMA user_version"), qint64(Store::Version));
        QCOMPARE(db.text("PRAGMA journal_mode"), QStringLiteral("delete"));
        // Only the section saved: the others still read as the defaults.
        const All back = SettingsStore::loadFrom(folder()).settings;
        QCOMPARE(back.restaurant, everything().restaurant);
        QCOMPARE(back.meals, defaultMeals());
    }

    // An empty file (version 0) and a store of the previous version are brought forward, keeping what
    // they held.
    void migratesForward() {
        writeAll(storePath(), QByteArray());
        QCOMPARE(SettingsStore::saveTo(folder(), Section::Durations, everything()), QString());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings.durations, everything().durations);

        QVERIFY(QFile::remove(storePath()));
        {
            Sql::Database db(storePath(), Sql::Database::Mode::ReadWriteCreate);
            db.exec(Schema::stepTo(1));
            db.exec("INSERT INTO saved_sections VALUES ('restaurant'); "
                    "INSERT INTO restaurant VALUES ('name', 'Osteria Vecchia'); PRAGMA user_version = 1;");
        }
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY2(loaded.problem.isEmpty(), qPrintable(loaded.problem));
        QCOMPARE(loaded.settings.restaurant.name, QStringLiteral("Osteria Vecchia"));
        Sql::Database db(storePath(), Sql::Database::Mode::ReadOnly);
        QCOMPARE(db.scalar("PRAGMA user_version"), qint64(Store::Version));
        QCOMPARE(db.scalar("SELECT count(*) FROM cards"), qint64(0));
    }

    // Every setting comes back as saved, through one section at a time and all at once; a section
    // saved alone leaves the others as they were.
    void everySettingRoundTrips() {
        const All all = everything();
        QCOMPARE(SettingsStore::saveAllTo(folder(), all), QString());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings, all);

        All changed = all;
        changed.restaurant.name = QStringLiteral("Altro nome");
        changed.tables.tables.pop_back();
        changed.tables.rooms.removeLast();
        QCOMPARE(SettingsStore::saveTo(folder(), Section::Tables, changed), QString());
        All expected = all;
        expected.tables = changed.tables;
        QCOMPARE(SettingsStore::loadFrom(folder()).settings, expected);

        // Joining goes both ways once saved.
        changed.tables.tables[0].joinable.clear();
        changed.tables.tables[1].joinable = {QStringLiteral("5")};
        QCOMPARE(SettingsStore::saveTo(folder(), Section::Tables, changed), QString());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings.tables.tables[0].joinable,
                 QStringList{QStringLiteral("12A")});

        // Emptied lists stay empty rather than falling back to the defaults.
        All empty = all;
        empty.meals.clear();
        empty.closures.clear();
        QCOMPARE(SettingsStore::saveTo(folder(), Section::Meals, empty), QString());
        QCOMPARE(SettingsStore::saveTo(folder(), Section::Closures, empty), QString());
        const All back = SettingsStore::loadFrom(folder()).settings;
        QVERIFY(back.meals.empty());
        QVERIFY(back.closures.empty());
    }

    // Not a database, or a database whose pages fail the check: set aside under a new name, byte for
    // byte, and told once; the store starts again; the archive is not touched.
    void damagedIsSetAside_data() {
        QTest::addColumn<bool>("notADatabase");
        QTest::newRow("not a database") << true;
        QTest::newRow("failed integrity check") << false;
    }
    void damagedIsSetAside() {
        QFETCH(bool, notADatabase);
        const QByteArray archive = card("01/02/2027", "20", "Rossi Mario");
        writeAll(Archivio::pathIn(folder()), archive);
        if (notADatabase) {
            writeAll(storePath(), QByteArray("Questo non è un database, solo testo.\n").repeated(200));
        } else {
            QCOMPARE(SettingsStore::saveAllTo(folder(), everything()), QString());
            QByteArray bytes = readAll(storePath());
            const qint64 pageSize = 4096;
            QVERIFY(bytes.size() >= 3 * pageSize);
            // Page 2 onwards: leave the header whole, spoil a table's pages.
            for (qint64 i = pageSize + 8; i < 3 * pageSize; i += 7)
                bytes[i] = char(0xA5);
            writeAll(storePath(), bytes);
        }
        const QByteArray damaged = readAll(storePath());

        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY2(loaded.problem.startsWith(QStringLiteral("Attenzione: il file delle impostazioni "
                                                          "Archivio_Prenotazioni.sqlite non è leggibile; le "
                                                          "prenotazioni non sono toccate.")),
                 qPrintable(loaded.problem));
        QCOMPARE(loaded.settings, defaults());
        QVERIFY(!QFile::exists(storePath()));
        const QStringList aside = QDir(folder()).entryList({QStringLiteral("*danneggiato*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(loaded.problem.contains(aside[0]));
        QCOMPARE(readAll(QDir(folder()).filePath(aside[0])), damaged);
        QCOMPARE(readAll(Archivio::pathIn(folder())), archive);
        QVERIFY(Store::firstTelling(loaded.problem));
        QVERIFY(!Store::firstTelling(loaded.problem));

        // A fresh store from here on; the file set aside stays as it is.
        QCOMPARE(SettingsStore::saveAllTo(folder(), everything()), QString());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings, everything());
        QCOMPARE(readAll(QDir(folder()).filePath(aside[0])), damaged);
        // A second damaged file never takes the first one's name.
        writeAll(storePath(), "rovinato");
        SettingsStore::loadFrom(folder());
        QCOMPARE(QDir(folder()).entryList({QStringLiteral("*danneggiato*")}).size(), 2);
        QCOMPARE(readAll(QDir(folder()).filePath(aside[0])), damaged);
    }

    // A store of a newer version is neither read nor written, nor set aside.
    void newerIsLeftAlone() {
        QCOMPARE(SettingsStore::saveAllTo(folder(), everything()), QString());
        {
            Sql::Database db(storePath(), Sql::Database::Mode::ReadWrite);
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Store::Version + 1).toLatin1().constData());
        }
        const QByteArray before = readAll(storePath());
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY(loaded.problem.contains(QStringLiteral("versione più recente")));
        QVERIFY(loaded.problem.contains(QStringLiteral("le prenotazioni non sono toccate")));
        QVERIFY(!loaded.canSave);
        QCOMPARE(loaded.settings, defaults());
        QCOMPARE(SettingsStore::saveTo(folder(), Section::Restaurant, defaults()), loaded.problem);
        QCOMPARE(readAll(storePath()), before);
        QCOMPARE(files(), QStringList{QStringLiteral("Archivio_Prenotazioni.sqlite")});
    }

    // Held by another process while it writes: told, not waited on forever, not set aside.
    void lockedByAnotherProcess() {
        QCOMPARE(SettingsStore::saveAllTo(folder(), everything()), QString());
        QProcess holder;
        QVERIFY(OwnProgram::start(holder, QStringLiteral("holdsTheStore"), {folder()}));
        QVERIFY(said(holder, "ready"));
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        const QString saving = SettingsStore::saveTo(folder(), Section::Restaurant, defaults());
        holder.kill();
        holder.waitForFinished(10000);
        QVERIFY2(loaded.problem.contains(QStringLiteral("in uso da un'altra copia del programma")),
                 qPrintable(loaded.problem));
        QVERIFY(!saving.isEmpty());
        QVERIFY(QDir(folder()).entryList({QStringLiteral("*danneggiato*")}).isEmpty());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings, everything());
    }

    // A file or folder that cannot be written: the settings are shown, a save is refused in words,
    // the file stays as it was.
    void unwritable_data() {
        QTest::addColumn<bool>("wholeFolder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void unwritable() {
        QFETCH(bool, wholeFolder);
        QCOMPARE(SettingsStore::saveAllTo(folder(), everything()), QString());
        const QByteArray before = readAll(storePath());
        UnwritableFile guard(wholeFolder ? folder() : storePath());
        if (!guard.ok())
            QSKIP("cannot make the store unwritable here");
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QCOMPARE(loaded.settings, everything());
        QVERIFY(!loaded.canSave);
        QVERIFY2(loaded.problem.contains(QStringLiteral("non si può scrivere")), qPrintable(loaded.problem));
        const QString refused = SettingsStore::saveTo(folder(), Section::Restaurant, defaults());
        QVERIFY2(refused.contains(QStringLiteral("le prenotazioni non sono toccate")), qPrintable(refused));
        QCOMPARE(readAll(storePath()), before);
    }

    void unwritableFolderWithoutStore() {
        UnwritableFile guard(folder());
        if (!guard.ok())
            QSKIP("cannot make the folder unwritable here");
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY(loaded.problem.isEmpty()); // nothing saved yet: nothing to tell
        QCOMPARE(loaded.settings, defaults());
        const QString refused = SettingsStore::saveTo(folder(), Section::Restaurant, everything());
        QVERIFY2(refused.contains(QStringLiteral("non si può creare")), qPrintable(refused));
        QVERIFY(files().isEmpty());
    }

    // A row about a card stays with that card through the program's own rewrites; after the archive
    // is replaced by an older one, rows whose card differs are set aside, kept and counted.
    void rowsFollowTheirCard() {
        const QByteArray first = card("01/02/2027", "20", "Rossi Mario");
        const QByteArray second = card("02/02/2027", "13", "Bianchi Anna");
        const QByteArray secondEdited = card("02/02/2027", "13", "Bianchi Anna Maria");
        writeAll(Archivio::pathIn(folder()), first + second);
        Store store(folder(), Store::Need::Write);
        QVERIFY(store.canWrite());
        Sql::Database& db = store.db();
        const TScheda c1 = TScheda::fromBytes(first.constData());
        const TScheda c2 = TScheda::fromBytes(second.constData());
        const TScheda c2edited = TScheda::fromBytes(secondEdited.constData());
        const qint64 id1 = CardLinks::attach(db, 1, c1);
        const qint64 id2 = CardLinks::attach(db, 2, c2);
        QCOMPARE(CardLinks::attach(db, 1, c1), id1);
        QCOMPARE(CardLinks::find(db, 2, c2), std::optional<qint64>(id2));
        QCOMPARE(CardLinks::find(db, 2, c1), std::nullopt);

        // Edited here: the row follows the card.
        CardLinks::rewritten(db, 2, c2, c2edited);
        writeAll(Archivio::pathIn(folder()), first + secondEdited);
        QCOMPARE(CardLinks::reconcile(db, folder()), 0);
        QCOMPARE(CardLinks::find(db, 2, c2edited), std::optional<qint64>(id2));

        // An older archive comes back (card 2 as it was before the edit), and card 1's time changed
        // by hand elsewhere: both rows go aside, nothing is deleted.
        writeAll(Archivio::pathIn(folder()), card("01/02/2027", "21", "Rossi Mario") + second);
        QCOMPARE(CardLinks::reconcile(db, folder()), 2);
        QCOMPARE(CardLinks::find(db, 2, c2edited), std::nullopt);
        QCOMPARE(CardLinks::find(db, 2, c2), std::nullopt);
        QCOMPARE(CardLinks::setAsideCount(db), 2);
        QCOMPARE(db.scalar("SELECT count(*) FROM cards"), qint64(2));
        QCOMPARE(CardLinks::reconcile(db, folder()), 0); // told once, counted once
        // The card there now starts clean.
        QVERIFY(CardLinks::attach(db, 2, c2) != id2);

        // A shorter archive: rows past its end go aside too.
        const qint64 id3 = CardLinks::attach(db, 3, c1);
        Q_UNUSED(id3);
        QCOMPARE(CardLinks::reconcile(db, folder()), 1);
        QCOMPARE(CardLinks::setAsideCount(db), 3);
    }

    // A rewrite of a card in place marks the card's entry first. When the program stops after the
    // archive's write, before the store's step that follows, the rows are still the card's: every
    // reader finds them, and reconcile (or the next write) makes the entry the card's for good. When
    // the archive's write did not happen, the rows stay with the card as it is.
    void rewriteCutShortKeepsTheRows() {
        const QByteArray rossi = card("01/02/2027", "20", "Rossi Mario");
        const QByteArray moved = card("01/02/2027", "21", "Rossi Mario");
        const QByteArray movedAgain = card("02/02/2027", "21", "Rossi Mario");
        const QByteArray bianchi = card("02/02/2027", "13", "Bianchi Anna");
        const TScheda c = TScheda::fromBytes(rossi.constData());
        const TScheda m = TScheda::fromBytes(moved.constData());
        const TScheda m2 = TScheda::fromBytes(movedAgain.constData());
        const TScheda b = TScheda::fromBytes(bianchi.constData());
        const QDateTime noon(QDate(2027, 1, 20), QTime(12, 0));
        writeAll(Archivio::pathIn(folder()), rossi + bianchi);
        Store store(folder(), Store::Need::Write);
        QVERIFY(store.canWrite());
        Sql::Database& db = store.db();
        History::recordSave(db, 1, std::nullopt, c, noon);
        Outcomes::set(db, 1, c, Outcome::NonPresentata, QString(), noon);
        Reminders::record(db, 1, c, ReminderChannel::Email, noon);
        const qint64 id = *CardLinks::find(db, 1, c);
        const auto entry = [&db] {
            return db.text("SELECT card_check || ' ' || coalesce(next_check, '-') FROM cards WHERE position = 1 "
                           "AND set_aside = 0");
        };
        const auto settled = [](const TScheda& now) { return QString::number(CardLinks::checkOf(now)) + " -"; };
        // Everything that reads the card's rows, as the card now in the archive.
        const auto rowsOf = [&db](const TScheda& now) {
            const std::vector<Outcomes::CardRef> refs{{1, CardLinks::checkOf(now)}};
            const auto label = [](Outcome o) { return o == Outcome::None ? QStringLiteral("-") : outcomeLabel(o); };
            QStringList found;
            found << label(Outcomes::get(db, 1, now).outcome) << label(Outcomes::of(db, refs).value(1).outcome)
                  << label(Outcomes::All::load(db).of(1, now)) << label(Outcomes::LeftOut::load(db).outcomeOf(1, now))
                  << QString::number(History::of(db, 1, now).size())
                  << QString::number(History::createdOf(db, refs).size())
                  << (Reminders::get(db, 1, now) ? QStringLiteral("E") : QStringLiteral("-"))
                  << QString::number(Reminders::of(db, refs).size());
            return found.join(u' ');
        };
        const QString all = QStringLiteral("Non presentata Non presentata Non presentata Non presentata 2 1 E 1");
        const QString none = QStringLiteral("- - - - 0 0 - 0");
        QCOMPARE(rowsOf(c), all);

        // Nothing to mark: no entry there, another card's entry, or a rewrite that keeps the check.
        QVERIFY(!CardLinks::mark(db, 2, b, m));
        QVERIFY(!CardLinks::mark(db, 1, b, m));
        QVERIFY(!CardLinks::mark(db, 1, c, c));
        QCOMPARE(entry(), settled(c));

        // Marked, and the archive's write did not happen: the card as it is keeps its rows.
        QVERIFY(CardLinks::mark(db, 1, c, m));
        QCOMPARE(rowsOf(c), all);
        QCOMPARE(CardLinks::reconcile(db, folder()), 0);
        QCOMPARE(CardLinks::find(db, 1, c), std::optional<qint64>(id));
        CardLinks::unmark(db, 1, c, m);
        QCOMPARE(entry(), settled(c));
        QCOMPARE(rowsOf(m), none);

        // Marked, the card rewritten, and the program stops there.
        QVERIFY(CardLinks::mark(db, 1, c, m));
        writeAll(Archivio::pathIn(folder()), moved + bianchi);
        QCOMPARE(rowsOf(m), all);
        QCOMPARE(CardLinks::reconcile(db, folder()), 0);
        QCOMPARE(CardLinks::setAsideCount(db), 0);
        QCOMPARE(entry(), settled(m)); // adopted
        QCOMPARE(rowsOf(c), none);
        // The step that was cut short, should it come after the adoption: the entry stays the card's.
        CardLinks::rewritten(db, 1, c, m);
        QCOMPARE(CardLinks::setAsideCount(db), 0);
        QCOMPARE(rowsOf(m), all);

        // Stopped again, and the next write about the card adopts the entry.
        QVERIFY(CardLinks::mark(db, 1, m, m2));
        writeAll(Archivio::pathIn(folder()), movedAgain + bianchi);
        QCOMPARE(CardLinks::attach(db, 1, m2), id);
        QCOMPARE(entry(), settled(m2));
        // A mark left by a rewrite that never reached the archive is no card's until the archive says
        // so: a rewrite from that card marks nothing.
        QVERIFY(CardLinks::mark(db, 1, m2, c));
        QVERIFY(!CardLinks::mark(db, 1, c, m));
        QCOMPARE(CardLinks::reconcile(db, folder()), 0);
        QCOMPARE(entry(), settled(m2).chopped(1) + QString::number(CardLinks::checkOf(c)));
        QCOMPARE(CardLinks::setAsideCount(db), 0);
    }

    // A store of the version before: brought forward at its opening, its cards' rows still theirs and
    // their entries ready for the mark.
    void previousVersionTakesTheMark() {
        const TScheda c = TScheda::fromBytes(card("01/02/2027", "20", "Rossi Mario").constData());
        const TScheda m = TScheda::fromBytes(card("01/02/2027", "21", "Rossi Mario").constData());
        {
            Sql::Database db(storePath(), Sql::Database::Mode::ReadWriteCreate);
            for (int v = 1; v < Store::Version; ++v)
                db.exec(Schema::stepTo(v));
            db.prepare("INSERT INTO cards (id, position, card_check) VALUES (7, 1, ?1)")
                .bind(1, CardLinks::checkOf(c))
                .run();
            db.exec("INSERT INTO outcomes (card_id, outcome, at) VALUES (7, 2, 0)");
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Store::Version - 1).toLatin1().constData());
        }
        Store store(folder(), Store::Need::Write);
        QVERIFY2(store.canWrite(), qPrintable(store.problem()));
        QCOMPARE(store.db().scalar("PRAGMA user_version"), qint64(Store::Version));
        QCOMPARE(Outcomes::get(store.db(), 1, c).outcome, Outcome::Arrivata);
        QVERIFY(CardLinks::mark(store.db(), 1, c, m));
        QCOMPARE(Outcomes::get(store.db(), 1, m).outcome, Outcome::Arrivata);
    }

    // The mark from the windows: nothing is made or brought forward for it, and a store that cannot
    // take it leaves the rewrite as it was.
    void markNeedsAStoreOfThisVersion() {
        const TScheda c = TScheda::fromBytes(card("01/02/2027", "20", "Rossi Mario").constData());
        const TScheda m = TScheda::fromBytes(card("01/02/2027", "21", "Rossi Mario").constData());
        QVERIFY(!CardLinks::markRewrite(folder(), 1, c, m));
        QVERIFY(files().isEmpty());
        {
            Store store(folder(), Store::Need::Write);
            CardLinks::attach(store.db(), 1, c);
            store.db().exec(QStringLiteral("PRAGMA user_version = %1").arg(Store::Version - 1).toLatin1().constData());
        }
        QVERIFY(!CardLinks::markRewrite(folder(), 1, c, m));
        {
            Sql::Database db(storePath(), Sql::Database::Mode::ReadWrite);
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Store::Version).toLatin1().constData());
        }
        QVERIFY(CardLinks::markRewrite(folder(), 1, c, m));
        CardLinks::unmarkRewrite(folder(), 1, c, m);
        Sql::Database db(storePath(), Sql::Database::Mode::ReadOnly);
        QCOMPARE(db.scalar("SELECT count(*) FROM cards WHERE next_check IS NULL AND set_aside = 0"), qint64(1));
    }

    // A copy for the backups holds the store's settings, checks as sound, and puts them back; a
    // damaged copy says so; no store, no copy.
    void copiesForTheBackups() {
        const QString copy = QDir(folder()).filePath(QStringLiteral("copia.sqlite"));
        QVERIFY(!StoreCopy::write(folder(), copy));
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(SettingsStore::saveAllTo(folder(), everything()), QString());
        QVERIFY(StoreCopy::write(folder(), copy));
        QCOMPARE(StoreCopy::check(copy), QString());
        All changed = everything();
        changed.restaurant.name = QStringLiteral("Dopo la copia");
        QCOMPARE(SettingsStore::saveAllTo(folder(), changed), QString());
        StoreCopy::restore(copy, folder());
        QCOMPARE(SettingsStore::loadFrom(folder()).settings, everything());

        writeAll(copy, "non una copia");
        QVERIFY(!StoreCopy::check(copy).isEmpty());
        QVERIFY_THROWS_EXCEPTION(Sql::Error, StoreCopy::restore(copy, folder()));
        QCOMPARE(SettingsStore::loadFrom(folder()).settings, everything());
    }

    // A process killed at random moments while saving settings: the store always opens whole and
    // holds either the old settings or the new ones, never a mixture.
    void killedWhileSavingLeavesOldOrNew() {
        const All a = everything();
        const All b = bigger();
        QCOMPARE(SettingsStore::saveAllTo(folder(), a), QString());
        // How long one save takes here, so the kills fall before, during and after saves.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(SettingsStore::saveAllTo(folder(), b), QString());
        QCOMPARE(SettingsStore::saveAllTo(folder(), a), QString());
        const int oneSaveUs = int(qMax<qint64>(timer.nsecsElapsed() / 2000, 1000));
        auto* random = QRandomGenerator::global();
        int seenNew = 0;
        for (int round = 0; round < 25; ++round) {
            // The other copy says when its first save (the new settings) is done, so that a loaded
            // machine, slow to start it, cannot put every kill before any save ended.
            QProcess saver;
            QVERIFY(OwnProgram::start(saver, QStringLiteral("keepsSaving"), {folder()}));
            QVERIFY(said(saver, "saved"));
            QThread::usleep(random->bounded(0, oneSaveUs * 2));
            saver.kill();
            QVERIFY(saver.waitForFinished(10000));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
            {
                Sql::Database db(storePath(), Sql::Database::Mode::ReadWrite); // rolls a hot journal back
                QCOMPARE(db.text("PRAGMA integrity_check"), QStringLiteral("ok"));
            }
            const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
            QVERIFY2(loaded.problem.isEmpty(), qPrintable(loaded.problem));
            QVERIFY(loaded.settings == a || loaded.settings == b);
            seenNew += loaded.settings == b;
        }
        qInfo("one save takes %d us; %d of 25 kills found the new settings", oneSaveUs, seenNew);
        QVERIFY(seenNew > 0); // a kill that finds the new settings whole: the saves did end between kills
    }
};

MENSORIA_GUILESS_MAIN_WITH_ROLES(StoreTest)
#include "Store.moc"
