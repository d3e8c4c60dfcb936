#include "archive/Archivio.h"
#include "system/Durable.h"
#include "system/Files.h"
#include "system/Locks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>

using Sys::FileLock;
using Sys::syncFolder;
using Sys::systemReason;

// m_path is declared before m_folder, so pathIn reads folder before it is moved from. Swapping the
// two members would build the path from a moved-from string.
Archivio::Archivio(QString folder) : m_path(pathIn(folder)), m_folder(std::move(folder)) {}

Archivio::~Archivio() {
    if (m_fd >= 0)
        Sys::close(m_fd);
}

QString Archivio::pathIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(FileName));
}

// The error number is a parameter because building the message may itself change errno.
void Archivio::fail(const QString& what, int error) const {
    throw ArchiveError(QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(m_path), systemReason(error)));
}

void Archivio::open() {
    close();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Without waiting: a device at the archive's name may hold a plain open for ever (refused below).
        m_fd = Sys::open(m_path, Sys::ReadWrite | Sys::NoWait);
        if (m_fd >= 0)
            break;
        if (errno != ENOENT)
            fail(QStringLiteral("Impossibile aprire"), errno);
        // Missing: create it, never truncating a file that another process created meanwhile.
        m_fd = Sys::open(m_path, Sys::ReadWrite | Sys::Create | Sys::Exclusive, 0666);
        if (m_fd >= 0) {
            if (!Sys::flushAll(m_fd)) {
                int error = errno;
                Sys::close(m_fd);
                m_fd = -1;
                fail(QStringLiteral("Impossibile creare"), error);
            }
            syncFolder(m_folder);
            break;
        }
        if (errno != EEXIST)
            fail(QStringLiteral("Impossibile creare"), errno);
    }
    if (m_fd < 0)
        fail(QStringLiteral("Impossibile aprire"), ENOENT);
    const std::optional<Sys::Info> info = Sys::infoOf(m_fd);
    if (!info)
        fail(QStringLiteral("Impossibile leggere"), errno);
    if (info->kind != Sys::Kind::Regular) {
        Sys::close(m_fd);
        m_fd = -1;
        fail(QStringLiteral("Impossibile aprire"), EISDIR);
    }
    Sys::endNoWait(m_fd);
    m_index = 0;
}

int Archivio::count() const {
    const std::optional<Sys::Info> info = Sys::infoOf(m_fd);
    if (!info)
        fail(QStringLiteral("Impossibile leggere"), errno);
    return int(info->size / TScheda::Size);
}

bool Archivio::atEnd() const {
    return m_index >= count();
}

// An index past the end is accepted: a read there finds nothing, while a write would extend the
// file, so the callers that write check the size first.
void Archivio::seek(qint64 index) {
    if (index < 0)
        fail(QStringLiteral("Posizione non valida in"), EINVAL);
    m_index = index;
}

int Archivio::readBlock(TScheda* records, int maxRecords) {
    static_assert(sizeof(TScheda) == TScheda::Size && alignof(TScheda) == 1, "records are read as they lie");
    char* into = reinterpret_cast<char*>(records);
    const qint64 want = qint64(maxRecords) * TScheda::Size;
    qint64 have = 0;
    const qint64 offset = m_index * TScheda::Size;
    int error = 0;
    while (have < want) {
        const qint64 n = Sys::readAt(m_fd, into + have, want - have, offset + have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        have += n;
    }
    const int got = int(have / TScheda::Size);
    if (error != 0) {
        if (got == 0)
            fail(QStringLiteral("Impossibile leggere"), error);
        m_pendingReadError = error;
    }
    m_index += got;
    return got;
}

// The stored error is cleared before fail throws, so it is reported once.
void Archivio::throwPendingReadError() {
    if (const int error = std::exchange(m_pendingReadError, 0))
        fail(QStringLiteral("Impossibile leggere"), error);
}

TScheda Archivio::read() {
    TScheda card;
    if (readBlock(&card, 1) != 1) // one record: an error leaves none read, and throws at once
        throw ArchiveError(QStringLiteral("Lettura oltre la fine di %1").arg(QDir::toNativeSeparators(m_path)));
    return card;
}

void Archivio::writeBytes(const char* data, qint64 size, qint64 offset) {
    qint64 done = 0;
    while (done < size) {
        const qint64 n = Sys::writeAt(m_fd, data + done, size - done, offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Impossibile scrivere"), errno);
        }
        done += n;
    }
}

void Archivio::flush() {
    if (!Sys::flushData(m_fd))
        fail(QStringLiteral("Impossibile scrivere"), errno);
}

void Archivio::writeAll(const char* data, qint64 size, qint64 offset) {
    writeBytes(data, size, offset);
    flush();
}

// The index moves only after the flush, so after a failure it still points at the same record.
void Archivio::write(const TScheda& card) {
    writeAll(card.bytes(), TScheda::Size, m_index * TScheda::Size);
    ++m_index;
}

void Archivio::close() {
    if (m_fd < 0)
        return;
    int fd = m_fd;
    m_fd = -1;
    if (Sys::close(fd) != 0 && errno != EINTR)
        fail(QStringLiteral("Impossibile chiudere"), errno);
}

void Archivio::closeAfterFlush() {
    if (m_fd < 0)
        return;
    Sys::close(std::exchange(m_fd, -1));
}

TScheda Archivio::readAt(const QString& folder, int position) {
    Archivio archive(folder);
    archive.open();
    // Position 0 becomes index -1 and is refused by seek; a position past the end is refused by
    // read.
    archive.seek(qint64(position) - 1);
    TScheda card = archive.read();
    archive.close();
    return card;
}

// True when the path no longer names the open file: a restore renamed another file over it while
// this one waited for the lock.
static bool replacedMeanwhile(const QString& path, const Sys::Info& open) {
    const std::optional<Sys::Info> now = Sys::infoAt(path);
    return now && (now->inode != open.inode || now->device != open.device);
}

qint64 Archivio::openLocked(std::optional<FileLock>& lock) {
    open();
    for (;;) {
        lock.emplace(m_fd);
        const std::optional<Sys::Info> info = Sys::infoOf(m_fd);
        if (!info)
            fail(QStringLiteral("Impossibile leggere"), errno);
        if (!replacedMeanwhile(m_path, *info))
            return info->size;
        lock.reset(); // released before its file is closed
        open();       // the file now under the name; its lock is taken on the next round
    }
}

// With 3 whole records, position 4 passes and adds a record at the end, while position 5 throws.
int Archivio::rewriteAt(const QString& folder, int position, const TScheda& card) {
    Archivio archive(folder);
    // Declared after archive so that an exception destroys the lock first, while its descriptor is
    // still open.
    std::optional<FileLock> lock;
    const qint64 size = archive.openLocked(lock);
    // The card came from this position; if the file has since become shorter (replaced or cut by
    // someone else), writing there would fill the gap with records nobody wrote.
    if (qint64(position) - 1 > size / TScheda::Size)
        throw ArchiveError(
            QStringLiteral("La scheda %1 non è più in %2").arg(position).arg(QDir::toNativeSeparators(archive.m_path)));
    archive.seek(qint64(position) - 1);
    archive.write(card);
    // The write moved the 0-based index on by one, so it now equals the 1-based position.
    int written = int(archive.position());
    lock.reset();
    archive.closeAfterFlush();
    return written;
}

Archivio::Rewrite Archivio::rewriteIfUnchanged(const QString& folder, int position, const TScheda& expected,
                                               const TScheda& card) {
    Archivio archive(folder);
    std::optional<FileLock> lock;
    Rewrite result;
    result.count = int(archive.openLocked(lock) / TScheda::Size);
    if (position < 1 || position > result.count) {
        result.outcome = Rewrite::Outcome::Gone;
    } else {
        archive.seek(position - 1);
        result.found = archive.read();
        if (!result.found.sameFields(expected)) {
            result.outcome = Rewrite::Outcome::Changed;
        } else {
            archive.seek(position - 1);
            try {
                archive.write(card);
            } catch (const ArchiveError&) {
                // Told it failed, the caller records nothing more: the record goes back to what it
                // held, or a card would stay changed (in the cache, or on the disk) with its
                // outcome never stored.
                const qint64 at = qint64(position - 1) * TScheda::Size;
                if (Sys::writeAt(archive.m_fd, result.found.bytes(), TScheda::Size, at) == TScheda::Size)
                    Sys::flushData(archive.m_fd);
                throw;
            }
            result.found = card;
        }
    }
    lock.reset();
    archive.closeAfterFlush();
    return result;
}

int Archivio::rewriteSpan(const QString& folder, int first, int last, const SpanEdit& edit,
                          const std::function<void()>& written) {
    if (first < 1)
        throw ArchiveError(QStringLiteral("Posizione non valida: %1").arg(first));
    Archivio archive(folder);
    std::optional<FileLock> lock;
    const qint64 records = archive.openLocked(lock) / TScheda::Size;
    // last is inclusive and is cut to the file's end: first 5, last 9 with 7 records gives 7 - 5 +
    // 1 = 3. A span wholly past the end would be negative and becomes 0.
    const int count = int(std::max<qint64>(0, std::min<qint64>(last, records) - first + 1));
    // The records are read into a buffer kept by the thread: a run of batches reuses its memory
    // instead of touching fresh pages each time.
    thread_local std::vector<TScheda> span;
    // The buffer never shrinks, so records of an earlier call may lie beyond got; the code below
    // is bounded by got, not by span.size().
    if (span.size() < size_t(count))
        span.resize(size_t(count));
    archive.seek(first - 1);
    const int got = count > 0 ? archive.readBlock(span.data(), count) : 0;
    std::vector<bool> changed(size_t(got), false);
    edit(span.data(), got, archive.m_pendingReadError != 0, changed);
    bool wrote = false;
    // Marks 1, 1, 0, 1 lead to two writes: records 0 and 1 together, then record 3.
    for (int i = 0; i < got;) { // each run of changed records in one write
        if (!changed[size_t(i)]) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < got && changed[size_t(end)])
            ++end;
        archive.writeBytes(span[size_t(i)].bytes(), qint64(end - i) * TScheda::Size,
                           (qint64(first) - 1 + i) * TScheda::Size);
        wrote = true;
        i = end;
    }
    if (wrote)
        archive.flush();
    // Called even when nothing was changed, and before a pending read error is thrown.
    if (written)
        written();
    archive.throwPendingReadError();
    lock.reset();
    archive.closeAfterFlush();
    return got;
}

int Archivio::append(const QString& folder, const TScheda& card) {
    Archivio archive(folder);
    std::optional<FileLock> lock;
    const qint64 size = archive.openLocked(lock);
    const int n = int(size / TScheda::Size);
    archive.seek(n);
    try {
        archive.write(card);
    } catch (const ArchiveError&) {
        // Leave the file as it was: a half-written record would only be a fragment, but it is ours.
        if (Sys::truncate(archive.m_fd, size))
            Sys::flushData(archive.m_fd);
        throw;
    }
    lock.reset();
    archive.closeAfterFlush();
    return n + 1;
}

// Opening has a side effect that matters here: a missing archive is created empty.
void Archivio::openOnly(const QString& folder) {
    Archivio archive(folder);
    archive.open();
    archive.close();
}
