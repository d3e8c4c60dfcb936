// A number handed in by the phone system between two real processes: the program runs, a second start
// with --chiamata hands the number over and leaves, and the running copy shows the call (its pop-up's
// look-up finds the customer, and the call is in its log); likewise a tel: address, as the desktop
// hands it to the program that opens such addresses.
#include "archive/Archivio.h"
#include "store/CallLog.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class HandOverTest : public QObject {
    Q_OBJECT
private slots:
    void numberReachesTheRunningCopy() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Mensoria"));
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(home));
        // A portable copy of the program of its own, so that nothing is written in the build tree.
        const QString build = qEnvironmentVariable("MENSORIA_BUILD") + QStringLiteral("/Mensoria/");
        QVERIFY(QFile::copy(build + QStringLiteral("Mensoria"), folder + QStringLiteral("/Mensoria")));
        QVERIFY(QFile::copy(build + QStringLiteral("Portatile.txt"), folder + QStringLiteral("/Portatile.txt")));
        QByteArray card = Raw::card("10/01/2030", "2", Raw::No, "Rossi Mario", "20", "30");
        Raw::put(card, "Tel", "333 1234567");
        QVERIFY(Raw::writeFile(Archivio::pathIn(folder), card));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        const auto start = [&](QProcess& p, const QStringList& arguments) {
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(home);
            p.start(folder + QStringLiteral("/Mensoria"), arguments);
            return p.waitForStarted(10000);
        };
        QProcess running;
        QVERIFY(start(running, {}));
        // The copy per user listens on a name made from the home folder.
        const QString name = QStringLiteral("Mensoria-") +
                             QString::fromLatin1(QCryptographicHash::hash(QDir(home).canonicalPath().toUtf8(),
                                                                          QCryptographicHash::Sha256)
                                                     .toHex()
                                                     .left(16));
        QVERIFY(QTest::qWaitFor(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(name);
                return probe.waitForConnected(100);
            },
            30000));

        for (const QStringList& arguments :
             {QStringList{QStringLiteral("--chiamata"), QStringLiteral("0039 333 1234567")},
              QStringList{QStringLiteral("tel:+39%20333%201234567")}}) {
            QProcess second;
            QVERIFY(start(second, arguments));
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitCode(), 0);
            QVERIFY(running.state() == QProcess::Running);
        }

        std::vector<CallLog::Call> calls;
        const bool logged = QTest::qWaitFor(
            [&] {
                if (!QFile::exists(Store::pathIn(folder)))
                    return false;
                try {
                    Store store(folder, Store::Need::Read, 200);
                    calls = store.canRead() ? CallLog::ofDay(store.db(), QDate::currentDate())
                                            : std::vector<CallLog::Call>{};
                } catch (const StoreError&) {
                    return false;
                }
                return calls.size() == 2 && !calls.front().name.isEmpty() && !calls.back().name.isEmpty();
            },
            30000);
        running.kill();
        running.waitForFinished(10000);
        QVERIFY2(logged, running.readAllStandardError().constData());
        QCOMPARE(calls.size(), size_t(2));
        QStringList shown;
        for (const CallLog::Call& call : calls) {
            shown << call.shownNumber;
            QCOMPARE(call.number, QByteArray("+393331234567"));
            QCOMPARE(call.name, QStringLiteral("Rossi Mario"));
        }
        shown.sort();
        QCOMPARE(shown, (QStringList{"+39 333 1234567", "0039 333 1234567"}));
    }
};

QTEST_GUILESS_MAIN(HandOverTest)
#include "HandOver.moc"
