// The mailbox looked at every few minutes while the program runs.
#pragma once
#include "store/MailboxSettings.h"

#include <QObject>
#include <QString>
#include <QTimer>

class MailboxWorker;

// Every few minutes (as set in Impostazioni → Richieste) a look at the mailbox on a worker thread:
// the new mails become requests in the store. A mailbox offline or refusing says so in status() and
// is tried again at the next turn; nothing is looked at while no server is set. Stopping (or
// destroying it) stops the look under way and waits for its thread.
class MailboxTimer : public QObject {
    Q_OBJECT
public:
    explicit MailboxTimer(QObject* parent = nullptr);
    ~MailboxTimer() override;

    // Reads the mailbox's settings again; when they changed (or it was stopped) it looks at once, then
    // every few minutes.
    void start();
    void stop();
    // Italian: how the last look went; empty while no mailbox is set.
    QString status() const { return m_status; }
    bool running() const;

signals:
    // A look ended (or could not start): status() says how.
    void checked();

private:
    void check();

    QTimer m_timer;
    MailboxWorker* m_worker;
    QString m_status;
    int m_minutes = 0;
    MailboxSettings::Mailbox m_current; // the settings the turns go by
    bool m_active = false; // started and not stopped since: a password read late starts nothing after stop()
};
