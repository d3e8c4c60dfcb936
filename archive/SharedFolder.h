#pragma once
// Whether the archive's lock keeps two computers apart in the data folder.
//
// Every write to the archive takes an exclusive lock on it (system/Locks.h). On a local disk and on network shares
// mounted with locking (NFS, SMB) that lock is seen by every computer; some shares refuse locks
// outright ("not supported"), and others grant them but only among the programs of one computer
// (NFS mounted with nolock, SMB with nobrl, FUSE file systems such as sshfs). The program works on
// in both cases, as before, but two computers must not write at the same time there.
#include <QString>

namespace SharedFolder {

enum class Locking {
    Works,            // the lock is taken and honoured by every computer that uses the folder
    Refused,          // the file system refuses the lock
    OnlyThisComputer, // the lock is granted, but another computer does not see it
};

struct Check {
    Locking locking = Locking::Works;
    QString fileSystem; // as the system names it ("ext4", "nfs4", "fuse.sshfs"); empty when unknown
};

// Probes the folder: a non-blocking lock on the archive (or, when there is none yet, on the folder
// itself), then the type and options of the file system it lies on. Never waits for another
// program's lock, never creates or changes a file.
Check check(const QString& folder);

// What the file system's type and mount options say about locks seen by other computers
// (Works or OnlyThisComputer). options: the mount's and the file system's options, comma-separated.
Locking lockingOf(const QString& fileSystem, const QString& options);

// True when a failed flock's error means the file system does not lock at all.
bool refusedBy(int error);

// The sentence said to the user; empty when there is nothing to say (Works).
QString notice(const Check& check);

} // namespace SharedFolder
