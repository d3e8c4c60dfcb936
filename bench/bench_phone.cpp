// The phone rings: the caller found in the archive, with no customer index (one pass over the file,
// shared among threads) and with it, a known number and one nobody has; and from the RING line
// written on a socket of 127.0.0.1 to the caller found, through the call monitor's client. Each
// against the raw read of the archive in the same run.
// Usage: bench_phone FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "customers/CustomerIndex.h"
#include "phone/CallMonitor.h"
#include "phone/CallerLookup.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <thread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    if (n == 0)
        return 1;
    const double raw = rawReadMs(Archivio::pathIn(folder));
    const QDate today(2026, 12, 15); // the generator's
    // The last card's number, as the router would give it.
    const QString known = Archivio::readAt(folder, n).get(Campo::Tel).trimmed();
    const QString unknown = QStringLiteral("0039 0123 456789");
    const QString threads = QStringLiteral("%1 processori").arg(std::thread::hardware_concurrency());

    Caller found;
    const double scanMs = bestOf(runsFor(n), [&] { found = CallerLookup::find(folder, known, today); });
    report("phone-caller-scan", "the caller found without the customer index", n, scanMs, raw, peakRssMb(),
           QStringLiteral("%1: %2 schede, %3").arg(found.name).arg(found.bookings).arg(threads));
    const double unknownMs = bestOf(runsFor(n), [&] { found = CallerLookup::find(folder, unknown, today); });
    report("phone-caller-scan-unknown", "a number nobody has, without the index", n, unknownMs, raw, peakRssMb(),
           found.known() ? QStringLiteral("trovato?") : QString());

    // The index knows each customer's latest number: the last card's customer's.
    const std::optional<CustomerIndex> index = CustomerIndex::build(folder);
    const QString latest =
        index->find(Archivio::readAt(folder, n).get(Campo::Contatto)).value_or(CustomerInfo{}).telephone;
    const double indexMs = bestOf(runsFor(n), [&] { found = CallerLookup::find(folder, latest, today, &*index); });
    report("phone-caller-index", "the caller found with the customer index ready", n, indexMs, raw, peakRssMb(),
           found.name);
    const double indexUnknownMs =
        bestOf(runsFor(n), [&] { found = CallerLookup::find(folder, unknown, today, &*index); });
    report("phone-caller-index-unknown", "a number nobody has, with the index", n, indexUnknownMs, raw, -1);

    // From the line on the socket to the caller found: the router's side writes a RING, the client
    // reads it on this thread's event loop and looks the number up.
    QTcpServer router;
    router.listen(QHostAddress::LocalHost);
    CallMonitor monitor;
    QTcpSocket* line = nullptr;
    QObject::connect(&router, &QTcpServer::newConnection, [&] { line = router.nextPendingConnection(); });
    monitor.start(QStringLiteral("127.0.0.1"), router.serverPort());
    while (!line || !monitor.isConnected())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    bool done = false;
    QObject::connect(&monitor, &CallMonitor::ringing, [&](const PhoneCall& call) {
        found = CallerLookup::find(folder, call.number, today);
        done = true;
    });
    int connection = 0;
    const double ringMs = bestOf(runsFor(n), [&] {
        done = false;
        const QByteArray id = QByteArray::number(connection++);
        line->write("15.12.26 20:15:03;RING;" + id + ";" + known.toLatin1() + ";061234567;SIP0;\r\n");
        line->flush();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        line->write("15.12.26 20:15:09;DISCONNECT;" + id + ";0;\r\n");
        line->flush();
    });
    report("phone-ring-to-caller", "from the RING line on the socket to the caller found (no index)", n, ringMs,
           raw, peakRssMb(), found.name);
    return 0;
}
