#pragma once
// Files as the operating system keeps them: opening by name, descriptors, positioned reads and
// writes, and what the system tells of a file without reading it (its kind, identity, size, times).
//
// A descriptor is an int everywhere (on Windows the C library's, over the system's handle), and a
// call that fails answers as POSIX does: -1 or false, the reason in errno, so that every caller
// reads and tells its errors in one way on every system.
#include <QString>

#include <optional>

namespace Sys {

// The reason for an errno value, in Italian for the errors files meet (else the system's words).
QString systemReason(int error);

// What lies at a name. Link only where a link is looked at itself (Links::Kept).
enum class Kind { Absent, Regular, Folder, Special, Unknown, Link };

// A file as the system describes it: which file it is (the volume and the file's number on it:
// device and inode, or volume serial and file index), its size, its times, its permission bits.
// Two looks with equal identity and times saw the same file, unchanged as far as the system tells.
struct Info {
    Kind kind = Kind::Absent;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // the last write of the contents, in nanoseconds since 1970
    qint64 changedNs = 0;  // the last change of the file or of what the system keeps about it
    unsigned permissions = 0; // as POSIX writes them (0644); Windows: 0444 when read-only, else 0666
};

enum class Links { Followed, Kept };

// The file at a name, without opening it for reading; nothing (errno: ENOENT when nothing is there).
std::optional<Info> infoAt(const QString& path, Links links = Links::Followed);
// The file an open descriptor is on.
std::optional<Info> infoOf(int fd);

// What lies at a name, looked at without opening it: opening a pipe or a device by name may wait for
// ever, and reading one never ends.
Kind kindAt(const QString& path);

// How a name is opened; descriptors are never passed on to programs started later.
enum Open : unsigned {
    ReadOnly = 0,
    WriteOnly = 1,
    ReadWrite = 2,
    Create = 4,     // made when missing, with the permissions given (less the user's mask)
    Exclusive = 8,  // with Create: only a new file, never one that another made meanwhile
    NoFollow = 16,  // a link at the name itself is not followed (opening fails)
    NoWait = 32,    // returns at once where an ordinary open waits (a pipe with nobody writing)
    FolderOnly = 64 // only a folder (opened to be probed)
};
int open(const QString& path, unsigned how, unsigned permissions = 0666);
// After an open with NoWait: reads and writes wait again as on any file.
void endNoWait(int fd);

// Opens an existing regular file without waiting on whatever else may lie at its name, checked once
// open. -1 otherwise, with errno (EISDIR for a folder, ENODEV for a pipe, a device or a socket).
int openRegular(const QString& path, unsigned how);

// 0, or -1 with errno; the descriptor is gone either way.
int close(int fd);

// Reads or writes at an offset, leaving nothing else of the descriptor changed; how many bytes, 0
// at the end of the file, -1 with errno.
qint64 readAt(int fd, void* into, qint64 size, qint64 offset);
qint64 writeAt(int fd, const void* from, qint64 size, qint64 offset);
// Writes at the descriptor's own position.
qint64 write(int fd, const void* from, qint64 size);
bool truncate(int fd, qint64 size);

// The permission bits of an open file (the restored archive keeps the ones it had).
bool setPermissions(int fd, unsigned permissions);
// Whether this user may write the file at a name (its permissions, read-only flags, the folder's
// rules), asked without opening it.
bool mayWrite(const QString& path);

// A descriptor closed at the end of its scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1);
    // Closes now and tells whether the close itself went well (a late write error shows here).
    bool close();

private:
    int m_fd = -1;
};

} // namespace Sys
