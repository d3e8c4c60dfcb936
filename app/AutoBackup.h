// The start-of-day copy of the archive, made on a worker thread.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

// The copy of the start of the day, made on a worker thread so that the startup screen never waits
// for it. It is asked for at every showing of the startup screen; the copy itself decides whether one
// is due (once a day, and only when the archive changed). Destroying the runner while a copy is being
// written stops it and waits: the half-written copy goes, nothing is left under a final name.
class AutoBackup : public QObject {
    Q_OBJECT
public:
    explicit AutoBackup(QObject* parent = nullptr);
    ~AutoBackup() override;

    // Starts a check in the background unless one is running.
    void startOfDay();
    bool running() const { return m_running; }
    // Waits for the check under way, if any, and delivers its outcome (tests, benchmarks).
    void waitForIdle();

    // The outcome of the last check: empty when it went well (or none ran yet).
    QString lastFailure() const { return m_failure; }
    // True once per day for a failure: the startup screen tells it, then not again that day.
    bool takeNotice();
    // The newest copy's moment when the last check found it dated after today: the computer's date
    // seems behind (a clock set back). Invalid otherwise.
    QDateTime copyAhead() const { return m_ahead; }
    // True the first time in a run that a check finds the date behind: the startup screen tells it once.
    bool takeClockNotice();

signals:
    void finished();

private:
    void deliver(const QString& failure, const QDateTime& ahead);
    void join();

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    QString m_failure;
    QDate m_toldOn;
    QDateTime m_ahead;
    bool m_clockTold = false;
};
