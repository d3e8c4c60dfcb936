// The archive's copies on real files: what a copy holds (checked with the system's gunzip), which
// copies the rotation keeps (also with the clock set back), what counts as damaged, the copy of the
// start of the day, a restore (also through a linked archive), odd files named like copies, two
// copies of the program starting together, and the store's copy that each copy carries.
#include "backup/Backup.h"
#include "store/CardLinks.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/ChildProcess.h"
#include "support/RawRecord.h"
#include "tests/store/ByHand.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray cards(int n, char tag = 'a') {
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += Raw::card("15/12/2021", "3", Raw::No, QByteArray("Cliente ") + QByteArray::number(i) + tag);
    return bytes;
}

QByteArray runTool(const QString& program, const QStringList& args, const QByteArray& input = QByteArray()) {
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

QByteArray gunzip(const QString& path) {
    return runTool(QStringLiteral("gunzip"), {QStringLiteral("-c"), path});
}

QByteArray gzip(const QByteArray& bytes) {
    return runTool(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")}, bytes);
}

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList names(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.gz")}, QDir::Files, QDir::Name);
}

// Sets a file's access and modification times, in seconds since the epoch.
bool setModified(const QString& path, qint64 secs) {
    struct timespec times[2]{};
    times[0].tv_sec = time_t(secs);
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

bool makeLink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The store's settings, the restaurant's name standing for them all.
void saveName(const QString& dataFolder, const QString& name) {
    Settings::All all = Settings::defaults();
    all.restaurant.name = name;
    QCOMPARE(SettingsStore::saveTo(dataFolder, Settings::Section::Restaurant, all), QString());
}

QString nameIn(const QString& dataFolder) {
    return SettingsStore::loadFrom(dataFolder).settings.restaurant.name;
}

// The name saved in a store's copy, read as a store of its own.
QString nameInCopy(const QString& storeCopy) {
    QTemporaryDir scratch;
    if (!QFile::copy(storeCopy, Store::pathIn(scratch.path())))
        return QStringLiteral("(non copiata)");
    return nameIn(scratch.path());
}

// Rows hung on cards 1..n of the archive in the folder, as the program makes them.
void attachRows(const QString& dataFolder, const QByteArray& archiveBytes, int n) {
    Store store(dataFolder, Store::Need::Write);
    QVERIFY(store.canWrite());
    for (int i = 0; i < n; ++i)
        CardLinks::attach(store.db(), i + 1, TScheda::fromBytes(archiveBytes.constData() + i * Raw::RecordSize));
}

// Which of cards 1..n of the archive now in the folder still find their row, and how many rows are set aside.
QString rowsOf(const QString& dataFolder, int n) {
    const QByteArray bytes = Raw::readFile(Archivio::pathIn(dataFolder));
    Store store(dataFolder, Store::Need::Read);
    QString found;
    for (int i = 0; i < n && (i + 1) * Raw::RecordSize <= bytes.size(); ++i)
        found += CardLinks::find(store.db(), i + 1, TScheda::fromBytes(bytes.constData() + i * Raw::RecordSize))
                     ? QLatin1Char('+')
                     : QLatin1Char('-');
    return found + QStringLiteral(" aside %1").arg(CardLinks::setAsideCount(store.db()));
}

Backup::Entry entry(const QDateTime& when, bool good = true) {
    Backup::Entry e;
    e.path = Backup::fileNameFor(when);
    e.when = when;
    e.checked = true;
    e.good = good;
    return e;
}

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    QString backups() const { return Backup::folderIn(folder()); }
    QString archive() const { return Archivio::pathIn(folder()); }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void aCopyGunzipsToTheWholeRecords() {
        const QByteArray whole = cards(3);
        QVERIFY(Raw::writeFile(archive(), whole + QByteArray(100, 'z'))); // a trailing fragment
        const Backup::Entry made = Backup::make(folder(), at("2026-12-12 09:30:05"));
        QCOMPARE(names(backups()), QStringList{"Archivio_Prenotazioni-2026-12-12-093005.pro.gz"});
        QCOMPARE(made.path, QDir(backups()).filePath("Archivio_Prenotazioni-2026-12-12-093005.pro.gz"));
        QVERIFY(made.good);
        QCOMPARE(made.cards(), 3);
        QCOMPARE(gunzip(made.path), whole);
        QCOMPARE(Raw::readFile(archive()), whole + QByteArray(100, 'z')); // the archive is not touched
        // A second copy in the same second does not replace the first: it moves on a second.
        QCOMPARE(Backup::make(folder(), at("2026-12-12 09:30:05")).path,
                 QDir(backups()).filePath("Archivio_Prenotazioni-2026-12-12-093006.pro.gz"));
        QCOMPARE(names(backups()), (QStringList{"Archivio_Prenotazioni-2026-12-12-093005.pro.gz",
                                                "Archivio_Prenotazioni-2026-12-12-093006.pro.gz"}));
        // The next day's copy thins the 12th out to its newest.
        Backup::make(folder(), at("2026-12-13 08:00:00"));
        QCOMPARE(names(backups()), (QStringList{"Archivio_Prenotazioni-2026-12-12-093006.pro.gz",
                                                "Archivio_Prenotazioni-2026-12-13-080000.pro.gz"}));
        // An empty archive gives an empty copy, still a sound gzip file.
        QVERIFY(Raw::writeFile(archive(), QByteArray()));
        const Backup::Entry empty = Backup::copyTo(folder(), folder(), at("2026-12-12 10:00:00"));
        QVERIFY(empty.good);
        QCOMPARE(gunzip(empty.path), QByteArray());
    }

    void namesStandForTheirMoment_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("when");
        QTest::newRow("copy") << "Archivio_Prenotazioni-2026-02-28-235959.pro.gz" << at("2026-02-28 23:59:59");
        QTest::newRow("no such day") << "Archivio_Prenotazioni-2026-02-30-120000.pro.gz" << QDateTime();
        QTest::newRow("temporary") << ".Archivio_Prenotazioni-2026-02-28-235959.pro.gz.tmp" << QDateTime();
        QTest::newRow("other file") << "Archivio_Prenotazioni.pro" << QDateTime();
        QTest::newRow("short time") << "Archivio_Prenotazioni-2026-02-28-2359.pro.gz" << QDateTime();
        QTest::newRow("newline at the end") << "Archivio_Prenotazioni-2026-02-28-235959.pro.gz\n" << QDateTime();
    }
    void namesStandForTheirMoment() {
        QFETCH(QString, name);
        QFETCH(QDateTime, when);
        QCOMPARE(Backup::timeFromName(name), when);
    }

    // The rotation on a fixed calendar (December 2026: the 14th is a Monday), the day after the last
    // copy unless a row says otherwise.
    void rotationKeepsTheNewestOfEachDayWeekAndMonth_data() {
        QTest::addColumn<QList<QDateTime>>("taken"); // every copy, with the damaged ones marked below
        QTest::addColumn<QList<QDateTime>>("damaged");
        QTest::addColumn<QList<QDateTime>>("dropped");
        auto days = [](const char* first, const char* last) {
            QList<QDateTime> all;
            for (QDateTime d = at(first); d <= at(last); d = d.addDays(1))
                all << d;
            return all;
        };
        QTest::newRow("every day for forty days")
            << days("2026-11-06 12:00:00", "2026-12-15 12:00:00") << QList<QDateTime>{}
            << days("2026-11-06 12:00:00", "2026-11-21 12:00:00") + days("2026-11-23 12:00:00", "2026-11-28 12:00:00") +
                   days("2026-12-01 12:00:00", "2026-12-05 12:00:00") +
                   days("2026-12-07 12:00:00", "2026-12-08 12:00:00");
        QTest::newRow("twice the same day") << QList<QDateTime>{at("2026-12-15 09:00:00"), at("2026-12-15 18:00:00")}
                                            << QList<QDateTime>{} << QList<QDateTime>{at("2026-12-15 09:00:00")};
        QList<QDateTime> monthly;
        for (QDateTime d = at("2025-09-01 08:00:00"); d <= at("2026-12-01 08:00:00"); d = d.addMonths(1))
            monthly << d;
        QTest::newRow("the first of sixteen months")
            << monthly << QList<QDateTime>{}
            << QList<QDateTime>{at("2025-09-01 08:00:00"), at("2025-10-01 08:00:00"), at("2025-11-01 08:00:00"),
                                at("2025-12-01 08:00:00")};
        QTest::newRow("the newest damaged is not counted")
            << days("2026-12-01 12:00:00", "2026-12-15 12:00:00") << QList<QDateTime>{at("2026-12-15 12:00:00")}
            << days("2026-12-01 12:00:00", "2026-12-05 12:00:00") + QList<QDateTime>{at("2026-12-07 12:00:00")};
        QTest::newRow("damaged among the days")
            << days("2026-12-07 12:00:00", "2026-12-15 12:00:00")
            << QList<QDateTime>{at("2026-12-08 12:00:00"), at("2026-12-15 12:00:00")} << QList<QDateTime>{};
        QTest::newRow("the only good one")
            << QList<QDateTime>{at("2026-12-15 12:00:00")} << QList<QDateTime>{} << QList<QDateTime>{};
        QTest::newRow("all damaged") << days("2026-12-01 12:00:00", "2026-12-15 12:00:00")
                                     << days("2026-12-01 12:00:00", "2026-12-15 12:00:00") << QList<QDateTime>{};
        // The clock set back (today is still the 16th): copies dated later take no place and stay.
        QTest::newRow("ten days ahead, two behind")
            << days("2026-12-14 12:00:00", "2026-12-15 12:00:00") + days("2027-03-01 12:00:00", "2027-03-10 12:00:00")
            << QList<QDateTime>{} << QList<QDateTime>{};
        QTest::newRow("one ahead among forty days")
            << days("2026-11-06 12:00:00", "2026-12-15 12:00:00") + QList<QDateTime>{at("2027-01-05 12:00:00")}
            << QList<QDateTime>{}
            << days("2026-11-06 12:00:00", "2026-11-21 12:00:00") + days("2026-11-23 12:00:00", "2026-11-28 12:00:00") +
                   days("2026-12-01 12:00:00", "2026-12-05 12:00:00") +
                   days("2026-12-07 12:00:00", "2026-12-08 12:00:00");
        QTest::newRow("only copies ahead")
            << days("2027-12-01 12:00:00", "2027-12-31 12:00:00") << QList<QDateTime>{} << QList<QDateTime>{};
    }
    void rotationKeepsTheNewestOfEachDayWeekAndMonth() {
        QFETCH(QList<QDateTime>, taken);
        QFETCH(QList<QDateTime>, damaged);
        QFETCH(QList<QDateTime>, dropped);
        std::vector<Backup::Entry> newestFirst;
        for (auto it = taken.crbegin(); it != taken.crend(); ++it)
            newestFirst.push_back(entry(*it, !damaged.contains(*it)));
        QStringList got;
        for (const QString& path : Backup::prunable(newestFirst, QDate(2026, 12, 16)))
            got << path;
        QStringList expected;
        for (const QDateTime& d : dropped)
            expected << Backup::fileNameFor(d);
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    // Damaged copies of every kind, made with the system's gzip and then spoilt by hand.
    void damagedCopiesAreNeverGoodNorRestoredNorPruned() {
        const QByteArray two = cards(2, 'b');
        const QByteArray sound = gzip(two);
        QVERIFY(sound.size() > 20);
        QByteArray badCrc = sound;
        badCrc[badCrc.size() - 8] = char(badCrc[badCrc.size() - 8] ^ 0x01);
        const QList<std::pair<QByteArray, QString>> spoilt = {
            {sound.left(sound.size() - 10), QStringLiteral("file troncato")},
            {badCrc, QStringLiteral("dati alterati (controllo CRC non superato)")},
            {two, QStringLiteral("non è un file gzip")},
            {gzip(two.left(1000)), QStringLiteral("il contenuto non è fatto di schede intere")},
            {sound + "xyz", QStringLiteral("dati estranei in coda al file")},
            {QByteArray(), QStringLiteral("file vuoto")},
        };
        QVERIFY(QDir().mkpath(backups()));
        QStringList damagedNames;
        QDateTime when = at("2026-11-01 10:00:00");
        for (const auto& [bytes, problem] : spoilt) {
            const QString path = QDir(backups()).filePath(Backup::fileNameFor(when));
            QVERIFY(Raw::writeFile(path, bytes));
            const Backup::Entry e = Backup::inspect(path);
            QVERIFY(!e.good);
            QCOMPARE(e.problem, problem);
            damagedNames << QFileInfo(path).fileName();
            when = when.addDays(1);
        }
        // The sound one is good, and tells its cards.
        const QString soundPath = QDir(backups()).filePath(Backup::fileNameFor(at("2026-10-01 10:00:00")));
        QVERIFY(Raw::writeFile(soundPath, sound));
        QCOMPARE(Backup::inspect(soundPath).cards(), 2);

        const QByteArray current = cards(5, 'c');
        QVERIFY(Raw::writeFile(archive(), current));
        for (const QString& name : damagedNames) {
            QVERIFY_THROWS_EXCEPTION(
                ArchiveError, Backup::restore(folder(), QDir(backups()).filePath(name), at("2026-12-15 10:00:00")));
            QCOMPARE(Raw::readFile(archive()), current);
        }
        // Many later copies: the rotation drops old good ones, never a damaged one.
        for (int day = 0; day < 40; ++day) {
            QVERIFY(Raw::writeFile(archive(), current + cards(1, char('A' + day % 26))));
            Backup::make(folder(), at("2026-11-20 12:00:00").addDays(day));
        }
        const QStringList left = names(backups());
        for (const QString& name : damagedNames)
            QVERIFY2(left.contains(name), qPrintable(name));
        // Kept: 23-29 December (days), the 20th, 13th and 6th (weeks), 30 November and 1 October (months).
        QVERIFY(left.contains(QFileInfo(soundPath).fileName()));
        QVERIFY(!left.contains(QStringLiteral("Archivio_Prenotazioni-2026-11-29-120000.pro.gz")));
        QCOMPARE(left.size(), damagedNames.size() + 12);
    }

    void theStartOfDayCopyOnlyWhenNeeded() {
        using Backup::Daily;
        QCOMPARE(Backup::daily(folder(), at("2026-12-10 08:00:00")).outcome, Daily::NoArchive);
        QVERIFY(Raw::writeFile(archive(), QByteArray()));
        QCOMPARE(Backup::daily(folder(), at("2026-12-10 08:00:00")).outcome, Daily::NotNeeded); // nothing to keep
        QVERIFY(!QFileInfo::exists(backups()));
        QVERIFY(Raw::writeFile(archive(), cards(2)));
        const Backup::DailyResult first = Backup::daily(folder(), at("2026-12-10 08:00:01"));
        QCOMPARE(first.outcome, Daily::Made);
        QCOMPARE(gunzip(first.entry.path), cards(2));
        QVERIFY(Raw::writeFile(archive(), cards(3)));
        QCOMPARE(Backup::daily(folder(), at("2026-12-10 20:00:00")).outcome, Daily::NotNeeded); // once a day
        QVERIFY(Raw::writeFile(archive(), cards(2)));
        QCOMPARE(Backup::daily(folder(), at("2026-12-11 08:00:00")).outcome, Daily::NotNeeded); // unchanged
        QVERIFY(Raw::writeFile(archive(), cards(2, 'q'))); // same size, other cards
        QCOMPARE(Backup::daily(folder(), at("2026-12-12 08:00:00")).outcome, Daily::Made);
        QCOMPARE(names(backups()), (QStringList{"Archivio_Prenotazioni-2026-12-10-080001.pro.gz",
                                                "Archivio_Prenotazioni-2026-12-12-080000.pro.gz"}));
        // The newest copy damaged: it does not count, so the day's copy is made again.
        QVERIFY(Raw::writeFile(QDir(backups()).filePath("Archivio_Prenotazioni-2026-12-13-080000.pro.gz"), "junk"));
        QCOMPARE(Backup::daily(folder(), at("2026-12-13 09:00:00")).outcome,
                 Daily::NotNeeded); // unchanged since the 12th
        QVERIFY(Raw::writeFile(archive(), cards(4)));
        QCOMPARE(Backup::daily(folder(), at("2026-12-13 09:00:00")).outcome, Daily::Made);
    }

    void restoreRoundTripsAndFirstSavesTheCurrentArchive() {
        const QByteArray older = cards(3, 'o');
        QVERIFY(Raw::writeFile(archive(), older));
        const Backup::Entry copy = Backup::make(folder(), at("2026-12-12 09:30:00"));
        const QByteArray newer = cards(5, 'n') + QByteArray(7, 'f');
        QVERIFY(Raw::writeFile(archive(), newer));
        const Backup::Entry saved = Backup::restore(folder(), copy.path, at("2026-12-15 11:00:00"));
        QCOMPARE(Raw::readFile(archive()), older);
        QCOMPARE(saved.path, QDir(backups()).filePath("Archivio_Prenotazioni-2026-12-15-110000.pro.gz"));
        QCOMPARE(gunzip(saved.path), newer.left(5 * Raw::RecordSize));
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Archivio_Prenotazioni.pro"});
        // And back again: the copy made before the restore gives the newer archive back.
        Backup::restore(folder(), saved.path, at("2026-12-15 11:05:00"));
        QCOMPARE(Raw::readFile(archive()), newer.left(5 * Raw::RecordSize));
    }

    // The computer's clock set back a year: each day's copy stays (the copies dated ahead do not take
    // the newest places), the change is judged against the newest copy up to today, and the day's
    // result says the clock is behind.
    void aClockSetBackKeepsEachDaysCopy() {
        QVERIFY(Raw::writeFile(archive(), cards(2, 'f')));
        for (int day = 4; day <= 10; ++day)
            Backup::make(folder(), at("2027-11-30 12:00:00").addDays(day));
        QVERIFY(Raw::writeFile(archive(), cards(3, 'p')));
        const Backup::DailyResult first = Backup::daily(folder(), at("2026-12-14 08:00:00"));
        QCOMPARE(first.outcome, Backup::Daily::Made);
        QCOMPARE(first.ahead, at("2027-12-10 12:00:00"));
        QCOMPARE(Backup::daily(folder(), at("2026-12-15 08:00:00")).outcome, Backup::Daily::NotNeeded); // unchanged
        QVERIFY(Raw::writeFile(archive(), cards(4, 'p')));
        QCOMPARE(Backup::daily(folder(), at("2026-12-16 08:00:00")).outcome, Backup::Daily::Made);
        QVERIFY(Raw::writeFile(archive(), cards(5, 'p')));
        QCOMPARE(Backup::make(folder(), at("2026-12-16 18:00:00")).cards(), 5);
        const QStringList left = names(backups());
        QCOMPARE(left.size(), 7 + 3);
        QVERIFY(left.contains("Archivio_Prenotazioni-2026-12-14-080000.pro.gz"));
        QVERIFY(left.contains("Archivio_Prenotazioni-2026-12-16-080000.pro.gz"));
        // With the clock right again nothing is ahead.
        QVERIFY(!Backup::daily(folder(), at("2027-12-20 08:00:00")).ahead.isValid());
    }

    // Only regular files are copies: a pipe or a link under a copy's name (or a name ending in a newline)
    // is neither listed, read, restored nor deleted, and nothing waits on the pipe.
    void oddFilesNamedLikeCopiesAreNotCopies() {
        QVERIFY(Raw::writeFile(archive(), cards(2)));
        const Backup::Entry real = Backup::make(folder(), at("2026-12-01 10:00:00"));
        const QString fifo = QDir(backups()).filePath(Backup::fileNameFor(at("2026-12-20 10:00:00")));
        const QString linkToFifo = QDir(backups()).filePath(Backup::fileNameFor(at("2026-12-19 10:00:00")));
        const QString linkToCopy = QDir(backups()).filePath(Backup::fileNameFor(at("2025-01-01 10:00:00")));
        const QString newline = QDir(backups()).filePath(Backup::fileNameFor(at("2026-12-18 10:00:00")) + "\n");
        QVERIFY(makeFifo(fifo));
        QVERIFY(makeLink(fifo, linkToFifo));
        QVERIFY(makeLink(real.path, linkToCopy));
        QVERIFY(QFile::copy(real.path, newline));

        const std::vector<Backup::Entry> listed = Backup::list(backups());
        QCOMPARE(listed.size(), size_t(1));
        QCOMPARE(listed.front().path, real.path);
        QCOMPARE(Backup::listKnown(backups()).size(), size_t(1));
        for (const QString& odd : {fifo, linkToFifo, linkToCopy}) {
            const Backup::Entry e = Backup::inspect(odd, true);
            QVERIFY(!e.good);
            QCOMPARE(e.problem, QStringLiteral("non è un file normale"));
            QVERIFY_THROWS_EXCEPTION(ArchiveError, Backup::restore(folder(), odd, at("2026-12-21 10:00:00")));
            QCOMPARE(Raw::readFile(archive()), cards(2));
        }
        QVERIFY(Raw::writeFile(archive(), cards(3)));
        QCOMPARE(Backup::daily(folder(), at("2026-12-21 10:00:00")).outcome, Backup::Daily::Made);
        for (int day = 22; day < 31; ++day) // the rotation runs with each: the odd ones stay
            Backup::make(folder(), at("2026-12-01 10:00:00").addDays(day));
        for (const QString& odd : {fifo, linkToFifo, linkToCopy, newline})
            QVERIFY2(QFileInfo(odd).isSymLink() || QFileInfo::exists(odd), qPrintable(odd));
    }

    // A long reading stops between blocks when its cancel flag is set.
    void aReadingStopsWhenCancelled() {
        QVERIFY(Raw::writeFile(archive(), cards(2000)));
        const Backup::Entry made = Backup::make(folder(), at("2026-12-01 10:00:00"));
        const std::atomic<bool> stop{true};
        QVERIFY_THROWS_EXCEPTION(Backup::Cancelled, Backup::inspect(made.path, true, &stop));
        QVERIFY(Raw::writeFile(archive(), cards(2000, 'z'))); // the same size: read through to compare
        QVERIFY_THROWS_EXCEPTION(Backup::Cancelled, Backup::daily(folder(), at("2026-12-02 10:00:00"), &stop));
        QCOMPARE(names(backups()).size(), 1);
    }

    // Anything but a regular file in the archive's place is the archive's error, on any file system
    // (a folder's size is below a record's on a tmpfs), and a pipe is never waited on.
    void anArchiveThatIsNoFileIsAnError() {
        QVERIFY(makeFifo(archive()));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Backup::daily(folder(), at("2026-12-15 08:00:00")));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Backup::make(folder(), at("2026-12-15 08:00:00")));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Archivio::openOnly(folder()));
        QCOMPARE(Backup::archiveCards(folder()), 0);
        QCOMPARE(names(backups()), QStringList());
    }

    // The day's check decides "unchanged" from the archive's size and modification time when it read
    // it through before, and reads it, when it must, without holding the archive's lock.
    void theStartOfDayCheckReadsOnlyWhenTheArchiveChanged() {
        using Backup::Daily;
        const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
        QVERIFY(Raw::writeFile(archive(), cards(2, 'a')));
        QVERIFY(setModified(archive(), hourAgo));
        QCOMPARE(Backup::daily(folder(), at("2026-12-10 08:00:00")).outcome, Daily::Made);
        // Other cards of the same size under the same time stamp: not read, so not seen.
        QVERIFY(Raw::writeFile(archive(), cards(2, 'b')));
        QVERIFY(setModified(archive(), hourAgo));
        QCOMPARE(Backup::daily(folder(), at("2026-12-11 08:00:00")).outcome, Daily::NotNeeded);
        // A new time stamp: read through, and the change found.
        QVERIFY(setModified(archive(), hourAgo + 1800));
        QCOMPARE(Backup::daily(folder(), at("2026-12-12 08:00:00")).outcome, Daily::Made);
        QCOMPARE(gunzip(QDir(backups()).filePath("Archivio_Prenotazioni-2026-12-12-080000.pro.gz")), cards(2, 'b'));

        // Touched, not changed, while another program holds the archive's lock: read, and answered
        // without waiting for the lock.
        QVERIFY(setModified(archive(), hourAgo + 2700));
        const int held = ::open(QFile::encodeName(archive()).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        auto check = std::async(std::launch::async, [&] { return Backup::daily(folder(), at("2026-12-13 08:00:00")); });
        const bool answered = check.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        ::close(held);
        QVERIFY(answered);
        QCOMPARE(check.get().outcome, Daily::NotNeeded);
    }

    // Through an archive that is a symbolic link (to a shared folder): the file it leads to is replaced
    // and the link stays; a link that leads nowhere is refused. A restore killed before its end leaves a
    // hidden file beside the archive: the next start removes it.
    void restoreThroughALinkedArchive() {
        QTemporaryDir shared;
        const QString target = Archivio::pathIn(shared.path());
        QVERIFY(Raw::writeFile(target, cards(3, 'o')));
        QVERIFY(makeLink(target, archive()));
        const Backup::Entry copy = Backup::make(folder(), at("2026-12-12 09:30:00"));
        QVERIFY(Raw::writeFile(target, cards(5, 'n')));
        Backup::restore(folder(), copy.path, at("2026-12-15 11:00:00"));
        QVERIFY(isLink(archive()));
        QCOMPARE(Raw::readFile(target), cards(3, 'o'));
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Archivio_Prenotazioni.pro"});

        const QStringList leftovers = {QDir(shared.path()).filePath(".Archivio_Prenotazioni.pro.ripristino"),
                                       QDir(folder()).filePath(".Archivio_Prenotazioni.pro.ripristino")};
        for (const QString& leftover : leftovers)
            QVERIFY(Raw::writeFile(leftover, cards(3, 'x')));
        Backup::daily(folder(), at("2026-12-16 08:00:00"));
        for (const QString& leftover : leftovers)
            QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        QCOMPARE(Raw::readFile(target), cards(3, 'o'));

        QVERIFY(QFile::remove(target));
        try {
            Backup::restore(folder(), copy.path, at("2026-12-16 11:00:00"));
            QFAIL("no error");
        } catch (const ArchiveError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("è un collegamento a un file che non si raggiunge")),
                     qPrintable(e.message()));
        }
        QVERIFY(isLink(archive()));
        QVERIFY(!QFileInfo::exists(target));
    }

    void backupFolderThatIsAFileIsReported() {
        QVERIFY(Raw::writeFile(archive(), cards(1)));
        QVERIFY(Raw::writeFile(backups(), "not a folder"));
        try {
            Backup::daily(folder(), at("2026-12-15 08:00:00"));
            QFAIL("no error");
        } catch (const ArchiveError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("non è una cartella ma un file")), qPrintable(e.message()));
        }
        QCOMPARE(Raw::readFile(backups()), QByteArray("not a folder"));
    }

    void anArchiveThatCannotBeReadGivesNoCopy() {
        QVERIFY(QDir().mkpath(archive())); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Backup::daily(folder(), at("2026-12-15 08:00:00")));
        QCOMPARE(names(backups()), QStringList());
    }

    // Two copies of the program starting at once: one waits for the other and finds the day's copy made.
    void twoProgramsStartingTogetherMakeOneCopy() {
        QVERIFY(Raw::writeFile(archive(), cards(400)));
        int go[2];
        QVERIFY(::pipe(go) == 0);
        auto starter = [&]() -> int {
            ::close(go[1]);
            char c;
            if (::read(go[0], &c, 1) != 0) // wait until the pipe closes: both start together
                return 10;
            return Backup::daily(folder(), at("2026-12-15 08:00:00")).outcome == Backup::Daily::Made ? 0 : 1;
        };
        pid_t a = ::fork();
        if (a == 0)
            ::_exit(starter());
        pid_t b = ::fork();
        if (b == 0)
            ::_exit(starter());
        ::close(go[0]);
        ::close(go[1]);
        int sa = 0, sb = 0;
        ::waitpid(a, &sa, 0);
        ::waitpid(b, &sb, 0);
        QVERIFY(WIFEXITED(sa) && WIFEXITED(sb));
        QCOMPARE(WEXITSTATUS(sa) + WEXITSTATUS(sb), 1); // one made it, the other found it made
        QCOMPARE(names(backups()).size(), 1);
        QCOMPARE(gunzip(QDir(backups()).filePath(names(backups()).first())), cards(400));
    }

    // With a store, each copy carries it from the same instant: beside the archive's copy, under the
    // same name ending in .sqlite, never listed as a copy of its own. A restore brings both back, the
    // copy made first holds both (so the restore is undone whole), and the rotation deletes both.
    void copiesCarryTheStoreAndRestoreIt() {
        const QByteArray older = cards(3, 'o');
        QVERIFY(Raw::writeFile(archive(), older));
        saveName(folder(), QStringLiteral("Trattoria prima"));
        attachRows(folder(), older, 2);
        const Backup::Entry copy = Backup::make(folder(), at("2026-12-12 09:30:05"));
        QVERIFY(copy.good);
        const QString storeCopy = QDir(backups()).filePath("Archivio_Prenotazioni-2026-12-12-093005.sqlite");
        QCOMPARE(copy.storePath, storeCopy);
        QCOMPARE(QDir(backups()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Archivio_Prenotazioni-2026-12-12-093005.pro.gz",
                              "Archivio_Prenotazioni-2026-12-12-093005.sqlite"}));
        QCOMPARE(Backup::list(backups()).size(), size_t(1));
        QCOMPARE(nameInCopy(storeCopy), QStringLiteral("Trattoria prima"));
        QCOMPARE(gunzip(copy.path), older);

        // Onto a stick too.
        QTemporaryDir stick;
        const Backup::Entry out = Backup::copyTo(folder(), stick.path(), at("2026-12-12 09:40:00"));
        QCOMPARE(out.storePath, QDir(stick.path()).filePath("Archivio_Prenotazioni-2026-12-12-094000.sqlite"));
        QCOMPARE(nameInCopy(out.storePath), QStringLiteral("Trattoria prima"));

        // Both change; the copy brings both back.
        const QByteArray newer = cards(5, 'n');
        QVERIFY(Raw::writeFile(archive(), newer));
        saveName(folder(), QStringLiteral("Trattoria dopo"));
        const Backup::Entry saved = Backup::restore(folder(), copy.path, at("2026-12-15 11:00:00"));
        QCOMPARE(Raw::readFile(archive()), older);
        QCOMPARE(nameIn(folder()), QStringLiteral("Trattoria prima"));
        QCOMPARE(rowsOf(folder(), 3), QStringLiteral("++- aside 0"));
        QCOMPARE(nameInCopy(saved.storePath), QStringLiteral("Trattoria dopo"));
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Archivio_Prenotazioni.pro", "Archivio_Prenotazioni.sqlite"}));
        // Undone: both as they were before the restore.
        Backup::restore(folder(), saved.path, at("2026-12-15 11:05:00"));
        QCOMPARE(Raw::readFile(archive()), newer);
        QCOMPARE(nameIn(folder()), QStringLiteral("Trattoria dopo"));

        // The rotation deletes a store's copy with its archive's copy: of the 12th only the newest stays.
        Backup::make(folder(), at("2026-12-12 18:00:00"));
        Backup::make(folder(), at("2026-12-16 08:00:00"));
        const QStringList left = QDir(backups()).entryList(QDir::Files, QDir::Name);
        QVERIFY2(!left.contains("Archivio_Prenotazioni-2026-12-12-093005.pro.gz"), qPrintable(left.join(' ')));
        QVERIFY2(!left.contains("Archivio_Prenotazioni-2026-12-12-093005.sqlite"), qPrintable(left.join(' ')));
        QVERIFY(left.contains("Archivio_Prenotazioni-2026-12-12-180000.sqlite"));
        QCOMPARE(left.filter(".sqlite").size(), left.filter(".pro.gz").size());
    }

    // A copy made before there was a store holds the archive only: it still restores, the store stays,
    // and its rows whose card no longer matches are set aside (kept, not shown).
    void anArchiveOnlyCopyRestoresAndSetsRowsAside() {
        const QByteArray older = cards(3, 'o');
        QVERIFY(Raw::writeFile(archive(), older));
        const Backup::Entry copy = Backup::make(folder(), at("2026-12-12 09:30:00"));
        QVERIFY(copy.good);
        QCOMPARE(copy.storePath, QString());

        // Card 1 kept as it was, card 2 rewritten since, card 3 new.
        const QByteArray newer = older.left(Raw::RecordSize) + cards(2, 'n');
        QVERIFY(Raw::writeFile(archive(), newer));
        saveName(folder(), QStringLiteral("Impostata dopo la copia"));
        attachRows(folder(), newer, 3);
        QCOMPARE(rowsOf(folder(), 3), QStringLiteral("+++ aside 0"));

        const Backup::Entry saved = Backup::restore(folder(), copy.path, at("2026-12-15 11:00:00"));
        QCOMPARE(Raw::readFile(archive()), older);
        QCOMPARE(nameIn(folder()), QStringLiteral("Impostata dopo la copia"));
        QCOMPARE(rowsOf(folder(), 3), QStringLiteral("+-- aside 2"));
        QVERIFY(!saved.storePath.isEmpty()); // the copy made first carries the store as it was
        Backup::restore(folder(), saved.path, at("2026-12-15 11:05:00"));
        QCOMPARE(Raw::readFile(archive()), newer);
        QCOMPARE(rowsOf(folder(), 3), QStringLiteral("+++ aside 0"));
    }

    // A store's copy that is not sound makes its copy damaged: never restored nor deleted. A store
    // that is itself damaged does not stop the archive's copies: they are made without it.
    void aDamagedStoreCopyDamagesTheCopy() {
        QVERIFY(Raw::writeFile(archive(), cards(2, 'o')));
        saveName(folder(), QStringLiteral("Prima"));
        const Backup::Entry copy = Backup::make(folder(), at("2026-12-12 09:30:00"));
        QVERIFY(Backup::inspect(copy.path).good);
        const QByteArray sound = Raw::readFile(copy.storePath);
        QByteArray broken = sound;
        broken.replace(0, 16, QByteArray(16, 'x'));
        QVERIFY(Raw::writeFile(copy.storePath, broken));
        const Backup::Entry seen = Backup::inspect(copy.path); // changed since checked: read again
        QVERIFY(!seen.good);
        QVERIFY2(seen.problem.contains("impostazioni"), qPrintable(seen.problem));
        QVERIFY(!Backup::list(backups()).front().good);

        QVERIFY(Raw::writeFile(archive(), cards(4, 'n')));
        saveName(folder(), QStringLiteral("Dopo"));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Backup::restore(folder(), copy.path, at("2026-12-15 11:00:00")));
        QCOMPARE(Raw::readFile(archive()), cards(4, 'n'));
        QCOMPARE(nameIn(folder()), QStringLiteral("Dopo"));
        Backup::make(folder(), at("2026-12-30 08:00:00"));
        QCOMPARE(Raw::readFile(copy.storePath), broken); // damaged: never deleted
        QVERIFY(QFileInfo::exists(copy.path));

        // A link in the store copy's place is no store copy either.
        QVERIFY(QFile::remove(copy.storePath));
        QVERIFY(makeLink(archive(), copy.storePath));
        QVERIFY(!Backup::inspect(copy.path).good);

        // The store itself damaged: the archive's copy is made, without it.
        QVERIFY(Raw::writeFile(Store::pathIn(folder()), QByteArray(4096, 'j')));
        const Backup::Entry without = Backup::make(folder(), at("2026-12-30 09:00:00"));
        QVERIFY(without.good);
        QCOMPARE(without.storePath, QString());
        QCOMPARE(gunzip(without.path), cards(4, 'n'));
    }

    // A store held by another program (a save stuck half-way) does not hold the copy up, nor the new
    // cards waiting for the archive's lock: the archive's copy is made without the settings.
    void aStoreHeldElsewhereDoesNotHoldUpTheCopy() {
        QVERIFY(Raw::writeFile(archive(), cards(2)));
        saveName(folder(), QStringLiteral("Prima"));
        Sql::Database holder(Store::pathIn(folder()), Sql::Database::Mode::ReadWrite);
        holder.exec("BEGIN EXCLUSIVE");
        const Backup::Entry made = Backup::make(folder(), at("2026-12-12 09:30:00"));
        QVERIFY(made.good);
        QCOMPARE(made.storePath, QString());
        QCOMPARE(gunzip(made.path), cards(2));
        holder.exec("ROLLBACK");
    }

    // The start of the day's copy is also made when only the settings changed since the last copy.
    void theStartOfDayCopyNoticesTheStore() {
        using Backup::Daily;
        QVERIFY(Raw::writeFile(archive(), cards(2)));
        QCOMPARE(Backup::daily(folder(), at("2026-12-10 08:00:00")).outcome, Daily::Made);
        QCOMPARE(Backup::daily(folder(), at("2026-12-11 08:00:00")).outcome, Daily::NotNeeded);
        saveName(folder(), QStringLiteral("Nuova")); // a store where the last copy has none
        const Backup::DailyResult first = Backup::daily(folder(), at("2026-12-12 08:00:00"));
        QCOMPARE(first.outcome, Daily::Made);
        QCOMPARE(nameInCopy(first.entry.storePath), QStringLiteral("Nuova"));
        QCOMPARE(Backup::daily(folder(), at("2026-12-13 08:00:00")).outcome, Daily::NotNeeded);
        nameIn(folder()); // only read: no change
        QCOMPARE(Backup::daily(folder(), at("2026-12-14 08:00:00")).outcome, Daily::NotNeeded);
        saveName(folder(), QStringLiteral("Cambiata"));
        const Backup::DailyResult changed = Backup::daily(folder(), at("2026-12-15 08:00:00"));
        QCOMPARE(changed.outcome, Daily::Made);
        QCOMPARE(nameInCopy(changed.entry.storePath), QStringLiteral("Cambiata"));
        QCOMPARE(gunzip(changed.entry.path), cards(2));
    }
};

QTEST_GUILESS_MAIN(BackupTest)
#include "Backup.moc"
