// Mails as the server gives them, written by hand under tests/data/inbox: who sent them, their subject
// and date, and the one text a request is read from. Deep, huge and broken mails are made here: each
// must give a clear result in bounded memory, never a crash.
#include "inbox/Mime.h"

#include <QFile>
#include <QTest>

namespace {
// Test data is found through the TESTDATA environment variable, so the program must be started
// with it set to the directory that holds inbox/. Without it the path becomes /inbox/ plus the
// name, and the first row stops in the qFatal below.
QByteArray fixture(const char* name) {
    QFile f(qEnvironmentVariable("TESTDATA") + QStringLiteral("/inbox/") + QString::fromUtf8(name));
    // qFatal ends the whole program instead of failing one row. Returning an empty array here
    // would hand Mime::read a mail it accepts, as oddInput shows, and the mistake would surface as
    // a puzzling field mismatch.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}
// A plain function, not the language's prefix: the parentheses matter, because u8"..." without
// them is a UTF-8 literal and no longer a QString. It is needed wherever an expected text has
// accents or curly quotes.
QString u8(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Qt Test finds the private slots by name through the meta-object: a slot called X_data fills the
// rows and X then runs once for each of them. Renaming one of a pair without the other breaks the
// link. As the class with Q_OBJECT lives in a .cpp, the .moc file must be included after it.
class MimeTest : public QObject {
    Q_OBJECT
private slots:
    // Values are streamed in the order the columns are added and must have the column's type, so a
    // new column needs a value at the same place in each row. An empty date stands for a date that
    // could not be read, and "forwarded" holds name and address joined as the test below joins
    // them.
    void fixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<QString>("fromAddress");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("forwarded");
        QTest::addColumn<QStringList>("problems");
        // The comma belongs to the name here, so it must not be taken as the end of one address
        // and the start of another.
        QTest::newRow("plain") << "plain.eml" << "Verdi, Giulia" << "giulia.verdi@example.com" << "Prenotazione sabato"
                               << "2026-03-10T18:42:07+01:00"
                               << u8("Buonasera,\nvorrei prenotare un tavolo per 4 sabato alle 20:30.\nUno di noi è "
                                     "celiaco.\n\nGrazie,\nGiulia Verdi")
                               << "" << QStringList();
        QTest::newRow("html only") << "html-only.eml" << "Marco Neri" << "marco.neri@example.org" << "Tavolo"
                                   << "2026-03-11T09:15:00Z"
                                   << u8("Buongiorno,\n\nsiamo in 6 per venerdì 13 alle 21:00.\nServe un seggiolone & un "
                                         "tavolo all'aperto.\n\nMarco Neri")
                                   << "" << QStringList();
        QTest::newRow("quoted-printable") << "quoted-printable.eml" << u8("Nicolò Ferrè") << "nicolo@example.it"
                                          << u8("Prenotazione per giovedì") << "2026-03-12T12:00:00+01:00"
                                          << u8("Salve, vorrei prenotare per giovedì alle 20 per 2 persone, se possibile "
                                                "vicino alla finestra. Il prezzo = 30 € va bene.\nNicolò")
                                          << "" << QStringList();
        QTest::newRow("base64") << "base64.eml" << "Luca Bianchi" << "luca@example.com" << "Prenotazione domani"
                                << "2026-03-10T20:01:00+01:00"
                                << u8("Ciao, siamo in 3 domani alle 13.\nÈ il compleanno di Sara!\nLuca Bianchi") << ""
                                << QStringList();
        QTest::newRow("windows-1252") << "windows-1252.eml" << "Anna Rossi" << "anna@example.net" << "Cena"
                                      << "2026-03-10T10:00:00+01:00"
                                      << u8("Per giovedì sera, 2 persone alle 20. L’anticipo di 20 € va bene.") << ""
                                      << QStringList();
        QTest::newRow("iso-8859-15") << "iso-8859-15.eml" << "Paolo" << "paolo@example.net" << u8("Caffè e dolce €")
                                     << "2026-03-10T10:00:00+01:00" << u8("Tavolo per 5 venerdì alle 21, menù da 40 €.")
                                     << "" << QStringList();
        // Of the two forms of the same text only one may reach the body; reading both would give
        // the request twice.
        QTest::newRow("alternative: the plain text") << "multipart-alternative.eml" << "Sara Conti" << "sara@example.com"
                                                     << "Prenotazione" << "2026-03-13T08:00:00+01:00"
                                                     << "Tavolo per 2 il 20 marzo alle 20:00.\nSara" << "" << QStringList();
        // Leaving an attachment out is normal and is not reported: the list of problems stays
        // empty.
        QTest::newRow("mixed: attachments left out")
            << "multipart-mixed.eml" << "Studio Bassi" << "segreteria@studiobassi.example" << "Cena aziendale"
            << "2026-03-16T11:30:00+01:00"
            << u8("Cena aziendale per 14 persone il 27/03 alle 20:30, menù in allegato.\nLaura Bassi") << ""
            << QStringList();
        // The cover note and the forwarded text both land in the body, split by a blank line. The
        // sender stays the one who forwarded; the writer of the inner mail goes to the separate
        // forwarded fields, so that the customer is not confused with the forwarder.
        QTest::newRow("forwarded as a part") << "forwarded.eml" << "Gino" << "gino@dagino.example" << "I: Prenotazione"
                                             << "2026-03-17T09:00:00+01:00"
                                             << "Ti giro questa.\n\nSiamo in 4 per sabato alle 20, grazie. Paola"
                                             << "Paola Verdi <paola@example.net>" << QStringList();
        // Here the forwarded mail is part of the text itself, and its author must still come out
        // in the forwarded fields while the lines that introduce it stay out of the body.
        QTest::newRow("forwarded inline") << "forwarded-inline.eml" << "Gino" << "gino@dagino.example" << "Fwd: tavolo"
                                          << "2026-03-17T09:05:00+01:00" << "Un tavolo per 2 domani alle 21?\nCarlo"
                                          << "Carlo Bruni <carlo@example.com>" << QStringList();
        QTest::newRow("reply: the quote left out")
            << "reply.eml" << "Giulia Verdi" << "giulia.verdi@example.com" << "Re: Prenotazione sabato"
            << "2026-03-11T08:00:00+01:00" << "Perfetto, allora facciamo alle 21 invece che alle 20:30." << ""
            << QStringList();
        // Each damaged piece degrades on its own: the address without a domain is kept, the
        // encoded word that never closes stays as written, the date is empty, and the text is
        // still read. The problems are compared as a list, so their order counts: first the
        // charset, then the damaged part.
        QTest::newRow("malformed") << "malformed.eml" << "" << "nobody" << "qapla =?utf-8?Q?broken" << ""
                                   << u8("Tavolo per 2 stasera alle 20 è tutto") << ""
                                   << QStringList{u8("Il testo dichiara un set di caratteri sconosciuto "
                                                     "(«x-no-such-charset»): è stato letto come UTF-8 o Windows-1252."),
                                                  u8("Una parte del messaggio è danneggiata e non è stata letta.")};
    }
    void fixtures() {
        QFETCH(QString, file);
        QFETCH(QString, fromName);
        QFETCH(QString, fromAddress);
        QFETCH(QString, subject);
        QFETCH(QString, date);
        QFETCH(QString, body);
        QFETCH(QString, forwarded);
        QFETCH(QStringList, problems);
        const Mime::Message m = Mime::read(fixture(file.toUtf8().constData()));
        QCOMPARE(m.fromName, fromName);
        QCOMPARE(m.fromAddress, fromAddress);
        QCOMPARE(m.subject, subject);
        // Qt::ISODate prints the offset, so this also checks that the mail's own offset survives:
        // 18:42:07+01:00 must not come back converted to UTC or to the zone of the machine running
        // the test.
        QCOMPARE(m.date.isValid() ? m.date.toString(Qt::ISODate) : QString(), date);
        QCOMPARE(m.body, body);
        // The address decides whether there was a forwarded sender: a name found without an
        // address compares as an empty string.
        const QString fw = m.forwardedFromAddress.isEmpty() ? QString()
                                                             : m.forwardedFromName + " <" + m.forwardedFromAddress + ">";
        QCOMPARE(fw, forwarded);
        QCOMPARE(m.problems, problems);
        QVERIFY(!m.truncated);
    }

    void encodedWords_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("q, underscores") << QByteArray("=?UTF-8?Q?Tavolo_per_sabato?=") << "Tavolo per sabato";
        // The line break and space between two encoded words are dropped, which gives "Caf" + "é"
        // = "Café". In the next row the spaces stay, because they stand between an encoded word
        // and plain text.
        QTest::newRow("adjacent words joined") << QByteArray("=?utf-8?q?Caf?=\r\n =?utf-8?q?=C3=A9?=") << u8("Café");
        QTest::newRow("latin-1 word and plain text") << QByteArray("Re: =?ISO-8859-1?Q?Caff=E8?= domani")
                                                     << u8("Re: Caffè domani");
        QTest::newRow("language suffix") << QByteArray("=?UTF-8*it?B?UGl6emE=?=") << "Pizza";
        QTest::newRow("raw utf-8 bytes") << QByteArray("Prenotazione gioved\xc3\xac") << u8("Prenotazione giovedì");
        // A lone 0xEC at the end is not valid UTF-8, so the whole value is read as Windows-1252,
        // where it is ì. The row above has the same letter as the two bytes C3 AC, which are valid
        // UTF-8 and must be tried first.
        QTest::newRow("raw windows-1252 bytes") << QByteArray("Prenotazione gioved\xec") << u8("Prenotazione giovedì");
        QTest::newRow("unknown encoding letter kept") << QByteArray("=?utf-8?X?abc?=") << "=?utf-8?X?abc?=";
    }
    void encodedWords() {
        QFETCH(QByteArray, raw);
        QFETCH(QString, text);
        QCOMPARE(Mime::decodeHeader(raw), text);
    }

    // The same byte gives different letters by charset: 0xA4 is ¤ in ISO-8859-1 and € in
    // ISO-8859-15. With no usable name the order is UTF-8 first and then Windows-1252, as the last
    // three rows check.
    void charsets_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("\xe2\x82\xac \xc3\xa8") << QByteArray("UTF-8") << u8("€ è");
        QTest::newRow("iso-8859-1") << QByteArray("\xe8 \xa4") << QByteArray("iso-8859-1") << u8("è ¤");
        // 0x80, 0x93 and 0x94 are control codes in true ISO-8859-1, so a mail labelled that way is
        // decoded as Windows-1252. The two agree on the printable characters, which is why the row
        // above still gives è and ¤.
        QTest::newRow("iso-8859-1 written by Windows") << QByteArray("\x80 \x93ok\x94") << QByteArray("ISO-8859-1")
                                                       << u8("€ “ok”");
        // The name comes with its quotes, as a header parameter may carry them, and they must not
        // make the charset unknown.
        QTest::newRow("iso-8859-15") << QByteArray("\xa4 \xbd \xe8") << QByteArray("\"iso-8859-15\"") << u8("€ œ è");
        QTest::newRow("windows-1252") << QByteArray("\x80\x92\xe0") << QByteArray("windows-1252") << u8("€’à");
        QTest::newRow("none, utf-8") << QByteArray("\xc3\xa0") << QByteArray() << u8("à");
        QTest::newRow("none, not utf-8") << QByteArray("\xe0") << QByteArray() << u8("à");
        QTest::newRow("nonsense name") << QByteArray("\xe0") << QByteArray("\x01\xff??") << u8("à");
    }
    void charsets() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, charset);
        QFETCH(QString, text);
        QCOMPARE(Mime::decodeText(bytes, charset), text);
    }

    void transferEncodings() {
        // =3D becomes "=", and "=" before CRLF or a bare LF joins the lines, so b, c and d end up
        // together. =ZZ is no hex pair and =4 is cut short: both stay as written, so no text is
        // lost.
        QCOMPARE(Mime::decodeQuotedPrintable("a=3Db=\r\nc=\nd =ZZ e=4"), QByteArray("a=bcd =ZZ e=4"));
        // The line break is skipped and the missing padding is forgiven: UGl6 gives "Piz" and the
        // three characters left give "za".
        QCOMPARE(Mime::decodeBase64("UGl6\r\nemE"), QByteArray("Pizza"));
        // Decoding ends at the padding. The letters of "trailing" are all valid base64, so without
        // that stop they would add garbage bytes.
        QCOMPARE(Mime::decodeBase64("UGl6emE=trailing"), QByteArray("Pizza"));
    }

    // A tree 10,000 parts deep, of multiparts and of forwarded mails: the first text is read, the rest
    // is said to be left out, and nothing recurses.
    void deepNesting_data() {
        QTest::addColumn<bool>("forwards");
        QTest::newRow("multipart") << false;
        QTest::newRow("forwarded mails") << true;
    }
    void deepNesting() {
        QFETCH(bool, forwards);
        QByteArray inner = "Content-Type: text/plain\n\nin fondo\n";
        // Built from the inside out, each turn wrapping the text so far in one more level. Every
        // multipart gets its own boundary, so an outer level cannot mistake an inner delimiter
        // line for its own.
        for (int i = 0; i < 10000; ++i) {
            const QByteArray b = "b" + QByteArray::number(i);
            inner = forwards ? "Content-Type: message/rfc822\n\n" + inner
                             : "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + inner + "\n--" + b +
                                   "--\n";
        }
        // The readable text stands before the deep part, so a reader that gives up on the whole
        // mail at the depth limit would fail the body check below.
        const QByteArray mail = "From: a@example.com\nContent-Type: multipart/mixed; boundary=top\n\n--top\n"
                                "Content-Type: text/plain\n\nTavolo per 2\n--top\n" +
                                inner + "\n--top--\n";
        const Mime::Message m = Mime::read(mail);
        QCOMPARE(m.body, QStringLiteral("Tavolo per 2"));
        // Exactly one message is expected, however many levels lie beyond the limit. The 24 in it
        // follows the reader's limit, and the same holds for the 500 in manyParts.
        QCOMPARE(m.problems, QStringList{u8("Il messaggio ha più di 24 livelli di parti una dentro l'altra: le più "
                                            "interne non sono state lette.")});
    }

    // There is no closing delimiter: each part ends where the next begins. With 2,000 parts the
    // limit of 500 is passed four times over, and the parts that were read are joined by blank
    // lines.
    void manyParts() {
        QByteArray mail = "Content-Type: multipart/mixed; boundary=x\n\n";
        for (int i = 0; i < 2000; ++i)
            mail += "--x\nContent-Type: text/plain\n\nparte " + QByteArray::number(i) + "\n";
        const Mime::Message m = Mime::read(mail);
        QVERIFY(m.body.startsWith(u"parte 0\n\nparte 1\n\n"));
        QVERIFY(!m.body.contains(u"parte 1999"));
        QCOMPARE(m.problems, QStringList{u8("Il messaggio ha più di 500 parti: le altre non sono state lette.")});
    }

    // 100 MB: an attachment beside the text, and a text that long on its own.
    void huge() {
        const qsizetype size = 100 * 1024 * 1024;
        // 76 characters and CRLF is the longest line MIME allows for base64, and "A" is valid both
        // as base64 and as plain text, so one buffer serves both halves of the test.
        QByteArray line(76, 'A');
        line += "\r\n";
        QByteArray attachment;
        attachment.reserve(size);
        while (attachment.size() < size)
            attachment += line;
        const QByteArray withAttachment = "From: Rita <rita@example.com>\r\nContent-Type: multipart/mixed; boundary=z\r\n\r\n"
                                          "--z\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nTavolo per 4 sabato\r\n"
                                          "--z\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: "
                                          "base64\r\n\r\n" +
                                          attachment + "--z--\r\n";
        const Mime::Message a = Mime::read(withAttachment);
        QCOMPARE(a.body, QStringLiteral("Tavolo per 4 sabato"));
        QVERIFY(a.problems.isEmpty());

        const QByteArray longText = "Content-Type: text/plain\r\n\r\n" + attachment;
        // longText already holds its own copy, so the source buffer is given back before the
        // second read instead of adding another 100 MB to the peak.
        attachment.clear();
        attachment.squeeze();
        const Mime::Message b = Mime::read(longText);
        QVERIFY(b.truncated);
        // size() counts UTF-16 units, one for each of these letters. The upper bound of 262,144 is
        // the cap on the text; the lower one of 261,120 catches a reader that stops much too
        // early.
        QVERIFY(b.body.size() <= 256 * 1024 && b.body.size() > 255 * 1024);
        QCOMPARE(b.problems, QStringList{u8("Il messaggio è molto lungo: è stata letta solo la prima parte del testo.")});
    }

    void html() {
        // The ">" inside the quoted href must not close the tag, or y"> would leak into the text.
        // 8364 and hexadecimal 20AC are the same code point, €. An unknown entity stays as
        // written.
        QCOMPARE(Mime::htmlToText(u"<p>Ciao<br/>a&nbsp;tutti &#8364; &#x20AC; &bogus; <a href=\"x>y\">link</a></p>"),
                 u8("Ciao\na tutti € € &bogus; link"));
        // htmlToText keeps a quotation and marks it with "> " as plain-text mails do.
        QCOMPARE(Mime::htmlToText(u"<div>Per 2 domani</div><blockquote>Gentile cliente</blockquote>"),
                 QStringLiteral("Per 2 domani\n\n> Gentile cliente"));
        // A tag cut off by the end of the input is dropped. In the next line a script that never
        // closes takes everything after it, so the result is empty rather than code shown as text.
        QCOMPARE(Mime::htmlToText(u"<p>unclosed <b"), QStringLiteral("unclosed"));
        QCOMPARE(Mime::htmlToText(u"<script>never ends"), QString());
    }

    void oddInput() {
        // QByteArray(1000, '\0') uses the size constructor because a string literal would end at
        // its first NUL.
        for (const QByteArray& odd : {QByteArray(), QByteArray("\n"), QByteArray("\r\n\r\n"), QByteArray(":"),
                                      QByteArray("Content-Type: multipart/mixed\n\nno boundary"),
                                      QByteArray("Content-Type: multipart/mixed; boundary=\"\"\n\n--\n"),
                                      QByteArray("Content-Type: message/rfc822\n\n"), QByteArray(1000, '\0'),
                                      QByteArray("Subject: =?=?=?=?\n\n=?")}) {
            const Mime::Message m = Mime::read(odd);
            // The point is that read returns at all; the bound only makes sure that the output
            // does not grow out of proportion, the longest input being 1,000 bytes.
            QVERIFY(m.body.size() < 2000);
        }
    }
};

// Defines main without creating an application object, so these tests must not rely on an event
// loop.
QTEST_APPLESS_MAIN(MimeTest)
#include "Mime.moc"
