#pragma once
#include "archive/Archivio.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <vector>

// Copies of the archive kept in the folder "Backup" beside it: each one the archive's whole records
// as a standard gzip file (gunzip gives the archive back byte for byte), named for the moment it was
// taken. A copy is written under a temporary name, flushed, renamed into place and then read back
// and checked; only a copy that passes counts as good.
//
// When the store (the restaurant's settings) exists, each copy carries it too: a copy of the store
// from the same instant (both taken under the archive's lock) lies beside the archive's copy under
// the same name ending in .sqlite. Such a copy is good only when both parts are. A copy without one
// (made before the store existed) holds the archive only, and still restores. Old copies are thinned out by a fixed
// rule (see prunable), each with its store copy, and a damaged one is never deleted by the program.
//
// Everything here works on files only and may run on any thread; the functions that write take the
// archive's exclusive lock while they read it (the one appends take), and a lock of their own on the
// Backup folder, so two copies of the program never write the same copy twice.
//
// Only a regular file with a copy's name is a copy: a link, a pipe or a device under such a name is
// neither listed, read, counted nor deleted, and nothing here opens a file in a way that could wait
// for a writer. Every long read takes a cancel flag and stops between blocks when it is set.
namespace Backup {

inline constexpr const char* FolderName = "Backup";

// Stops a copy being written (the program is closing); it leaves nothing under a final name.
struct Cancelled {};

// One file named as a copy, as found on the disk and read back.
struct Entry {
    QString path;
    QDateTime when;       // from the name
    qint64 fileSize = 0;  // compressed, on the disk
    bool checked = false; // read through (the fields below are known)
    bool good = false;    // gzip whole and sound, and whole records inside
    QString problem;      // why not good, in words for the user
    qint64 bytes = 0;     // decompressed
    quint32 crc = 0;      // of the decompressed bytes
    QString storePath;    // the store's copy beside it; empty when the copy holds the archive only
    int cards() const { return int(bytes / TScheda::Size); }
};

QString folderIn(const QString& dataFolder);
// Archivio_Prenotazioni-AAAA-MM-GG-hhmmss.pro.gz
QString fileNameFor(const QDateTime& when);
// The moment a copy's name stands for; invalid for a name that is not a copy's.
QDateTime timeFromName(const QString& fileName);
// Where the store's copy of a copy lies: Archivio_Prenotazioni-AAAA-MM-GG-hhmmss.sqlite beside it
// (a name timeFromName rejects: it is never taken for a copy of its own).
QString storeCopyFor(const QString& copyPath);

// Reads a copy through and checks it. A file already checked and unchanged since (same size,
// modification time and inode, its store copy's too) is answered from memory unless fresh is set.
// Anything but a regular file is not good and is not read; a store copy beside it that is not sound
// makes the whole copy damaged. Throws Cancelled when cancel is set during the reading.
Entry inspect(const QString& path, bool fresh = false, const std::atomic<bool>* cancel = nullptr);
// Every copy in the folder, newest first, each inspected. A missing folder has none.
std::vector<Entry> list(const QString& backupFolder, const std::atomic<bool>* cancel = nullptr);
// The same without reading anything through: what this run already knows (checked set), the rest
// with only name and size, for a window to show at once and check afterwards.
std::vector<Entry> listKnown(const QString& backupFolder);

// The rotation: of the good copies, the newest of each of the 7 newest days, of the 5 newest ISO
// weeks and of the 12 newest months are kept. Returns the paths of the good copies no rule keeps
// (entries newest first, as list gives them). Damaged copies are neither counted nor returned, and
// the newest good copy is always kept. The copies of today all stay until the day is over: a copy
// made on demand after a wrong change must not take the morning's copy away. Copies dated after
// today (the computer's clock was set back since) take no place and are never returned: counting them
// as the newest would have each new day's copy deleted the next day.
std::vector<QString> prunable(const std::vector<Entry>& newestFirst, const QDate& today);

// Makes a copy now in the data folder's Backup folder, checks it, and thins the folder out. This is
// the synchronous form any command that is about to change many cards calls first. Throws
// ArchiveError with the reason when no good copy was made (nothing is left under a final name).
Entry make(const QString& dataFolder, const QDateTime& now, const std::atomic<bool>* cancel = nullptr);

// Writes a fresh checked copy into another folder (a USB stick); no rotation there.
Entry copyTo(const QString& dataFolder, const QString& targetFolder, const QDateTime& now);

// The copy of the start of the day: made only when no good copy of today exists and the archive's
// whole records differ from the newest good copy not dated after today (and, with no copy yet, only
// when there are any). Whether the archive changed is decided without reading it while its size and
// modification time are those of the last time this run read it through; the reading, when needed,
// is done outside the archive's lock. An archive unchanged still gets the day's copy when the
// store's content differs from the one that copy carries (settings saved since), or the copy carries
// none and a sound store exists. A restore cut short leaves its temporary file beside the
// archive: it is removed here.
enum class Daily { Made, NotNeeded, NoArchive };
struct DailyResult {
    Daily outcome = Daily::NotNeeded;
    Entry entry;     // the copy made
    QDateTime ahead; // the newest copy's moment when it is dated after today (the clock is behind)
};
DailyResult daily(const QString& dataFolder, const QDateTime& now, const std::atomic<bool>* cancel = nullptr);

// Whole records in the archive now (0 when it does not exist).
int archiveCards(const QString& dataFolder);

// Puts a good copy back as the archive: first a new copy of the current archive, then the chosen one
// decompressed beside the archive, flushed and renamed over it. An archive that is a symbolic link
// (to a shared folder, say) stays a link: the file it points to is the one replaced. Any failure leaves the archive as
// it was and throws ArchiveError with the reason. Returns the copy made of the current archive (path empty when the
// archive held no card and there was no store to keep).
//
// A copy that carries the store puts it back too, by content (another window holding the store open
// sees the old settings or the new ones, never a mixture); the copy made first carries the current
// store, so the restore can be undone whole. A copy of the archive only leaves the store as it is. Either
// way the store's rows are then compared with the restored cards, and those whose card no longer
// matches are set aside. A store that cannot be written (of a newer version, read-only) is left as it is.
Entry restore(const QString& dataFolder, const QString& backupPath, const QDateTime& now);

} // namespace Backup
