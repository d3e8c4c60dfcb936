// Scans of the archive core on generated archives: each time also as a ratio to the raw read.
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
    const double raw = rawReadMs(Archivio::pathIn(folder));
    report("raw sequential read (page cache)", n, raw, raw);
    report("scan, every card, nothing done", n, bestOf(3, [&] { Archivio::scan(folder, [](const TScheda&, int) {}); }), raw);
    int imminent = 0;
    report("imminent rule over all cards", n, bestOf(3, [&] {
               imminent = 0;
               Archivio::scan(folder, [&](const TScheda& c, int) { imminent += Rules::imminent(c, today); });
           }), raw);
    std::printf("  (%d imminent)\n", imminent);
    report("pending lines built", n, bestOf(3, [&] {
               QStringList lines;
               Archivio::scan(folder, [&](const TScheda& c, int) {
                   if (Rules::pending(c))
                       lines << SummaryLine(c);
               });
           }), raw);
    report("every card's summary line", n, bestOf(3, [&] {
               QStringList lines;
               lines.reserve(n);
               Archivio::scan(folder, [&](const TScheda& c, int) { lines << SummaryLine(c); });
           }), raw);
    return 0;
}
