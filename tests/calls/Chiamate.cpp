// The calls window, the startup strip's notice and the call log on the real windows (offscreen): missed
// calls stay marked until called back or dismissed, the strip counts them and says when the router's
// monitor is not connected, Impostazioni → Telefono sets the monitor and the days kept, and erasing a
// customer in Dati personali erases their calls.
#include "calls/Chiamate.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "calls/CallWatch.h"
#include "customers/CustomerBook.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "privacy/Dati.h"
#include "settings/Impostazioni.h"
#include "store/CallLog.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/FakeRouter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Each test hands this date to its sandbox and dates its calls from it, so the expected texts can
// be written out: the day before is always 04/01/2027.
const QDate kToday(2027, 1, 5);

// Finds a widget by object name and type at any depth. A wrong name or a wrong type ends the whole
// run through qFatal, so callers use the result without a null check.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Returns only when the click has been dealt with. If it opens a modal dialog, that is after the
// dialog has closed, so what the dialog has to do must be registered with Modal::onNext
// beforehand.
void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
    QApplication::processEvents();
}

// Builds a finished call in memory; nothing reaches the log until addCalls files it.
CallLog::Call call(QDate day, const char* time, const char* number, const char* name, bool answered,
                   CallLog::Mark mark) {
    CallLog::Call c;
    c.connection = 0;
    c.started = QDateTime(day, QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm")));
    c.shownNumber = QString::fromLatin1(number);
    // The stored number is the shown one without blanks behind +39: "347 5550000" gives
    // "+393475550000". Pass numbers without a country prefix, or they would get a second one. A
    // withheld number stays empty instead of becoming a bare "+39".
    c.number = c.shownNumber.isEmpty() ? QByteArray() : "+39" + c.shownNumber.toLatin1().replace(" ", "");
    c.name = QString::fromLatin1(name);
    c.answered = answered;
    c.over = true;
    c.mark = mark;
    return c;
}

void addCalls(const QString& folder, const QList<CallLog::Call>& calls) {
    // The store is local to this function, so it is closed again before the caller goes on to make
    // the windows.
    Store store(folder, Store::Need::Write);
    QVERIFY(store.canWrite());
    for (const CallLog::Call& c : calls)
        CallLog::add(store.db(), c);
}

// Every call in the log: "dd/MM HH:mm number name mark".
QStringList logged(const QString& folder) {
    Store store(folder, Store::Need::Read);
    QStringList out;
    // Goes from the oldest day to today, so the lines come out by date; a call more than 60 days
    // old would not appear. The mark is printed as its number: 0 for None, 2 for CalledBack. A
    // call without a name leaves two blanks before it, as in "04/01 21:10 347 5550000  2".
    for (int d = -60; d <= 0; ++d)
        for (const CallLog::Call& c : CallLog::ofDay(store.db(), kToday.addDays(d)))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(c.started.toString(QStringLiteral("dd/MM HH:mm")), c.shownNumber, c.name)
                       .arg(int(c.mark));
    return out;
}

// One text per row, with the cells joined by a bar. An empty last cell still leaves its bar, which
// is why the rows of answered calls end in "Sì|".
QStringList rows(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Looks the button up in frmAvvio at each use, so call it only after the test has made its
// WindowSetGuard.
QPushButton* notice() {
    return child<QPushButton>(frmAvvio, "btnChiamatePerse");
}

} // namespace

// Each test makes its sandbox first, fills the log or the archive, and only then makes the
// windows, so that they start from that data. Locals are destroyed in reverse order, so the
// windows are gone before the sandbox is.
class ChiamateTest : public QObject {
    Q_OBJECT
private slots:
    // Missed calls are marked until Richiamato or Ignora; yesterday's still to call back come first;
    // the strip counts them and opens the window.
    void missedCallsStayMarked() {
        ProgramSandbox sandbox(kToday);
        // Two of the four calls are still to call back, one of yesterday and one of today, which
        // gives the 2 on the strip. The other two must not be counted.
        addCalls(sandbox.folder(),
                 {call(kToday.addDays(-1), "21:10", "347 5550000", "", false, CallLog::Mark::ToCallBack),
                  call(kToday.addDays(-1), "21:20", "347 5551111", "", false, CallLog::Mark::CalledBack),
                  call(kToday, "12:05", "333 1234567", "Rossi Mario", true, CallLog::Mark::None),
                  call(kToday, "12:40", "06 7654321", "Bianchi Anna", false, CallLog::Mark::ToCallBack)});
        WindowSetGuard windows;
        frmAvvio->show();
        QTRY_VERIFY(notice()->isVisible());
        QCOMPARE(notice()->text(), QStringLiteral("Chiamate perse: 2"));
        QVERIFY(!notice()->toolTip().isEmpty());

        bool ran = false;
        // Registered before the click below, because that click does not return until the dialog
        // has closed. A failed QVERIFY or QCOMPARE in here leaves only this function, not the
        // test.
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmChiamate*>(dialog);
            QVERIFY(w);
            ran = true;
            auto* list = child<QTreeWidget>(w, "lstChiamate");
            // Yesterday's call at 21:20 was already called back and is not listed. The row from an
            // earlier day carries its date, today's rows only the time, and a missing name shows
            // as a dash.
            QCOMPARE(rows(list), (QStringList{"04/01/2027 21:10|347 5550000|—|No|Da richiamare",
                                              "12:05|333 1234567|Rossi Mario|Sì|",
                                              "12:40|06 7654321|Bianchi Anna|No|Da richiamare"}));
            list->setCurrentItem(list->topLevelItem(0));
            click(w, "cmdRichiamato");
            // Once called back, yesterday's call leaves the list, while today's calls stay
            // whatever their mark.
            QCOMPARE(rows(list), (QStringList{"12:05|333 1234567|Rossi Mario|Sì|",
                                              "12:40|06 7654321|Bianchi Anna|No|Da richiamare"}));
            QCOMPARE(notice()->text(), QStringLiteral("Chiamate perse: 1"));
            // The list is one row shorter now, so row 1 is Bianchi Anna's call.
            list->setCurrentItem(list->topLevelItem(1));
            click(w, "cmdIgnora");
            QCOMPARE(rows(list).value(1), QStringLiteral("12:40|06 7654321|Bianchi Anna|No|Ignorata"));
            click(w, "cmdEsci");
        });
        notice()->click();
        // Shows that the dialog did open and was the calls window; without it, checks that never
        // ran would pass unnoticed.
        QVERIFY(ran);
        QVERIFY(!notice()->isVisible());
        // The marks set in the window are read back from the store: 2 for the call marked
        // Richiamato, 3 for the one marked Ignora. The row that left the list is still in the log.
        QCOMPARE(logged(sandbox.folder()),
                 (QStringList{"04/01 21:10 347 5550000  2", "04/01 21:20 347 5551111  2",
                              "05/01 12:05 333 1234567 Rossi Mario 0", "05/01 12:40 06 7654321 Bianchi Anna 3"}));
    }

    // CHIAMATE under RICHIESTE opens the day's calls at any time, with nothing missed too (the strip
    // then says nothing); named and explained for the hover and for screen readers.
    void startupCommandOpensTheCalls() {
        ProgramSandbox sandbox(kToday);
        // The only call was answered, so there is nothing to count and the strip's notice must
        // stay hidden.
        addCalls(sandbox.folder(), {call(kToday, "12:05", "333 1234567", "Rossi Mario", true, CallLog::Mark::None)});
        WindowSetGuard windows;
        frmAvvio->show();
        auto* command = child<ClickablePicture>(frmAvvio, "btnChiamate");
        QTRY_VERIFY(command->isVisible());
        QVERIFY(!notice()->isVisible());
        QCOMPARE(command->accessibleName(), QStringLiteral("Chiamate"));
        QCOMPARE(command->toolTip(), QStringLiteral("Chiamate: le telefonate di oggi e quelle perse da richiamare"));
        auto* requests = child<QWidget>(frmAvvio, "btnRichieste");
        // Same size as the RICHIESTE button and exactly 24 pixels below it; moving either one
        // alone breaks this.
        QCOMPARE(command->geometry(), requests->geometry().translated(0, 24));
        bool ran = false;
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmChiamate*>(dialog);
            QVERIFY(w);
            ran = true;
            QCOMPARE(rows(child<QTreeWidget>(w, "lstChiamate")), QStringList{"12:05|333 1234567|Rossi Mario|Sì|"});
            click(w, "cmdEsci");
        });
        QTest::mouseClick(command, Qt::LeftButton);
        QVERIFY(ran);
    }

    // Kept 30 days unless set otherwise; Telefono refuses a monitor without a router, and what it saves
    // starts the monitor and prunes the log at once; a monitor that cannot connect is told in the strip.
    void telephoneSettingsAndKeeping() {
        ProgramSandbox sandbox(kToday);
        // The calls sit on both sides of the limit. Today counts as one of the 30 days, so the
        // call 29 days back (07/12/2026) stays and the one 30 days back (06/12/2026) goes, leaving
        // three.
        addCalls(sandbox.folder(), {call(kToday.addDays(-30), "10:00", "333 0000001", "", true, CallLog::Mark::None),
                                    call(kToday.addDays(-29), "10:00", "333 0000002", "", true, CallLog::Mark::None),
                                    call(kToday.addDays(-1), "10:00", "333 0000003", "", true, CallLog::Mark::None),
                                    call(kToday, "10:00", "333 0000004", "", true, CallLog::Mark::None)});
        // Listening for a moment yields a real port number, which is read while the router is
        // still open and used after it has closed, so that the connection fails.
        FakeMonitor router;
        QVERIFY(router.listen());
        const quint16 port = router.port();
        router.close(); // nobody answers there
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(logged(sandbox.folder()).size(), 3);
        QVERIFY(!notice()->isVisible());

        bool ran = false;
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmImpostazioni*>(dialog);
            QVERIFY(w);
            ran = true;
            child<QTabWidget>(w, "tabSezioni")->setCurrentWidget(child(w, "tabTelefono"));
            QCOMPARE(w->section(), Settings::Section::Telephone);
            QCOMPARE(child<QSpinBox>(w, "txtPorta")->value(), 1012);
            QCOMPARE(child<QSpinBox>(w, "txtGiorni")->value(), 30);
            child<QCheckBox>(w, "chkMonitor")->setChecked(true);
            // Empties the record of messages, so that the count after the click covers this save
            // alone.
            Dialogs::clearShown();
            click(w, "cmdSalva");
            QCOMPARE(Dialogs::shown().size(), 1);
            QVERIFY(Dialogs::shown()[0].text.startsWith(u"Indicate l'indirizzo del router"));
            // The refusal puts the cursor in the field that has to be filled in.
            QCOMPARE(QApplication::focusWidget(), child(w, "txtRouter"));
            // A refused save writes nothing: the section still counts as never saved.
            QCOMPARE(SettingsStore::loadFrom(sandbox.folder()).saved[size_t(Settings::Section::Telephone)], false);
            child<QLineEdit>(w, "txtRouter")->setText(QStringLiteral("127.0.0.1"));
            child<QSpinBox>(w, "txtPorta")->setValue(port);
            // One day means today only, so yesterday's call must go as well.
            child<QSpinBox>(w, "txtGiorni")->setValue(1);
            Dialogs::clearShown();
            click(w, "cmdSalva");
            QCOMPARE(Dialogs::shown().size(), 0);
            click(w, "cmdEsci");
        });
        click(frmAvvio, "imgImpostazioni");
        QVERIFY(ran);
        const Settings::Telephone saved = SettingsStore::loadFrom(sandbox.folder()).settings.telephone;
        QCOMPARE(saved, (Settings::Telephone{true, QStringLiteral("127.0.0.1"), port, 1}));
        QCOMPARE(logged(sandbox.folder()), QStringList{"05/01 10:00 333 0000004  0"});
        // Tells that the monitor is switched on, not that it is connected: it holds even though
        // the connection fails.
        QVERIFY(CallWatch::instance()->monitorOn());
        // The failure arrives through the event loop some time later, hence the waiting check.
        QTRY_VERIFY(CallWatch::instance()->stateText().startsWith(u"Non collegato al monitor delle chiamate"));
        QTRY_VERIFY(notice()->isVisible());
        QCOMPARE(notice()->text(), QStringLiteral("Telefono non collegato"));
        QCOMPARE(notice()->toolTip(), CallWatch::instance()->stateText());
    }

    // Dati personali erases the customer's calls, found by name or by a number on their cards.
    void erasedWithTheCustomer() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(Raw::record({{"Data", "10/10/2026"},
                                                  {"OreApp", "20"},
                                                  {"MinutiApp", "30"},
                                                  {"Ora", "20:30"},
                                                  {"Avviso", "1"},
                                                  {"Tipologia", "Cena"},
                                                  {"Contatto", "Rossi Mario"},
                                                  {"Tel", "333 1234567"},
                                                  {"Cel", "2"},
                                                  {"Importo", "0,00"},
                                                  {"Ottemperata", Raw::Si}})));
        // One call matches only by the number on the card, one only by the name, in other letter
        // case and with two blanks, and the third matches neither and must survive.
        addCalls(sandbox.folder(), {call(kToday, "10:00", "333 1234567", "", false, CallLog::Mark::ToCallBack),
                                    call(kToday, "11:00", "", "ROSSI  mario", true, CallLog::Mark::None),
                                    call(kToday, "12:00", "347 5550000", "Bianchi Anna", true, CallLog::Mark::None)});
        WindowSetGuard windows;
        TfrmDati window(frmAvvio);
        Modal::onNext([&](QDialog*) {
            // The customer index is built on another thread; the search waits for it to finish.
            QTRY_VERIFY(!window.customers()->building());
            child<QLineEdit>(&window, "txtCliente")->setText(QStringLiteral("Rossi Mario"));
            click(&window, "cmdCerca");
            // The answer is queued first because the confirmation is asked during the click on
            // cmdCancella.
            Dialogs::queueAnswer(Dialogs::Yes);
            click(&window, "cmdCancella");
            // Ends the Modal::exec below, which otherwise would not return.
            window.close();
        });
        Modal::exec(&window);
        QCOMPARE(logged(sandbox.folder()), QStringList{"05/01 12:00 347 5550000 Bianchi Anna 0"});
    }
};

QTEST_MAIN(ChiamateTest)
#include "Chiamate.moc"
