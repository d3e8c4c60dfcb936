#pragma once
// The database library's reads and writes through its own table of system calls, for the tests that
// make the disk answer badly under the store: while writeError holds an errno, every write fails
// with it; while readsToFailAt counts down, the read it reaches fails with an I/O error, and only
// that one (readsFailed counts those). arm() puts the stand-ins in place, once per test program.
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <sys/types.h>

namespace DatabaseSysCalls {

inline std::atomic<int> writeError{0};
inline std::atomic<int> readsToFailAt{0};
inline std::atomic<int> readsFailed{0};

namespace detail {
using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
using Write = ssize_t (*)(int, const void*, size_t);
using Pread = ssize_t (*)(int, void*, size_t, off_t);
inline Pwrite realPwrite = nullptr, realPwrite64 = nullptr;
inline Write realWrite = nullptr;
inline Pread realPread = nullptr, realPread64 = nullptr;

inline bool failWrite() {
    if (const int e = writeError) {
        errno = e;
        return true;
    }
    return false;
}
inline bool failRead() {
    const bool fail = readsToFailAt > 0 && --readsToFailAt == 0;
    readsFailed += fail;
    if (fail)
        errno = EIO;
    return fail;
}
inline ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    return failWrite() ? -1 : realPwrite(fd, buf, n, off);
}
inline ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    return failWrite() ? -1 : realPwrite64(fd, buf, n, off);
}
inline ssize_t write(int fd, const void* buf, size_t n) {
    return failWrite() ? -1 : realWrite(fd, buf, n);
}
inline ssize_t pread(int fd, void* buf, size_t n, off_t off) {
    return failRead() ? -1 : realPread(fd, buf, n, off);
}
inline ssize_t pread64(int fd, void* buf, size_t n, off_t off) {
    return failRead() ? -1 : realPread64(fd, buf, n, off);
}
template <typename Real, typename Ours> void swap(sqlite3_vfs* vfs, const char* name, Real& real, Ours ours) {
    real = reinterpret_cast<Real>(vfs->xGetSystemCall(vfs, name));
    if (real)
        vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(ours));
}
} // namespace detail

inline void arm() {
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    detail::swap(vfs, "pwrite", detail::realPwrite, &detail::pwrite);
    detail::swap(vfs, "pwrite64", detail::realPwrite64, &detail::pwrite64);
    detail::swap(vfs, "write", detail::realWrite, &detail::write);
    detail::swap(vfs, "pread", detail::realPread, &detail::pread);
    detail::swap(vfs, "pread64", detail::realPread64, &detail::pread64);
}

} // namespace DatabaseSysCalls
