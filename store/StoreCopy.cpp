#include "store/StoreCopy.h"

#include "store/Sqlite.h"
#include "store/Store.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace StoreCopy {

namespace {
// Copies every page of from into to in one step, holding the source's read lock throughout.
void copyPages(Sql::Database& from, Sql::Database& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        to.fail(sqlite3_errcode(to.handle()));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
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
        if (version > Store::Version)
            return QStringLiteral("la copia delle impostazioni è di una versione più recente di Mensoria");
        if (db.text("PRAGMA integrity_check(1)") != QStringLiteral("ok"))
            return QStringLiteral("la copia delle impostazioni è danneggiata");
    } catch (const Sql::Error& e) {
        return QStringLiteral("la copia delle impostazioni non si può leggere (%1)").arg(e.message());
    }
    return {};
}

void restore(const QString& path, const QString& dataFolder) {
    Sql::Database from(path, Sql::Database::Mode::ReadOnly);
    configure(from);
    Sql::Database to(Store::pathIn(dataFolder), Sql::Database::Mode::ReadWriteCreate);
    configure(to);
    to.exec("PRAGMA journal_mode = DELETE");
    copyPages(from, to); // one write transaction on the store: all of it or nothing
}

} // namespace StoreCopy
