/*
 * Opens an SQLite file, runs statements and transactions on it, and reports failures as thrown
 * errors. A Database owns the connection and remembers which file its path named at opening; a
 * Statement borrows that Database to bind, step and read columns. Failed library calls go to
 * Database::fail, which picks the code and the sentence. A Transaction takes the write lock first,
 * checks that the file still bears its name, and after COMMIT flushes the folder. The commit hook
 * repeats the name check at the last moment and shares its finding with fail through Name::moved.
 */
#include "store/Sqlite.h"

#include "system/Durable.h"
#include "system/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sqlite3.h>

namespace Sql {

// Device and inode together identify the file itself. With inode 40 noted at opening, a new file
// of inode 41 at the same path gives false from stillThere, just as an empty path does.
struct Database::Name {
    QByteArray path;
    quint64 device = 0;
    quint64 inode = 0;
    bool moved = false; // a commit refused because the file had left its name

    bool stillThere() const {
        const std::optional<Sys::Info> st = Sys::infoAt(QFile::decodeName(path));
        return st && st->device == device && st->inode == inode;
    }
};

namespace {
// What lies at the file's name and at its journal's, when it is not a regular file (or nothing).
void refuseWhatIsNotAFile(const QString& path) {
    using Sys::Kind;
    const Kind file = Sys::kindAt(path);
    if (file == Kind::Folder)
        throw Error::explained(SQLITE_CANTOPEN, QStringLiteral("al suo posto c'è una cartella"));
    if (file == Kind::Special)
        throw Error::explained(SQLITE_CANTOPEN, QStringLiteral("al suo posto c'è un file speciale (una coda o un "
                                                               "dispositivo), non un file di dati"));
    const QString journal = path + QStringLiteral("-journal");
    const Kind beside = Sys::kindAt(journal);
    if (beside == Kind::Folder || beside == Kind::Special)
        throw Error::explained(
            SQLITE_CANTOPEN,
            QStringLiteral("accanto c'è %1 di nome %2, il nome del file che tiene le modifiche "
                           "in corso: va spostata o rinominata")
                .arg(beside == Kind::Folder ? QStringLiteral("una cartella") : QStringLiteral("un file speciale"),
                     QFileInfo(journal).fileName()));
}
} // namespace

Database::Database(const QString& path, Mode mode) {
    refuseWhatIsNotAFile(path);
    // SQLite takes no lock of its own around a connection opened this way, so only one thread at a
    // time may use it and its statements.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. It must be closed here, since
    // the destructor does not run for a constructor that throws, and the message must be copied
    // before that.
    if (rc != SQLITE_OK) {
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        close();
        throw Error(code, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // The file as it is named now: one that loses its name later takes no more writes.
    if (const std::optional<Sys::Info> st = Sys::infoAt(path)) {
        m_name = std::make_unique<Name>(Name{name, st->device, st->inode, false});
        // The hook gets the address of the heap-allocated Name, so that object must live as long
        // as the connection can commit. It may not throw through C code: it leaves a mark in
        // moved, and the failed COMMIT then brings fail to it.
        sqlite3_commit_hook(
            m_db,
            [](void* data) {
                auto* named = static_cast<Name*>(data);
                named->moved = !named->stillThere();
                return named->moved ? 1 : 0; // 1: the commit becomes a rollback
            },
            m_name.get());
    }
}

namespace {
Error setAsideError() {
    return Error::explained(SQLITE_READONLY, QStringLiteral("è stato messo da parte come danneggiato, forse da "
                                                            "un'altra copia del programma: riaprite la finestra "
                                                            "e riprovate"));
}
} // namespace

void Database::ensureStillAtItsName() {
    if (!m_name || m_name->stillThere())
        return;
    // Autocommit is off only inside a transaction. Rolling back before the throw matters to
    // Transaction's constructor, whose destructor would not run to release the lock.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw setAsideError();
}

Database::Database() = default;

Database::~Database() {
    close();
}

Database::Database(Database&& other) noexcept : m_db(other.m_db), m_name(std::move(other.m_name)) {
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // The old connection is closed while its Name still exists, because its commit hook points
        // there.
        close();
        m_db = other.m_db;
        m_name = std::move(other.m_name);
        other.m_db = nullptr;
    }
    return *this;
}

void Database::close() {
    if (m_db) {
        sqlite3_close_v2(m_db); // statements still alive finish the close when they go
        m_db = nullptr;
    }
}

void Database::fail(int code) const {
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    // The library's own look finds the same (a write into a file that left its name is refused).
    if ((m_name && m_name->moved) || extended == SQLITE_READONLY_DBMOVED) {
        // The mark is cleared once told, so that a later, unrelated error is not reported as a
        // moved file.
        if (m_name)
            m_name->moved = false;
        throw setAsideError();
    }
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    // The low byte of an extended code is its primary code. For code 5 (busy) and extended 517,
    // 517 & 0xff is 5, so 517 is thrown; if the low bytes differ, the connection's code belongs to
    // something else and the caller's is kept.
    throw Error((extended & 0xff) == (code & 0xff) ? extended : code, message);
}

void Database::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(rc);
}

// The statement keeps a pointer to this Database, which must neither move nor go away while the
// statement is in use.
Statement Database::prepare(const char* sql) {
    return Statement(*this, sql);
}

// No row and a NULL both give 0, so a caller that must tell them apart needs a Statement.
qint64 Database::scalar(const char* sql) {
    Statement s(*this, sql);
    return s.step() ? s.integer(0) : 0;
}

QString Database::text(const char* sql) {
    Statement s(*this, sql);
    return s.step() ? s.text(0) : QString();
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::readOnly() const {
    return sqlite3_db_readonly(m_db, "main") == 1;
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

Statement::Statement(Database& db, const char* sql) : m_db(&db) {
    // Only the first statement in sql is compiled; whatever follows it is ignored, unlike in exec.
    const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.fail(rc);
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) {
    other.m_stmt = nullptr;
}

Statement& Statement::bind(int index, qint64 value) {
    if (const int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

Statement& Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns. A null
    // QString is stored as empty text; NULL takes bindNull.
    if (const int rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& value) {
    if (const int rc = sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

Statement& Statement::bind(int index, std::optional<int> value) {
    return value ? bind(index, qint64(*value)) : bindNull(index);
}

Statement& Statement::bindNull(int index) {
    if (const int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        m_db->fail(rc);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reset ends the failed run and lets go of its locks, while the connection keeps the error
    // for fail to read.
    sqlite3_reset(m_stmt);
    m_db->fail(rc);
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

// Bindings are cleared too, so after run or reset the parameters must be bound again: one left out
// would be written as NULL.
void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::optional<int> Statement::optionalInt(int column) const {
    if (isNull(column))
        return std::nullopt;
    return int(sqlite3_column_int64(m_stmt, column));
}

QString Statement::text(int column) const {
    // The text is asked for before its length, because this call may convert the value to UTF-8
    // and so change the byte count. A NULL gives a null QString.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray Statement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock now, so a busy file shows here and not halfway through the
    // writes.
    m_db.exec("BEGIN IMMEDIATE");
    // Under the write lock, before the first page is written (the journal takes the file's name).
    m_db.ensureStillAtItsName();
}

Transaction::~Transaction() {
    // The library is called directly because Database::exec throws, which a destructor must not.
    // The result is ignored: a refused commit may already have been rolled back.
    if (m_open && m_db.isOpen())
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// The commit's last step is the journal's removal from the folder: only once the folder is flushed is
// what was saved sure to be there after a power cut. The library flushes it without looking at the
// answer; a disk that fails it here is told.
void Transaction::commit() {
    m_db.exec("COMMIT");
    // Cleared only after COMMIT succeeds, so a failed one is still rolled back by the destructor.
    // If the flush below throws, the changes are already committed.
    m_open = false;
    m_db.syncFolder();
}

void Database::syncFolder() const {
    if (!m_name)
        return;
    // Only EIO counts as failure; other answers, such as from a file system that cannot flush
    // folders, are let pass.
    if (Sys::syncFolder(QFileInfo(QFile::decodeName(m_name->path)).absolutePath()) == EIO)
        throw Error(SQLITE_IOERR_DIR_FSYNC, QStringLiteral("fsync"));
}

} // namespace Sql

// The Database sits on the heap so its address, which statements hold, stays the same when the
// StoreConnection is moved.
StoreConnection::StoreConnection(Sql::Database&& db) : m_db(std::make_unique<Sql::Database>(std::move(db))) {}
StoreConnection::~StoreConnection() = default;
StoreConnection::StoreConnection(StoreConnection&& other) noexcept = default;
StoreConnection& StoreConnection::operator=(StoreConnection&& other) noexcept = default;
