#pragma once
#include "inbox/ImapResponse.h"

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

class QSslSocket;

// A mailbox read over IMAP, only ever looked at: the folder is opened with EXAMINE and the mails
// fetched with BODY.PEEK, so that nothing on the server is marked, moved or deleted. The connection
// is always encrypted (TLS from the start, or STARTTLS before the password goes out). Every wait has
// a deadline and every call throws Imap::Failure with an Italian sentence for the user.
//
// Calls block their thread while its events run (a local event loop, not the sockets' waitFor…,
// which do not hold on every system): use it on a worker thread.
namespace Imap {

enum class Security { Tls, StartTls };

struct Account {
    QString host;
    quint16 port = 993;
    Security security = Security::Tls;
    QString user;
    QString folder = QStringLiteral("INBOX");
    // Certificates trusted beside the system's: a server's own, accepted once by the owner. Such a
    // certificate is taken as it is (signed by itself, under another name); a server the system does
    // not trust that shows another one is refused.
    QList<QSslCertificate> trusted;
};

struct Timeouts {
    int connectMs = 20000;  // to reach the server and finish the encryption
    int responseMs = 60000; // without a byte from the server while waiting for one
};

class Failure : public std::runtime_error {
public:
    enum class Kind {
        Unreachable, // no connection, or it dropped
        Stalled,     // the server stopped answering
        Secure,      // the encryption could not be set up
        Refused,     // user or password not accepted
        NoFolder,    // the folder is not there
        Garbage,     // the server sent what is not IMAP
        Unsupported, // the server lacks what a safe reading needs
        Stopped,     // the check was asked to stop
    };
    Failure(Kind kind, const QString& text, const QSslCertificate& untrusted = {})
        : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text), m_untrusted(untrusted) {}
    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    // The certificate the server showed when neither the system nor the account trusts it (Secure);
    // null otherwise.
    QSslCertificate untrusted() const { return m_untrusted; }

private:
    Kind m_kind;
    QString m_text;
    QSslCertificate m_untrusted;
};

struct FolderState {
    qint64 uidValidity = 0;
    qint64 uidNext = 0; // 0 when the server did not say
    qint64 exists = 0;
};

struct MailInfo {
    qint64 uid = 0;
    qint64 size = 0;
    QDateTime arrived; // INTERNALDATE; invalid when the server gave none
};

struct Mail {
    MailInfo info;
    QByteArray raw;       // the whole mail; empty when dropped
    bool dropped = false; // larger than the reader keeps
};

class Client {
public:
    // stop: when set (from any thread), the wait under way ends with Failure::Kind::Stopped.
    Client(const Account& account, const Timeouts& timeouts = {}, const Limits& limits = {},
           const std::atomic_bool* stop = nullptr);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Connects, encrypts and logs in (AUTHENTICATE PLAIN where offered, LOGIN otherwise).
    void open(const QString& password);
    // EXAMINE: the folder read-only.
    FolderState examine(const QString& folder);
    // The UIDs from `first` on, ascending (UID SEARCH UID first:*).
    QList<qint64> uidsFrom(qint64 first);
    // Size and arrival of each mail (UID FETCH … (UID RFC822.SIZE INTERNALDATE)), by UID.
    QList<MailInfo> infos(const QList<qint64>& uids);
    // The mails themselves (UID FETCH … (UID RFC822.SIZE INTERNALDATE BODY.PEEK[])), each handed to
    // `each` as it is read whole; a mail over the reader's limit comes dropped.
    void fetch(const QList<qint64>& uids, const std::function<void(Mail&&)>& each);
    // LOGOUT, best effort; the connection closes.
    void close();

    QList<QByteArray> capabilities() const { return m_capabilities; }

private:
    using Handler = std::function<void(const Response&)>;
    Response command(const QByteArray& line, const Handler& untagged = {});
    Response awaitTagged(const QByteArray& tag, const Handler& untagged);
    Response nextResponse();
    void waitForBytes();
    void waitForEncryption();
    void send(const QByteArray& bytes);
    void refreshCapabilities(const Response& response);
    bool has(QByteArrayView capability) const;
    [[noreturn]] void failGarbage(const QString& what);
    [[noreturn]] void failDropped();

    void checkCertificate(const QList<QSslError>& errors);

    Account m_account;
    Timeouts m_timeouts;
    Limits m_limits;
    const std::atomic_bool* m_stop;
    std::unique_ptr<QSslSocket> m_socket;
    std::unique_ptr<Reader> m_reader;
    QList<QByteArray> m_capabilities;
    QSslCertificate m_untrusted; // what the server showed, when nobody trusts it
    QList<QSslError> m_sslErrors;
    int m_nextTag = 1;
    bool m_open = false;
};

// "AB:CD:…": the certificate's SHA-256 fingerprint, as the owner compares it with the provider's.
QString fingerprint(const QSslCertificate& certificate);

// A folder's name as IMAP writes it (modified UTF-7: "Prenotazioni/Già lette" → "Prenotazioni/Gi&AOA- lette").
QByteArray folderName(const QString& name);
// "17-Jul-1996 02:44:25 -0700"; invalid when it is not in that form.
QDateTime internalDate(QByteArrayView text);

} // namespace Imap
