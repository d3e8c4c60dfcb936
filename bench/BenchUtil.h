#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

// Best of `runs` wall-clock times, in milliseconds.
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

// The physical floor: reading the whole file sequentially, from the page cache, in large blocks.
inline double rawReadMs(const QString& path) {
    return bestOf(5, [&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        std::vector<char> buffer(1 << 20);
        while (f.read(buffer.data(), qint64(buffer.size())) > 0) {
        }
    });
}

inline long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

inline void report(const char* what, int n, double ms, double floorMs, long peakMb = -1) {
    std::printf("%-44s N=%-7d %9.1f ms  %6.2fx raw", what, n, ms, ms / floorMs);
    if (peakMb >= 0)
        std::printf("  peak %ld MB", peakMb);
    std::printf("\n");
    std::fflush(stdout);
}
