// The router's call monitor lines read into events, and the bytes off the socket cut into lines:
// every kind of line, what is not one, half lines and lines too long to be a call.
#include "phone/CallLine.h"

#include <QTest>

using CallLine::Event;
// The expected column of lines_data holds this type, and the macro lets a QVariant carry it to
// QFETCH. It specialises a Qt template, so it has to stay at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(std::optional<CallLine::Event>)

namespace {
// The default time is the stamp 05.01.27 20:15:03 that most rows carry. Fields not set here stay
// as Event starts them, so a test sets only what its kind of line tells.
Event makeEvent(Event::Kind kind, int connection, QDateTime when = QDateTime(QDate(2027, 1, 5), QTime(20, 15, 3))) {
    Event e;
    e.kind = kind;
    e.connection = connection;
    e.when = when;
    return e;
}
} // namespace

// Each test makes its own Splitter and shares nothing with the others, so the order of the tests
// does not matter.
class CallLinesTest : public QObject {
    Q_OBJECT
private slots:
    // One row for each line: the bytes given to parse and the event they must give. An empty
    // optional in the second column means that the line must be refused.
    void lines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<Event>>("expected");

        Event ring = makeEvent(Event::Kind::Ring, 0);
        ring.caller = "3331234567";
        ring.called = "061234567";
        ring.line = "SIP0";
        QTest::newRow("ring") << QByteArray("05.01.27 20:15:03;RING;0;3331234567;061234567;SIP0;")
                              << std::optional(ring);
        // The withheld number leaves an empty field between two semicolons. The fields after it
        // must keep their places, so only the caller differs from the ring above.
        Event withheld = ring;
        withheld.caller.clear();
        QTest::newRow("ring, number withheld")
            << QByteArray("05.01.27 20:15:03;RING;0;;061234567;SIP0;") << std::optional(withheld);
        QTest::newRow("ring, later firmware's extra fields")
            << QByteArray("05.01.27 20:15:03;RING;0;3331234567;061234567;SIP0;Mario;x;") << std::optional(ring);

        // A CALL has the extension as its fourth field, before the numbers. So 4 is the extension,
        // 061234567 the caller's own number and 00442079460958 the one dialled; read in a RING's
        // order they would all be one place off.
        Event call = makeEvent(Event::Kind::Call, 1, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        call.extension = 4;
        call.caller = "061234567";
        call.called = "00442079460958";
        call.line = "SIP1";
        QTest::newRow("call") << QByteArray("31.12.26 23:59:59;CALL;1;4;061234567;00442079460958;SIP1;")
                              << std::optional(call);

        Event connect = makeEvent(Event::Kind::Connect, 0, QDateTime(QDate(2027, 1, 5), QTime(20, 15, 9)));
        connect.extension = 10;
        connect.number = "3331234567";
        QTest::newRow("connect") << QByteArray("05.01.27 20:15:09;CONNECT;0;10;3331234567;")
                                 << std::optional(connect);

        // The 151 seconds agree with the connect row: from 20:15:09 to 20:17:40 is 2 minutes 31.
        // The connection has two digits here, so reading only one would show.
        Event disconnect = makeEvent(Event::Kind::Disconnect, 12, QDateTime(QDate(2027, 1, 5), QTime(20, 17, 40)));
        disconnect.seconds = 151;
        QTest::newRow("disconnect") << QByteArray("05.01.27 20:17:40;DISCONNECT;12;151;")
                                    << std::optional(disconnect);

        // Day 32, month 13 and hour 99 give an invalid QDateTime, which equals a default one.
        // Kind, connection and seconds must still come through.
        Event noDate = disconnect;
        noDate.when = QDateTime();
        QTest::newRow("an unreadable date still tells the call")
            << QByteArray("32.13.27 99:17:40;DISCONNECT;12;151;") << std::optional(noDate);
        QTest::newRow("blanks around fields") << QByteArray(" 05.01.27 20:17:40 ; DISCONNECT ; 12 ; 151 ;")
                                              << std::optional(disconnect);

        // From here on each row must give no event at all, never one filled in halfway.
        const std::optional<Event> none;
        QTest::newRow("empty") << QByteArray() << none;
        QTest::newRow("unknown kind") << QByteArray("05.01.27 20:15:03;HANGUP;0;3331234567;") << none;
        QTest::newRow("lower case kind") << QByteArray("05.01.27 20:15:03;ring;0;333;061234567;SIP0;") << none;
        QTest::newRow("connection not a number") << QByteArray("05.01.27 20:15:03;RING;a;333;061;SIP0;") << none;
        // Eight digits would still fit an int, so the bound on connections has to be tighter than
        // what the conversion to a number refuses.
        QTest::newRow("connection too large") << QByteArray("05.01.27 20:15:03;RING;12345678;333;06;SIP0;") << none;
        QTest::newRow("negative connection") << QByteArray("05.01.27 20:15:03;RING;-1;333;06;SIP0;") << none;
        QTest::newRow("ring cut short") << QByteArray("05.01.27 20:15:03;RING;0;3331234567;") << none;
        QTest::newRow("call cut short") << QByteArray("05.01.27 20:15:03;CALL;0;4;061234567;333;") << none;
        QTest::newRow("call cut shorter") << QByteArray("05.01.27 20:15:03;CALL;0;4;061234567;") << none;
        QTest::newRow("connect cut short") << QByteArray("05.01.27 20:15:03;CONNECT;0;4;") << none;
        // All six fields are there, but without the closing semicolon SIP0 may be only the start
        // of a longer name.
        QTest::newRow("ring without its last ;") << QByteArray("05.01.27 20:15:03;RING;0;333;06;SIP0") << none;
        // Here the danger is a wrong number: 12 could be the first two digits of 120 seconds.
        QTest::newRow("disconnect without its last ;") << QByteArray("05.01.27 20:15:03;DISCONNECT;0;12") << none;
        QTest::newRow("no fields") << QByteArray("hello router") << none;
        // The length is given because the first byte is NUL; without it QByteArray would measure
        // the text as a C string and be empty.
        QTest::newRow("binary") << QByteArray("\x00\xff;\x01;\x02;\x03;", 8) << none;
    }
    void lines() {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<Event>, expected);
        QCOMPARE(CallLine::parse(line), expected);
    }

    // One Splitter is fed bytes cut at awkward places, and keeps what has no line end yet until
    // the next feed.
    void bytesBecomeLines() {
        CallLine::Splitter s;
        QCOMPARE(s.feed("05.01.27 20:15:03;RI"), QList<QByteArray>{});
        // The stamp is 17 bytes, then the semicolon and RI: 20 bytes held back.
        QCOMPARE(s.pending(), 20);
        // The first line is joined from both feeds. Line ends come as \r\n or \n and are taken
        // off, and the blank lines between the two calls give no entries.
        QCOMPARE(s.feed("NG;0;333;06;SIP0;\r\n\r\n\n05.01.27 20:15:09;CONNECT;0;1;333;\r\nhalf"),
                 (QList<QByteArray>{"05.01.27 20:15:03;RING;0;333;06;SIP0;", "05.01.27 20:15:09;CONNECT;0;1;333;"}));
        QCOMPARE(s.pending(), 4);
        s.reset(); // the link dropped: the half line is gone, not glued to the next connection's first
        QCOMPARE(s.feed("x;\n"), QList<QByteArray>{"x;"});
        // Bytes thrown away by reset are not counted as a line too long.
        QCOMPARE(s.takeDropped(), 0);
    }

    void aLineTooLongIsDroppedWhole() {
        CallLine::Splitter s;
        const QByteArray megabyte(1 << 20, 'A');
        QList<QByteArray> lines;
        // A megabyte in pieces, as a socket hands it over; then its end and a good line.
        for (qsizetype at = 0; at < megabyte.size(); at += 1000) {
            // 1048576 bytes make 1048 pieces of 1000 and a last one of 576; sliced needs a length
            // within the view, hence the minimum.
            lines += s.feed(QByteArrayView(megabyte).sliced(at, std::min<qsizetype>(1000, megabyte.size() - at)));
            QVERIFY(s.pending() <= CallLine::Splitter::kMaxLine);
        }
        // The text up to the first newline is still the tail of the megabyte line, so it goes with
        // it, though it looks like fields. Only what follows the newline is a new line.
        lines += s.feed(";RING;0;333;06;SIP0;\nok;\n");
        QCOMPARE(lines, QList<QByteArray>{"ok;"});
        // The line came in over a thousand pieces but counts once, and asking sets the count back
        // to zero, as the next check shows.
        QCOMPARE(s.takeDropped(), 1);
        QCOMPARE(s.takeDropped(), 0);

        // Exactly at the bound it is still a line; one byte more is not.
        const QByteArray longest(CallLine::Splitter::kMaxLine, 'b');
        // The newline does not count towards the bound.
        QCOMPARE(s.feed(longest + "\n"), QList<QByteArray>{longest});
        QCOMPARE(s.feed(longest + "b\r\n"), QList<QByteArray>{});
        QCOMPARE(s.takeDropped(), 1);
        QVERIFY(!CallLine::parse(longest + "b").has_value());
    }
};

// The socketless tests need only a QCoreApplication, so they run without a display. The moc file
// is included after the class because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(CallLinesTest)
#include "CallLines.moc"
