// Scans of the archive core on generated archives, each also against the raw read of the same file.
// Usage: bench_core FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "archive/Rules.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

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
    report("core-all-lines", "every card's summary line built as a string, all kept", n, allMs, raw, peakRssMb());
    return 0;
}
