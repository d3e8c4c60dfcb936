// Writing, checking and restoring the copies of the archive.
#include "backup/Backup.h"
#include "archive/PosixFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>

using PosixFile::Fd;
using PosixFile::FileLock;
using PosixFile::syncFolder;
using PosixFile::systemReason;

namespace Backup {
namespace {

constexpr size_t kBlock = 1 << 20;
// The archive is mostly padding and repeated words: the fastest level already shrinks it about
// tenfold, and keeps the archive's lock short on a large archive.
constexpr int kLevel = 1;
const char* const kLockName = ".blocco";
const char* const kRestoreName = ".Archivio_Prenotazioni.pro.ripristino";

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    throw ArchiveError(QStringLiteral("%1 %2: %3").arg(what, shown(path), systemReason(error)));
}

// A copy being written lies under a hidden temporary name beside its final one.
QString temporaryName(const QString& finalName) {
    return QLatin1Char('.') + finalName + QStringLiteral(".tmp");
}

bool isTemporary(const QString& name) {
    return name.startsWith(QLatin1String(".Archivio_Prenotazioni-")) && name.endsWith(QLatin1String(".tmp"));
}

bool readAll(int fd, char* into, size_t want, qint64 offset, size_t& got) {
    got = 0;
    while (got < want) {
        ssize_t n = ::pread(fd, into + got, want - got, offset + qint64(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    return true;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Renames without replacing: a copy made in the same second as another moves on a second.
// Returns the final name used.
QString renameIntoPlace(const QString& folder, const QString& temp, QDateTime when) {
    const QByteArray from = QFile::encodeName(temp);
    for (int attempt = 0; attempt < 120; ++attempt, when = when.addSecs(1)) {
        const QString target = QDir(folder).filePath(fileNameFor(when));
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            fail(QStringLiteral("Impossibile rinominare"), temp, errno);
        // A file system that cannot refuse to replace: look first.
        struct stat st {};
        if (::stat(to.constData(), &st) == 0)
            continue;
        if (::rename(from.constData(), to.constData()) == 0)
            return target;
        fail(QStringLiteral("Impossibile rinominare"), temp, errno);
    }
    fail(QStringLiteral("Impossibile rinominare"), temp, EEXIST);
}

struct Inflated {
    bool good = false;
    QString problem;
    qint64 bytes = 0;
    quint32 crc = 0;
};

// Reads a gzip file through, handing each decompressed piece to sink (which may refuse it by
// returning false, ending the reading with the problem it set). A sound file ends exactly where its
// one gzip member ends and holds whole records.
Inflated inflateFile(int fd, const std::function<bool(const char*, size_t, QString&)>& sink) {
    Inflated r;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        r.problem = QStringLiteral("memoria insufficiente per la verifica");
        return r;
    }
    std::vector<char> in(kBlock), out(kBlock);
    uLong crc = crc32(0, nullptr, 0);
    qint64 offset = 0;
    bool first = true;
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        size_t got = 0;
        if (!readAll(fd, in.data(), in.size(), offset, got)) {
            r.problem = QStringLiteral("lettura non riuscita: %1").arg(systemReason(errno));
            inflateEnd(&z);
            return r;
        }
        if (got == 0) {
            r.problem = first ? QStringLiteral("file vuoto") : QStringLiteral("file troncato");
            inflateEnd(&z);
            return r;
        }
        if (first && (got < 2 || uchar(in[0]) != 0x1f || uchar(in[1]) != 0x8b)) {
            r.problem = QStringLiteral("non è un file gzip");
            inflateEnd(&z);
            return r;
        }
        first = false;
        offset += qint64(got);
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(got);
        while (z.avail_in > 0 && ret != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            ret = inflate(&z, Z_NO_FLUSH);
            if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
                r.problem = (z.msg && std::strstr(z.msg, "check"))
                                ? QStringLiteral("dati alterati (controllo CRC non superato)")
                                : QStringLiteral("dati compressi danneggiati");
                inflateEnd(&z);
                return r;
            }
            const size_t produced = out.size() - z.avail_out;
            if (produced > 0) {
                crc = crc32_z(crc, reinterpret_cast<const Bytef*>(out.data()), produced);
                r.bytes += qint64(produced);
                if (!sink(out.data(), produced, r.problem)) {
                    inflateEnd(&z);
                    return r;
                }
            }
        }
        if (ret == Z_STREAM_END) {
            // Anything after the one member is not ours.
            offset -= qint64(z.avail_in);
            char probe = 0;
            size_t more = 0;
            if (z.avail_in > 0 || (readAll(fd, &probe, 1, offset, more) && more > 0)) {
                r.problem = QStringLiteral("dati estranei in coda al file");
                inflateEnd(&z);
                return r;
            }
        }
    }
    inflateEnd(&z);
    r.crc = quint32(crc);
    if (r.bytes % TScheda::Size != 0) {
        r.problem = QStringLiteral("il contenuto non è fatto di schede intere");
        return r;
    }
    r.good = true;
    return r;
}

// A file under a temporary name, removed again unless kept (renamed into place).
class TempFile {
public:
    explicit TempFile(const QString& path, const QString& what) : m_path(path), m_name(QFile::encodeName(path)) {
        ::unlink(m_name.constData()); // a leftover of a run cut short
        m_fd.reset(::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!m_fd.valid())
            fail(what, path, errno);
    }
    ~TempFile() {
        if (!m_kept)
            ::unlink(m_name.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    int fd() const { return m_fd.get(); }
    const QString& path() const { return m_path; }
    const QByteArray& name() const { return m_name; }
    // Flushes and closes; false (with errno) when either failed.
    bool finish() { return ::fsync(m_fd.get()) == 0 && m_fd.close(); }
    void keep() { m_kept = true; }

private:
    QString m_path;
    QByteArray m_name;
    Fd m_fd;
    bool m_kept = false;
};

// --- what has been checked already in this run ----------------------------------------------------

struct CacheKey {
    qint64 size;
    qint64 mtimeNs;
    quint64 inode;
    bool operator==(const CacheKey&) const = default;
};

QMutex g_cacheMutex;
QHash<QString, std::pair<CacheKey, Entry>> g_cache;

std::optional<CacheKey> keyOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return CacheKey{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                    quint64(st.st_ino)};
}

// --- the Backup folder ----------------------------------------------------------------------------

// Makes sure the folder exists and is one, and holds its lock while alive. Leftovers of a copy cut
// short (the program killed while writing) are removed here, under the lock, where nobody writes them.
class FolderGuard {
public:
    explicit FolderGuard(const QString& folder) : m_folder(folder) {
        const QByteArray path = QFile::encodeName(folder);
        struct stat st {};
        if (::stat(path.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                throw ArchiveError(
                    QStringLiteral("%1 non è una cartella ma un file: spostarlo o rinominarlo.").arg(shown(folder)));
        } else if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST) {
            fail(QStringLiteral("Impossibile creare la cartella"), folder, errno);
        } else {
            syncFolder(QFileInfo(folder).absolutePath());
        }
        const QString lockPath = QDir(folder).filePath(QString::fromLatin1(kLockName));
        m_fd.reset(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (!m_fd.valid())
            fail(QStringLiteral("Impossibile scrivere nella cartella"), folder, errno);
        m_lock.emplace(m_fd.get());
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            if (isTemporary(name))
                QFile::remove(QDir(folder).filePath(name));
    }

private:
    QString m_folder;
    Fd m_fd;
    std::optional<FileLock> m_lock;
};

// The archive opened for reading under its exclusive lock: appends wait until it is released.
class LockedArchive {
public:
    explicit LockedArchive(const QString& dataFolder, bool mustExist = true) : m_path(Archivio::pathIn(dataFolder)) {
        m_fd.reset(::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC));
        if (!m_fd.valid()) {
            if (errno == ENOENT && !mustExist)
                return;
            fail(QStringLiteral("Impossibile leggere l'archivio"), m_path, errno);
        }
        m_lock.emplace(m_fd.get());
        struct stat st {};
        if (::fstat(m_fd.get(), &st) != 0)
            fail(QStringLiteral("Impossibile leggere l'archivio"), m_path, errno);
        if (!S_ISREG(st.st_mode))
            fail(QStringLiteral("Impossibile leggere l'archivio"), m_path, EISDIR);
        m_wholeBytes = (qint64(st.st_size) / TScheda::Size) * TScheda::Size; // a trailing fragment stays out
        m_mode = st.st_mode & 07777;
    }
    bool exists() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    qint64 wholeBytes() const { return m_wholeBytes; }
    const QString& path() const { return m_path; }
    mode_t mode() const { return m_mode; }

private:
    QString m_path;
    Fd m_fd;
    std::optional<FileLock> m_lock;
    qint64 m_wholeBytes = 0;
    mode_t m_mode = 0;
};

// A copy written and renamed into place, with what it was made from.
struct Written {
    QString path;
    QString folder;
    qint64 bytes = 0;
    quint32 crc = 0;
};

// Writes the locked archive's whole records as a gzip file in folder, flushes it and renames it into
// place. The check (confirm) comes after the archive's lock is released: appends need not wait for it.
Written writeCopy(const LockedArchive& archive, const QString& folder, const QDateTime& now,
                  const std::atomic<bool>* cancel) {
    TempFile out(QDir(folder).filePath(temporaryName(fileNameFor(now))), QStringLiteral("Impossibile creare la copia"));
    const QString& temp = out.path();

    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ArchiveError(QStringLiteral("Memoria insufficiente per la copia di sicurezza."));
    auto endDeflate = qScopeGuard([&] { deflateEnd(&z); });
    QByteArray storedName = QByteArrayLiteral("Archivio_Prenotazioni.pro");
    gz_header header{};
    header.name = reinterpret_cast<Bytef*>(storedName.data());
    header.time = uLong(now.toSecsSinceEpoch());
    header.os = 3;
    deflateSetHeader(&z, &header);

    std::vector<char> in(kBlock), outBuf(kBlock);
    uLong crc = crc32(0, nullptr, 0);
    qint64 offset = 0;
    for (;;) {
        if (cancel && cancel->load())
            throw Cancelled{};
        const size_t want = size_t(std::min<qint64>(qint64(in.size()), archive.wholeBytes() - offset));
        size_t got = 0;
        if (want > 0 && !readAll(archive.fd(), in.data(), want, offset, got))
            fail(QStringLiteral("Impossibile leggere l'archivio"), archive.path(), errno);
        if (got < want)
            throw ArchiveError(
                QStringLiteral("L'archivio %1 si è accorciato durante la copia.").arg(shown(archive.path())));
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(in.data()), got);
        offset += qint64(got);
        const bool last = offset == archive.wholeBytes();
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(got);
        int ret = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            z.avail_out = uInt(outBuf.size());
            ret = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (!writeAll(out.fd(), outBuf.data(), outBuf.size() - z.avail_out))
                fail(QStringLiteral("Impossibile scrivere la copia"), temp, errno);
        } while (z.avail_out == 0 || (last && ret != Z_STREAM_END));
        if (last)
            break;
    }
    if (!out.finish())
        fail(QStringLiteral("Impossibile scrivere la copia"), temp, errno);

    const QString target = renameIntoPlace(folder, temp, now);
    out.keep();
    syncFolder(folder);
    return {target, folder, archive.wholeBytes(), quint32(crc)};
}

// Reads a copy just written back: it must give exactly the bytes it was made from.
Entry confirm(const Written& written) {
    Entry made = inspect(written.path, true);
    if (!made.good || made.bytes != written.bytes || made.crc != written.crc) {
        // Not what was written: it would only pass for a copy. The archive itself is untouched.
        const QString why =
            made.good ? QStringLiteral("il contenuto riletto non corrisponde all'archivio") : made.problem;
        QFile::remove(written.path);
        syncFolder(written.folder);
        throw ArchiveError(
            QStringLiteral("La copia %1 non ha superato la verifica: %2.").arg(shown(written.path), why));
    }
    return made;
}

// Deletes the copies the rotation no longer keeps. A copy that cannot be deleted stays; the next
// rotation tries again.
void thinOut(const QString& folder, const QDateTime& now) {
    const std::vector<QString> drop = prunable(list(folder), now.date());
    for (const QString& path : drop)
        QFile::remove(path);
    if (!drop.empty())
        syncFolder(folder);
}

quint32 crcOfWholeRecords(const QString& archivePath, qint64 bytes) {
    Fd fd(::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
    std::vector<char> in(kBlock);
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 offset = 0; offset < bytes;) {
        size_t got = 0;
        if (!readAll(fd.get(), in.data(), size_t(std::min<qint64>(qint64(in.size()), bytes - offset)), offset, got))
            fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
        if (got == 0)
            break;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(in.data()), got);
        offset += qint64(got);
    }
    return quint32(crc);
}

} // namespace

Entry inspect(const QString& path, bool fresh) {
    Entry e;
    e.path = path;
    e.when = timeFromName(QFileInfo(path).fileName());
    const std::optional<CacheKey> key = keyOf(path);
    if (!key) {
        e.problem = QStringLiteral("file non trovato");
        return e;
    }
    e.fileSize = key->size;
    if (!fresh) {
        QMutexLocker lock(&g_cacheMutex);
        auto it = g_cache.constFind(path);
        if (it != g_cache.cend() && it->first == *key)
            return it->second;
    }
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        e.problem = QStringLiteral("lettura non riuscita: %1").arg(systemReason(errno));
        return e;
    }
    const Inflated r = inflateFile(fd.get(), [](const char*, size_t, QString&) { return true; });
    e.checked = true;
    e.good = r.good;
    e.problem = r.problem;
    e.bytes = r.bytes;
    e.crc = r.crc;
    QMutexLocker lock(&g_cacheMutex);
    g_cache.insert(path, {*key, e});
    return e;
}

namespace {
std::vector<Entry> listWith(const QString& backupFolder, const std::function<Entry(const QString&)>& look) {
    std::vector<Entry> all;
    const QDir dir(backupFolder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (timeFromName(name).isValid())
            all.push_back(look(dir.filePath(name)));
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
    return all;
}
} // namespace

std::vector<Entry> list(const QString& backupFolder) {
    return listWith(backupFolder, [](const QString& path) { return inspect(path); });
}

std::vector<Entry> listKnown(const QString& backupFolder) {
    return listWith(backupFolder, [](const QString& path) {
        Entry e;
        e.path = path;
        e.when = timeFromName(QFileInfo(path).fileName());
        if (const std::optional<CacheKey> key = keyOf(path)) {
            e.fileSize = key->size;
            QMutexLocker lock(&g_cacheMutex);
            auto it = g_cache.constFind(path);
            if (it != g_cache.cend() && it->first == *key)
                return it->second;
        }
        return e;
    });
}

Entry make(const QString& dataFolder, const QDateTime& now, const std::atomic<bool>* cancel) {
    const QString folder = folderIn(dataFolder);
    FolderGuard guard(folder);
    Written written;
    {
        LockedArchive archive(dataFolder);
        written = writeCopy(archive, folder, now, cancel);
    }
    const Entry made = confirm(written);
    thinOut(folder, now);
    return made;
}

Entry copyTo(const QString& dataFolder, const QString& targetFolder, const QDateTime& now) {
    if (!QFileInfo(targetFolder).isDir())
        throw ArchiveError(QStringLiteral("La cartella %1 non esiste.").arg(shown(targetFolder)));
    Written written;
    {
        LockedArchive archive(dataFolder);
        written = writeCopy(archive, targetFolder, now, nullptr);
    }
    return confirm(written);
}

DailyResult daily(const QString& dataFolder, const QDateTime& now, const std::atomic<bool>* cancel) {
    DailyResult result;
    const QString archivePath = Archivio::pathIn(dataFolder);
    struct stat st {};
    if (::stat(QFile::encodeName(archivePath).constData(), &st) != 0) {
        if (errno == ENOENT) {
            result.outcome = Daily::NoArchive;
            return result;
        }
        fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
    }
    const QString folder = folderIn(dataFolder);
    if (qint64(st.st_size) < TScheda::Size && !QFileInfo::exists(folder))
        return result;         // no card and no copy yet: nothing to keep, and no folder made for nothing
    FolderGuard guard(folder); // a second copy of the program waits here, then finds today's copy made
    std::optional<Entry> newest;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::Reversed)) {
        const QDateTime when = timeFromName(name);
        if (!when.isValid())
            continue;
        Entry e = inspect(dir.filePath(name));
        if (e.good) {
            newest = e; // the names sort as their times do: the first good one is the newest
            break;
        }
    }
    if (newest && newest->when.date() == now.date())
        return result;
    Written written;
    {
        LockedArchive archive(dataFolder);
        if (newest ? newest->bytes == archive.wholeBytes() &&
                         newest->crc == crcOfWholeRecords(archivePath, archive.wholeBytes())
                   : archive.wholeBytes() == 0)
            return result;
        written = writeCopy(archive, folder, now, cancel);
    }
    result.entry = confirm(written);
    result.outcome = Daily::Made;
    thinOut(folder, now);
    return result;
}

int archiveCards(const QString& dataFolder) {
    struct stat st {};
    if (::stat(QFile::encodeName(Archivio::pathIn(dataFolder)).constData(), &st) != 0)
        return 0;
    return int(qint64(st.st_size) / TScheda::Size);
}

Entry restore(const QString& dataFolder, const QString& backupPath, const QDateTime& now) {
    const Entry chosen = inspect(backupPath, true);
    if (!chosen.good)
        throw ArchiveError(QStringLiteral("La copia %1 è danneggiata (%2): non può essere ripristinata.")
                               .arg(QFileInfo(backupPath).fileName(), chosen.problem));
    const QString folder = folderIn(dataFolder);
    FolderGuard guard(folder);
    LockedArchive archive(dataFolder, false);
    Entry saved;
    if (archive.exists() && archive.wholeBytes() > 0) {
        try {
            saved = confirm(writeCopy(archive, folder, now, nullptr));
        } catch (const ArchiveError& e) {
            throw ArchiveError(
                QStringLiteral("Prima del ripristino non è stato possibile salvare l'archivio attuale. %1")
                    .arg(e.message()));
        }
    }

    // The chosen copy beside the archive, checked again as it is written.
    TempFile out(QDir(dataFolder).filePath(QString::fromLatin1(kRestoreName)), QStringLiteral("Impossibile creare"));
    const QString& temp = out.path();
    Fd in(::open(QFile::encodeName(backupPath).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        fail(QStringLiteral("Impossibile leggere"), backupPath, errno);
    int writeError = 0;
    const Inflated r = inflateFile(in.get(), [&](const char* data, size_t size, QString& problem) {
        if (writeAll(out.fd(), data, size))
            return true;
        writeError = errno;
        problem = systemReason(writeError);
        return false;
    });
    if (writeError != 0)
        fail(QStringLiteral("Impossibile scrivere"), temp, writeError);
    if (!r.good || r.bytes != chosen.bytes || r.crc != chosen.crc)
        throw ArchiveError(
            QStringLiteral("La copia %1 è cambiata durante il ripristino (%2).")
                .arg(QFileInfo(backupPath).fileName(), r.good ? QStringLiteral("contenuto diverso") : r.problem));
    if (archive.exists())
        ::fchmod(out.fd(), archive.mode()); // the restored archive keeps the permissions it had
    if (!out.finish())
        fail(QStringLiteral("Impossibile scrivere"), temp, errno);
    if (::rename(out.name().constData(), QFile::encodeName(archive.path()).constData()) != 0)
        fail(QStringLiteral("Impossibile sostituire"), archive.path(), errno);
    out.keep();
    syncFolder(dataFolder);
    try {
        thinOut(folder, now);
    } catch (const ArchiveError&) {
    }
    return saved;
}

} // namespace Backup
