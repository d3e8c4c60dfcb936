#include "store/Store.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

namespace {
QMutex tellingsMutex;
QSet<QString>& tellings() {
    static QSet<QString> told;
    return told;
}
// What setting a damaged file aside said, by folder: whoever opens the store next in this run (the
// settings window, after the startup screen did the setting aside) still has it to tell.
QHash<QString, QString>& setAsideNotices() {
    static QHash<QString, QString> notices;
    return notices;
}

QString storeName() {
    return QString::fromLatin1(Store::FileName);
}

QString untouched() {
    return QStringLiteral("le prenotazioni non sono toccate.");
}

// A free name beside the store for a damaged file: Archivio_Prenotazioni-danneggiato-AAAA-MM-GG-hhmmss.sqlite,
// with a number added when that is taken.
QString setAsideName(const QString& folder) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = n == 1
                                 ? QStringLiteral("Archivio_Prenotazioni-danneggiato-%1.sqlite").arg(stamp)
                                 : QStringLiteral("Archivio_Prenotazioni-danneggiato-%1-%2.sqlite").arg(stamp).arg(n);
        if (!QFileInfo::exists(dir.filePath(name)) &&
            !QFileInfo::exists(dir.filePath(name + QStringLiteral("-journal"))))
            return dir.filePath(name);
    }
}

QString systemReason(const Sql::Error& e) {
    if (!e.explanation().isEmpty())
        return e.explanation();
    switch (e.code()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("è in uso da un'altra copia del programma");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("il file o la sua cartella sono di sola lettura");
    case SQLITE_CANTOPEN:
        return QStringLiteral("il file non si può aprire");
    case SQLITE_FULL:
        return QStringLiteral("il disco è pieno");
    case SQLITE_IOERR:
        if (e.extendedCode() == SQLITE_IOERR_DIR_FSYNC)
            return QStringLiteral("il disco non ha confermato la scrittura: quanto salvato potrebbe mancare dopo un "
                                  "riavvio");
        if (e.readFailed())
            return QStringLiteral("il disco non ha letto i dati");
        return QStringLiteral("il disco non ha letto o scritto i dati");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("il file è danneggiato");
    case SQLITE_ERROR: // a table or a column that is not there: a file made by another program, or altered
        return QStringLiteral("il file non contiene quello che il programma vi cerca");
    default:
        // The library's own words are English: the user gets its number, which a technician can look up.
        return QStringLiteral("guasto n. %1 nel file").arg(e.extendedCode());
    }
}
} // namespace

QString Store::pathIn(const QString& folder) {
    return QDir(folder).filePath(storeName());
}

Store::Store(const QString& folder, Need need, int busyTimeoutMs)
    : m_folder(folder), m_path(pathIn(folder)), m_busyTimeoutMs(busyTimeoutMs),
      m_db(std::make_unique<Sql::Database>()) {
    if (QFileInfo::exists(m_path))
        openExisting(need);
    if (m_state == State::Absent && need == Need::Write)
        create();
    QMutexLocker lock(&tellingsMutex);
    if (!m_setAside.isEmpty())
        setAsideNotices().insert(m_folder, m_problem);
    else if (m_problem.isEmpty())
        m_problem = setAsideNotices().value(m_folder);
}

Store::~Store() = default;

bool Store::firstTelling(const QString& problem) {
    QMutexLocker lock(&tellingsMutex);
    if (problem.isEmpty() || tellings().contains(problem))
        return false;
    tellings().insert(problem);
    return true;
}

void Store::forgetTellings() {
    QMutexLocker lock(&tellingsMutex);
    tellings().clear();
    setAsideNotices().clear();
}

bool Store::glance(const QString& folder, const std::function<void(Sql::Database&)>& read) {
    Sql::Database db(pathIn(folder), Sql::Database::Mode::ReadOnly);
    db.exec("PRAGMA busy_timeout = 250");
    if (db.scalar("PRAGMA user_version") != Version)
        return false;
    read(db);
    return true;
}

QString Store::failureText(const StoreError& error) {
    if (error.extendedCode() == SQLITE_IOERR_DIR_FSYNC)
        return QStringLiteral("Attenzione: il disco non ha confermato il salvataggio nel file delle impostazioni %1: "
                              "le impostazioni potrebbero non essere state conservate. Controllate il disco e salvate "
                              "di nuovo; %2")
            .arg(storeName(), untouched());
    if (error.readFailed())
        return QStringLiteral("Attenzione: il file delle impostazioni %1 non si può leggere ora (%2); le impostazioni "
                              "non sono state salvate, %3 Riprovate fra qualche istante.")
            .arg(storeName(), systemReason(error), untouched());
    return QStringLiteral("Attenzione: il file delle impostazioni %1 non si può scrivere (%2); le impostazioni non "
                          "sono state salvate, %3")
        .arg(storeName(), systemReason(error), untouched());
}

QString Store::failureTextHere(const StoreError& error) {
    if (!error.readFailed() && readFailure(error))
        return failureText(Sql::Error(SQLITE_IOERR_READ, error.message()));
    return failureText(error);
}

bool Store::readFailure(const StoreError& error) {
    return error.readFailed() || (error.damaged() && stillSound());
}

// After a damaged answer met while working: the file read whole and checked again. Sound, when the
// answer came from a page the disk would not give back that once.
bool Store::stillSound() {
    if (!m_db->isOpen() || !readsWhole())
        return false;
    try {
        return m_db->text("PRAGMA integrity_check(1)") == QStringLiteral("ok");
    } catch (const Sql::Error&) {
        return false;
    }
}

QString StoreText::reason(const StoreError& error) {
    return systemReason(error);
}

void Store::unavailable(const QString& sentence) {
    m_db->close();
    m_state = State::Unavailable;
    m_problem = sentence;
}

void Store::configure() {
    m_db->exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_busyTimeoutMs).toLatin1().constData());
    m_db->exec("PRAGMA foreign_keys = ON");
    m_db->exec("PRAGMA synchronous = FULL");
    // What is erased (a customer's profile, old values in histories) leaves no bytes behind in free pages.
    m_db->exec("PRAGMA secure_delete = ON");
}

// A page the disk would not give back looks, to the library, like a damaged one: an answer of
// "damaged" counts only once the file has been read whole without a read error and opened and checked
// again with the same answer. A disk that failed once, or fails always, leaves the store where it is.
void Store::openExisting(Need need) {
    if (!openChecked())
        return;
    m_db->close();
    if (!readsWhole()) {
        unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 non si può leggere ora (il disco non "
                                   "ha letto i dati); %2 Riprovate fra qualche istante.")
                        .arg(storeName(), untouched()));
        return;
    }
    if (openChecked())
        setAside();
    Q_UNUSED(need);
}

bool Store::readsWhole() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = file.read(block.data(), block.size())) != 0;)
        if (n < 0)
            return false;
    return true;
}

// Opens and checks the file; true when it answered "damaged" (nothing else is decided then).
bool Store::openChecked() {
    bool readOnly = false;
    try {
        try {
            *m_db = Sql::Database(m_path, Sql::Database::Mode::ReadWrite);
        } catch (const Sql::Error& e) {
            if (!e.readOnly())
                throw;
            *m_db = Sql::Database(m_path, Sql::Database::Mode::ReadOnly);
        }
        readOnly = m_db->readOnly();
        // Nor may the folder refuse the journal, or every save would fail half-way through the user's work.
        if (!readOnly && !QFileInfo(m_folder).isWritable())
            readOnly = true;
        configure();
        if (!checkAndMigrate())
            return false;
    } catch (const Sql::Error& e) {
        if (e.damaged())
            return true;
        if (e.readFailed()) {
            unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 non si può leggere ora (%2); %3 "
                                       "Riprovate fra qualche istante.")
                            .arg(storeName(), systemReason(e), untouched()));
            return false;
        }
        if (e.busy()) {
            unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 è in uso da un'altra copia del "
                                       "programma e non si può leggere ora; %2 Riprovate fra qualche istante.")
                            .arg(storeName(), untouched()));
            return false;
        }
        unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 non è leggibile (%2); %3")
                        .arg(storeName(), systemReason(e), untouched()));
        return false;
    }
    if (m_state == State::Unavailable)
        return false;
    m_state = readOnly ? State::ReadOnly : State::Ready;
    if (readOnly)
        m_problem = QStringLiteral("Attenzione: il file delle impostazioni %1 non si può scrivere (il file o la sua "
                                   "cartella sono di sola lettura): le impostazioni si possono vedere ma non "
                                   "salvare; %2")
                        .arg(storeName(), untouched());
    return false;
}

// The integrity check reads every page. A store of settings alone is small and checked whole at every
// opening. One that holds the outcomes and histories of many cards would take seconds: at opening its
// header and schema are read (a file that is not a database, or whose schema is damaged, fails here),
// and it is checked whole when the day's backup copies it (StoreCopy). A damaged page met later is a
// failed read, told as such, never a crash.
QString Store::checkIntegrity() {
    if (QFileInfo(m_path).size() <= FullCheckBytes)
        return m_db->text("PRAGMA integrity_check(1)");
    m_db->scalar("SELECT count(*) FROM sqlite_schema");
    return QStringLiteral("ok");
}

// Checks the file and brings its schema forward.
bool Store::checkAndMigrate() {
    const int version = int(m_db->scalar("PRAGMA user_version"));
    if (version > Version) {
        unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 è stato scritto da una versione più "
                                   "recente di Mensoria e questa non lo sa leggere; %2 Aggiornate il programma per "
                                   "usare le impostazioni.")
                        .arg(storeName(), untouched()));
        return false;
    }
    if (checkIntegrity() != QStringLiteral("ok"))
        throw Sql::Error(SQLITE_CORRUPT, QStringLiteral("integrity_check"));
    if (version < Version) {
        if (m_db->readOnly() || !QFileInfo(m_folder).isWritable()) {
            unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 va aggiornato ma non si può "
                                       "scrivere (il file o la sua cartella sono di sola lettura); %2")
                            .arg(storeName(), untouched()));
            return false;
        }
        // Rollback journal first: a file made elsewhere in WAL mode would not work on a network folder.
        m_db->exec("PRAGMA journal_mode = DELETE");
        Sql::Transaction migration(*m_db);
        // Read again inside the write lock: another copy of the program may have migrated meanwhile.
        for (int v = int(m_db->scalar("PRAGMA user_version")) + 1; v <= Version; ++v)
            m_db->exec(Schema::stepTo(v));
        m_db->exec(QStringLiteral("PRAGMA user_version = %1").arg(Version).toLatin1().constData());
        migration.commit();
    }
    return true;
}

void Store::create() {
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isWritable()) {
        unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 non si può creare (la cartella dei "
                                   "dati è di sola lettura); %2")
                        .arg(storeName(), untouched()));
        return;
    }
    try {
        *m_db = Sql::Database(m_path, Sql::Database::Mode::ReadWriteCreate);
        configure();
        m_db->exec("PRAGMA journal_mode = DELETE");
        if (!checkAndMigrate())
            return;
        m_state = State::Ready;
    } catch (const Sql::Error& e) {
        unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 non si può creare (%2); %3")
                        .arg(storeName(), systemReason(e), untouched()));
    }
}

// A file that is not a database, or is one whose pages do not hold together: it goes aside under a
// new name, with its journal (which may hold what is needed to repair it), and the store starts
// again. When it cannot be moved, it stays where it is and the store is unavailable.
void Store::setAside() {
    // Under the write lock when the file still gives it: a copy of the program writing into it now
    // finishes first, and one that writes after finds it gone from its name (ensureStillAtItsName).
    // Windows moves no file that is open, this opening included: there it is closed first, and the
    // move fails, leaving the file at its name, while another copy still has it open.
#ifdef Q_OS_WIN
    m_db->close();
#else
    if (m_db->isOpen())
        sqlite3_exec(m_db->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
#endif
    const auto closing = qScopeGuard([this] { m_db->close(); });
    const QString target = setAsideName(m_folder);
    if (!QFile::rename(m_path, target)) {
        unavailable(QStringLiteral("Attenzione: il file delle impostazioni %1 non è leggibile e non si può mettere "
                                   "da parte; %2")
                        .arg(storeName(), untouched()));
        return;
    }
    const QString journal = m_path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::rename(journal, target + QStringLiteral("-journal"));
    m_setAside = target;
    m_state = State::Absent;
    m_problem = QStringLiteral("Attenzione: il file delle impostazioni %1 non è leggibile; %2 Il file è stato "
                               "conservato come %3 e le impostazioni ripartono da quelle iniziali.")
                    .arg(storeName(), untouched(), QFileInfo(target).fileName());
}
