#pragma once
// Whether a descriptor is open on the archive, for the stand-ins of the C library's calls that fail
// only the archive's reads, writes or closes.
#include <QByteArray>

#include <cstdio>
#include <unistd.h>

inline bool isArchiveFd(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = 0;
    return QByteArray(target).endsWith("/Archivio_Prenotazioni.pro");
}
