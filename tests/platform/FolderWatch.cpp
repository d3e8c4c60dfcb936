// The watcher of the data folder, with a second real process writing there as another copy of the
// program does: what it tells for an append, a rewrite, a restore and the store, and that a burst of
// saves is told as one.
#include "platform/FolderWatch.h"

#include "archive/Archivio.h"
#include "store/Store.h"
#include "support/ChildProcess.h"
#include "support/RawRecord.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

TScheda named(const QByteArray& name) {
    const QByteArray record = Raw::record({{"Data", "20/12/2021"},
                                           {"Ora", "20:30"},
                                           {"Tipologia", "Cena"},
                                           {"Contatto", name},
                                           {"Cel", "4"},
                                           {"Ottemperata", Raw::No}});
    return TScheda::fromBytes(record.constData());
}

constexpr qint64 Size = TScheda::Size;

// Another copy of the program in a process of its own.
int inAnotherCopy(const std::function<void()>& work) {
    return inChild([&] {
        try {
            work();
            return 0;
        } catch (const ArchiveError&) {
            return 1;
        }
    });
}

} // namespace

class FolderWatchTest : public QObject {
    Q_OBJECT
private slots:
    void whatAnotherCopyDidIsTold() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        Archivio::append(folder, named("Uno"));
        FolderWatch watch(folder);
        // Here every word must come from the file-system notices: the timed look is stopped.
        for (QTimer* timer : watch.findChildren<QTimer*>())
            if (timer->interval() == FolderWatch::PollMs)
                timer->stop();
        QSignalSpy archive(&watch, &FolderWatch::archiveChanged);
        QSignalSpy store(&watch, &FolderWatch::storeChanged);

        // Two cards appended: the sizes before and after.
        QCOMPARE(inAnotherCopy([&] {
                     Archivio::append(folder, named("Due"));
                     Archivio::append(folder, named("Tre"));
                 }),
                 0);
        QVERIFY(archive.wait(5000));
        QCOMPARE(archive.takeFirst(), (QVariantList{Size, 3 * Size}));

        // A card rewritten in place: same size, still told.
        QCOMPARE(inAnotherCopy([&] { Archivio::rewriteAt(folder, 2, named("Due bis")); }), 0);
        QVERIFY(archive.wait(5000));
        QCOMPARE(archive.takeFirst(), (QVariantList{3 * Size, 3 * Size}));

        // Another file renamed over the archive (a restore), even a longer one: nothing read holds.
        QCOMPARE(inAnotherCopy([&] {
                     const QByteArray four = QByteArray(named("A").bytes(), int(Size)).repeated(4);
                     Raw::writeFile(folder + QStringLiteral("/nuovo"), four);
                     std::rename(QFile::encodeName(folder + QStringLiteral("/nuovo")).constData(),
                                 QFile::encodeName(Archivio::pathIn(folder)).constData());
                 }),
                 0);
        QVERIFY(archive.wait(5000));
        QCOMPARE(archive.takeFirst(), (QVariantList{qint64(-1), 4 * Size}));
        // And the file now under the name is watched in its turn.
        QCOMPARE(inAnotherCopy([&] { Archivio::append(folder, named("Cinque")); }), 0);
        QVERIFY(archive.wait(5000));
        QCOMPARE(archive.takeFirst(), (QVariantList{4 * Size, 5 * Size}));
        QCOMPARE(store.count(), 0);

        // The store: created, then changed.
        QCOMPARE(inAnotherCopy([&] { Raw::writeFile(Store::pathIn(folder), "uno"); }), 0);
        QVERIFY(store.wait(5000));
        QCOMPARE(inAnotherCopy([&] { Raw::writeFile(Store::pathIn(folder), "uno e due"); }), 0);
        QVERIFY(store.wait(5000));
        QCOMPARE(archive.count(), 0);
    }

    // Ten saves in a row by the other copy: the windows read the archive once or twice, not ten times.
    void aBurstIsToldAsOne() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        Archivio::openOnly(folder);
        FolderWatch watch(folder);
        QSignalSpy archive(&watch, &FolderWatch::archiveChanged);
        QCOMPARE(inAnotherCopy([&] {
                     for (int i = 0; i < 10; ++i)
                         Archivio::append(folder, named("Cliente"));
                 }),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(!archive.isEmpty() && archive.last().at(1).toLongLong() == 10 * Size, 5000);
        QTest::qWait(FolderWatch::SettleMs * 2);
        QVERIFY2(archive.count() <= 2, qPrintable(QString::number(archive.count())));
    }

    // A share that sends no notices is still followed, by the look every two seconds.
    void withoutNoticesTheLookFindsIt() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        Archivio::openOnly(folder);
        FolderWatch watch(folder);
        QSignalSpy archive(&watch, &FolderWatch::archiveChanged);
        // The watcher's notices are cut off: what is left is the timed look.
        QObject::disconnect(watch.findChild<QFileSystemWatcher*>(), nullptr, &watch, nullptr);
        QCOMPARE(inAnotherCopy([&] { Archivio::append(folder, named("Uno")); }), 0);
        QVERIFY(archive.wait(FolderWatch::PollMs + 2000));
        QCOMPARE(archive.takeFirst(), (QVariantList{qint64(0), Size}));
    }
};

QTEST_GUILESS_MAIN(FolderWatchTest)
#include "FolderWatch.moc"
