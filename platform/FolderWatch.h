#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Tells the windows when the archive or the store of the data folder changed, whoever changed them:
// this program, another copy on this computer, or another computer on a shared folder.
//
// Two ways of noticing: the file-system watcher, at once where the system sends notices, and a
// look at each file's size, time and identity every two seconds for network shares that send none
// (one stat per file, nothing more). A burst of notices is told once, half a second after the first:
// a save made of several writes is seen whole, and a window the user is working in is not redrawn
// for every one of them.
//
// One instance for the program: forDataFolder() follows the data folder (tests set a new one for
// each case), so windows connect once and keep their connection.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 2000;
    static constexpr int SettleMs = 500;

    explicit FolderWatch(const QString& folder, QObject* parent = nullptr);
    ~FolderWatch() override;

    // The program's watcher, watching the current data folder.
    static FolderWatch* forDataFolder();

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);

    // Looks at both files now; tells what changed since the last look.
    void checkNow();

    // A change as a window that keeps what it read of the archive takes it: records added at the end
    // of the file it read (only those need reading), the archive changed otherwise, another file put
    // under the archive's name (nothing read of it holds), or the store.
    enum class Change { Appended, Archive, AnotherFile, Store };
    // Connects receiver to the program's watcher: onChange hears every change, an archive's judged by
    // the records receiver has read of it (readRecords(): -1 when not known).
    static void follow(QObject* receiver, std::function<int()> readRecords, std::function<void(Change)> onChange);

signals:
    // The archive changed. previousSize is its size at the last look, -1 when it was not there or
    // another file has been put under its name (a restore): then nothing of what was read of it
    // holds. A grown file keeps its first previousSize bytes only as far as nobody rewrote a record
    // meanwhile; a window that reads just the new records accepts that.
    void archiveChanged(qint64 previousSize, qint64 newSize);
    // The store (settings, and what the program keeps about cards) changed.
    void storeChanged();

private:
    struct Seen {
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Seen&) const = default;
    };
    static Seen look(const QString& path);
    void noticed();
    void watchFiles();

    QString m_folder;
    QString m_archive;
    QString m_store;
    Seen m_archiveSeen;
    Seen m_storeSeen;
    QFileSystemWatcher m_watcher{this};
    QTimer m_poll{this};
    QTimer m_settle{this};
};
