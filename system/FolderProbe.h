#pragma once
// What the system tells about the folder of a shared archive: the file system it lies on, the
// options it was mounted with, and whether it grants a lock at all. Never waits for another
// program's lock, never creates or changes a file.
#include <QString>

#include <optional>

namespace Sys {

struct FolderProbe {
    bool opened = false; // the archive (or, when there is none yet, the folder) could be looked at
    QString fileSystem;  // as the system names it ("ext4", "nfs4", "fuse.sshfs", "NTFS"); empty when unknown
    // The mount's options then the file system's, comma-separated, when the mount table names them.
    std::optional<QString> options;
    bool remote = false; // Windows: a network drive or a UNC path
    int lockError = 0;   // Sys::tryLock's answer on the archive or the folder
};

FolderProbe probeFolder(const QString& archive, const QString& folder);

} // namespace Sys
