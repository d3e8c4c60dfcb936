// Pictures of the caller's pop-up (at 100 % and 200 %) and of the calls window for the README and
// docs/: with MENSORIA_SNAPSHOT=<folder> set they are saved there as PNG files, filled as a restaurant
// would have them. Without it the test is skipped.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "calls/CallWatch.h"
#include "calls/Chiamata.h"
#include "calls/Chiamate.h"
#include "customers/CustomerKey.h"
#include "platform/Modal.h"
#include "store/CallLog.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {
// The minutes are fixed at 30, so hour "20" is a booking for 20:30. Tel and Cel are then written
// into the finished record.
QByteArray card(const char* date, const char* hour, const char* customer, const char* tel) {
    QByteArray r = Raw::card(date, "2", Raw::No, customer, hour, "30");
    Raw::put(r, "Tel", tel);
    Raw::put(r, "Cel", "4");
    return r;
}
} // namespace

// QtTest runs initTestCase before the test itself, so m_folder is set by the time save uses it.
class Snapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    // Writes two files for each name, "chiamata.png" and "chiamata-200.png" for instance, after a
    // short wait that lets the window finish its layout and painting.
    void save(QWidget* w, const QString& name) {
        QTest::qWait(150);
        QVERIFY(w->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
        // Twice the pixels with a device pixel ratio of 2: a window of 300 by 200 is drawn on 600
        // by 400 pixels. Text and lines are rendered at that size, not enlarged from the first
        // picture.
        QImage twice(w->size() * 2, QImage::Format_ARGB32);
        twice.setDevicePixelRatio(2);
        w->render(&twice);
        QVERIFY(twice.save(QDir(m_folder).filePath(name + QStringLiteral("-200.png"))));
    }

private slots:
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        // A skip in initTestCase skips the tests of the whole class.
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void calls() {
        const QDate today(2026, 12, 15);
        ProgramSandbox sandbox(today);
        // These two cards are kept in variables because their bytes are needed again below, when
        // their outcomes are recorded.
        const QByteArray first = card("28/11/2026", "20", "Bianchi Luca", "+39 333 376 3122");
        const QByteArray missed = card("06/12/2026", "20", "Bianchi Luca", "+39 333 376 3122");
        // The order matters: first and missed become cards 1 and 2, the positions given to
        // Outcomes::set.
        QVERIFY(sandbox.writeArchive(first + missed + card("19/12/2026", "20", "Bianchi Luca", "333 3763122") +
                                     card("12/12/2026", "13", "Rossi Maria", "0541 123456")));
        {
            // The block closes the store before the windows are made.
            Store store(sandbox.folder(), Store::Need::Write);
            Profiles::set(store.db(), CustomerKey::ofName(QStringLiteral("Bianchi Luca")),
                          {QStringLiteral("Crostacei, frutta a guscio"), true, false, QString(), QString()});
            Outcomes::set(store.db(), 1, TScheda::fromBytes(first.constData()), Outcome::Arrivata, QString(),
                          QDateTime(QDate(2026, 11, 28), QTime(23, 0)));
            Outcomes::set(store.db(), 2, TScheda::fromBytes(missed.constData()), Outcome::NonPresentata, QString(),
                          QDateTime(QDate(2026, 12, 6), QTime(23, 0)));
            // The mark follows from the answer: the unanswered call at 12:31 is to be called back,
            // the other two have no mark.
            const auto logged = [&](const char* time, const char* number, const char* name, bool answered) {
                CallLog::Call c;
                c.connection = 0;
                c.started = QDateTime(today, QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm")));
                c.shownNumber = QString::fromLatin1(number);
                c.name = QString::fromLatin1(name);
                c.answered = answered;
                c.over = true;
                c.mark = answered ? CallLog::Mark::None : CallLog::Mark::ToCallBack;
                CallLog::add(store.db(), c);
            };
            logged("11:52", "0541 123456", "Rossi Maria", true);
            logged("12:31", "347 555 0192", "", false);
            logged("12:48", "+39 333 376 3122", "Bianchi Luca", true);
        }
        WindowSetGuard windows;
        frmAvvio->show();
        CallWatch::instance()->handedIn(QStringLiteral("+39 333 376 3122"));
        TfrmChiamata* popup = CallWatch::instance()->popup();
        // The look-up ends after handedIn has returned, so the picture waits until the customer's
        // name is shown.
        QTRY_COMPARE(popup->findChild<QLabel*>(QStringLiteral("lblCliente"))->text(), QStringLiteral("Bianchi Luca"));
        save(popup, QStringLiteral("chiamata"));
        popup->close();

        // The same pop-up object serves the second call, so the pointer taken above is used again
        // after the close.
        CallWatch::instance()->handedIn(QStringLiteral("02 8765 4321"));
        QTRY_COMPARE(popup->findChild<QLabel*>(QStringLiteral("lblCliente"))->text(),
                     QStringLiteral("Numero non in archivio"));
        save(popup, QStringLiteral("chiamata-sconosciuta"));
        popup->close();

        // Registered before Modal::exec, since the picture has to be taken while the dialog is
        // open.
        Modal::onNext([&](QDialog* dialog) { save(dialog, QStringLiteral("chiamate")); });
        TfrmChiamate window(frmAvvio);
        Modal::exec(&window);
    }
};

QTEST_MAIN(Snapshots)
#include "Snapshots.moc"
