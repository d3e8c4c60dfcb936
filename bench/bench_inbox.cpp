// Reading one booking request: its text alone (a WhatsApp message), and a whole mail (MIME, a
// multipart with an HTML alternative and a quoted reply) with its text. Each is timed over many
// requests and given per request, against the raw read of the archive in the same run as every row is.
// Usage: bench_inbox FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "inbox/Mime.h"
#include "inbox/RequestText.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const double raw = rawReadMs(Archivio::pathIn(folder));

    const QString message = QString::fromUtf8(
        "Buonasera! Vorremmo prenotare per sabato 14 marzo alle 8 di sera, siamo 2 adulti e 2 bambini. "
        "Serve un seggiolone e uno di noi è celiaco.\nGrazie mille\nMaria De Luca\n+39 333 1234567");
    const Settings::All settings = Settings::defaults();
    const RequestText::Context context{QDate(2026, 3, 10), QDate(2026, 3, 10), QStringLiteral("Maria"), {}, &settings};
    const int requests = 1000;
    // The first read in a thread compiles the readers' patterns; every later one reuses them.
    QElapsedTimer first;
    first.start();
    const RequestText::Request sample = RequestText::read(message, context);
    const double firstMs = first.nsecsElapsed() / 1e6;
    const int fields = RequestText::FieldCount - int(sample.missing().size());
    int found = 0;
    const double textMs = bestOf(5, [&] {
        found = 0;
        for (int i = 0; i < requests; ++i)
            found += int(RequestText::read(message, context).missing().isEmpty());
    });
    report("inbox-request-text", "one request's text read (per request)", n, textMs / requests, raw, -1,
           QStringLiteral("%1 µs a request, %2 of 7 fields found (no e-mail in it); the first read in a thread %3 ms")
               .arg(textMs * 1000 / requests, 0, 'f', 1)
               .arg(fields)
               .arg(firstMs, 0, 'f', 1));

    const QByteArray html = "<html><body><p>" + message.toHtmlEscaped().toUtf8().replace("\n", "<br>") +
                            "</p><blockquote>Gentile cliente, grazie</blockquote></body></html>";
    const QByteArray mail =
        "From: =?UTF-8?Q?Maria_De_Luca?= <maria@example.com>\r\nSubject: =?UTF-8?Q?Prenotazione_sabato?=\r\n"
        "Date: Tue, 10 Mar 2026 18:42:07 +0100\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n"
        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
        message.toUtf8().replace("\n", "\r\n").replace("\xc3\xa8", "=C3=A8") +
        "\r\n\r\nIl giorno lun 9 mar 2026 Da Gino ha scritto:\r\n> Gentile cliente, grazie\r\n--b1\r\n"
        "Content-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n--b1--\r\n";
    const double mailMs = bestOf(5, [&] {
        found = 0;
        for (int i = 0; i < requests; ++i) {
            const Mime::Message m = Mime::read(mail);
            RequestText::Context c = context;
            c.senderName = m.fromName;
            c.senderAddress = m.fromAddress;
            found += int(RequestText::read(m.body, c).missing().isEmpty());
        }
    });
    report("inbox-request-mail", "one request's mail decoded and read (per request)", n, mailMs / requests, raw, -1,
           QStringLiteral("%1 µs a request, %2 bytes; %3 of %4 with every field")
               .arg(mailMs * 1000 / requests, 0, 'f', 1)
               .arg(mail.size())
               .arg(found)
               .arg(requests));
    return 0;
}
