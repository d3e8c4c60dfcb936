// The Debian package, built by CPack from this build tree into a temporary folder: its files, its
// dependencies, its metadata checked by the distribution's own validators and lintian, and the
// program unpacked (never installed) into a temporary root and started there as a new user.
#include "support/ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kAppId = QStringLiteral("org.mensoria.Mensoria");

struct Result {
    int code = -1;
    QString out; // stdout and stderr together
};
Result run(const QString& program, const QStringList& args, const QString& dir = {}, int timeoutMs = 600000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    Result r;
    if (p.waitForFinished(timeoutMs))
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}
} // namespace

class DebianPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root; // the package unpacked

    QString rooted(const QString& path) const { return m_root + path; }

private slots:
    // Built once by CPack with the build tree's configuration; named mensoria_<version>_<arch>.deb.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const QString build = qEnvironmentVariable("MENSORIA_BUILD");
        const Result cpack = run(qEnvironmentVariable("CPACK"),
                                 {QStringLiteral("--config"), build + QStringLiteral("/CPackConfig.cmake"),
                                  QStringLiteral("-B"), m_dir.filePath(QStringLiteral("out"))},
                                 build);
        QVERIFY2(cpack.code == 0, qPrintable(cpack.out));
        const QString arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
        m_deb = m_dir.filePath(
            QStringLiteral("out/mensoria_%1_%2.deb").arg(qEnvironmentVariable("MENSORIA_VERSION"), arch));
        QVERIFY2(QFile::exists(m_deb), qPrintable(QDir(m_dir.filePath(QStringLiteral("out"))).entryList().join(' ')));
        m_root = m_dir.filePath(QStringLiteral("root"));
        const Result x = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
        QVERIFY2(x.code == 0, qPrintable(x.out));
    }

    // Every file, owned by root, under /usr only; nothing a user's data could be mistaken for.
    void files() {
        const Result list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(list.code, 0);
        QStringList files;
        for (const QString& line : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList cols = line.simplified().split(QLatin1Char(' '));
            QVERIFY2(cols.value(1) == QLatin1String("root/root"), qPrintable(line));
            if (!cols.value(0).startsWith(QLatin1Char('d')))
                files << cols.last();
        }
        files.sort();
        const QStringList expected = {
            "./usr/bin/mensoria",
            "./usr/share/applications/org.mensoria.Mensoria.desktop",
            "./usr/share/doc/mensoria/changelog.gz",
            "./usr/share/doc/mensoria/copyright",
            "./usr/share/icons/hicolor/128x128/apps/org.mensoria.Mensoria.png",
            "./usr/share/icons/hicolor/256x256/apps/org.mensoria.Mensoria.png",
            "./usr/share/icons/hicolor/48x48/apps/org.mensoria.Mensoria.png",
            "./usr/share/icons/hicolor/scalable/apps/org.mensoria.Mensoria.svg",
            "./usr/share/man/man1/mensoria.1.gz",
            "./usr/share/mensoria/Avviso.mp3",
            "./usr/share/mensoria/Guida.pdf",
            "./usr/share/metainfo/org.mensoria.Mensoria.metainfo.xml",
        };
        QCOMPARE(files, expected);
        // No maintainer scripts: installing and removing the package touch no user's data.
        const QString control = m_dir.filePath(QStringLiteral("control"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, control}).code, 0);
        QCOMPARE(QDir(control).entryList(QDir::Files, QDir::Name), QStringList({"control", "md5sums"}));
        for (int side : {48, 128, 256}) {
            const QImage icon(rooted(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/").arg(side)) + kAppId +
                              QStringLiteral(".png"));
            QCOMPARE(icon.size(), QSize(side, side));
            QVERIFY(icon.hasAlphaChannel());
        }
    }

    // The libraries worked out from the executable, and the run-time packages no library names.
    void depends() {
        const Result field = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        QCOMPARE(field.code, 0);
        QStringList names;
        for (const QString& dep : field.out.split(QLatin1Char(','), Qt::SkipEmptyParts))
            names << dep.trimmed().section(QLatin1Char(' '), 0, 0);
        for (const char* p : {"libqt6widgets6", "libqt6multimedia6", "libqt6printsupport6", "libqt6svg6", "libc6", "libsqlite3-0",
                              "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good", "fonts-liberation2",
                              "fonts-dejavu-core", "xdg-utils", "qt6-translations-l10n"})
            QVERIFY2(names.contains(QLatin1String(p)), qPrintable(p + QStringLiteral(" missing in: ") + field.out));
        // Every dependency is a Debian package apt can resolve (a simulation, nothing installed).
        const Result apt = run(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("--simulate"),
                                                           QStringLiteral("--no-install-recommends"), m_deb});
        QVERIFY2(apt.code == 0, qPrintable(apt.out));
    }

    void desktopEntryValidates() {
        const QString entry = rooted(QStringLiteral("/usr/share/applications/")) + kAppId + QStringLiteral(".desktop");
        const Result r = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(r.code == 0 && !r.out.contains(QStringLiteral("error:")), qPrintable(r.out));
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("\nExec=mensoria %u\n"))); // a tel: address comes as its argument
        QVERIFY(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/tel;\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=org.mensoria.Mensoria\n")));
    }

    // Remote screenshot addresses are not fetched; everything else must hold.
    void metainfoValidates() {
        const QString metainfo =
            rooted(QStringLiteral("/usr/share/metainfo/")) + kAppId + QStringLiteral(".metainfo.xml");
        const Result r = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                              QStringLiteral("--explain"), metainfo});
        QVERIFY2(r.code == 0, qPrintable(r.out));
        QFile f(metainfo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("<summary xml:lang=\"it\">")));
        for (const char* shot : {"avvio.png", "editor.png", "summaries.png", "search.png", "export.png"})
            QVERIFY2(text.contains(QStringLiteral("/docs/") + QLatin1String(shot) + QStringLiteral("</image>")), shot);
    }

    void lintianReportsNoError() {
        const Result r = run(QStringLiteral("lintian"), {QStringLiteral("--no-cfg"), m_deb});
        QStringList errors;
        for (const QString& line : r.out.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("E: ")))
                errors << line;
        QVERIFY2(errors.isEmpty(), qPrintable(r.out));
        QVERIFY2(r.code == 0, qPrintable(r.out));
    }

    // The unpacked program, started offscreen as a new user: the archive appears in XDG_DATA_HOME,
    // and the sound and guide are found beside it in the unpacked tree, not in the machine's /usr.
    void unpackedProgramRuns() {
        const QString home = m_dir.filePath(QStringLiteral("home di prova"));
        const QString xdg = home + QStringLiteral("/dati è");
        QVERIFY(QDir().mkpath(xdg));
        const ProgramRun run = runProgram(rooted(QStringLiteral("/usr/bin/mensoria")), home, xdg,
                                          xdg + QStringLiteral("/Mensoria/Archivio_Prenotazioni.pro"));
        QVERIFY2(run.appeared, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(QStringLiteral("manca il file")), qPrintable(run.errors));
        QCOMPARE(QDir(rooted(QStringLiteral("/usr/bin"))).entryList(QDir::Files), QStringList{"mensoria"});
    }
};

QTEST_GUILESS_MAIN(DebianPackage)
#include "DebianPackage.moc"
