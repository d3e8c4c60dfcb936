// The data folder on a real network file system: an SFTP share (sshfs) of a folder served by an sshd
// of the test's own, listening on 127.0.0.1 only, with keys made for the run. Through it two program
// processes append cards at the same time (none lost, no fragment) and both save the same card (the
// second is refused as changed); the folder is found to lock within this computer only, and the
// startup screen's strip says so.
//
// Needs root (a FUSE mount, an sshd), sshd, sshfs and /dev/fuse: skipped with one line without them,
// a failure under MENSORIA_REQUIRE_ROOT_TESTS=1 as CI runs it.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/SharedFolder.h"
#include "support/ChildProcess.h"
#include "support/RootOnly.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/wait.h>

namespace {

const char* const kSshd = "/usr/sbin/sshd";

QString missingTool() {
    for (const char* tool : {"sshfs", "fusermount3", "ssh-keygen", "ssh"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    if (!QFileInfo::exists(QString::fromLatin1(kSshd)))
        return QStringLiteral("sshd");
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("/dev/fuse");
    return {};
}

bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

// A port on 127.0.0.1 that nothing listens on now.
quint16 freePort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// An sshd of the test's own and an sshfs mount of its folder `remote` at `mountPoint`; both taken
// down at the end, whatever happened.
class LoopbackShare {
public:
    LoopbackShare(const QString& work, const QString& mountPoint) : m_work(work), m_mountPoint(mountPoint) {}
    ~LoopbackShare() {
        if (m_mounted && !run(QStringLiteral("fusermount3"), {QStringLiteral("-u"), m_mountPoint}))
            run(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
        if (m_sshd.state() != QProcess::NotRunning) {
            m_sshd.terminate();
            if (!m_sshd.waitForFinished(5000))
                m_sshd.kill();
            m_sshd.waitForFinished(5000);
        }
        if (m_madeRunDir)
            QDir().rmdir(QStringLiteral("/run/sshd"));
    }

    // Empty when the share is up; else what failed.
    QString start() {
        const QDir work(m_work);
        const QString hostKey = work.filePath(QStringLiteral("host_key"));
        const QString userKey = work.filePath(QStringLiteral("user_key"));
        const QString remote = work.filePath(QStringLiteral("remote"));
        QString out;
        for (const QString& key : {hostKey, userKey})
            if (!run(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                      QString(), QStringLiteral("-f"), key},
                     &out))
                return QStringLiteral("ssh-keygen: ") + out;
        if (!QFile::copy(userKey + QStringLiteral(".pub"), work.filePath(QStringLiteral("authorized_keys"))) ||
            !work.mkpath(QStringLiteral("remote")))
            return QStringLiteral("cannot prepare %1").arg(m_work);
        // sshd's own empty folder for its unprivileged part; made only when missing, and removed again.
        if (!QFileInfo::exists(QStringLiteral("/run/sshd"))) {
            if (!QDir().mkpath(QStringLiteral("/run/sshd")))
                return QStringLiteral("cannot make /run/sshd");
            m_madeRunDir = true;
        }
        const quint16 port = freePort();
        if (port == 0)
            return QStringLiteral("no free port on 127.0.0.1");
        const QString config = work.filePath(QStringLiteral("sshd_config"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write sshd_config");
        file.write(QStringLiteral("ListenAddress 127.0.0.1:%1\n"
                                  "HostKey %2\n"
                                  "PidFile %3\n"
                                  "AuthorizedKeysFile %4\n"
                                  "UsePAM no\n"
                                  "PasswordAuthentication no\n"
                                  "KbdInteractiveAuthentication no\n"
                                  "PubkeyAuthentication yes\n"
                                  "PermitRootLogin prohibit-password\n"
                                  "StrictModes no\n"
                                  "Subsystem sftp internal-sftp\n")
                       .arg(port)
                       .arg(hostKey, work.filePath(QStringLiteral("sshd.pid")),
                            work.filePath(QStringLiteral("authorized_keys")))
                       .toLocal8Bit());
        file.close();
        m_sshd.setProcessChannelMode(QProcess::MergedChannels);
        m_sshd.start(QString::fromLatin1(kSshd),
                     {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
        if (!m_sshd.waitForStarted(5000))
            return QStringLiteral("sshd did not start");
        bool listening = false;
        for (int i = 0; i < 100 && !listening && m_sshd.state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            listening = probe.waitForConnected(100);
            if (!listening)
                QTest::qWait(50);
        }
        if (!listening)
            return QStringLiteral("sshd is not listening: ") + QString::fromLocal8Bit(m_sshd.readAll());
        if (!run(QStringLiteral("sshfs"),
                 {QStringLiteral("root@127.0.0.1:") + remote, m_mountPoint, QStringLiteral("-p"), QString::number(port),
                  QStringLiteral("-F"), QStringLiteral("/dev/null"), QStringLiteral("-o"),
                  QStringLiteral("IdentityFile=%1,IdentitiesOnly=yes,StrictHostKeyChecking=no,"
                                 "UserKnownHostsFile=/dev/null,BatchMode=yes,dir_cache=no,LogLevel=ERROR")
                      .arg(userKey)},
                 &out))
            return QStringLiteral("sshfs: ") + out + QString::fromLocal8Bit(m_sshd.readAll());
        m_mounted = true;
        return {};
    }

private:
    QString m_work;
    QString m_mountPoint;
    QProcess m_sshd;
    bool m_mounted = false;
    bool m_madeRunDir = false;
};

TScheda booking(const QString& name) {
    TScheda card;
    card.set(Campo::Data, QStringLiteral("20/12/2021"));
    card.set(Campo::OreApp, QStringLiteral("20"));
    card.set(Campo::MinutiApp, QStringLiteral("30"));
    card.set(Campo::Ora, QStringLiteral("20:30"));
    card.set(Campo::Tipologia, QStringLiteral("Cena"));
    card.set(Campo::Contatto, name);
    card.set(Campo::Cel, QStringLiteral("4"));
    card.set(Campo::Note, QString(200, QLatin1Char('n')));
    card.set(Campo::Ottemperata, QStringLiteral("No"));
    return card;
}

constexpr int kEach = 40; // cards appended by each of the two copies

} // namespace

class NetworkShareTest : public QObject {
    Q_OBJECT
private slots:
    void twoCopiesOnAnSftpShare() {
        ProgramSandbox sandbox; // its folder, the data folder, becomes the mount point
        QTemporaryDir work;
        LoopbackShare share(work.path(), sandbox.folder());
        const QString problem = share.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString folder = sandbox.folder();

        // What the folder is.
        const SharedFolder::Check check = SharedFolder::check(folder);
        QCOMPARE(check.fileSystem, QStringLiteral("fuse.sshfs"));
        QCOMPARE(check.locking, SharedFolder::Locking::OnlyThisComputer);

        // Two copies append at the same time, through the one mount.
        Archivio::openOnly(folder);
        pid_t copies[2];
        for (int c = 0; c < 2; ++c) {
            copies[c] = startChild([&, c] {
                try {
                    for (int i = 0; i < kEach; ++i)
                        Archivio::append(folder, booking(QStringLiteral("Copia %1 scheda %2").arg(c).arg(i)));
                } catch (const ArchiveError&) {
                    return 1;
                }
                return 0;
            });
        }
        for (pid_t pid : copies) {
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        QCOMPARE(QFileInfo(Archivio::pathIn(folder)).size(), 2 * kEach * TScheda::Size); // no fragment
        QSet<QString> names;
        Archivio::scan(folder, [&](const TScheda& card, int) { names.insert(card.get(Campo::Contatto).trimmed()); });
        QCOMPARE(names.size(), 2 * kEach); // none lost, none twice
        QVERIFY(names.contains(QStringLiteral("Copia 0 scheda 39")));
        QVERIFY(names.contains(QStringLiteral("Copia 1 scheda 0")));

        // Both had card 1 on screen; each saves its change, the first one first.
        const TScheda read = Archivio::readAt(folder, 1);
        TScheda first = read, second = read;
        first.set(Campo::Cel, QStringLiteral("6"));
        second.set(Campo::Note, QStringLiteral("tavolo rotondo"));
        const auto saveInAnotherCopy = [&](const TScheda& card) {
            return inChild([&] {
                switch (Archivio::rewriteIfUnchanged(folder, 1, read, card).outcome) {
                case Archivio::Rewrite::Outcome::Written:
                    return 0;
                case Archivio::Rewrite::Outcome::Changed:
                    return 2;
                case Archivio::Rewrite::Outcome::Gone:
                    break;
                }
                return 3;
            });
        };
        QCOMPARE(saveInAnotherCopy(first), 0);
        QCOMPARE(saveInAnotherCopy(second), 2); // refused: the card changed since it was read
        const TScheda now = Archivio::readAt(folder, 1);
        QCOMPARE(QByteArray(now.bytes(), TScheda::Size), QByteArray(first.bytes(), TScheda::Size));

        // The startup screen tells it in its strip.
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        auto* notice = frmAvvio->findChild<QLabel*>(QStringLiteral("lblAvvisoCartella"));
        QVERIFY(notice);
        // Shown, unless a failed copy's notice has the place for now.
        QVERIFY(notice->isVisible() || !frmAvvio->findChild<QLabel*>(QStringLiteral("lblAvvisoCopie"))->isHidden());
        QCOMPARE(notice->text(), QStringLiteral("Un computer alla volta"));
        QCOMPARE(notice->toolTip(),
                 QStringLiteral("La cartella dell'archivio (fuse.sshfs) blocca i file solo all'interno di questo "
                                "computer, non verso gli altri computer che la usano: due computer non devono "
                                "scrivere nell'archivio nello stesso momento, perché le modifiche dell'uno "
                                "potrebbero cancellare quelle dell'altro. Salvate da un computer alla volta, oppure "
                                "spostate l'archivio in una cartella condivisa che gestisce i blocchi."));
        QCOMPARE(notice->accessibleDescription(), notice->toolTip());
        frmAvvio->hide();
    }
};

int main(int argc, char** argv) {
    if (const int code = RootOnly::exitCodeUnlessRoot("the network share tests"))
        return code;
    QApplication app(argc, argv);
    if (const QString missing = missingTool(); !missing.isEmpty()) {
        const char* required = std::getenv("MENSORIA_REQUIRE_ROOT_TESTS");
        if (required && std::string_view(required) == "1") {
            std::fprintf(stderr, "FAIL: the network share tests need %s (install openssh-server and sshfs)\n",
                         qPrintable(missing));
            return 1;
        }
        std::fprintf(stderr, "SKIPPED: the network share tests need %s: install openssh-server and sshfs\n",
                     qPrintable(missing));
        return RootOnly::SkipCode;
    }
    NetworkShareTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "NetworkShare.moc"
