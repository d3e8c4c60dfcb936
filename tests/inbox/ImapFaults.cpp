// The mailbox against a server written here (a QTcpServer speaking TLS with a test certificate) that
// misbehaves as real ones do: garbage, a stall, a connection dropped inside a mail, a 100 MB mail
// announced as a small one, no STARTTLS, bytes slipped in before the encryption, a BYE at the door.
// The check says so in Italian, stores nothing half-read, and never holds the huge mail.
#include "Dovecot.h"

#include "inbox/MailboxCheck.h"
#include "store/Requests.h"
#include "store/Store.h"

#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
// Set when the compiler announces AddressSanitizer; hugeMailIsReadPast then skips its check on
// peak memory.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

// Each value names the step at which the server goes wrong: Garbage, NoStartTls and ByeAtTheDoor
// in greet(), InjectedBeforeTls and Stall in answer(), DropInsideMail and HugeMail in
// fetchBodies(). Up to that step the scenarios share the same well-behaved answers.
enum class Scenario { Garbage, Stall, DropInsideMail, HugeMail, NoStartTls, InjectedBeforeTls, ByeAtTheDoor };

// Hands over the raw descriptor instead of letting QTcpServer wrap it in a plain QTcpSocket, so
// that FakeServer can put its own QSslSocket on it. The handler must be set before a connection
// comes in: calling an empty std::function throws.
class Listener : public QTcpServer {
public:
    std::function<void(qintptr)> incoming;

protected:
    void incomingConnection(qintptr descriptor) override { incoming(descriptor); }
};

// Its size is announced twice, as RFC822.SIZE and as the literal's length, both taken from size(),
// so the text can change without touching the script.
const QByteArray kMail = "From: Anna <anna@example.net>\r\nSubject: Tavolo\r\nMessage-ID: <f1@example.net>\r\n\r\n"
                         "Un tavolo per 2 domani alle 20.\r\n";

// One connection at a time, scripted by scenario.
class FakeServer {
public:
    // The server lives on the test's own thread, the one that calls MailboxCheck::run, so it can
    // answer only while that call lets the thread's events through.
    FakeServer(Scenario scenario, const Dovecot& files, bool implicitTls) : m_scenario(scenario), m_tls(implicitTls) {
        QFile cert(files.certificatePath());
        QFile key(files.keyPath());
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        m_cert = QSslCertificate(cert.readAll());
        m_key = QSslKey(key.readAll(), QSsl::Rsa);
        m_listener.incoming = [this](qintptr d) { accept(d); };
        // No port is given, so the system picks a free one; port() tells the test which.
        m_listener.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_listener.serverPort(); }

private:
    // Only the socket is new here: m_tls, m_startedTls and m_input keep what an earlier connection
    // left, so each check needs a FakeServer of its own.
    void accept(qintptr descriptor) {
        m_socket = std::make_unique<QSslSocket>();
        m_socket->setSocketDescriptor(descriptor);
        m_socket->setLocalCertificate(m_cert);
        m_socket->setPrivateKey(m_key);
        QObject::connect(m_socket.get(), &QIODevice::readyRead, [this] { readLines(); });
        // With implicit TLS the greeting waits for the handshake to end; otherwise it goes out in
        // clear at once.
        if (m_tls) {
            QObject::connect(m_socket.get(), &QSslSocket::encrypted, [this] { greet(); });
            m_socket->startServerEncryption();
        } else {
            greet();
        }
    }
    void send(const QByteArray& bytes) { m_socket->write(bytes); }
    // The first words of the server, and for three scenarios the whole misbehaviour. The
    // connection is left open after them, so the check has to give up because of what it read, not
    // because the server hung up.
    void greet() {
        switch (m_scenario) {
        case Scenario::Garbage:
            send("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            return;
        case Scenario::ByeAtTheDoor:
            send("* BYE Troppe connessioni, riprovare tra poco\r\n");
            return;
        case Scenario::NoStartTls:
            send("* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] pronto\r\n");
            return;
        default:
            // In clear the server offers STARTTLS and forbids logging in; under TLS it offers
            // AUTH=PLAIN directly.
            send(m_tls ? "* OK [CAPABILITY IMAP4rev1 SASL-IR AUTH=PLAIN] pronto\r\n"
                       : "* OK [CAPABILITY IMAP4rev1 STARTTLS LOGINDISABLED] pronto\r\n");
        }
    }
    void readLines() {
        // With implicit TLS nothing is read until the handshake is over. On a plain connection
        // both sides of the comparison are false and reading goes on; after STARTTLS m_startedTls
        // switches the guard off.
        if (m_socket->isEncrypted() != m_tls && !m_startedTls)
            return;
        m_input += m_socket->readAll();
        qsizetype end;
        // One read may bring several commands or part of one. From "a1 CAPABILITY\r\na2 LOG" the
        // first is answered with tag "a1", and "a2 LOG" waits in m_input for its end.
        while ((end = m_input.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_input.left(end);
            m_input.remove(0, end + 2);
            const qsizetype space = line.indexOf(' ');
            answer(line.left(space), line.mid(space + 1));
        }
    }
    // Commands are compared as exact text, case included, and what is not listed gets BAD. A
    // change in how the client words a command, such as the order of the FETCH items, therefore
    // shows up here as a failing test.
    void answer(const QByteArray& tag, const QByteArray& command) {
        const QByteArray ok = tag + " OK fatto\r\n";
        if (command == "STARTTLS") {
            if (m_scenario == Scenario::InjectedBeforeTls) {
                // The OK and the extra line leave in a single write, in clear, and no handshake
                // follows: the client finds bytes behind the OK that encryption never covered.
                send(ok + "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] iniettato\r\n");
                return;
            }
            // The OK must be written before encryption starts, because the client waits for it in
            // clear before it begins the handshake.
            send(ok);
            m_startedTls = true;
            m_tls = true;
            // No second greeting follows: accept() connects encrypted to greet() only for implicit
            // TLS.
            m_socket->startServerEncryption();
            return;
        }
        if (command == "CAPABILITY") {
            send("* CAPABILITY IMAP4rev1 SASL-IR AUTH=PLAIN\r\n" + ok);
        } else if (command.startsWith("AUTHENTICATE PLAIN ")) {
            send(ok);
        } else if (command.startsWith("EXAMINE")) {
            if (m_scenario == Scenario::Stall)
                return; // never a word again
            // The 7 given here as UIDVALIDITY is what hugeMailIsReadPast later expects in the
            // stored place.
            send("* 2 EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n" + tag + " OK [READ-ONLY] fatto\r\n");
        } else if (command.startsWith("UID SEARCH")) {
            send("* SEARCH 1 2\r\n" + ok);
        } else if (command == "UID FETCH 1:2 (UID RFC822.SIZE INTERNALDATE)") {
            // UID 1 claims 500 bytes, far below the size limit, so the client has no reason to
            // leave it out before asking for the bodies. UID 2 gives its true size.
            send("* 1 FETCH (UID 1 RFC822.SIZE 500 INTERNALDATE \"10-Mar-2026 09:15:00 +0100\")\r\n"
                 "* 2 FETCH (UID 2 RFC822.SIZE " + QByteArray::number(kMail.size()) +
                 " INTERNALDATE \"10-Mar-2026 09:20:00 +0100\")\r\n" + ok);
        } else if (command == "UID FETCH 1:2 (UID RFC822.SIZE INTERNALDATE BODY.PEEK[])") {
            fetchBodies(tag);
        } else if (command == "LOGOUT") {
            send("* BYE arrivederci\r\n" + ok);
        } else {
            send(tag + " BAD sconosciuto\r\n");
        }
    }
    // Every scenario but DropInsideMail that gets this far receives the huge mail.
    void fetchBodies(const QByteArray& tag) {
        if (m_scenario == Scenario::DropInsideMail) {
            // The literal promises the whole mail, but only "From: Anna <anna@exa" is sent before
            // the connection closes, so the client is cut off inside the literal.
            send("* 2 FETCH (UID 2 BODY[] {" + QByteArray::number(kMail.size()) + "}\r\n" + kMail.left(20));
            m_socket->flush();
            m_socket->disconnectFromHost();
            return;
        }
        // HugeMail: the first mail, said to be 500 bytes, comes as 100 MB, written as the socket takes it.
        const qint64 huge = 100 << 20;
        // 100 << 20 is 104857600 bytes, which the note reports as 100,0 MB.
        send("* 1 FETCH (UID 1 BODY[] {" + QByteArray::number(huge) + "}\r\n");
        m_left = huge;
        // What follows the last huge byte: the bracket closing the first FETCH, the second mail
        // whole, and the tagged OK. It is prepared now because the tag is not known in more().
        m_after = ")\r\n* 2 FETCH (UID 2 BODY[] {" + QByteArray::number(kMail.size()) + "}\r\n" + kMail + ")\r\n" + tag +
                  " OK fatto\r\n";
        // Each time the socket has passed on encrypted bytes, more() tops it up again.
        QObject::connect(m_socket.get(), &QSslSocket::encryptedBytesWritten, [this] { more(); });
        more();
    }
    // Queues pieces of 1 MB while less than 2 MB wait, counting both clear and encrypted bytes, so
    // the queue stays around 3 MB at most. Server and client share one process: if the server
    // queued all 100 MB, the peak measured by the test would rise whatever the client did. Once
    // m_left is 0, further calls do nothing, so m_after is written just once.
    void more() {
        static const QByteArray chunk(1 << 20, 'z');
        while (m_left > 0 && m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() < (2 << 20)) {
            const qint64 n = std::min<qint64>(m_left, chunk.size());
            m_socket->write(chunk.constData(), n);
            m_left -= n;
            if (m_left == 0)
                m_socket->write(m_after);
        }
    }

    Scenario m_scenario;
    // Whether the conversation is, or is about to be, encrypted: given by the test at first, then
    // set by STARTTLS.
    bool m_tls;
    bool m_startedTls = false;
    QSslCertificate m_cert;
    QSslKey m_key;
    Listener m_listener;
    // Owned here without a Qt parent, so the connection ends with the FakeServer.
    std::unique_ptr<QSslSocket> m_socket;
    // Bytes received that do not yet make a full line.
    QByteArray m_input;
    // Bytes of the huge literal still to be written; used, like m_after, by HugeMail alone.
    qint64 m_left = 0;
    QByteArray m_after;
};

// The process's peak resident memory so far, in MB; -1 where the system does not say.
long peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel gives the figure in kB: "VmHWM: 51200 kB" is cut to "51200" and gives 50.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

} // namespace

// Two kinds of test: misbehaving() runs the scenarios that must end in a failed check with nothing
// stored, while hugeMailIsReadPast() has a check that must succeed despite the server.
class ImapFaults : public QObject {
    Q_OBJECT

    Dovecot m_files; // for its certificate only: no server is started

private slots:
    void initTestCase() {
        // The notes give the mails' arrival in local time.
        qputenv("TZ", "Europe/Rome");
        // Makes the C library take up the new TZ. With it, 09:15 +0100 on 10 March reads 09:15 in
        // the note wherever the test runs.
        tzset();
    }
    // One run of misbehaving() for each row. The enums travel as int and are cast back there.
    // HugeMail is absent because its check succeeds.
    void misbehaving_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("implicitTls");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        using K = Imap::Failure::Kind;
        QTest::newRow("garbage") << int(Scenario::Garbage) << true << int(K::Garbage)
                                 << QStringLiteral("Risposta del server non comprensibile: una riga che non è una risposta IMAP.");
        // The wait is the 800 ms response timeout set in misbehaving(), which the sentence gives
        // as 1 second.
        QTest::newRow("stall") << int(Scenario::Stall) << true << int(K::Stalled)
                               << QStringLiteral("Casella non raggiungibile: il server non risponde da 1 secondo.");
        QTest::newRow("dropped inside a mail") << int(Scenario::DropInsideMail) << true << int(K::Unreachable)
                                               << QStringLiteral("Casella non raggiungibile: il server ha chiuso la "
                                                                 "connessione durante il controllo.");
        QTest::newRow("no STARTTLS") << int(Scenario::NoStartTls) << false << int(K::Unsupported)
                                     << QStringLiteral("Il server 127.0.0.1 non offre STARTTLS: la password non viene "
                                                       "inviata senza cifratura.");
        QTest::newRow("bytes before the encryption") << int(Scenario::InjectedBeforeTls) << false << int(K::Garbage)
                                                     << QStringLiteral("Risposta del server non comprensibile: dati non "
                                                                       "cifrati dopo STARTTLS.");
        QTest::newRow("BYE at the door") << int(Scenario::ByeAtTheDoor) << true << int(K::Unreachable)
                                         << QStringLiteral("Casella non raggiungibile: il server non accetta connessioni "
                                                           "ora (Troppe connessioni, riprovare tra poco).");
    }
    void misbehaving() {
        QFETCH(int, scenario);
        QFETCH(bool, implicitTls);
        QFETCH(int, kind);
        QFETCH(QString, status);
        QVERIFY(m_files.ready());
        FakeServer server(Scenario(scenario), m_files, implicitTls);
        QTemporaryDir data;
        MailboxCheck::Options o;
        o.account = m_files.account(implicitTls ? Imap::Security::Tls : Imap::Security::StartTls);
        o.account.port = server.port();
        // Connecting may take 5 s, but an answer only 800 ms, so that the stall row ends quickly.
        o.timeouts = {5000, 800};
        const MailboxCheck::Report r = MailboxCheck::run(o, QStringLiteral("segreta"), data.path());
        QVERIFY(!r.ok);
        QCOMPARE(r.status, status);
        QCOMPARE(r.failure, std::optional<Imap::Failure::Kind>(Imap::Failure::Kind(kind)));
        QCOMPARE(r.newRequests, 0);
        // The store is opened afresh, so what is checked is what the run left on disk.
        Store store(data.path(), Store::Need::Read);
        QVERIFY(Requests::all(store.db()).empty());
        // A default Mailbox means that no place was recorded, even where the server had already
        // given its UIDVALIDITY, as in the dropped mail.
        QCOMPARE(Requests::mailbox(store.db(), MailboxCheck::mailboxKey(o.account)), Requests::Mailbox{});
    }

    // A mail said to be small that comes as 100 MB: read past as it arrives, never held; the note says
    // so, and the mail after it is stored.
    void hugeMailIsReadPast() {
        QVERIFY(m_files.ready());
        FakeServer server(Scenario::HugeMail, m_files, true);
        QTemporaryDir data;
        MailboxCheck::Options o;
        o.account = m_files.account();
        o.account.port = server.port();
        // The response timeout is generous here: 100 MB have to pass through TLS.
        o.timeouts = {5000, 20000};
        // Taken before the check, since a peak never goes down: only growth beyond it can be
        // blamed on the huge mail. The 60 MB allowed below are less than the mail itself.
        const long before = peakMb();
        const MailboxCheck::Report r = MailboxCheck::run(o, QStringLiteral("segreta"), data.path());
        QVERIFY2(r.ok, qPrintable(r.status));
        QCOMPARE(r.newRequests, 1);
        QCOMPARE(r.leftOut, 1);
        QCOMPARE(r.notes, QStringList{QStringLiteral("La mail arrivata il 10/03/2026 09:15 (100,0 MB) supera il limite di "
                                                     "25,0 MB: lasciata sulla casella senza leggerla.")});
        // Under AddressSanitizer every freed block waits in its quarantine: the peak says nothing there.
        if (before > 0 && !kSanitized)
            QVERIFY2(peakMb() - before < 60, qPrintable(QStringLiteral("%1 MB → %2 MB").arg(before).arg(peakMb())));
        Store store(data.path(), Store::Need::Read);
        // UIDVALIDITY 7 and last UID 2: the place moves past the mail left out as well.
        QCOMPARE(Requests::mailbox(store.db(), MailboxCheck::mailboxKey(o.account)), (Requests::Mailbox{7, 2}));
    }
};

QTEST_GUILESS_MAIN(ImapFaults)
#include "ImapFaults.moc"
