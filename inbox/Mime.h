#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A mail as it comes from the server (RFC 5322 with MIME), read for what a booking request needs:
// who sent it, its subject and date, and the one text to read the request from. Any bytes are read
// without a crash and in bounded time and memory: the structure is walked without recursion to a
// fixed depth and number of parts, and only so much text is decoded; what was left out is said in
// problems.
namespace Mime {

struct Limits {
    int maxDepth = 24;                       // nested parts (multipart within multipart, forwarded mails)
    int maxParts = 500;                      // parts looked at in all
    qsizetype maxTextChars = 256 * 1024;     // text kept from the body, in all
    qsizetype maxHeaderBytes = 256 * 1024;   // of each header block
};

struct Message {
    QString fromName;    // the display name, decoded; may be empty
    QString fromAddress; // as written, without the angle brackets
    QString subject;
    QDateTime date;      // invalid when missing or unreadable
    // The text to read the request from: the plain text where there is one, an HTML-only mail as
    // text, a forwarded mail's text after the forwarding note; the quoted lines of a reply left out.
    QString body;
    // A forwarded mail inside (a part of its own or the "Messaggio inoltrato" lines): its sender,
    // who is the customer rather than whoever forwarded it.
    QString forwardedFromName;
    QString forwardedFromAddress;
    QStringList problems; // Italian sentences: what could not be read or was left out
    bool truncated = false;
};

Message read(QByteArrayView raw, const Limits& limits = {});

// The pieces, for the readers that need them on their own.
QString decodeHeader(QByteArrayView value);                       // RFC 2047 encoded words, raw 8-bit bytes
QString decodeText(QByteArrayView bytes, QByteArrayView charset); // unknown or empty charsets: UTF-8 or Windows-1252
QByteArray decodeQuotedPrintable(QByteArrayView encoded);
QByteArray decodeBase64(QByteArrayView encoded); // blanks and stray characters skipped, padding optional
QString htmlToText(QStringView html, qsizetype maxChars = 256 * 1024);
// The text without a reply's quoted lines ("> …") and the line that introduces them
// ("Il giorno … ha scritto:", "On … wrote:", wrapped over two lines at most).
QString withoutQuotedReply(QStringView text);

} // namespace Mime
