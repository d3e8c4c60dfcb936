// The reminders window on the real windows (offscreen): opened from the startup screen's bell, F1
// and Esc; tomorrow's rows by time with those without contact apart; the round done with Enter
// (e-mail when there is no number, WhatsApp otherwise), each sending recorded and kept across a
// restart, Inviato and Confermata; late bookings marked; the startup note from noon.
#include "reminders/Promemoria.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "help/OpenURL.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Reminders.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/ChildProcess.h"
#include "support/OtherComputer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Every date in the archive and in the expected texts is worked out from this Thursday: tomorrow
// is 18/12/2026, and 19/12 is the Saturday that the other-day test expects as "sabato".
const QDate kToday(2026, 12, 17);
// The clock init pins before each test. It comes back in the expected states as "Inviato il 17/12
// alle 12:05", so changing it means changing those strings too.
const QDateTime kNoon(kToday, QTime(12, 5));

// Looks the widget up by object name and type, at any depth below the window. A wrong name or a
// wrong type ends the run through qFatal, so callers use the result without a null check.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Builds one raw archive record from the shared defaults and then writes the contact fields over
// it. The number of persons goes into the field named "Cel", and it is what column 2 of the grid
// shows.
QByteArray card(const QByteArray& date, const QByteArray& name, const QByteArray& hour, const QByteArray& minutes,
                const QByteArray& tel, const QByteArray& email, const QByteArray& persons = "4",
                const QByteArray& flag = Raw::No) {
    QByteArray r = Raw::card(date, "1", flag, name, hour, minutes);
    Raw::put(r, "Tel", tel);
    Raw::put(r, "Email", email);
    Raw::put(r, "Cel", persons);
    return r;
}

// Tomorrow (18/12/2026): one customer with an e-mail only, two with numbers at the same time, one
// without any contact, one already served; and a booking of another day.
QByteArray archive() {
    // The order is part of the fixture, since tests find a card by its place: Rossi is card 1 at
    // offset 0, Bianchi card 2 at one TScheda::Size, Gialli card 6 at five. Inserting or moving a
    // record breaks those numbers. Verdi has "casa" in the telephone field, which holds no number
    // and so counts as no contact.
    return card("18/12/2026", "Rossi Mario", "20", "30", "333 1234567", "") +
           card("18/12/2026", "Bianchi Anna", "19", "00", "", "anna@example.it", "2") +
           card("18/12/2026", "Verdi Luca", "21", "00", "casa", "") +
           card("18/12/2026", "Neri Paolo", "20", "00", "347 7654321", "", "4", Raw::Si) +
           card("19/12/2026", "Altro Giorno", "20", "00", "347 7654321", "") +
           card("18/12/2026", "Gialli Ada", "20", "30", "+39 340 1112223", "");
}

// The reminder texts quote this name and telephone, so it must run before the windows are shown.
// saveAllTo reports an error as text, and an empty result means it saved. A failed QCOMPARE
// returns only from this helper, not from the calling test.
void saveRestaurant(const ProgramSandbox& sandbox) {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Da Gino");
    all.restaurant.telephone = QStringLiteral("051 123456");
    QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), all), QString());
}

// Reads one grid column from top to bottom as shown. A cell without an item gives an empty string,
// so the row count stays right and the heading row can be compared along with the bookings.
QStringList column(TfrmPromemoria* w, int c) {
    auto* grid = child<QTableWidget>(w, "grdPromemoria");
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return texts;
}

QString status(TfrmPromemoria* w) {
    return child<QLabel>(w, "panInfo")->text();
}

// Needs a current row: on an empty grid currentRow is -1 and item returns null. Call it only for a
// day that has bookings.
QString currentName(TfrmPromemoria* w) {
    auto* grid = child<QTableWidget>(w, "grdPromemoria");
    return grid->item(grid->currentRow(), 0)->text();
}

// Opens the window from the startup screen's bell and hands it to fn.
void withWindow(const std::function<void(TfrmPromemoria*)>& fn) {
    // A failed check inside the callback leaves only the callback, and a dialog that did not open
    // would not run it at all. This flag lets the test itself notice both cases.
    bool ran = false;
    // Registered before the click because the dialog runs within that click. That is also why
    // capturing ran and fn by reference works.
    Modal::onNext([&](QDialog* dialog) {
        auto* window = qobject_cast<TfrmPromemoria*>(dialog);
        QVERIFY(window);
        // Makes the window active so that the application's focus widget is one of its own, which
        // press relies on.
        QApplication::setActiveWindow(window);
        ran = true;
        fn(window);
        window->close();
    });
    QTest::mouseClick(child(frmAvvio, "imgPromemoria"), Qt::LeftButton);
    QVERIFY(ran);
}

// Sends the key to whatever holds the focus at that moment, as a real keyboard would, and to the
// window itself when nothing does. The focus is looked up again at each call because the key
// before may have moved it.
void press(TfrmPromemoria* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key(key), modifiers);
}

// The caller's holder owns the store, and the returned reference and its db() are valid only while
// that holder lives. Tests that go on to open the windows put the holder in an inner block, so
// that the store is closed first.
Store& openStore(std::unique_ptr<Store>& holder, const ProgramSandbox& sandbox) {
    holder = std::make_unique<Store>(sandbox.folder(), Store::Need::Write);
    return *holder;
}
} // namespace

// Each test gets its own sandbox and a pinned clock, and links are collected in m_opened instead
// of reaching a browser or mail program. That list therefore shows both what was sent and that
// nothing was.
class PromemoriaTest : public QObject {
    Q_OBJECT
    QStringList m_opened;

private slots:
    void init() {
        m_opened.clear();
        Store::forgetTellings();
        // The opener captures this test object, so cleanup has to remove it again.
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
        TfrmPromemoria::setNow(kNoon);
    }
    // Qt Test calls this after a failed test as well, so neither the opener nor the pinned time
    // leaks into the next one.
    void cleanup() {
        TMisc::setOpener({});
        TfrmPromemoria::setNow({});
    }

    // The bell: in the Tab order after the settings, with its name and keys; Ctrl+R opens the window
    // on tomorrow, F1 its help, Esc closes it.
    void opensFromTheStartupScreen() {
        ProgramSandbox sandbox(kToday);
        // Declared after the sandbox, hence destroyed before it: the windows are gone by the time
        // their data folder is released. The other tests keep the same order.
        WindowSetGuard windows;
        frmAvvio->show();
        QApplication::setActiveWindow(frmAvvio);
        QVERIFY(QTest::qWaitForWindowActive(frmAvvio));
        auto* bell = child<ClickablePicture>(frmAvvio, "imgPromemoria");
        QCOMPARE(bell->accessibleName(), QStringLiteral("Promemoria"));
        QVERIFY2(bell->toolTip().startsWith(QStringLiteral("Promemoria ai clienti delle prenotazioni di domani")),
                 qPrintable(bell->toolTip()));
        QVERIFY(bell->toolTip().endsWith(QStringLiteral("(Ctrl+R)")));
        // Puts the focus on the control just before the bell, so a single Tab proves the order of
        // the two.
        child(frmAvvio, "imgImpostazioni")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bell);

        QString opened, help;
        QDate day;
        bool closed = false;
        // The results are copied into locals while the dialog is alive and compared after it has
        // closed. If a check in here fails, closed stays false and the test fails at the end as
        // well.
        Modal::onNext([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            QCOMPARE(d->windowTitle(), QStringLiteral(" Promemoria"));
            day = child<QDateEdit>(d, "txtGiorno")->date();
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            // The handler for the help window must be in place before F1 is pressed, because that
            // key press is what brings the second dialog up.
            Modal::onNext([&](QDialog* h) { help = QString::fromLatin1(h->metaObject()->className()); });
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F1);
            // The focus is read afresh because the help window has come and gone since F1.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
            closed = !d->isVisible();
        });
        QTest::keyClick(frmAvvio, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(opened, QStringLiteral("TfrmPromemoria"));
        QCOMPARE(day, QDate(2026, 12, 18));
        QCOMPARE(help, QStringLiteral("TfrmGuida"));
        QVERIFY(closed);
    }

    // Tomorrow's round by keyboard: the rows by time, those without contact apart; Enter sends the
    // chosen row's reminder (by e-mail when there is no number) and moves on to the next one still
    // to send, round to the top, until none is left; the status line names who is next.
    void theRoundByKeyboard() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(archive()));
        saveRestaurant(sandbox);
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmPromemoria* w) {
            // Five rows for four bookings, as the heading of the group without contact takes a row
            // of its own. Neri, already served, and the booking of the 19th are left out. Gialli
            // comes before Rossi at the same 20:30 although Rossi is stored first, so equal times
            // do not follow the archive order.
            QCOMPARE(column(w, 0),
                     (QStringList{"Bianchi Anna", "Gialli Ada", "Rossi Mario", "Nessun recapito: 1", "Verdi Luca"}));
            QCOMPARE(column(w, 1), (QStringList{"19:00", "20:30", "20:30", "", "21:00"}));
            QCOMPARE(column(w, 2), (QStringList{"2", "4", "4", "", "4"}));
            QCOMPARE(column(w, 4), (QStringList{"", "+39 340 1112223", "333 1234567", "", "casa"}));
            QCOMPARE(column(w, 5), (QStringList{"anna@example.it", "", "", "", ""}));
            QCOMPARE(column(w, 6), (QStringList{"Da inviare", "Da inviare", "Da inviare", "", "Da inviare"}));
            // Verdi counts as a booking but not as one to send, even though his row reads "Da
            // inviare": 4 bookings less 1 without contact gives 3.
            QCOMPARE(child<QLabel>(w, "lblRiepilogo")->text(), QStringLiteral("4 prenotazioni, 3 da inviare"));
            QCOMPARE(currentName(w), QStringLiteral("Bianchi Anna"));
            QCOMPARE(status(w), QStringLiteral("Prossimo da avvisare: Bianchi Anna alle 19:00 (Invio: e-mail)"));
            QCOMPARE(child<QLabel>(w, "lblTesto")->text(),
                     QStringLiteral("Gentile Bianchi Anna, le ricordiamo la prenotazione da Da Gino per 2 persone "
                                    "domani 18/12/2026 alle 19:00. Per disdire risponda a questo messaggio o chiami "
                                    "il 051 123456."));

            press(w, Qt::Key_Return);
            // The body is the text shown in lblTesto, percent-encoded: a space becomes %20, a
            // comma %2C, a slash %2F and a colon %3A. The mailto target is wrapped in double
            // quotes, while the WhatsApp links are not.
            QCOMPARE(m_opened,
                     QStringList{QStringLiteral(
                         "\"mailto:anna@example.it?subject=Promemoria%20prenotazione&body=Gentile%20Bianchi%20Anna%2C%"
                         "20le%20ricordiamo%20la%20prenotazione%20da%20Da%20Gino%20per%202%20persone%20domani%2018%"
                         "2F12%2F2026%20alle%2019%3A00.%20Per%20disdire%20risponda%20a%20questo%20messaggio%20o%"
                         "20chiami%20il%20051%20123456.\"")});
            QCOMPARE(column(w, 6)[0], QStringLiteral("Inviato il 17/12 alle 12:05"));
            QCOMPARE(currentName(w), QStringLiteral("Gialli Ada"));
            QCOMPARE(status(w), QStringLiteral("Prossimo da avvisare: Gialli Ada alle 20:30 (Invio: WhatsApp)"));

            press(w, Qt::Key_Down); // Rossi first, then round to Gialli
            QCOMPARE(currentName(w), QStringLiteral("Rossi Mario"));
            press(w, Qt::Key_Return);
            // The number is brought to international form without spaces or plus sign: "333
            // 1234567" gains the prefix and becomes 393331234567.
            QCOMPARE(m_opened.last(),
                     QStringLiteral("https://wa.me/393331234567?text=Gentile%20Rossi%20Mario%2C%20le%20ricordiamo%"
                                    "20la%20prenotazione%20da%20Da%20Gino%20per%204%20persone%20domani%2018%2F12%"
                                    "2F2026%20alle%2020%3A30.%20Per%20disdire%20risponda%20a%20questo%20messaggio%"
                                    "20o%20chiami%20il%20051%20123456."));
            // After Rossi the search passes over Verdi, who has no contact, wraps to the top,
            // passes over Bianchi, already sent, and stops at Gialli.
            QCOMPARE(currentName(w), QStringLiteral("Gialli Ada"));
            press(w, Qt::Key_Return);
            // This number already carries +39, so only the plus and the spaces go and the prefix
            // is not added twice: 393401112223.
            QVERIFY(
                m_opened.last().startsWith(QStringLiteral("https://wa.me/393401112223?text=Gentile%20Gialli%20Ada")));
            QCOMPARE(m_opened.size(), 3);
            // Verdi's row does not hold back this message, because only customers who can be
            // reached are waited for.
            QCOMPARE(status(w), QStringLiteral("Tutti i promemoria del giorno sono inviati."));
            QCOMPARE(child<QLabel>(w, "lblRiepilogo")->text(), QStringLiteral("4 prenotazioni, 0 da inviare"));

            // The row without contact: Enter opens nothing and says so.
            press(w, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(currentName(w), QStringLiteral("Verdi Luca"));
            press(w, Qt::Key_Return);
            QCOMPARE(m_opened.size(), 3);
            QVERIFY(status(w).startsWith(QStringLiteral("Verdi Luca non ha un telefono né un indirizzo e-mail")));

            // Another day from the picker.
            child<QDateEdit>(w, "txtGiorno")->setDate(QDate(2026, 12, 20));
            // An empty day has no rows at all, not even the heading for those without contact.
            QCOMPARE(child<QTableWidget>(w, "grdPromemoria")->rowCount(), 0);
            QCOMPARE(child<QLabel>(w, "lblRiepilogo")->text(),
                     QStringLiteral("Nessuna prenotazione da ricordare per questo giorno."));
        });
    }

    // A day other than tomorrow picked: the text tells the customer that day, as it is read on the day
    // the reminder goes out, in the window and in what is sent.
    void anotherDayInTheText() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(archive()));
        saveRestaurant(sandbox);
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmPromemoria* w) {
            // Setting the date in code is enough to reload the list and select its only booking.
            // Two days ahead, the text gives the weekday and a date without the year, unlike the
            // "domani 18/12/2026" of the next day.
            child<QDateEdit>(w, "txtGiorno")->setDate(QDate(2026, 12, 19));
            QCOMPARE(currentName(w), QStringLiteral("Altro Giorno"));
            QCOMPARE(child<QLabel>(w, "lblTesto")->text(),
                     QStringLiteral("Gentile Altro Giorno, le ricordiamo la prenotazione da Da Gino per 4 persone "
                                    "sabato 19/12 alle 20:00. Per disdire risponda a questo messaggio o chiami il "
                                    "051 123456."));
            press(w, Qt::Key_Return);
            // The whole list is compared, so this also proves that Enter opened exactly one link
            // and that changing the day opened none.
            QCOMPARE(m_opened,
                     QStringList{QStringLiteral(
                         "https://wa.me/393477654321?text=Gentile%20Altro%20Giorno%2C%20le%20ricordiamo%20la%"
                         "20prenotazione%20da%20Da%20Gino%20per%204%20persone%20sabato%2019%2F12%20alle%2020%3A00.%"
                         "20Per%20disdire%20risponda%20a%20questo%20messaggio%20o%20chiami%20il%20051%20123456.")});
        });
    }

    // Inviato and Confermata open nothing; every state, and the card's history, survive closing the
    // program; a booking made less than 24 hours before its day is marked.
    void statesKeptAcrossARestart() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(archive()));
        saveRestaurant(sandbox);
        // The sixth record, at offset 5 times the record size, matches the card number 6 passed to
        // recordSave below.
        const TScheda gialli = TScheda::fromBytes(archive().mid(5 * TScheda::Size, TScheda::Size).constData());
        {
            std::unique_ptr<Store> store;
            // No previous card is given, so the history takes this as the moment the booking was
            // made. From 9:00 on the 17th to the start of the 18th is 15 hours, under the 24 that
            // mark it late. Measured to the 20:30 arrival it would be 35 and a half hours and not
            // late.
            History::recordSave(openStore(store, sandbox).db(), 6, std::nullopt, gialli,
                                QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        }
        {
            // Lives only in this block: its end closes the windows, and the second guard further
            // down stands for the new start on the same folder.
            WindowSetGuard windows;
            frmAvvio->show();
            withWindow([&](TfrmPromemoria* w) {
                auto* grid = child<QTableWidget>(w, "grdPromemoria");
                // The mark is also given in words for screen readers, as colour alone would not
                // reach them. Row 0, Bianchi, has no recorded booking time and serves as the plain
                // background to compare with.
                QCOMPARE(grid->item(1, 0)->data(Qt::AccessibleTextRole).toString(),
                         QStringLiteral("Gialli Ada, prenotata meno di 24 ore prima del giorno"));
                QVERIFY(grid->item(1, 0)->background() != grid->item(0, 0)->background());
                grid->setCurrentCell(0, 0);
                press(w, Qt::Key_I, Qt::ControlModifier); // Inviato: Bianchi reminded by phone
                // Row 2 is Rossi: Bianchi and Gialli come before him, and the heading row only
                // follows at 3.
                grid->setCurrentCell(2, 0);
                QTest::mouseClick(child(w, "cmdConfermata"), Qt::LeftButton); // Rossi confirmed
                QCOMPARE(m_opened, QStringList());
            });
        }
        WindowSetGuard windows; // the program started again
        frmAvvio->show();
        withWindow([&](TfrmPromemoria* w) {
            // A confirmed booking no longer waits for a reminder, although none was sent to Rossi.
            // That leaves Gialli as the first to send, which is where the selection starts.
            QCOMPARE(column(w, 6),
                     (QStringList{"Inviato il 17/12 alle 12:05", "Da inviare", "Confermata", "", "Da inviare"}));
            QCOMPARE(currentName(w), QStringLiteral("Gialli Ada"));
        });
        std::unique_ptr<Store> store;
        const TScheda bianchi = TScheda::fromBytes(archive().mid(TScheda::Size, TScheda::Size).constData());
        // The history is asked for by card number together with the card's contents, so the second
        // record has to go with number 2.
        const std::vector<History::Entry> history = History::of(openStore(store, sandbox).db(), 2, bianchi);
        QCOMPARE(history.size(), size_t(1));
        QCOMPARE(history[0].field, Reminders::HistoryField);
        // Marking by hand has its own wording in the history, and leaves one entry only.
        QCOMPARE(history[0].to, QStringLiteral("Segnato come inviato"));
        // Uses the store opened a few lines above, which is still held by the local pointer.
        QCOMPARE(Outcomes::get(store->db(), 1, TScheda::fromBytes(archive().constData())).outcome, Outcome::Confermata);
    }

    // The other computer moves Rossi Mario from 20:30 to 21:30 while the list still shows 20:30: Inviato
    // or Confermata asks about the card before writing, and the card's history and reminder stay with
    // it (nothing set aside) whatever the answer; Sovrascrivi writes about the card as it is now.
    void aBookingMovedElsewhere_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer"); // 0: none queued (Annulla)
        // Zero means that the test queues no answer; any other value is the button to press. The
        // Annulla row checks that nothing gets written, the other two that only the chosen
        // command's record changes.
        QTest::newRow("Confermata, Annulla") << "cmdConfermata" << 0;
        QTest::newRow("Confermata, Sovrascrivi") << "cmdConfermata" << int(Dialogs::Yes);
        QTest::newRow("Inviato, Sovrascrivi") << "cmdInviato" << int(Dialogs::Yes);
    }
    void aBookingMovedElsewhere() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(archive()));
        saveRestaurant(sandbox);
        const QString folder = sandbox.folder();
        const TScheda rossi = TScheda::fromBytes(archive().constData());
        const QDateTime sent(kToday, QTime(9, 30));
        {
            std::unique_ptr<Store> store;
            // A WhatsApp reminder from earlier in the day is there before the move. Its channel
            // later tells whether the command wrote: Inviato turns it into Other, and otherwise it
            // stays WhatsApp.
            Reminders::record(openStore(store, sandbox).db(), 1, rossi, ReminderChannel::WhatsApp, sent);
        }
        // The same card with only the hour changed, from 20 to 21. The minutes stay 30, which is
        // why the warning lists a single difference.
        const TScheda moved =
            TScheda::fromBytes(card("18/12/2026", "Rossi Mario", "21", "30", "333 1234567", "").constData());
        WaitingChild other([&] { return moveAsThePlanSaves(folder, 1, rossi, moved); }); // the other computer
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmPromemoria* w) {
            auto* grid = child<QTableWidget>(w, "grdPromemoria");
            // Finds the row by name, so the test does not depend on where Rossi falls in the list.
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, 0)->text() == QLatin1String("Rossi Mario"))
                    grid->setCurrentCell(r, 0);
            QCOMPARE(currentName(w), QStringLiteral("Rossi Mario"));
            // The move has to happen here, after the list was read and before the command.
            // Earlier, the window would already show 21:30; later, there would be no conflict to
            // ask about.
            QCOMPARE(other.go(), 0);
            Dialogs::clearShown();
            // Queued before the click, because the question is put and answered during it.
            if (answer)
                Dialogs::queueAnswer(Dialogs::Button(answer));
            QTest::mouseClick(child(w, command.toLatin1().constData()), Qt::LeftButton);
            const QList<Dialogs::Shown> shown = Dialogs::shown();
            // Exactly one question per command; clearing the record just before the click keeps
            // earlier dialogs out of the count.
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, Dialogs::Kind::Warning);
            // The wording of the question depends on the command: a reminder for Inviato, an
            // outcome for Confermata.
            const QString what = command == QLatin1String("cmdInviato") ? "il promemoria" : "l'esito";
            QCOMPARE(shown[0].text,
                     QString::fromUtf8("La prenotazione di Rossi Mario del 18/12/2026 alle 20:30 è stata modificata su "
                                       "un altro computer dopo che l'avete vista.\n\nDifferenze (la loro \u2192 la "
                                       "vostra):\nOre: 21 \u2192 20\n\nSovrascrivi registra %1 sulla scheda com'è "
                                       "ora in archivio, Ricarica la loro mostra la scheda com'è ora in archivio, "
                                       "Annulla non registra nulla.")
                         .arg(what));
        });
        // Neither command sends anything, whatever the answer to the warning was.
        QCOMPARE(m_opened, QStringList());
        std::unique_ptr<Store> store;
        Sql::Database& db = openStore(store, sandbox).db();
        QCOMPARE(CardLinks::setAsideCount(db), 0);
        // Looked up with the moved card, so a confirmation tied to the old 20:30 version would not
        // pass. After Annulla, and after Inviato, the outcome must still be None.
        QCOMPARE(Outcomes::get(db, 1, moved).outcome,
                 answer && command == QLatin1String("cmdConfermata") ? Outcome::Confermata : Outcome::None);
        const auto reminder = Reminders::get(db, 1, moved);
        // Guards the dereference below, and shows that the earlier reminder followed the card to
        // its new time.
        QVERIFY(reminder);
        QCOMPARE(reminder->channel, answer && command == QLatin1String("cmdInviato") ? ReminderChannel::Other
                                                                                      : ReminderChannel::WhatsApp);
        const std::vector<History::Entry> history = History::of(db, 1, moved);
        // Makes sure the indexed reads below are in range; the exact number of entries is left
        // open.
        QVERIFY(history.size() >= 3);
        QCOMPARE(history[0].field, Reminders::HistoryField);
        QCOMPARE(history[1].field, int(Campo::OreApp));
    }

    // The bottom strip: nothing before noon (the note waits for it), from noon the count of tomorrow's
    // reminders still to send, a click opens the window, and once they are sent the note goes.
    void theStartupNoteFromNoon() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(archive()));
        {
            // Replaces the time set by init, and must come before the startup screen is shown.
            TfrmPromemoria::setNow(QDateTime(kToday, QTime(11, 59)));
            WindowSetGuard windows;
            frmAvvio->show();
            QVERIFY(child(frmAvvio, "lblPromemoriaDomani")->isHidden());
            QTimer* noon = nullptr;
            // From 11:59 to noon is 60 seconds, so the timer is recognised as an active
            // single-shot one with between 50 and 60 seconds left. The ten seconds below the full
            // minute allow for the time the startup itself takes.
            for (QTimer* t : frmAvvio->findChildren<QTimer*>())
                if (t->isSingleShot() && t->isActive() && t->remainingTime() > 50'000 && t->remainingTime() <= 60'000)
                    noon = t;
            QVERIFY(noon);
        }
        // Noon exactly, to show that the limit itself is included. The new window guard below
        // makes the startup screen read this time afresh.
        TfrmPromemoria::setNow(QDateTime(kToday, QTime(12, 0)));
        WindowSetGuard windows;
        frmAvvio->show();
        auto* note = child<QLabel>(frmAvvio, "lblPromemoriaDomani");
        QVERIFY(!note->isHidden());
        // Bianchi, Gialli and Rossi; Verdi cannot be reached and is not counted.
        QCOMPARE(note->text(), QStringLiteral("Promemoria di domani: 3 da inviare"));
        QVERIFY(child(frmAvvio, "imgPromemoria")->toolTip().contains(QStringLiteral(": 3 da inviare")));
        bool opened = false;
        Modal::onNext([&](QDialog* d) {
            auto* w = qobject_cast<TfrmPromemoria*>(d);
            QVERIFY(w);
            opened = true;
            QApplication::setActiveWindow(w);
            // Enter moves on to the next customer still to be reminded, so three presses without
            // touching the selection cover all three.
            for (int i = 0; i < 3; ++i)
                press(w, Qt::Key_Return);
            w->close();
        });
        QTest::mouseClick(note, Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(m_opened.size(), 3);
        // The startup screen was not shown again in between: the note goes as a result of the
        // round itself.
        QVERIFY(note->isHidden());
    }
};

// Provides main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(PromemoriaTest)
#include "Promemoria.moc"
