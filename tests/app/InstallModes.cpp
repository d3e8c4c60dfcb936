// The two ways to run. A portable folder, assembled by the install component "portable", keeps
// the archive beside the executable; the installed layout (the plain install) writes only to the
// user's data folder, finds its sound and guide under <prefix>/share/mensoria, and leaves its own folder alone.
// The real program is started offscreen from both; the real windows are driven with the folder
// seam left at its default (a test program has no marker beside it, so it runs as installed).
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include "support/UnwritableFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kArchive = QString::fromLatin1(Archivio::FileName);

QString buildDir() {
    return qEnvironmentVariable("MENSORIA_BUILD");
}

// Installs the build into prefix; component empty for the plain (installed) layout.
bool install(const QString& prefix, const QString& component = {}) {
    QStringList args{QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"), prefix};
    if (!component.isEmpty())
        args << QStringLiteral("--component") << component;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("CMAKE"), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("%s", p.readAll().constData());
        return false;
    }
    return true;
}

// Every file under a folder, relative to it, sorted.
QStringList filesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class InstallModes : public QObject {
    Q_OBJECT
private slots:
    // The portable folder under a path with blanks, an accent and a dollar: the archive lands beside
    // the executable, nothing in the user's data folder; the desktop entry names the program by its
    // full path, quoted by the desktop entry rules, offers the program for tel: addresses (handed over
    // as its argument, which the program reads as --chiamata's number), and passes the validator.
    void portableFolderWritesBesideTheExecutable() {
        QTemporaryDir root;
        const QString prefix = root.filePath(QStringLiteral("Sala $1 è"));
        QVERIFY(install(prefix, QStringLiteral("portable")));
        const QString folder = prefix + QStringLiteral("/Mensoria");
        QCOMPARE(filesUnder(folder), QStringList({"Avviso.mp3", "Guida.pdf", "Mensoria", "Mensoria.desktop",
                                                  "Portatile.txt", "mensoria.svg"}));

        QFile entry(folder + QStringLiteral("/Mensoria.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"") + prefix.section(QLatin1Char('/'), 0, -2) +
                               QStringLiteral("/Sala \\\\$1 è/Mensoria/Mensoria\" %u\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/tel;\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + folder + QStringLiteral("/mensoria.svg\n")));
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {entry.fileName()});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());

        const QString home = root.filePath(QStringLiteral("home"));
        const QString xdg = root.filePath(QStringLiteral("dati utente"));
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(xdg));
        const ProgramRun run =
            runProgram(folder + QStringLiteral("/Mensoria"), home, xdg, folder + QLatin1Char('/') + kArchive);
        QVERIFY2(run.appeared, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("manca il file")), qPrintable(run.errors));
        QCOMPARE(filesUnder(xdg), QStringList());
    }

    // The installed layout: the archive goes to XDG_DATA_HOME/Mensoria (created on demand, under a
    // path with blanks and accents), the executable's folder is read-only and stays as it was, and
    // the sound and guide are found under the prefix the program was installed into. A guide
    // removed from there is reported, as in a portable folder that lacks it.
    void installedWritesOnlyToTheDataFolder() {
        QTemporaryDir root;
        const QString prefix = root.filePath(QStringLiteral("prefisso con spazi"));
        QVERIFY(install(prefix));
        const QStringList installed = filesUnder(prefix);
        for (const char* f : {"bin/mensoria", "share/mensoria/Avviso.mp3", "share/mensoria/Guida.pdf"})
            QVERIFY2(installed.contains(QLatin1String(f)), f);
        QVERIFY(!installed.contains(QStringLiteral("bin/Portatile.txt")));
        QCOMPARE(QDir(prefix + QStringLiteral("/bin")).entryList(QDir::Files), QStringList{"mensoria"});

        const QString home = root.filePath(QStringLiteral("home"));
        const QString xdg = root.filePath(QStringLiteral("Dati dell'utente à"));
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(xdg));
        const QString archive = xdg + QStringLiteral("/Mensoria/") + kArchive;
        const QString program = prefix + QStringLiteral("/bin/mensoria");
        {
            UnwritableFile lockedBin(prefix + QStringLiteral("/bin"));
            REQUIRE_UNWRITABLE(lockedBin);
            const ProgramRun run = runProgram(program, home, xdg, archive);
            QVERIFY2(run.appeared, qPrintable(run.errors));
            QVERIFY2(!run.errors.contains(QStringLiteral("manca il file")), qPrintable(run.errors));
        }
        QCOMPARE(filesUnder(prefix), installed);
        QCOMPARE(filesUnder(xdg), QStringList{QStringLiteral("Mensoria/") + kArchive});

        QVERIFY(QFile::remove(prefix + QStringLiteral("/share/mensoria/Guida.pdf")));
        QVERIFY(QFile::remove(archive));
        const ProgramRun run = runProgram(program, home, xdg, archive);
        QVERIFY(run.appeared);
        QVERIFY2(run.errors.contains(QStringLiteral("manca il file ") + prefix +
                                     QStringLiteral("/share/mensoria/Guida.pdf")),
                 qPrintable(run.errors));
        QVERIFY(!run.errors.contains(QStringLiteral("Avviso.mp3")));
    }

    // The windows themselves with the seam at its default: installed mode, the data folder from
    // XDG_DATA_HOME, the shipped files under the prefix of the executable's folder.
    void windowsUseTheUserDataFolder() {
        QTemporaryDir root;
        const QString xdg = root.filePath(QStringLiteral("cartella dati è"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
        ProgramSandbox sandbox;
        AppEnv::setProgramFolder(QString());
        QVERIFY(!AppEnv::portable());
        QCOMPARE(AppEnv::dataFolder(), xdg + QStringLiteral("/Mensoria"));
        QCOMPARE(AppEnv::programFile(QStringLiteral("Guida.pdf")),
                 QDir::cleanPath(buildDir() + QStringLiteral("/share/mensoria/Guida.pdf")));
        {
            WindowSetGuard windows;
            frmAvvio->show();
            QApplication::processEvents();
            QVERIFY(QFile::exists(xdg + QStringLiteral("/Mensoria/") + kArchive));
        }
        QCOMPARE(Dialogs::shown().size(), 0);
        QVERIFY(!QFile::exists(QApplication::applicationDirPath() + QLatin1Char('/') + kArchive));
    }

    // A data folder that cannot be made: the editor's archive error, as for an unwritable portable
    // folder, and no file anywhere.
    void unwritableDataFolderGivesTheArchiveError() {
        QTemporaryDir root;
        const QString xdg = root.filePath(QStringLiteral("sola lettura"));
        QVERIFY(QDir().mkpath(xdg));
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
        ProgramSandbox sandbox;
        AppEnv::setProgramFolder(QString());
        UnwritableFile locked(xdg);
        REQUIRE_UNWRITABLE(locked);
        WindowSetGuard windows;
        frmAvvio->show();
        frmAvvio->appApriArchivioClick();
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdPrimo")),
                          Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, Dialogs::archiveErrorText());
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QString());
        frmArchivio_Scadenze->close();
        QCOMPARE(filesUnder(xdg), QStringList());
    }
};

QTEST_MAIN(InstallModes)
#include "InstallModes.moc"
