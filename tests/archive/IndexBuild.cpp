// The worker build both day books use: a build asked for while one runs, the changes made meanwhile,
// an archive that cannot be read, and a build under way when its book goes.
#include "archive/IndexBuild.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>

namespace {
// A build whose worker waits to be let go, so the test decides what happens while it runs.
struct Builds {
    QSemaphore go;
    std::atomic<int> begun{0};
    std::atomic<bool> sawCancel{false};
    QList<std::optional<QStringList>> ended;
    bool failNext = false;

    IndexBuild<QStringList> make() {
        return IndexBuild<QStringList>(
            [this]() -> IndexBuild<QStringList>::Work {
                const int n = ++begun;
                const bool fail = std::exchange(failNext, false);
                return [this, n, fail](const std::atomic<bool>* cancel) -> std::optional<QStringList> {
                    // Until let go, or asked to stop.
                    while (!go.tryAcquire(1, 5))
                        if (cancel->load()) {
                            sawCancel = true;
                            return std::nullopt;
                        }
                    if (fail)
                        throw ArchiveError("illeggibile");
                    return QStringList{QStringLiteral("build %1").arg(n)};
                };
            },
            [this](std::optional<QStringList> built) { ended << built; });
    }
};
} // namespace

class IndexBuildTest : public QObject {
    Q_OBJECT
private slots:
    // Changes noted while a build runs reach the index it hands over; none noted before it started.
    void changesMadeMeanwhile() {
        Builds b;
        auto build = b.make();
        build.note([](QStringList& l) { l << QStringLiteral("before"); }); // nothing runs: not kept
        build.start();
        QVERIFY(build.running());
        build.note([](QStringList& l) { l << QStringLiteral("saved 1"); });
        build.note([](QStringList& l) { l << QStringLiteral("saved 2"); });
        b.go.release();
        QTRY_COMPARE(b.ended.size(), 1);
        QVERIFY(!build.running());
        QCOMPARE(b.ended[0].value_or(QStringList{"nothing"}), (QStringList{"build 1", "saved 1", "saved 2"}));
        // The next build starts with no change of the one before.
        build.start();
        b.go.release();
        QTRY_COMPARE(b.ended.size(), 2);
        QCOMPARE(b.ended[1].value_or(QStringList{"nothing"}), (QStringList{"build 2"}));
    }

    // Asked again while one runs: that one is stopped, another begins after it (asked afresh for
    // its work), and only the last is handed over, with the changes made since it began.
    void askedAgainWhileRunning() {
        Builds b;
        auto build = b.make();
        build.start();
        build.note([](QStringList& l) { l << QStringLiteral("during the first"); });
        build.start();
        build.start();
        QCOMPARE(b.begun.load(), 1);
        QTRY_COMPARE(b.begun.load(), 2); // the first stopped without being let go
        QVERIFY(b.sawCancel);
        QVERIFY(build.running());
        QVERIFY(b.ended.isEmpty());
        build.note([](QStringList& l) { l << QStringLiteral("during the second"); });
        b.go.release();
        QTRY_COMPARE(b.ended.size(), 1);
        QCOMPARE(b.ended[0].value_or(QStringList{"nothing"}), (QStringList{"build 2", "during the second"}));
        QCoreApplication::processEvents();
        QCOMPARE(b.begun.load(), 2);
    }

    // An archive that cannot be read: the build ends with nothing, and the changes go with it.
    void unreadableArchive() {
        Builds b;
        auto build = b.make();
        b.failNext = true;
        build.start();
        build.note([](QStringList& l) { l << QStringLiteral("saved"); });
        b.go.release();
        QTRY_COMPARE(b.ended.size(), 1);
        QVERIFY(!b.ended[0]);
        QVERIFY(!build.running());
    }

    // The book going away stops the build under way and waits for it; nothing is handed over.
    void stoppedWhenItGoes() {
        Builds b;
        {
            auto build = b.make();
            build.start();
        } // never let go: only the stop ends the worker
        QVERIFY(b.sawCancel);
        QCoreApplication::processEvents();
        QVERIFY(b.ended.isEmpty());
    }
};

QTEST_GUILESS_MAIN(IndexBuildTest)
#include "IndexBuild.moc"
