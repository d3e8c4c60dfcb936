// A rename puts a file over another that is held open and locked (a restore does so with the
// archive's lock held): the name leads to the new file at once, and the holder's handle stays on the
// old one, so what it writes never reaches the new file and its look at the name tells it apart.
#include "support/RawRecord.h"
#include "system/Durable.h"
#include "system/Files.h"
#include "system/Locks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class RenamesTest : public QObject {
    Q_OBJECT
private slots:
    void overAFileHeldOpenAndLocked() {
        QTemporaryDir dir;
        const QString target = dir.filePath("Archivio_Prenotazioni.pro");
        const QString copy = dir.filePath(".Archivio_Prenotazioni.pro.ripristino");
        QVERIFY(Raw::writeFile(target, "vecchio"));
        Sys::Fd held(Sys::open(target, Sys::ReadWrite));
        QVERIFY(held.valid());
        std::optional<Sys::FileLock> lock;
        lock.emplace(held.get());
        const std::optional<Sys::Info> before = Sys::infoOf(held.get());
        QVERIFY(before);
        QVERIFY(Raw::writeFile(copy, "nuovo"));

        QVERIFY2(Sys::rename(copy, target), qPrintable(QString::number(errno)));
        QCOMPARE(Raw::readFile(target), QByteArray("nuovo"));
        QCOMPARE(Sys::kindAt(copy), Sys::Kind::Absent);
        const std::optional<Sys::Info> now = Sys::infoAt(target);
        QVERIFY(now);
        QVERIFY(now->inode != before->inode);

        QCOMPARE(Sys::writeAt(held.get(), "XYZ", 3, 0), qint64(3)); // the old file, no longer named
        lock.reset();
        QVERIFY(held.close());
        QCOMPARE(Raw::readFile(target), QByteArray("nuovo"));
    }

    // Refused: the file and whatever was at the name stay as they were.
    void refused() {
        QTemporaryDir dir;
        const QString file = dir.filePath("copia");
        QVERIFY(!Sys::rename(dir.filePath("assente"), file));
        QCOMPARE(errno, ENOENT);
        QCOMPARE(Sys::kindAt(file), Sys::Kind::Absent);

        const QString folder = dir.filePath("cartella");
        QVERIFY(QDir(dir.path()).mkdir("cartella"));
        QVERIFY(Raw::writeFile(file, "nuovo"));
        QVERIFY(!Sys::rename(file, folder));
        QCOMPARE(Sys::kindAt(folder), Sys::Kind::Folder);
        QCOMPARE(Raw::readFile(file), QByteArray("nuovo"));
    }
};

QTEST_GUILESS_MAIN(RenamesTest)
#include "Renames.moc"
