// What the program does when the telephone rings: the pop-up, the caller's look-up, the call log.
#pragma once
#include "calls/Chiamata.h"
#include "phone/CallMonitor.h"
#include "phone/CallerLookup.h"
#include "service/Settings.h"
#include "store/CallLog.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <thread>

class QTimer;

// Listens to the router's call monitor (when the settings switch it on) and to the numbers the phone
// system hands in (--chiamata), and for each call shows the one pop-up, finds the caller on a worker
// (the window shows the number at once and the customer as soon as found) and writes the call to the
// log. A flood of rings never makes more than one window, one look-up running and one write queued.
class CallWatch : public QObject {
    Q_OBJECT
public:
    // The one of the run (made with the lasting windows); nullptr before and after.
    static CallWatch* instance();
    static void create();
    static void destroy();

    // How long the pop-up stays after its call is over (tests shorten it).
    static void setCloseDelayMs(int ms);
    static int closeDelayMs();

    // Starts or stops the monitor as these settings say, and keeps the log to its days.
    void apply(const Settings::Telephone& telephone);
    // The settings as saved now in the data folder.
    void applySaved();
    // A number handed in by the phone system: shown as a call that rings now.
    void handedIn(const QString& number);

    CallMonitor& monitor() { return *m_monitor; }
    bool monitorOn() const { return m_on; }
    // In words, for the startup strip's hover text and the settings: empty when the monitor is off.
    QString stateText() const;
    // Calls that wait to be called back, as the log has them.
    int toCallBack() const { return m_toCallBack; }

    TfrmChiamata* popup() const { return m_popup; }

    // The calls to call back read again (the calls window changed them).
    void refresh();
    // From the pop-up: the call on show is to be called back.
    void callBack(int key);

signals:
    void changed(); // the monitor's state or the calls to call back

private:
    CallWatch();
    ~CallWatch() override;

    void ring(const PhoneCall& call);
    void over(const PhoneCall& call);
    void show(int key, const QString& number, const QString& state);
    void lookUp(const QString& number);
    void found(const QString& number, const Caller& caller, bool failed);
    void flush(bool now = false);
    void recount();

    CallMonitor* m_monitor = nullptr;
    QPointer<TfrmChiamata> m_popup;
    bool m_on = false;
    int m_keepDays = 30;
    int m_toCallBack = 0;
    int m_handedIn = 0; // handed-in calls take keys -1, -2, … so they never meet the router's

    // The look-up: one at a time; the number wanted last is looked up next.
    std::thread m_worker;
    bool m_looking = false;
    QString m_lookingFor, m_wanted;
    QHash<QString, Caller> m_callers; // the last caller found for each number, for naming its logged calls

    // The log: calls over wait here a moment and are written together.
    QTimer* m_flush = nullptr;
    QHash<int, CallLog::Call> m_pending; // by key
    QHash<int, qint64> m_logged;         // key → id of calls written this run
    QSet<int> m_callBack;                // keys the pop-up marked to call back
    int m_deferred = 0;                  // writes put off for a look-up under way
};
