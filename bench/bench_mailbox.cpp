// The mailbox's first check over loopback: a Dovecot started here (as the tests start it) with a
// Maildir of 10,000 booking mails, read whole into requests stored in a fresh store; then a later
// check that finds ten new mails among them. Against the raw read of the archive in the same run, as
// every row is.
// Usage: bench_mailbox FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "../tests/inbox/Dovecot.h"

#include "archive/Archivio.h"
#include "inbox/MailboxCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {
QByteArray mail(int n) {
    const QByteArray i = QByteArray::number(n);
    return "Return-Path: <cliente" + i + "@example.com>\r\nFrom: Cliente " + i + " <cliente" + i +
           "@example.com>\r\nTo: prenotazioni@dagino.example\r\nSubject: Prenotazione " + i +
           "\r\nMessage-ID: <bench" + i + "@example.com>\r\nDate: Tue, 10 Mar 2026 18:42:07 +0100\r\n"
           "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
           "Buonasera,\r\nvorrei prenotare un tavolo per " + QByteArray::number(2 + n % 6) +
           " sabato alle 20:30.\r\nUno di noi \xc3\xa8 celiaco, avete un seggiolone?\r\n\r\nGrazie,\r\nCliente " + i +
           "\r\n+39 333 " + QByteArray::number(1000000 + n) + "\r\n" + QByteArray(1200, 'x') + "\r\n";
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const double raw = rawReadMs(Archivio::pathIn(folder));

    const int mails = 10000;
    Dovecot server;
    for (int i = 0; i < mails; ++i)
        server.addMail(mail(i));
    if (!server.ready() || !server.start()) {
        std::printf("# note: bench_mailbox: no Dovecot could be started here (install dovecot-imapd)\n");
        return 0;
    }
    QTemporaryDir data;
    MailboxCheck::Options options;
    options.account = server.account();
    QElapsedTimer first;
    first.start();
    const MailboxCheck::Report r = MailboxCheck::run(options, QString::fromLatin1(Dovecot::Password), data.path());
    const double firstMs = first.nsecsElapsed() / 1e6;
    report("mailbox-first-check", "a mailbox's first check, 10,000 mails (IMAP over TLS, loopback)", n, firstMs, raw,
           peakRssMb(),
           QStringLiteral("%1 requests stored, %2 mails read%3").arg(r.newRequests).arg(r.mailsRead).arg(r.ok ? QString() : QStringLiteral(": ") + r.status));

    for (int i = 0; i < 10; ++i)
        server.addMail(mail(mails + i));
    QElapsedTimer later;
    later.start();
    const MailboxCheck::Report again = MailboxCheck::run(options, QString::fromLatin1(Dovecot::Password), data.path());
    report("mailbox-later-check", "a later check of it, 10 new mails", n, later.nsecsElapsed() / 1e6, raw, -1,
           QStringLiteral("%1 requests stored, %2 mails read").arg(again.newRequests).arg(again.mailsRead));
    return 0;
}
