// A data folder whose file system refuses locks, or honours them only within one computer: the check
// says so, and the archive is read and written there as everywhere else.
#include "archive/SharedFolder.h"
#include "archive/Archivio.h"
#include "backup/Backup.h"
#include "support/RawRecord.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/file.h>

namespace {
// Puts a flock of its own in front of the C library's, so that a test can make lock requests fail
// with a chosen error, then looks at how the folder is judged and whether the archive is still
// written. RefusedLocks arms the failure for its own scope through the two counters here, which
// the whole program shares. The table of file systems needs none of this: it hands type and
// options to lockingOf as text. The last test keeps the locks refused through appends, rewrites, a
// backup and a restore.
std::atomic<int> g_flockError{0}; // while not 0, every flock in this program fails with it
// Counts the refused calls, not those passed through. A test reads it to know that a lock was
// really asked for.
std::atomic<int> g_flockCalls{0};
} // namespace

// Stands in for the C library's flock in this test program; passes calls through until armed.
extern "C" int flock(int fd, int operation) {
    // RTLD_NEXT finds the next flock after this one, the library's own; calling flock by name here
    // would call this function again. The static keeps the address, so the search is done once.
    static const auto realFlock = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    // Loaded once, so the value tested and the value put in errno are the same even if another
    // thread disarms it in between.
    if (const int error = g_flockError.load()) {
        ++g_flockCalls;
        // Callers tell the refusals apart by errno, so it is set last, just before the -1 that
        // sends them to read it.
        errno = error;
        return -1;
    }
    return realFlock(fd, operation);
}

namespace {

using SharedFolder::Locking;

// Keeps flock failing for as long as the object lives. The error is global, so two of these must
// not overlap: the first one destroyed would disarm the other.
struct RefusedLocks {
    explicit RefusedLocks(int error) {
        // The count goes back to 0 before the failure is armed, so it covers this scope alone.
        g_flockCalls = 0;
        g_flockError = error;
    }
    // Disarming in the destructor also covers a QCOMPARE that fails and returns early; otherwise
    // the tests that follow would find their locks refused.
    ~RefusedLocks() { g_flockError = 0; }
};

// The same name gives the same record. The rewrite test relies on this: it builds the card it
// expects to find on disk by calling this again with the stored name.
TScheda named(const QByteArray& name) {
    const QByteArray record = Raw::record({{"Data", "20/12/2021"},
                                           {"Ora", "20:30"},
                                           {"Tipologia", "Cena"},
                                           {"Contatto", name},
                                           {"Cel", "4"},
                                           {"Ottemperata", Raw::No}});
    return TScheda::fromBytes(record.constData());
}

} // namespace

class SharedFolderTest : public QObject {
    Q_OBJECT

private slots:
    // The answer comes from the two strings alone, so no such share has to be mounted.
    void fileSystemsAndTheirOptions_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<Locking>("expected");
        QTest::newRow("local disk") << "ext4"
                                    << "rw,relatime" << Locking::Works;
        QTest::newRow("tmpfs") << "tmpfs"
                               << "rw,nosuid,nodev" << Locking::Works;
        // local_lock=none leaves the locks to the server, unlike all and flock in the rows below:
        // the value after the equals sign decides, not the presence of the option.
        QTest::newRow("nfs with locks") << "nfs4"
                                        << "rw,relatime,vers=4.2,local_lock=none" << Locking::Works;
        QTest::newRow("nfs nolock") << "nfs"
                                    << "rw,vers=3,nolock,proto=tcp" << Locking::OnlyThisComputer;
        QTest::newRow("nfs local_lock=all") << "nfs"
                                            << "rw,vers=3,local_lock=all" << Locking::OnlyThisComputer;
        QTest::newRow("nfs local_lock=flock") << "nfs4"
                                              << "rw,local_lock=flock" << Locking::OnlyThisComputer;
        // Options are compared whole. A search for the text "nolock" would find it inside
        // "nolockd" and give the wrong answer.
        QTest::newRow("nfs nolockd is not nolock") << "nfs"
                                                   << "rw,nolockd" << Locking::Works;
        QTest::newRow("smb") << "cifs"
                             << "rw,vers=3.1.1,cache=strict" << Locking::Works;
        QTest::newRow("smb nobrl") << "smb3"
                                   << "rw,nobrl" << Locking::OnlyThisComputer;
        QTest::newRow("sshfs") << "fuse.sshfs"
                               << "rw,user_id=0" << Locking::OnlyThisComputer;
        // A FUSE type that is not known gets the cautious answer, since nothing shows that its
        // locks reach other computers. fuse.glusterfs below is an exception to this.
        QTest::newRow("unknown fuse") << "fuse.rclone"
                                      << "rw" << Locking::OnlyThisComputer;
        QTest::newRow("fuse with cluster locks") << "fuse.glusterfs"
                                                 << "rw" << Locking::Works;
        // "fuseblk" has no dot and no subtype: it is a block device, a disk of this computer, and
        // must not fall under the cautious answer for fuse types.
        QTest::newRow("ntfs disk through fuse") << "fuseblk"
                                                << "rw" << Locking::Works;
    }
    void fileSystemsAndTheirOptions() {
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(Locking, expected);
        QCOMPARE(SharedFolder::lockingOf(type, options), expected);
    }

    // No error is armed, so the calls go to the real flock. The temporary folder must therefore be
    // on a file system that honours locks.
    void anOrdinaryFolderNeedsNoWord() {
        QTemporaryDir dir;
        Archivio::append(dir.path(), named("Rossi"));
        const SharedFolder::Check check = SharedFolder::check(dir.path());
        QCOMPARE(check.locking, Locking::Works);
        QVERIFY(!check.fileSystem.isEmpty());
        QVERIFY(SharedFolder::notice(check).isEmpty());
    }

    // Each refusal a share can give, with and without an archive in the folder yet.
    void refusedLocksAreFound_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("withArchive");
        QTest::addColumn<Locking>("expected");
        QTest::newRow("ENOLCK") << ENOLCK << true << Locking::Refused;
        QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << true << Locking::Refused;
        QTest::newRow("ENOSYS") << ENOSYS << true << Locking::Refused;
        // With no archive in the folder the check must still find the refusal, and the last
        // comparison of the test makes sure that it leaves no archive behind.
        QTest::newRow("EINVAL, empty folder") << EINVAL << false << Locking::Refused;
        // Held by another copy right now: locks plainly work.
        QTest::newRow("EWOULDBLOCK") << EWOULDBLOCK << true << Locking::Works;
    }
    void refusedLocksAreFound() {
        QFETCH(int, error);
        QFETCH(bool, withArchive);
        QFETCH(Locking, expected);
        QTemporaryDir dir;
        if (withArchive)
            Archivio::append(dir.path(), named("Rossi"));
        // Armed after the archive is written, so the append has working locks and the count holds
        // the calls of the check alone.
        RefusedLocks refused(error);
        QCOMPARE(SharedFolder::check(dir.path()).locking, expected);
        // Shows that the answer came from trying a lock and not just from the name of the file
        // system.
        QVERIFY(g_flockCalls > 0);
        QCOMPARE(QFileInfo::exists(Archivio::pathIn(dir.path())), withArchive); // the probe creates nothing
    }

    // Staff read these texts, so the first is compared word for word. The name of the file system
    // goes between the brackets, and both notices must warn that two computers cannot write at the
    // same moment.
    void theNoticeSaysWhyTwoComputersMustTakeTurns() {
        const QString refused = SharedFolder::notice({Locking::Refused, QStringLiteral("cifs")});
        QCOMPARE(refused, QStringLiteral("La cartella dell'archivio (cifs) non permette di bloccare i file mentre si "
                                         "scrive: due computer non devono scrivere nell'archivio nello stesso "
                                         "momento, perché le modifiche dell'uno potrebbero cancellare quelle "
                                         "dell'altro. Salvate da un computer alla volta, oppure spostate l'archivio "
                                         "in una cartella condivisa che gestisce i blocchi."));
        const QString local = SharedFolder::notice({Locking::OnlyThisComputer, QStringLiteral("fuse.sshfs")});
        QVERIFY2(local.startsWith(QStringLiteral("La cartella dell'archivio (fuse.sshfs) blocca i file solo "
                                                 "all'interno di questo computer")),
                 qPrintable(local));
        QVERIFY(local.contains(QStringLiteral("due computer non devono scrivere nell'archivio nello stesso momento")));
    }

    // Where the lock is refused the program works on as before: every way of writing still writes.
    void theArchiveIsStillWrittenWhereLocksAreRefused() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        // Stays in force to the end of the test, so the rewrites, the backup and the restore meet
        // the refusal too.
        RefusedLocks refused(ENOLCK);
        QCOMPARE(Archivio::append(folder, named("Rossi")), 1);
        QCOMPARE(Archivio::append(folder, named("Bianchi")), 2);
        QVERIFY(g_flockCalls >= 2); // the lock was asked for, and its refusal let the save go on

        // Card 1 still holds what the caller last saw, so the new one is written. The next call
        // expects "Verdi" where "Bianchi" is stored and must report Changed and leave the card
        // alone, as the reading of card 2 confirms below.
        const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(folder, 1, named("Rossi"), named("Rossi Mario"));
        QCOMPARE(r.outcome, Archivio::Rewrite::Outcome::Written);
        QCOMPARE(Archivio::rewriteIfUnchanged(folder, 2, named("Verdi"), named("Neri")).outcome,
                 Archivio::Rewrite::Outcome::Changed);
        // The span from 2 to 2 is one card, so the function gets a count of 1 and index 0 stands
        // for card 2. It marks in changed what it has altered. A QCOMPARE failing inside returns
        // from the lambda, not from the test.
        QCOMPARE(Archivio::rewriteSpan(folder, 2, 2,
                                       [](TScheda* records, int count, bool, std::vector<bool>& changed) {
                                           QCOMPARE(count, 1);
                                           records[0].set(Campo::Tel, QStringLiteral("0"));
                                           changed[0] = true;
                                       }),
                 1);
        QCOMPARE(Archivio::readAt(folder, 1).get(Campo::Contatto), QStringLiteral("Rossi Mario"));
        QCOMPARE(Archivio::readAt(folder, 2).get(Campo::Contatto), QStringLiteral("Bianchi"));
        QCOMPARE(Archivio::readAt(folder, 2).get(Campo::Tel), QStringLiteral("0"));
        // Cards have a fixed size and nothing else is in the file: two appends make two sizes, and
        // the rewrites in place add nothing.
        QCOMPARE(QFileInfo(Archivio::pathIn(folder)).size(), 2 * TScheda::Size);

        // A copy, and a restore from it over a later card: the same as with locks.
        const QDateTime now(QDate(2021, 12, 15), QTime(9, 0));
        const Backup::Entry copy = Backup::make(folder, now);
        QVERIFY(copy.good);
        QCOMPARE(copy.cards(), 2);
        // Added after the copy was made, so the restore must take it away again: the file goes
        // from three cards back to two.
        QCOMPARE(Archivio::append(folder, named("Verdi")), 3);
        Backup::restore(folder, copy.path, now.addSecs(60));
        QCOMPARE(QFileInfo(Archivio::pathIn(folder)).size(), 2 * TScheda::Size);
        QCOMPARE(Archivio::readAt(folder, 1).get(Campo::Contatto), QStringLiteral("Rossi Mario"));
    }
};

QTEST_GUILESS_MAIN(SharedFolderTest)
#include "SharedFolder.moc"
