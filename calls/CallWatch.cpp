// What the program does when the telephone rings: the pop-up, the caller's look-up, the call log.
#include "calls/CallWatch.h"

#include "archive/Archivio.h"
#include "calls/Chiamata.h"
#include "phone/PhoneNumber.h"
#include "platform/AppEnv.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QMetaObject>
#include <QTimer>

#include <utility>

namespace {
CallWatch* g_watch = nullptr;
int g_closeDelayMs = 20000;
// A number handed in has no end to wait for: its window stays this many times the delay.
constexpr int kHandedInStay = 3;
// Calls over are written together after this pause, so a flood costs one write.
constexpr int kFlushMs = 300;
constexpr int kMostDeferred = 20;

QString stateOf(const PhoneCall& call) {
    switch (call.state) {
    case PhoneCall::State::Ringing:
        return call.rings > 1 ? QStringLiteral("Sta chiamando (%1 squilli)").arg(call.rings)
                              : QStringLiteral("Sta chiamando");
    case PhoneCall::State::Dialling:
        return QStringLiteral("Chiamata in uscita");
    case PhoneCall::State::Answered:
        return QStringLiteral("In corso");
    case PhoneCall::State::Ended:
        return QStringLiteral("Terminata");
    case PhoneCall::State::Missed:
        return QStringLiteral("Persa: da richiamare");
    }
    return {};
}
} // namespace

CallWatch* CallWatch::instance() {
    return g_watch;
}

void CallWatch::create() {
    if (!g_watch)
        g_watch = new CallWatch;
}

void CallWatch::destroy() {
    // Gone for the windows before its last write tells them anything.
    delete std::exchange(g_watch, nullptr);
}

void CallWatch::setCloseDelayMs(int ms) {
    g_closeDelayMs = ms;
}

int CallWatch::closeDelayMs() {
    return g_closeDelayMs;
}

CallWatch::CallWatch() : m_monitor(new CallMonitor(this)), m_flush(new QTimer(this)) {
    m_flush->setSingleShot(true);
    m_flush->setInterval(kFlushMs);
    connect(m_flush, &QTimer::timeout, this, [this] { flush(); });
    connect(m_monitor, &CallMonitor::ringing, this, &CallWatch::ring);
    connect(m_monitor, &CallMonitor::callUpdated, this, [this](const PhoneCall& call) {
        if (call.incoming && call.state == PhoneCall::State::Ringing)
            ring(call);
    });
    connect(m_monitor, &CallMonitor::answered, this, [this](const PhoneCall& call) {
        if (call.incoming && m_popup && m_popup->key() == call.connection)
            m_popup->showState(stateOf(call));
    });
    connect(m_monitor, &CallMonitor::ended, this, &CallWatch::over);
    connect(m_monitor, &CallMonitor::missed, this, &CallWatch::over);
    connect(m_monitor, &CallMonitor::stateChanged, this, &CallWatch::changed);
    recount();
}

CallWatch::~CallWatch() {
    if (m_worker.joinable())
        m_worker.join();
    flush(true);
    delete m_popup.data();
}

void CallWatch::apply(const Settings::Telephone& t) {
    m_keepDays = t.keepDays;
    const bool on = t.monitorOn && !t.host.trimmed().isEmpty();
    m_monitor->stop();
    m_on = on;
    if (on)
        m_monitor->start(t.host.trimmed(), quint16(t.port));
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read); // no store made only to be pruned
        if (store.canWrite())
            CallLog::keepDays(store.db(), m_keepDays, AppEnv::today());
    } catch (const StoreError&) {
        // kept longer until the store can be written again
    }
    recount();
    emit changed();
}

void CallWatch::applySaved() {
    apply(SettingsStore::loadFrom(AppEnv::dataFolder(), 500).settings.telephone);
}

QString CallWatch::stateText() const {
    return m_on ? m_monitor->state() : QString();
}

void CallWatch::handedIn(const QString& number) {
    const int key = -(++m_handedIn);
    CallLog::Call call;
    call.connection = key;
    call.started = QDateTime(AppEnv::today(), QTime::currentTime());
    call.number = PhoneNumber::normalised(number);
    call.shownNumber = number.trimmed();
    call.over = true; // nothing more will be heard of it
    m_pending.insert(key, call);
    m_flush->start();
    show(key, number.trimmed(), QStringLiteral("Dal centralino"));
    m_popup->closeAfter(kHandedInStay * g_closeDelayMs);
}

void CallWatch::ring(const PhoneCall& call) {
    if (!call.incoming)
        return;
    show(call.connection, call.number, stateOf(call));
}

void CallWatch::show(int key, const QString& number, const QString& state) {
    if (!m_popup) {
        m_popup = new TfrmChiamata;
        connect(m_popup, &TfrmChiamata::callBackWanted, this, &CallWatch::callBack);
    }
    // Another ring of the call on show: the caller found stays. A new call from the same number (rung
    // again before the window closed) is looked up afresh, as the window starts it afresh.
    const bool sameCall = m_popup->isVisible() && m_popup->number() == number && m_popup->key() == key;
    m_popup->showCall(key, number, state);
    if (sameCall)
        return;
    if (number.isEmpty() || PhoneNumber::normalised(number).isEmpty())
        m_popup->showCaller(Caller{}); // withheld, or not a number: nobody to look for
    else
        lookUp(number); // afresh for each call: a booking made since the last one is its next
}

void CallWatch::lookUp(const QString& number) {
    m_wanted = number;
    if (m_looking)
        return; // the running look-up ends first; then the number wanted last
    if (m_worker.joinable())
        m_worker.join();
    m_looking = true;
    m_lookingFor = number;
    const QString folder = AppEnv::dataFolder();
    const QDate today = AppEnv::today();
    m_worker = std::thread([this, folder, today, number] {
        Caller caller;
        bool failed = false;
        try {
            caller = CallerLookup::find(folder, number, today);
        } catch (const ArchiveError&) {
            failed = true;
        } catch (const std::exception&) {
            failed = true;
        }
        QMetaObject::invokeMethod(
            this, [this, number, caller, failed] { found(number, caller, failed); }, Qt::QueuedConnection);
    });
}

void CallWatch::found(const QString& number, const Caller& caller, bool failed) {
    m_looking = false;
    if (!failed)
        m_callers.insert(number, caller);
    if (m_popup && m_popup->number() == number)
        m_popup->showCaller(caller, failed);
    for (CallLog::Call& c : m_pending)
        if (c.shownNumber == number && c.name.isEmpty())
            c.name = caller.name;
    if (m_wanted != number && !m_wanted.isEmpty())
        lookUp(m_wanted);
}

void CallWatch::over(const PhoneCall& call) {
    if (!call.incoming)
        return;
    CallLog::Call c;
    c.connection = call.connection;
    c.started = call.started.isValid() ? call.started : QDateTime(AppEnv::today(), QTime::currentTime());
    c.number = PhoneNumber::normalised(call.number);
    c.shownNumber = call.number;
    c.name = m_callers.value(call.number).name;
    c.answered = call.state == PhoneCall::State::Ended;
    c.over = true;
    c.mark = !c.answered || m_callBack.contains(call.connection) ? CallLog::Mark::ToCallBack : CallLog::Mark::None;
    m_pending.insert(call.connection, c);
    m_flush->start();
    if (m_popup && m_popup->key() == call.connection) {
        m_popup->showState(stateOf(call));
        m_popup->closeAfter(g_closeDelayMs);
    }
}

void CallWatch::callBack(int key) {
    m_callBack.insert(key);
    if (m_pending.contains(key)) {
        m_pending[key].mark = CallLog::Mark::ToCallBack;
        return;
    }
    if (!m_logged.contains(key))
        return; // still ringing: marked when it is over
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read);
        if (store.canWrite())
            CallLog::setMark(store.db(), m_logged.value(key), CallLog::Mark::ToCallBack);
    } catch (const StoreError&) {
    }
    recount();
    emit changed();
}

void CallWatch::flush(bool now) {
    if (m_pending.isEmpty())
        return;
    // The customer's name goes in with the call: a look-up under way is waited for, a few seconds at most.
    if (!now && m_looking && m_deferred++ < kMostDeferred) {
        m_flush->start();
        return;
    }
    m_deferred = 0;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        if (store.canWrite()) {
            Sql::Transaction transaction(store.db());
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
                m_logged.insert(it.key(), CallLog::add(store.db(), it.value()));
            CallLog::keepDays(store.db(), m_keepDays, AppEnv::today()); // a copy that runs for days keeps to them
            transaction.commit();
        }
    } catch (const StoreError&) {
        // A store that cannot be written keeps no log; the calls were shown all the same.
    }
    m_pending.clear();
    recount();
    emit changed();
}

void CallWatch::refresh() {
    recount();
    emit changed();
}

void CallWatch::recount() {
    m_toCallBack = 0;
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Read, 500);
        if (store.canRead())
            m_toCallBack = CallLog::toCallBack(store.db());
    } catch (const StoreError&) {
    }
}
