#pragma once
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// The store: one SQLite file beside the archive, Archivio_Prenotazioni.sqlite, for everything the
// archive's fixed records cannot hold. The archive never depends on it.
//
// Opening checks the file (a database at all, integrity_check, a schema this program knows) and
// brings an older schema forward. A file that is not a database or fails the check is set aside
// under a new name beside it, never deleted or overwritten, and the store starts again empty. A
// newer schema, a file that cannot be written or one held by another program leave the store
// unusable or read-only for this opening, with the reason in words for the user (problem()).
//
// Rollback journal, not WAL, so that a network folder works; synchronous=FULL; a busy timeout, so
// that a second copy of the program writing at the same moment waits instead of failing.
class Store {
public:
    static constexpr const char* FileName = "Archivio_Prenotazioni.sqlite";
    static constexpr int Version = 14;
    static constexpr int BusyTimeoutMs = 3000;
    // Up to this size the integrity check reads the whole file at every opening (see checkIntegrity).
    static constexpr qint64 FullCheckBytes = 4 << 20;

    // Read: opens the file when it exists (absent is not an error: nothing has been saved yet).
    // Write: creates it when absent.
    enum class Need { Read, Write };
    enum class State {
        Absent,      // no file (nothing saved yet, or a damaged one set aside): defaults apply
        Ready,       // open for reading and writing
        ReadOnly,    // open for reading only; problem() says why nothing can be saved
        Unavailable, // cannot be used at all; problem() says why
    };

    static QString pathIn(const QString& folder);

    // busyTimeoutMs: how long to wait for another copy of the program that is writing.
    Store(const QString& folder, Need need, int busyTimeoutMs = BusyTimeoutMs);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    State state() const { return m_state; }
    bool canRead() const { return m_state == State::Ready || m_state == State::ReadOnly; }
    bool canWrite() const { return m_state == State::Ready; }
    // Empty when all is well; otherwise one Italian sentence for the user.
    QString problem() const { return m_problem; }
    // Where a damaged file was set aside (empty when none was).
    QString setAsidePath() const { return m_setAside; }
    Sql::Database& db() { return *m_db; }
    QString folder() const { return m_folder; }

    // A look at the folder's store without an opening's checks, for work done ahead of a window: read
    // only, waiting at most a quarter of a second for another copy's write, and only when the file holds
    // this program's schema. True when read ran. Throws StoreError (also what read throws).
    static bool glance(const QString& folder, const std::function<void(Sql::Database&)>& read);

    // True the first time this run that this problem is to be told: each problem is said once.
    static bool firstTelling(const QString& problem);
    static void forgetTellings(); // for tests

    // The text for a failure met while working on an open store (a write refused, a full disk).
    static QString failureText(const StoreError& error);
    // The same for a failure met on this store: a "damaged" that a second look finds sound is told as
    // the read error it was.
    QString failureTextHere(const StoreError& error);
    // True when the failure was the disk's read, not the file's pages (see failureTextHere).
    bool readFailure(const StoreError& error);

private:
    void openExisting(Need need);
    bool openChecked();
    bool readsWhole() const;
    bool stillSound();
    void create();
    void configure();
    // Checks the file and brings its schema forward; throws a damaged error when it is damaged.
    bool checkAndMigrate();
    QString checkIntegrity();
    void setAside();
    void unavailable(const QString& sentence);

    QString m_folder;
    QString m_path;
    State m_state = State::Absent;
    QString m_problem;
    QString m_setAside;
    int m_busyTimeoutMs;
    std::unique_ptr<Sql::Database> m_db; // always there; closed when the store is not open
};
