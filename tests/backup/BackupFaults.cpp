// The copies under real faults: a process killed while writing one, a full disk, a Backup folder
// that cannot be written, and a full USB stick. Nothing may stand under a copy's final name that does
// not give the archive back, and the archive itself stays as it was.
#include "backup/Backup.h"
#include "support/ChildProcess.h"
#include "support/RawRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool privateNamespace() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountTmpfs(const QString& dir, const char* options, unsigned long flags = 0) {
    return QDir().mkpath(dir) && ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", flags, options) == 0;
}

// Cards whose texts are random bytes, so that a copy hardly shrinks and needs real room.
QByteArray noisyCards(int n) {
    QByteArray bytes;
    auto* random = QRandomGenerator::global();
    auto noise = [&] {
        QByteArray text(250, Qt::Uninitialized);
        for (char& c : text)
            c = char(random->bounded(256));
        return text;
    };
    for (int i = 0; i < n; ++i)
        bytes += Raw::record({{"Data", "15/12/2021"},
                              {"Contatto", "Cliente " + QByteArray::number(i)},
                              {"Causale", noise()},
                              {"Dettagli", noise()},
                              {"Luogo", noise()},
                              {"Note", noise()}});
    return bytes;
}

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList finalNames(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pro.gz")}, QDir::Files);
}

} // namespace

class BackupFaultsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY2(::geteuid() == 0, "these tests need root for private mounts"); }

    // A process making copies killed at random moments: every file under a final name is a whole,
    // sound copy of the archive; the leftovers under temporary names go at the next copy.
    void killedWhileCopyingLeavesOnlyWholeCopies() {
        const QString folder = QStringLiteral("/dev/shm/mensoria-backup-kill-%1").arg(::getpid());
        QVERIFY(QDir().mkpath(folder));
        auto cleanup = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        const QByteArray archive = noisyCards(1000); // about 1.3 MB of text that hardly compresses
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder), archive));
        const int kills =
            qEnvironmentVariableIntValue("MENSORIA_KILLS") > 0 ? qEnvironmentVariableIntValue("MENSORIA_KILLS") : 25;
        // Kills land anywhere in about three copies' time, so that some copies finish and most
        // rounds cut one short, however busy the machine.
        QElapsedTimer timer;
        timer.start();
        Backup::copyTo(folder, folder, at("2025-01-01 00:00:00"));
        const int oneCopyMs = int(timer.elapsed()) + 1;
        QVERIFY(QFile::remove(QDir(folder).filePath(Backup::fileNameFor(at("2025-01-01 00:00:00")))));
        QDateTime when = at("2026-01-01 00:00:00");
        int checked = 0;
        QSet<QString> seen;
        for (int round = 0; round < kills; ++round) {
            const QDateTime first = when;
            pid_t pid = ::fork();
            if (pid == 0) {
                for (QDateTime t = first;; t = t.addDays(1))
                    Backup::make(folder, t);
            }
            QTest::qSleep(int(QRandomGenerator::global()->bounded(1, 3 * oneCopyMs)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            when = when.addYears(1); // the next round's names never meet this one's
            const QString backups = Backup::folderIn(folder);
            for (const QString& name : finalNames(backups)) {
                if (seen.contains(name))
                    continue; // checked in an earlier round
                seen.insert(name);
                const Backup::Entry e = Backup::inspect(QDir(backups).filePath(name), true);
                QVERIFY2(e.good, qPrintable(name + QStringLiteral(": ") + e.problem));
                QCOMPARE(e.bytes, qint64(archive.size()));
                ++checked;
            }
            QCOMPARE(Raw::readFile(Archivio::pathIn(folder)), archive);
        }
        // The next copy clears what the killed ones left half-written.
        Backup::make(folder, when);
        const QStringList leftovers =
            QDir(Backup::folderIn(folder)).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers, QStringList());
        qInfo("%d kills, %d final-name copies checked (one copy takes %d ms)", kills, checked, oneCopyMs);
        QVERIFY(checked > 0); // the kills did not all come too early to prove anything
    }

    // A full disk, a Backup folder that cannot be written, and a full USB stick, each in a mount
    // namespace of a child of its own.
    void fullOrUnwritablePlacesAreReported() {
        const QString data = m_dir.filePath(QStringLiteral("data"));
        const QString stick = m_dir.filePath(QStringLiteral("stick"));
        const int rc = inChild([&]() -> int {
            if (!privateNamespace() || !mountTmpfs(data, "size=600k") || !mountTmpfs(stick, "size=64k"))
                return 10;
            const QByteArray archive = noisyCards(300); // about 380 KB; a copy needs about 300 KB
            if (!Raw::writeFile(Archivio::pathIn(data), archive))
                return 11;
            // Full disk: the start-of-day copy fails with a reason and leaves nothing behind.
            try {
                Backup::daily(data, at("2026-12-15 08:00:00"));
                return 12;
            } catch (const ArchiveError& e) {
                if (e.message().isEmpty())
                    return 13;
            }
            if (!finalNames(Backup::folderIn(data)).isEmpty() ||
                QDir(Backup::folderIn(data)).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden).size())
                return 14;
            if (Raw::readFile(Archivio::pathIn(data)) != archive)
                return 15;
            // The archive still takes new cards.
            if (Archivio::append(data, Archivio::readAt(data, 1)) != 301)
                return 16;
            // A full stick: the copy there fails, and nothing is left under a final name there.
            try {
                Backup::copyTo(data, stick, at("2026-12-15 08:00:00"));
                return 17;
            } catch (const ArchiveError&) {
            }
            if (!QDir(stick).entryList(QDir::Files | QDir::Hidden).isEmpty())
                return 18;
            // A restore on the full disk: the copy of the current archive cannot be made first, so the
            // archive stays as it was.
            const QString elsewhere = QStringLiteral("/dev/shm/mensoria-backup-small-%1").arg(::getpid());
            QDir().mkpath(elsewhere);
            const QByteArray before = Raw::readFile(Archivio::pathIn(data));
            Raw::writeFile(Archivio::pathIn(elsewhere), noisyCards(2));
            const Backup::Entry small = Backup::copyTo(elsewhere, elsewhere, at("2026-12-01 08:00:00"));
            try {
                Backup::restore(data, small.path, at("2026-12-15 08:30:00"));
                return 22;
            } catch (const ArchiveError& e) {
                if (!e.message().startsWith(QStringLiteral("Prima del ripristino")))
                    return 23;
            }
            QDir(elsewhere).removeRecursively();
            if (Raw::readFile(Archivio::pathIn(data)) != before)
                return 24;
            // A Backup folder that cannot be written: read-only.
            if (::mount("tmpfs", QFile::encodeName(Backup::folderIn(data)).constData(), "tmpfs", MS_RDONLY,
                        "size=1m") != 0)
                return 19;
            try {
                Backup::make(data, at("2026-12-15 09:00:00"));
                return 20;
            } catch (const ArchiveError& e) {
                if (!e.message().contains(QDir::toNativeSeparators(Backup::folderIn(data))))
                    return 21;
            }
            return 0;
        });
        QCOMPARE(rc, 0);
    }
};

QTEST_GUILESS_MAIN(BackupFaultsTest)
#include "BackupFaults.moc"
