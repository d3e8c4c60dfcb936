#pragma once
#include "inbox/ImapClient.h"
#include "service/Settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// One look at the mailbox: the mails that arrived in the chosen folder since the last look, each read
// into a request and stored in the store beside the archive. The folder's place (UIDVALIDITY and the
// last UID read) is kept in the store with the requests, in the same transactions, so a check stopped
// anywhere goes on from there the next time and reads no mail twice; a folder whose UIDVALIDITY
// changed is read anew, and the requests already there are not stored again.
namespace MailboxCheck {

struct Options {
    Imap::Account account;
    Imap::Timeouts timeouts;
    Imap::Limits limits;
    // Addresses (prenotazioni@esempio.it) or domains (esempio.it, @esempio.it) whose mails count as
    // requests; empty: every sender's.
    QStringList senders;
    qint64 maxMailBytes = 25 << 20; // a larger mail is left on the server, with a note
    int batchMails = 200;           // mails read before they are stored
    qint64 batchBytes = 16 << 20;   // … or this many bytes of them
    // The settings the owner has saved, for reading the requests (closed days, the meals' hours).
    std::optional<Settings::All> settings;
};

struct Report {
    bool ok = false;
    QString status;      // Italian: what the check did, or why it did not
    QStringList notes;   // Italian: mails left out and why
    int newRequests = 0; // stored now
    int mailsRead = 0;   // fetched and read (any sender)
    int leftOut = 0;     // of other senders, or too large
    int toRead = 0;      // requests in the store still to read
    std::optional<Imap::Failure::Kind> failure;
    QSslCertificate untrusted; // the server's certificate nobody trusts, for the owner to look at
};

// The key the folder's place is kept under.
QString mailboxKey(const Imap::Account& account);
// Whether a mail from this address counts under the sender filter.
bool senderCounts(const QStringList& senders, QStringView address);
// What a mail is kept once under: its Message-ID, or a hash of its bytes when it has none.
QString mailKey(QByteArrayView raw);

// The check, on the calling thread (it runs the thread's events while it waits for the server):
// stores into the store in dataFolder. progress(done, total) after each batch stored.
Report run(const Options& options, const QString& password, const QString& dataFolder,
           const std::atomic_bool* stop = nullptr, const std::function<void(int, int)>& progress = {});

} // namespace MailboxCheck

// The check on a thread of its own: the user interface never waits for the server. It reports by
// signals, delivered in the thread that made the worker; closing it (or destroying it) stops the check
// under way and waits for its thread to end.
class MailboxWorker : public QObject {
    Q_OBJECT
public:
    explicit MailboxWorker(QObject* parent = nullptr);
    ~MailboxWorker() override;

    // False when a check is already under way (nothing else starts).
    bool start(const MailboxCheck::Options& options, const QString& password, const QString& dataFolder);
    bool running() const;
    // Stops the check under way and waits for its thread; finished() still comes, as stopped.
    void stop();

signals:
    void progress(int done, int total);
    void finished(const MailboxCheck::Report& report);

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_stop{false};
};
