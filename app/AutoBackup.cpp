// The start-of-day copy of the archive, made on a worker thread.
#include "app/AutoBackup.h"

#include "backup/Backup.h"
#include "platform/AppEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>

AutoBackup::AutoBackup(QObject* parent) : QObject(parent) {}

AutoBackup::~AutoBackup() {
    // Set before the join, so that a copy under way can stop early.
    m_cancel = true;
    join();
}

void AutoBackup::join() {
    if (m_worker.joinable())
        m_worker.join();
}

void AutoBackup::startOfDay() {
    if (m_running)
        return;
    // A worker that has delivered is still joinable, and assigning over a joinable std::thread
    // terminates the program.
    join();
    m_running = true;
    m_cancel = false;
    const QString folder = AppEnv::dataFolder();
    const QDateTime now(AppEnv::today(), QTime::currentTime());
    m_worker = std::thread([this, folder, now] {
        QString failure;
        QDateTime ahead;
        try {
            ahead = Backup::daily(folder, now, &m_cancel).ahead;
        } catch (const ArchiveError& e) {
            failure = e.message();
        } catch (const Backup::Cancelled&) {
            return; // the program is closing: nobody to tell
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this, failure, ahead] { deliver(failure, ahead); }, Qt::QueuedConnection);
    });
}

void AutoBackup::deliver(const QString& failure, const QDateTime& ahead) {
    if (!m_running)
        return; // delivered already by waitForIdle
    m_running = false;
    m_failure = failure;
    if (failure.isEmpty())
        m_ahead = ahead;
    // A success forgets the day told: failure, success, failure on one date gives two notices.
    if (failure.isEmpty())
        m_toldOn = QDate();
    emit finished();
}

void AutoBackup::waitForIdle() {
    if (!m_running)
        return;
    // Once joined, the worker has certainly posted its call.
    join();
    // The worker has queued its outcome; take it now rather than on the next turn of the loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool AutoBackup::takeNotice() {
    const QDate today = AppEnv::today();
    if (m_failure.isEmpty() || m_toldOn == today)
        return false;
    m_toldOn = today;
    return true;
}

bool AutoBackup::takeClockNotice() {
    if (!m_ahead.isValid() || m_clockTold)
        return false;
    // Unlike m_toldOn, not reset by a later good check.
    m_clockTold = true;
    return true;
}
