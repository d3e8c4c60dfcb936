#include "archive/SharedFolder.h"
#include "archive/Archivio.h"
#include "archive/PosixFile.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

// A mount point in /proc/self/mountinfo writes space, tab, newline and backslash as \ooo.
QByteArray unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7') {
            out.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return out;
}

bool under(const QByteArray& path, const QByteArray& mountPoint) {
    if (mountPoint == "/")
        return true;
    return path == mountPoint || (path.startsWith(mountPoint) && path[mountPoint.size()] == '/');
}

struct Mount {
    QString type;
    QString options; // the mount's options, then the file system's
};

// The mount that holds path (the deepest one; among mounts of the same point, the last), preferring
// those of the device the file is on.
std::optional<Mount> mountOf(const QByteArray& path, dev_t device) {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    std::optional<Mount> best;
    qsizetype bestLength = -1;
    bool bestOnDevice = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 6 || dash < 6 || dash + 3 > fields.size())
            continue;
        const QByteArray point = unescaped(fields[4]);
        if (!under(path, point))
            continue;
        const bool onDevice = fields[2] == wanted;
        if ((bestOnDevice && !onDevice) || (bestOnDevice == onDevice && point.size() < bestLength))
            continue;
        best = Mount{QString::fromUtf8(fields[dash + 1]),
                     QString::fromUtf8(fields[5]) + QLatin1Char(',') + QString::fromUtf8(fields[dash + 3])};
        bestLength = point.size();
        bestOnDevice = onDevice;
    }
    return best;
}

// The file system's name from its magic number, where the mount table cannot be read.
QString typeOfMagic(long magic) {
    switch (static_cast<unsigned long>(magic) & 0xFFFFFFFFul) {
    case 0x6969:
        return QStringLiteral("nfs");
    case 0xFF534D42:
        return QStringLiteral("cifs");
    case 0xFE534D42:
        return QStringLiteral("smb3");
    case 0x65735546:
        return QStringLiteral("fuse");
    case 0x517B:
        return QStringLiteral("smbfs");
    default:
        return {};
    }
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
    // The archive when there is one (its lock is the one that matters), else the folder.
    const QByteArray archive = QFile::encodeName(Archivio::pathIn(folder));
    QByteArray probed = archive;
    PosixFile::Fd fd(::open(archive.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        probed = QFile::encodeName(folder);
        fd.reset(::open(probed.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (!fd.valid())
        return result; // nothing to probe: the archive's own opening says what is wrong

    struct stat st {};
    const bool known = ::fstat(fd.get(), &st) == 0;
    char resolved[PATH_MAX];
    const QByteArray real = ::realpath(probed.constData(), resolved) ? QByteArray(resolved) : probed;
    std::optional<Mount> mount = known ? mountOf(real, st.st_dev) : std::nullopt;
    if (mount) {
        result.fileSystem = mount->type;
    } else {
        struct statfs fs {};
        if (::fstatfs(fd.get(), &fs) == 0)
            result.fileSystem = typeOfMagic(long(fs.f_type));
    }

    // Shared, so a probe over NFS needs no write access; never waiting: a lock held by another copy
    // answers EWOULDBLOCK, which is itself proof that locks work.
    int error = 0;
    while (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (error == 0)
        ::flock(fd.get(), LOCK_UN);
    if (refusedBy(error)) {
        result.locking = Locking::Refused;
        return result;
    }
    result.locking = mount ? lockingOf(mount->type, mount->options) : lockingOf(result.fileSystem, QString());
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
