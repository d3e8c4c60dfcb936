// Real faults on real file systems: a full disk, no room for a new file, a process killed in the
// middle of saving (two copies writing at once: TwoWriters). Nothing reported as saved may be lost,
// and no record other than the one being written may change.
#include "archive/Archivio.h"
#include "support/ChildProcess.h"
#include "support/RawRecord.h"
#include "support/RootOnly.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child: a private mount namespace with a tmpfs mounted at dir with the given options.
bool privateTmpfs(const QString& dir, const char* options) {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options) == 0;
}

TScheda numbered(int n) {
    TScheda card;
    card.set(Campo::Data, QStringLiteral("15/12/2021"));
    card.set(Campo::Contatto, QStringLiteral("Cliente %1").arg(n));
    card.set(Campo::Note, QString(200, QLatin1Char('a' + n % 26)));
    card.set(Campo::Ottemperata, QStringLiteral("No"));
    return card;
}
} // namespace

class FaultsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void fullDiskFailsTheAppendAndKeepsEveryRecord() {
        const QString mnt = m_dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(mnt));
        const int rc = inChild([&]() -> int {
            if (!privateTmpfs(mnt, "size=64k"))
                return 10;
            int saved = 0;
            try {
                for (;; ++saved)
                    Archivio::append(mnt, numbered(saved));
            } catch (const ArchiveError&) {
            }
            if (saved < 10)
                return 11;
            const QByteArray before = Raw::readFile(Archivio::pathIn(mnt));
            if (before.size() != saved * Raw::RecordSize)
                return 12; // the failed append left nothing behind
            // A rewrite in place needs no new room and still works.
            TScheda changed = numbered(1000);
            if (Archivio::rewriteAt(mnt, 2, changed) != 2)
                return 13;
            const QByteArray after = Raw::readFile(Archivio::pathIn(mnt));
            if (after.left(Raw::RecordSize) != before.left(Raw::RecordSize) ||
                after.mid(2 * Raw::RecordSize) != before.mid(2 * Raw::RecordSize) ||
                after.mid(Raw::RecordSize, Raw::RecordSize) != QByteArray(changed.bytes(), TScheda::Size))
                return 14;
            // Room again (four records dropped by hand): the next append lands after the last whole record.
            ::truncate(QFile::encodeName(Archivio::pathIn(mnt)).constData(), qint64(saved - 4) * Raw::RecordSize);
            return Archivio::append(mnt, numbered(7)) == saved - 3 ? 0 : 15;
        });
        QCOMPARE(rc, 0);
    }

    void readOnlyFileSystemIsAnErrorAndLeavesTheFile() {
        const QString mountPoint = m_dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(mountPoint));
        const QByteArray bytes = Raw::card("01/01/2022", "0", Raw::No);
        int rc = inChild([&]() -> int {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return 10;
            const QByteArray mp = QFile::encodeName(mountPoint);
            if (::mount("tmpfs", mp.constData(), "tmpfs", 0, "size=1m") != 0)
                return 11;
            if (!Raw::writeFile(Archivio::pathIn(mountPoint), bytes))
                return 12;
            if (::mount(nullptr, mp.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return 13;
            try {
                Archivio::rewriteAt(mountPoint, 1, TScheda());
                return 20;
            } catch (const ArchiveError&) {
            }
            try {
                Archivio::openOnly(m_dir.filePath(QStringLiteral("ro/none"))); // missing folder, no create
                return 21;
            } catch (const ArchiveError&) {
            }
            return Raw::readFile(Archivio::pathIn(mountPoint)) == bytes ? 0 : 22;
        });
        QCOMPARE(rc, 0);
    }

    void noRoomForANewFileCreatesNothing() {
        const QString mnt = m_dir.filePath(QStringLiteral("noinodes"));
        QVERIFY(QDir().mkpath(mnt));
        const int rc = inChild([&]() -> int {
            if (!privateTmpfs(mnt, "size=1m,nr_inodes=1"))
                return 10;
            try {
                Archivio::openOnly(mnt);
                return 11;
            } catch (const ArchiveError&) {
            }
            return QDir(mnt).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty() ? 0 : 12;
        });
        QCOMPARE(rc, 0);
    }

    // A saving process killed at random moments: every save it reported done is there, intact, and
    // the count only counts whole records. SIGKILL leaves the page cache alone, so this proves the
    // record logic, not the flush to the device.
    void killedWhileSavingLosesNothingReported() {
        const QString folder = QStringLiteral("/dev/shm/mensoria-kill-%1").arg(::getpid());
        QVERIFY(QDir().mkpath(folder));
        auto cleanup = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        const int kills =
            qEnvironmentVariableIntValue("MENSORIA_KILLS") > 0 ? qEnvironmentVariableIntValue("MENSORIA_KILLS") : 25;
        QSet<int> reported;
        int next = 0;
        for (int round = 0; round < kills; ++round) {
            int pipeFd[2];
            QVERIFY(::pipe(pipeFd) == 0);
            const int first = next;
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(pipeFd[0]);
                for (int n = first;; ++n) {
                    Archivio::append(folder, numbered(n));
                    if (::write(pipeFd[1], &n, sizeof n) != sizeof n)
                        ::_exit(1);
                }
            }
            ::close(pipeFd[1]);
            QTest::qSleep(int(QRandomGenerator::global()->bounded(2, 25)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            int n;
            while (::read(pipeFd[0], &n, sizeof n) == sizeof n) {
                reported.insert(n);
                next = qMax(next, n + 1);
            }
            ::close(pipeFd[0]);
            next += 1000; // a save cut short may have landed without being reported; keep numbers apart
        }
        QVERIFY(!reported.isEmpty());
        const qint64 size = QFileInfo(Archivio::pathIn(folder)).size();
        QSet<QString> found;
        int count = 0;
        Archivio::scan(folder, [&](const TScheda& card, int) {
            ++count;
            found.insert(card.get(Campo::Contatto));
            const int n = card.get(Campo::Contatto).mid(8).toInt();
            QCOMPARE(card, numbered(n)); // intact, byte for byte
        });
        QCOMPARE(count, int(size / Raw::RecordSize));
        qInfo("%d kills, %d saves reported done, %d whole records, %lld trailing bytes", kills, int(reported.size()),
              count, size % Raw::RecordSize);
        for (int n : reported)
            QVERIFY2(found.contains(QStringLiteral("Cliente %1").arg(n)), qPrintable(QString::number(n)));
    }
};

int main(int argc, char** argv) {
    if (const int code = RootOnly::exitCodeUnlessRoot("the archive fault tests (private mounts)"))
        return code;
    QCoreApplication app(argc, argv);
    FaultsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "Faults.moc"
