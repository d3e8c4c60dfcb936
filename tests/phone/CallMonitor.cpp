// The call monitor's client against a monitor written here, on 127.0.0.1, speaking the router's
// lines: every kind of call, lines in pieces, garbage, a megabyte line, a flood of rings, a link
// refused, dropped and made again.
#include "phone/CallMonitor.h"
#include "support/FakeRouter.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// What the client told, in order: kind and call.
struct Told {
    QString what;
    PhoneCall call;
};

class Recorder : public QObject {
public:
    explicit Recorder(CallMonitor& m) {
        connect(&m, &CallMonitor::ringing, this, [this](const PhoneCall& c) { told.append({"ringing", c}); });
        connect(&m, &CallMonitor::callUpdated, this, [this](const PhoneCall& c) { told.append({"updated", c}); });
        connect(&m, &CallMonitor::dialling, this, [this](const PhoneCall& c) { told.append({"dialling", c}); });
        connect(&m, &CallMonitor::answered, this, [this](const PhoneCall& c) { told.append({"answered", c}); });
        connect(&m, &CallMonitor::ended, this, [this](const PhoneCall& c) { told.append({"ended", c}); });
        connect(&m, &CallMonitor::missed, this, [this](const PhoneCall& c) { told.append({"missed", c}); });
    }
    QStringList kinds() const {
        QStringList out;
        for (const Told& t : told)
            out << t.what;
        return out;
    }
    int count(const QString& what) const { return int(kinds().count(what)); }
    QList<Told> told;
};

} // namespace

class CallMonitorTest : public QObject {
    Q_OBJECT
    FakeMonitor* m_router = nullptr;
    CallMonitor* m_monitor = nullptr;
    Recorder* m_seen = nullptr;

    void startBoth() {
        m_router = new FakeMonitor;
        QVERIFY(m_router->listen());
        m_monitor = new CallMonitor;
        m_monitor->setRetryDelays(20, 200);
        m_seen = new Recorder(*m_monitor);
        m_monitor->start(QStringLiteral("127.0.0.1"), m_router->port());
        QVERIFY(m_router->accept());
        QTRY_VERIFY(m_monitor->isConnected());
    }

private slots:
    void cleanup() {
        delete m_seen;
        delete m_monitor;
        delete m_router;
        m_seen = nullptr;
        m_monitor = nullptr;
        m_router = nullptr;
    }

    void everyKindOfCall() {
        startBoth();
        QVERIFY(m_monitor->state().startsWith(u"Collegato al monitor delle chiamate di 127.0.0.1 (porta"));
        // Answered, missed, a call out answered, a call out nobody took.
        m_router->send("05.01.27 20:15:03;RING;0;0039 333 1234567;061234567;SIP0;\r\n");
        QTRY_COMPARE(m_seen->kinds(), QStringList{"ringing"});
        const PhoneCall ring = m_seen->told[0].call;
        QCOMPARE(ring.connection, 0);
        QVERIFY(ring.incoming);
        QCOMPARE(ring.state, PhoneCall::State::Ringing);
        QCOMPARE(ring.number, "0039 333 1234567");
        QCOMPARE(ring.ownNumber, "061234567");
        QCOMPARE(ring.line, "SIP0");
        QCOMPARE(ring.started, QDateTime(QDate(2027, 1, 5), QTime(20, 15, 3)));
        QCOMPARE(m_monitor->openCalls().size(), 1);

        m_router->send("05.01.27 20:15:03;RING;1;061112223;061234567;SIP0;\r\n"
                       "05.01.27 20:15:09;CONNECT;0;10;0039 333 1234567;\r\n"
                       "05.01.27 20:15:30;DISCONNECT;1;0;\r\n"
                       "05.01.27 20:17:40;DISCONNECT;0;151;\r\n"
                       "05.01.27 21:00:00;CALL;2;4;061234567;00442079460958;SIP1;\r\n"
                       "05.01.27 21:00:08;CONNECT;2;4;00442079460958;\r\n"
                       "05.01.27 21:05:00;DISCONNECT;2;292;\r\n"
                       "05.01.27 21:10:00;CALL;3;4;061234567;3339999999;SIP1;\r\n"
                       "05.01.27 21:10:30;DISCONNECT;3;0;\r\n");
        QTRY_COMPARE(m_seen->kinds(), (QStringList{"ringing", "ringing", "answered", "missed", "ended", "dialling",
                                                   "answered", "ended", "dialling", "ended"}));
        const PhoneCall answered = m_seen->told[2].call;
        QCOMPARE(answered.connection, 0);
        QCOMPARE(answered.state, PhoneCall::State::Answered);
        QCOMPARE(answered.extension, 10);
        QCOMPARE(answered.answered, QDateTime(QDate(2027, 1, 5), QTime(20, 15, 9)));
        const PhoneCall missed = m_seen->told[3].call;
        QCOMPARE(missed.connection, 1);
        QCOMPARE(missed.number, "061112223");
        QCOMPARE(missed.state, PhoneCall::State::Missed);
        const PhoneCall ended = m_seen->told[4].call;
        QCOMPARE(ended.connection, 0);
        QCOMPARE(ended.state, PhoneCall::State::Ended);
        QCOMPARE(ended.seconds, 151);
        QCOMPARE(ended.ended, QDateTime(QDate(2027, 1, 5), QTime(20, 17, 40)));
        const PhoneCall out = m_seen->told[7].call;
        QVERIFY(!out.incoming);
        QCOMPARE(out.number, "00442079460958");
        QCOMPARE(out.ownNumber, "061234567");
        QCOMPARE(out.state, PhoneCall::State::Ended);
        QCOMPARE(out.seconds, 292);
        QCOMPARE(m_seen->told[9].call.state, PhoneCall::State::Ended); // a call out not taken is no missed call
        QVERIFY(m_monitor->openCalls().isEmpty());
    }

    void piecesGarbageAndReusedNumbers() {
        startBoth();
        // A line in three writes, garbage between lines, a DISCONNECT for a call never seen, a CONNECT
        // for one that rang before the link came up.
        m_router->send("05.01.27 20:15:03;RI");
        QTest::qWait(20);
        m_router->send("NG;0;3331234567;06");
        QTest::qWait(20);
        m_router->send("1234567;SIP0;\nrubbish\n\x01\x02\x03\n;;;;;;\n05.01.27 20:15:04;DISCONNECT;7;0;\n"
                       "05.01.27 20:15:05;CONNECT;5;1;3475550000;\n");
        QTRY_COMPARE(m_seen->kinds(), (QStringList{"ringing", "answered"}));
        QCOMPARE(m_seen->told[0].call.ownNumber, "061234567");
        QCOMPARE(m_seen->told[1].call.connection, 5);
        QCOMPARE(m_seen->told[1].call.number, "3475550000");
        // The router reuses a number whose end we never heard: the old call is over, a new one rings.
        m_router->send("05.01.27 20:30:00;RING;0;3480001111;061234567;SIP0;\n");
        QTRY_COMPARE(m_seen->kinds(), (QStringList{"ringing", "answered", "missed", "ringing"}));
        QCOMPARE(m_seen->told[2].call.number, "3331234567");
        QCOMPARE(m_seen->told[3].call.number, "3480001111");
        QVERIFY(m_monitor->isConnected());
    }

    void aMegabyteLineIsDroppedAndSaid() {
        startBoth();
        QByteArray huge = "05.01.27 20:15:03;RING;0;" + QByteArray(1 << 20, '3') + ";061234567;SIP0;\n";
        m_router->send(huge);
        m_router->send("05.01.27 20:15:04;RING;1;3331234567;061234567;SIP0;\n");
        QTRY_COMPARE(m_seen->kinds(), QStringList{"ringing"});
        QCOMPARE(m_seen->told[0].call.connection, 1);
        QVERIFY(m_monitor->isConnected());
        QVERIFY2(m_monitor->state().contains(u"una riga troppo lunga"), qPrintable(m_monitor->state()));
    }

    void aFloodOfRingsIsOneCall() {
        startBoth();
        QByteArray flood;
        for (int i = 0; i < 10000; ++i)
            flood += "05.01.27 20:15:03;RING;3;3331234567;061234567;SIP0;\r\n";
        m_router->send(flood);
        QTRY_COMPARE(m_monitor->openCalls().value(0).rings, 10000);
        QCOMPARE(m_seen->count("ringing"), 1);
        // Updates come once per batch of bytes read, not once per line.
        QVERIFY2(m_seen->count("updated") >= 1 && m_seen->count("updated") < 1000,
                 qPrintable(QString::number(m_seen->count("updated"))));
        QCOMPARE(m_monitor->openCalls().size(), 1);

        // Ten thousand calls at once, none ended: only the newest are kept open.
        flood.clear();
        for (int i = 0; i < 10000; ++i)
            flood += QByteArray("05.01.27 20:15:03;RING;") + QByteArray::number(i) + ";33312" +
                     QByteArray::number(10000 + i) + ";061234567;SIP0;\n";
        m_router->send(flood);
        // The first flood's call, then one for each: the call on 3 rings with another number, so the
        // first one's end was never heard (it is missed).
        QTRY_COMPARE(m_seen->count("ringing"), 10001);
        QCOMPARE(m_seen->count("missed"), 1);
        QCOMPARE(m_monitor->openCalls().size(), CallMonitor::kMaxOpenCalls);
        for (const PhoneCall& c : m_monitor->openCalls())
            QVERIFY(c.connection >= 10000 - CallMonitor::kMaxOpenCalls);
    }

    void dropsAndReconnects() {
        startBoth();
        m_router->send("05.01.27 20:15:03;RING;0;3331234567;061234567;SIP0;\n05.01.27 20:15:03;RING;1;3");
        QTRY_COMPARE(m_seen->count("ringing"), 1);
        m_router->drop();
        QTRY_VERIFY(!m_monitor->isConnected());
        QVERIFY2(m_monitor->state().startsWith(u"Non collegato al monitor delle chiamate di 127.0.0.1"),
                 qPrintable(m_monitor->state()));
        QVERIFY(m_monitor->state().contains(u"il router ha chiuso il collegamento"));
        QVERIFY(m_monitor->state().contains(u"Nuovo tentativo alle"));
        // It comes back by itself; the half line sent before the drop is not glued to the new lines,
        // and the call that rang before the drop goes on.
        QVERIFY(m_router->accept());
        QTRY_VERIFY(m_monitor->isConnected());
        QVERIFY(m_monitor->state().startsWith(u"Collegato"));
        m_router->send("33;061234567;SIP0;\n05.01.27 20:15:09;CONNECT;0;1;3331234567;\n");
        QTRY_COMPARE(m_seen->kinds(), (QStringList{"ringing", "answered"}));
        QCOMPARE(m_seen->told[1].call.started, QDateTime(QDate(2027, 1, 5), QTime(20, 15, 3)));
    }

    void refusedUntilTheRouterListens() {
        m_router = new FakeMonitor;
        QVERIFY(m_router->listen());
        const quint16 port = m_router->port();
        m_router->close(); // nothing listens there now: refused
        m_monitor = new CallMonitor;
        m_monitor->setRetryDelays(20, 100);
        m_seen = new Recorder(*m_monitor);
        QStringList states;
        connect(m_monitor, &CallMonitor::stateChanged, m_seen, [&](const QString& s) { states << s; });
        m_monitor->start(QStringLiteral("127.0.0.1"), port);
        QTRY_VERIFY(m_monitor->state().contains(u"il router ha rifiutato il collegamento"));
        QVERIFY(m_monitor->state().contains(u"#96*5*"));
        QTRY_VERIFY(states.size() >= 3); // tries again and again, waiting longer each time
        QVERIFY(m_router->listen(port));
        QVERIFY(m_router->accept());
        QTRY_VERIFY(m_monitor->isConnected());
        m_router->send("05.01.27 20:15:03;RING;0;3331234567;061234567;SIP0;\n");
        QTRY_COMPARE(m_seen->count("ringing"), 1);
        m_monitor->stop();
        QVERIFY(!m_monitor->isConnected());
        QCOMPARE(m_monitor->state(), "Il monitor delle chiamate non è collegato.");
    }
};

QTEST_GUILESS_MAIN(CallMonitorTest)
#include "CallMonitor.moc"
