/*
 * Turns the raw bytes of one mail into a Message: sender, subject, date, the sender of a mail
 * forwarded in it, the text worth reading and a list of problems in Italian. read() walks the MIME
 * parts with a stack of its own, splitting off headers, decoding each text leaf from transfer
 * encoding to charset to plain text, then merges the texts from the leaves up to the root. The
 * parts are views into the caller's bytes, or into decoded copies that read() keeps, so those must
 * stay in place during the walk. One character budget is shared by the text leaves. Odd input is
 * answered with a fallback or a noted problem rather than an error.
 */
#include "inbox/Mime.h"

#include "archive/Windows1252.h"
#include "inbox/Patterns.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace Mime {
namespace {

// Copies nothing, so the result is good only while the bytes behind v are.
std::string_view sv(QByteArrayView v) { return {v.data(), size_t(v.size())}; }

// Bounded pieces of a view (Qt 6.4's view has no mid or left of its own).
QByteArrayView mid(QByteArrayView v, qsizetype from, qsizetype length = -1) {
    // sliced() demands a range inside the view, so both ends are brought in first: from 3 with
    // length 10 in a view of 5 bytes gives the last 2. A negative length means up to the end.
    from = std::clamp<qsizetype>(from, 0, v.size());
    const qsizetype rest = v.size() - from;
    return v.sliced(from, length < 0 || length > rest ? rest : length);
}
// A negative length gives the whole view, as in mid(), so a -1 from a failed search must be
// handled before it is passed here.
QByteArrayView left(QByteArrayView v, qsizetype length) { return mid(v, 0, length); }

qsizetype find(QByteArrayView haystack, std::string_view needle, qsizetype from = 0) {
    // A start equal to the size is allowed and finds nothing; callers that step past a match rely
    // on getting -1 there instead of checking first.
    if (from > haystack.size())
        return -1;
    const size_t at = sv(haystack).find(needle, size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The prefix must be given in lower case, since only the text's letters are folded.
bool startsWithNoCase(QByteArrayView text, std::string_view prefix) {
    if (text.size() < qsizetype(prefix.size()))
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[qsizetype(i)]) != prefix[i])
            return false;
    return true;
}

QByteArray lowerTrimmed(QByteArrayView v) { return v.trimmed().toByteArray().toLower(); }

// -1 means the character is no hex digit; quotedPrintable() tests for that before it builds a
// byte.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Serves bodies and the Q words of headers, which differ in one thing: in a header word "_" stands
// for a blank, in a body it is itself. The result is still bytes in the part's charset, so
// "=C3=A8" gives two bytes that textIn() later reads as one letter.
QByteArray quotedPrintable(QByteArrayView in, bool underscoreIsSpace) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '_' && underscoreIsSpace) {
            out += ' ';
        } else if (c == '=') {
            // A soft line break, blanks before it allowed; or a byte in hex; otherwise the sign itself.
            qsizetype j = i + 1;
            // j runs ahead over blanks while i stays on the sign, so if no line end follows, the
            // hex test below still looks at the two characters right after "=".
            while (j < in.size() && (in[j] == ' ' || in[j] == '\t'))
                ++j;
            if (j < in.size() && (in[j] == '\n' || (in[j] == '\r' && j + 1 < in.size() && in[j + 1] == '\n'))) {
                i = in[j] == '\r' ? j + 1 : j;
            } else if (j == in.size()) {
                // The input ends after "=" and perhaps blanks, as when a body is cut at a size
                // limit: nothing is written for them.
                i = j;
            } else if (i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
                // "=E8" gives 14 * 16 + 8 = 232, the single byte 0xE8.
                out += char(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
                i += 2;
            } else {
                // A stray "=" in a badly encoded text is kept, and the characters after it are
                // read as usual.
                out += '=';
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Windows-1252 with the eight places where ISO-8859-15 differs from ISO-8859-1.
QString latin9(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        // A byte without a case below keeps its value as the code point, so 0xE8 stays è, while
        // 0xA4 becomes the euro sign.
        char16_t c = b;
        switch (b) {
        case 0xA4: c = 0x20AC; break;
        case 0xA6: c = 0x0160; break;
        case 0xA8: c = 0x0161; break;
        case 0xB4: c = 0x017D; break;
        case 0xB8: c = 0x017E; break;
        case 0xBC: c = 0x0152; break;
        case 0xBD: c = 0x0153; break;
        case 0xBE: c = 0x0178; break;
        default: break;
        }
        out[i] = QChar(c);
    }
    return out;
}

bool validUtf8(QByteArrayView bytes) {
    // decode() gives back an object that does its work when it is turned into a QString, so the
    // conversion must happen, even with its result thrown away, before hasError() can tell
    // anything.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder.decode(bytes));
    return !decoder.hasError();
}

// The text of bytes in a charset; `known` says whether the charset was one we can read.
QString textIn(QByteArrayView bytes, QByteArrayView charsetName, bool* known) {
    // Labels come from mails in every spelling, so case, blanks and surrounding quotes are taken
    // off before they are compared.
    QByteArray charset = lowerTrimmed(charsetName);
    if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
        charset = charset.mid(1, charset.size() - 2);
    if (known)
        *known = true;
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(bytes);
    // A text labelled ISO-8859-1 or ASCII that holds 0x80..0x9F was written by Windows: those bytes are
    // controls in ISO-8859-1 and never occur in a real text, so it is read as Windows-1252 (which is
    // ISO-8859-1 everywhere else), as mail programs do.
    if (charset == "iso-8859-1" || charset == "iso8859-1" || charset == "iso_8859-1" || charset == "latin1" ||
        charset == "latin-1" || charset == "l1" || charset == "windows-1252" || charset == "cp1252" ||
        charset == "x-cp1252" || charset == "cp-1252")
        return Cp1252::decode(bytes);
    if (charset == "iso-8859-15" || charset == "iso8859-15" || charset == "iso_8859-15" || charset == "latin-9" ||
        charset == "latin9" || charset == "l9")
        return latin9(bytes);
    // An ASCII label skips the decoder on purpose: mails labelled so often hold accented letters,
    // and the guess at the end reads them.
    if (!charset.isEmpty() && charset != "us-ascii" && charset != "ascii" && charset.size() < 40) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
        // The text is still returned, read by the guess below; the flag only lets read() tell the
        // owner that the label meant nothing.
        if (known)
            *known = false;
    }
    // No charset, plain ASCII declared, or one we do not know: UTF-8 when the bytes are that,
    // otherwise Windows-1252, which reads any byte.
    return validUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252::decode(bytes);
}

// --- headers --------------------------------------------------------------------------------------

struct Headers {
    // The raw values, unfolded but not decoded. An empty one means the header was missing or had
    // no value.
    QByteArray from, subject, date, contentType, encoding, disposition;
};

// Bounds what one header can make us hold. Folded lines are added while the value is still under
// the cap, each cut to the cap too, so a value can reach 16383 + 1 + 16384 = 32768 bytes but no
// more.
constexpr qsizetype kHeaderValueCap = 16 * 1024;

// Where the header block ends and the body starts. A part with no blank line is all headers when it
// begins with one, all body otherwise.
void splitHead(QByteArrayView part, QByteArrayView& head, QByteArrayView& body) {
    // A part that opens with an empty line has no headers; the search below would miss that line
    // and take a later one for the end of the headers.
    if (part.startsWith("\n") || part.startsWith("\r\n")) {
        head = {};
        body = mid(part, part.startsWith("\n") ? 1 : 2);
        return;
    }
    // Both kinds of line end are looked for and the earlier match wins, since a mail may mix them.
    // In "A: b", LF, LF, "hi" the match is at 4, so the head is the first 5 bytes and the body
    // starts at 6.
    const qsizetype lf = find(part, "\n\n"), crlf = find(part, "\n\r\n");
    qsizetype end = -1, skip = 0;
    if (lf >= 0 && (crlf < 0 || lf < crlf)) {
        end = lf + 1;
        skip = 1;
    } else if (crlf >= 0) {
        end = crlf + 1;
        skip = 2;
    }
    if (end < 0) {
        // One header name at the very start is enough to decide, so at most 200 bytes are
        // converted for the pattern.
        const qsizetype firstLine = std::min<qsizetype>(part.size(), 200);
        if (INBOX_RX("^[!-9;-~]+:").match(QString::fromLatin1(left(part, firstLine))).hasMatch()) {
            head = part;
            body = {};
        } else {
            head = {};
            body = part;
        }
        return;
    }
    head = left(part, end);
    body = mid(part, end + skip);
}

Headers parseHeaders(QByteArrayView head, qsizetype cap) {
    Headers h;
    if (head.size() > cap)
        head = left(head, cap);
    // The header that folded lines belong to. It is null after a header that is not kept, and
    // after a repeated one, so that their folded lines are dropped instead of being added to an
    // earlier value.
    QByteArray* current = nullptr;
    qsizetype i = 0;
    while (i < head.size()) {
        qsizetype end = find(head, "\n", i);
        if (end < 0)
            end = head.size();
        QByteArrayView line = mid(head, i, end - i);
        if (line.endsWith('\r'))
            line.chop(1);
        i = end + 1;
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            if (current && current->size() < kHeaderValueCap)
                current->append(' ').append(left(line.trimmed(), kHeaderValueCap));
            continue;
        }
        current = nullptr;
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or with one at its start, has no name and is passed over; the
        // lines after it are still read.
        if (colon <= 0)
            continue;
        const QByteArray name = lowerTrimmed(left(line, colon));
        QByteArray* slot = name == "from"                        ? &h.from
                           : name == "subject"                   ? &h.subject
                           : name == "date"                      ? &h.date
                           : name == "content-type"              ? &h.contentType
                           : name == "content-transfer-encoding" ? &h.encoding
                           : name == "content-disposition"       ? &h.disposition
                                                                 : nullptr;
        if (slot && slot->isEmpty()) { // the first of each counts
            *slot = left(mid(line, colon + 1).trimmed(), kHeaderValueCap).toByteArray();
            current = slot;
        }
    }
    return h;
}

// Starts as text/plain, the type MIME gives a part that declares none.
struct ContentType {
    QByteArray type = "text", subtype = "plain";
    QByteArray charset, boundary;
    bool given = false;
};

// A parameter's value from "type/sub; name=value; name="quoted value"" (and RFC 2231's name*=).
QByteArray parameter(QByteArrayView header, std::string_view name) {
    qsizetype i = header.indexOf(';');
    while (i >= 0 && i < header.size()) {
        ++i;
        while (i < header.size() && (header[i] == ' ' || header[i] == '\t'))
            ++i;
        // Without another "=" there can be no further parameter, so the search ends with an empty
        // value.
        const qsizetype eq = header.indexOf('=', i);
        if (eq < 0)
            return {};
        QByteArray key = lowerTrimmed(mid(header, i, eq - i));
        const bool extended = key.endsWith('*');
        if (extended)
            key.chop(1);
        qsizetype j = eq + 1;
        while (j < header.size() && header[j] == ' ')
            ++j;
        QByteArray value;
        // A quoted value is read up to its closing quote before the next ";" is sought, so a
        // semicolon inside the quotes does not end it. A backslash makes the next character count
        // as itself.
        if (j < header.size() && header[j] == '"') {
            ++j;
            while (j < header.size() && header[j] != '"') {
                if (header[j] == '\\' && j + 1 < header.size())
                    ++j;
                value += header[j++];
            }
            i = header.indexOf(';', j);
        } else {
            const qsizetype semi = header.indexOf(';', j);
            value = mid(header, j, (semi < 0 ? header.size() : semi) - j).trimmed().toByteArray();
            i = semi;
        }
        if (key == QByteArrayView(name.data(), qsizetype(name.size()))) {
            if (extended) { // charset'language'value: only the value, percent-decoded
                // For us-ascii'en'utf-8 this keeps utf-8. With no apostrophe lastIndexOf() gives
                // -1, and the whole value is decoded.
                const qsizetype quote = value.lastIndexOf('\'');
                value = QByteArray::fromPercentEncoding(value.mid(quote + 1));
            }
            return value;
        }
    }
    return {};
}

ContentType contentType(QByteArrayView header, QByteArrayView defaultType) {
    ContentType ct;
    QByteArrayView main = left(header, header.indexOf(';') < 0 ? header.size() : header.indexOf(';')).trimmed();
    // A type needs something before its slash; otherwise the caller's default stands in, which
    // must itself hold a slash. The parameters are still read from the header, so a charset given
    // without a usable type is not lost.
    if (main.isEmpty() || main.indexOf('/') <= 0)
        main = defaultType;
    else
        ct.given = true;
    const qsizetype slash = main.indexOf('/');
    ct.type = lowerTrimmed(left(main, slash));
    ct.subtype = lowerTrimmed(mid(main, slash + 1));
    ct.charset = parameter(header, "charset");
    ct.boundary = parameter(header, "boundary").left(200);
    return ct;
}

struct Address {
    QString name, address;
};

// Reads three forms: a name followed by the address in angle brackets, an address followed by the
// name in round brackets, and a bare address. Nothing checks that the address looks like one, so
// callers may get any text, or empty strings for an empty header.
Address parseAddress(QByteArrayView value) {
    Address a;
    const QByteArray v = value.trimmed().toByteArray();
    // The last pair of angle brackets is taken, so one inside the display name does not pass for
    // the address.
    const qsizetype lt = v.lastIndexOf('<'), gt = v.lastIndexOf('>');
    if (lt >= 0 && gt > lt) {
        a.address = QString::fromLatin1(v.mid(lt + 1, gt - lt - 1)).trimmed();
        QByteArray name = v.left(lt).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        // Decoded after the quotes come off, because some programs put encoded words inside them.
        a.name = decodeHeader(name).trimmed();
    } else if (const qsizetype open = v.indexOf('('); open > 0 && v.endsWith(')')) {
        a.address = QString::fromLatin1(v.left(open)).trimmed();
        a.name = decodeHeader(v.mid(open + 1, v.size() - open - 2)).trimmed();
    } else {
        a.address = decodeHeader(v).trimmed();
    }
    return a;
}

QDateTime parseDate(QByteArrayView value) {
    QString text = QString::fromLatin1(value).simplified();
    // Takes off a closing comment such as the zone name in "+0200 (CEST)".
    text.remove(INBOX_RX(R"(\s*\([^)]*\)\s*$)"));
    QDateTime d = QDateTime::fromString(text, Qt::RFC2822Date);
    // The second try keeps what follows the last comma, which drops a weekday in another language.
    // If that fails as well, the date returned is invalid, and it is for the caller to test it.
    if (!d.isValid()) // without the weekday, or with one Qt does not know
        d = QDateTime::fromString(text.section(u',', -1).trimmed(), Qt::RFC2822Date);
    return d;
}

// --- the parts, walked without recursion ----------------------------------------------------------

struct Node {
    // Parent and children are indices into the vector of nodes, not pointers, because the vector
    // moves its nodes as it grows. -1 marks the mail itself.
    int parent = -1;
    int depth = 0;
    ContentType type;
    QByteArray encoding;
    bool attachment = false;
    std::vector<int> children;
    // The text this part gives, filled from the leaves up.
    QString text;
    // Whether the text came from HTML; it lets an alternative prefer a plain version of the same
    // text.
    bool html = false;
};

// A part found but not read yet. Its bytes are a view into the raw mail or into a decoded
// forwarded mail, never a copy.
struct Pending {
    QByteArrayView bytes;
    int parent;
    int depth;
    QByteArray defaultType;
};

// The body parts of a multipart body between its delimiter lines ("--boundary"); the part after
// the last delimiter runs to the end when the closing one ("--boundary--") is missing.
std::vector<QByteArrayView> splitParts(QByteArrayView body, const QByteArray& boundary, int room, bool& cut) {
    std::vector<QByteArrayView> parts;
    const std::string delimiter = "--" + boundary.toStdString();
    // The delimiter counts only at the start of a line, so the same characters in the middle of a
    // sentence do not split the body.
    auto nextDelimiter = [&](qsizetype from) {
        for (qsizetype at = find(body, delimiter, from); at >= 0; at = find(body, delimiter, at + 1))
            if (at == 0 || body[at - 1] == '\n')
                return at;
        return qsizetype(-1);
    };
    // What stands before the first delimiter is no part: by MIME it is a note for old mail
    // programs, and it is left out.
    qsizetype at = nextDelimiter(0);
    while (at >= 0) {
        const qsizetype after = at + qsizetype(delimiter.size());
        if (mid(body, after).startsWith("--"))
            break; // the closing delimiter
        qsizetype start = find(body, "\n", after);
        if (start < 0)
            break;
        ++start;
        const qsizetype next = nextDelimiter(start);
        // The line end before a delimiter belongs to the delimiter, so one LF and then one CR are
        // taken off. The end > start tests keep an empty part, whose delimiter follows at once,
        // from reaching back into the line before it.
        qsizetype end = next < 0 ? body.size() : next;
        if (next >= 0 && end > start && body[end - 1] == '\n')
            --end;
        if (next >= 0 && end > start && body[end - 1] == '\r')
            --end;
        // Tested when one more part is at hand, so cut is set only if something is really left
        // out: with room for 3, a body of exactly 3 parts is not reported.
        if (int(parts.size()) >= room) {
            cut = true;
            break;
        }
        parts.push_back(mid(body, start, std::max<qsizetype>(0, end - start)));
        at = next;
    }
    return parts;
}

// The budget is the caller's and shrinks with each text: from 100 characters a text of 30 leaves
// 70, and a next one of 80 is cut to 70, leaves 0 and sets truncated.
QString cutText(QString text, qsizetype& budget, bool& truncated) {
    if (text.size() > budget) {
        text.truncate(budget);
        truncated = true;
    }
    budget -= text.size();
    return text;
}

// Base64 holds its alphabet, blanks and line ends only; anything else is not a text to show.
bool base64Damaged(QByteArrayView raw) {
    return std::any_of(raw.begin(), raw.end(), [](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
                 c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n');
    });
}

// 7bit, 8bit, binary, an absent encoding and an unknown one all give the bytes as they are.
QByteArray decodeBody(QByteArrayView raw, const QByteArray& encoding) {
    const QByteArray e = lowerTrimmed(encoding);
    if (e == "base64")
        return decodeBase64(raw);
    if (e == "quoted-printable")
        return quotedPrintable(raw, false);
    return raw.toByteArray();
}

struct Forward {
    QString name, address;
};

// The "Messaggio inoltrato" lines a mail program writes above a mail forwarded inline: the sender
// from the first "Da:" or "From:" among the header lines that follow, and the text with those lines
// left out (their date and hour are the mail's, not the booking's).
std::optional<Forward> inlineForward(QString& text) {
    const auto m = INBOX_RX(
        R"((?im)^[ \t>]*(?:-+\s*(?:messaggio inoltrato|forwarded message)\s*-+|inizio messaggio inoltrato:|begin forwarded message:)[ \t]*$)")
                       .match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Forward forward;
    qsizetype end = m.capturedEnd(0);
    // At each turn end stands on the line break that closes the last line taken. The first line
    // that is not one of these headers ends the block, so the forwarded text itself is kept, and
    // twelve lines are the most that can go.
    for (int lines = 0; lines < 12 && end < text.size(); ++lines) {
        qsizetype next = text.indexOf(u'\n', end + 1);
        if (next < 0)
            next = text.size();
        const QString line = text.mid(end + 1, next - end - 1).trimmed();
        const auto h = INBOX_RX(
            R"((?i)^\*?(da|from|mittente|a|to|cc|data|date|sent|inviato|oggetto|subject)\*?\s*:\s*(.*)$)").match(line);
        if (!h.hasMatch())
            break;
        const QString name = h.captured(1).toLower();
        if ((name == u"da" || name == u"from" || name == u"mittente") && forward.address.isEmpty() &&
            forward.name.isEmpty()) {
            // Goes through UTF-8 because parseAddress() works on bytes; accented letters in the
            // name are recognised as UTF-8 and come back intact.
            const Address a = parseAddress(h.captured(2).toUtf8());
            forward = {a.name, a.address};
        }
        end = next;
    }
    // The line break after the last header taken is not removed, so text above the marker does not
    // run into the text below it.
    text.remove(m.capturedStart(0), end - m.capturedStart(0));
    return forward;
}

// Each problem is told once, however often it is found.
void say(QStringList& problems, const QString& text) {
    if (!problems.contains(text))
        problems << text;
}

} // namespace

QByteArray decodeQuotedPrintable(QByteArrayView encoded) { return quotedPrintable(encoded, false); }

QByteArray decodeBase64(QByteArrayView encoded) {
    QByteArray out;
    // Four characters make three bytes; the 3 on top covers an incomplete last group.
    out.reserve(encoded.size() * 3 / 4 + 3);
    quint32 bits = 0;
    int count = 0;
    for (char c : encoded) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+' || c == '-')
            v = 62;
        else if (c == '/' || c == '_')
            v = 63;
        else if (c == '=')
            break;
        else
            continue;
        // Each character adds 6 bits and four make 24, that is 3 bytes: "TWFu" has the values 19,
        // 22, 5 and 46, together 0x4D616E, which is "Man".
        bits = (bits << 6) | quint32(v);
        if (++count == 4) {
            out += char(bits >> 16);
            out += char(bits >> 8);
            out += char(bits);
            bits = 0;
            count = 0;
        }
    }
    // An incomplete last group: 2 characters hold 12 bits, of which the top 8 are a byte, so "TQ"
    // gives 19 * 64 + 16 = 1232, shifted by 4 is 77, "M". Three characters hold 18 bits and give 2
    // bytes. A single one holds too few bits and is dropped.
    if (count == 2) {
        out += char(bits >> 4);
    } else if (count == 3) {
        out += char(bits >> 10);
        out += char(bits >> 2);
    }
    return out;
}

QString decodeText(QByteArrayView bytes, QByteArrayView charset) { return textIn(bytes, charset, nullptr); }

// Goes through the value from one encoded word to the next, and reads the text between them by the
// guess textIn() makes for no charset. "=?utf-8?Q?=C3=A8?=" becomes è. The result is one line,
// since any line end left in it turns into a blank.
QString decodeHeader(QByteArrayView value) {
    QString out;
    qsizetype i = 0;
    bool lastWasEncoded = false;
    QString pendingBlank;
    while (i < value.size()) {
        const qsizetype start = find(value, "=?", i);
        // =?charset?Q?text?= or =?charset?B?text?=
        qsizetype q1 = -1, q2 = -1, end = -1;
        if (start >= 0) {
            q1 = value.indexOf('?', start + 2);
            // The kind is a single letter, so the next "?" must stand exactly two places after the
            // one that closes the charset.
            if (q1 > 0 && q1 + 2 < value.size() && value[q1 + 2] == '?') {
                q2 = q1 + 2;
                // The end is sought only after the third "?": in "?Q?=C3" that sign and the "=" of
                // the first byte would otherwise look like the closing "?=".
                end = find(value, "?=", q2 + 1);
            }
        }
        if (start < 0 || end < 0) {
            out += textIn(mid(value, i), {}, nullptr);
            break;
        }
        const QByteArrayView between = mid(value, i, start - i);
        const bool blankOnly = std::all_of(between.begin(), between.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        });
        // Blanks between two encoded words are only folding.
        if (!(lastWasEncoded && blankOnly))
            out += textIn(between, {}, nullptr);
        QByteArray charset = mid(value, start + 2, q1 - start - 2).toByteArray();
        // RFC 2231 lets a language follow the charset, as in utf-8*it; it would keep the charset
        // from being recognised.
        if (const qsizetype star = charset.indexOf('*'); star >= 0)
            charset.truncate(star);
        const char kind = char(asciiLower(value[q1 + 1]));
        const QByteArrayView encoded = mid(value, q2 + 1, end - q2 - 1);
        if (kind == 'b' || kind == 'q') {
            const QByteArray bytes = kind == 'b' ? decodeBase64(encoded) : quotedPrintable(encoded, true);
            out += textIn(bytes, charset, nullptr);
            lastWasEncoded = true;
        } else {
            // Neither B nor Q: the word is shown as it was written, and blanks after it are kept
            // like those after ordinary text.
            out += textIn(mid(value, start, end + 2 - start), {}, nullptr);
            lastWasEncoded = false;
        }
        i = end + 2;
    }
    out.replace(u'\r', u' ').replace(u'\n', u' ');
    return out;
}

// One pass over the markup, which builds the text and tracks blanks owed, line starts and quote
// depth as it goes. Runs of blanks become one and block tags become line breaks. Lines inside a
// blockquote get a "> " in front, which is how withoutQuotedReply() later knows them as quoted.
QString htmlToText(QStringView html, qsizetype maxChars) {
    static const std::pair<const char*, char16_t> kEntities[] = {
        {"amp", u'&'},     {"lt", u'<'},      {"gt", u'>'},      {"quot", u'"'},    {"apos", u'\''},
        {"nbsp", 0x00A0},  {"euro", 0x20AC},  {"agrave", 0xE0},  {"aacute", 0xE1},  {"egrave", 0xE8},
        {"eacute", 0xE9},  {"igrave", 0xEC},  {"iacute", 0xED},  {"ograve", 0xF2},  {"oacute", 0xF3},
        {"ugrave", 0xF9},  {"uacute", 0xFA},  {"Agrave", 0xC0},  {"Egrave", 0xC8},  {"Eacute", 0xC9},
        {"Igrave", 0xCC},  {"Ograve", 0xD2},  {"Ugrave", 0xD9},  {"ccedil", 0xE7},  {"ntilde", 0xF1},
        {"uuml", 0xFC},    {"ouml", 0xF6},    {"auml", 0xE4},    {"szlig", 0xDF},   {"deg", 0xB0},
        {"ordm", 0xBA},    {"rsquo", 0x2019}, {"lsquo", 0x2018}, {"rdquo", 0x201D}, {"ldquo", 0x201C},
        {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"laquo", 0xAB},  {"raquo", 0xBB},
        {"middot", 0xB7},  {"copy", 0xA9},    {"reg", 0xAE}};
    QString out;
    bool space = false;  // a blank is owed before the next word
    int quoteDepth = 0;  // inside <blockquote>: the lines are a quoted reply
    bool lineStart = true;
    // Adds nothing once the text ends in an empty line, so a row of nested closing tags leaves one
    // empty line at most. A blank still owed is dropped, as it would only end the line.
    auto newline = [&] {
        if (!out.endsWith(u'\n') || !out.endsWith(QStringLiteral("\n\n")))
            out += u'\n';
        space = false;
        lineStart = true;
    };
    // Puts what is owed before the character: the quote mark at the start of a line, or a single
    // blank between words.
    auto put = [&](QChar c) {
        if (lineStart && quoteDepth > 0)
            out += QStringLiteral("> ");
        if (space && !lineStart)
            out += u' ';
        out += c;
        space = false;
        lineStart = false;
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n && out.size() < maxChars) {
        const QChar c = html[i];
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(u"-->", i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            qsizetype j = i + 1;
            const bool closing = j < n && html[j] == u'/';
            if (closing)
                ++j;
            const qsizetype nameStart = j;
            while (j < n && (html[j].isLetterOrNumber()))
                ++j;
            const QString name = html.mid(nameStart, j - nameStart).toString().toLower();
            // To the tag's end, past quoted attribute values.
            QChar quote;
            // A ">" inside a quoted attribute value does not close the tag. A tag that never
            // closes takes the rest of the text with it.
            while (j < n && (html[j] != u'>' || !quote.isNull())) {
                if (quote.isNull() && (html[j] == u'"' || html[j] == u'\''))
                    quote = html[j];
                else if (html[j] == quote)
                    quote = QChar();
                ++j;
            }
            i = j + 1;
            if (name.isEmpty()) {
                continue;
            }
            // The contents of these are not text for a reader. The place is set on the closing
            // tag, which the next turn reads like any other; the test on closing keeps that turn
            // from jumping ahead to another one.
            if (!closing && (name == u"script" || name == u"style" || name == u"head" || name == u"title")) {
                const QString close = QStringLiteral("</") + name;
                const qsizetype end = html.indexOf(close, i, Qt::CaseInsensitive);
                i = end < 0 ? n : end;
                continue;
            }
            if (name == u"blockquote") {
                // A closing tag without an opening one must not take the depth below 0, or the
                // next real quote would go unmarked.
                quoteDepth = std::max(0, quoteDepth + (closing ? -1 : 1));
                newline();
            } else if (name == u"br" || name == u"p" || name == u"div" || name == u"tr" || name == u"li" ||
                       name == u"table" || name == u"hr" || name == u"ul" || name == u"ol" ||
                       (name.size() == 2 && name[0] == u'h' && name[1].isDigit())) {
                newline();
            } else if (name == u"td" || name == u"th") {
                // The cells of a row stay on one line, parted by a blank.
                space = true;
            }
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            // An entity has at most 9 characters between "&" and ";", so an ampersand in ordinary
            // text is not joined to a semicolon far behind it. If nothing is recognised, the "&"
            // is written as it stands.
            if (semi > i + 1 && semi - i <= 10) {
                const QStringView entity = html.mid(i + 1, semi - i - 1);
                char32_t cp = 0;
                if (entity.startsWith(u'#')) {
                    bool ok = false;
                    const uint v = entity.startsWith(u"#x") || entity.startsWith(u"#X") ? entity.mid(2).toUInt(&ok, 16)
                                                                                      : entity.mid(1).toUInt(&ok);
                    // Zero, the surrogate range and values past the end of Unicode are no
                    // characters; cp stays 0 and the entity is left as written.
                    if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                        cp = v;
                } else {
                    for (const auto& [entityName, ch] : kEntities)
                        if (entity == QLatin1String(entityName))
                            cp = ch;
                }
                if (cp) {
                    // A non-breaking space is treated like any other blank, so rows of them used
                    // for layout shrink to one.
                    if (cp == 0xA0) {
                        space = !lineStart;
                    } else if (cp > 0xFFFF) {
                        // A character beyond 0xFFFF takes two UTF-16 units: 128512 becomes D83D
                        // and DE00. The first goes through put() so that an owed blank or quote
                        // mark comes before the pair.
                        const char16_t pair[2] = {QChar::highSurrogate(cp), QChar::lowSurrogate(cp)};
                        put(QChar(pair[0]));
                        out += QChar(pair[1]);
                    } else {
                        put(QChar(char16_t(cp)));
                    }
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (c.isSpace()) {
            space = !lineStart;
        } else {
            put(c);
        }
        ++i;
    }
    // Each line trimmed, never more than one empty line in a row.
    QStringList lines;
    for (const QString& line : out.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.isEmpty() && (lines.isEmpty() || lines.back().isEmpty()))
            continue;
        lines << t;
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Cut again because the loop tests the length only between characters, and one step can add a
    // quote mark or a blank as well.
    return lines.join(u'\n').left(maxChars);
}

// Drops lines that start with ">" and the line announcing them, and keeps what was written above,
// between or below the quotes. Empty lines at both ends go too, so a mail that is nothing but a
// quote gives an empty text.
QString withoutQuotedReply(QStringView text) {
    const QStringList lines = text.toString().split(u'\n');
    std::vector<bool> quoted(size_t(lines.size()), false);
    for (int i = 0; i < lines.size(); ++i)
        quoted[size_t(i)] = lines[i].trimmed().startsWith(u'>');
    const QRegularExpression& attribution = INBOX_RX(R"((?i)(ha scritto|wrote|scrisse|a écrit|schrieb)\s*:\s*$)");
    const QRegularExpression& opening = INBOX_RX(R"((?i)^\s*(il giorno|on|in data|il)\b)");
    QStringList kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (quoted[size_t(i)])
            continue;
        // The line before a quote that says who wrote it (wrapped over two lines at most).
        int next = i + 1;
        while (next < lines.size() && lines[next].trimmed().isEmpty())
            ++next;
        // A line ending in "ha scritto:" is dropped only when the next line with text is a quote;
        // otherwise it may be part of what the sender wants to say.
        if (next < lines.size() && quoted[size_t(next)] && attribution.match(lines[i]).hasMatch()) {
            // The announcement wrapped in two: "Il giorno lunedì alle 10:00 l'ufficio" and
            // "prenotazioni ha scritto:". The second line has no opening of its own while the line
            // kept before it has one, so that one goes as well.
            if (!kept.isEmpty() && !opening.match(lines[i]).hasMatch() &&
                opening.match(kept.back()).hasMatch())
                kept.removeLast();
            continue;
        }
        kept << lines[i];
    }
    while (!kept.isEmpty() && kept.back().trimmed().isEmpty())
        kept.removeLast();
    while (!kept.isEmpty() && kept.front().trimmed().isEmpty())
        kept.removeFirst();
    return kept.join(u'\n');
}

// Works in two passes. The first reads parts from the stack into nodes, the second merges their
// texts towards the first node, the mail itself. After that an inline forward is looked for and
// quoted replies are dropped. The limits bound parts, depth, header bytes and text; reaching one
// leaves a problem in the message and keeps what was read so far.
Message read(QByteArrayView raw, const Limits& limits) {
    Message message;
    std::vector<Node> nodes;
    std::vector<Pending> stack{{raw, -1, 0, "text/plain"}};
    // A deque leaves its elements in place as it grows, so the views taken from them stay good
    // while more forwarded mails are added.
    std::deque<QByteArray> owned; // decoded forwarded mails, which their parts point into
    qsizetype budget = limits.maxTextChars;
    bool tooDeep = false, tooMany = false, unknownCharset = false, damaged = false;
    QByteArray unknownName;

    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        // Needed besides the room given to splitParts(): that counts the nodes already read, not
        // the parts of outer levels still waiting on the stack.
        if (int(nodes.size()) >= limits.maxParts) {
            tooMany = true;
            break;
        }
        QByteArrayView head, body;
        splitHead(pending.bytes, head, body);
        const Headers headers = parseHeaders(head, limits.maxHeaderBytes);
        const int index = int(nodes.size());
        nodes.push_back({});
        // The reference holds until the next push_back on nodes, which comes in the next turn;
        // adding to a parent's children does not move the nodes.
        Node& node = nodes.back();
        node.parent = pending.parent;
        node.depth = pending.depth;
        node.type = contentType(headers.contentType, pending.defaultType);
        node.encoding = headers.encoding;
        node.attachment = startsWithNoCase(headers.disposition.trimmed(), "attachment");
        if (pending.parent >= 0)
            nodes[size_t(pending.parent)].children.push_back(index);

        // Only the outermost headers describe the mail; those of the parts inside never replace
        // its sender, subject or date.
        if (index == 0) {
            const Address from = parseAddress(headers.from);
            message.fromName = from.name;
            message.fromAddress = from.address;
            message.subject = decodeHeader(headers.subject).simplified();
            message.date = parseDate(headers.date);
        }

        const bool multipart = node.type.type == "multipart";
        const bool forwarded = node.type.type == "message" && node.type.subtype == "rfc822";
        // The mail itself has depth 0. A container at the limit is kept as a node without
        // children, so it gives no text, while its neighbours are still read.
        if ((multipart || forwarded) && pending.depth >= limits.maxDepth) {
            tooDeep = true;
            continue;
        }
        if (multipart && !node.type.boundary.isEmpty()) {
            bool cut = false;
            // The nodes counted include this one: with a limit of 100, the mail's own multipart
            // can have 99 parts.
            const std::vector<QByteArrayView> parts =
                splitParts(body, node.type.boundary, limits.maxParts - int(nodes.size()), cut);
            tooMany = tooMany || cut;
            // In a digest, a part that declares no type is a mail by itself.
            const QByteArray childDefault = node.type.subtype == "digest" ? "message/rfc822" : "text/plain";
            // Pushed from last to first, so that the first comes off the stack first. Nodes are
            // thus numbered in the order of the mail, with children after their parent, and the
            // second pass counts on both.
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                stack.push_back({*it, index, pending.depth + 1, childDefault});
            continue;
        }
        // A mail sent as an attachment is not opened: it falls through to the leaves below and
        // gives no text.
        if (forwarded && !node.attachment) {
            const QByteArray e = lowerTrimmed(node.encoding);
            QByteArrayView inner = body;
            if (e == "base64" || e == "quoted-printable") {
                // The encoded bytes are cut before decoding, so that a huge forwarded mail does
                // not cost memory for text the budget could not hold anyway.
                owned.push_back(decodeBody(left(body, 16 * limits.maxTextChars), node.encoding));
                inner = owned.back();
            }
            // The first forwarded mail that names a sender counts; one nested deeper or coming
            // later does not replace it.
            if (message.forwardedFromAddress.isEmpty() && message.forwardedFromName.isEmpty()) {
                QByteArrayView innerHead, innerBody;
                splitHead(inner, innerHead, innerBody);
                const Address a = parseAddress(parseHeaders(innerHead, limits.maxHeaderBytes).from);
                message.forwardedFromName = a.name;
                message.forwardedFromAddress = a.address;
            }
            stack.push_back({inner, index, pending.depth + 1, "text/plain"});
            continue;
        }
        // A leaf: text is decoded, as much as the budget allows; anything else gives no text.
        const bool plain = node.type.type == "text" && node.type.subtype == "plain";
        const bool html = node.type.type == "text" && node.type.subtype == "html";
        // A multipart without a boundary cannot be split, so its body is read as text rather than
        // lost.
        if ((!plain && !html && !(multipart && node.type.boundary.isEmpty())) || node.attachment || budget <= 0) {
            // With the budget used up, the text counts as shortened only if this part had
            // something to read.
            if ((plain || html) && !node.attachment && budget <= 0 && !body.isEmpty())
                message.truncated = true;
            continue;
        }
        // The raw bytes looked at are bounded too: no encoding makes a character of more than a few.
        const qsizetype rawCap = (html ? 16 : 4) * budget + 16;
        if (body.size() > rawCap)
            message.truncated = true;
        if (lowerTrimmed(node.encoding) == "base64" && base64Damaged(left(body, rawCap))) {
            damaged = true;
            continue;
        }
        const QByteArray bytes = decodeBody(left(body, rawCap), node.encoding);
        bool known = true;
        QString text = textIn(bytes, node.type.charset, &known);
        if (!known) {
            unknownCharset = true;
            unknownName = node.type.charset.left(40);
        }
        if (html) {
            // Asks for one character more than the budget, so that cutText() can tell a text that
            // just fits from one that was cut.
            text = htmlToText(text, budget + 1);
            node.html = true;
        }
        // The pattern for inline forwards and the splitting into lines both expect a bare LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        node.text = cutText(text, budget, message.truncated);
    }

    // From the leaves up: every part's children come after it.
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        Node& node = nodes[size_t(i)];
        if (node.children.empty())
            continue;
        // Here the children are versions of one text, or a text with the things it shows, so a
        // single one is chosen; joining them would give the booking twice.
        if (node.type.type == "multipart" && (node.type.subtype == "alternative" || node.type.subtype == "related")) {
            const Node* chosen = nullptr;
            for (int c : node.children) {
                const Node& child = nodes[size_t(c)];
                if (child.text.trimmed().isEmpty())
                    continue;
                // The first child with text is taken, and in an alternative a plain one then
                // replaces an HTML one. Once a plain text is chosen it stays, so of HTML, plain,
                // plain the second wins.
                if (!chosen || (chosen->html && !child.html && node.type.subtype == "alternative"))
                    chosen = &child;
            }
            if (chosen) {
                node.text = chosen->text;
                node.html = chosen->html;
            }
        } else {
            // Any other container, a forwarded mail included, gives the texts of its children one
            // after the other, with an empty line between them.
            QStringList texts;
            bool allHtml = true;
            for (int c : node.children) {
                const Node& child = nodes[size_t(c)];
                if (child.text.trimmed().isEmpty())
                    continue;
                texts << child.text.trimmed();
                allHtml = allHtml && child.html;
            }
            node.text = texts.join(QStringLiteral("\n\n"));
            // Counts as HTML only if all its texts were, so that an alternative further out can
            // still weigh it against a plain version.
            node.html = !texts.isEmpty() && allHtml;
        }
        for (int c : node.children)
            nodes[size_t(c)].text.clear(); // given up to the parent; the memory goes back at once
    }

    QString text = nodes.empty() ? QString() : nodes.front().text;
    // Must come before the quoted lines are dropped: the marker may itself stand behind a ">", and
    // the sender under it would be gone. It is skipped when an enclosed mail already gave the
    // sender.
    if (message.forwardedFromAddress.isEmpty() && message.forwardedFromName.isEmpty())
        if (const auto f = inlineForward(text)) {
            message.forwardedFromName = f->name;
            message.forwardedFromAddress = f->address;
        }
    message.body = withoutQuotedReply(text);

    if (message.truncated)
        say(message.problems, QString::fromUtf8("Il messaggio è molto lungo: è stata letta solo la prima parte del testo."));
    if (tooDeep)
        say(message.problems,
            QString::fromUtf8("Il messaggio ha più di %1 livelli di parti una dentro l'altra: le più interne non sono state lette.")
                .arg(limits.maxDepth));
    if (tooMany)
        say(message.problems,
            QString::fromUtf8("Il messaggio ha più di %1 parti: le altre non sono state lette.").arg(limits.maxParts));
    if (unknownCharset)
        say(message.problems, QString::fromUtf8("Il testo dichiara un set di caratteri sconosciuto («%1»): è stato letto "
                                                "come UTF-8 o Windows-1252.")
                                  .arg(QString::fromLatin1(unknownName)));
    if (damaged)
        say(message.problems, QString::fromUtf8("Una parte del messaggio è danneggiata e non è stata letta."));
    // An empty body is a problem for the owner to see, not a failure: sender, subject and date are
    // still returned.
    if (message.body.trimmed().isEmpty())
        say(message.problems, QString::fromUtf8("Il messaggio non contiene un testo da leggere."));
    return message;
}

} // namespace Mime
