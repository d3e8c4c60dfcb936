// Writing, checking and restoring the copies of the archive.
#include "backup/Backup.h"
#include "system/Durable.h"
#include "system/Files.h"
#include "system/Locks.h"
#include "store/CardLinks.h"
#include "store/Store.h"
#include "store/StoreCopy.h"
#include "store/StoreText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>

using Sys::Fd;
using Sys::FileLock;
using Sys::syncFolder;
using Sys::systemReason;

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

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw ArchiveError(QStringLiteral("%1 %2: %3").arg(what, shown(path), reason));
}

[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    fail(what, path, systemReason(error));
}

QString notRegular() {
    return QStringLiteral("non è un file normale");
}

// Anything but a regular file where the archive should be (a folder, a pipe, a device) is an error,
// never an empty archive.
[[noreturn]] void failNotAFile(const QString& archivePath, Sys::Kind kind) {
    fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath,
         kind == Sys::Kind::Folder ? systemReason(EISDIR) : notRegular());
}

// Opens for reading without ever waiting: a pipe under the name would block an ordinary open until
// someone writes to it. The caller checks that what it got is a regular file.
int openForReading(const QString& path, bool followLink) {
    return Sys::open(path, Sys::ReadOnly | Sys::NoWait | (followLink ? 0u : unsigned(Sys::NoFollow)));
}

// A copy being written lies under a hidden temporary name beside its final one.
QString temporaryName(const QString& finalName) {
    return QLatin1Char('.') + finalName + QStringLiteral(".tmp");
}

// The store's copy being written may leave its journal beside it too.
bool isTemporary(const QString& name) {
    return name.startsWith(QLatin1String(".Archivio_Prenotazioni-")) &&
           (name.endsWith(QLatin1String(".tmp")) || name.endsWith(QLatin1String(".tmp-journal")));
}

void removeStoreFile(const QString& path) {
    Sys::remove(path);
    Sys::remove(path + QStringLiteral("-journal"));
}

bool readAll(int fd, char* into, size_t want, qint64 offset, size_t& got) {
    got = 0;
    while (got < want) {
        const qint64 n = Sys::readAt(fd, into + got, qint64(want - got), offset + qint64(got));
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
        const qint64 n = Sys::write(fd, data, qint64(size));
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
    for (int attempt = 0; attempt < 120; ++attempt, when = when.addSecs(1)) {
        const QString target = QDir(folder).filePath(fileNameFor(when));
        const int error = Sys::renameNoReplace(temp, target);
        if (error == 0)
            return target;
        if (error != EEXIST)
            fail(QStringLiteral("Impossibile rinominare"), temp, error);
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
// one gzip member ends and holds whole records. Throws Cancelled when cancel is set meanwhile.
Inflated inflateFile(int fd, const std::function<bool(const char*, size_t, QString&)>& sink,
                     const std::atomic<bool>* cancel = nullptr) {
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
        if (cancel && cancel->load()) {
            inflateEnd(&z);
            throw Cancelled{};
        }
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
    explicit TempFile(const QString& path, const QString& what) : m_path(path) {
        Sys::remove(path); // a leftover of a run cut short
        m_fd.reset(Sys::open(path, Sys::WriteOnly | Sys::Create | Sys::Exclusive, 0666));
        if (!m_fd.valid())
            fail(what, path, errno);
    }
    ~TempFile() {
        if (!m_kept)
            Sys::remove(m_path);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    int fd() const { return m_fd.get(); }
    const QString& path() const { return m_path; }
    // Flushes and closes; false (with errno) when either failed.
    bool finish() { return Sys::flushAll(m_fd.get()) && m_fd.close(); }
    void keep() { m_kept = true; }

private:
    QString m_path;
    Fd m_fd;
    bool m_kept = false;
};

// --- what has been checked already in this run ----------------------------------------------------

struct CacheKey {
    qint64 size;
    qint64 mtimeNs;
    quint64 inode;
    // The store's copy beside it (all 0 when there is none).
    qint64 storeSize = 0;
    qint64 storeMtimeNs = 0;
    quint64 storeInode = 0;
    bool operator==(const CacheKey&) const = default;
};

QMutex g_cacheMutex;
QHash<QString, std::pair<CacheKey, Entry>> g_cache;

// The file itself, a link not followed.
std::optional<Sys::Info> statOf(const QString& path) {
    return Sys::infoAt(path, Sys::Links::Kept);
}

CacheKey keyOf(const QString& path, const Sys::Info& st) {
    CacheKey key{st.size, st.modifiedNs, st.inode};
    if (const std::optional<Sys::Info> store = statOf(storeCopyFor(path))) {
        key.storeSize = store->size;
        key.storeMtimeNs = store->modifiedNs;
        key.storeInode = store->inode;
    }
    return key;
}

// --- what this run knows of the archive's content ------------------------------------------------

// The archive as the file system describes it: the same file, the same size and the same
// modification time as when it was last read through.
struct Stamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const Sys::Info& st) {
    return {st.device, st.inode, st.size, st.modifiedNs};
}

// The whole records' length and CRC.
struct Digest {
    qint64 bytes = 0;
    quint32 crc = 0;
};

QMutex g_digestMutex;
QHash<QString, std::pair<Stamp, Digest>> g_digests; // by the archive's path

qint64 realTimeNs() {
    return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
}

// Keeps what a reading found, for as long as the archive keeps its stamp. Only a reading the file
// did not change under (the same stamp before and after) counts, and only when the modification
// time was already some seconds old when the reading began: a change made within the time stamp's
// resolution (two seconds on some file systems) could otherwise leave the stamp as it was.
void rememberDigest(const QString& archivePath, const Stamp& before, const Stamp& after, qint64 readStartNs,
                    const Digest& digest) {
    constexpr qint64 kSettledNs = 3'000'000'000;
    if (before != after || before.mtimeNs > readStartNs - kSettledNs)
        return;
    QMutexLocker lock(&g_digestMutex);
    g_digests.insert(archivePath, {before, digest});
}

// --- the Backup folder ----------------------------------------------------------------------------

// Makes sure the folder exists and is one, and holds its lock while alive. Leftovers of a copy cut
// short (the program killed while writing) are removed here, under the lock, where nobody writes them.
class FolderGuard {
public:
    explicit FolderGuard(const QString& folder) : m_folder(folder) {
        if (const std::optional<Sys::Info> st = Sys::infoAt(folder)) {
            if (st->kind != Sys::Kind::Folder)
                throw ArchiveError(
                    QStringLiteral("%1 non è una cartella ma un file: spostarlo o rinominarlo.").arg(shown(folder)));
        } else if (!Sys::makeFolder(folder) && errno != EEXIST) {
            fail(QStringLiteral("Impossibile creare la cartella"), folder, errno);
        } else {
            syncFolder(QFileInfo(folder).absolutePath());
        }
        const QString lockPath = QDir(folder).filePath(QString::fromLatin1(kLockName));
        m_fd.reset(Sys::open(lockPath, Sys::ReadWrite | Sys::Create | Sys::NoWait, 0666));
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
        m_fd.reset(openForReading(m_path, true)); // the archive may be a link to a shared folder
        if (!m_fd.valid()) {
            if (errno == ENOENT && !mustExist)
                return;
            fail(QStringLiteral("Impossibile leggere l'archivio"), m_path, errno);
        }
        const std::optional<Sys::Info> st = Sys::infoOf(m_fd.get());
        if (!st)
            fail(QStringLiteral("Impossibile leggere l'archivio"), m_path, errno);
        if (st->kind != Sys::Kind::Regular)
            failNotAFile(m_path, st->kind);
        m_lock.emplace(m_fd.get());
        const std::optional<Sys::Info> locked = Sys::infoOf(m_fd.get()); // as it is now that appends wait
        if (!locked)
            fail(QStringLiteral("Impossibile leggere l'archivio"), m_path, errno);
        m_stat = *locked;
        m_wholeBytes = (m_stat.size / TScheda::Size) * TScheda::Size; // a trailing fragment stays out
    }
    bool exists() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    qint64 wholeBytes() const { return m_wholeBytes; }
    const QString& path() const { return m_path; }
    unsigned mode() const { return m_stat.permissions; }
    Stamp stamp() const { return stampOf(m_stat); }
    // The stamp now, after a reading; a failing look gives one that matches nothing.
    Stamp stampNow() const {
        const std::optional<Sys::Info> st = Sys::infoOf(m_fd.get());
        return st ? stampOf(*st) : Stamp{};
    }

private:
    QString m_path;
    Fd m_fd;
    std::optional<FileLock> m_lock;
    qint64 m_wholeBytes = 0;
    Sys::Info m_stat;
};

// A copy written and renamed into place, with what it was made from.
struct Written {
    QString path;
    QString folder;
    qint64 bytes = 0;
    quint32 crc = 0;
    bool withStore = false; // a copy of the store lies beside it
};

// Writes a copy of the folder's store under a temporary name, while the caller holds the archive's
// lock, so that it is of the same instant as the archive's copy; checks it as written. Returns false
// when there is nothing to carry: no store, or one that is itself unsound (damaged, of a newer
// version): that one the store's own opening deals with, and the archive's copy is made all the same.
// A copy that cannot be written or fails its check from a sound store is an error: throws ArchiveError.
bool writeStoreCopy(const QString& dataFolder, const QString& temp) {
    const QString source = Store::pathIn(dataFolder);
    const std::optional<Sys::Info> st = statOf(source);
    if (!st || st->kind != Sys::Kind::Regular)
        return false;
    QString problem;
    try {
        if (!StoreCopy::write(dataFolder, temp))
            return false;
        problem = StoreCopy::check(temp);
    } catch (const StoreError& e) {
        problem = StoreText::reason(e);
    }
    if (problem.isEmpty())
        return true;
    removeStoreFile(temp);
    if (!StoreCopy::check(source).isEmpty())
        return false;
    throw ArchiveError(QStringLiteral("Impossibile scrivere la copia delle impostazioni %1: %2")
                           .arg(shown(Store::pathIn(dataFolder)), problem));
}

// Writes the locked archive's whole records as a gzip file in folder, flushes it and renames it into
// place. The check (confirm) comes after the archive's lock is released: appends need not wait for it.
Written writeCopy(const LockedArchive& archive, const QString& dataFolder, const QString& folder, const QDateTime& now,
                  const std::atomic<bool>* cancel) {
    TempFile out(QDir(folder).filePath(temporaryName(fileNameFor(now))), QStringLiteral("Impossibile creare la copia"));
    const QString& temp = out.path();
    const QString storeTemp =
        QDir(folder).filePath(temporaryName(QFileInfo(storeCopyFor(fileNameFor(now))).fileName()));
    removeStoreFile(storeTemp); // a leftover of a run cut short
    auto dropStoreTemp = qScopeGuard([&] { removeStoreFile(storeTemp); });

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
    const bool withStore = writeStoreCopy(dataFolder, storeTemp);

    // The archive's copy first: cut short between the two renames, the copy holds the archive only
    // (it still restores) and the store's temporary file goes with the next copy's leftovers.
    const QString target = renameIntoPlace(folder, temp, now);
    out.keep();
    if (withStore) {
        const QString storeTarget = storeCopyFor(target);
        if (!Sys::rename(storeTemp, storeTarget)) {
            const int error = errno;
            Sys::remove(target);
            syncFolder(folder);
            fail(QStringLiteral("Impossibile rinominare"), storeTemp, error);
        }
    } else if (statOf(storeCopyFor(target))) {
        // Left by hand beside a copy that no longer exists: it must not pass for this one's.
        removeStoreFile(storeCopyFor(target));
    }
    dropStoreTemp.dismiss();
    syncFolder(folder);
    return {target, folder, archive.wholeBytes(), quint32(crc), withStore};
}

// Reads a copy just written back: it must give exactly the bytes it was made from.
Entry confirm(const Written& written) {
    Entry made = inspect(written.path, true);
    if (!made.good || made.bytes != written.bytes || made.crc != written.crc ||
        made.storePath.isEmpty() == written.withStore) {
        // Not what was written: it would only pass for a copy. The archive itself is untouched.
        const QString why = !made.good ? made.problem
                            : made.bytes != written.bytes || made.crc != written.crc
                                ? QStringLiteral("il contenuto riletto non corrisponde all'archivio")
                                : QStringLiteral("la copia delle impostazioni non si trova più");
        QFile::remove(written.path);
        if (written.withStore)
            removeStoreFile(storeCopyFor(written.path));
        syncFolder(written.folder);
        throw ArchiveError(
            QStringLiteral("La copia %1 non ha superato la verifica: %2.").arg(shown(written.path), why));
    }
    return made;
}

// Deletes the copies the rotation no longer keeps. A copy that cannot be deleted stays; the next
// rotation tries again.
void thinOut(const QString& folder, const QDateTime& now, const std::atomic<bool>* cancel = nullptr) {
    const std::vector<QString> drop = prunable(list(folder, cancel), now.date());
    for (const QString& path : drop) {
        // The store's copy goes with its archive's copy, never on its own.
        if (QFile::remove(path) && statOf(storeCopyFor(path)))
            removeStoreFile(storeCopyFor(path));
    }
    if (!drop.empty())
        syncFolder(folder);
}

// The archive's whole records' length and CRC, read through outside the archive's lock (appends go on
// meanwhile; a change under the reading only makes the answer "changed"). Not read at all while the
// archive keeps the stamp of the last reading that counted.
Digest archiveDigest(const QString& archivePath, const std::atomic<bool>* cancel) {
    const qint64 started = realTimeNs();
    Fd fd(openForReading(archivePath, true));
    if (!fd.valid())
        fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
    const std::optional<Sys::Info> st = Sys::infoOf(fd.get());
    if (!st)
        fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
    if (st->kind != Sys::Kind::Regular)
        failNotAFile(archivePath, st->kind);
    const Stamp before = stampOf(*st);
    {
        QMutexLocker lock(&g_digestMutex);
        auto it = g_digests.constFind(archivePath);
        if (it != g_digests.cend() && it->first == before)
            return it->second;
    }
    Digest digest;
    digest.bytes = (st->size / TScheda::Size) * TScheda::Size;
    std::vector<char> in(kBlock);
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 offset = 0; offset < digest.bytes;) {
        if (cancel && cancel->load())
            throw Cancelled{};
        size_t got = 0;
        if (!readAll(fd.get(), in.data(), size_t(std::min<qint64>(qint64(in.size()), digest.bytes - offset)), offset,
                     got))
            fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
        if (got == 0) {
            digest.bytes = offset; // cut short meanwhile: what was there is what counts, and it differs
            break;
        }
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(in.data()), got);
        offset += qint64(got);
    }
    digest.crc = quint32(crc);
    if (const std::optional<Sys::Info> afterwards = Sys::infoOf(fd.get()))
        rememberDigest(archivePath, before, stampOf(*afterwards), started, digest);
    return digest;
}

// The copies in a folder as their names tell, newest first, without reading any: regular files only,
// a link, a pipe or anything else under a copy's name is not one.
std::vector<std::pair<QDateTime, QString>> copiesIn(const QString& folder) {
    std::vector<std::pair<QDateTime, QString>> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::System)) {
        const QDateTime when = timeFromName(name);
        if (!when.isValid())
            continue;
        const QString path = dir.filePath(name);
        const std::optional<Sys::Info> st = statOf(path);
        if (st && st->kind == Sys::Kind::Regular)
            found.emplace_back(when, path);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return found;
}

QString restoreTemporaryIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kRestoreName));
}

// Where a restore writes the archive: the archive itself, or, when it is a symbolic link (to a shared
// folder, so that every computer uses one archive), the file the link leads to. Replacing the link by
// a file would leave the other computers on the old archive.
QString restoreTarget(const QString& dataFolder) {
    const QString path = Archivio::pathIn(dataFolder);
    const std::optional<Sys::Info> st = statOf(path);
    if (!st || st->kind != Sys::Kind::Link)
        return path;
    const std::optional<QString> real = Sys::resolved(path);
    if (!real)
        throw ArchiveError(QStringLiteral("L'archivio %1 è un collegamento a un file che non si raggiunge (%2): "
                                          "il ripristino non può sostituirlo.")
                               .arg(shown(path), systemReason(errno)));
    return *real;
}

// A restore killed before its rename leaves the decompressed copy (as large as the archive) beside
// the archive, or beside the file the archive links to. Every restore holds the archive's lock while
// that file exists, so it is removed under the same lock: never one another computer is writing.
void removeLeftoverRestore(const QString& dataFolder) {
    QStringList leftovers;
    QStringList places{dataFolder};
    try {
        places << QFileInfo(restoreTarget(dataFolder)).absolutePath();
    } catch (const ArchiveError&) {
    }
    for (const QString& place : places) {
        const QString path = restoreTemporaryIn(place);
        if (statOf(path) && !leftovers.contains(path))
            leftovers << path;
    }
    if (leftovers.isEmpty())
        return;
    try {
        LockedArchive archive(dataFolder, false);
        for (const QString& path : leftovers)
            Sys::remove(path);
    } catch (const ArchiveError&) {
        // The archive cannot be locked now: the next start tries again.
    }
}

// Whether the store holds something the copy does not: settings saved since it was made, or a sound
// store beside a copy that carries none. A store that cannot be read is not carried, so it changes
// nothing here.
bool storeChangedSince(const QString& dataFolder, const Entry& copy) {
    const QString source = Store::pathIn(dataFolder);
    const std::optional<Sys::Info> st = statOf(source);
    if (!st || st->kind != Sys::Kind::Regular)
        return false;
    try {
        if (copy.storePath.isEmpty())
            return StoreCopy::check(source).isEmpty();
        const QByteArray now = StoreCopy::digest(source);
        try {
            return StoreCopy::digest(copy.storePath) != now;
        } catch (const StoreError&) {
            return true; // the copy's store unreadable since it was checked: a new copy is due
        }
    } catch (const StoreError&) {
        return false;
    }
}

} // namespace

Entry inspect(const QString& path, bool fresh, const std::atomic<bool>* cancel) {
    Entry e;
    e.path = path;
    e.when = timeFromName(QFileInfo(path).fileName());
    const std::optional<Sys::Info> st = statOf(path);
    if (!st) {
        e.problem = QStringLiteral("file non trovato");
        return e;
    }
    e.fileSize = st->size;
    if (st->kind != Sys::Kind::Regular) {
        e.checked = true;
        e.problem = notRegular();
        return e;
    }
    const CacheKey key = keyOf(path, *st);
    if (!fresh) {
        QMutexLocker lock(&g_cacheMutex);
        auto it = g_cache.constFind(path);
        if (it != g_cache.cend() && it->first == key)
            return it->second;
    }
    Fd fd(openForReading(path, false));
    if (!fd.valid()) {
        e.problem = QStringLiteral("lettura non riuscita: %1").arg(systemReason(errno));
        return e;
    }
    const std::optional<Sys::Info> opened = Sys::infoOf(fd.get());
    if (!opened || opened->kind != Sys::Kind::Regular) {
        e.checked = true;
        e.problem = notRegular(); // put in place of the file just looked at
        return e;
    }
    const Inflated r = inflateFile(
        fd.get(), [](const char*, size_t, QString&) { return true; }, cancel);
    e.checked = true;
    e.good = r.good;
    e.problem = r.problem;
    e.bytes = r.bytes;
    e.crc = r.crc;
    if (const std::optional<Sys::Info> store = statOf(storeCopyFor(path))) {
        e.storePath = storeCopyFor(path);
        const QString problem = store->kind == Sys::Kind::Regular
                                    ? StoreCopy::check(e.storePath)
                                    : QStringLiteral("la copia delle impostazioni non è un file normale");
        if (!problem.isEmpty() && e.good) {
            e.good = false;
            e.problem = problem;
        }
    }
    QMutexLocker lock(&g_cacheMutex);
    g_cache.insert(path, {key, e});
    return e;
}

namespace {
std::vector<Entry> listWith(const QString& backupFolder, const std::function<Entry(const QString&)>& look) {
    std::vector<Entry> all;
    for (const auto& [when, path] : copiesIn(backupFolder))
        all.push_back(look(path));
    return all;
}
} // namespace

std::vector<Entry> list(const QString& backupFolder, const std::atomic<bool>* cancel) {
    return listWith(backupFolder, [cancel](const QString& path) { return inspect(path, false, cancel); });
}

std::vector<Entry> listKnown(const QString& backupFolder) {
    return listWith(backupFolder, [](const QString& path) {
        Entry e;
        e.path = path;
        e.when = timeFromName(QFileInfo(path).fileName());
        if (const std::optional<Sys::Info> st = statOf(path)) {
            e.fileSize = st->size;
            QMutexLocker lock(&g_cacheMutex);
            auto it = g_cache.constFind(path);
            if (it != g_cache.cend() && it->first == keyOf(path, *st))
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
        written = writeCopy(archive, dataFolder, folder, now, cancel);
    }
    const Entry made = confirm(written);
    thinOut(folder, now, cancel);
    return made;
}

Entry copyTo(const QString& dataFolder, const QString& targetFolder, const QDateTime& now) {
    if (!QFileInfo(targetFolder).isDir())
        throw ArchiveError(QStringLiteral("La cartella %1 non esiste.").arg(shown(targetFolder)));
    Written written;
    {
        LockedArchive archive(dataFolder);
        written = writeCopy(archive, dataFolder, targetFolder, now, nullptr);
    }
    return confirm(written);
}

DailyResult daily(const QString& dataFolder, const QDateTime& now, const std::atomic<bool>* cancel) {
    DailyResult result;
    const QString archivePath = Archivio::pathIn(dataFolder);
    const std::optional<Sys::Info> st = Sys::infoAt(archivePath);
    if (!st) {
        if (errno == ENOENT) {
            result.outcome = Daily::NoArchive;
            return result;
        }
        fail(QStringLiteral("Impossibile leggere l'archivio"), archivePath, errno);
    }
    if (st->kind != Sys::Kind::Regular)
        failNotAFile(archivePath, st->kind);
    const QString folder = folderIn(dataFolder);
    if (st->size < TScheda::Size && !QFileInfo::exists(folder))
        return result;         // no card and no copy yet: nothing to keep, and no folder made for nothing
    FolderGuard guard(folder); // a second copy of the program waits here, then finds today's copy made
    removeLeftoverRestore(dataFolder);

    // The newest good copy up to today; copies dated later (the clock was set back since they were
    // made) only stand in when there is none.
    std::optional<Entry> current, ahead;
    for (const auto& [when, path] : copiesIn(folder)) {
        if (when.date() > now.date()) {
            if (!result.ahead.isValid())
                result.ahead = when;
            if (ahead)
                continue;
        }
        Entry e = inspect(path, false, cancel);
        if (!e.good)
            continue;
        if (when.date() > now.date()) {
            ahead = e;
            continue;
        }
        current = e;
        break;
    }
    if (current && current->when.date() == now.date())
        return result;
    const std::optional<Entry>& last = current ? current : ahead;
    const qint64 wholeBytes = (st->size / TScheda::Size) * TScheda::Size;
    bool unchanged = !last && wholeBytes == 0;
    if (last && last->bytes == wholeBytes) { // the same length: read through (or known) to compare
        const Digest seen = archiveDigest(archivePath, cancel);
        unchanged = seen.bytes == last->bytes && seen.crc == last->crc;
    }
    if (unchanged && !(last && storeChangedSince(dataFolder, *last)))
        return result;
    Written written;
    {
        LockedArchive archive(dataFolder);
        const qint64 started = realTimeNs();
        written = writeCopy(archive, dataFolder, folder, now, cancel);
        rememberDigest(archivePath, archive.stamp(), archive.stampNow(), started, {written.bytes, written.crc});
    }
    result.entry = confirm(written);
    result.outcome = Daily::Made;
    thinOut(folder, now, cancel);
    return result;
}

int archiveCards(const QString& dataFolder) {
    const std::optional<Sys::Info> st = Sys::infoAt(Archivio::pathIn(dataFolder));
    if (!st || st->kind != Sys::Kind::Regular)
        return 0;
    return int(st->size / TScheda::Size);
}

Entry restore(const QString& dataFolder, const QString& backupPath, const QDateTime& now) {
    const Entry chosen = inspect(backupPath, true);
    if (!chosen.good)
        throw ArchiveError(QStringLiteral("La copia %1 è danneggiata (%2): non può essere ripristinata.")
                               .arg(QFileInfo(backupPath).fileName(), chosen.problem));
    const QString folder = folderIn(dataFolder);
    FolderGuard guard(folder);
    const QString target = restoreTarget(dataFolder);
    const QString targetFolder = QFileInfo(target).absolutePath();
    const QString storePath = Store::pathIn(dataFolder);
    Entry saved;
    {
        LockedArchive archive(dataFolder, false);
        // The store is put back only when the copy carries one and the store here may be replaced: a
        // damaged one is set aside by its opening first; one of a newer version or that cannot be
        // written stays as it is.
        bool putStoreBack = false;
        bool storeWasThere = false;
        if (!chosen.storePath.isEmpty()) {
            Store current(dataFolder, Store::Need::Read);
            putStoreBack = current.state() == Store::State::Absent || current.canWrite();
            storeWasThere = current.state() != Store::State::Absent;
        }
        const bool keepStore = putStoreBack && storeWasThere;
        if ((archive.exists() && archive.wholeBytes() > 0) || keepStore) {
            try {
                saved = confirm(writeCopy(archive, dataFolder, folder, now, nullptr));
            } catch (const ArchiveError& e) {
                throw ArchiveError(
                    QStringLiteral("Prima del ripristino non è stato possibile salvare l'archivio attuale. %1")
                        .arg(e.message()));
            }
            if (keepStore && saved.storePath.isEmpty())
                throw ArchiveError(QStringLiteral("Prima del ripristino non è stato possibile salvare le impostazioni "
                                                  "attuali: il ripristino non è stato eseguito."));
        }

        // The chosen copy beside the archive, checked again as it is written.
        TempFile out(restoreTemporaryIn(targetFolder), QStringLiteral("Impossibile creare"));
        const QString& temp = out.path();
        Fd in(openForReading(backupPath, false));
        if (!in.valid())
            fail(QStringLiteral("Impossibile leggere"), backupPath, errno);
        const std::optional<Sys::Info> copyStat = Sys::infoOf(in.get());
        if (!copyStat || copyStat->kind != Sys::Kind::Regular)
            fail(QStringLiteral("Impossibile leggere"), backupPath, notRegular());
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
            Sys::setPermissions(out.fd(), archive.mode()); // the restored archive keeps the permissions it had
        if (!out.finish())
            fail(QStringLiteral("Impossibile scrivere"), temp, errno);

        // The store next, in one transaction: a failure leaves it, and the archive, as they were.
        if (putStoreBack) {
            try {
                StoreCopy::restore(chosen.storePath, dataFolder);
            } catch (const StoreError& e) {
                throw ArchiveError(QStringLiteral("Impossibile ripristinare le impostazioni dalla copia %1: %2")
                                       .arg(QFileInfo(chosen.storePath).fileName(), StoreText::reason(e)));
            }
        }
        if (!Sys::rename(out.path(), target)) {
            const int error = errno;
            // The archive stays as it was: so does the store.
            if (putStoreBack) {
                try {
                    if (keepStore)
                        StoreCopy::restore(saved.storePath, dataFolder);
                    else
                        removeStoreFile(storePath);
                } catch (const StoreError&) {
                }
            }
            fail(QStringLiteral("Impossibile sostituire"), target, error);
        }
        out.keep();
        syncFolder(targetFolder);
    }
    // The store's rows against the cards now in the archive (outside its lock: the reading takes it).
    // Whatever fails here is done again when the rows are next counted.
    try {
        Store store(dataFolder, Store::Need::Read);
        if (store.canWrite())
            CardLinks::reconcile(store.db(), dataFolder);
    } catch (const StoreError&) {
    } catch (const ArchiveError&) {
    }
    try {
        thinOut(folder, now);
    } catch (const ArchiveError&) {
    }
    return saved;
}

} // namespace Backup
