// Locks through flock, by its own name (the fault tests make it refuse).
#include "system/Locks.h"

#include <cerrno>
#include <sys/file.h>

namespace Sys {

FileLock::FileLock(int fd) : m_fd(fd) {
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FileLock::~FileLock() {
    ::flock(m_fd, LOCK_UN);
}

int tryLock(int fd) {
    int error = 0;
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (error == 0)
        ::flock(fd, LOCK_UN);
    return error;
}

} // namespace Sys
