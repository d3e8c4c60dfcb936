#include "archive/SharedFolder.h"
#include "archive/Archivio.h"
#include "system/FolderProbe.h"

#include <QStringList>

#include <cerrno>

namespace SharedFolder {

namespace {

// FUSE file systems whose locks do reach the other computers (cluster file systems); every other
// fuse.* mount is taken as locking within this computer only, the kernel's FUSE default.
const QStringList kFuseLockingAcross = {QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.ceph-fuse")};

// FUSE file systems that lie on a local disk: nobody else writes there.
const QStringList kFuseLocal = {QStringLiteral("fuseblk"),        QStringLiteral("fuse.bindfs"),
                                QStringLiteral("fuse.mergerfs"),  QStringLiteral("fuse.encfs"),
                                QStringLiteral("fuse.gocryptfs"), QStringLiteral("fuse.fuse-overlayfs"),
                                QStringLiteral("fuse.lxcfs"),     QStringLiteral("fuse.portal")};

bool hasOption(const QStringList& options, const char* name) {
    return options.contains(QLatin1String(name));
}

} // namespace

bool refusedBy(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

Locking lockingOf(const QString& fileSystem, const QString& options) {
    const QStringList opts = options.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fileSystem == QLatin1String("nfs") || fileSystem == QLatin1String("nfs4")) {
        // The archive's lock is a flock: local_lock=flock keeps exactly those on this computer.
        return hasOption(opts, "nolock") || hasOption(opts, "local_lock=all") || hasOption(opts, "local_lock=flock")
                   ? Locking::OnlyThisComputer
                   : Locking::Works;
    }
    if (fileSystem == QLatin1String("cifs") || fileSystem == QLatin1String("smb3") ||
        fileSystem == QLatin1String("smbfs"))
        return hasOption(opts, "nobrl") ? Locking::OnlyThisComputer : Locking::Works;
    if (fileSystem == QLatin1String("fuse") || fileSystem.startsWith(QLatin1String("fuse."))) {
        if (kFuseLockingAcross.contains(fileSystem) || kFuseLocal.contains(fileSystem))
            return Locking::Works;
        return Locking::OnlyThisComputer;
    }
    return Locking::Works;
}

Check check(const QString& folder) {
    Check result;
    const Sys::FolderProbe probe = Sys::probeFolder(Archivio::pathIn(folder), folder);
    if (!probe.opened)
        return result; // nothing to probe: the archive's own opening says what is wrong
    result.fileSystem = probe.fileSystem;
    // A lock held by another copy answers EWOULDBLOCK, which is itself proof that locks work.
    if (refusedBy(probe.lockError)) {
        result.locking = Locking::Refused;
        return result;
    }
    result.locking = lockingOf(probe.fileSystem, probe.options.value_or(QString()));
    return result;
}

QString notice(const Check& check) {
    const QString named = check.fileSystem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(check.fileSystem);
    const QString why = QStringLiteral("due computer non devono scrivere nell'archivio nello stesso momento, perché "
                                       "le modifiche dell'uno potrebbero cancellare quelle dell'altro. Salvate da un "
                                       "computer alla volta, oppure spostate l'archivio in una cartella condivisa che "
                                       "gestisce i blocchi.");
    switch (check.locking) {
    case Locking::Works:
        return {};
    case Locking::Refused:
        return QStringLiteral("La cartella dell'archivio%1 non permette di bloccare i file mentre si scrive: ")
                   .arg(named) +
               why;
    case Locking::OnlyThisComputer:
        return QStringLiteral("La cartella dell'archivio%1 blocca i file solo all'interno di questo computer, non "
                              "verso gli altri computer che la usano: ")
                   .arg(named) +
               why;
    }
    return {};
}

} // namespace SharedFolder
