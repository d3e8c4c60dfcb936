/*
 * Compares a fresh look at the archive and the store with the one kept from before, and emits a
 * signal for each file that differs. The poll timer and the watcher's notices, held back by the
 * settle timer, both end in checkNow(), which replaces the kept looks as it compares, so a change
 * found by one route is not told again by the other. setFolder() takes the first looks without a
 * signal; follow() turns later signals into the kinds of change a window handles.
 */
#include "platform/FolderWatch.h"

#include "archive/Archivio.h"
#include "archive/TScheda.h"
#include "platform/AppEnv.h"
#include "store/Store.h"
#include "system/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <utility>

FolderWatch::FolderWatch(const QString& folder, QObject* parent) : QObject(parent) {
    m_poll.setInterval(PollMs);
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_poll, &QTimer::timeout, this, &FolderWatch::checkNow);
    connect(&m_settle, &QTimer::timeout, this, &FolderWatch::checkNow);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatch::noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::noticed);
    setFolder(folder);
    m_poll.start();
}

FolderWatch::~FolderWatch() = default;

FolderWatch* FolderWatch::forDataFolder() {
    // A QPointer, because the application object owns the watcher and deletes it: a later call
    // then finds null here and not a dangling pointer.
    static QPointer<FolderWatch> program;
    const QString folder = AppEnv::dataFolder();
    if (!program)
        program = new FolderWatch(folder, QCoreApplication::instance());
    else if (program->folder() != folder)
        program->setFolder(folder);
    return program;
}

void FolderWatch::setFolder(const QString& folder) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_folder = folder;
    m_archive = Archivio::pathIn(folder);
    m_store = Store::pathIn(folder);
    m_archiveSeen = look(m_archive);
    m_storeSeen = look(m_store);
    // The folder itself: a file created or renamed into place (a restore) shows there.
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    watchFiles();
}

FolderWatch::Seen FolderWatch::look(const QString& path) {
    Seen seen;
    const std::optional<Sys::Info> st = Sys::infoAt(path);
    if (!st)
        return seen;
    seen.exists = true;
    seen.size = st->size;
    seen.mtimeNs = st->modifiedNs;
    seen.ctimeNs = st->changedNs;
    seen.inode = st->inode;
    seen.device = st->device;
    return seen;
}

// A watched file replaced by a rename drops out of the watcher: it is taken up again here.
void FolderWatch::watchFiles() {
    const QStringList watched = m_watcher.files();
    if (m_archiveSeen.exists && !watched.contains(m_archive))
        m_watcher.addPath(m_archive);
    if (m_storeSeen.exists && !watched.contains(m_store))
        m_watcher.addPath(m_store);
}

void FolderWatch::noticed() {
    // A running timer is not restarted: with notices at 0, 300 and 450 ms the look comes at 500
    // ms, and steady writing cannot put it off for ever.
    if (!m_settle.isActive())
        m_settle.start();
}

void FolderWatch::checkNow() {
    const Seen archive = look(m_archive);
    const Seen store = look(m_store);
    const Seen archiveBefore = std::exchange(m_archiveSeen, archive);
    const Seen storeBefore = std::exchange(m_storeSeen, store);
    const auto otherFile = [](const Seen& a, const Seen& b) {
        return a.exists != b.exists || a.inode != b.inode || a.device != b.device;
    };
    if (otherFile(archive, archiveBefore) || otherFile(store, storeBefore))
        watchFiles();
    if (!(archive == archiveBefore)) {
        const bool sameFile = archiveBefore.exists && archive.exists && archive.inode == archiveBefore.inode &&
                              archive.device == archiveBefore.device;
        // An archive growing in place from 1000 to 1200 bytes gives (1000, 1200); one replaced by
        // a rename gives (-1, 1200), and one deleted gives (-1, 0).
        emit archiveChanged(sameFile ? archiveBefore.size : -1, archive.exists ? archive.size : 0);
    }
    if (!(store == storeBefore))
        emit storeChanged();
}

void FolderWatch::follow(QObject* receiver, std::function<int()> readRecords, std::function<void(Change)> onChange) {
    FolderWatch* watch = forDataFolder();
    connect(watch, &FolderWatch::archiveChanged, receiver,
            [readRecords, onChange](qint64 previousSize, qint64 newSize) {
                // Asked before onChange can read more and alter the count. Appended needs a grown
                // file that still holds as many records as were read: with 10 read, growth to 12
                // passes, while -1 or 13 read falls to Archive.
                const int read = readRecords();
                if (previousSize < 0)
                    onChange(Change::AnotherFile);
                else if (newSize > previousSize && read >= 0 && newSize / TScheda::Size >= read)
                    onChange(Change::Appended);
                else
                    onChange(Change::Archive);
            });
    connect(watch, &FolderWatch::storeChanged, receiver, [onChange] { onChange(Change::Store); });
}
