#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

// Best of `runs` wall-clock times, in milliseconds. Other work on the machine only ever adds time,
// so the smallest figure is the one closest to what the code itself costs.
inline double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Runs: fewer for the large archives, where one run already takes a good part of a second.
inline int runsFor(int cards, int small = 7, int large = 3) { return cards > 150000 ? large : small; }

// Gives the memory freed by the previous run back to the system, so that every run of a window
// starts as its first opening in the program does, with memory the system has yet to hand out.
// (Otherwise a later run may reuse what an earlier one freed, and small archives, whose memory the
// allocator keeps, would look faster than large ones, whose memory it returns.)
inline void returnFreeMemory() { malloc_trim(0); }

// The physical floor: reading the whole file sequentially, from the page cache, in large blocks.
inline double rawReadMs(const QString& path) {
    return bestOf(7, [&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        std::vector<char> buffer(1 << 20);
        while (f.read(buffer.data(), qint64(buffer.size())) > 0) {
        }
    });
}

// The process's peak resident memory so far, in MB.
inline long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// One result as a tab-separated line, for scripts/bench to gather:
//   key  label  N  ms  raw-read-ms  peak-MB (or -)  note
// The ratio to the raw read is ms / raw-read-ms, both measured in the same process.
inline void report(const char* key, const char* label, int n, double ms, double rawMs, long peakMb = -1,
                   const QString& note = QString()) {
    std::printf("%s\t%s\t%d\t%.2f\t%.2f\t", key, label, n, ms, rawMs);
    if (peakMb >= 0)
        std::printf("%ld", peakMb);
    else
        std::printf("-");
    std::printf("\t%s\n", note.toUtf8().constData());
    std::fflush(stdout);
}
