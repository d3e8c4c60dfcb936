// The mailbox looked at every few minutes while the program runs.
#include "requests/MailboxTimer.h"

#include "inbox/MailboxCheck.h"
#include "platform/AppEnv.h"
#include "requests/Credentials.h"
#include "store/MailboxSettings.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QTime>

// Looks at the saved mailbox at regular intervals and keeps a sentence on how the last look went.
// start() reads the settings, sets the interval and looks at once; each later turn reads the
// mailbox again, asks for its password and hands both to the worker. The worker's report becomes
// the status, announced by checked(). m_active tells whether turns are wanted, which matters to
// password answers that arrive late.
MailboxTimer::MailboxTimer(QObject* parent) : QObject(parent), m_worker(new MailboxWorker(this)) {
    connect(&m_timer, &QTimer::timeout, this, &MailboxTimer::check);
    connect(m_worker, &MailboxWorker::finished, this, [this](const MailboxCheck::Report& report) {
        const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        m_status = report.ok ? QStringLiteral("Casella controllata alle %1: %2").arg(at, report.status)
                             : QStringLiteral("Casella non raggiungibile alle %1: %2 Nuovo tentativo fra %3 minuti.")
                                   .arg(at, report.status)
                                   .arg(m_minutes);
        emit checked();
    });
}

MailboxTimer::~MailboxTimer() {
    stop();
}

bool MailboxTimer::running() const {
    return m_worker->running();
}

void MailboxTimer::start() {
    MailboxSettings::Mailbox mailbox;
    try {
        if (QFileInfo::exists(Store::pathIn(AppEnv::dataFolder()))) {
            Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
            if (!store.canRead())
                return; // busy or unreadable for now: the turns go on as they were
            mailbox = MailboxSettings::load(store.db());
        }
    } catch (const StoreError&) {
        return;
    }
    // check() returns a problem, if there is one: incomplete or refused settings end the turns and
    // clear the old status.
    if (!mailbox.isSet() || MailboxSettings::check(mailbox)) {
        m_timer.stop();
        m_status.clear();
        m_active = false;
        return;
    }
    // Without this, each call would restart the interval and look again. After stop(), m_active is
    // false, so the same mailbox starts afresh.
    if (m_active && mailbox == m_current)
        return; // shown again, or the settings saved unchanged: the turns go on as they were
    m_current = mailbox;
    m_active = true;
    m_minutes = mailbox.everyMinutes;
    // The timer counts milliseconds: 5 minutes are 5 × 60 × 1000 = 300000.
    m_timer.start(m_minutes * 60 * 1000);
    check();
}

void MailboxTimer::stop() {
    // A password answer still on its way finds this false and does not start the worker again.
    m_active = false;
    m_timer.stop();
    m_worker->stop();
}

void MailboxTimer::check() {
    if (m_worker->running())
        return; // a slow server: the look under way goes on, the next turn comes after it
    MailboxSettings::Mailbox mailbox;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read, 250);
        if (store.canRead())
            mailbox = MailboxSettings::load(store.db());
    } catch (const StoreError&) {
    }
    // Also reached when the store could not be read: this turn is skipped, the status stays and
    // the timer goes on.
    if (!mailbox.isSet())
        return;
    Credentials::read(this, MailboxSettings::passwordKey(mailbox), [this, mailbox](const Credentials::Answer& answer) {
        // stop() may have been called while the password was being read.
        if (!m_active)
            return;
        if (!answer.ok) {
            m_status = QStringLiteral("Casella non controllata: ") + answer.problem;
            emit checked();
            return;
        }
        MailboxCheck::Options options = MailboxSettings::options(mailbox);
        if (const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250))
            options.settings = *settings;
        m_worker->start(options, answer.password, AppEnv::dataFolder());
    });
}
