/*
 * Speaks IMAP to one mailbox over QSslSocket, blocking its caller while it runs the thread's
 * events. A session starts with open(), which connects, encrypts where the account says so and
 * logs in; examine() then chooses the folder that uidsFrom(), infos() and fetch() read, and
 * close() ends it. Commands go out one at a time through command(), and replies come back through
 * nextResponse(), which feeds socket bytes to the reader until a response is whole. Trouble is
 * reported by throwing Failure, whose kind tells the caller what went wrong. The capabilities last
 * announced decide how open() encrypts and logs in.
 */
#include "inbox/ImapClient.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace Imap {

namespace {

// Read from the socket in pieces: the reader sees each before the next arrives, so a literal over its
// limit is read past instead of gathered.
constexpr qint64 kReadPiece = 256 * 1024;
// Commands name at most this many UIDs, so that a line stays well within what servers accept.
constexpr qsizetype kUidsPerCommand = 1000;

// "1 secondo", "30 secondi".
QString seconds(int ms) {
    // Rounded up, so a wait under a second is not told as zero: 1500 ms gives (1500 + 999) / 1000
    // = 2.
    const int s = (ms + 999) / 1000;
    return s == 1 ? QStringLiteral("1 secondo") : QStringLiteral("%1 secondi").arg(s);
}

// Keeps the order of the list, so groups cut from a sorted list are sorted too: 2500 UIDs become
// 1000, 1000 and 500. An empty list gives no group, and so no command is sent for it.
QList<QList<qint64>> inGroups(const QList<qint64>& uids) {
    QList<QList<qint64>> groups;
    for (qsizetype i = 0; i < uids.size(); i += kUidsPerCommand)
        groups.append(uids.mid(i, kUidsPerCommand));
    return groups;
}

// The pairs of a FETCH response: name, value, name, value …
const Value* item(const Response& r, QByteArrayView name) {
    // The pointer returned points into the response, so it is good only while that response lives.
    // Null means the server did not send the item.
    if (r.values.isEmpty() || r.values.first().kind != Value::Kind::List)
        return nullptr;
    const QList<Value>& items = r.values.first().items;
    // Steps over whole pairs; a last name without its value is left out by the i + 1 bound.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        if (items[i].isAtom(name))
            return &items[i + 1];
    return nullptr;
}

// Items that are missing leave the field as MailInfo starts it, and a number that cannot be read
// becomes 0. The callers drop an info whose uid is not above 0.
MailInfo infoOf(const Response& r) {
    MailInfo info;
    if (const Value* uid = item(r, "UID"))
        info.uid = uid->number().value_or(0);
    if (const Value* size = item(r, "RFC822.SIZE"))
        info.size = size->number().value_or(0);
    if (const Value* date = item(r, "INTERNALDATE"))
        info.arrived = internalDate(date->bytes);
    return info;
}

} // namespace

Client::Client(const Account& account, const Timeouts& timeouts, const Limits& limits, const std::atomic_bool* stop)
    : m_account(account), m_timeouts(timeouts), m_limits(limits), m_stop(stop) {}

// Only cuts the connection, with no LOGOUT: that would wait for the server and could throw, which
// a destructor must not do. Call close() first for an orderly end.
Client::~Client() {
    if (m_socket)
        m_socket->abort();
}

// Aborts before throwing, because once the replies make no sense the stream cannot be picked up
// again at a known place.
void Client::failGarbage(const QString& what) {
    if (m_socket)
        m_socket->abort();
    throw Failure(Failure::Kind::Garbage, QStringLiteral("Risposta del server non comprensibile: %1.").arg(what));
}

void Client::failDropped() {
    throw Failure(Failure::Kind::Unreachable,
                  QStringLiteral("Casella non raggiungibile: il server ha chiuso la connessione durante il controllo."));
}

namespace {
// What the connection was busy with when a wait failed; it chooses the kind of Failure and its
// words.
enum class Phase { Connecting, Encrypting, Reading };
}

// Runs this thread's events until `done` holds; throws when the socket fails, the time runs out or a
// stop is asked for.
static void waitUntil(QSslSocket& socket, const std::function<bool()>& done, int ms, Phase phase,
                      const std::atomic_bool* stop, const Account& account) {
    QString sslProblem;
    bool timedOut = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer poll;
    const auto quit = [&loop] { loop.quit(); };
    // The loop is the context of these connections, so they end with it when the function returns,
    // though the socket lives on.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // A stop flag set by another thread wakes nobody, so it is looked at every 50 ms.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop && stop->load())
            loop.quit();
    });
    QObject::connect(&socket, &QIODevice::readyRead, &loop, quit);
    QObject::connect(&socket, &QAbstractSocket::connected, &loop, quit);
    QObject::connect(&socket, &QSslSocket::encrypted, &loop, quit);
    QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, quit);
    // Keeps the first certificate error, which says more than the socket's own text once the
    // handshake has failed.
    QObject::connect(&socket, &QSslSocket::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        if (!errors.isEmpty() && sslProblem.isEmpty())
            sslProblem = errors.first().errorString();
    });
    // Started once for the whole call: being woken by a signal that does not fulfil `done` does
    // not lengthen the time allowed.
    deadline.start(ms);
    poll.start(50);
    for (;;) {
        // A stop wins over success, and success over failure: bytes that arrived just before the
        // server closed are still read, because `done` is asked before the socket's state.
        if (stop && stop->load())
            throw Failure(Failure::Kind::Stopped, QStringLiteral("Controllo della casella interrotto."));
        if (done())
            return;
        const bool broken = socket.state() == QAbstractSocket::UnconnectedState;
        if (broken || timedOut) {
            const QString host = account.host;
            // With direct TLS the handshake begins as soon as the socket connects, so its failure
            // can show up while the phase is still Connecting; the socket's error tells the two
            // apart.
            if (phase == Phase::Encrypting || socket.error() == QAbstractSocket::SslHandshakeFailedError) {
                const QString why = !sslProblem.isEmpty() ? sslProblem
                                    : timedOut          ? QStringLiteral("il server non ha risposto in %1").arg(seconds(ms))
                                                        : socket.errorString();
                socket.abort();
                throw Failure(Failure::Kind::Secure, QStringLiteral("Connessione sicura non riuscita con %1: %2.").arg(host, why));
            }
            if (phase == Phase::Connecting) {
                QString why;
                // The deadline is ours and the socket knows nothing of it, so running out of time
                // is turned into the socket's own timeout code to share its message.
                switch (timedOut ? QAbstractSocket::SocketTimeoutError : socket.error()) {
                case QAbstractSocket::HostNotFoundError:
                    why = QStringLiteral("il server %1 non è stato trovato").arg(host);
                    break;
                case QAbstractSocket::ConnectionRefusedError:
                    why = QStringLiteral("il server %1 non accetta connessioni sulla porta %2").arg(host).arg(account.port);
                    break;
                case QAbstractSocket::SocketTimeoutError:
                    why = QStringLiteral("il server %1 non risponde").arg(host);
                    break;
                default:
                    why = socket.errorString();
                }
                socket.abort();
                throw Failure(Failure::Kind::Unreachable, QStringLiteral("Casella non raggiungibile: %1.").arg(why));
            }
            // Only the Reading phase gets here. Silence on a live connection is Stalled, while a
            // closed one is Unreachable.
            if (timedOut) {
                socket.abort();
                throw Failure(Failure::Kind::Stalled,
                              QStringLiteral("Casella non raggiungibile: il server non risponde da %1.").arg(seconds(ms)));
            }
            throw Failure(Failure::Kind::Unreachable,
                          QStringLiteral("Casella non raggiungibile: il server ha chiuso la connessione durante il controllo."));
        }
        // Returns on any of the signals above; the conditions are then judged afresh, so it does
        // not matter which one it was.
        loop.exec();
    }
}

// The time allowed starts again at each call, so it limits the server's silence, not the length of
// a whole answer: a large mail may take longer as long as bytes keep coming.
void Client::waitForBytes() {
    waitUntil(*m_socket, [this] { return m_socket->bytesAvailable() > 0; }, m_timeouts.responseMs, Phase::Reading,
              m_stop, m_account);
}

// Runs inside the sslErrors signal, during the handshake. Without ignoreSslErrors() Qt breaks the
// handshake off, and what is stored here lets waitForEncryption() explain why and hand the
// certificate to the caller.
void Client::checkCertificate(const QList<QSslError>& errors) {
    const QSslCertificate shown = m_socket->peerCertificate();
    // The whole certificate is compared, so a renewed one for the same server does not match. A
    // match lets all its errors pass, expiry and host name included.
    if (!shown.isNull() && m_account.trusted.contains(shown)) {
        m_socket->ignoreSslErrors(); // the very certificate the owner chose to trust
        return;
    }
    m_untrusted = shown;
    m_sslErrors = errors;
}

namespace {
// Why the system does not trust a certificate, in words the owner can act on.
QString whyUntrusted(const QList<QSslError>& errors) {
    // The first error with words of its own wins: `break` leaves only the switch, and the loop
    // goes on to the next error. If none has any, Qt's text for the first is used.
    for (const QSslError& e : errors)
        switch (e.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
            return QStringLiteral("firmato da chi lo usa");
        case QSslError::CertificateExpired:
            return QStringLiteral("scaduto");
        case QSslError::CertificateNotYetValid:
            return QStringLiteral("non ancora valido");
        case QSslError::HostNameMismatch:
            return QStringLiteral("intestato a un altro nome");
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::CertificateUntrusted:
            return QStringLiteral("firmato da un'autorità non riconosciuta");
        default:
            break;
        }
    return errors.isEmpty() ? QString() : errors.first().errorString();
}
} // namespace

void Client::waitForEncryption() {
    try {
        waitUntil(*m_socket, [this] { return m_socket->isEncrypted(); }, m_timeouts.connectMs, Phase::Encrypting,
                  m_stop, m_account);
    } catch (const Failure& f) {
        // Only a handshake that failed over a refused certificate is reworded. Timeouts, stops and
        // other TLS errors go on as they are.
        if (f.kind() != Failure::Kind::Secure || m_untrusted.isNull())
            throw;
        const QString host = m_account.host;
        // Having trusted certificates already means the server now shows a different one, which
        // calls for another warning than a first meeting does. The certificate travels in the
        // Failure in both cases.
        if (!m_account.trusted.isEmpty())
            throw Failure(Failure::Kind::Secure,
                          QStringLiteral("Connessione sicura non riuscita con %1: il certificato del server non è "
                                         "quello di cui vi siete fidati (la password non è stata inviata). Fidatevi del "
                                         "nuovo solo se la sua impronta è quella data dal fornitore della casella.")
                              .arg(host),
                          m_untrusted);
        throw Failure(Failure::Kind::Secure,
                      QStringLiteral("Connessione sicura non riuscita con %1: il sistema non riconosce il certificato "
                                     "del server (%2). Fidatevi del certificato solo se la sua impronta è quella data "
                                     "dal fornitore della casella.")
                          .arg(host, whyUntrusted(m_sslErrors)),
                      m_untrusted);
    }
}

void Client::send(const QByteArray& bytes) {
    if (m_socket->write(bytes) != bytes.size())
        failDropped();
}

Response Client::nextResponse() {
    for (;;) {
        // One piece from the socket can hold several responses, so those already in the reader are
        // handed out before more is read.
        if (std::optional<Response> r = m_reader->next())
            return std::move(*r);
        if (m_reader->failed())
            failGarbage(m_reader->error());
        if (m_socket->bytesAvailable() == 0)
            waitForBytes();
        m_reader->feed(m_socket->read(kReadPiece));
    }
}

bool Client::has(QByteArrayView capability) const {
    return std::any_of(m_capabilities.begin(), m_capabilities.end(),
                       [&](const QByteArray& c) { return c.compare(capability, Qt::CaseInsensitive) == 0; });
}

// Servers announce capabilities either in the code of a status line or as a response of their own.
// Each announcement replaces the list instead of adding to it.
void Client::refreshCapabilities(const Response& r) {
    if (r.isStatus() && r.codeName() == "CAPABILITY")
        m_capabilities = r.codeArgument().split(' ');
    else if (r.name == "CAPABILITY") {
        m_capabilities.clear();
        for (const Value& v : r.values)
            m_capabilities.append(v.bytes);
    }
}

Response Client::awaitTagged(const QByteArray& tag, const Handler& untagged) {
    for (;;) {
        Response r = nextResponse();
        if (r.kind == Response::Kind::Tagged) {
            // Just one command is in flight at a time, so a different tag cannot belong to
            // anything still waiting.
            if (r.tag != tag)
                failGarbage(QStringLiteral("la risposta a un comando mai inviato"));
            refreshCapabilities(r);
            return r;
        }
        if (r.kind == Response::Kind::Continuation)
            failGarbage(QStringLiteral("una richiesta di seguito inattesa"));
        // Thrown even when the BYE answers our own LOGOUT; close() counts on this and swallows it.
        if (r.status == "BYE")
            throw Failure(Failure::Kind::Unreachable,
                          QStringLiteral("Casella non raggiungibile: il server ha chiuso la connessione (%1).")
                              .arg(QString::fromUtf8(r.text)));
        refreshCapabilities(r);
        if (untagged)
            untagged(r);
    }
}

// The handler runs for each untagged response before the final status is known, so callers must
// check the status of the returned response before they rely on what was gathered.
Response Client::command(const QByteArray& line, const Handler& untagged) {
    const QByteArray tag = "m" + QByteArray::number(m_nextTag++);
    send(tag + ' ' + line + "\r\n");
    return awaitTagged(tag, untagged);
}

void Client::open(const QString& password) {
    m_socket = std::make_unique<QSslSocket>();
    // Caps what Qt holds unread at 1 MiB, so a server that sends faster than the reader takes is
    // slowed down instead of filling memory.
    m_socket->setReadBufferSize(1 << 20);
    m_reader = std::make_unique<Reader>(m_limits);
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    m_socket->setSslConfiguration(conf);
    // Told during the handshake, before it goes on: the one place a certificate can be let through.
    QObject::connect(m_socket.get(), &QSslSocket::sslErrors, m_socket.get(),
                     [this](const QList<QSslError>& errors) { checkCertificate(errors); });

    if (m_account.security == Security::Tls) {
        m_socket->connectToHostEncrypted(m_account.host, m_account.port);
        // Waits for the bare connection first and the encryption after, so that an unreachable
        // server and a failed handshake get different messages.
        waitUntil(*m_socket, [this] { return m_socket->state() == QAbstractSocket::ConnectedState; },
                  m_timeouts.connectMs, Phase::Connecting, m_stop, m_account);
        waitForEncryption();
    } else {
        m_socket->connectToHost(m_account.host, m_account.port);
        waitUntil(*m_socket, [this] { return m_socket->state() == QAbstractSocket::ConnectedState; },
                  m_timeouts.connectMs, Phase::Connecting, m_stop, m_account);
    }
    const Response greeting = nextResponse();
    if (greeting.kind != Response::Kind::Untagged || !greeting.isStatus())
        failGarbage(QStringLiteral("il saluto del server manca"));
    if (greeting.status == "BYE")
        throw Failure(Failure::Kind::Unreachable, QStringLiteral("Casella non raggiungibile: il server non accetta "
                                                                 "connessioni ora (%1).")
                                                      .arg(QString::fromUtf8(greeting.text)));
    refreshCapabilities(greeting);
    if (m_account.security == Security::StartTls) {
        // The greeting may already have listed the capabilities; the question is put only if it
        // did not.
        if (m_capabilities.isEmpty())
            command("CAPABILITY");
        if (!has("STARTTLS"))
            throw Failure(Failure::Kind::Unsupported, QStringLiteral("Il server %1 non offre STARTTLS: la password non "
                                                                     "viene inviata senza cifratura.")
                                                          .arg(m_account.host));
        const Response r = command("STARTTLS");
        if (r.status != "OK")
            throw Failure(Failure::Kind::Secure, QStringLiteral("Connessione sicura non riuscita con %1: %2.")
                                                     .arg(m_account.host, QString::fromUtf8(r.text)));
        // Whatever came before the encryption could have been put there by anyone on the way.
        if (m_reader->pending() > 0 || m_socket->bytesAvailable() > 0)
            failGarbage(QStringLiteral("dati non cifrati dopo STARTTLS"));
        // What was announced before the encryption is forgotten, so the list is asked for again
        // over the encrypted connection and decides the login.
        m_capabilities.clear();
        m_socket->startClientEncryption();
        waitForEncryption();
    }
    // The server counts the session as logged in already, so the password is not sent.
    if (greeting.status == "PREAUTH") {
        m_open = true;
        return;
    }
    if (m_capabilities.isEmpty())
        command("CAPABILITY");

    const QByteArray user = m_account.user.toUtf8();
    const QByteArray secret = password.toUtf8();
    Response result;
    if (has("AUTH=PLAIN")) {
        // An empty first field, the user and the password, each of the last two after a zero byte:
        // user "a" and password "b" give 00 61 00 62, in base64 "AGEAYg==".
        const QByteArray plain = (QByteArray(1, '\0') + user + QByteArray(1, '\0') + secret).toBase64();
        if (has("SASL-IR")) {
            result = command("AUTHENTICATE PLAIN " + plain);
        } else {
            // Sent by hand instead of through command(), because awaitTagged() takes a
            // continuation for garbage and here it is the expected answer.
            const QByteArray tag = "m" + QByteArray::number(m_nextTag++);
            send(tag + " AUTHENTICATE PLAIN\r\n");
            const Response go = nextResponse();
            if (go.kind != Response::Kind::Continuation) {
                if (go.kind == Response::Kind::Tagged && go.tag == tag)
                    throw Failure(Failure::Kind::Refused, QStringLiteral("Accesso rifiutato: %1.").arg(QString::fromUtf8(go.text)));
                failGarbage(QStringLiteral("manca la richiesta di seguito dell'accesso"));
            }
            // This line continues the command already begun, so it carries no tag of its own.
            send(plain + "\r\n");
            result = awaitTagged(tag, {});
        }
    } else if (has("LOGINDISABLED")) {
        throw Failure(Failure::Kind::Unsupported,
                      QStringLiteral("Il server %1 non accetta l'accesso con nome utente e password.").arg(m_account.host));
    } else {
        // LOGIN with quoted strings; a password they cannot carry goes as a literal.
        const std::optional<QByteArray> quotedUser = quoted(user);
        const std::optional<QByteArray> quotedSecret = quoted(secret);
        if (!quotedUser)
            throw Failure(Failure::Kind::Unsupported, QStringLiteral("Il nome utente contiene caratteri che il server "
                                                                     "non può ricevere con LOGIN."));
        if (quotedSecret) {
            result = command("LOGIN " + *quotedUser + ' ' + *quotedSecret);
        } else {
            const QByteArray tag = "m" + QByteArray::number(m_nextTag++);
            // The number is the count of UTF-8 bytes, not of characters: "perché" has 6 characters
            // and is announced as {7}. The server must answer with a continuation before the bytes
            // are sent.
            send(tag + " LOGIN " + *quotedUser + " {" + QByteArray::number(secret.size()) + "}\r\n");
            const Response go = nextResponse();
            if (go.kind != Response::Kind::Continuation)
                throw Failure(Failure::Kind::Refused, QStringLiteral("Accesso rifiutato: %1.").arg(QString::fromUtf8(go.text)));
            send(secret + "\r\n");
            result = awaitTagged(tag, {});
        }
    }
    if (result.status != "OK")
        throw Failure(Failure::Kind::Refused,
                      QStringLiteral("Accesso rifiutato: il server %1 non accetta il nome utente o la password (%2).")
                          .arg(m_account.host, QString::fromUtf8(result.text)));
    m_open = true;
}

// EXAMINE opens the folder read-only, so nothing done here changes the flags of the mails.
FolderState Client::examine(const QString& folder) {
    FolderState state;
    const Response r = command("EXAMINE " + quoted(folderName(folder)).value_or("INBOX"), [&](const Response& u) {
        if (u.isStatus() && u.codeName() == "UIDVALIDITY")
            state.uidValidity = u.codeArgument().toLongLong();
        else if (u.isStatus() && u.codeName() == "UIDNEXT")
            state.uidNext = u.codeArgument().toLongLong();
        else if (u.name == "EXISTS")
            state.exists = u.number;
    });
    if (r.status != "OK")
        throw Failure(Failure::Kind::NoFolder, QStringLiteral("La cartella \"%1\" non si apre sulla casella: %2.")
                                                   .arg(folder, QString::fromUtf8(r.text)));
    // UIDs mean something only together with their UIDVALIDITY, so a folder without one cannot be
    // followed from one check to the next.
    if (state.uidValidity <= 0)
        failGarbage(QStringLiteral("la cartella non ha un UIDVALIDITY"));
    return state;
}

// Returns the UIDs from `first` up in ascending order without repeats, as the binary searches in
// infos() and fetch() need them.
QList<qint64> Client::uidsFrom(qint64 first) {
    QList<qint64> uids;
    const Response r = command("UID SEARCH UID " + QByteArray::number(std::max<qint64>(first, 1)) + ":*",
                               [&](const Response& u) {
                                   if (u.name != "SEARCH")
                                       return;
                                   for (const Value& v : u.values)
                                       if (const std::optional<qint64> uid = v.number(); uid && *uid >= first)
                                           uids.append(*uid);
                               });
    if (r.status != "OK")
        failGarbage(QStringLiteral("la ricerca delle mail non è riuscita (%1)").arg(QString::fromUtf8(r.text)));
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    return uids;
}

// `uids` must be in ascending order. Mails no longer in the folder are simply missing, so the
// result can be shorter than the list.
QList<MailInfo> Client::infos(const QList<qint64>& uids) {
    QList<MailInfo> out;
    for (const QList<qint64>& group : inGroups(uids)) {
        const Response r = command("UID FETCH " + sequenceSet(group) + " (UID RFC822.SIZE INTERNALDATE)",
                                   [&](const Response& u) {
                                       if (u.name != "FETCH")
                                           return;
                                       const MailInfo info = infoOf(u);
                                       if (info.uid > 0 && std::binary_search(group.begin(), group.end(), info.uid))
                                           out.append(info);
                                   });
        if (r.status != "OK")
            failGarbage(QStringLiteral("la lettura delle mail non è riuscita (%1)").arg(QString::fromUtf8(r.text)));
    }
    std::sort(out.begin(), out.end(), [](const MailInfo& a, const MailInfo& b) { return a.uid < b.uid; });
    return out;
}

// `uids` must be ascending. Each mail is handed over as soon as it is read, so some may have been
// delivered before a later failure throws. `each` must not use this client for another command:
// the replies of the two would mix.
void Client::fetch(const QList<qint64>& uids, const std::function<void(Mail&&)>& each) {
    for (const QList<qint64>& group : inGroups(uids)) {
        // PEEK leaves the mail unread on the server; the reply still names the item BODY[],
        // without PEEK.
        const Response r =
            command("UID FETCH " + sequenceSet(group) + " (UID RFC822.SIZE INTERNALDATE BODY.PEEK[])", [&](const Response& u) {
                if (u.name != "FETCH")
                    return;
                const Value* body = item(u, "BODY[]");
                Mail mail;
                mail.info = infoOf(u);
                if (!body || mail.info.uid <= 0 || !std::binary_search(group.begin(), group.end(), mail.info.uid))
                    return; // a flag's change, or a mail not asked for
                mail.dropped = body->dropped;
                mail.raw = body->bytes;
                // Without a size from the server, the announced length of the literal is used, or
                // the bytes held if the body was no literal.
                if (mail.info.size <= 0)
                    mail.info.size = body->literalSize >= 0 ? body->literalSize : mail.raw.size();
                each(std::move(mail));
            });
        if (r.status != "OK")
            failGarbage(QStringLiteral("la lettura delle mail non è riuscita (%1)").arg(QString::fromUtf8(r.text)));
    }
}

// May be called before open() or more than once. LOGOUT is sent only after a login and over a live
// connection.
void Client::close() {
    if (!m_socket)
        return;
    if (m_open && m_socket->state() == QAbstractSocket::ConnectedState) {
        // A server answers LOGOUT with BYE, which awaitTagged() throws as a Failure; here that is
        // the normal end, and other failures no longer matter either.
        try {
            command("LOGOUT");
        } catch (const Failure&) {
        }
    }
    m_open = false;
    m_socket->abort();
}

// The SHA-256 as pairs of capital hex digits with colons between, 32 pairs in all.
QString fingerprint(const QSslCertificate& certificate) {
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

// IMAP's modified UTF-7: printable ASCII stays, "&" becomes "&-", and other runs become base64 of
// their UTF-16 between "&" and "-". "Caffè" gives "Caff&AOg-", from the bytes 00 E8.
QByteArray folderName(const QString& name) {
    QByteArray out;
    QString run; // characters outside printable ASCII, waiting to be encoded
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        QByteArray utf16;
        for (QChar c : std::as_const(run)) {
            // High byte first, as the encoding requires; a character outside the basic plane is
            // two QChars, which stay together in one run.
            utf16.append(char(c.unicode() >> 8));
            utf16.append(char(c.unicode() & 0xff));
        }
        QByteArray b64 = utf16.toBase64(QByteArray::OmitTrailingEquals);
        // A slash often separates folder levels, so this base64 uses a comma in its place.
        b64.replace('/', ',');
        out += '&' + b64 + '-';
        run.clear();
    };
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u <= 0x7e) {
            // The waiting run must be written before the ASCII character, or the order of the name
            // would change.
            flush();
            out += u == '&' ? QByteArray("&-") : QByteArray(1, char(u));
        } else {
            run.append(c);
        }
    }
    // Writes out a run that reaches the end of the name.
    flush();
    return out;
}

// Gives an invalid QDateTime for text that does not fit the format.
QDateTime internalDate(QByteArrayView text) {
    // dd-Mon-yyyy hh:mm:ss +zzzz, the day perhaps with a leading space.
    const QByteArray t = text.trimmed().toByteArray();
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QList<QByteArray> parts = t.split(' ');
    if (parts.size() != 3)
        return {};
    const QList<QByteArray> day = parts[0].split('-');
    if (day.size() != 3)
        return {};
    // Stays 0 when no month name matches, which is refused below.
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (day[1].compare(months[i], Qt::CaseInsensitive) == 0)
            month = i + 1;
    const QTime time = QTime::fromString(QString::fromLatin1(parts[1]), QStringLiteral("HH:mm:ss"));
    const QByteArray& zone = parts[2];
    bool ok = zone.size() == 5 && (zone[0] == '+' || zone[0] == '-');
    bool hoursOk = false;
    bool minutesOk = false;
    const int hh = zone.mid(1, 2).toInt(&hoursOk);
    const int mm = zone.mid(3, 2).toInt(&minutesOk);
    ok = ok && hoursOk && minutesOk;
    const QDate date(day[2].toInt(), month, day[0].toInt());
    if (!ok || month == 0 || !date.isValid() || !time.isValid())
        return {};
    // Seconds east of UTC: "-0330" gives -(3 * 3600 + 30 * 60) = -12600.
    const int offset = (zone[0] == '-' ? -1 : 1) * (hh * 3600 + mm * 60);
    return QDateTime(date, time, QTimeZone(offset));
}

} // namespace Imap
