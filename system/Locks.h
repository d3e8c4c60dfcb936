#pragma once
// Locks on open files that keep two programs apart, on this computer and on the others that share
// the folder where the file system lets them. A lock belongs to one opening: two opens of a file in
// one program exclude each other as two programs do.
//
// POSIX: flock on the whole file. Windows: LockFileEx on one byte far past any data, so that a lock
// never stops another program reading the file (Windows locks forbid reads of the bytes they hold).

namespace Sys {

// An exclusive lock on an open file for the guard's life, waited for as long as another holds it.
class FileLock {
public:
    explicit FileLock(int fd);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// A shared lock tried without waiting and let go again: 0 when granted, else the errno (EWOULDBLOCK
// when another program holds the file's lock, which itself shows that locks work there).
int tryLock(int fd);

} // namespace Sys
