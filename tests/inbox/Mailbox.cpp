// The mailbox against a real IMAP server on 127.0.0.1 (Dovecot, started here with a Maildir of the
// fixture mails and generated ones): what a first check stores, that a later one reads only what is
// new, that nothing on the server changes, a renumbered folder, refused logins and certificates, a
// server killed half-way, the sender filter and a mail over the size limit.
#include "Dovecot.h"

#include "inbox/MailboxCheck.h"
#include "store/Requests.h"
#include "store/Store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <set>

namespace {

QByteArray fixture(const QString& name) {
    QFile f(qEnvironmentVariable("TESTDATA") + QStringLiteral("/inbox/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kFixtures = {
    QStringLiteral("plain.eml"),         QStringLiteral("html-only.eml"),         QStringLiteral("quoted-printable.eml"),
    QStringLiteral("base64.eml"),        QStringLiteral("windows-1252.eml"),      QStringLiteral("iso-8859-15.eml"),
    QStringLiteral("multipart-mixed.eml"), QStringLiteral("multipart-alternative.eml"), QStringLiteral("forwarded.eml"),
    QStringLiteral("forwarded-inline.eml"), QStringLiteral("reply.eml"),       QStringLiteral("malformed.eml"),
};

QByteArray generated(int n, const QByteArray& from = "cliente@example.com") {
    return "From: Cliente " + QByteArray::number(n) + " <" + from + ">\r\nSubject: Tavolo " + QByteArray::number(n) +
           "\r\nMessage-ID: <gen" + QByteArray::number(n) + "@example.com>\r\nDate: Tue, 10 Mar 2026 10:00:00 +0100\r\n"
           "\r\nBuongiorno, un tavolo per " + QByteArray::number(2 + n % 6) + " domani alle 20:00.\r\nGrazie\r\n";
}

} // namespace

class Mailbox : public QObject {
    Q_OBJECT

    std::unique_ptr<Dovecot> m_server;
    std::unique_ptr<QTemporaryDir> m_data;

    MailboxCheck::Options options(Imap::Security security = Imap::Security::Tls) const {
        MailboxCheck::Options o;
        o.account = m_server->account(security);
        o.timeouts.connectMs = 10000;
        o.timeouts.responseMs = 10000;
        return o;
    }
    MailboxCheck::Report check(const MailboxCheck::Options& o, const QString& password = QString::fromLatin1(Dovecot::Password),
                               const std::function<void(int, int)>& progress = {}) {
        return MailboxCheck::run(o, password, m_data->path(), nullptr, progress);
    }
    std::vector<Requests::Entry> stored() const {
        Store store(m_data->path(), Store::Need::Read);
        return store.canRead() ? Requests::all(store.db()) : std::vector<Requests::Entry>{};
    }
    Requests::Mailbox place(const MailboxCheck::Options& o) const {
        Store store(m_data->path(), Store::Need::Read);
        return store.canRead() ? Requests::mailbox(store.db(), MailboxCheck::mailboxKey(o.account)) : Requests::Mailbox{};
    }
    static QStringList subjects(const std::vector<Requests::Entry>& entries) {
        QStringList out;
        for (const Requests::Entry& e : entries)
            out.append(e.subject);
        out.sort();
        return out;
    }
    void fillWithFixtures() {
        for (const QString& name : kFixtures)
            m_server->addMail(fixture(name), QDateTime(QDate(2026, 3, 10), QTime(18, 42), QTimeZone(3600)));
    }

private slots:
    void initTestCase() {
        QVERIFY2(!Dovecot::binary().isEmpty(), "dovecot-imapd is missing: scripts/setup installs it");
        Store::forgetTellings();
    }
    void init() {
        m_server = std::make_unique<Dovecot>();
        QVERIFY(m_server->ready());
        m_data = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        if (QTest::currentTestFailed())
            qWarning().noquote() << m_server->log();
        m_server.reset();
    }

    // The first check stores every mail as a request, read whole; a second finds nothing new; mails
    // that arrive later are the only ones the next check reads. The server's flags are untouched.
    void firstAndLaterChecks() {
        fillWithFixtures();
        m_server->addMail(generated(1), {}, QStringLiteral("F")); // flagged by the owner, not read
        m_server->addMail(generated(2), {}, QStringLiteral("S")); // already read on the phone
        QVERIFY(m_server->start());
        const QStringList filesBefore = m_server->mailFiles();

        const MailboxCheck::Report first = check(options());
        QVERIFY2(first.ok, qPrintable(first.status));
        QCOMPARE(first.newRequests, 14);
        QCOMPARE(first.mailsRead, 14);
        QVERIFY(first.status.startsWith(QStringLiteral("Casella controllata alle ")));
        QVERIFY(first.status.endsWith(QStringLiteral(": 14 richieste nuove.")));
        QCOMPARE(first.toRead, 14);
        std::vector<Requests::Entry> entries = stored();
        QCOMPARE(entries.size(), size_t(14));
        QVERIFY(subjects(entries).contains(QStringLiteral("Prenotazione sabato")));
        QVERIFY(subjects(entries).contains(QStringLiteral("Tavolo 2")));

        // The plain mail, read from its text: Saturday after it arrived on Tuesday 10 March 2026.
        const auto plain = std::find_if(entries.begin(), entries.end(), [](const Requests::Entry& e) {
            return e.senderAddress == QStringLiteral("giulia.verdi@example.com") && e.subject == QStringLiteral("Prenotazione sabato");
        });
        QVERIFY(plain != entries.end());
        QCOMPARE(plain->source, Requests::Source::Email);
        QCOMPARE(plain->state, Requests::State::ToRead);
        QCOMPARE(plain->arrived.date(), QDate(2026, 3, 10));
        QCOMPARE(plain->fields.day, std::optional<QDate>(QDate(2026, 3, 14)));
        QCOMPARE(plain->fields.time, std::optional<QTime>(QTime(20, 30)));
        QCOMPARE(plain->fields.persons, std::optional<int>(4));
        QVERIFY(plain->text.contains(QStringLiteral("Uno di noi è celiaco.")));
        QCOMPARE(plain->mailKey, QStringLiteral("id:<a1@example.com>"));

        // Read-only: every file keeps its name, so its flags (no \Seen added, F and S kept).
        QCOMPARE(m_server->mailFiles(), filesBefore);

        const MailboxCheck::Report again = check(options());
        QVERIFY2(again.ok, qPrintable(again.status));
        QCOMPARE(again.mailsRead, 0);
        QVERIFY(again.status.endsWith(QStringLiteral(": nessuna richiesta nuova.")));

        m_server->addMail(generated(3));
        m_server->addMail(generated(4));
        const MailboxCheck::Report later = check(options());
        QVERIFY2(later.ok, qPrintable(later.status));
        QCOMPARE(later.mailsRead, 2);
        QCOMPARE(later.newRequests, 2);
        QCOMPARE(stored().size(), size_t(16));
        QCOMPARE(place(options()).lastUid, qint64(16));
    }

    // STARTTLS on the plain port: the password goes out only once the connection is encrypted.
    void startTls() {
        m_server->addMail(generated(1));
        QVERIFY(m_server->start());
        const MailboxCheck::Report r = check(options(Imap::Security::StartTls));
        QVERIFY2(r.ok, qPrintable(r.status));
        QCOMPARE(r.newRequests, 1);
    }

    // Refusals: a wrong password, a certificate nobody trusts, a folder that is not there, a port with
    // no server. Each says why, stores nothing and leaves the folder's place as it was.
    void refusals_data() {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        QTest::newRow("wrong password") << 0 << int(Imap::Failure::Kind::Refused) << QStringLiteral("Accesso rifiutato: ");
        QTest::newRow("untrusted certificate") << 1 << int(Imap::Failure::Kind::Secure)
                                               << QStringLiteral("Connessione sicura non riuscita con 127.0.0.1: ");
        QTest::newRow("no such folder") << 2 << int(Imap::Failure::Kind::NoFolder)
                                        << QStringLiteral("La cartella \"Prenotazioni\" non si apre sulla casella: ");
        QTest::newRow("no server") << 3 << int(Imap::Failure::Kind::Unreachable)
                                   << QStringLiteral("Casella non raggiungibile: il server 127.0.0.1 non accetta connessioni");
    }
    void refusals() {
        QFETCH(int, what);
        QFETCH(int, kind);
        QFETCH(QString, status);
        m_server->addMail(generated(1));
        QVERIFY(m_server->start());
        MailboxCheck::Options o = options();
        QString password = QString::fromLatin1(Dovecot::Password);
        if (what == 0)
            password = QStringLiteral("sbagliata");
        else if (what == 1)
            o.account.trusted.clear();
        else if (what == 2)
            o.account.folder = QStringLiteral("Prenotazioni");
        else
            m_server->stop();
        const MailboxCheck::Report r = check(o, password);
        QVERIFY(!r.ok);
        QCOMPARE(r.failure, std::optional<Imap::Failure::Kind>(Imap::Failure::Kind(kind)));
        QVERIFY2(r.status.startsWith(status), qPrintable(r.status));
        QCOMPARE(r.newRequests, 0);
        QVERIFY(stored().empty());
        QCOMPARE(place(o), Requests::Mailbox{});
    }

    // The server renumbers the folder (a new UIDVALIDITY): it is read anew, and the requests stored
    // before are not stored twice; the mail that arrived meanwhile is the one new request.
    void uidValidityChange() {
        fillWithFixtures();
        QVERIFY(m_server->start());
        QVERIFY(check(options()).ok);
        const Requests::Mailbox before = place(options());
        QCOMPARE(before.lastUid, qint64(12));

        m_server->addMail(generated(1));
        QVERIFY(m_server->renumber(before.uidValidity + 1000));
        const MailboxCheck::Report r = check(options());
        QVERIFY2(r.ok, qPrintable(r.status));
        QCOMPARE(r.mailsRead, 13);
        QCOMPARE(r.newRequests, 1);
        QCOMPARE(r.notes.size(), 1);
        QVERIFY(r.notes.first().contains(QStringLiteral("rinumerata")));
        QCOMPARE(stored().size(), size_t(13));
        QCOMPARE(place(options()), (Requests::Mailbox{before.uidValidity + 1000, 13}));
    }

    // The server killed half-way: the mails stored are whole, the place is after them, and the next
    // check goes on from there, storing every mail exactly once.
    void killedHalfWay() {
        const int total = 450;
        for (int i = 0; i < total; ++i)
            m_server->addMail(generated(i));
        QVERIFY(m_server->start());
        MailboxCheck::Options o = options();
        o.batchMails = 50;
        int calls = 0;
        const MailboxCheck::Report first = check(o, QString::fromLatin1(Dovecot::Password), [&](int done, int all) {
            QCOMPARE(all, total);
            if (++calls == 2)
                m_server->kill();
            Q_UNUSED(done);
        });
        QVERIFY(!first.ok);
        QCOMPARE(first.failure, std::optional<Imap::Failure::Kind>(Imap::Failure::Kind::Unreachable));
        QVERIFY2(first.status.startsWith(QStringLiteral("Casella non raggiungibile: ")), qPrintable(first.status));
        QCOMPARE(first.newRequests, 100);
        QCOMPARE(stored().size(), size_t(100));
        QCOMPARE(place(o).lastUid, qint64(100));

        QVERIFY(m_server->start());
        const MailboxCheck::Report rest = check(o);
        QVERIFY2(rest.ok, qPrintable(rest.status));
        QCOMPARE(rest.mailsRead, total - 100);
        const std::vector<Requests::Entry> entries = stored();
        QCOMPARE(entries.size(), size_t(total));
        std::set<QString> keys;
        for (const Requests::Entry& e : entries)
            keys.insert(e.mailKey);
        QCOMPARE(keys.size(), size_t(total));
    }

    // Only the platforms' addresses count: an address, a domain (and its subdomains); the other mails
    // are passed over, and a later check does not read them again.
    void senderFilter() {
        m_server->addMail(generated(1, "noreply@prenota.example"));
        m_server->addMail(generated(2, "avvisi@mail.prenota.example"));
        m_server->addMail(generated(3, "ristorante@sito.example"));
        m_server->addMail(generated(4, "altro@sito.example"));
        m_server->addMail(generated(5, "spam@prenota.example.net"));
        m_server->addMail(generated(6, "cliente@example.com"));
        QVERIFY(m_server->start());
        MailboxCheck::Options o = options();
        o.senders = {QStringLiteral("@prenota.example"), QStringLiteral("Ristorante@Sito.example")};
        const MailboxCheck::Report r = check(o);
        QVERIFY2(r.ok, qPrintable(r.status));
        QCOMPARE(r.newRequests, 3);
        QCOMPARE(r.leftOut, 3);
        QCOMPARE(subjects(stored()), (QStringList{QStringLiteral("Tavolo 1"), QStringLiteral("Tavolo 2"), QStringLiteral("Tavolo 3")}));
        QCOMPARE(check(o).mailsRead, 0);
    }

    // A mail over the size limit stays on the server unread, with a note; the others are read.
    void mailOverTheLimit() {
        m_server->addMail(generated(1));
        QByteArray big = generated(2);
        big.append(QByteArray(3 << 20, 'x'));
        m_server->addMail(big, QDateTime(QDate(2026, 3, 10), QTime(9, 15)));
        m_server->addMail(generated(3));
        QVERIFY(m_server->start());
        MailboxCheck::Options o = options();
        o.maxMailBytes = 1 << 20;
        const MailboxCheck::Report r = check(o);
        QVERIFY2(r.ok, qPrintable(r.status));
        QCOMPARE(r.newRequests, 2);
        QCOMPARE(r.mailsRead, 2);
        QCOMPARE(r.notes, QStringList{QStringLiteral("La mail arrivata il 10/03/2026 09:15 (3,0 MB) supera il limite di "
                                                     "1,0 MB: lasciata sulla casella senza leggerla.")});
        QCOMPARE(place(o).lastUid, qint64(3));
    }

    // On its own thread: progress and the end come as signals to this thread, and closing the worker
    // while it waits on a server stops the check and waits for it.
    void onItsOwnThread() {
        for (int i = 0; i < 30; ++i)
            m_server->addMail(generated(i));
        QVERIFY(m_server->start());
        MailboxCheck::Options o = options();
        o.batchMails = 10;
        MailboxWorker worker;
        QSignalSpy progress(&worker, &MailboxWorker::progress);
        QSignalSpy finished(&worker, &MailboxWorker::finished);
        QThread* const here = QThread::currentThread();
        QThread* deliveredOn = nullptr;
        connect(&worker, &MailboxWorker::finished, this, [&] { deliveredOn = QThread::currentThread(); });
        QVERIFY(worker.start(o, QString::fromLatin1(Dovecot::Password), m_data->path()));
        QVERIFY(!worker.start(o, QString::fromLatin1(Dovecot::Password), m_data->path()));
        // (The spies listen on the worker's thread; the queued delivery is what the windows get.)
        QTRY_COMPARE_WITH_TIMEOUT(deliveredOn, here, 30000);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(progress.size(), 3);
        QCOMPARE(progress.last().at(0).toInt(), 30);
        const auto report = finished.first().at(0).value<MailboxCheck::Report>();
        QVERIFY2(report.ok, qPrintable(report.status));
        QCOMPARE(report.newRequests, 30);

        // A server that accepts and then says nothing: the worker is closed while it waits.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        o.account.port = silent.serverPort();
        o.timeouts = {60000, 60000};
        auto waiting = std::make_unique<MailboxWorker>();
        QSignalSpy stopped(waiting.get(), &MailboxWorker::finished);
        QVERIFY(waiting->start(o, QString::fromLatin1(Dovecot::Password), m_data->path()));
        QTRY_VERIFY(silent.hasPendingConnections() || !silent.isListening());
        waiting->stop();
        QVERIFY(!waiting->running());
        QCoreApplication::processEvents();
        QCOMPARE(stopped.size(), 1);
        const auto r = stopped.first().at(0).value<MailboxCheck::Report>();
        QCOMPARE(r.failure, std::optional<Imap::Failure::Kind>(Imap::Failure::Kind::Stopped));
        QCOMPARE(r.status, QStringLiteral("Controllo della casella interrotto."));
    }
};

QTEST_GUILESS_MAIN(Mailbox)
#include "Mailbox.moc"
