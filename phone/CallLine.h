#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The router's call monitor: one line per event on its TCP port, fields ended by ';':
//   05.01.27 20:15:03;RING;0;3331234567;061234567;SIP0;                  a call comes in
//   05.01.27 20:15:03;CALL;1;4;061234567;3331234567;SIP0;               we dial out (extension 4)
//   05.01.27 20:15:09;CONNECT;0;4;3331234567;                           answered on extension 4
//   05.01.27 20:17:40;DISCONNECT;0;151;                                 over, after 151 seconds
namespace CallLine {

struct Event {
    enum class Kind { Ring, Call, Connect, Disconnect };
    Kind kind = Kind::Ring;
    QDateTime when;      // the router's clock; invalid when the date is not in the usual shape
    int connection = 0;  // the router's number for the call, reused once the call is over
    int extension = -1;  // Call, Connect: the phone that took or made it (-1: not given)
    QString caller;      // Ring: who calls (empty: number withheld); Call: our own number
    QString called;      // Ring: our number that was called; Call: the number dialled
    QString number;      // Connect: the other party
    QString line;        // Ring, Call: the router's line ("SIP0", "POTS")
    int seconds = 0;     // Disconnect: how long the call lasted
    friend bool operator==(const Event&, const Event&) = default;
};

// One line without its end of line. Anything that is not one of the four kinds with a readable
// connection number, each field ended by ';', is nothing: garbage and lines cut short are ignored,
// never half taken. Fields past the known ones (later firmware adds some) are ignored.
std::optional<Event> parse(QByteArrayView line);

// Cuts the bytes as they come off the socket into lines. A line not yet ended is kept for the next
// bytes, up to a bound: a longer line is dropped whole (its end included, once it comes), so that a
// sender that never ends its line costs no more memory than the bound.
class Splitter {
public:
    static constexpr qsizetype kMaxLine = 4096; // a real line is under a hundred bytes

    // The whole lines the bytes end ("\n" or "\r\n"); empty lines are left out.
    QList<QByteArray> feed(QByteArrayView bytes);
    // Lines dropped for their length since the last call.
    int takeDropped();
    // Forgets a line not yet ended (the connection it came on is gone).
    void reset();
    qsizetype pending() const { return m_partial.size(); }

private:
    void endLine(QList<QByteArray>& lines);
    QByteArray m_partial;
    bool m_skipping = false; // inside a line already too long: its bytes are thrown away
    int m_dropped = 0;
};

} // namespace CallLine
