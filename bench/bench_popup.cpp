// The phone rings, end to end on the real windows (offscreen): from the RING line written on a socket
// of 127.0.0.1, through the call monitor's client and the program's watch on calls, to the caller's
// pop-up on screen with the number, and then with the customer found (no customer index: the editor
// closed). Against the raw read of the archive in the same run.
// Usage: bench_popup FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
//
// The program's data folder is a scratch folder whose archive is a hard link to FOLDER's, so that the
// call log the program writes never lands beside the generated archive.
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "calls/CallWatch.h"
#include "calls/Chiamata.h"
#include "platform/AppEnv.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <filesystem>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    if (n == 0)
        return 1;
    const double raw = rawReadMs(Archivio::pathIn(folder));
    const QString known = Archivio::readAt(folder, n).get(Campo::Tel).trimmed(); // the last card's

    QTemporaryDir scratch;
    std::error_code linked;
    std::filesystem::create_hard_link(Archivio::pathIn(folder).toStdString(),
                                      Archivio::pathIn(scratch.path()).toStdString(), linked);
    if (linked)
        std::filesystem::create_symlink(Archivio::pathIn(folder).toStdString(),
                                        Archivio::pathIn(scratch.path()).toStdString());
    AppEnv::setProgramFolder(scratch.path());
    AppEnv::setToday(QDate(2026, 12, 15)); // the generator's

    QTcpServer router;
    router.listen(QHostAddress::LocalHost);
    QTcpSocket* line = nullptr;
    QObject::connect(&router, &QTcpServer::newConnection, [&] { line = router.nextPendingConnection(); });
    CallWatch::create();
    CallWatch* watch = CallWatch::instance();
    Settings::Telephone telephone;
    telephone.monitorOn = true;
    telephone.host = QStringLiteral("127.0.0.1");
    telephone.port = router.serverPort();
    watch->apply(telephone);
    while (!line || !watch->monitor().isConnected())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    // Each run a new call, the window closed before it: the window comes up as it does when the phone
    // rings in the middle of the service.
    int connection = 0;
    double shownMs = 1e300, callerMs = 1e300;
    QString name;
    for (int run = 0; run < runsFor(n); ++run) {
        const int key = connection++;
        const QByteArray id = QByteArray::number(key);
        QElapsedTimer clock;
        clock.start();
        line->write("15.12.26 20:15:03;RING;" + id + ";" + known.toLatin1() + ";061234567;SIP0;\r\n");
        line->flush();
        const auto onShow = [&] {
            const TfrmChiamata* popup = watch->popup();
            return popup && popup->isVisible() && popup->key() == key;
        };
        while (!onShow())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        shownMs = std::min(shownMs, clock.nsecsElapsed() / 1e6);
        while (!watch->popup()->caller().known())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        callerMs = std::min(callerMs, clock.nsecsElapsed() / 1e6);
        name = watch->popup()->caller().name;
        line->write("15.12.26 20:15:09;DISCONNECT;" + id + ";0;\r\n");
        line->flush();
        watch->popup()->hide();
        QCoreApplication::processEvents();
    }
    report("phone-ring-to-popup", "from the RING line on the socket to the pop-up on screen with the number", n,
           shownMs, raw, peakRssMb());
    report("phone-ring-to-popup-caller", "from the RING line to the pop-up showing the customer (no index)", n,
           callerMs, raw, peakRssMb(), name);
    CallWatch::destroy();
    return 0;
}
