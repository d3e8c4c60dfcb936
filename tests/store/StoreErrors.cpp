// The store beside the archive when the disk answers badly: a read that fails once, a pipe or a
// device or a folder where the store or its journal should be, a folder sync that fails. A store
// is set aside only when it is found damaged; a read error leaves it where it is, told as a read
// error, and the next opening reads it again.
#include "store/SettingsStore.h"
#include "store/Sqlite.h"
#include "service/SettingsJson.h"
#include "store/Store.h"
#include "store/StoreStamp.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

// The database library's reads, through its own table of system calls: while armed, the n-th read
// from now fails with an I/O error, and only that one.
std::atomic<int> readsToFailAt{0};
using Pread = ssize_t (*)(int, void*, size_t, off_t);
Pread realPread = nullptr;
Pread realPread64 = nullptr;
bool failThisRead() {
    return readsToFailAt > 0 && --readsToFailAt == 0;
}
ssize_t failingPread(int fd, void* buf, size_t n, off_t off) {
    if (failThisRead()) {
        errno = EIO;
        return -1;
    }
    return realPread(fd, buf, n, off);
}
ssize_t failingPread64(int fd, void* buf, size_t n, off_t off) {
    if (failThisRead()) {
        errno = EIO;
        return -1;
    }
    return realPread64(fd, buf, n, off);
}
void armReadErrors() {
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    realPread = reinterpret_cast<Pread>(vfs->xGetSystemCall(vfs, "pread"));
    realPread64 = reinterpret_cast<Pread>(vfs->xGetSystemCall(vfs, "pread64"));
    if (realPread)
        vfs->xSetSystemCall(vfs, "pread", sqlite3_syscall_ptr(&failingPread));
    if (realPread64)
        vfs->xSetSystemCall(vfs, "pread64", sqlite3_syscall_ptr(&failingPread64));
}

Settings::All saved() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria Da Gino");
    for (int i = 0; i < 60; ++i) // a store of several pages
        all.closures.push_back({QDate(2027, 1, 1).addDays(7 * i), QDate(2027, 1, 1).addDays(7 * i),
                                QStringLiteral("Riposo settimanale")});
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

class StoreErrors : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

private slots:
    void initTestCase() { armReadErrors(); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        Store::forgetTellings();
        QCOMPARE(SettingsStore::saveAllTo(folder(), saved()), QString());
    }
    void cleanup() { readsToFailAt = 0; }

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
};

QTEST_GUILESS_MAIN(StoreErrors)
#include "StoreErrors.moc"
