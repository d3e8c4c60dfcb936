// The router's call monitor, played by a test on 127.0.0.1.
#pragma once
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The router's side: listens on 127.0.0.1 and writes lines to whoever connected last.
class FakeMonitor {
public:
    bool listen(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }
    // Waits for the client's next connection.
    bool accept() {
        // The client connects from this thread's event loop: wait turning it.
        if (!QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }, 20000))
            return false;
        m_client = m_server.nextPendingConnection();
        return m_client != nullptr;
    }
    void send(const QByteArray& bytes) {
        m_client->write(bytes);
        m_client->flush();
        m_client->waitForBytesWritten(10000);
    }
    void drop() {
        m_client->abort();
        delete m_client;
    }
    int connections() const { return m_server.findChildren<QTcpSocket*>().size(); }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
};
