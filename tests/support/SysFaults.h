#pragma once
// System calls that fail on the archive file when a test asks: a read that stops part way with an
// I/O error, a close that reports one (as network file systems can), also only the close of a
// descriptor something was written through. Include it in one source file of a test program only:
// it stands in for the C library's close, pread and pwrite in that program, and passes every call
// through unchanged until a test arms a fault.
#include "support/ArchiveFd.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace SysFaults {

inline std::atomic<int> closesToFail{0};         // the next closes of the archive that fail
// The next closes of the archive that fail, counting only descriptors written through since they
// were opened: reads, scans and checks before a write close as ever.
inline std::atomic<int> writtenClosesToFail{0};
inline std::atomic<int> writtenFd{-1};           // the archive descriptor last written through while armed
inline std::atomic<long long> readableBytes{-1}; // reads of the archive past this offset fail (-1: none)

inline bool isArchive(int fd) {
    return isArchiveFd(fd);
}

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Failing closes and reads of the archive until the guard ends.
struct Guard {
    ~Guard() {
        closesToFail = 0;
        writtenClosesToFail = 0;
        writtenFd = -1;
        readableBytes = -1;
    }
};

} // namespace SysFaults

extern "C" int close(int fd) {
    static const auto realClose = SysFaults::real<int (*)(int)>("close");
    const bool written = SysFaults::writtenClosesToFail > 0 && fd >= 0 && SysFaults::writtenFd == fd;
    if (written || (SysFaults::closesToFail > 0 && SysFaults::isArchive(fd))) {
        --(written ? SysFaults::writtenClosesToFail : SysFaults::closesToFail);
        if (written)
            SysFaults::writtenFd = -1;
        realClose(fd); // the descriptor is gone, as after a real failing close
        errno = EIO;
        return -1;
    }
    if (fd >= 0 && SysFaults::writtenFd == fd)
        SysFaults::writtenFd = -1;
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

namespace SysFaults {
inline ssize_t notedWrite(const char* name, int fd, const void* buf, size_t count, off_t offset) {
    using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
    const auto realPwrite = real<Pwrite>(name);
    if (writtenClosesToFail > 0 && isArchive(fd))
        writtenFd = fd;
    return realPwrite(fd, buf, count, offset);
}
} // namespace SysFaults

extern "C" ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    return SysFaults::notedWrite("pwrite", fd, buf, count, offset);
}
extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return SysFaults::notedWrite("pwrite64", fd, buf, count, offset);
}

extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    return SysFaults::limitedRead("pread", fd, buf, count, offset);
}
extern "C" ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    return SysFaults::limitedRead("pread64", fd, buf, count, offset);
}
