// Files through Windows: CreateFileW sharing reads, writes and renames with other programs, as a
// POSIX file is shared; descriptors are the C library's over the handles; identity from
// GetFileInformationByHandle (the volume's serial number and the file's index).
#include "system/Files.h"
#include "system/windows/Native.h"

#include <cstring>
#include <fcntl.h>
#include <optional>

namespace Sys {

using Native::failed;
using Native::handleOf;
using Native::wide;

namespace Native {
// Callers branch on the few errno values made here, so moving a code between groups changes
// behaviour: kindAt takes ENOENT and ENOTDIR as proof that nothing is there. A code not listed
// becomes EIO, which kindAt tells as Unknown.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: // open in another program that shares nothing (a spreadsheet)
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    // The name stays taken until the last handle on the file closes, so it is told as refused, not
    // as absent.
    case ERROR_DELETE_PENDING:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return EOPNOTSUPP;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}
} // namespace Native

namespace {
// Sharing deletion is what lets a file be renamed or replaced while a handle opened here is still
// on it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reparse points serve other purposes than links, so the tag decides: symbolic links and mount
// points (junctions among them) count. The handle must have been opened with
// FILE_FLAG_OPEN_REPARSE_POINT, else it is on the link's target and the answer is false.
bool isLinkTag(HANDLE h) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) &&
           (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

std::optional<Info> infoOfHandle(HANDLE h, bool linkKept) {
    Info info;
    // GetFileType returns FILE_TYPE_UNKNOWN both for a failure and for a type it does not know;
    // only the last error tells them apart, so an older error has to be cleared first.
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(h);
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR)
            return failed(std::optional<Info>());
        info.kind = Kind::Special; // a pipe, a console, a device
        info.permissions = 0666;
        return info;
    }
    BY_HANDLE_FILE_INFORMATION fi{};
    if (!GetFileInformationByHandle(h, &fi))
        return failed(std::optional<Info>());
    const bool folder = fi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    info.kind = linkKept && isLinkTag(h) ? Kind::Link : folder ? Kind::Folder : Kind::Regular;
    info.device = fi.dwVolumeSerialNumber;
    // The index comes in two halves: high 1 and low 2 make 0x100000002.
    info.inode = (quint64(fi.nFileIndexHigh) << 32) | fi.nFileIndexLow;
    info.size = qint64((quint64(fi.nFileSizeHigh) << 32) | fi.nFileSizeLow);
    info.modifiedNs = Native::unixNs(fi.ftLastWriteTime);
    FILE_BASIC_INFO basic{};
    // The first query has no change time, so a second one asks for it. If that fails, the time of
    // the last write stands in and the rest of the answer is kept.
    info.changedNs = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)
                         ? Native::unixNs(qint64(basic.ChangeTime.QuadPart))
                         : info.modifiedNs;
    // The mode is made up from the read-only attribute alone; access lists are not asked. A folder
    // gets 0777 whatever its attribute, because on a folder it does not stop files being made
    // inside.
    info.permissions = folder ? 0777 : (fi.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return info;
}

// A file another program holds without sharing even its attributes: what the folder's listing says.
std::optional<Info> infoFromListing(const QString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data))
        return failed(std::optional<Info>());
    // The listing gives neither volume nor file index, so device and inode are left as Info sets
    // them: do not compare files by an answer from here.
    Info info;
    const bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    info.kind = folder ? Kind::Folder : Kind::Regular;
    info.size = qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    info.modifiedNs = Native::unixNs(data.ftLastWriteTime);
    info.changedNs = info.modifiedNs;
    info.permissions = folder ? 0777 : (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return info;
}

bool isFolder(const QString& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // The failure value has every bit set, the folder bit too, so it must be ruled out before the
    // bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

std::optional<Info> infoAt(const QString& path, Links links) {
    const bool kept = links == Links::Kept;
    // FILE_FLAG_BACKUP_SEMANTICS is needed for a folder to open at all. With links kept, the
    // handle is on the link itself, which isLinkTag relies on.
    const HANDLE h = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | (kept ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED)
            return infoFromListing(path);
        errno = Native::errnoOf(error);
        return std::nullopt;
    }
    const std::optional<Info> info = infoOfHandle(h, kept);
    // The errno of a failed infoOfHandle is carried over the closing of the handle, so that the
    // caller sees the first cause.
    const int error = errno;
    CloseHandle(h);
    errno = error;
    return info;
}

std::optional<Info> infoOf(int fd) {
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    return infoOfHandle(h, false);
}

Kind kindAt(const QString& path) {
    const std::optional<Info> info = infoAt(path);
    // Only a missing path is Absent. A refusal or a failing disk gives Unknown, so that a name is
    // not taken for free when it could not be looked at.
    if (!info)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Absent : Kind::Unknown;
    return info->kind;
}

// Returns a descriptor that owns the handle, or -1 with errno set. The unnamed third argument has
// no effect here.
int open(const QString& path, unsigned how, unsigned) {
    DWORD access = (how & ReadWrite) ? GENERIC_READ | GENERIC_WRITE : (how & WriteOnly) ? GENERIC_WRITE : GENERIC_READ;
    // Create alone opens an existing file with its contents untouched. With Exclusive an existing
    // file fails as EEXIST; Exclusive without Create changes nothing.
    const DWORD disposition = (how & Create) ? ((how & Exclusive) ? CREATE_NEW : OPEN_ALWAYS) : OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (how & FolderOnly) {
        flags |= FILE_FLAG_BACKUP_SEMANTICS;
        access = FILE_READ_ATTRIBUTES;
    }
    // The link itself is opened, not its target, so that the check below can recognise it and
    // refuse with ELOOP.
    if (how & NoFollow)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const HANDLE h = CreateFileW(wide(path).c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Read before isFolder, whose own Windows call may overwrite it.
        const DWORD error = GetLastError();
        // A folder opened as a file answers "access denied": said as POSIX says it.
        errno = error == ERROR_ACCESS_DENIED && !(how & FolderOnly) && isFolder(path) ? EISDIR : Native::errnoOf(error);
        return -1;
    }
    // FILE_FLAG_BACKUP_SEMANTICS admits folders but does not demand one, so FolderOnly has to look
    // at what was opened. A link is tested first: a link to a folder, opened with both flags,
    // gives ELOOP and not ENOTDIR.
    if (((how & NoFollow) && isLinkTag(h)) || (how & FolderOnly)) {
        const std::optional<Info> info = infoOfHandle(h, true);
        const int refused = !info ? EIO : info->kind == Kind::Link ? ELOOP : ((how & FolderOnly) && info->kind != Kind::Folder) ? ENOTDIR : 0;
        if (refused != 0) {
            CloseHandle(h);
            errno = refused;
            return -1;
        }
    }
    // On success the descriptor takes over the handle, and _close ends both; CloseHandle is right
    // only up to here or when this call fails.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | ((how & (ReadWrite | WriteOnly)) ? 0 : _O_RDONLY));
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

void endNoWait(int) {} // a Windows open never waits for a writer

int openRegular(const QString& path, unsigned how) {
    const int fd = open(path, how & ~unsigned(NoWait));
    if (fd < 0)
        return -1;
    // Asked of the descriptor, not of the path, so that the file checked is the very one opened
    // even if the name changes hands meanwhile.
    const std::optional<Info> info = infoOf(fd);
    if (!info || info->kind != Kind::Regular) {
        const int error = info && info->kind == Kind::Folder ? EISDIR : ENODEV;
        _close(fd);
        // Set after _close, which may change errno itself.
        errno = error;
        return -1;
    }
    return fd;
}

int close(int fd) {
    return _close(fd);
}

namespace {
// Windows takes the count as 32 bits: uncut, a request of 4 GiB would become 0 and look like the
// end of the file. A larger request is done in part, so callers must go by the count returned.
constexpr qint64 kLargestTransfer = qint64(1) << 30;

// Splits the offset into its halves: 5 GiB (0x140000000) gives Offset 0x40000000 and OffsetHigh 1.
OVERLAPPED at(qint64 offset) {
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}
} // namespace

qint64 readAt(int fd, void* into, qint64 size, qint64 offset) {
    OVERLAPPED o = at(offset);
    DWORD got = 0;
    // With an offset given, reading at or past the end is an error to Windows; it is turned into 0
    // bytes, as POSIX has it.
    if (!ReadFile(handleOf(fd), into, DWORD(std::min(size, kLargestTransfer)), &got, &o))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : failed(qint64(-1));
    return qint64(got);
}

qint64 writeAt(int fd, const void* from, qint64 size, qint64 offset) {
    OVERLAPPED o = at(offset);
    DWORD put = 0;
    if (!WriteFile(handleOf(fd), from, DWORD(std::min(size, kLargestTransfer)), &put, &o))
        return failed(qint64(-1));
    return qint64(put);
}

// Writes at the handle's own file pointer. On handles opened as above readAt and writeAt move that
// pointer too, so the order of calls decides where this lands.
qint64 write(int fd, const void* from, qint64 size) {
    DWORD put = 0;
    if (!WriteFile(handleOf(fd), from, DWORD(std::min(size, kLargestTransfer)), &put, nullptr))
        return failed(qint64(-1));
    return qint64(put);
}

bool truncate(int fd, qint64 size) {
    FILE_END_OF_FILE_INFO end{};
    // The end is set directly, without moving the file pointer as SetEndOfFile would require. A
    // size beyond the present end makes the file longer.
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handleOf(fd), FileEndOfFileInfo, &end, sizeof end) || failed(false);
}

// Windows keeps permissions in access lists the program leaves as they are: a file made in a
// folder takes the folder's.
bool setPermissions(int, unsigned) {
    return true;
}

// Asked by opening for writing, so that a file another program holds (a spreadsheet open in it) is
// told as one that cannot be written.
bool mayWrite(const QString& path) {
    // OPEN_EXISTING makes and empties nothing: a missing file answers false with ENOENT, and an
    // existing one keeps its contents.
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed(false);
    CloseHandle(h);
    return true;
}

// The result of closing the old descriptor is dropped; call close first where a failure matters.
// The descriptor given must not be the one already held, which is closed here.
void Fd::reset(int fd) {
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = fd;
}

bool Fd::close() {
    const int fd = m_fd;
    // Forgotten before it is closed, so that a failed close is not tried again on a number that
    // may by then belong to another file. With nothing held the answer is true.
    m_fd = -1;
    return fd < 0 || _close(fd) == 0;
}

} // namespace Sys
