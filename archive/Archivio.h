#pragma once
#include "archive/TScheda.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Sys {
class FileLock;
}

// A failure of the file system while working on the archive, with the system's reason.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The archive file: fixed 1265-byte records, no header. A record's 1-based position is its identity.
//
// Callers never hold the file open between events: they use one of the patterns at the bottom (scan,
// readAt, the rewrites, append, openOnly), each of which opens, works and closes, also on errors.
//
// Everything that writes takes the file's exclusive lock first, and a file that was replaced while
// it waited (a restore renames another file over the archive) is left for the one now under the
// name, so a write never lands in a file nobody reads any more.
class Archivio {
public:
    static constexpr const char* FileName = "Archivio_Prenotazioni.pro";

    explicit Archivio(QString folder);
    ~Archivio();
    Archivio(const Archivio&) = delete;
    Archivio& operator=(const Archivio&) = delete;

    static QString pathIn(const QString& folder);

    // Opens the file for reading and writing; creates it, empty, only when it does not exist.
    // An existing file that cannot be opened is an error and is left untouched.
    void open();
    int count() const;  // whole records; a trailing fragment is not one
    bool atEnd() const; // current index >= count
    void seek(qint64 index);
    TScheda read();
    void write(const TScheda& card); // the data is on the device when this returns
    qint64 position() const { return m_index; }
    void close();

    // --- the five ways the program touches the file ---

    // Reads every record in file order and hands it, with its 1-based position, to handle(card, position).
    // The file is read in large blocks; an exception thrown by handle ends the scan and propagates.
    // The card lies in the block being read: it lasts for that call only, so a handler keeps a copy.
    template <typename Handler> static void scan(const QString& folder, Handler&& handle);
    // The same from the record at position first on: what a window reads after another copy appended.
    template <typename Handler> static void scanFrom(const QString& folder, int first, Handler&& handle);
    static TScheda readAt(const QString& folder, int position);
    // Writes card at position whatever the record there holds. Returns the position written (equal to
    // the one given). Saves of a card the user had on screen go through rewriteIfUnchanged instead.
    static int rewriteAt(const QString& folder, int position, const TScheda& card);

    // What a guarded rewrite found under the lock.
    struct Rewrite {
        enum class Outcome {
            Written, // the record still held what was expected, and card is now in its place
            Changed, // the record holds something else (found): nothing written
            Gone,    // the archive ends before the position: nothing written
        };
        Outcome outcome = Outcome::Written;
        TScheda found; // the record at the position now (Written: the card written)
        int count = 0; // whole records in the archive
    };
    // The one way a card that was read from position is saved back there: under the lock, the record
    // is compared with expected (the record as it was when the card was read, field by field), and
    // card is written only when they are the same. Another copy's save, an erase or a restore that
    // put another card there is never overwritten unknowingly.
    static Rewrite rewriteIfUnchanged(const QString& folder, int position, const TScheda& expected,
                                      const TScheda& card);

    // In-place changes to a stretch of records under one hold of the lock: the records first..last
    // (1-based; those past the end of the file are not there) are read, edit(records, count, cutShort,
    // changed) sees them as they are now and changes in place those it marks in changed, the changed
    // ones are written back and flushed once, and then written() is told, all before the lock is
    // released. A read error part way (cutShort) hands on the whole records read before it, as a scan
    // does, and is thrown once they are written. Returns how many records were read.
    using SpanEdit = std::function<void(TScheda* records, int count, bool cutShort, std::vector<bool>& changed)>;
    static int rewriteSpan(const QString& folder, int first, int last, const SpanEdit& edit,
                           const std::function<void()>& written = {});

    // Appends under an exclusive lock, so two copies of the program never take the same slot.
    // Returns the new record's position N + 1.
    static int append(const QString& folder, const TScheda& card);
    static void openOnly(const QString& folder);

private:
    // Reads up to maxRecords whole records starting at the current index into records; returns how many.
    // A read error after some whole records keeps them: it is reported by the next call of
    // throwPendingReadError, once they have been handed on.
    int readBlock(TScheda* records, int maxRecords);
    void throwPendingReadError();
    // Closes after a write that reached the device: the record is saved, so a failing close (as
    // network file systems can give) is no reason to report the save as failed.
    void closeAfterFlush();
    [[noreturn]] void fail(const QString& what, int error) const;
    void writeAll(const char* data, qint64 size, qint64 offset); // written and flushed
    void writeBytes(const char* data, qint64 size, qint64 offset);
    void flush();
    // Opens the file under the name and takes its exclusive lock, re-opening when the file was
    // replaced while this one waited. Returns the file's size under the lock.
    qint64 openLocked(std::optional<Sys::FileLock>& lock);

    QString m_path;
    QString m_folder;
    int m_fd = -1;
    qint64 m_index = 0;
    int m_pendingReadError = 0;
};

template <typename Handler> void Archivio::scan(const QString& folder, Handler&& handle) {
    scanFrom(folder, 1, std::forward<Handler>(handle));
}

template <typename Handler> void Archivio::scanFrom(const QString& folder, int first, Handler&& handle) {
    constexpr int kBlockRecords = 829; // about 1 MiB a read
    Archivio archive(folder);
    archive.open();
    archive.seek(qint64(first) - 1);
    // The records are read straight into cards: the handler sees them where they were read.
    std::vector<TScheda> block(kBlockRecords);
    for (;;) {
        int got = archive.readBlock(block.data(), kBlockRecords);
        qint64 first = archive.m_index - got; // index of the block's first record
        for (int i = 0; i < got; ++i)
            handle(std::as_const(block[size_t(i)]), int(first + i + 1));
        archive.throwPendingReadError();
        if (got < kBlockRecords)
            break;
    }
    archive.close();
}
