// Impostazioni → Richieste on the real window (offscreen), with a keychain of the test's own (no
// secret service runs here): a bad server is refused at its field and nothing saved; saved, the
// settings are in the store and the password only in the keychain; a system without a credential
// store is said on the tab. Then the startup screen's periodic look at a real Dovecot on 127.0.0.1:
// the new mail is counted in the strip, and a refused login is told in the strip's hover text.
#include "../inbox/Dovecot.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "requests/Credentials.h"
#include "settings/Impostazioni.h"
#include "store/MailboxSettings.h"
#include "store/Requests.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
    QApplication::processEvents();
}

void withTab(const std::function<void(TfrmImpostazioni*)>& fn) {
    bool ran = false;
    Modal::onNext([&](QDialog* dialog) {
        auto* w = qobject_cast<TfrmImpostazioni*>(dialog);
        QVERIFY(w);
        auto* tabs = child<QTabWidget>(w, "tabSezioni");
        tabs->setCurrentWidget(child(w, "tabRichieste"));
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Richieste"));
        ran = true;
        fn(w);
    });
    click(frmAvvio, "imgImpostazioni");
    QVERIFY(ran);
}

MailboxSettings::Mailbox stored(const QString& folder) {
    Store store(folder, Store::Need::Read);
    return store.canRead() ? MailboxSettings::load(store.db()) : MailboxSettings::Mailbox{};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class MailboxTab : public QObject {
    Q_OBJECT
    Credentials::Double m_keychain;

private slots:
    void init() {
        m_keychain = {};
        Credentials::useDouble(&m_keychain);
        Dialogs::clearShown();
    }
    void cleanup() { Credentials::useDouble(nullptr); }

    void savedCheckedAndPasswordOnlyInTheKeychain() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        withTab([&](TfrmImpostazioni* w) {
            child<QLineEdit>(w, "txtServer")->setText(QStringLiteral("imap esempio.it"));
            child<QLineEdit>(w, "txtUtente")->setText(QStringLiteral("prenotazioni"));
            QTest::keyClicks(child<QLineEdit>(w, "txtPassword"), QStringLiteral("Segreta-77"));
            child<QPlainTextEdit>(w, "txtMittenti")->setPlainText(QStringLiteral("booking.example\n\n@esempio.it"));
            child<QSpinBox>(w, "txtOgni")->setValue(10);
            click(w, "cmdSalva");
            QCOMPARE(Dialogs::shown().size(), 1);
            QVERIFY(Dialogs::shown()[0].text.startsWith(
                QString::fromUtf8("Attenzione: Il server \"imap esempio.it\" non è un nome valido")));
            QCOMPARE(QApplication::focusWidget(), child(w, "txtServer"));
            QVERIFY(!stored(sandbox.folder()).isSet());
            QVERIFY(m_keychain.secrets.isEmpty());
            Dialogs::clearShown();

            child<QLineEdit>(w, "txtServer")->setText(QStringLiteral("imap.esempio.it"));
            click(w, "cmdSalva");
            QCOMPARE(Dialogs::shown().size(), 0);
            QTRY_COMPARE(child<QLabel>(w, "panInfo")->text(),
                         QString::fromUtf8("Richieste: impostazioni salvate, la password è conservata dal sistema."));
            QCOMPARE(child<QLineEdit>(w, "txtPassword")->text(), QString());
            QTRY_COMPARE(child<QLineEdit>(w, "txtPassword")->placeholderText(),
                         QStringLiteral("conservata dal sistema"));
            click(w, "cmdEsci"); // saved: nothing asked
            QCOMPARE(Dialogs::shown().size(), 0);
        });
        const MailboxSettings::Mailbox m = stored(sandbox.folder());
        QCOMPARE(m.host, QStringLiteral("imap.esempio.it"));
        QCOMPARE(m.port, 993);
        QCOMPARE(m.user, QStringLiteral("prenotazioni"));
        QCOMPARE(m.folder, QStringLiteral("INBOX"));
        QCOMPARE(m.senders, (QStringList{"booking.example", "@esempio.it"}));
        QCOMPARE(m.everyMinutes, 10);
        QCOMPARE(m_keychain.secrets.value(QStringLiteral("prenotazioni@imap.esempio.it:993")),
                 QStringLiteral("Segreta-77"));
        // Nowhere in the program's files.
        for (const QString& name : QDir(sandbox.folder()).entryList(QDir::Files))
            QVERIFY2(!fileBytes(sandbox.folder() + u'/' + name).contains("Segreta-77"), qPrintable(name));
    }

    // No credential store on the system: the tab says so, and a typed password is kept nowhere.
    void noCredentialStoreIsSaid() {
        ProgramSandbox sandbox;
        {
            Store store(sandbox.folder(), Store::Need::Write);
            MailboxSettings::Mailbox m;
            m.host = QStringLiteral("imap.esempio.it");
            m.user = QStringLiteral("oste");
            MailboxSettings::save(store.db(), m);
        }
        m_keychain.available = false;
        WindowSetGuard windows;
        frmAvvio->show();
        withTab([&](TfrmImpostazioni* w) {
            auto* said = child<QLabel>(w, "lblCredenziali");
            QTRY_VERIFY(said->text().contains(QString::fromUtf8("non offre un archivio delle credenziali")));
            QTest::keyClicks(child<QLineEdit>(w, "txtPassword"), QStringLiteral("x"));
            click(w, "cmdSalva");
            QTRY_VERIFY(child<QLabel>(w, "panInfo")->text().contains("non offre un archivio delle credenziali"));
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdEsci");
        });
        QVERIFY(m_keychain.secrets.isEmpty());
    }

    // The startup screen looks at the mailbox as it opens: the mail that arrived is in the strip's
    // notice, the look in its hover text; a refused password is told there too.
    void periodicLookAgainstDovecot() {
        QVERIFY2(!Dovecot::binary().isEmpty(), "dovecot-imapd is missing: scripts/setup installs it");
        Dovecot server;
        QVERIFY(server.ready());
        server.addMail("From: Anna Verdi <anna@esempio.it>\r\nSubject: Tavolo\r\nMessage-ID: <a1@esempio.it>\r\n"
                       "Date: Tue, 15 Dec 2026 10:00:00 +0100\r\n\r\nBuongiorno, un tavolo per 4 sabato alle 20:30.\r\n"
                       "Anna Verdi\r\n");
        QVERIFY(server.start());
        ProgramSandbox sandbox(QDate(2026, 12, 16));
        const Imap::Account account = server.account();
        MailboxSettings::Mailbox m;
        m.host = account.host;
        m.port = account.port;
        m.user = account.user;
        m.trusted = server.certificate().toPem();
        {
            Store store(sandbox.folder(), Store::Need::Write);
            MailboxSettings::save(store.db(), m);
        }
        m_keychain.secrets.insert(MailboxSettings::passwordKey(m), QStringLiteral("sbagliata"));
        {
            WindowSetGuard windows;
            frmAvvio->show();
            auto* button = child<ClickablePicture>(frmAvvio, "btnRichieste");
            QTRY_VERIFY_WITH_TIMEOUT(button->toolTip().contains("Casella non raggiungibile"), 30000);
            QVERIFY2(button->toolTip().contains("Nuovo tentativo fra 5 minuti"), qPrintable(button->toolTip()));
            QCOMPARE(child<QPushButton>(frmAvvio, "btnRichiesteDaLeggere")->text(), QString());
        }
        m_keychain.secrets.insert(MailboxSettings::passwordKey(m), QString::fromLatin1(Dovecot::Password));
        WindowSetGuard windows;
        frmAvvio->show();
        auto* notice = child<QPushButton>(frmAvvio, "btnRichiesteDaLeggere");
        QTRY_COMPARE_WITH_TIMEOUT(notice->text(), QStringLiteral("1 richiesta da leggere"), 30000);
        QVERIFY2(notice->toolTip().contains("Casella controllata alle"), qPrintable(notice->toolTip()));
        QVERIFY(notice->isVisible());
        Store store(sandbox.folder(), Store::Need::Read);
        const auto all = Requests::all(store.db());
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0].fields.persons, std::optional<int>(4));
        // Prova la connessione with the password typed and not saved: the check runs on its worker and
        // says how it went; a wrong one is told, and the password kept stays as it was.
        {
            withTab([&](TfrmImpostazioni* w) {
                QTest::keyClicks(child<QLineEdit>(w, "txtPassword"), QStringLiteral("sbagliata"));
                click(w, "cmdProva");
                auto* said = child<QLabel>(w, "lblProva");
                QTRY_VERIFY_WITH_TIMEOUT(!said->text().isEmpty() && !said->text().startsWith("Connessione in corso"),
                                         30000);
                QVERIFY2(!said->text().contains("controllata"), qPrintable(said->text()));
                const QString refused = said->text();
                child<QLineEdit>(w, "txtPassword")->setText(QString::fromLatin1(Dovecot::Password));
                click(w, "cmdProva");
                QTRY_VERIFY_WITH_TIMEOUT(said->text() != refused && !said->text().startsWith("Connessione in corso"),
                                         30000);
                QCOMPARE(child<QLabel>(w, "panInfo")->text(), said->text());
                Dialogs::queueAnswer(Dialogs::Yes); // the typed password is not saved
                click(w, "cmdEsci");
            });
        }
        QCOMPARE(m_keychain.secrets.value(MailboxSettings::passwordKey(m)), QString::fromLatin1(Dovecot::Password));
    }

    // A server whose certificate is signed by itself: Prova la connessione says the system does not
    // know it and shows its SHA-256 fingerprint (as openssl gives it); Fidati del certificato, once
    // confirmed, trusts it, tries again (the mail is read) and Salva keeps it with the mailbox. The
    // server then shows another certificate: refused, said so, its new fingerprint shown, nothing read.
    void trustTheServersOwnCertificate() {
        QVERIFY2(!Dovecot::binary().isEmpty(), "dovecot-imapd is missing: scripts/setup installs it");
        Dovecot server;
        QVERIFY(server.ready());
        server.addMail("From: Anna Verdi <anna@esempio.it>\r\nSubject: Tavolo\r\nMessage-ID: <t1@esempio.it>\r\n\r\n"
                       "Un tavolo per 4 sabato alle 20:30.\r\n");
        QVERIFY(server.start());
        ProgramSandbox sandbox(QDate(2026, 12, 16));
        MailboxSettings::Mailbox m;
        m.host = server.account().host;
        m.port = server.account().port;
        m.user = server.account().user;
        {
            Store store(sandbox.folder(), Store::Need::Write);
            MailboxSettings::save(store.db(), m);
        }
        m_keychain.secrets.insert(MailboxSettings::passwordKey(m), QString::fromLatin1(Dovecot::Password));
        const QString first = server.fingerprint();
        QCOMPARE(first.size(), 95);
        const auto twoLines = [](const QString& f) { return f.left(47) + u'\n' + f.mid(48); };
        const auto requests = [&] {
            Store store(sandbox.folder(), Store::Need::Read);
            return Requests::all(store.db()).size();
        };
        WindowSetGuard windows;
        frmAvvio->show();
        withTab([&](TfrmImpostazioni* w) {
            auto* said = child<QLabel>(w, "lblProva");
            auto* certificate = child<QLabel>(w, "lblCertificato");
            auto* trust = child<ClickablePicture>(w, "cmdFidati");
            QVERIFY(!trust->isVisible());
            click(w, "cmdProva");
            QTRY_VERIFY_WITH_TIMEOUT(trust->isVisible(), 30000);
            QVERIFY2(said->text().contains(QString::fromUtf8("il sistema non riconosce il certificato del server "
                                                             "(firmato da chi lo usa)")),
                     qPrintable(said->text()));
            QCOMPARE(certificate->text(), QStringLiteral("Impronta SHA-256 del certificato:\n") + twoLines(first));
            QCOMPARE(trust->accessibleName(), QStringLiteral("Fidati del certificato"));
            QCOMPARE(requests(), size_t(0));

            Dialogs::queueAnswer(Dialogs::No); // Enter's answer: nothing trusted
            click(w, "cmdFidati");
            QCOMPARE(Dialogs::shown().last().defaultButton, Dialogs::No);
            QVERIFY(Dialogs::shown().last().text.contains(first));
            QVERIFY(trust->isVisible());
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdFidati");
            QVERIFY(!trust->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(said->text().startsWith("Casella controllata alle"), 30000);
            QCOMPARE(certificate->text(), QStringLiteral("Certificato di cui vi fidate:\n") + twoLines(first));
            QCOMPARE(requests(), size_t(1));
            click(w, "cmdSalva");
            click(w, "cmdEsci");
        });
        const QByteArray firstPem = server.certificate().toPem();
        QCOMPARE(stored(sandbox.folder()).trusted, firstPem);

        QVERIFY(server.renewCertificate());
        const QString second = server.fingerprint();
        QVERIFY(second != first);
        server.addMail("From: Luca <luca@esempio.it>\r\nSubject: Cena\r\nMessage-ID: <t2@esempio.it>\r\n\r\n"
                       "Per 2 domani alle 21.\r\n");
        withTab([&](TfrmImpostazioni* w) {
            auto* said = child<QLabel>(w, "lblProva");
            QCOMPARE(child<QLabel>(w, "lblCertificato")->text(),
                     QStringLiteral("Certificato di cui vi fidate:\n") + twoLines(first));
            click(w, "cmdProva");
            QTRY_VERIFY_WITH_TIMEOUT(child(w, "cmdFidati")->isVisible(), 30000);
            QVERIFY2(said->text().contains(QString::fromUtf8("il certificato del server non è quello di cui vi siete "
                                                             "fidati")),
                     qPrintable(said->text()));
            QCOMPARE(child<QLabel>(w, "lblCertificato")->text(),
                     QStringLiteral("Impronta SHA-256 del certificato:\n") + twoLines(second));
            click(w, "cmdEsci");
        });
        QCOMPARE(requests(), size_t(1));
        QCOMPARE(stored(sandbox.folder()).trusted, firstPem);
    }

    // Pictures for the README (docs/): with MENSORIA_SNAPSHOT=<folder> set, the settings' Richieste
    // tab after Prova la connessione met a certificate signed by itself, named "-200" when run with
    // QT_SCALE_FACTOR=2.
    void pictures() {
        const QString folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(folder));
        Dovecot server;
        QVERIFY(server.ready() && server.start());
        ProgramSandbox sandbox(QDate(2026, 12, 16));
        MailboxSettings::Mailbox m;
        m.host = server.account().host;
        m.port = server.account().port;
        m.user = QStringLiteral("prenotazioni@dagino.example");
        m.senders = {QStringLiteral("booking.example")};
        {
            Store store(sandbox.folder(), Store::Need::Write);
            MailboxSettings::save(store.db(), m);
        }
        m_keychain.secrets.insert(MailboxSettings::passwordKey(m), QStringLiteral("x"));
        WindowSetGuard windows;
        frmAvvio->show();
        withTab([&](TfrmImpostazioni* w) {
            click(w, "cmdProva");
            QTRY_VERIFY_WITH_TIMEOUT(child(w, "cmdFidati")->isVisible(), 30000);
            QTest::qWait(150);
            const QString suffix = w->devicePixelRatioF() > 1.5 ? QStringLiteral("-200") : QString();
            QVERIFY(w->grab().save(QDir(folder).filePath(QStringLiteral("impostazioni-richieste") + suffix +
                                                         QStringLiteral(".png"))));
            click(w, "cmdEsci");
        });
    }
};

QTEST_MAIN(MailboxTab)
#include "MailboxTab.moc"
