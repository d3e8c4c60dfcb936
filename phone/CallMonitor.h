#pragma once
#include "phone/CallLine.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

// A call as the router's call monitor tells it, from its first line to its last.
struct PhoneCall {
    enum class State { Ringing, Dialling, Answered, Ended, Missed };
    int connection = 0;
    bool incoming = true;
    State state = State::Ringing;
    QString number;    // the other party: who calls in, or who was dialled (empty: withheld)
    QString ownNumber; // ours: the number called, or the one we call from
    QString line;
    int extension = -1; // the phone that answered or dialled (-1: none yet)
    QDateTime started;  // the router's clock (ours when the router's cannot be read)
    QDateTime answered; // invalid until answered
    QDateTime ended;    // invalid until over
    int seconds = 0;    // how long it lasted, as the router counts it
    int rings = 1;      // RING lines that came for it
};

// The client of the router's call monitor (a TCP port of the router, 1012 unless set otherwise).
//
// It lives on the thread that makes it and works from that thread's event loop: a line is a few
// bytes and costs nothing to read. It connects only to the address it is given, and when the link
// cannot be made or drops it tries again by itself, waiting longer each time up to a minute. Its state,
// in words for the startup strip's hover text, is state().
//
// Lines become calls by the router's connection number: a RING that repeats for a call already ringing
// (a monitor that sends it again, or floods) updates that call instead of making another.
class CallMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 1012;
    // Calls kept open at once; past this the oldest is forgotten (a router has a handful of lines).
    static constexpr int kMaxOpenCalls = 32;

    explicit CallMonitor(QObject* parent = nullptr);
    ~CallMonitor() override;

    // Connects to host:port and stays connected until stop(). host: an address or a name as set.
    void start(const QString& host, quint16 port = DefaultPort);
    void stop();
    // How long to wait before trying again: first after a drop, doubled each time, at most max.
    void setRetryDelays(int firstMs, int maxMs);

    bool isConnected() const { return m_connected; }
    QString state() const { return m_state; }
    QList<PhoneCall> openCalls() const { return m_calls.values(); }

signals:
    void ringing(const PhoneCall& call);     // a new call comes in
    void callUpdated(const PhoneCall& call); // a call already told of has news (another RING, the number)
    void dialling(const PhoneCall& call);    // a call out starts
    void answered(const PhoneCall& call);    // taken, in or out
    void ended(const PhoneCall& call);       // over after it was taken
    void missed(const PhoneCall& call);      // a call in that was never taken is over
    void stateChanged(const QString& state);

private:
    void connectNow();
    void connected();
    void readSome();
    void lost(const QString& reason);
    void dropSocket();
    void take(const CallLine::Event& e);
    void setState(const QString& text);
    QString where() const;
    PhoneCall& open(int connection);

    QTcpSocket* m_socket = nullptr;
    QTimer* m_retry = nullptr;
    QTimer* m_connectTimeout = nullptr;
    QString m_host;
    quint16 m_port = DefaultPort;
    bool m_running = false;
    bool m_connected = false;
    QDateTime m_since; // of the state: connected since, or not connected since
    QDateTime m_connectedAt;
    int m_firstDelayMs = 1000, m_maxDelayMs = 60000, m_delayMs = 1000;
    QString m_state;
    QString m_dropNote; // about the last line dropped for its length
    CallLine::Splitter m_splitter;
    QHash<int, PhoneCall> m_calls;
    QHash<int, quint64> m_openedAt; // order of opening, to forget the oldest
    quint64 m_opened = 0;
    QList<int> m_updated; // calls with news from the bytes being read, told once when they are all read
};
