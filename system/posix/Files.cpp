// Files through POSIX. Every call goes to the C library by its own name: the fault tests stand in
// for some of them (close, pread, pwrite) to fail them on purpose.
#include "system/Files.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sys {

namespace {
qint64 nanoseconds(const struct timespec& t) {
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2'000'000'005.
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Info infoFrom(const struct stat& st) {
    Info info;
    if (S_ISREG(st.st_mode))
        info.kind = Kind::Regular;
    else if (S_ISDIR(st.st_mode))
        info.kind = Kind::Folder;
    else if (S_ISLNK(st.st_mode))
        info.kind = Kind::Link;
    else
        info.kind = Kind::Special;
    info.device = quint64(st.st_dev);
    info.inode = quint64(st.st_ino);
    info.size = qint64(st.st_size);
    info.modifiedNs = nanoseconds(st.st_mtim);
    info.changedNs = nanoseconds(st.st_ctim);
    // The mask drops the file type bits and keeps set-id and sticky: 0100644 becomes 0644.
    info.permissions = unsigned(st.st_mode & 07777);
    return info;
}
} // namespace

std::optional<Info> infoAt(const QString& path, Links links) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // Only lstat can report a link, so Kind::Link never comes out of a followed look.
    if ((links == Links::Kept ? ::lstat(name.constData(), &st) : ::stat(name.constData(), &st)) != 0)
        return std::nullopt;
    return infoFrom(st);
}

std::optional<Info> infoOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return infoFrom(st);
}

Kind kindAt(const QString& path) {
    const std::optional<Info> info = infoAt(path);
    // Reads the errno infoAt left, so no other call may come in between. ENOTDIR counts as absent,
    // as nothing can lie below a non-folder; a refusal such as EACCES leaves the kind unknown.
    if (!info)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Absent : Kind::Unknown;
    return info->kind;
}

int open(const QString& path, unsigned how, unsigned permissions) {
    int flags = O_CLOEXEC;
    // ReadOnly is 0 and has no bit to test, so it is what remains. ReadWrite | Create (6) gives
    // O_RDWR with O_CREAT.
    flags |= (how & ReadWrite) ? O_RDWR : (how & WriteOnly) ? O_WRONLY : O_RDONLY;
    if (how & Create)
        flags |= O_CREAT;
    if (how & Exclusive)
        flags |= O_EXCL;
    if (how & NoFollow)
        flags |= O_NOFOLLOW;
    if (how & NoWait)
        flags |= O_NONBLOCK;
    if (how & FolderOnly)
        flags |= O_DIRECTORY;
    const QByteArray name = QFile::encodeName(path);
    return (how & Create) ? ::open(name.constData(), flags, mode_t(permissions)) : ::open(name.constData(), flags);
}

void endNoWait(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

// Opened with O_NONBLOCK, checked with fstat, then made to block again.
int openRegular(const QString& path, unsigned how) {
    // Without NoWait, opening a pipe that has no writer would hang here, before its kind could be
    // checked.
    const int fd = open(path, how | NoWait);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Chosen before the close, which may change errno. If fstat itself failed, st is still
        // zeroed and the answer is ENODEV.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        ::close(fd);
        errno = error;
        return -1;
    }
    endNoWait(fd);
    return fd;
}

int close(int fd) {
    return ::close(fd);
}

qint64 readAt(int fd, void* into, qint64 size, qint64 offset) {
    // May return fewer bytes than asked, so a short count alone is no error.
    return qint64(::pread(fd, into, size_t(size), off_t(offset)));
}

qint64 writeAt(int fd, const void* from, qint64 size, qint64 offset) {
    return qint64(::pwrite(fd, from, size_t(size), off_t(offset)));
}

qint64 write(int fd, const void* from, qint64 size) {
    return qint64(::write(fd, from, size_t(size)));
}

bool truncate(int fd, qint64 size) {
    return ::ftruncate(fd, off_t(size)) == 0;
}

bool setPermissions(int fd, unsigned permissions) {
    return ::fchmod(fd, mode_t(permissions)) == 0;
}

bool mayWrite(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Closes the descriptor held before taking the new one, so fd must not be the one already held.
// The close's result is dropped here; close() reports it.
void Fd::reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool Fd::close() {
    const int fd = m_fd;
    // Cleared first, so the destructor cannot close the number again after the system has given it
    // to another file.
    m_fd = -1;
    // An empty guard counts as closed well. So does EINTR, since Linux has released the descriptor
    // by then and a retry could hit another file.
    return fd < 0 || ::close(fd) == 0 || errno == EINTR;
}

} // namespace Sys
