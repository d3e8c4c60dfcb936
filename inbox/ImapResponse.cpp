/*
 * Turns the bytes a server sends into Response values, and writes strings and UID lists for the
 * commands. Bytes enter through feed and whole responses leave through next, which cuts the buffer
 * into pieces, a line plus the literal announced at its end, until a line announces none. assemble
 * then walks those pieces with a Cursor and fills one Response. Pieces, counters and scan position
 * stay in the Reader between calls, so a response may arrive split at any byte. The first error is
 * final: after it feed ignores its input and next returns nothing, so a caller drains next after
 * each feed and then asks failed.
 */
#include "inbox/ImapResponse.h"

#include <algorithm>

namespace Imap {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

QByteArray upper(QByteArrayView bytes) {
    return bytes.toByteArray().toUpper();
}

// A line that ends in "{123}" or "{123+}": the size of the literal that follows it, or -2 when the
// braces hold something that is not a size.
qint64 literalAtEnd(QByteArrayView line) {
    if (!line.endsWith('}'))
        return -1;
    // The last opening brace counts, so earlier braces in the line do no harm: "* 1 FETCH (BODY[]
    // {342}" leaves "342".
    const qsizetype open = line.lastIndexOf('{');
    if (open < 0)
        return -1;
    QByteArrayView digits = line.sliced(open + 1, line.size() - open - 2);
    if (digits.endsWith('+'))
        digits.chop(1);
    // Fifteen digits always fit a qint64, so the conversion below cannot overflow. An empty "{}"
    // is an error here, not a line without a literal.
    if (digits.isEmpty() || digits.size() > 15 || !std::all_of(digits.begin(), digits.end(), isDigit))
        return -2;
    return digits.toLongLong();
}

// Status responses and continuations carry words, not data: a "{5}" at their end is text.
bool carriesWords(QByteArrayView line) {
    if (line.startsWith('+'))
        return true;
    const qsizetype first = line.indexOf(' ');
    if (first < 0)
        return false;
    // The word after the tag decides: "A1 OK done {5}" leaves "OK done {5}", whose first word is
    // OK, so no literal is awaited.
    QByteArrayView rest = line.sliced(first + 1);
    const qsizetype second = rest.indexOf(' ');
    const QByteArray word = upper(second < 0 ? rest : rest.first(second));
    return word == "OK" || word == "NO" || word == "BAD" || word == "BYE" || word == "PREAUTH";
}

bool isStatusWord(QByteArrayView word) {
    const QByteArray w = upper(word);
    return w == "OK" || w == "NO" || w == "BAD" || w == "BYE" || w == "PREAUTH";
}

// A tag as this program's commands carry them, and as servers echo them: letters, digits, dots.
bool isTag(QByteArrayView tag) {
    return !tag.isEmpty() && tag.size() <= 64 && std::all_of(tag.begin(), tag.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '.' || c == '_' ||
                      c == '-';
           });
}

// Walks the pieces of one response: the lines, each with the literal at its end.
class Cursor {
public:
    // Borrows the bytes held by the Reader's pieces, which must stay in place while the cursor
    // walks them.
    struct LiteralPiece {
        const QByteArray* bytes;
        qint64 size;
        bool dropped;
    };
    // Both lists are held by reference and must outlive the cursor.
    Cursor(const QList<QByteArray>& lines, const QList<LiteralPiece>& literals, int maxDepth)
        : m_lines(lines), m_literals(literals), m_maxDepth(maxDepth) {}

    bool atLineEnd() const { return m_pos >= m_lines[m_piece].size(); }
    // A line end alone is not the end of the response: while further pieces remain, a literal
    // still stands between this line and the next.
    bool atEnd() const { return m_piece == m_lines.size() - 1 && atLineEnd(); }
    // The NUL stands for a line end without ambiguity, because next refuses any line that holds a
    // real one.
    char peek() const { return atLineEnd() ? '\0' : m_lines[m_piece][m_pos]; }
    void skipSpaces() {
        while (!atLineEnd() && peek() == ' ')
            ++m_pos;
    }
    QByteArrayView restOfLine() {
        QByteArrayView rest = QByteArrayView(m_lines[m_piece]).sliced(m_pos);
        m_pos = m_lines[m_piece].size();
        return rest;
    }
    QString error() const { return m_error; }

    // An atom up to the next space or bracket; "[…]" inside it (BODY[HEADER.FIELDS (FROM)]) is kept whole.
    QByteArray atom() {
        // Brackets are counted so that the space and parentheses in a section name do not end the
        // atom. The result is empty when the cursor already stands on a delimiter or at the line's
        // end, and callers check for that.
        const QByteArray& line = m_lines[m_piece];
        const qsizetype start = m_pos;
        int inSection = 0;
        while (m_pos < line.size()) {
            const char c = line[m_pos];
            if (c == '[')
                ++inSection;
            else if (c == ']' && inSection > 0)
                --inSection;
            else if (inSection == 0 && (c == ' ' || c == '(' || c == ')' || c == '"' || c == '{'))
                break;
            ++m_pos;
        }
        return line.sliced(start, m_pos - start);
    }

    // Reads one value by recursive descent and leaves the cursor just past it, which after a
    // literal is the start of the next line. None means that m_error has been set.
    std::optional<Value> value(int depth) {
        Value v;
        const char c = peek();
        if (c == '(') {
            // Bounds the recursion, and with it the stack. Values after the name start at depth 0,
            // so a limit of 16 admits sixteen nested lists and refuses the seventeenth.
            if (depth >= m_maxDepth)
                return failed(QStringLiteral("liste annidate oltre %1 livelli").arg(m_maxDepth));
            ++m_pos;
            v.kind = Value::Kind::List;
            for (;;) {
                skipSpaces();
                // A literal inside the list moves the cursor to the following line by itself, so a
                // line end met here means that the list was left open.
                if (atLineEnd())
                    return failed(QStringLiteral("una parentesi aperta non è mai chiusa"));
                if (peek() == ')') {
                    ++m_pos;
                    return v;
                }
                std::optional<Value> item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                v.items.append(std::move(*item));
            }
        }
        if (c == '"') {
            ++m_pos;
            v.kind = Value::Kind::String;
            const QByteArray& line = m_lines[m_piece];
            while (m_pos < line.size() && line[m_pos] != '"') {
                // A backslash is skipped and the character after it taken as it is, so an escaped
                // quote does not end the string.
                if (line[m_pos] == '\\' && m_pos + 1 < line.size())
                    ++m_pos;
                v.bytes.append(line[m_pos++]);
            }
            if (m_pos >= line.size())
                return failed(QStringLiteral("una stringa tra virgolette non è mai chiusa"));
            ++m_pos;
            return v;
        }
        if (c == '{') {
            const QByteArray& line = m_lines[m_piece];
            // The closing brace must be the line's last character. Line and literal share the
            // index m_piece, since each line before the last has exactly one literal.
            if (line.indexOf('}', m_pos) != line.size() - 1 || m_piece >= m_literals.size())
                return failed(QStringLiteral("un blocco {n} fuori posto"));
            const LiteralPiece& literal = m_literals[m_piece];
            v.kind = Value::Kind::String;
            // A dropped literal has no bytes here; its size and flag tell it from an empty one.
            v.bytes = *literal.bytes;
            v.literalSize = literal.size;
            v.dropped = literal.dropped;
            ++m_piece;
            m_pos = 0;
            return v;
        }
        if (c == ')')
            return failed(QStringLiteral("una parentesi chiusa senza la sua aperta"));
        v.bytes = atom();
        // Without this check an atom that took nothing would leave the cursor where it is, and the
        // loop in assemble would never end.
        if (v.bytes.isEmpty())
            return failed(QStringLiteral("un carattere inatteso"));
        // Only the bare word becomes Nil; a quoted "NIL" has already returned above as a string.
        if (v.bytes.compare("NIL", Qt::CaseInsensitive) == 0) {
            v.kind = Value::Kind::Nil;
            v.bytes.clear();
        }
        return v;
    }

private:
    std::optional<Value> failed(const QString& why) {
        m_error = why;
        return std::nullopt;
    }

    const QList<QByteArray>& m_lines;
    const QList<LiteralPiece>& m_literals;
    int m_maxDepth;
    int m_piece = 0;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

bool Value::isAtom(QByteArrayView name) const {
    return kind == Kind::Atom && bytes.compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<qint64> Value::number() const {
    // Any 18-digit number fits a qint64, while one of 19 digits may not, so longer atoms give
    // none.
    if (kind != Kind::Atom || bytes.isEmpty() || bytes.size() > 18 ||
        !std::all_of(bytes.begin(), bytes.end(), isDigit))
        return std::nullopt;
    return bytes.toLongLong();
}

QByteArray Response::codeName() const {
    const qsizetype space = code.indexOf(' ');
    return upper(space < 0 ? QByteArrayView(code) : QByteArrayView(code).first(space));
}

QByteArray Response::codeArgument() const {
    const qsizetype space = code.indexOf(' ');
    return space < 0 ? QByteArray() : code.sliced(space + 1).trimmed();
}

Reader::Reader(const Limits& limits) : m_limits(limits) {}

void Reader::fail(const QString& sentence) {
    // The first reason is kept, and what was buffered is let go since nothing more will be read.
    if (m_error.isEmpty())
        m_error = sentence;
    m_buffer.clear();
    m_offset = 0;
    m_scanned = 0;
    m_pieces.clear();
}

void Reader::feed(QByteArrayView bytes) {
    if (failed())
        return;
    // A literal over the limit is read past as it arrives.
    if (m_literalLeft > 0 && !m_keepingLiteral && pending() == 0) {
        // Only with an empty buffer are these bytes the literal's next ones; otherwise older bytes
        // come first and next must take them. With 10000 left and 4096 arriving, 5904 remain and
        // nothing is stored.
        const qint64 skip = std::min<qint64>(m_literalLeft, bytes.size());
        m_literalLeft -= skip;
        bytes = bytes.sliced(skip);
    }
    // Waiting until half the buffer is used up avoids moving the rest on every call. m_scanned
    // counts from m_offset, so it stays right after the move.
    if (m_offset > 0 && m_offset >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    m_buffer.append(bytes.data(), bytes.size());
}

std::optional<Response> Reader::next() {
    while (!failed()) {
        // Zero belongs here too: an empty literal, or one that feed has finished skipping, still
        // has to be closed before lines are read again.
        if (m_literalLeft >= 0) {
            Piece& piece = m_pieces.last();
            const qint64 take = std::min<qint64>(m_literalLeft, pending());
            if (m_keepingLiteral)
                piece.literal.append(m_buffer.constData() + m_offset, take);
            m_offset += take;
            m_literalLeft -= take;
            if (m_literalLeft > 0)
                return std::nullopt;
            m_literalLeft = -1;
            m_scanned = 0;
            continue;
        }
        const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_offset);
        // The search resumes where the last one stopped, so a long line arriving in small parts is
        // not scanned from its start each time.
        const qsizetype end = rest.sliced(m_scanned).indexOf('\n');
        if (end < 0) {
            m_scanned = rest.size();
            // The unfinished line counts towards the cap as well, or a line that never ends could
            // fill the memory.
            if (m_lineBytes + rest.size() > m_limits.maxLineBytes)
                fail(QStringLiteral("una riga di oltre %1 byte").arg(m_limits.maxLineBytes));
            return std::nullopt;
        }
        const qsizetype lineEnd = m_scanned + end;
        QByteArrayView line = rest.first(lineEnd);
        if (line.endsWith('\r'))
            line.chop(1);
        m_offset += lineEnd + 1;
        m_scanned = 0;
        m_lineBytes += line.size();
        if (m_lineBytes > m_limits.maxLineBytes) {
            fail(QStringLiteral("una riga di oltre %1 byte").arg(m_limits.maxLineBytes));
            return std::nullopt;
        }
        if (line.contains('\0')) {
            fail(QStringLiteral("un byte nullo in una riga"));
            return std::nullopt;
        }
        Piece piece;
        piece.line = line.toByteArray();
        // Only a response's first line can be a status or a continuation; a later line carries on
        // the data after a literal.
        const qint64 size = (m_pieces.isEmpty() && carriesWords(line)) ? -1 : literalAtEnd(line);
        if (size == -2) {
            fail(QStringLiteral("un blocco {n} senza una dimensione valida"));
            return std::nullopt;
        }
        // A line without a literal completes the response. assemble gives none only after a
        // failure, and the counters restart for the next response.
        if (size < 0) {
            m_pieces.append(std::move(piece));
            std::optional<Response> response = assemble();
            m_pieces.clear();
            m_lineBytes = 0;
            m_keptLiterals = 0;
            return response;
        }
        piece.hasLiteral = true;
        piece.literalSize = size;
        // The limit covers all the literals of one response together. Under 32 MB, one of 30 is
        // kept, a following one of 5 is dropped, and a third of 1 is kept, because dropped ones do
        // not count.
        m_keepingLiteral = m_keptLiterals + size <= m_limits.maxLiteralBytes;
        piece.dropped = !m_keepingLiteral;
        if (m_keepingLiteral) {
            m_keptLiterals += size;
            // Reserves no more than has arrived, so that an announced size alone cannot claim
            // memory.
            piece.literal.reserve(qsizetype(std::min<qint64>(size, pending())));
        }
        m_pieces.append(std::move(piece));
        m_literalLeft = size;
    }
    return std::nullopt;
}

std::optional<Response> Reader::assemble() {
    QList<QByteArray> lines;
    QList<Cursor::LiteralPiece> literals;
    for (const Piece& p : std::as_const(m_pieces)) {
        lines.append(p.line);
        if (p.hasLiteral)
            literals.append({&p.literal, p.literalSize, p.dropped});
    }
    Cursor cursor(lines, literals, m_limits.maxDepth);
    Response r;
    const QByteArray& first = lines.first();
    // A continuation has no tag or status word, so it is settled before the cursor reads anything.
    if (first.startsWith('+')) {
        r.kind = Response::Kind::Continuation;
        r.text = first.sliced(1).trimmed();
        return r;
    }
    QByteArray tag = cursor.atom();
    if (tag == "*") {
        r.kind = Response::Kind::Untagged;
    } else if (isTag(tag)) {
        r.kind = Response::Kind::Tagged;
        r.tag = tag;
    } else {
        fail(first.trimmed().isEmpty() ? QStringLiteral("una riga vuota")
                                       : QStringLiteral("una riga che non è una risposta IMAP"));
        return std::nullopt;
    }
    if (cursor.peek() != ' ') {
        fail(QStringLiteral("una risposta senza contenuto"));
        return std::nullopt;
    }
    cursor.skipSpaces();
    QByteArray word = cursor.atom();
    // In "* 5 EXISTS" the number comes before the name. Beyond 18 digits it becomes -1, the same
    // as no number.
    if (r.kind == Response::Kind::Untagged && !word.isEmpty() && std::all_of(word.begin(), word.end(), isDigit)) {
        r.number = word.size() <= 18 ? word.toLongLong() : -1;
        cursor.skipSpaces();
        word = cursor.atom();
    }
    if (word.isEmpty()) {
        fail(QStringLiteral("una risposta senza nome"));
        return std::nullopt;
    }
    // After a number even a status word is taken as the name of data.
    if (isStatusWord(word) && r.number < 0) {
        r.status = upper(word);
        cursor.skipSpaces();
        QByteArrayView text = cursor.restOfLine();
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            if (close < 0) {
                fail(QStringLiteral("un codice tra parentesi quadre mai chiuso"));
                return std::nullopt;
            }
            // "[UIDVALIDITY 3857529045] UIDs valid" gives the code "UIDVALIDITY 3857529045" and
            // the text "UIDs valid".
            r.code = text.sliced(1, close - 1).toByteArray();
            text = text.sliced(close + 1);
        }
        r.text = text.trimmed().toByteArray();
        return r;
    }
    // A tagged response closes a command, so it has to carry a status.
    if (r.kind == Response::Kind::Tagged) {
        fail(QStringLiteral("una risposta a un comando senza esito"));
        return std::nullopt;
    }
    r.name = upper(word);
    for (;;) {
        // Spaces go first, so that a trailing one is not read as a value.
        cursor.skipSpaces();
        if (cursor.atEnd())
            break;
        std::optional<Value> v = cursor.value(0);
        if (!v) {
            fail(cursor.error());
            return std::nullopt;
        }
        r.values.append(std::move(*v));
    }
    return r;
}

std::optional<QByteArray> quoted(QByteArrayView text) {
    QByteArray out = "\"";
    for (char c : text) {
        // Quoting cannot carry these bytes, so the caller gets none instead of an altered string.
        if (c == '\r' || c == '\n' || c == '\0' || (c & 0x80))
            return std::nullopt;
        if (c == '"' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    out.append('"');
    return out;
}

QByteArray sequenceSet(const QList<qint64>& uids) {
    QByteArray out;
    for (qsizetype i = 0; i < uids.size();) {
        qsizetype j = i;
        // Extends j while each UID is one above the last: 5,6,9 gives "5:6", then "9". Repeated
        // UIDs are not merged, and an empty list gives an empty set.
        while (j + 1 < uids.size() && uids[j + 1] == uids[j] + 1)
            ++j;
        if (!out.isEmpty())
            out.append(',');
        out.append(QByteArray::number(uids[i]));
        if (j > i)
            out.append(':').append(QByteArray::number(uids[j]));
        i = j + 1;
    }
    return out;
}

} // namespace Imap
