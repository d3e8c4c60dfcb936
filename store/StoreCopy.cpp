/*
 * Moves whole SQLite databases between the store and backup files, and fingerprints their content.
 * Writing and restoring are the same page copy run in opposite directions: each opens a read-only
 * source and a writable destination, sets both up alike and hands them to one shared retry loop.
 * Checking and digesting only read, each through its own connection. No state is kept between
 * calls, and restoring does not run the check itself, so a caller does that beforehand.
 */
#include "store/StoreCopy.h"

#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreText.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

namespace StoreCopy {

namespace {
// Copies every page of from into to in one step, holding the source's read lock throughout. A file
// held by another connection is waited for as long as the store's busy timeout, not for ever: the
// backups call this under the archive's lock, which new cards wait for.
void copyPages(Sql::Database& from, Sql::Database& to) {
    // The backup API leaves its errors on the destination connection, so the code is read from
    // there.
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        to.fail(sqlite3_errcode(to.handle()));
    const QDeadlineTimer deadline(Store::BusyTimeoutMs);
    int rc = SQLITE_OK;
    do {
        // With -1 one call takes all remaining pages, so success is SQLITE_DONE at once; in
        // practice the loop repeats only for a lock, pausing 50 ms between tries until the
        // deadline has passed.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (deadline.hasExpired())
                break;
            sqlite3_sleep(50);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Must run on every outcome, since it releases the backup and rolls back an unfinished
    // destination. It can return SQLITE_OK after a step that only met a lock, which is why rc is
    // tested first.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        to.fail(rc);
    if (finished != SQLITE_OK)
        to.fail(finished);
}

void configure(Sql::Database& db) {
    db.exec("PRAGMA busy_timeout = 3000");
    db.exec("PRAGMA synchronous = FULL");
}
} // namespace

bool write(const QString& dataFolder, const QString& path) {
    const QString source = Store::pathIn(dataFolder);
    if (!QFileInfo::exists(source))
        return false;
    try {
        Sql::Database from(source, Sql::Database::Mode::ReadOnly);
        configure(from);
        Sql::Database to(path, Sql::Database::Mode::ReadWriteCreate);
        configure(to);
        to.exec("PRAGMA journal_mode = DELETE");
        copyPages(from, to);
    } catch (...) {
        // Both connections are already destroyed here, as the try block has been unwound. This
        // also runs when the source fails to open, so path must not name a file worth keeping.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
    return true;
}

QString check(const QString& path) {
    try {
        Sql::Database db(path, Sql::Database::Mode::ReadOnly);
        const int version = int(db.scalar("PRAGMA user_version"));
        // Only a newer schema is refused: with Version at 14, a copy at 15 is rejected while one
        // at 13 passes, because opening the store migrates it.
        if (version > Store::Version)
            return QStringLiteral("la copia delle impostazioni è di una versione più recente di Mensoria");
        if (db.text("PRAGMA integrity_check(1)") != QStringLiteral("ok"))
            return QStringLiteral("la copia delle impostazioni è danneggiata");
    } catch (const Sql::Error& e) {
        if (e.damaged()) // SQLite's own words are English: say it plainly
            return QStringLiteral("la copia delle impostazioni è danneggiata");
        return QStringLiteral("la copia delle impostazioni non si può leggere (%1)").arg(StoreText::reason(e));
    }
    return {};
}

void restore(const QString& path, const QString& dataFolder) {
    // The source is opened first, so a copy that won't open throws before the store is created or
    // touched.
    Sql::Database from(path, Sql::Database::Mode::ReadOnly);
    configure(from);
    Sql::Database to(Store::pathIn(dataFolder), Sql::Database::Mode::ReadWriteCreate);
    configure(to);
    to.exec("PRAGMA journal_mode = DELETE");
    copyPages(from, to); // one write transaction on the store: all of it or nothing
}

QByteArray digest(const QString& path) {
    Sql::Database db(path, Sql::Database::Mode::ReadOnly);
    configure(db);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto addNumber = [&hash](qint64 n) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
    };
    // The length goes in before the bytes, so the neighbouring values "ab", "c" and "a", "bc" give
    // different digests.
    const auto addBytes = [&](const void* data, int size) {
        addNumber(size);
        if (size > 0)
            hash.addData(QByteArrayView(static_cast<const char*>(data), size));
    };
    db.exec("BEGIN"); // one state of the file throughout, even while another connection saves
    // Errors are swallowed because the guard may run while another exception is unwinding, where a
    // second one would end the program.
    auto endRead = qScopeGuard([&db] {
        try {
            db.exec("COMMIT");
        } catch (const Sql::Error&) {
        }
    });
    addNumber(db.scalar("PRAGMA user_version"));
    QList<QByteArray> tables;
    {
        // Sorting by name fixes the order in which tables enter the hash.
        Sql::Statement s = db.prepare("SELECT name, sql FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        while (s.step()) {
            tables << s.text(0).toUtf8();
            const QByteArray sql = s.text(1).toUtf8();
            addBytes(sql.constData(), int(sql.size()));
        }
    }
    for (const QByteArray& table : tables) {
        QByteArray quoted = table;
        // A quote inside a quoted identifier is doubled: a"b becomes "a""b".
        quoted.replace('"', "\"\"");
        const QByteArray sql = "SELECT * FROM \"" + quoted + "\"";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            db.fail(sqlite3_errcode(db.handle()));
        auto finalize = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
        addBytes(table.constData(), int(table.size()));
        const int columns = sqlite3_column_count(stmt);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                const int type = sqlite3_column_type(stmt, c);
                // The type tag keeps integer 1, real 1.0 and text '1' apart; a NULL adds nothing
                // but its tag.
                addNumber(type);
                if (type == SQLITE_INTEGER)
                    addNumber(sqlite3_column_int64(stmt, c));
                else if (type == SQLITE_FLOAT) {
                    const double d = sqlite3_column_double(stmt, c);
                    addBytes(&d, int(sizeof d));
                } else if (type != SQLITE_NULL) {
                    // The pointer is fetched before the size, the order SQLite asks for; an empty
                    // blob gives a null pointer, and addBytes then hashes only the zero length.
                    const void* data = sqlite3_column_blob(stmt, c);
                    addBytes(data, sqlite3_column_bytes(stmt, c));
                }
            }
        }
        // Any code other than SQLITE_ROW ends the loop, so a read that broke off midway is told
        // from a finished table here.
        if (rc != SQLITE_DONE)
            db.fail(rc);
    }
    return hash.result();
}

} // namespace StoreCopy
