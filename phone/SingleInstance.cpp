#include "phone/SingleInstance.h"

#include "system/Desktop.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLockFile>
#include <QLocalSocket>
#include <QUrl>

namespace {

// A message: its length (quint32), then a QDataStream of the words; answered by one byte.
constexpr qsizetype kMaxMessage = 64 * 1024;
constexpr char kAck = '\x06';

QByteArray encode(const QStringList& words) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << words;
    QByteArray message;
    QDataStream head(&message, QIODevice::WriteOnly);
    head << quint32(body.size());
    return message + body;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name.isEmpty() ? defaultName() : name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    // One name for one user's login (on Windows, where local sockets are named for the whole computer,
    // the login session too); hashed, it makes a short name that every system takes.
    const QByteArray user = Sys::loginKey().toUtf8();
    return QStringLiteral("Mensoria-") +
           QString::fromLatin1(QCryptographicHash::hash(user, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::handOver(const QStringList& words, int waitMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write(encode(words));
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(waitMs))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kAck;
}

SingleInstance::Role SingleInstance::claim(const QStringList& words) {
    // Copies started at the same moment take turns here, so that only one of them becomes the server
    // (a lock left by a copy that died is taken over).
    QLockFile turn(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    turn.tryLock(10000);
    if (handOver(words))
        return Role::HandedOver;
    if (listen())
        return Role::Running;
    return handOver(words) ? Role::HandedOver : Role::Alone;
}

bool SingleInstance::listen() {
    if (m_server && m_server->isListening())
        return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Only this user may talk to it.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    }
    // A copy still running answers and keeps its name. Asked first, because listening with a user-only
    // socket puts the new socket in place of whatever had the name; what does not answer is a crashed
    // copy's leftover, taken away.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() < 4)
                return;
            QDataStream head(socket->peek(4));
            quint32 size = 0;
            head >> size;
            if (size > kMaxMessage) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < 4 + qint64(size))
                return;
            socket->skip(4);
            QDataStream in(socket->read(size));
            in.setVersion(QDataStream::Qt_6_4);
            QStringList words;
            in >> words;
            if (in.status() != QDataStream::Ok) {
                socket->abort();
                return;
            }
            socket->putChar(kAck);
            socket->flush();
            emit message(words);
        });
    }
}

QString SingleInstance::callNumberOf(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--chiamata" && i + 1 < arguments.size())
            return arguments[i + 1].trimmed();
        if (a.startsWith(u"--chiamata="))
            return a.mid(11).trimmed();
        if (a.startsWith(u"tel:", Qt::CaseInsensitive)) // the desktop's handler for tel: addresses
            return QUrl::fromPercentEncoding(a.mid(4).toUtf8()).section(u';', 0, 0).trimmed();
    }
    return {};
}
