// The shared-folder probe on Linux: the mount table (/proc/self/mountinfo), the file system's magic
// number where the table cannot be read, and a non-blocking flock.
#include "system/FolderProbe.h"
#include "system/Files.h"
#include "system/Locks.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace Sys {

namespace {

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

FolderProbe probeFolder(const QString& archive, const QString& folder) {
    FolderProbe probe;
    // The archive when there is one (its lock is the one that matters), else the folder.
    QByteArray probed = QFile::encodeName(archive);
    Fd fd(open(archive, ReadOnly | NoWait));
    if (!fd.valid()) {
        probed = QFile::encodeName(folder);
        fd.reset(open(folder, ReadOnly | FolderOnly));
    }
    if (!fd.valid())
        return probe;
    probe.opened = true;

    struct stat st {};
    const bool known = ::fstat(fd.get(), &st) == 0;
    char real[PATH_MAX];
    const QByteArray path = ::realpath(probed.constData(), real) ? QByteArray(real) : probed;
    if (const std::optional<Mount> mount = known ? mountOf(path, st.st_dev) : std::nullopt) {
        probe.fileSystem = mount->type;
        probe.options = mount->options;
    } else {
        struct statfs fs {};
        if (::fstatfs(fd.get(), &fs) == 0)
            probe.fileSystem = typeOfMagic(long(fs.f_type));
    }
    // Shared, so a probe over NFS needs no write access.
    probe.lockError = tryLock(fd.get());
    return probe;
}

} // namespace Sys
