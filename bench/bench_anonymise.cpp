// Anonymising the old cards of a generated archive, on a copy of it: the cards listed by the age
// rule, then erased in batches, each batch read again, written and flushed once under the archive's
// lock. The erase runs twice: on a copy beside the archive (the flushes reach its disk) and on a copy
// in memory (/dev/shm, where a flush costs nothing), which gives the work apart from the flushes.
// The target: 3 × the raw read plus one flush per 4 MB written. A third erase runs beside a store in
// which one old card in ten has a history: the store is written once before the first batch (the
// cards' entries marked, their personal values forgotten) and once after the last.
// Usage: bench_anonymise FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "customers/PersonalData.h"
#include "store/Connection.h"
#include "store/History.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>

namespace {
// A file copied and flushed, so that no write of the copy is left for the run's own flushes.
bool copyFlushed(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to) && flushedToDisk(to);
}

struct Run {
    double listMs = 1e300, eraseMs = 1e300;
    PersonalData::Outcome outcome;
};

// A store in folder where one old card in `every` has a history entry about its telephone.
bool storeBeside(const QString& folder, QDate today, int every) {
    QFile::remove(Store::pathIn(folder));
    Store store(folder, Store::Need::Write);
    if (!store.canWrite())
        return false;
    const std::vector<PersonalData::Listed> old = PersonalData::olderThan(folder, today, PersonalData::DefaultMonths);
    Sql::Transaction transaction(store.db());
    const QDateTime when(today, QTime(12, 0));
    for (size_t i = 0; i < old.size(); i += size_t(every))
        History::append(store.db(), old[i].position, old[i].card,
                        {{when, int(Campo::Tel), QStringLiteral("333 1234567"), QStringLiteral("347 7654321")}});
    transaction.commit();
    return true;
}

// Best of runs: the listing, then the erase of what it listed, each on a fresh copy in folder (with a
// store beside it where one old card in storeEvery has a history; none when 0).
Run anonymise(const QString& archive, const QString& folder, int runs, int storeEvery = 0) {
    const QDate today(2026, 12, 15);
    Run best;
    for (int run = 0; run < runs; ++run) {
        if (!copyFlushed(archive, Archivio::pathIn(folder)))
            return best;
        if (storeEvery > 0 && !storeBeside(folder, today, storeEvery))
            return best;
        PersonalData::Outcome outcome;
        QElapsedTimer t;
        t.start();
        const std::vector<PersonalData::Listed> old =
            PersonalData::olderThan(folder, today, PersonalData::DefaultMonths);
        best.listMs = std::min(best.listMs, t.nsecsElapsed() / 1e6);
        t.start();
        PersonalData::erase(folder, old, outcome, {}, PersonalData::Keep::Indexes);
        best.eraseMs = std::min(best.eraseMs, t.nsecsElapsed() / 1e6);
        best.outcome = std::move(outcome);
        returnFreeMemory();
    }
    QFile::remove(Archivio::pathIn(folder));
    QFile::remove(Store::pathIn(folder));
    return best;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    const QString archive = Archivio::pathIn(folder);
    QTemporaryDir onDisk(QDir(folder).filePath(QStringLiteral("anonymise-XXXXXX")));
    QTemporaryDir inMemory(QStringLiteral("/dev/shm/mensoria-anonymise-XXXXXX"));
    if (!onDisk.isValid())
        return 1;
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const double raw = rawReadMs(archive);

    // One flush of 4 MB written over a file on the same disk: the median of several.
    const QString probe = onDisk.filePath(QStringLiteral("flush"));
    std::vector<char> block(size_t(PersonalData::BatchBytes), 'x');
    std::vector<double> flushes;
    for (int i = 0; i < 9; ++i) {
        const double ms = writeFlushedMs(probe, block);
        if (ms < 0)
            return 1;
        flushes.push_back(ms);
    }
    std::sort(flushes.begin(), flushes.end());
    const double flushMs = flushes[flushes.size() / 2];

    const Run disk = anonymise(archive, onDisk.path(), 3);
    const double written = double(disk.outcome.erased) * TScheda::Size;
    const double batches = std::ceil(written / double(PersonalData::BatchBytes));
    const double budget = 3 * raw + batches * flushMs;
    report("anonymise-list", "anonymise: the old cards listed (before the question)", n, disk.listMs, raw, -1,
           QStringLiteral("%1 cards listed").arg(disk.outcome.erased + disk.outcome.skipped));
    report("anonymise", "anonymise: the listed cards erased in batches and flushed", n, disk.eraseMs, raw, peakRssMb(),
           QStringLiteral("%1 cards; budget 3 × raw + %2 flushes of 4 MB at %3 ms (median) = %4 ms (%5 × raw)")
               .arg(disk.outcome.erased)
               .arg(batches)
               .arg(flushMs, 0, 'f', 1)
               .arg(budget, 0, 'f', 0)
               .arg(budget / raw, 0, 'f', 2));
    const Run withStore = anonymise(archive, onDisk.path(), 3, 10);
    report("anonymise-store", "anonymise: the same erase beside a store (one old card in ten with a history)", n,
           withStore.eraseMs, raw, -1,
           QStringLiteral("%1 cards; their entries marked in the store in one write before the first batch")
               .arg(withStore.outcome.erased));
    if (inMemory.isValid()) {
        const Run memory = anonymise(archive, inMemory.path(), 3);
        report("anonymise-noflush", "anonymise: the same erase on a copy in memory (flushes cost nothing)", n,
               memory.eraseMs, raw, -1, QStringLiteral("the work apart from the flushes; target 3 × raw"));
    }
    return 0;
}
