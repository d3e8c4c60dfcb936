// Durable writes through Windows: FlushFileBuffers, and renames written through to the disk
// (MOVEFILE_WRITE_THROUGH, or the renamed file flushed), so that a folder needs no flush of its own.
#include "system/Durable.h"
#include "system/Files.h"
#include "system/windows/Native.h"

#include <cstring>
#include <vector>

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

namespace {
// Declared by the headers only for newer targets than the program's.
const auto kFileRenameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);

// A rename as POSIX has it: it replaces a file others hold open (when they share its deletion, as
// every opening here does), and their handles stay on the file they opened. Windows 10 (1607) on
// NTFS; elsewhere false with the error that says so.
bool renamePosix(const std::wstring& from, const std::wstring& to) {
    HANDLE h = CreateFileW(from.c_str(), DELETE | GENERIC_WRITE | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->FileNameLength = DWORD(to.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, to.c_str(), info->FileNameLength);
    const bool renamed = SetFileInformationByHandle(h, kFileRenameInfoEx, info, DWORD(buffer.size()));
    const DWORD error = GetLastError();
    if (renamed)
        FlushFileBuffers(h); // the new name on the disk, as MOVEFILE_WRITE_THROUGH has it
    CloseHandle(h);
    SetLastError(error);
    return renamed;
}
} // namespace

// The archive is replaced while its lock is held, so while its handle is open: MoveFileExW refuses
// that, whatever the handle shares. A POSIX rename first; where the system has none (Windows before
// 10, FAT, network shares, Wine), MoveFileExW, and ReplaceFileW for a file held open, which moves the
// new file over it in one step and leaves the open handles on the old one.
bool rename(const QString& from, const QString& to) {
    const std::wstring source = wide(from), target = wide(to);
    if (renamePosix(source, target))
        return true;
    const DWORD posixError = GetLastError();
    if (posixError == ERROR_FILE_NOT_FOUND || posixError == ERROR_PATH_NOT_FOUND)
        return failed(false);
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD moveError = GetLastError();
    const DWORD held = GetFileAttributesW(target.c_str());
    if (moveError == ERROR_ACCESS_DENIED && held != INVALID_FILE_ATTRIBUTES && !(held & FILE_ATTRIBUTE_DIRECTORY) &&
        ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                     nullptr, nullptr))
        return true;
    errno = Native::errnoOf(moveError); // what the plain move said: the replacement's own errors say less
    return false;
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
