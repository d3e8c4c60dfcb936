// The shared-folder probe on Windows: the volume the archive lies on (a drive letter or a UNC
// share), its kind and file system's name, and a lock tried on the archive.
#include "system/FolderProbe.h"
#include "system/Files.h"
#include "system/Locks.h"
#include "system/windows/Native.h"

#include <QFileInfo>

namespace Sys {

FolderProbe probeFolder(const QString& archive, const QString& folder) {
    FolderProbe probe;
    Fd fd(open(archive, ReadOnly));
    if (!fd.valid() && kindAt(folder) != Kind::Folder)
        return probe;
    probe.opened = true;
    const std::wstring path = Native::wide(QFileInfo(fd.valid() ? archive : folder).absoluteFilePath());
    wchar_t root[MAX_PATH + 1] = {};
    if (GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) {
        probe.remote = GetDriveTypeW(root) == DRIVE_REMOTE || (root[0] == L'\\' && root[1] == L'\\');
        wchar_t name[MAX_PATH + 1] = {};
        if (GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1))
            probe.fileSystem = QString::fromWCharArray(name);
    }
    // A folder's handle takes no byte-range lock: only the archive is tried.
    if (fd.valid())
        probe.lockError = tryLock(fd.get());
    return probe;
}

} // namespace Sys
