#pragma once
// The store's connection, for the files that only pass it on to the store's calls, group those calls
// into one write, or keep a connection a store call opened for them (what it is lives inside store/).
#include <memory>

namespace Sql {
class Database;

// BEGIN IMMEDIATE (the write lock is taken at once, so a busy file fails here and not half-way);
// rolled back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_open = true;
};
} // namespace Sql

// A connection a store call opened for its caller, who keeps it for a run of calls; closed with it.
class StoreConnection {
public:
    explicit StoreConnection(Sql::Database&& db);
    ~StoreConnection();
    StoreConnection(StoreConnection&& other) noexcept;
    StoreConnection& operator=(StoreConnection&& other) noexcept;

    Sql::Database& db() const { return *m_db; }

private:
    std::unique_ptr<Sql::Database> m_db;
};
