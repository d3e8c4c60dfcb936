#pragma once
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The few system calls a benchmark makes itself, in a form for each system.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#include <cstdint>
#include <cstring>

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
// Windows' heap gives large blocks back when they are freed, and has nothing to trim.
inline void returnFreeMemory() {
#ifndef _WIN32
    malloc_trim(0);
#endif
}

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
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return long(counters.PeakWorkingSetSize / (1024 * 1024));
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
#endif
}

// The processor time this process has spent so far, user and system, in milliseconds.
inline double processorMs() {
#ifdef _WIN32
    FILETIME created, ended, system, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &system, &user))
        return 0;
    const auto ticks = [](const FILETIME& t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(system) + ticks(user)) / 1e4; // 100-ns ticks
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
#endif
}

// The resident memory now, in MB (not the peak: what a structure still holds).
inline double residentMb() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return double(counters.WorkingSetSize) / (1024.0 * 1024.0);
#else
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#endif
}

// Milliseconds to write `bytes` once into memory newly mapped from the system, the way large
// pieces are mapped (huge pages where the system gives them); 0 when the system refuses the memory.
inline double freshMemoryMs(size_t bytes) {
    QElapsedTimer timer;
#ifdef _WIN32
    void* mapped = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!mapped)
        return 0;
    timer.start();
    std::memset(mapped, 0x5A, bytes);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    VirtualFree(mapped, 0, MEM_RELEASE);
    return ms;
#else
    constexpr size_t kHuge = size_t(2) << 20;
    void* mapped = ::mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return 0;
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(mapped) + kHuge - 1) / kHuge * kHuge);
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    timer.start();
    std::memset(aligned, 0x5A, bytes);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    ::munmap(mapped, bytes + kHuge);
    return ms;
#endif
}

// The archive made visible in another folder without copying it: a symbolic link, or on Windows
// (where QFile::link makes a shortcut, which no program reads as the file) a hard link, or a copy
// where the disk has none.
inline bool linkArchive(const QString& from, const QString& to) {
#ifdef _WIN32
    if (CreateHardLinkW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()), nullptr))
        return true;
    return QFile::copy(from, to);
#else
    return QFile::link(from, to);
#endif
}

// `block` written over the start of the file at `path` (made when missing) and flushed to its disk:
// the milliseconds taken, or -1 when the file cannot be opened.
inline double writeFlushedMs(const QString& path, const std::vector<char>& block) {
    QElapsedTimer timer;
#ifdef _WIN32
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    timer.start();
    DWORD written = 0;
    if (WriteFile(file, block.data(), DWORD(block.size()), &written, nullptr) && written == block.size())
        FlushFileBuffers(file);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    CloseHandle(file);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    timer.start();
    if (::pwrite(fd, block.data(), block.size(), 0) == ssize_t(block.size()))
        ::fdatasync(fd);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    ::close(fd);
#endif
    return ms;
}

// What was written to the file at `path` flushed to its disk.
inline bool flushedToDisk(const QString& path) {
#ifdef _WIN32
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(file);
    CloseHandle(file);
    return ok;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
#endif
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
