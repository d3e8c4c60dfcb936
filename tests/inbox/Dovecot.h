#pragma once
// A real IMAP server for the mailbox's tests and benchmark: Dovecot (Debian's dovecot-imapd) started
// as an unprivileged process with a configuration of its own in a temporary folder, on two free ports
// of 127.0.0.1 (TLS from the start and STARTTLS), one user in a passwd file and a Maildir the test
// fills. Its certificate is made at start with openssl; the client trusts it by name (127.0.0.1).
#include "inbox/ImapClient.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class Dovecot {
public:
    static constexpr const char* User = "oste";
    static constexpr const char* Password = "Sal e pepe \"42\"";

    static QString binary() {
        for (const char* path : {"/usr/sbin/dovecot", "/usr/local/sbin/dovecot"})
            if (QFile::exists(QString::fromLatin1(path)))
                return QString::fromLatin1(path);
        return {};
    }

    Dovecot() {
        m_dir.setAutoRemove(true);
        const QString d = m_dir.path();
        for (const char* sub : {"run", "state", "home", "mail/cur", "mail/new", "mail/tmp"})
            QDir().mkpath(d + u'/' + QLatin1String(sub));
        m_ready = makeCertificate();
        QFile passwd(d + QStringLiteral("/passwd"));
        m_ready = m_ready && passwd.open(QIODevice::WriteOnly) &&
                  passwd.write(QByteArray(User) + ":{PLAIN}" + Password + "\n") > 0;
        passwd.close();
        // As root the server runs as nobody, who must reach every file of it.
        if (::geteuid() == 0) {
            m_uid = 65534;
            m_gid = 65534;
        } else {
            m_uid = ::getuid();
            m_gid = ::getgid();
        }
    }
    ~Dovecot() { stop(); }

    bool ready() const { return m_ready; }
    QString folder() const { return m_dir.path(); }
    QString maildir() const { return m_dir.path() + QStringLiteral("/mail"); }
    QString log() const {
        QFile f(m_dir.path() + QStringLiteral("/dovecot.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    quint16 tlsPort() const { return m_tlsPort; }
    quint16 startTlsPort() const { return m_startTlsPort; }
    QSslCertificate certificate() const {
        return QSslCertificate::fromPath(m_dir.path() + QStringLiteral("/cert.pem")).value(0);
    }
    QString certificatePath() const { return m_dir.path() + QStringLiteral("/cert.pem"); }
    // The certificate's SHA-256 fingerprint as openssl gives it ("AB:CD:…").
    QString fingerprint() const {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), certificatePath(),
                                                  QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                                                  QStringLiteral("-sha256")});
        openssl.waitForFinished(60000);
        const QString out = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
        return out.mid(out.indexOf(u'=') + 1).toUpper();
    }
    // A new key and certificate (the server restarted with them), as a provider's renewal or a server
    // put in its place would show.
    bool renewCertificate() {
        stop();
        return makeCertificate() && start();
    }
    QString keyPath() const { return m_dir.path() + QStringLiteral("/key.pem"); }

    Imap::Account account(Imap::Security security = Imap::Security::Tls) const {
        Imap::Account a;
        a.host = QStringLiteral("127.0.0.1");
        a.security = security;
        a.port = security == Imap::Security::Tls ? m_tlsPort : m_startTlsPort;
        a.user = QString::fromLatin1(User);
        a.trusted = {certificate()};
        return a;
    }

    // A mail in cur/ as a mail already seen by the server, with its flags (S seen, F flagged …) and its
    // arrival (the file's time, which the server gives as INTERNALDATE).
    void addMail(const QByteArray& raw, const QDateTime& arrived = {}, const QString& flags = {}) {
        const QString name = QStringLiteral("%1/cur/%2.M%3.mensoria:2,%4")
                                 .arg(maildir())
                                 .arg(1700000000 + m_mails)
                                 .arg(m_mails)
                                 .arg(flags);
        ++m_mails;
        QFile f(name);
        if (f.open(QIODevice::WriteOnly))
            f.write(raw);
        f.flush();
        if (arrived.isValid())
            f.setFileTime(arrived, QFileDevice::FileModificationTime);
        f.close();
        own(name);
    }
    int mails() const { return m_mails; }

    // The names of the mails' files: their flags are the part after ":2,".
    QStringList mailFiles() const {
        QStringList names = QDir(maildir() + QStringLiteral("/cur")).entryList(QDir::Files);
        names += QDir(maildir() + QStringLiteral("/new")).entryList(QDir::Files);
        names.sort();
        return names;
    }

    bool start() {
        if (!m_ready)
            return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (m_tlsPort == 0 || attempt > 0) {
                m_tlsPort = freePort();
                m_startTlsPort = freePort();
            }
            writeConfig();
            ownAll();
            m_pid = ::fork();
            if (m_pid == 0) {
                ::setsid();
                if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0))
                    ::_exit(98);
                const QByteArray bin = QFile::encodeName(binary());
                const QByteArray conf = QFile::encodeName(m_dir.path() + QStringLiteral("/dovecot.conf"));
                ::execl(bin.constData(), bin.constData(), "-F", "-c", conf.constData(), static_cast<char*>(nullptr));
                ::_exit(97);
            }
            for (int i = 0; i < 200; ++i) {
                if (accepts(m_tlsPort) && accepts(m_startTlsPort))
                    return true;
                int status = 0;
                if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    m_pid = -1;
                    break; // the ports were taken meanwhile: others
                }
                QThread::msleep(25);
            }
            stop();
        }
        return false;
    }

    // The server and every process of it killed at once, as a crash or a pulled cable would.
    void kill() {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    void stop() {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                ::kill(-m_pid, SIGKILL); // whatever of it outlived the master
                m_pid = -1;
                return;
            }
            QThread::msleep(25);
        }
        kill();
    }

    // The folder numbered anew (as after a restore on the server): its indexes and UID list gone, and a
    // UID list with another UIDVALIDITY in their place. Every mail gets a new UID.
    bool renumber(qint64 uidValidity) {
        stop();
        QDir mail(maildir());
        for (const QString& name : mail.entryList({QStringLiteral("dovecot*")}, QDir::Files))
            mail.remove(name);
        QFile list(mail.filePath(QStringLiteral("dovecot-uidlist")));
        if (!list.open(QIODevice::WriteOnly) || list.write("3 V" + QByteArray::number(uidValidity) + " N1\n") <= 0)
            return false;
        list.close();
        return start();
    }

private:
    // Signed by itself, as a small provider's or a router's own server is.
    bool makeCertificate() const {
        const QString d = m_dir.path();
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), d + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                       d + QStringLiteral("/cert.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
    static quint16 freePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    static bool accepts(quint16 port) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(200);
    }
    void own(const QString& path) const {
        if (::geteuid() == 0)
            [[maybe_unused]] int ignored = ::chown(QFile::encodeName(path).constData(), m_uid, m_gid);
    }
    void ownAll() const {
        if (::geteuid() != 0)
            return;
        own(m_dir.path());
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            own(it.next());
    }
    void writeConfig() const {
        const QString d = m_dir.path();
        const QByteArray user = ::getpwuid(m_uid) ? QByteArray(::getpwuid(m_uid)->pw_name) : QByteArray("nobody");
        const QByteArray group = ::getgrgid(m_gid) ? QByteArray(::getgrgid(m_gid)->gr_name) : QByteArray("nogroup");
        const QByteArray dir = QFile::encodeName(d);
        QByteArray conf;
        conf += "base_dir = " + dir + "/run\nstate_dir = " + dir + "/state\nlog_path = " + dir + "/dovecot.log\n";
        conf += "instance_name = mensoria-test-" + QByteArray::number(quint64(::getpid())) + "\n";
        conf += "default_internal_user = " + user + "\ndefault_internal_group = " + group + "\n";
        conf += "default_login_user = " + user + "\nfirst_valid_uid = 1\nfirst_valid_gid = 1\n";
        conf += "protocols = imap\nlisten = 127.0.0.1\nssl = yes\nssl_cert = <" + dir + "/cert.pem\n";
        conf += "ssl_key = <" + dir + "/key.pem\nauth_mechanisms = plain login\n";
        conf += "mail_location = maildir:" + dir + "/mail\n";
        conf += "service imap-login {\n  inet_listener imap {\n    port = " + QByteArray::number(m_startTlsPort) + "\n  }\n";
        conf += "  inet_listener imaps {\n    port = " + QByteArray::number(m_tlsPort) + "\n    ssl = yes\n  }\n";
        conf += "  chroot =\n}\nservice anvil {\n  chroot =\n}\n";
        conf += "passdb {\n  driver = passwd-file\n  args = " + dir + "/passwd\n}\n";
        conf += "userdb {\n  driver = static\n  args = uid=" + user + " gid=" + group + " home=" + dir + "/home\n}\n";
        QFile f(d + QStringLiteral("/dovecot.conf"));
        if (f.open(QIODevice::WriteOnly))
            f.write(conf);
    }

    QTemporaryDir m_dir;
    bool m_ready = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    pid_t m_pid = -1;
    quint16 m_tlsPort = 0;
    quint16 m_startTlsPort = 0;
    int m_mails = 0;
};
