// The store beside the archive when the disk answers badly: a read that fails once, a pipe or a
// device or a folder where the store or its journal should be, a folder sync that fails. A store
// is set aside only when it is found damaged; a read error leaves it where it is, told as a read
// error, and the next opening reads it again.
#include "service/SettingsJson.h"
#include "store/SettingsStore.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "store/StoreCopy.h"
#include "store/StoreStamp.h"
#include "support/ChildProcess.h"
#include "support/DatabaseSysCalls.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The n-th read of the database library from now fails with an I/O error, and only that one.
using DatabaseSysCalls::readsToFailAt;
// The folder's flush fails with an I/O error while armed (files are flushed as ever).
std::atomic<bool> folderSyncFails{false};

Settings::All saved() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria Da Gino");
    for (int i = 0; i < 60; ++i) // a store of several pages
        all.closures.push_back(
            {QDate(2027, 1, 1).addDays(7 * i), QDate(2027, 1, 1).addDays(7 * i), QStringLiteral("Riposo settimanale")});
    return all;
}

QStringList setAside(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*danneggiato*")});
}

bool speaksItalian(const QString& text) {
    static const QRegularExpression english(QStringLiteral("\\b(disk|database|unable|attempt|error|readonly|file "
                                                           "is not|I/O|malformed|locked|no such|table)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !english.match(text).hasMatch();
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto realFsync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (folderSyncFails && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return realFsync(fd);
}

class StoreErrors : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

private slots:
    void initTestCase() { DatabaseSysCalls::arm(); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        Store::forgetTellings();
        QCOMPARE(SettingsStore::saveAllTo(folder(), saved()), QString());
    }
    void cleanup() {
        readsToFailAt = 0;
        folderSyncFails = false;
    }

    // One failed read, wherever it falls in the opening's check or in a save: the store stays where
    // it is, the failure is a read error in words, and the next opening finds every setting.
    void oneReadErrorKeepsTheStore_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("opening") << false;
        QTest::newRow("saving") << true;
    }
    void oneReadErrorKeepsTheStore() {
        QFETCH(bool, saving);
        int failedSomewhere = 0;
        for (int n = 1; n <= 40; ++n) {
            readsToFailAt = n;
            QString told;
            Settings::All now;
            if (saving) {
                Settings::All changed = saved();
                changed.restaurant.name = QStringLiteral("Osteria Nuova");
                told = SettingsStore::saveTo(folder(), Settings::Section::Restaurant, changed);
            } else {
                const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
                told = loaded.problem;
                now = loaded.settings;
            }
            const bool failed = readsToFailAt == 0;
            readsToFailAt = 0;
            failedSomewhere += failed;
            QVERIFY2(setAside(folder()).isEmpty(), qPrintable(QStringLiteral("read %1: %2").arg(n).arg(told)));
            if (!told.isEmpty()) {
                QVERIFY2(speaksItalian(told), qPrintable(told));
                QVERIFY2(told.contains(QStringLiteral("leggere")), qPrintable(told));
                QVERIFY2(!told.contains(QStringLiteral("sola lettura")), qPrintable(told));
            } else if (!saving) {
                QCOMPARE(now.restaurant.name, QStringLiteral("Trattoria Da Gino"));
            }
            const SettingsStore::Loaded after = SettingsStore::loadFrom(folder());
            QCOMPARE(after.problem, QString());
            QCOMPARE(after.settings.closures, saved().closures);
            QVERIFY(!after.settings.restaurant.name.isEmpty());
            QCOMPARE(SettingsStore::saveAllTo(folder(), saved()), QString());
        }
        QVERIFY(failedSomewhere > 10);
    }

    // What lies at the store's name, or at its journal's, is not a file of data: every opening says
    // what it is at once (none waits on a pipe or reads a device without end), and nothing there is
    // moved, removed or written.
    void notAFileAtTheStoresName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe"); // else a folder, or a link to a device
        QTest::addColumn<QString>("told");
        const QString store = QString::fromLatin1(Store::FileName);
        QTest::newRow("pipe") << store << true << QStringLiteral("al suo posto c'è un file speciale");
        QTest::newRow("device") << store << false << QStringLiteral("al suo posto c'è un file speciale");
        QTest::newRow("folder") << store << false << QStringLiteral("al suo posto c'è una cartella");
        QTest::newRow("pipe for the journal") << store + QStringLiteral("-journal") << true
                                              << QStringLiteral("accanto c'è un file speciale di nome "
                                                                "Archivio_Prenotazioni.sqlite-journal");
        QTest::newRow("folder for the journal") << store + QStringLiteral("-journal") << false
                                                << QStringLiteral("accanto c'è una cartella di nome "
                                                                  "Archivio_Prenotazioni.sqlite-journal");
    }
    void notAFileAtTheStoresName() {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QFETCH(QString, told);
        const QString path = QDir(folder()).filePath(name);
        if (name == QString::fromLatin1(Store::FileName))
            QVERIFY(QFile::rename(path, path + QStringLiteral(".salvato")));
        const bool folderRow = QByteArray(QTest::currentDataTag()).contains("folder");
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (folderRow)
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY2(loaded.problem.contains(told), qPrintable(loaded.problem));
        QVERIFY(!loaded.canSave);
        const QString saving = SettingsStore::saveTo(folder(), Settings::Section::Restaurant, saved());
        QVERIFY2(saving.contains(told), qPrintable(saving));
        QVERIFY(speaksItalian(loaded.problem) && speaksItalian(saving));
        QVERIFY(!StoreStamp::of(folder()) || !name.endsWith(QStringLiteral(".sqlite")));
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
        QCOMPARE(QFileInfo(path).isDir(), folderRow);
    }

    // The settings' import and export by name: a pipe, a device or a folder is refused at once, said
    // as what it is, and left as it was.
    void importAndExportTakeOnlyFiles() {
        const QString pipe = QDir(folder()).filePath(QStringLiteral("impostazioni.json"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        for (const QString& path : {pipe, QStringLiteral("/dev/zero"), folder()}) {
            const SettingsJson::Read read = SettingsJson::readFile(path);
            QVERIFY(!read.ok);
            QVERIFY2(read.problem.contains(path.startsWith(QStringLiteral("/dev")) || path == pipe
                                               ? QStringLiteral("un file speciale")
                                               : QStringLiteral("una cartella")),
                     qPrintable(read.problem));
        }
        const QString written = SettingsJson::writeFile(pipe, saved());
        QVERIFY2(written.contains(QStringLiteral("un file speciale")), qPrintable(written));
        QVERIFY(!QFileInfo(pipe).isFile() && QFileInfo::exists(pipe));
    }

    // What the library says in English reaches nobody: a table missing from a store of this version, a
    // copy that cannot be read; and a folder whose flush fails after a save is told, not passed over.
    void failuresInWords() {
        {
            Sql::Database db(Store::pathIn(folder()), Sql::Database::Mode::ReadWrite);
            db.exec("DROP TABLE saved_sections");
        }
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder());
        QVERIFY2(!loaded.problem.isEmpty() && speaksItalian(loaded.problem), qPrintable(loaded.problem));
        const QString saving = SettingsStore::saveTo(folder(), Settings::Section::Restaurant, saved());
        QVERIFY2(!saving.isEmpty() && speaksItalian(saving), qPrintable(saving));
        const QString copy = QDir(folder()).filePath(QStringLiteral("copia.sqlite"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), copy));
        const QString checked = StoreCopy::check(copy);
        QVERIFY2(!checked.isEmpty() && speaksItalian(checked), qPrintable(checked));

        QVERIFY(QFile::remove(Store::pathIn(folder())));
        QCOMPARE(SettingsStore::saveAllTo(folder(), saved()), QString());
        folderSyncFails = true;
        const QString told = SettingsStore::saveTo(folder(), Settings::Section::Restaurant, saved());
        folderSyncFails = false;
        QVERIFY2(told.contains(QStringLiteral("il disco non ha confermato il salvataggio")), qPrintable(told));
    }

    // Two copies of the program: one has the store open, the other finds it damaged and sets it aside.
    // The first one's next write goes into no file set aside: it is refused and said so.
    void noWriteIntoAFileSetAside() {
        {
            // A table of its own that the damage hits, away from the settings the first copy writes.
            Sql::Database db(Store::pathIn(folder()), Sql::Database::Mode::ReadWrite);
            db.exec("CREATE TABLE filler (t TEXT)");
            Sql::Statement insert = db.prepare("INSERT INTO filler VALUES (?1)");
            for (int i = 0; i < 300; ++i) {
                insert.bind(1, QString(200, QLatin1Char('a' + i % 26)));
                insert.run();
            }
        }
        const qint64 fillerRoot = [&] {
            Sql::Database db(Store::pathIn(folder()), Sql::Database::Mode::ReadOnly);
            return db.scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'filler'");
        }();
        int opened[2], go[2], told[2];
        QVERIFY(::pipe(opened) == 0 && ::pipe(go) == 0 && ::pipe(told) == 0);
        const pid_t first = startChild([&] {
            Store store(folder(), Store::Need::Write);
            char c = store.canWrite() ? 'y' : 'n';
            if (::write(opened[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                return 2;
            Settings::All changed = saved();
            changed.restaurant.name = QStringLiteral("Scritto dalla prima copia");
            QByteArray answer = "saved";
            try {
                SettingsStore::save(store, Settings::Section::Restaurant, changed);
            } catch (const Sql::Error& e) {
                answer = Store::failureText(e).toUtf8();
            }
            return ::write(told[1], answer.constData(), size_t(answer.size())) == answer.size() ? 0 : 3;
        });
        ::close(told[1]);
        char c = 0;
        QCOMPARE(::read(opened[0], &c, 1), ssize_t(1));
        QCOMPARE(c, 'y');

        // The other copy: a damaged page, found at its opening, and the file set aside.
        {
            QFile file(Store::pathIn(folder()));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek((fillerRoot - 1) * 4096));
            file.write(QByteArray(4096, '\x7f'));
        }
        const SettingsStore::Loaded other = SettingsStore::loadFrom(folder());
        QVERIFY2(other.problem.contains(QStringLiteral("conservato come")), qPrintable(other.problem));
        const QStringList aside = setAside(folder());
        QCOMPARE(aside.size(), 1);

        QCOMPARE(::write(go[1], "g", 1), ssize_t(1));
        QByteArray answer;
        char buffer[512];
        for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, int(n));
        int status = 0;
        QCOMPARE(::waitpid(first, &status, 0), first);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QString text = QString::fromUtf8(answer);
        QVERIFY2(text.contains(QStringLiteral("messo da parte")), qPrintable(text));
        QVERIFY(speaksItalian(text));
        Sql::Database setAsideFile(QDir(folder()).filePath(aside[0]), Sql::Database::Mode::ReadOnly);
        QCOMPARE(setAsideFile.text("SELECT value FROM restaurant WHERE field = 'name'"),
                 QStringLiteral("Trattoria Da Gino"));
        QVERIFY(!QFileInfo::exists(Store::pathIn(folder())) ||
                SettingsStore::loadFrom(folder()).settings.restaurant.name !=
                    QStringLiteral("Scritto dalla prima copia"));
        for (int fd : {opened[0], opened[1], go[0], go[1], told[0]})
            ::close(fd);
    }
};

QTEST_GUILESS_MAIN(StoreErrors)
#include "StoreErrors.moc"
