/*
 * Keeps a TCP link to the router's call monitor and turns what it sends into signals about calls.
 * connectNow() opens a fresh socket; a refusal, a drop and a time-out all end in lost(), which
 * arms m_retry to call connectNow() again until stop(). While the link is up, readSome() passes
 * bytes through the Splitter and parse() to take(), which keeps the open calls by connection
 * number. m_calls and m_openedAt hold the same keys and must change together.
 */
#include "phone/CallMonitor.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// A connection that stayed up this long was a real one: the next drop starts the waits afresh.
constexpr int kSteadyMs = 30000;
// A router that neither accepts nor refuses within this time is taken as not answering.
constexpr int kConnectTimeoutMs = 10000;

QString timeText(const QDateTime& when) {
    const QDate today = QDate::currentDate();
    if (when.date() == today)
        return QStringLiteral("dalle %1").arg(when.toString(QStringLiteral("HH:mm")));
    return QStringLiteral("dal %1 alle %2")
        .arg(when.toString(QStringLiteral("dd/MM/yyyy")), when.toString(QStringLiteral("HH:mm")));
}

QString reasonOf(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("il router ha rifiutato il collegamento: il monitor delle chiamate è acceso? "
                              "Si accende componendo #96*5* su un telefono collegato al router");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("il router ha chiuso il collegamento");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("l'indirizzo del router non è stato trovato");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("il router non risponde");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("la rete non è raggiungibile");
    default:
        return QStringLiteral("errore di rete");
    }
}

} // namespace

CallMonitor::CallMonitor(QObject* parent)
    : QObject(parent), m_retry(new QTimer(this)), m_connectTimeout(new QTimer(this)) {
    m_retry->setSingleShot(true);
    m_connectTimeout->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &CallMonitor::connectNow);
    connect(m_connectTimeout, &QTimer::timeout, this,
            [this] { lost(reasonOf(QAbstractSocket::SocketTimeoutError)); });
    m_state = QStringLiteral("Il monitor delle chiamate non è collegato.");
}

CallMonitor::~CallMonitor() {
    stop();
}

void CallMonitor::setRetryDelays(int firstMs, int maxMs) {
    // At least 1 ms, because doubling 0 would stay 0; a maximum below the first wait is raised to
    // it. A wait already running keeps its length.
    m_firstDelayMs = std::max(1, firstMs);
    m_maxDelayMs = std::max(m_firstDelayMs, maxMs);
    m_delayMs = m_firstDelayMs;
}

QString CallMonitor::where() const {
    return QStringLiteral("%1 (porta %2)").arg(m_host).arg(m_port);
}

void CallMonitor::setState(const QString& text) {
    if (text == m_state)
        return;
    m_state = text;
    emit stateChanged(m_state);
}

void CallMonitor::start(const QString& host, quint16 port) {
    stop();
    m_host = host.trimmed();
    m_port = port;
    m_running = true;
    m_delayMs = m_firstDelayMs;
    m_since = QDateTime::currentDateTime();
    connectNow();
}

void CallMonitor::stop() {
    // Cleared first: lost() and connectNow() do nothing once it is false. Open calls stay in
    // m_calls, so a DISCONNECT after a later start() can still close them.
    m_running = false;
    m_retry->stop();
    m_connectTimeout->stop();
    dropSocket();
    if (m_connected)
        m_since = QDateTime::currentDateTime();
    m_connected = false;
    setState(QStringLiteral("Il monitor delle chiamate non è collegato."));
}

// The socket is deleted later: this may run inside one of its own signals.
void CallMonitor::dropSocket() {
    if (m_socket) {
        // Our slots are cut off before abort(), which can emit disconnected() at once and would
        // bring lost() in again.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // Half a line from the old link must not be joined to the first bytes of the next.
    m_splitter.reset();
}

void CallMonitor::connectNow() {
    if (!m_running)
        return;
    dropSocket();
    m_socket = new QTcpSocket(this);
    // The socket keeps little of its own: a sender that never stops is read as it comes.
    m_socket->setReadBufferSize(64 * 1024);
    connect(m_socket, &QTcpSocket::connected, this, &CallMonitor::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, &CallMonitor::readSome);
    connect(m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { lost(reasonOf(error)); });
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { lost(reasonOf(QAbstractSocket::RemoteHostClosedError)); });
    // Keeps the reason for the last failure on show during retries; this depends on the opening
    // words lost() gives its text.
    if (m_state.isEmpty() || !m_state.startsWith(u"Non collegato"))
        setState(QStringLiteral("Collegamento al monitor delle chiamate di %1 in corso…").arg(where()));
    m_connectTimeout->start(kConnectTimeoutMs);
    m_socket->connectToHost(m_host, m_port);
}

void CallMonitor::connected() {
    m_connectTimeout->stop();
    m_connected = true;
    // m_delayMs is left alone here: only a link that lasted resets it, in lost(), so a router that
    // accepts and closes at once still meets growing waits.
    m_connectedAt = m_since = QDateTime::currentDateTime();
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    m_dropNote.clear();
    setState(QStringLiteral("Collegato al monitor delle chiamate di %1 %2.").arg(where(), timeText(m_since)));
}

void CallMonitor::lost(const QString& reason) {
    // One failure may be signalled both as an error and as a disconnection; a retry timer already
    // running means it has been handled, so the wait is doubled once.
    if (!m_running || m_retry->isActive())
        return;
    m_connectTimeout->stop();
    const QDateTime now = QDateTime::currentDateTime();
    if (m_connected) {
        if (m_connectedAt.msecsTo(now) >= kSteadyMs)
            m_delayMs = m_firstDelayMs;
        m_since = now;
    }
    m_connected = false;
    dropSocket();
    const QDateTime again = now.addMSecs(m_delayMs);
    setState(QStringLiteral("Non collegato al monitor delle chiamate di %1 %2 (%3). Nuovo tentativo alle %4.")
                 .arg(where(), timeText(m_since), reason, again.toString(QStringLiteral("HH:mm:ss"))));
    m_retry->start(m_delayMs);
    // Doubled after the timer is started, so it applies to the next failure: the default waits run
    // 1, 2, 4, 8, 16, 32 and then 60 seconds.
    m_delayMs = std::min(m_delayMs * 2, m_maxDelayMs);
}

void CallMonitor::readSome() {
    // A listener to a call signal may call stop(), which sets m_socket to null, so it is tested
    // again each round.
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(64 * 1024);
        if (bytes.isEmpty())
            break;
        for (const QByteArray& line : m_splitter.feed(bytes))
            if (const std::optional<CallLine::Event> e = CallLine::parse(line))
                take(*e);
    }
    if (m_splitter.takeDropped() > 0 && m_connected) {
        m_dropNote = QStringLiteral(" Il router ha mandato una riga troppo lunga per essere una chiamata: "
                                    "è stata scartata alle %1.")
                         .arg(QTime::currentTime().toString(QStringLiteral("HH:mm")));
        setState(QStringLiteral("Collegato al monitor delle chiamate di %1 %2.").arg(where(), timeText(m_since)) +
                 m_dropNote);
    }
    // Taken out before emitting; ten repeated RINGs in one batch give one callUpdated with the
    // final count. An id may have left m_calls since, for instance when open() dropped it to make
    // room, and is then passed over.
    const QList<int> updated = std::exchange(m_updated, {});
    for (int id : updated)
        if (const auto it = m_calls.constFind(id); it != m_calls.cend())
            emit callUpdated(*it);
}

PhoneCall& CallMonitor::open(int connection) {
    // Only a new number needs room; the oldest call has the smallest m_openedAt and goes without a
    // signal. The returned reference holds only until m_calls next changes.
    if (m_calls.size() >= kMaxOpenCalls && !m_calls.contains(connection)) {
        const auto oldest = std::min_element(m_openedAt.cbegin(), m_openedAt.cend());
        m_calls.remove(oldest.key());
        m_openedAt.erase(oldest);
    }
    m_openedAt.insert(connection, ++m_opened);
    PhoneCall& call = m_calls[connection];
    call = PhoneCall();
    call.connection = connection;
    return call;
}

void CallMonitor::take(const CallLine::Event& e) {
    using Kind = CallLine::Event::Kind;
    const QDateTime when = e.when.isValid() ? e.when : QDateTime::currentDateTime();
    // The call leaves all three containers before its signal, so openCalls() no longer lists it.
    // Only a call in that is still Ringing counts as missed; a call out that nobody took is Ended.
    auto finish = [this](int id, const QDateTime& at, int seconds) {
        PhoneCall call = m_calls.take(id);
        m_openedAt.remove(id);
        m_updated.removeAll(id);
        call.ended = at;
        call.seconds = seconds;
        const bool missedCall = call.incoming && call.state == PhoneCall::State::Ringing;
        call.state = missedCall ? PhoneCall::State::Missed : PhoneCall::State::Ended;
        if (missedCall)
            emit missed(call);
        else
            emit ended(call);
    };
    const auto it = m_calls.find(e.connection);
    switch (e.kind) {
    case Kind::Ring:
        // Two withheld callers compare equal, both being empty, and count as a repeat. A RING with
        // another caller, or for a call already answered, falls through and starts a new call.
        if (it != m_calls.end() && it->incoming && it->state == PhoneCall::State::Ringing && it->number == e.caller) {
            ++it->rings;
            if (!m_updated.contains(e.connection))
                m_updated.append(e.connection);
            return;
        }
        [[fallthrough]];
    case Kind::Call: {
        // finish() removes the entry, so the iterator must not be used after it; a call still
        // ringing is told as missed, with 0 seconds.
        if (it != m_calls.end()) // its end never came: the router has moved on
            finish(e.connection, when, 0);
        const bool in = e.kind == Kind::Ring;
        PhoneCall& call = open(e.connection);
        call.incoming = in;
        call.state = in ? PhoneCall::State::Ringing : PhoneCall::State::Dialling;
        call.number = in ? e.caller : e.called;
        call.ownNumber = in ? e.called : e.caller;
        call.line = e.line;
        call.extension = e.extension;
        call.started = when;
        if (in)
            emit ringing(call);
        else
            emit dialling(call);
        return;
    }
    case Kind::Connect: {
        // Without its start (the link came up mid-call) it is taken as a call in.
        PhoneCall* call = it != m_calls.end() ? &*it : nullptr;
        if (!call) {
            // A fresh PhoneCall is incoming and Ringing, so the test below lets it through to
            // Answered.
            call = &open(e.connection);
            call->started = when;
            call->number = e.number;
        }
        // A repeated CONNECT changes nothing: the first answer time and extension stand.
        if (call->state == PhoneCall::State::Answered)
            return;
        call->state = PhoneCall::State::Answered;
        call->answered = when;
        call->extension = e.extension;
        if (call->number.isEmpty())
            call->number = e.number;
        // answered() already carries the ring count, so a pending callUpdated would tell nothing
        // new.
        m_updated.removeAll(e.connection);
        emit answered(*call);
        return;
    }
    case Kind::Disconnect:
        // The end of a call that is not in m_calls gives no signal.
        if (it != m_calls.end())
            finish(e.connection, when, e.seconds);
        return;
    }
}
