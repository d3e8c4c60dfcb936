#pragma once
// What the Windows implementations share: names as Windows takes them, the C library's descriptors
// over Windows handles, Windows's errors told as errno values, its times as nanoseconds since 1970.
#include <QDir>
#include <QString>

#include <cerrno>
#include <io.h>
#include <string>
#include <windows.h>

namespace Sys::Native {

inline std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

inline HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

int errnoOf(DWORD error);

// errno from the last Windows error; returns the value given, for "return failed(-1)".
template <typename T> T failed(T value) {
    errno = errnoOf(GetLastError());
    return value;
}

// FILETIME and the like count 100 ns since 1601.
inline qint64 unixNs(qint64 ticks) {
    return (ticks - 116444736000000000LL) * 100;
}
inline qint64 unixNs(const FILETIME& t) {
    return unixNs(qint64((quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime));
}

} // namespace Sys::Native
