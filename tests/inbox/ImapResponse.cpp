// The server's responses read into their parts, in any pieces, within bounds: literals kept or read
// past, lines and nesting capped, anything that is not IMAP refused with a sentence.
#include "inbox/ImapClient.h"
#include "inbox/ImapResponse.h"

#include <QTest>
#include <QTimeZone>

using Imap::Reader;
using Imap::Response;
using Imap::Value;

namespace {

// Eight responses, several with a trap: the 10 bytes of "Ciao\r\n(tu)" hold a line end and
// brackets that are data, the day in " 7-Mar-2026" is padded with a space, an atom has spaces and
// brackets inside its square ones, and the last line ends like a literal without being one.
const QByteArray kConversation =
    "* OK [CAPABILITY IMAP4rev1 SASL-IR AUTH=PLAIN] Pronto.\r\n"
    "* 3 EXISTS\r\n"
    "* OK [UIDVALIDITY 3857529045] UIDs valid\r\n"
    "* SEARCH 4 9 12\r\n"
    "* 2 FETCH (UID 9 RFC822.SIZE 11 INTERNALDATE \" 7-Mar-2026 18:42:07 +0100\" BODY[] {10}\r\nCiao\r\n(tu) FLAGS (\\Seen NIL))\r\n"
    "* 3 FETCH (BODY[HEADER.FIELDS (FROM)] {5}\r\nabcde \"a \\\"b\\\" c\" NIL)\r\n"
    "+ Pronto per il seguito\r\n"
    "m4 OK [READ-ONLY] Fatto {5}\r\n";

// Takes out every response that is complete so far. An empty next() means either that more bytes
// are needed or that the reader has failed, so callers check failed() themselves.
QList<Response> readAll(Reader& reader) {
    QList<Response> out;
    while (std::optional<Response> r = reader.next())
        out.append(*r);
    return out;
}

} // namespace

// Feeds bytes straight to the Reader, with no socket or server, and checks the small helpers that
// build commands.
class ImapResponse : public QObject {
    Q_OBJECT

private slots:
    // The same responses whether the bytes come whole or one at a time.
    void conversationInAnyPieces() {
        // Whole, byte by byte, and in sevens, which cut through words, line ends and literals at
        // changing points.
        for (qsizetype piece : {kConversation.size(), qsizetype(1), qsizetype(7)}) {
            Reader reader;
            QList<Response> got;
            for (qsizetype i = 0; i < kConversation.size(); i += piece) {
                // The last piece may be shorter, and sliced() must not be asked for bytes beyond
                // the end.
                reader.feed(QByteArrayView(kConversation).sliced(i, std::min(piece, kConversation.size() - i)));
                got += readAll(reader);
            }
            QVERIFY2(!reader.failed(), qPrintable(reader.error()));
            QCOMPARE(got.size(), 8);
            QCOMPARE(got[0].status, QByteArray("OK"));
            QCOMPARE(got[0].codeName(), QByteArray("CAPABILITY"));
            // The code is split at its first space: the name before it, everything after it as the
            // argument.
            QCOMPARE(got[0].codeArgument(), QByteArray("IMAP4rev1 SASL-IR AUTH=PLAIN"));
            QCOMPARE(got[0].text, QByteArray("Pronto."));
            QCOMPARE(got[1].number, qint64(3));
            QCOMPARE(got[1].name, QByteArray("EXISTS"));
            QCOMPARE(got[2].codeArgument(), QByteArray("3857529045"));
            QCOMPARE(got[3].name, QByteArray("SEARCH"));
            QCOMPARE(got[3].values.size(), 3);
            QCOMPARE(got[3].values[2].number(), std::optional<qint64>(12));

            const Response& fetch = got[4];
            QCOMPARE(fetch.number, qint64(2));
            QCOMPARE(fetch.name, QByteArray("FETCH"));
            QCOMPARE(fetch.values.size(), 1);
            const QList<Value>& items = fetch.values[0].items;
            // Five names, each followed by its value, so values sit at the odd indexes; the FLAGS
            // list counts as one item.
            QCOMPARE(items.size(), 10);
            // Names match whatever their case: the server wrote BODY[].
            QVERIFY(items[6].isAtom("body[]"));
            QCOMPARE(items[7].bytes, QByteArray("Ciao\r\n(tu)"));
            QCOMPARE(items[7].literalSize, qint64(10));
            QCOMPARE(items[9].kind, Value::Kind::List);
            QCOMPARE(items[9].items[0].bytes, QByteArray("\\Seen"));
            QCOMPARE(items[9].items[1].kind, Value::Kind::Nil);
            // The padded day is accepted, and +0100 becomes an offset of 3600 seconds.
            QCOMPARE(Imap::internalDate(items[5].bytes),
                     QDateTime(QDate(2026, 3, 7), QTime(18, 42, 7), QTimeZone(3600)));

            const QList<Value>& header = got[5].values[0].items;
            // Inside square brackets, spaces and round brackets do not end the atom.
            QCOMPARE(header[0].bytes, QByteArray("BODY[HEADER.FIELDS (FROM)]"));
            QCOMPARE(header[1].bytes, QByteArray("abcde"));
            // The backslashes that protected the inner quotes are gone from the value.
            QCOMPARE(header[2].bytes, QByteArray("a \"b\" c"));
            QCOMPARE(header[3].kind, Value::Kind::Nil);

            QCOMPARE(got[6].kind, Response::Kind::Continuation);
            QCOMPARE(got[6].text, QByteArray("Pronto per il seguito"));
            // A status response's words are words, even when they end like a literal.
            QCOMPARE(got[7].kind, Response::Kind::Tagged);
            QCOMPARE(got[7].tag, QByteArray("m4"));
            QCOMPARE(got[7].code, QByteArray("READ-ONLY"));
            QCOMPARE(got[7].text, QByteArray("Fatto {5}"));
            // Nothing is left over, whatever the size of the pieces.
            QCOMPARE(reader.pending(), qsizetype(0));
        }
    }

    // A literal over the limit is read past as it arrives: its size is kept, its bytes never held,
    // and the response around it and the next one read on.
    void literalOverTheLimitIsReadPast() {
        Imap::Limits limits;
        // 65536 bytes, against a literal of 20 << 20, or 20971520.
        limits.maxLiteralBytes = 64 * 1024;
        Reader reader(limits);
        const qint64 size = 20 << 20;
        reader.feed("* 1 FETCH (UID 7 BODY[] {" + QByteArray::number(size) + "}\r\n");
        // The literal is still owed, so there is no response yet, which is not a failure.
        QVERIFY(!reader.next());
        const QByteArray piece(64 * 1024, 'x');
        qsizetype most = 0;
        // 20971520 / 65536 is exactly 320 pieces. A size that did not divide evenly would send
        // extra x's, and they would be read as part of the line after the literal.
        for (qint64 sent = 0; sent < size; sent += piece.size()) {
            reader.feed(piece);
            QVERIFY(!reader.next());
            most = std::max(most, reader.pending());
        }
        QCOMPARE(reader.keptLiteralBytes(), qint64(0));
        // The reader may hold the piece just fed, but must not pile pieces up.
        QVERIFY(most <= piece.size());
        reader.feed(" RFC822.SIZE 99)\r\nm1 OK fatto\r\n");
        const QList<Response> got = readAll(reader);
        QVERIFY2(!reader.failed(), qPrintable(reader.error()));
        QCOMPARE(got.size(), 2);
        const QList<Value>& items = got[0].values[0].items;
        // The value keeps its place in the list, marked as dropped, with the announced size and no
        // bytes; the items after it do not shift.
        QCOMPARE(items[3].dropped, true);
        QCOMPARE(items[3].literalSize, size);
        QVERIFY(items[3].bytes.isEmpty());
        QCOMPARE(items[5].number(), std::optional<qint64>(99));
        QCOMPARE(got[1].status, QByteArray("OK"));
    }

    // Whatever is not IMAP stops the reader with a sentence, and it takes nothing more.
    void garbage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("not IMAP") << QByteArray("HTTP/1.1 400 Bad Request\r\n") << QStringLiteral("una riga che non è una risposta IMAP");
        QTest::newRow("empty line") << QByteArray("\r\n") << QStringLiteral("una riga vuota");
        // FETCH is not an outcome such as OK, so the tagged line is refused.
        QTest::newRow("tagged without outcome") << QByteArray("m1 FETCH 3\r\n") << QStringLiteral("una risposta a un comando senza esito");
        QTest::newRow("open list") << QByteArray("* 1 FETCH (UID 1\r\n") << QStringLiteral("una parentesi aperta non è mai chiusa");
        QTest::newRow("stray close") << QByteArray("* 1 FETCH UID 1)\r\n") << QStringLiteral("una parentesi chiusa senza la sua aperta");
        // The closing bracket is swallowed by the open string, so the complaint is about the
        // quotes.
        QTest::newRow("open string") << QByteArray("* 1 FETCH (X \"abc)\r\n") << QStringLiteral("una stringa tra virgolette non è mai chiusa");
        QTest::newRow("bad literal") << QByteArray("* 1 FETCH (BODY[] {12a}\r\n") << QStringLiteral("un blocco {n} senza una dimensione valida");
        // The length is given because a QByteArray built from a plain C string would stop at the
        // null byte and lose the very thing being tested.
        QTest::newRow("nul") << QByteArray("* OK a\0b\r\n", 10) << QStringLiteral("un byte nullo in una riga");
        QTest::newRow("bare star") << QByteArray("*\r\n") << QStringLiteral("una risposta senza contenuto");
        // Twenty levels, properly closed: depth alone is what gets it refused.
        QTest::newRow("too deep") << QByteArray("* 1 FETCH " + QByteArray(20, '(') + QByteArray(20, ')') + "\r\n")
                                  << QStringLiteral("liste annidate oltre 16 livelli");
        // 5 << 20 digits and no line end: the cap of 4194304 bytes must act while the line is
        // still arriving, not once it is complete.
        QTest::newRow("line too long") << QByteArray("* SEARCH " + QByteArray(5 << 20, '1'))
                                       << QStringLiteral("una riga di oltre 4194304 byte");
        QTest::newRow("unclosed code") << QByteArray("* OK [UIDVALIDITY 3\r\n") << QStringLiteral("un codice tra parentesi quadre mai chiuso");
    }
    void garbage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        Reader reader;
        reader.feed(bytes);
        QVERIFY(!reader.next());
        QVERIFY(reader.failed());
        QCOMPARE(reader.error(), error);
        // A perfectly good line after the failure yields nothing and is not kept either: the error
        // is final for this reader.
        reader.feed("* OK fine\r\n");
        QVERIFY(!reader.next());
        QCOMPARE(reader.pending(), qsizetype(0));
    }

    void commandPieces() {
        QCOMPARE(Imap::quoted("Sal e pepe \"42\" \\"), std::optional<QByteArray>("\"Sal e pepe \\\"42\\\" \\\\\""));
        // A line end inside a quoted string would split the command in two, so there is no quoted
        // form for it, and none for bytes outside ASCII.
        QCOMPARE(Imap::quoted("riga\r\naltra"), std::nullopt);
        QCOMPARE(Imap::quoted("caff\xc3\xa8"), std::nullopt);
        // Runs of consecutive numbers become ranges: 1, 2, 3, 4 gives 1:4, 7 stays alone, and 9 to
        // 12 gives 9:12. The input here is ascending.
        QCOMPARE(Imap::sequenceSet({1, 2, 3, 4, 7, 9, 10, 11, 12}), QByteArray("1:4,7,9:12"));
        QCOMPARE(Imap::sequenceSet({5}), QByteArray("5"));
        QCOMPARE(Imap::folderName(QStringLiteral("INBOX")), QByteArray("INBOX"));
        // Folder names use IMAP's modified UTF-7: "à" is 00E0 in UTF-16, in base64 AOA, written
        // &AOA-. A plain "&" becomes "&-", since it would otherwise open such a block.
        QCOMPARE(Imap::folderName(QStringLiteral("Già lette & altro")), QByteArray("Gi&AOA- lette &- altro"));
        QCOMPARE(Imap::folderName(QStringLiteral("日本語")), QByteArray("&ZeVnLIqe-"));
        QCOMPARE(Imap::internalDate("17-Jul-1996 02:44:25 -0700"),
                 QDateTime(QDate(1996, 7, 17), QTime(2, 44, 25), QTimeZone(-7 * 3600)));
        // An unknown month gives an invalid date rather than a guessed one.
        QVERIFY(!Imap::internalDate("17-Jux-1996 02:44:25 -0700").isValid());
        QVERIFY(!Imap::internalDate("garbage").isValid());
    }
};

// The tests need no window, so a QCoreApplication is enough; the moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ImapResponse)
#include "ImapResponse.moc"
