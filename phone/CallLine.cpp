/*
 * Turns the raw bytes of the router's call monitor into events. A Splitter gathers bytes across
 * reads and hands back whole lines; parse() then makes one Event, or nothing, of each line and
 * keeps no state. The Splitter does keep state, the unfinished line and whether it is being
 * skipped, so reset() must come between two connections.
 */
#include "phone/CallLine.h"

#include <QByteArrayList>

namespace CallLine {

namespace {

// A small count in decimal digits only ("0" … "999999"); nothing for anything else.
std::optional<int> countOf(QByteArrayView field) {
    field = field.trimmed();
    // Six digits at most keep the sum below within an int; a field of spaces alone is empty after
    // trimming and gives nothing.
    if (field.isEmpty() || field.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "dd.mm.yy hh:mm:ss", the years of this century.
QDateTime dateOf(QByteArrayView field) {
    const QByteArrayView f = field.trimmed();
    // The size is tested first, so the indexes used here and in two() all exist.
    if (f.size() != 17 || f[2] != '.' || f[5] != '.' || f[8] != ' ' || f[11] != ':' || f[14] != ':')
        return {};
    auto two = [&](int at) -> int {
        const char a = f[at], b = f[at + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return -1;
        return (a - '0') * 10 + (b - '0');
    };
    const int day = two(0), month = two(3), year = two(6), hour = two(9), minute = two(12), second = two(15);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || minute < 0 || second < 0)
        return {};
    // The digits alone would allow 31.02.27; QDate and QTime refuse such values.
    const QDate date(2000 + year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString textOf(QByteArrayView field) {
    return QString::fromLatin1(field.trimmed());
}

} // namespace

std::optional<Event> parse(QByteArrayView line) {
    if (line.size() > Splitter::kMaxLine)
        return std::nullopt;
    QList<QByteArrayView> fields;
    // The text after the last ';' is a field too: "a;b;" gives three, the last one empty. So each
    // kind below asks for one field past the last it reads: a RING cut before its final ';' has
    // six, not seven, and is refused.
    for (qsizetype from = 0;;) {
        const qsizetype end = line.indexOf(';', from);
        fields.append(line.sliced(from, (end < 0 ? line.size() : end) - from));
        if (end < 0)
            break;
        from = end + 1;
    }
    // Every field is ended by ';': a line without its last ';' was cut short.
    if (fields.size() < 5)
        return std::nullopt;
    const QByteArrayView kind = fields[1].trimmed();
    const std::optional<int> connection = countOf(fields[2]);
    if (!connection)
        return std::nullopt;
    Event e;
    e.when = dateOf(fields[0]);
    e.connection = *connection;
    if (kind == "RING" && fields.size() > 6) {
        e.kind = Event::Kind::Ring;
        e.caller = textOf(fields[3]);
        e.called = textOf(fields[4]);
        e.line = textOf(fields[5]);
    } else if (kind == "CALL" && fields.size() > 7) {
        e.kind = Event::Kind::Call;
        e.extension = countOf(fields[3]).value_or(-1);
        e.caller = textOf(fields[4]);
        e.called = textOf(fields[5]);
        e.line = textOf(fields[6]);
    } else if (kind == "CONNECT" && fields.size() > 5) {
        e.kind = Event::Kind::Connect;
        e.extension = countOf(fields[3]).value_or(-1);
        e.number = textOf(fields[4]);
    } else if (kind == "DISCONNECT") {
        e.kind = Event::Kind::Disconnect;
        e.seconds = countOf(fields[3]).value_or(0);
    } else {
        return std::nullopt;
    }
    return e;
}

QList<QByteArray> Splitter::feed(QByteArrayView bytes) {
    QList<QByteArray> lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        if (!m_skipping) {
            // Tested before the append, so m_partial stays within kMaxLine: with 4000 bytes held,
            // a piece of 200 drops the line. m_skipping then keeps the rest of it from being
            // counted again.
            if (m_partial.size() + piece.size() > kMaxLine) {
                m_partial.clear();
                m_skipping = true;
                ++m_dropped;
            } else {
                m_partial.append(piece);
            }
        }
        if (end < 0)
            break;
        endLine(lines);
        bytes = bytes.sliced(end + 1);
    }
    return lines;
}

void Splitter::endLine(QList<QByteArray>& lines) {
    if (!m_skipping) {
        // Removed only once the line is whole, since "\r" and "\n" may come in separate reads.
        if (m_partial.endsWith('\r'))
            m_partial.chop(1);
        if (!m_partial.trimmed().isEmpty())
            lines.append(m_partial);
    }
    m_partial.clear();
    m_skipping = false;
}

int Splitter::takeDropped() {
    return std::exchange(m_dropped, 0);
}

// m_dropped stays, so lines dropped before the reset are still reported by takeDropped().
void Splitter::reset() {
    m_partial.clear();
    m_skipping = false;
}

} // namespace CallLine
