// The mailbox's password kept by the system's own credential store, not the tests' double: written,
// read back, replaced and removed. On Windows (and under Wine) the Credential Manager is always there;
// on Linux the desktop's keyring is asked only with MENSORIA_SYSTEM_KEYCHAIN=1, since a test run has
// no desktop session as a rule and a real one may stop to ask for the keyring's password.
#include "requests/Credentials.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <optional>

namespace {
Credentials::Answer await(const std::function<void(Credentials::Done)>& call) {
    std::optional<Credentials::Answer> answer;
    call([&](const Credentials::Answer& a) { answer = a; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 30000))
        return {false, {}, QStringLiteral("(no answer)"), false};
    return *answer;
}
} // namespace

class SystemKeychainTest : public QObject {
    Q_OBJECT
    const QString m_key = QStringLiteral("mensoria-test-%1@example.it").arg(QCoreApplication::applicationPid());

    Credentials::Answer write(const QString& password) {
        return await([&](Credentials::Done done) { Credentials::write(this, m_key, password, std::move(done)); });
    }
    Credentials::Answer read() {
        return await([&](Credentials::Done done) { Credentials::read(this, m_key, std::move(done)); });
    }

private slots:
    void initTestCase() {
#ifndef Q_OS_WIN
        if (qEnvironmentVariable("MENSORIA_SYSTEM_KEYCHAIN") != QLatin1String("1"))
            QSKIP("the desktop's keyring is asked only with MENSORIA_SYSTEM_KEYCHAIN=1");
#endif
    }

    void keptReadReplacedRemoved() {
        Credentials::Answer a = write(QStringLiteral("pàssword; \"con\" spazi"));
        QVERIFY2(a.ok, qPrintable(a.problem));
        a = read();
        QVERIFY2(a.ok, qPrintable(a.problem));
        QCOMPARE(a.password, QStringLiteral("pàssword; \"con\" spazi"));

        QVERIFY(write(QStringLiteral("nuova")).ok);
        QCOMPARE(read().password, QStringLiteral("nuova"));

        QVERIFY(write(QString()).ok); // removed
        a = read();
        QVERIFY2(a.ok, qPrintable(a.problem)); // nothing kept reads as an empty password
        QCOMPARE(a.password, QString());
        QVERIFY(write(QString()).ok); // removing what is not there is no error
    }
};

QTEST_GUILESS_MAIN(SystemKeychainTest)
#include "SystemKeychain.moc"
