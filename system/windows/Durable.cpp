// Durable writes through Windows: FlushFileBuffers, and renames written through to the disk
// (MOVEFILE_WRITE_THROUGH), so that a folder needs no flush of its own. ReplaceFileW is not used: it
// keeps the replaced file's identity, where a replaced archive must show as another file.
#include "system/Durable.h"
#include "system/Files.h"
#include "system/windows/Native.h"

namespace Sys {

using Native::failed;
using Native::wide;

bool flushData(int fd) {
    return FlushFileBuffers(Native::handleOf(fd)) || failed(false);
}

bool flushAll(int fd) {
    return flushData(fd);
}

int syncFolder(const QString&) {
    return 0;
}

bool rename(const QString& from, const QString& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failed(false);
}

int renameNoReplace(const QString& from, const QString& to) {
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return 0;
    return Native::errnoOf(GetLastError());
}

bool remove(const QString& path) {
    return DeleteFileW(wide(path).c_str()) || failed(false);
}

bool makeFolder(const QString& path) {
    return CreateDirectoryW(wide(path).c_str(), nullptr) || failed(false);
}

std::optional<QString> resolved(const QString& path) {
    const HANDLE h = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed(std::optional<QString>());
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(h, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    if (length >= name.size()) {
        name.resize(length + 1);
        length = GetFinalPathNameByHandleW(h, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    }
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (length == 0 || length >= name.size()) {
        errno = Native::errnoOf(error);
        return std::nullopt;
    }
    QString found = QString::fromWCharArray(name.data(), int(length));
    if (found.startsWith(QLatin1String("\\\\?\\UNC\\")))
        found = QLatin1String("\\\\") + found.mid(8);
    else if (found.startsWith(QLatin1String("\\\\?\\")))
        found = found.mid(4);
    return QDir::fromNativeSeparators(found);
}

} // namespace Sys
