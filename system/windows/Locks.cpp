// Locks through LockFileEx, which hold between computers on SMB shares. Windows locks forbid others
// to read the bytes they cover, so the lock lies on one byte far past any archive's end.
#include "system/Locks.h"
#include "system/windows/Native.h"

namespace Sys {

namespace {
OVERLAPPED lockByte() {
    OVERLAPPED o{};
    o.Offset = 0;
    o.OffsetHigh = 0x7FFFFFFF;
    return o;
}
} // namespace

FileLock::FileLock(int fd) : m_fd(fd) {
    OVERLAPPED o = lockByte();
    LockFileEx(Native::handleOf(m_fd), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &o);
}

FileLock::~FileLock() {
    OVERLAPPED o = lockByte();
    UnlockFileEx(Native::handleOf(m_fd), 0, 1, 0, &o);
}

int tryLock(int fd) {
    const HANDLE h = Native::handleOf(fd);
    OVERLAPPED o = lockByte();
    if (!LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
        const DWORD error = GetLastError();
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : Native::errnoOf(error);
    }
    o = lockByte();
    UnlockFileEx(h, 0, 1, 0, &o);
    return 0;
}

} // namespace Sys
