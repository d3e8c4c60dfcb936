// Scans of the archive core on generated archives, each also against the raw read of the same file.
// Usage: bench_core FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "archive/Backup.h"
#include "archive/Rules.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    const QDate today(2026, 12, 15);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const int runs = runsFor(n);
    const double raw = rawReadMs(Archivio::pathIn(folder));
    report("raw", "raw sequential read (page cache)", n, raw, raw);
    report("core-scan", "scan, every card, nothing done", n,
           bestOf(runs, [&] { Archivio::scan(folder, [](const TScheda&, int) {}); }), raw);
    int imminent = 0;
    const double imminentMs = bestOf(runs, [&] {
        imminent = 0;
        Archivio::scan(folder, [&](const TScheda& c, int) { imminent += Rules::imminent(c, today); });
    });
    report("core-imminent", "imminent rule over every card", n, imminentMs, raw, -1,
           QStringLiteral("%1 imminent").arg(imminent));
    int pending = 0;
    const double pendingMs = bestOf(runs, [&] {
        QStringList lines;
        Archivio::scan(folder, [&](const TScheda& c, int) {
            if (Rules::pending(c))
                lines << SummaryLine(c);
        });
        pending = int(lines.size());
    });
    report("core-pending-lines", "pending cards' summary lines built", n, pendingMs, raw, -1,
           QStringLiteral("%1 lines").arg(pending));
    const double allMs = bestOf(runs, [&] {
        QStringList lines;
        lines.reserve(n);
        Archivio::scan(folder, [&](const TScheda& c, int) { lines << SummaryLine(c); });
    });
    report("core-all-lines", "every card's summary line built", n, allMs, raw, peakRssMb());

    // A backup: the whole archive compressed, flushed, renamed and read back to be checked (written to
    // a folder of its own, so that the archive's Backup folder is left alone), then the check alone.
    QTemporaryDir target;
    Backup::Entry copy;
    int round = 0;
    const double copyMs =
        bestOf(runs, [&] { copy = Backup::copyTo(folder, target.path(), QDateTime(today, QTime(8, 0, round++))); });
    const double archiveMb = double(QFileInfo(Archivio::pathIn(folder)).size()) / 1e6;
    report("backup-copy", "backup written, flushed and checked", n, copyMs, raw, -1,
           QStringLiteral("%1 MB from %2 MB (%3 %)")
               .arg(double(copy.fileSize) / 1e6, 0, 'f', 1)
               .arg(archiveMb, 0, 'f', 1)
               .arg(100.0 * double(copy.fileSize) / 1e6 / archiveMb, 0, 'f', 1));
    const double checkMs = bestOf(runs, [&] { Backup::inspect(copy.path, true); });
    report("backup-check", "backup read back and checked", n, checkMs, raw, peakRssMb());
    return 0;
}
