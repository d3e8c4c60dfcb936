#include "store/StoreStamp.h"

#include "store/Store.h"

#include "archive/PosixFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<StoreStamp> StoreStamp::of(const QString& folder) {
    const int fd = PosixFile::openRegular(Store::pathIn(folder), O_RDONLY); // never a pipe's endless wait
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    unsigned char header[28] = {};
    const bool read = ::fstat(fd, &st) == 0 && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    // Bytes 18 and 19 are 1 for a rollback journal, the only way this program writes the store: with
    // a write-ahead log the file and its counter stay as they were until a checkpoint.
    if (!read || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    StoreStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    stamp.counter = quint32(header[24]) << 24 | quint32(header[25]) << 16 | quint32(header[26]) << 8 | header[27];
    return stamp;
}
