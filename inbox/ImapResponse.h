#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The server's side of an IMAP conversation, read into responses: pure, with no socket, so that any
// bytes can be fed to it (in any pieces) and it stays in bounded memory. A line outside its literals
// is capped; a literal ({n}) up to the cap is kept, a larger one is read past as it arrives and only
// its size is kept (a 100 MB mail never sits in memory); lists nest to a fixed depth. Anything that
// is not IMAP stops the reader with one Italian sentence saying what was wrong.
namespace Imap {

struct Limits {
    qsizetype maxLineBytes = 4 << 20; // of a response outside its literals: a search for 500,000 mails
    qint64 maxLiteralBytes = 32 << 20; // kept from the literals of one response, in all
    int maxDepth = 16;                 // lists within lists
};

struct Value {
    enum class Kind { Atom, String, Nil, List };
    Kind kind = Kind::Atom;
    QByteArray bytes;         // an atom's or a string's (a literal's, when kept)
    qint64 literalSize = -1;  // a literal's size as announced; -1 for anything else
    bool dropped = false;     // a literal over the limit: read past, its bytes not kept
    QList<Value> items;       // a list's

    bool isAtom(QByteArrayView name) const; // case-insensitive
    std::optional<qint64> number() const;   // an atom of digits only
};

struct Response {
    enum class Kind { Untagged, Tagged, Continuation };
    Kind kind = Kind::Untagged;
    QByteArray tag;      // a tagged response's
    QByteArray status;   // OK, NO, BAD, BYE or PREAUTH (upper case) for a status response; empty for data
    QByteArray code;     // what a status response carries in brackets: "UIDVALIDITY 3857529045"
    QByteArray text;     // a status response's words, a continuation's text
    qint64 number = -1;  // the number of "* 5 EXISTS", "* 5 FETCH (…)"
    QByteArray name;     // the data's name, upper case: CAPABILITY, SEARCH, FETCH, EXISTS, FLAGS …
    QList<Value> values; // what follows the name

    bool isStatus() const { return !status.isEmpty(); }
    // The code's first word (upper case) and the rest: "UIDVALIDITY", "3857529045".
    QByteArray codeName() const;
    QByteArray codeArgument() const;
};

class Reader {
public:
    explicit Reader(const Limits& limits = {});

    void feed(QByteArrayView bytes);
    // The next whole response; none when more bytes are needed or the reader has failed.
    std::optional<Response> next();
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; } // Italian, for "Risposta del server non comprensibile: …"
    // Bytes fed and not yet given back in a response (a literal being read past counts as none).
    qsizetype pending() const { return m_buffer.size() - m_offset; }
    // The literals' bytes kept for the response being read (never above the limit).
    qint64 keptLiteralBytes() const { return m_keptLiterals; }

private:
    struct Piece {
        QByteArray line;    // a line without its end (CR LF), the literal's {n} still at its end
        bool hasLiteral = false;
        QByteArray literal; // kept bytes
        qint64 literalSize = -1;
        bool dropped = false;
    };
    void fail(const QString& sentence);
    std::optional<Response> assemble();

    Limits m_limits;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    qsizetype m_scanned = 0; // from m_offset: no line end in these bytes
    QList<Piece> m_pieces;   // of the response being read
    qsizetype m_lineBytes = 0;
    qint64 m_keptLiterals = 0;
    qint64 m_literalLeft = -1; // bytes of the literal still to come (-1: reading lines)
    bool m_keepingLiteral = false;
    QString m_error;
};

// A string for a command: quoted ("…", with \ and " escaped) when it can be; none when it holds a
// line break, a NUL or 8-bit bytes (those go as a literal).
std::optional<QByteArray> quoted(QByteArrayView text);

// UIDs as a sequence set, runs folded: 1:4,7,9:12. The UIDs in ascending order.
QByteArray sequenceSet(const QList<qint64>& uids);

} // namespace Imap
