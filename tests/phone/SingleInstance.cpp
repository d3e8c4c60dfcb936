// One copy per user: a second start hands its number to the copy that runs and leaves, between two
// real processes (this test program started again as the copy); a crashed copy's name is taken over.
#include "phone/SingleInstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

// The copy: started with the socket's name and its own arguments, it claims the name, says what it
// became, and while it runs prints each message handed to it, until one says "esci".
int runCopy(const QString& name, const QStringList& arguments) {
    SingleInstance instance(name);
    const QString number = SingleInstance::callNumberOf(arguments);
    const QStringList words = number.isEmpty() ? QStringList{"mostra"} : QStringList{"chiamata", number};
    const SingleInstance::Role role = instance.claim(words);
    if (role != SingleInstance::Role::Running) {
        std::printf(role == SingleInstance::Role::HandedOver ? "consegnato\n" : "solo\n");
        return 0;
    }
    std::printf("in esecuzione %s\n", qPrintable(words.join(u' ')));
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::message, [](const QStringList& got) {
        std::printf("ricevuto %s\n", qPrintable(got.join(u' ')));
        std::fflush(stdout);
        if (got == QStringList{"esci"})
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
    const QString m_name = QStringLiteral("mensoria-test-%1").arg(QCoreApplication::applicationPid());

    // Starts a copy with these arguments.
    QProcess* start(const QStringList& arguments) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SINGLE_INSTANCE_COPY"), m_name);
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments(arguments);
        p->start();
        return p;
    }
    // What a copy printed, its lines ended as on Linux (Windows's C library writes CR LF).
    static QByteArray output(QProcess* p) {
        return p->readAllStandardOutput().replace("\r\n", "\n");
    }
    static QByteArray finished(QProcess* p) {
        if (p->state() != QProcess::NotRunning && !p->waitForFinished(30000))
            return "(still running)";
        return output(p);
    }
    static bool says(QProcess* p, const QByteArray& line, QByteArray& seen) {
        return QTest::qWaitFor(
            [&] {
                seen += p->readAllStandardOutput(); // a CR LF may come in two pieces
                return QByteArray(seen).replace("\r\n", "\n").contains(line + '\n');
            },
            30000);
    }

private slots:
    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("number");
        QTest::newRow("none") << QStringList{"Mensoria"} << "";
        QTest::newRow("--chiamata NUMERO") << QStringList{"Mensoria", "--chiamata", "+39 333 1234567"}
                                           << "+39 333 1234567";
        QTest::newRow("--chiamata=NUMERO") << QStringList{"Mensoria", "--chiamata=3331234567"} << "3331234567";
        QTest::newRow("--chiamata without a number") << QStringList{"Mensoria", "--chiamata"} << "";
        QTest::newRow("tel: address") << QStringList{"Mensoria", "tel:+39%20333%201234567"} << "+39 333 1234567";
        QTest::newRow("tel: with parameters") << QStringList{"Mensoria", "TEL:0612345;phone-context=x"}
                                              << "0612345";
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, number);
        QCOMPARE(SingleInstance::callNumberOf(arguments), number);
    }

    void theSecondCopyHandsOverItsNumber() {
        QProcess* first = start({});
        QByteArray seen;
        QVERIFY2(says(first, "in esecuzione mostra", seen), seen.constData());

        QProcess* second = start({"--chiamata", "0039 333 1234567"});
        QCOMPARE(finished(second), QByteArray("consegnato\n"));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(says(first, "ricevuto chiamata 0039 333 1234567", seen), seen.constData());
        QProcess* third = start({});
        QCOMPARE(finished(third), QByteArray("consegnato\n"));
        QVERIFY2(says(first, "ricevuto mostra", seen), seen.constData());

        // The copy that runs dies without tidying up: the next start takes the name over.
        first->kill();
        QVERIFY(first->waitForFinished(30000));
        QProcess* next = start({"--chiamata", "3331234567"});
        seen.clear();
        QVERIFY2(says(next, "in esecuzione chiamata 3331234567", seen), seen.constData());
        SingleInstance here(m_name);
        QVERIFY(!here.listen()); // a copy runs: the name is not taken from it
        QVERIFY(here.handOver({"esci"}));
        QCOMPARE(finished(next), QByteArray("ricevuto esci\n"));
        QVERIFY(!here.handOver({"esci"}, 500)); // nobody left to hand over to
    }

    void copiesStartedTogetherSettleOnOne() {
        QList<QProcess*> copies;
        for (int i = 0; i < 6; ++i)
            copies << start({"--chiamata", QStringLiteral("33300000%1").arg(i)});
        // Those that hand over end; the one left says it runs.
        auto ended = [&] {
            return std::count_if(copies.begin(), copies.end(),
                                 [](QProcess* p) { return p->state() == QProcess::NotRunning; });
        };
        QVERIFY(QTest::qWaitFor([&] { return ended() >= copies.size() - 1; }, 30000));
        QByteArray seen;
        QProcess* running = nullptr;
        for (QProcess* p : copies) {
            if (p->state() == QProcess::NotRunning) {
                QCOMPARE(output(p), QByteArray("consegnato\n"));
            } else {
                QVERIFY2(!running, "two copies run");
                running = p;
            }
        }
        QVERIFY(running);
        QVERIFY2(says(running, "in esecuzione chiamata " + running->arguments().last().toLatin1(), seen),
                 seen.constData());
        // Each number reached the one copy that runs.
        for (QProcess* p : copies)
            if (p != running)
                QVERIFY2(says(running, "ricevuto chiamata " + p->arguments().last().toLatin1(), seen), seen.constData());
        QVERIFY(SingleInstance(m_name).handOver({"esci"}));
        QVERIFY(running->waitForFinished(30000));
    }

    void nothingRunsNothingIsHanded() {
        SingleInstance alone(m_name + QStringLiteral("-alone"));
        QVERIFY(!alone.handOver({"chiamata", "3331234567"}, 500));
        QCOMPARE(alone.claim({"mostra"}), SingleInstance::Role::Running);
        QVERIFY(alone.isListening());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const QString name = qEnvironmentVariable("SINGLE_INSTANCE_COPY"); !name.isEmpty())
        return runCopy(name, app.arguments());
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "SingleInstance.moc"
