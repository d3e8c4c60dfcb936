// Following another computer's saves, on a generated archive, against the raw read of the same file in
// the same process.
//
// Usage: bench_watch FOLDER [SECONDS]
//   idle     the data folder's watcher left alone for SECONDS (10 unless given): the processor time
//            this process spent, as a share of one core and against one raw read of the archive
//   append   another copy appends one card: the watcher's word, then the new record read (what the
//            startup list and an open summary do), against reading the whole archive again
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "platform/FolderWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_watch FOLDER [SECONDS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    const QString path = Archivio::pathIn(folder);
    const int cards = int(QFileInfo(path).size() / TScheda::Size);
    const double raw = rawReadMs(path);

    // Idle: nothing changes; the watcher looks every two seconds.
    FolderWatch watch(folder);
    int told = 0;
    QObject::connect(&watch, &FolderWatch::archiveChanged, [&] { ++told; });
    const double cpuBefore = processorMs();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double idleCpu = processorMs() - cpuBefore;
    const double share = 100.0 * idleCpu / double(wall.elapsed());
    report("watch-idle", "watcher idle (processor ms in the whole wait)", cards, idleCpu, raw, -1,
           QStringLiteral("%1 s, %2 % of one core, %3 false alarms").arg(seconds).arg(share, 0, 'f', 4).arg(told));

    // Append: one card by "the other copy", then the new record read.
    const TScheda last = Archivio::readAt(folder, cards);
    const qint64 before = QFileInfo(path).size();
    Archivio::append(folder, last);
    QElapsedTimer noticed;
    noticed.start();
    qint64 previous = -2, now = 0;
    QObject::connect(&watch, &FolderWatch::archiveChanged, [&](qint64 p, qint64 n) {
        previous = p;
        now = n;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double noticeMs = noticed.nsecsElapsed() / 1e6;
    int read = 0;
    const double newOnly = bestOf(7, [&] {
        read = 0;
        Archivio::scanFrom(folder, int(previous / TScheda::Size) + 1, [&](const TScheda&, int) { ++read; });
    });
    const double whole = bestOf(runsFor(cards), [&] { Archivio::scan(folder, [](const TScheda&, int) {}); });
    report("watch-append-notice", "the other copy's append told", cards, noticeMs, raw, -1,
           QStringLiteral("sizes %1 -> %2 (before %3)").arg(previous).arg(now).arg(before));
    report("watch-append-new", "the new record read after it", cards, newOnly, raw, -1,
           QStringLiteral("%1 record(s) read").arg(read));
    report("watch-append-whole", "the whole archive read again instead", cards, whole, raw);
    // The archive back as it was, for the other benchmarks on the same folder.
    if (!QFile::resize(path, before))
        return 1;
    return 0;
}
