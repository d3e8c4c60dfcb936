// Durable writes through POSIX; fsync by its own name (the fault tests fail a folder's flush).
#include "system/Durable.h"
#include "system/Files.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sys {

bool flushData(int fd) {
    return ::fdatasync(fd) == 0;
}

bool flushAll(int fd) {
    return ::fsync(fd) == 0;
}

int syncFolder(const QString& folder) {
    // O_DIRECTORY makes the open fail on anything but a folder, and reading is enough for a flush.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // The errno is taken before the close, which may overwrite it.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

bool rename(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

int renameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel checks and renames in one step, so a file another program puts at the target
    // meanwhile is kept and EEXIST comes back.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL comes from a file system without the flag, ENOSYS from a kernel without the call. Any
    // other errno is a real answer, EEXIST included, and goes to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot refuse to replace: look first.
    struct stat st {};
    if (::stat(target.constData(), &st) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

bool remove(const QString& path) {
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool makeFolder(const QString& path) {
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0;
}

std::optional<QString> resolved(const QString& path) {
    // Given no buffer, realpath allocates one, which has to be freed once its text is copied.
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return std::nullopt;
    const QString found = QFile::decodeName(real);
    ::free(real);
    return found;
}

} // namespace Sys
