#pragma once
// System calls that fail on the archive file when a test asks: a read that stops part way with an
// I/O error, a close that reports one (as network file systems can). Include it in one source file
// of a test program only: it stands in for the C library's close and pread in that program, and
// passes every call through unchanged until a test arms a fault.
#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace SysFaults {

inline std::atomic<int> closesToFail{0};         // the next closes of the archive that fail
inline std::atomic<long long> readableBytes{-1}; // reads of the archive past this offset fail (-1: none)

inline bool isArchive(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    return QByteArray(target).endsWith("/Archivio_Prenotazioni.pro");
}

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Failing closes and reads of the archive until the guard ends.
struct Guard {
    ~Guard() {
        closesToFail = 0;
        readableBytes = -1;
    }
};

} // namespace SysFaults

extern "C" int close(int fd) {
    static const auto realClose = SysFaults::real<int (*)(int)>("close");
    if (SysFaults::closesToFail > 0 && SysFaults::isArchive(fd)) {
        --SysFaults::closesToFail;
        realClose(fd); // the descriptor is gone, as after a real failing close
        errno = EIO;
        return -1;
    }
    return realClose(fd);
}

namespace SysFaults {
inline ssize_t limitedRead(const char* name, int fd, void* buf, size_t count, off_t offset) {
    using Pread = ssize_t (*)(int, void*, size_t, off_t);
    const auto realPread = real<Pread>(name);
    const long long limit = readableBytes;
    if (limit >= 0 && isArchive(fd)) {
        if (offset >= limit) {
            errno = EIO;
            return -1;
        }
        if (offset + (long long)count > limit)
            count = size_t(limit - offset);
    }
    return realPread(fd, buf, count, offset);
}
} // namespace SysFaults

extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    return SysFaults::limitedRead("pread", fd, buf, count, offset);
}
extern "C" ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    return SysFaults::limitedRead("pread64", fd, buf, count, offset);
}
