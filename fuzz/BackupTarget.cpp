// Fuzz target over a copy of the archive as found on the disk: any bytes under a copy's name are read
// through and judged, never trusted. A copy judged good holds whole records.
#include "backup/Backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Archivio_Prenotazioni-2021-12-15-120000.pro.gz"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const Backup::Entry entry = Backup::inspect(path, true);
    check(entry.checked);
    check(entry.good == entry.problem.isEmpty());
    if (entry.good)
        check(entry.bytes % TScheda::Size == 0);
    return 0;
}
