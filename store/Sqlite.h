#pragma once
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A thin layer over SQLite's C library: a connection, prepared statements and transactions that
// clean up after themselves. Every failure throws Sql::Error with SQLite's primary result code, so a
// caller can tell a busy file from a damaged one.
namespace Sql {

// Every failure of this layer is the store's one error, under the name this layer gives it.
using Error = StoreError;

class Statement;

class Database {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };
    Database();
    // Opens the file; throws on failure (nothing is left open). Only a regular file is opened: a pipe or
    // a device at the file's name, or at its journal's, would hold the opening (or the first read) for ever.
    Database(const QString& path, Mode mode);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    void close();
    // Runs one or more statements without results.
    void exec(const char* sql);
    Statement prepare(const char* sql);
    // The first column of the first row of a query, as a number or a text.
    qint64 scalar(const char* sql);
    QString text(const char* sql);
    qint64 lastInsertId() const;
    int changes() const;
    bool readOnly() const; // opened, or found, without the right to write
    sqlite3* handle() const { return m_db; }
    [[noreturn]] void fail(int code) const;
    // Throws, with the write lock given back, when the file this connection has open no longer bears its
    // name: another copy of the program found it damaged and set it aside, and whatever were written
    // into it now would be lost to every window. Every write checks it (see the commit hook).
    void ensureStillAtItsName();
    // Flushes the folder's entries (after a commit); throws when the disk reports an I/O error.
    void syncFolder() const;

    struct Name; // the name the file was opened by and the file it named then

private:
    sqlite3* m_db = nullptr;
    std::unique_ptr<Name> m_name; // where the commit hook looks: it stays put while the connection moves
};

class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const QByteArray& value);
    Statement& bind(int index, std::optional<int> value);
    Statement& bindNull(int index);
    // One step: true while it gives a row.
    bool step();
    // Runs a statement without results to its end and makes it ready to run again.
    void run();
    void reset();

    // Columns are numbered from 0.
    bool isNull(int column) const;
    qint64 integer(int column) const;
    std::optional<int> optionalInt(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

private:
    Database* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace Sql
