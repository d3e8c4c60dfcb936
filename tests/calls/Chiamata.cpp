// The caller's pop-up on the real windows (offscreen), fed by a call monitor written here on
// 127.0.0.1 speaking the router's lines: the right customer with the profile and the bookings, the
// keyboard left where the owner was typing, one window updated by a second ring, the close after the
// call ends, an unknown number, and Nuova prenotazione filling a new card in the editor.
#include "calls/Chiamata.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "calls/CallWatch.h"
#include "customers/CustomerKey.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/Picture.h"
#include "store/CallLog.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/FakeRouter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

const QDate kToday(2027, 1, 5);

QByteArray card(const QByteArray& customer, const QByteArray& date, const QByteArray& tel, const QByteArray& time) {
    return Raw::record({{"Data", date},
                        {"OreApp", time.left(2)},
                        {"MinutiApp", time.right(2)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", "2"},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Rossi's last visit (1), a no-show (2), the next booking (3); Bianchi, booked, has a landline.
const QList<QByteArray> kCards = {
    card("Rossi Mario", "12/12/2026", "333 1234567", "13:00"),
    card("Rossi Mario", "20/12/2026", "333 1234567", "20:00"),
    card("Rossi Mario", "09/01/2027", "+39 333 1234567", "20:30"),
    card("Bianchi Anna", "07/01/2027", "06 7654321", "21:00"),
};

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QString text(TfrmChiamata* popup, const char* label) {
    return child<QLabel>(popup, label)->text();
}

void writeFixture(const ProgramSandbox& sandbox) {
    QByteArray bytes;
    for (const QByteArray& c : kCards)
        bytes += c;
    QVERIFY(sandbox.writeArchive(bytes));
    Store store(sandbox.folder(), Store::Need::Write);
    QVERIFY(store.canWrite());
    Outcomes::set(store.db(), 2, TScheda::fromBytes(kCards[1].constData()), Outcome::NonPresentata, {},
                  QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    CustomerProfile rossi;
    rossi.vip = true;
    rossi.allergies = QStringLiteral("Arachidi");
    Profiles::set(store.db(), CustomerKey::ofName(QStringView(u"Rossi Mario")), rossi);
}

void monitorOn(const ProgramSandbox& sandbox, quint16 port) {
    Settings::All settings = Settings::defaults();
    settings.telephone = {true, QStringLiteral("127.0.0.1"), port, 30};
    QCOMPARE(SettingsStore::saveTo(sandbox.folder(), Settings::Section::Telephone, settings), QString());
}

std::vector<CallLog::Call> loggedToday(const ProgramSandbox& sandbox) {
    Store store(sandbox.folder(), Store::Need::Read);
    return store.canRead() ? CallLog::ofDay(store.db(), QDate(2027, 1, 5)) : std::vector<CallLog::Call>{};
}

} // namespace

class ChiamataTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CallWatch::setCloseDelayMs(20000); }

    // RING → the customer with profile and bookings, the editor keeping the keyboard; a second RING of
    // the same call updates the one window; DISCONNECT closes it after the delay and logs it missed.
    void ringShowsTheCustomer() {
        ProgramSandbox sandbox(kToday);
        writeFixture(sandbox);
        FakeMonitor router;
        QVERIFY(router.listen());
        monitorOn(sandbox, router.port());
        WindowSetGuard windows;
        QVERIFY(router.accept());
        QTRY_VERIFY(CallWatch::instance()->monitor().isConnected());

        frmArchivio_Scadenze->show();
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        auto* notes = child<QLineEdit>(frmArchivio_Scadenze, "txtContatto");
        notes->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), notes);

        router.send("05.01.27 20:15:03;RING;0;0039 333 1234567;061234567;SIP0;\r\n");
        QTRY_VERIFY(CallWatch::instance()->popup() && CallWatch::instance()->popup()->isVisible());
        TfrmChiamata* popup = CallWatch::instance()->popup();
        QCOMPARE(text(popup, "lblNumero"), QStringLiteral("0039 333 1234567"));
        QTRY_COMPARE(text(popup, "lblCliente"), QStringLiteral("Rossi Mario"));
        QVERIFY(text(popup, "lblProfilo").contains(u"Cliente VIP"));
        QVERIFY(text(popup, "lblProfilo").contains(u"color:#C00000\"><b>Allergie: Arachidi"));
        QVERIFY(text(popup, "lblProfilo").contains(u"Non presentato 1 volta"));
        QCOMPARE(text(popup, "lblProssima"), QStringLiteral("Prossima prenotazione: 09/01/2027 alle 20:30"));
        QCOMPARE(text(popup, "lblUltima"), QStringLiteral("Ultima visita: 12/12/2026 alle 13:00"));
        QVERIFY(child(popup, "cmdApri")->isVisible());
        // The typing goes on where it was.
        QCOMPARE(QApplication::activeWindow(), frmArchivio_Scadenze);
        QCOMPARE(QApplication::focusWidget(), notes);
        QTest::keyClicks(QApplication::focusWidget(), "Ab");
        QCOMPARE(notes->text(), QStringLiteral("Ab"));
        // Top right of the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(popup->frameGeometry().right() <= area.right() && popup->frameGeometry().right() > area.right() - 60);
        QVERIFY(popup->frameGeometry().top() < area.top() + 60);

        // The same call rings again, and a flood of it: one window, the same one, updated.
        QByteArray flood;
        for (int i = 0; i < 500; ++i)
            flood += "05.01.27 20:15:04;RING;0;0039 333 1234567;061234567;SIP0;\r\n";
        router.send(flood);
        QTRY_VERIFY(text(popup, "lblStato").contains(u"squilli"));
        QCOMPARE(CallWatch::instance()->popup(), popup);
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<TfrmChiamata*>(w) && w->isVisible();
        QCOMPARE(shown, 1);
        QCOMPARE(text(popup, "lblCliente"), QStringLiteral("Rossi Mario"));

        // Nobody answers: the window stays the delay, then goes; the call waits to be called back.
        CallWatch::setCloseDelayMs(300);
        router.send("05.01.27 20:15:30;DISCONNECT;0;0;\r\n");
        QTRY_COMPARE(text(popup, "lblStato"), QStringLiteral("Persa: da richiamare"));
        QVERIFY(popup->isVisible());
        QTRY_VERIFY(!popup->isVisible());
        QTRY_COMPARE(loggedToday(sandbox).size(), size_t(1));
        const CallLog::Call logged = loggedToday(sandbox).front();
        QCOMPARE(logged.number, QByteArray("+393331234567"));
        QCOMPARE(logged.name, QStringLiteral("Rossi Mario"));
        QVERIFY(!logged.answered);
        QCOMPARE(logged.mark, CallLog::Mark::ToCallBack);
        QTRY_COMPARE(CallWatch::instance()->toCallBack(), 1);

        // Booked meanwhile for sooner: the next call of the same number shows that booking as the next.
        QCOMPARE(
            Archivio::append(sandbox.folder(),
                             TScheda::fromBytes(card("Rossi Mario", "07/01/2027", "333 1234567", "19:45").constData())),
            5);
        router.send("05.01.27 21:40:00;RING;1;0039 333 1234567;061234567;SIP0;\r\n");
        QTRY_VERIFY(popup->isVisible());
        QTRY_COMPARE(text(popup, "lblProssima"), QStringLiteral("Prossima prenotazione: 07/01/2027 alle 19:45"));

        // The call ends and the same number rings again while the window still shows it: a new call,
        // whose customer is shown again rather than searched for ever.
        CallWatch::setCloseDelayMs(20000);
        router.send("05.01.27 21:40:20;DISCONNECT;1;0;\r\n");
        QTRY_COMPARE(text(popup, "lblStato"), QStringLiteral("Persa: da richiamare"));
        router.send("05.01.27 21:41:00;RING;2;0039 333 1234567;061234567;SIP0;\r\n");
        QTRY_COMPARE(popup->key(), 2);
        QTRY_COMPARE(text(popup, "lblCliente"), QStringLiteral("Rossi Mario"));
        QCOMPARE(text(popup, "lblProssima"), QStringLiteral("Prossima prenotazione: 07/01/2027 alle 19:45"));
    }

    // Richiama marks an answered call to call back: it waits in the log as a missed one does.
    void richiamaMarksTheCall() {
        ProgramSandbox sandbox(kToday);
        writeFixture(sandbox);
        FakeMonitor router;
        QVERIFY(router.listen());
        monitorOn(sandbox, router.port());
        WindowSetGuard windows;
        QVERIFY(router.accept());
        router.send("05.01.27 12:00:00;RING;3;06 7654321;061234567;SIP0;\r\n"
                    "05.01.27 12:00:05;CONNECT;3;10;06 7654321;\r\n");
        QTRY_VERIFY(CallWatch::instance()->popup() && CallWatch::instance()->popup()->isVisible());
        TfrmChiamata* popup = CallWatch::instance()->popup();
        QTRY_COMPARE(text(popup, "lblStato"), QStringLiteral("In corso"));
        QTest::mouseClick(child(popup, "cmdRichiama"), Qt::LeftButton);
        router.send("05.01.27 12:03:00;DISCONNECT;3;175;\r\n");
        QTRY_COMPARE(loggedToday(sandbox).size(), size_t(1));
        QVERIFY(loggedToday(sandbox).front().answered);
        QCOMPARE(loggedToday(sandbox).front().mark, CallLog::Mark::ToCallBack);
        QCOMPARE(loggedToday(sandbox).front().name, QStringLiteral("Bianchi Anna"));
    }

    // An unknown number: the number and Nuova prenotazione, which opens a new card with the telephone.
    // A known one hands over the name too; nothing is saved.
    void nuovaPrenotazioneFillsTheEditor_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "0612345678"
                                 << "Numero non in archivio"
                                 << "";
        QTest::newRow("known landline") << "+39 06 7654321"
                                        << "Bianchi Anna"
                                        << "Bianchi Anna";
    }
    void nuovaPrenotazioneFillsTheEditor() {
        QFETCH(QString, number);
        QFETCH(QString, cliente);
        QFETCH(QString, name);
        ProgramSandbox sandbox(kToday);
        writeFixture(sandbox);
        const QByteArray before = sandbox.archiveBytes();
        WindowSetGuard windows;
        frmAvvio->show();
        CallWatch::instance()->handedIn(number);
        TfrmChiamata* popup = CallWatch::instance()->popup();
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(text(popup, "lblNumero"), number);
        QTRY_COMPARE(text(popup, "lblCliente"), cliente);
        QCOMPARE(child(popup, "cmdApri")->isVisible(), !name.isEmpty());
        QTest::mouseClick(child(popup, "cmdNuova"), Qt::LeftButton);
        QTRY_VERIFY(frmArchivio_Scadenze->isVisible());
        QVERIFY(!popup->isVisible());
        QCOMPARE(child<QLineEdit>(frmArchivio_Scadenze, "txtContatto")->text(), name);
        QCOMPARE(child<QLineEdit>(frmArchivio_Scadenze, "txtTel")->text(), number);
        QVERIFY(child<QLabel>(frmArchivio_Scadenze, "lblPosizione")->text().trimmed().isEmpty());
        QCOMPARE(sandbox.archiveBytes(), before);
    }
};

QTEST_MAIN(ChiamataTest)
#include "Chiamata.moc"
