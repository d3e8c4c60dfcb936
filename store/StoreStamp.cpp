#include "store/StoreStamp.h"

#include "store/Store.h"

#include "system/Files.h"

std::optional<StoreStamp> StoreStamp::of(const QString& folder) {
    const int fd = Sys::openRegular(Store::pathIn(folder), Sys::ReadOnly); // never a pipe's endless wait
    if (fd < 0)
        return std::nullopt;
    unsigned char header[28] = {};
    const std::optional<Sys::Info> st = Sys::infoOf(fd);
    const bool read = st && Sys::readAt(fd, header, sizeof header, 0) == qint64(sizeof header);
    Sys::close(fd);
    // Bytes 18 and 19 are 1 for a rollback journal, the only way this program writes the store: with
    // a write-ahead log the file and its counter stay as they were until a checkpoint.
    if (!read || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    StoreStamp stamp;
    stamp.device = st->device;
    stamp.inode = st->inode;
    stamp.size = st->size;
    stamp.modifiedNs = st->modifiedNs;
    stamp.changedNs = st->changedNs;
    stamp.counter = quint32(header[24]) << 24 | quint32(header[25]) << 16 | quint32(header[26]) << 8 | header[27];
    return stamp;
}
