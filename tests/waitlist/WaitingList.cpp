// The waiting list and walk-ins on the real windows (offscreen): a booking moved away tells at once,
// without blocking the save, who on the list now fits; Trasforma in prenotazione fills a new card and
// its save closes the entry; the window adds and refuses entries and the calendar counts them; a
// walk-in is saved as the editor saves the same fields, with its outcome; erasing a customer reaches
// their entries.
#include "store/WaitingList.h"
#include "app/Avvio.h"
#include "app/BusyCalendar.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "customers/CustomerBook.h"
#include "editor/Archivio_Scadenze.h"
#include "help/OpenURL.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "privacy/Dati.h"
#include "service/DayBook.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/RealMessageBox.h"
#include "support/TestSupport.h"
#include "waitlist/ListaAttesa.h"
#include "waitlist/PostoLibero.h"
#include "waitlist/SenzaPrenotazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// A fixed day, handed to the sandbox as the program's today, keeps weekday names, "days to come"
// and the expected sentences the same whenever the tests run.
const QDate kToday(2026, 12, 16); // a Wednesday; Saturday is 19/12

// Looks through the whole object tree for a widget with this object name and this type. A miss
// ends the program through qFatal, so callers may use the pointer at once.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Events still waiting after the click are handled before returning, so that most checks can
// follow directly. What takes longer than one pass of the event queue is awaited with QTRY_VERIFY
// instead.
void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
    QApplication::processEvents();
}

// Builds one archive record for a dinner. The tables go in Causale and the number of persons in
// Cel. Records joined with + get positions from 1 in the order they are joined.
QByteArray booking(const QByteArray& date, const QByteArray& time, const QByteArray& tables, const QByteArray& name,
                   const QByteArray& persons, const QByteArray& phone = "051 000000") {
    // The time is stored twice, whole and in parts: "20:30" gives OreApp 20, MinutiApp 30 and Ora
    // 20:30. value() returns an empty text instead of failing if a part is missing.
    const QList<QByteArray> hm = time.split(':');
    return Raw::record({{"Data", date},
                        {"OreApp", hm.value(0)},
                        {"MinutiApp", hm.value(1)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", name},
                        {"Tel", phone},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Tables 1 (2 seats) and 3 (4 seats).
void saveTables(const QString& folder) {
    // Only the tables differ from the defaults, and only their section is saved. Table names are
    // texts, not indexes: the second table is called "3".
    Settings::All settings = Settings::defaults();
    settings.tables.tables = {{QStringLiteral("1"), QString(), 1, 2, {}, true},
                              {QStringLiteral("3"), QString(), 1, 4, {}, true}};
    QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Tables, settings), QString());
}

// Puts a request in the store and returns its id, by which the tests find it again. Hours are
// minutes from midnight, so 20:00 to 21:00 is 1200 to 1260. The store is closed on return, before
// a window is used.
qint64 addEntry(const QString& folder, const char* name, QDate date, int persons) {
    WaitingList::Entry e;
    e.date = date;
    e.meal = QStringLiteral("Cena");
    e.from = 20 * 60;
    e.to = 21 * 60;
    e.persons = persons;
    e.name = QString::fromUtf8(name);
    e.telephone = QStringLiteral("333 1234567");
    e.taken = QDateTime(kToday, QTime(11, 0));
    Store store(folder, Store::Need::Write);
    return WaitingList::add(store.db(), e);
}

// Opens the store afresh at each call, so it shows what the program has written by then and not an
// earlier copy. Tests that use -> on the result rely on the entry still being there.
std::optional<WaitingList::Entry> entry(const QString& folder, qint64 id) {
    Store store(folder, Store::Need::Read);
    return WaitingList::find(store.db(), id);
}

// Positions count from 1 and records have a fixed size, so position 2 starts at byte
// TScheda::Size. The archive must already hold that many cards.
TScheda record(const ProgramSandbox& sandbox, int position) {
    return TScheda::fromBytes(sandbox.archiveBytes().constData() + (position - 1) * TScheda::Size);
}

// Returns the box texts since the last call and clears them. Comparing the whole list therefore
// also proves that no other box was shown in that step.
QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

// The box is a child of the editor window, which is how it is found. Null means that there is
// none, either because no place was freed or because the box has been closed and destroyed.
TfrmPostoLibero* noticeBox() {
    return frmArchivio_Scadenze->findChild<TfrmPostoLibero*>();
}

} // namespace

class WaitingListTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, also after a failed one. The opener is shared by the whole program,
    // and the one set below holds a reference to a local variable that is gone once its test ends.
    void cleanup() { TMisc::setOpener({}); }

    // Saturday's dinner is full (tables 1 and 3); Verdi Anna waits for 4. Moving Rossi's booking to
    // Sunday frees table 3: the box says so once the save is done, without holding the editor. Its
    // Trasforma fills a new card and saves nothing; Salva then closes the entry.
    void placeFreedTellsAndTrasformaBooks() {
        ProgramSandbox sandbox(kToday);
        // Kept apart from the archive because the editor is later handed these same bytes as card
        // 1; what it shows must match what is on file.
        const QByteArray rossi = booking("19/12/2026", "20:00", "3", "Rossi Mario", "4", "051 111111");
        QVERIFY(sandbox.writeArchive(rossi + booking("19/12/2026", "20:00", "1", "Bianchi Luca", "2")));
        saveTables(sandbox.folder());
        // Four persons do not fit table 1 with its 2 seats, so only table 3 with 4 seats can serve
        // this request.
        const qint64 verdi = addEntry(sandbox.folder(), "Verdi Anna", QDate(2026, 12, 19), 4);
        addEntry(sandbox.folder(), "Neri Lia", QDate(2026, 12, 19), 6); // seated by no free table
        WindowSetGuard windows;
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        frmArchivio_Scadenze->MostraScheda(TScheda::fromBytes(rossi.constData()), 1);

        // Fewer persons at the same table frees nothing: no box.
        child<QLineEdit>(frmArchivio_Scadenze, "txtCel")->setText(QStringLiteral("3"));
        // Three persons still occupy table 3, so Saturday's dinner remains full although the card
        // has changed.
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(boxTexts(),
                 QStringList{"Le modifiche apportate alla scheda corrente sono state salvate in archivio."});
        QVERIFY(!noticeBox());

        child<QLineEdit>(frmArchivio_Scadenze, "txtData")->setText(QStringLiteral("20/12/2026"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(boxTexts(),
                 QStringList{"Le modifiche apportate alla scheda corrente sono state salvate in archivio."});
        QCOMPARE(record(sandbox, 1).get(Campo::Data), QStringLiteral("20/12/2026")); // saved before the box
        TfrmPostoLibero* box = noticeBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        // A modal box would hold the staff until it was answered. Both the box itself and the
        // application's active modal window are checked, so no other window may block either.
        QVERIFY(!box->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // One request is counted, not two: Neri Lia's 6 persons are more than the 4 seats of the
        // freed table.
        QCOMPARE(child<QLabel>(box, "lblTesto")->text(),
                 QString::fromUtf8("Si è liberato un posto per cena di sabato 19/12: 1 richiesta in lista d'attesa ci "
                                   "sta (Verdi Anna, 4 persone, 20:00–21:00)."));
        auto* list = child<QTreeWidget>(box, "lstAttesa");
        QCOMPARE(list->topLevelItemCount(), 1);
        // The row gives one hour, 20:00, the start of the request's range from 20:00 to 21:00. The
        // same hour is expected on the card that Trasforma fills.
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("20:00"));

        QString opened;
        // Catches the link instead of handing it to the system, so no browser starts during the
        // test.
        TMisc::setOpener([&](const QString& target) { opened = target; });
        click(box, "cmdWhatsApp");
        // The number saved as "333 1234567" loses its space and gets the prefix 39 in front. The
        // greeting is percent-encoded, each space becoming %20.
        QVERIFY2(opened.startsWith(QStringLiteral("https://wa.me/393331234567?text=Buongiorno%20Verdi%20Anna")),
                 qPrintable(opened));

        // Taken just before Trasforma, so that the comparison further down shows whether filling
        // the card touched the archive at all.
        const QByteArray before = sandbox.archiveBytes();
        click(box, "cmdTrasforma");
        // The box does not vanish within the click: it goes when the event loop gets to it, so the
        // test waits for that before reading the editor.
        QTRY_VERIFY(!noticeBox());
        // Reads an editor field whatever its kind: a combo box gives its current text, a label its
        // text, and any other name must belong to a line edit.
        const auto text = [](const char* name) {
            QWidget* w = child(frmArchivio_Scadenze, name);
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            if (auto* l = qobject_cast<QLabel*>(w))
                return l->text();
            return qobject_cast<QLineEdit*>(w)->text();
        };
        // An empty position marks a card that is not in the archive yet. After Salva it becomes 3,
        // since two cards were already on file.
        QCOMPARE(text("lblPosizione"), QString());
        QCOMPARE(text("txtData"), QStringLiteral("19/12/2026"));
        QCOMPARE(text("txtOreApp") + ":" + text("txtMinutiApp"), QStringLiteral("20:00"));
        QCOMPARE(text("txtTipologia"), QStringLiteral("Cena"));
        QCOMPARE(text("txtCel"), QStringLiteral("4"));
        QCOMPARE(text("txtContatto"), QStringLiteral("Verdi Anna"));
        QCOMPARE(text("txtTel"), QStringLiteral("333 1234567"));
        QCOMPARE(sandbox.archiveBytes(), before); // nothing saved until Salva
        QVERIFY(entry(sandbox.folder(), verdi)->isOpen());

        // The test types the table itself before saving; the checks on the prepared card say
        // nothing about this field.
        child<QLineEdit>(frmArchivio_Scadenze, "txtCausale")->setText(QStringLiteral("3"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(boxTexts(), QStringList{"La scheda corrente è stata inserita in archivio."});
        QCOMPARE(text("lblPosizione"), QStringLiteral("3"));
        const auto closed = entry(sandbox.folder(), verdi);
        QVERIFY(!closed->isOpen());
        QCOMPARE(closed->closedPosition, 3);
        QCOMPARE(text("panInfo"), QStringLiteral("La richiesta di Verdi Anna in lista d'attesa è chiusa: ora è la "
                                                 "scheda n. 3."));
        // Saving the card again changes nothing more of the entry.
        click(frmArchivio_Scadenze, "cmdSalva");
        // The closing time stays as it was. A second save that closed the entry again would write
        // a newer one.
        QCOMPARE(entry(sandbox.folder(), verdi)->closed, closed->closed);
    }

    // The status line of a card prepared from the waiting list goes with it: over a filed card shown
    // instead, and after a save that could not close the request (removed meanwhile on the other
    // computer), it no longer says "Nuova scheda".
    void preparedCardStatusGoesWithIt() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "20:00", "3", "Rossi Mario", "4", "051 111111")));
        // The id is kept because the entry is read again for the second half and then removed
        // behind the editor's back.
        const qint64 verdi = addEntry(sandbox.folder(), "Verdi Anna", QDate(2026, 12, 19), 4);
        WindowSetGuard windows;
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        auto* status = child<QLabel>(frmArchivio_Scadenze, "panInfo");
        auto* position = child<QLabel>(frmArchivio_Scadenze, "lblPosizione");
        const QString prepared =
            QStringLiteral("Nuova scheda per Verdi Anna dalla lista d'attesa: premere Salva per registrarla.");

        // The second argument is the hour for the card in minutes from midnight, here 1200 for
        // 20:00. Calling the editor directly leaves out the list window and the box, which are not
        // what this test is about.
        frmArchivio_Scadenze->prepareFromWaitingList(*entry(sandbox.folder(), verdi), 20 * 60);
        QCOMPARE(status->text(), prepared);
        Dialogs::queueAnswer(Dialogs::No); // the prepared card is not kept
        click(frmArchivio_Scadenze, "cmdPrimo");
        QCOMPARE(position->text(), QStringLiteral("1"));
        // The status line must be empty, not merely different: the filed card has nothing to do
        // with Verdi Anna's request.
        QCOMPARE(status->text(), QString());

        frmArchivio_Scadenze->prepareFromWaitingList(*entry(sandbox.folder(), verdi), 20 * 60);
        QCOMPARE(status->text(), prepared);
        {
            // The inner block closes this store before Salva is pressed, so the editor meets the
            // entry already removed, as if another computer had done it.
            Store store(sandbox.folder(), Store::Need::Write);
            QVERIFY(WaitingList::remove(store.db(), verdi));
        }
        click(frmArchivio_Scadenze, "cmdSalva");
        // The card itself is still saved, as number 2, although there is no request left to close.
        // Only the message about the list is missing.
        QCOMPARE(position->text(), QStringLiteral("2"));
        QCOMPARE(status->text(), QString());
        // Called only to empty the record of boxes; the texts of this save are not checked here.
        boxTexts();
    }

    // The day is read through the program's cards by date; a card another computer appended after
    // they were made is still seen: here it takes the table Rossi leaves, so nobody is told.
    void placeFreedSeesAnotherComputersCard() {
        ProgramSandbox sandbox(kToday);
        const QByteArray rossi = booking("19/12/2026", "20:00", "3", "Rossi Mario", "4", "051 111111");
        QVERIFY(sandbox.writeArchive(rossi + booking("19/12/2026", "20:00", "1", "Bianchi Luca", "2")));
        saveTables(sandbox.folder());
        addEntry(sandbox.folder(), "Verdi Anna", QDate(2026, 12, 19), 4);
        WindowSetGuard windows;
        // The cards by date are built to the end before the next card is appended. If the build
        // were still running it could pick up that card by itself, and the test would prove
        // nothing.
        dayBook->rebuild(sandbox.folder());
        QTRY_VERIFY(dayBook->isReady() && !dayBook->building());
        // Written straight to the archive, past the editor and its windows. From 20:30 the card
        // holds table 3, which is the one table big enough for Verdi Anna's 4 persons.
        Archivio::append(sandbox.folder(),
                         TScheda::fromBytes(booking("19/12/2026", "20:30", "3", "Gialli Piero", "4").constData()));
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        frmArchivio_Scadenze->MostraScheda(TScheda::fromBytes(rossi.constData()), 1);
        child<QLineEdit>(frmArchivio_Scadenze, "txtData")->setText(QStringLiteral("20/12/2026"));
        click(frmArchivio_Scadenze, "cmdSalva");
        // The save goes through as usual and shows its one message; what must be absent is only
        // the box about a freed place.
        QCOMPARE(boxTexts(),
                 QStringList{"Le modifiche apportate alla scheda corrente sono state salvate in archivio."});
        QVERIFY(!noticeBox());
    }

    // The window from its startup button: entries added from the fields, refused with the reason,
    // listed for the day or every day to come; the calendar counts the open ones; Trasforma leaves
    // the window for the editor.
    void windowAddsRefusesAndCounts() {
        ProgramSandbox sandbox(kToday);
        // Two days before today. It must stay out of the list even when every day to come is asked
        // for, which is why one row is expected below and not two.
        addEntry(sandbox.folder(), "Blu Eva", kToday.addDays(-2), 2); // past: not shown, kept
        addEntry(sandbox.folder(), "Neri Lia", QDate(2026, 12, 19), 2);
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        auto* button = child<ClickablePicture>(frmAvvio, "btnListaAttesa");
        QCOMPARE(button->accessibleName(), QStringLiteral("Lista d'attesa"));
        // The calendar is read before and after the window is run: the count for the 19th goes
        // from 1 to 2, so it has to be refreshed once the list changes.
        QCOMPARE(child<BusyCalendar>(frmAvvio, "calAppuntamenti")->describe(QDate(2026, 12, 19)),
                 QStringLiteral("Nessuna prenotazione; 1 in lista d'attesa"));

        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmListaAttesa*>(dialog);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral(" Lista d'attesa"));
            auto* list = child<QTreeWidget>(w, "lstAttesa");
            // Without this tick the list would show a single day, and today has no requests.
            child<QCheckBox>(w, "chkTutti")->setChecked(true);
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("Neri Lia"));
            QCOMPARE(list->topLevelItem(0)->text(7), QStringLiteral("In attesa"));

            child<QDateEdit>(w, "txtData")->setDate(QDate(2026, 12, 19));
            child<QTimeEdit>(w, "txtDalle")->setTime(QTime(21, 0));
            // The end, 20:30, comes before the start, 21:00. Everything else is filled in
            // properly, so the refusal can only be about the hours.
            child<QTimeEdit>(w, "txtAlle")->setTime(QTime(20, 30));
            child<QSpinBox>(w, "txtPersone")->setValue(3);
            child<QLineEdit>(w, "txtCliente")->setText(QStringLiteral("Verdi Anna"));
            child<QLineEdit>(w, "txtTelefono")->setText(QStringLiteral("348 1112223"));
            click(w, "cmdAggiungi");
            QCOMPARE(boxTexts(),
                     QStringList{"Attenzione: L'orario \"alle\" (20:30) deve venire dopo l'orario \"dalle\" "
                                 "(21:00)."});
            // The hours are put right and the persons made wrong, one fault at a time, so each
            // message belongs to one rule.
            child<QSpinBox>(w, "txtPersone")->setValue(0);
            child<QTimeEdit>(w, "txtAlle")->setTime(QTime(22, 0));
            click(w, "cmdAggiungi");
            QCOMPARE(boxTexts(), QStringList{"Attenzione: Indicare per quante persone è la richiesta: almeno 1."});
            QCOMPARE(list->topLevelItemCount(), 1);
            // Only the number of persons is typed again: date, hours, name and telephone have to
            // survive both refusals for this entry to be added as expected.
            child<QSpinBox>(w, "txtPersone")->setValue(3);
            click(w, "cmdAggiungi");
            QCOMPARE(boxTexts(), QStringList());
            QCOMPARE(list->topLevelItemCount(), 2);
            // The entry just added becomes the current row, so the staff see where it went.
            QCOMPARE(list->currentItem()->text(4), QStringLiteral("Verdi Anna"));
            // No meal was typed: it follows from the hours, and 21:00 falls within dinner.
            QCOMPARE(list->currentItem()->text(1), QStringLiteral("Cena"));
            QCOMPARE(list->currentItem()->text(2), QString::fromUtf8("21:00–22:00"));

            // The day alone; then Trasforma in prenotazione on Verdi Anna.
            child<QDateEdit>(w, "txtGiorno")->setDate(QDate(2026, 12, 20));
            // The box for every day was ticked and is never unticked by the test, so choosing a
            // day is enough to narrow the list to it. Nobody waits on the 20th.
            QCOMPARE(list->topLevelItemCount(), 0);
            child<QDateEdit>(w, "txtGiorno")->setDate(QDate(2026, 12, 19));
            QCOMPARE(list->topLevelItemCount(), 2);
            // Both requests are for the 19th; Neri Lia from 20:00 is row 0 and Verdi Anna from
            // 21:00 is row 1.
            list->setCurrentItem(list->topLevelItem(1));
            click(w, "cmdTrasforma");
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // Nothing pending means that the queued handler was used, in other words that the button
        // did open a window. Otherwise its checks would have been skipped in silence.
        QVERIFY(!Modal::hasPending());
        QCOMPARE(child<BusyCalendar>(frmAvvio, "calAppuntamenti")->describe(QDate(2026, 12, 19)),
                 QStringLiteral("Nessuna prenotazione; 2 in lista d'attesa"));
        // The editor appears after the list window has gone, so its arrival is awaited.
        QTRY_VERIFY(frmArchivio_Scadenze->isVisible());
        QCOMPARE(child<QLineEdit>(frmArchivio_Scadenze, "txtContatto")->text(), QStringLiteral("Verdi Anna"));
        QCOMPARE(child<QComboBox>(frmArchivio_Scadenze, "txtOreApp")->currentText(), QStringLiteral("21"));
        QCOMPARE(child<QLineEdit>(frmArchivio_Scadenze, "txtCel")->text(), QStringLiteral("3"));
    }

    // Esc with nothing typed leaves at once; with a request typed and not added, or changes to a
    // listed one not saved, it asks, and Enter on the real box keeps the typing and the window.
    void leavingAsksBeforeTypingIsLost() {
        ProgramSandbox sandbox(kToday);
        // Waiting for today, so the request is in the list as the window opens and can be chosen
        // as row 0 without changing the day.
        const qint64 neri = addEntry(sandbox.folder(), "Neri Lia", kToday, 2);
        WindowSetGuard windows;
        // Runs one window from the startup screen's button; whether Esc (answered as queued) closed it.
        const auto escape = [&](const std::function<void(TfrmListaAttesa*)>& type, Dialogs::Button answer) {
            // Stays empty if the handler never ran or left early on a failed check. Such a run
            // then equals neither true nor false and fails the comparison.
            std::optional<bool> closed; // none: the window was not run
            Modal::onNext([&](QDialog* dialog) {
                auto* w = qobject_cast<TfrmListaAttesa*>(dialog);
                QVERIFY(w);
                QApplication::setActiveWindow(w);
                type(w);
                // Cleared after the typing and before Esc, so the boxes counted later come from
                // the attempt to leave alone.
                Dialogs::clearShown();
                // Three cases: No is given by pressing Enter on a real message box, which proves
                // that No is the default; Yes is queued as an answer; with NoButton nothing is
                // queued, because no question is expected.
                if (answer == Dialogs::No) { // Enter on the real box
                    RealMessageBoxes enter(Qt::Key_Return);
                    // The key goes to the widget with the focus, as from a keyboard, so a field
                    // that swallowed Esc would be noticed.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                } else {
                    if (answer != Dialogs::NoButton)
                        Dialogs::queueAnswer(answer);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                }
                // Read while the handler is still running, right after the key, so it tells what
                // Esc did and not how the window ended later.
                closed = !w->isVisible();
            });
            click(frmAvvio, "btnListaAttesa");
            return closed;
        };
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        // One question and no more, with Yes and No, and No as default. Several places share this
        // check so that the wording is the only thing that differs.
        const auto asked = [](const QString& text) {
            const QList<Dialogs::Shown> shown = Dialogs::shown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, text);
            QCOMPARE(shown[0].buttons, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No);
            QCOMPARE(shown[0].defaultButton, Dialogs::No);
        };
        const QString notAdded = QString::fromUtf8("La richiesta scritta nei campi non è stata aggiunta alla lista "
                                                   "d'attesa. Uscire senza aggiungerla?");

        QCOMPARE(escape([](TfrmListaAttesa*) {}, Dialogs::NoButton), true); // nothing typed: no question
        QCOMPARE(Dialogs::shown().size(), 0);
        // A listed request chosen and looked at is no typing either.
        const auto choose = [](TfrmListaAttesa* w) {
            // Choosing a row copies the request into the fields by program. That must not count as
            // typing, or merely looking at a request would bring up the question.
            auto* list = child<QTreeWidget>(w, "lstAttesa");
            list->setCurrentItem(list->topLevelItem(0));
        };
        QCOMPARE(escape(choose, Dialogs::NoButton), true);
        QCOMPARE(Dialogs::shown().size(), 0);

        const auto typeName = [](TfrmListaAttesa* w) {
            auto* name = child<QLineEdit>(w, "txtCliente");
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Verdi Anna"));
        };
        QCOMPARE(escape(typeName, Dialogs::No), false);
        asked(notAdded);
        // A changed number of persons is enough to count as a request being written, even with no
        // name.
        QCOMPARE(escape([](TfrmListaAttesa* w) { child<QSpinBox>(w, "txtPersone")->setValue(5); }, Dialogs::Yes), true);
        asked(notAdded);

        // The row is chosen first, so the note changes a listed request. That leads to the other
        // question, which names the customer, instead of the one about a request not added.
        const auto typeNote = [&](TfrmListaAttesa* w) {
            choose(w);
            auto* note = child<QLineEdit>(w, "txtNote");
            note->setFocus();
            QTest::keyClicks(note, QStringLiteral("compleanno"));
        };
        QCOMPARE(escape(typeNote, Dialogs::No), false);
        asked(QStringLiteral("Le modifiche alla richiesta di Neri Lia non sono salvate. Uscire senza salvarle?"));
        // Neither Esc nor leaving may save by the back door: the note in the store is still empty.
        QCOMPARE(entry(sandbox.folder(), neri)->note, QString());
    }

    // The walk-in window asks the same before guests typed in are lost.
    void walkInAsksBeforeTypingIsLost() {
        ProgramSandbox sandbox(kToday);
        saveTables(sandbox.folder());
        // The window takes its hour from this clock. It is shared by all windows of the kind, so
        // it is given back to the real time before the test ends.
        TfrmSenzaPrenotazione::setClock([] { return QDateTime(kToday, QTime(20, 15)); });
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        // The same steps twice: untouched, the window closes without a question; with a name
        // typed, it asks and stays open.
        for (const bool typed : {false, true}) {
            bool closed = false;
            Modal::onNext([&](QDialog* dialog) {
                QApplication::setActiveWindow(dialog);
                if (typed)
                    QTest::keyClicks(child<QLineEdit>(dialog, "txtCliente"), QStringLiteral("Gialli"));
                Dialogs::clearShown();
                {
                    // Presses Enter on a real box while it is in scope and counts the boxes it
                    // answered. The count must be 0 without typing, so a needless question cannot
                    // slip through.
                    RealMessageBoxes enter(Qt::Key_Return);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    QCOMPARE(enter.answered(), typed ? 1 : 0);
                }
                closed = !dialog->isVisible();
                if (typed) {
                    QCOMPARE(Dialogs::shown().size(), 1);
                    QCOMPARE(Dialogs::shown()[0].defaultButton, Dialogs::No);
                }
            });
            click(frmAvvio, "btnSenzaPrenotazione");
            QCOMPARE(closed, !typed);
            // The record was cleared just before Esc and is read again after the window's run, so
            // a second question while closing would show up here.
            QCOMPARE(Dialogs::shown().size(), typed ? 1 : 0);
        }
        TfrmSenzaPrenotazione::setClock({});
        // The sandbox starts with no cards, and neither run may have saved one.
        QCOMPARE(sandbox.archiveBytes().size(), 0);
    }

    // A request added for another day than the list shows: the list turns to that day, shows it and
    // says so. A request for a dinner the owner has closed (Mondays) is asked about, Enter keeping the
    // fields as typed; a closed day is never invented from the default meals.
    void requestsForOtherAndClosedDays() {
        ProgramSandbox sandbox(kToday);
        Settings::All closedMondays = Settings::defaults();
        // Index 2 is dinner and day 0 is Monday. The other days of dinner stay open, so the
        // Tuesday request at the end must raise no question.
        closedMondays.meals[2].days[0].open = false; // dinner, Mondays
        QCOMPARE(SettingsStore::saveTo(sandbox.folder(), Settings::Section::Meals, closedMondays), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        Dialogs::clearShown();
        Modal::onNext([&](QDialog* w) {
            auto* list = child<QTreeWidget>(w, "lstAttesa");
            auto* day = child<QDateEdit>(w, "txtGiorno");
            // The starting point matters: the list shows today alone, so a request for the 19th
            // would be out of sight if the list did not turn to that day.
            QVERIFY(!child<QCheckBox>(w, "chkTutti")->isChecked());
            QCOMPARE(day->date(), kToday);
            // Overwrites each field that matters, so one request does not inherit from the one
            // before. No telephone is typed, and the entry is accepted without it.
            const auto type = [&](QDate date, const char* name) {
                child<QDateEdit>(w, "txtData")->setDate(date);
                child<QTimeEdit>(w, "txtDalle")->setTime(QTime(20, 0));
                child<QTimeEdit>(w, "txtAlle")->setTime(QTime(21, 0));
                child<QSpinBox>(w, "txtPersone")->setValue(2);
                child<QLineEdit>(w, "txtCliente")->setText(QString::fromUtf8(name));
            };
            type(QDate(2026, 12, 19), "Verdi Anna");
            click(w, "cmdAggiungi");
            QCOMPARE(boxTexts(), QStringList());
            QCOMPARE(day->date(), QDate(2026, 12, 19));
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->currentItem()->text(4), QStringLiteral("Verdi Anna"));
            QCOMPARE(child<QLabel>(w, "panInfo")->text(),
                     QString::fromUtf8("Verdi Anna è in lista d'attesa per sabato 19/12/2026: l'elenco mostra ora "
                                       "quel giorno."));
            // The folder's notice of that very write, whenever it comes, leaves the line as it is.
            emit FolderWatch::forDataFolder()->storeChanged();
            QCOMPARE(child<QLabel>(w, "panInfo")->text(),
                     QString::fromUtf8("Verdi Anna è in lista d'attesa per sabato 19/12/2026: l'elenco mostra ora "
                                       "quel giorno."));

            type(QDate(2026, 12, 21), "Rossi Ugo"); // a Monday
            Dialogs::queueAnswer(Dialogs::No); // Enter's answer
            click(w, "cmdAggiungi");
            // Taken as it is and not through boxTexts(), because the default button is checked as
            // well as the text.
            const QList<Dialogs::Shown> asked = Dialogs::shown();
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].text, QString::fromUtf8("Il ristorante è chiuso a cena di lunedì 21/12/2026.\n\n"
                                                      "Mettere comunque Rossi Ugo in lista d'attesa per quel giorno?"));
            QCOMPARE(asked[0].defaultButton, Dialogs::No);
            Dialogs::clearShown();
            // After No the list still shows the 19th with its one entry: the refused request was
            // not added and the list did not move to its day.
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(day->date(), QDate(2026, 12, 19));
            QCOMPARE(child<QLineEdit>(w, "txtCliente")->text(), QStringLiteral("Rossi Ugo"));
            // Nothing is typed again before the second click, so the fields kept after No are what
            // gets added.
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdAggiungi");
            // The question comes back at the second attempt: an earlier No does not settle it, and
            // a Yes is needed for this one.
            QCOMPARE(boxTexts().size(), 1);
            QCOMPARE(day->date(), QDate(2026, 12, 21));
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->currentItem()->text(4), QStringLiteral("Rossi Ugo"));

            // A Tuesday dinner asks nothing.
            type(QDate(2026, 12, 22), "Gialli Ada");
            click(w, "cmdAggiungi");
            QCOMPARE(boxTexts(), QStringList());
            QCOMPARE(day->date(), QDate(2026, 12, 22));
            w->reject();
        });
        QTest::mouseClick(child(frmAvvio, "btnListaAttesa"), Qt::LeftButton);
        QVERIFY(!Modal::hasPending());
    }

    // A walk-in at 20:15: table 1 is taken, so 3 is offered; the card is the one the editor saves
    // from the same fields (written here by hand from the field table), and it arrived.
    void walkInSavesAsTheEditorDoes() {
        ProgramSandbox sandbox(kToday);
        // Holds table 1 from 20:00, a quarter of an hour before the walk-in arrives, so the table
        // is still in use then.
        const QByteArray taken = booking("16/12/2026", "20:00", "1", "Bianchi Luca", "2");
        QVERIFY(sandbox.writeArchive(taken));
        saveTables(sandbox.folder());
        // The 40 seconds are there to be dropped: the window and the card both show 20:15.
        TfrmSenzaPrenotazione::setClock([] { return QDateTime(kToday, QTime(20, 15, 40)); });
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmSenzaPrenotazione*>(dialog);
            QVERIFY(w);
            QCOMPARE(child<QLabel>(w, "lblQuando")->text(), QString::fromUtf8("Oggi, mercoledì 16/12/2026, ore 20:15: "
                                                                              "Cena"));
            auto* table = child<QComboBox>(w, "txtTavolo");
            QCOMPARE(table->count(), 1);
            QCOMPARE(table->itemText(0), QString::fromUtf8("3 · 4 posti"));
            // The offer follows the number of persons: 3 still fit the 4 seats of table 3, while 5
            // fit nowhere and leave the list empty.
            child<QSpinBox>(w, "txtPersone")->setValue(3);
            QCOMPARE(table->itemText(0), QString::fromUtf8("3 · 4 posti"));
            child<QSpinBox>(w, "txtPersone")->setValue(5);
            QCOMPARE(table->count(), 0);
            QCOMPARE(child<QLabel>(w, "lblLiberi")->text(),
                     QStringLiteral("Nessun tavolo libero adesso per 5 persone."));
            child<QSpinBox>(w, "txtPersone")->setValue(3);
            table->setCurrentIndex(0);
            // Qt sends activated only when a user picks an item, not for setCurrentIndex, so the
            // test sends it. The field then shortens "3 · 4 posti" to the plain table name that
            // goes on the card.
            emit table->activated(0);
            QCOMPARE(table->currentText(), QStringLiteral("3"));
            click(w, "cmdSalva");
            // saved() gives the position of the new card, which is 2 because one card was on file.
            QCOMPARE(w->saved(), 2);
        });
        click(frmAvvio, "btnSenzaPrenotazione");
        TfrmSenzaPrenotazione::setClock({});
        QCOMPARE(boxTexts(), QStringList{"La scheda corrente è stata inserita in archivio."});
        // The guest gave no name or telephone: the name becomes "Senza prenotazione" and Tel is
        // left out. The card is marked Ottemperata, as the guests are already there.
        const QByteArray walkIn = Raw::record({{"Data", "16/12/2026"},
                                               {"OreApp", "20"},
                                               {"MinutiApp", "15"},
                                               {"Ora", "20:15"},
                                               {"Avviso", "0"},
                                               {"Tipologia", "Cena"},
                                               {"Causale", "3"},
                                               {"Contatto", "Senza prenotazione"},
                                               {"Cel", "3"},
                                               {"Importo", "0,00"},
                                               {"Ottemperata", Raw::Si}});
        QCOMPARE(sandbox.archiveBytes().size(), 2 * TScheda::Size);
        // Fields are compared one by one through their raw text, so a failure points to a field
        // and not to some byte in the record.
        for (int f = 0; f < CampoCount; ++f) // every field's text
            QCOMPARE(record(sandbox, 2).raw(Campo(f)), TScheda::fromBytes(walkIn.constData()).raw(Campo(f)));
        {
            // The outcome lives in the store and not in the record; it is looked up by position
            // together with the card itself.
            Store store(sandbox.folder(), Store::Need::Read);
            QCOMPARE(Outcomes::get(store.db(), 2, record(sandbox, 2)).outcome, Outcome::Arrivata);
        }

        // The same fields typed into the editor and saved give the same record.
        frmAvvio->hide();
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        // Ora and Importo are not typed, yet the saved record must hold them: the editor has to
        // supply the same 20:15 and 0,00 as the walk-in window.
        const std::pair<const char*, const char*> fields[] = {{"txtData", "16/12/2026"},
                                                              {"txtOreApp", "20"},
                                                              {"txtMinutiApp", "15"},
                                                              {"txtAvviso", "0"},
                                                              {"txtTipologia", "Cena"},
                                                              {"txtCausale", "3"},
                                                              {"txtContatto", "Senza prenotazione"},
                                                              {"txtCel", "3"}};
        for (const auto& [name, value] : fields) {
            QWidget* w = child(frmArchivio_Scadenze, name);
            // Hours, tables and the rest are partly combo boxes and partly line edits. Editing the
            // combo's text sets a value whether or not it is in its list.
            if (auto* c = qobject_cast<QComboBox*>(w))
                c->setEditText(QString::fromUtf8(value));
            else
                qobject_cast<QLineEdit*>(w)->setText(QString::fromUtf8(value));
        }
        child<QCheckBox>(frmArchivio_Scadenze, "chkOttemperata")->setChecked(true);
        Dialogs::queueAnswer(Dialogs::Yes); // the double booking of table 3 with the walk-in
        click(frmArchivio_Scadenze, "cmdSalva");
        const QByteArray bytes = sandbox.archiveBytes();
        QCOMPARE(bytes.size(), 3 * TScheda::Size);
        // Record 3, from the editor, against record 2, from the walk-in window. Comparing all
        // bytes also covers whatever lies outside the texts of the fields.
        QCOMPARE(bytes.mid(2 * TScheda::Size), bytes.mid(TScheda::Size, TScheda::Size)); // byte for byte
    }

    // Monday is closed and the meals are the owner's. At 23:48 no meal holds the hour: the window says
    // so, and the save asks the editor's question (No writes nothing). A window opened at 23:58 and
    // saved at 00:00:20 writes the moment of the save, on Tuesday, asked again since no meal holds
    // 00:00. The startup screen's command takes a click anywhere on it, the waitress's picture
    // beside it or not.
    void walkInAtTheMomentOfTheSave() {
        const QDate monday(2026, 12, 14);
        ProgramSandbox sandbox(monday);
        QVERIFY(sandbox.writeArchive(booking("20/12/2026", "20:00", "1", "Bianchi Luca", "2")));
        Settings::All settings = Settings::defaults(); // Cena until 23:30
        // Closes each meal on Mondays, day 0, so no hour of that day belongs to a meal. Tuesday
        // keeps its default hours.
        for (Settings::Meal& meal : settings.meals)
            meal.days[0].open = false;
        QCOMPARE(SettingsStore::saveTo(sandbox.folder(), Settings::Section::Meals, settings), QString());
        QDateTime now(monday, QTime(23, 48));
        // The clock reads the variable by reference, so changing it moves the time while a window
        // is open.
        TfrmSenzaPrenotazione::setClock([&] { return now; });
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        auto* command = child(frmAvvio, "btnSenzaPrenotazione");
        // Near the left edge, in the middle and near the right edge. childAt returns the topmost
        // widget at a point, so a picture or label lying over the command would be caught.
        for (const QPoint at : {QPoint(8, 9), command->rect().center(), QPoint(command->width() - 8, 9)})
            QCOMPARE(frmAvvio->childAt(command->mapTo(frmAvvio, at)), command);

        // Start of the question, with %1 for the date and %2 for the hour. It is used for both
        // saves, and only the beginning is compared.
        const QString closedAt = QString::fromUtf8("Attenzione: Il ristorante è chiuso il %1 alle %2: nessun pasto è "
                                                   "servito a quell'ora.\n");
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmSenzaPrenotazione*>(dialog);
            QCOMPARE(child<QLabel>(w, "lblQuando")->text(),
                     QString::fromUtf8("Oggi, lunedì 14/12/2026, ore 23:48: Fuori orario"));
            Dialogs::queueAnswer(Dialogs::No);
            click(w, "cmdSalva");
            // Zero means that no card was written. The window stays open after No, so the handler
            // closes it itself.
            QCOMPARE(w->saved(), 0);
            w->close();
        });
        click(frmAvvio, "btnSenzaPrenotazione");
        QStringList texts = boxTexts();
        // A single box: the question at the save. Closing the window afterwards asked nothing,
        // since no guest data had been typed.
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(closedAt.arg(QStringLiteral("14/12/2026"), QStringLiteral("23:48"))),
                 qPrintable(texts[0]));
        QCOMPARE(sandbox.archiveBytes().size(), TScheda::Size);

        now = QDateTime(monday, QTime(23, 58));
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmSenzaPrenotazione*>(dialog);
            // Midnight passes between the opening and the save. If the window kept the time of its
            // opening, the card would be dated Monday 23:58 and not Tuesday 00:00.
            now = QDateTime(monday.addDays(1), QTime(0, 0, 20));
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdSalva");
            QCOMPARE(w->saved(), 2);
        });
        click(frmAvvio, "btnSenzaPrenotazione");
        TfrmSenzaPrenotazione::setClock({});
        texts = boxTexts();
        // Two boxes this time: the question, answered Yes, and then the message that the card was
        // saved.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].startsWith(closedAt.arg(QStringLiteral("15/12/2026"), QStringLiteral("00:00"))),
                 qPrintable(texts[0]));
        QCOMPARE(texts[1], QString::fromUtf8("La scheda corrente è stata inserita in archivio."));
        const TScheda walkIn = record(sandbox, 2);
        QCOMPARE(walkIn.get(Campo::Data), QStringLiteral("15/12/2026"));
        QCOMPARE(walkIn.get(Campo::Ora), QStringLiteral("00:00"));
        // With no meal at that hour the card gets the same wording the window showed, "Fuori
        // orario", in place of a meal's name.
        QCOMPARE(walkIn.get(Campo::Tipologia), QStringLiteral("Fuori orario"));
        Store store(sandbox.folder(), Store::Need::Read);
        const CardOutcome outcome = Outcomes::get(store.db(), 2, walkIn);
        QCOMPARE(outcome.outcome, Outcome::Arrivata);
        // The outcome keeps the full moment, 00:00:20, while the card itself holds only 00:00.
        QCOMPARE(outcome.time, now);
    }

    // Erasing a customer in Dati personali blanks their waiting entries too.
    void privacyEraseReachesTheWaitingList() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(booking("10/10/2025", "20:00", "1", "Verdi Anna", "2")));
        // Written in other capitals than the booking and the search, so the erasure has to match
        // names without regard to case.
        const qint64 id = addEntry(sandbox.folder(), "VERDI anna", QDate(2026, 12, 19), 2);
        // The counterpart that must be left alone: same day and same number of persons, another
        // name.
        const qint64 other = addEntry(sandbox.folder(), "Neri Lia", QDate(2026, 12, 19), 2);
        WindowSetGuard windows;
        TfrmDati window(frmAvvio);
        Modal::onNext([&](QDialog*) {
            // The search needs the list of customers, which is built in the background, so the
            // test waits for it to be complete.
            QTRY_VERIFY(!window.customers()->building());
            child<QLineEdit>(&window, "txtCliente")->setText(QStringLiteral("Verdi Anna"));
            click(&window, "cmdCerca");
            // Queued before the click because the erasure asks for confirmation and the click does
            // not return until it has an answer.
            Dialogs::queueAnswer(Dialogs::Yes);
            click(&window, "cmdCancella");
            window.close();
        });
        Modal::exec(&window);
        // The entry itself remains and can still be found by its id; the name is replaced and the
        // telephone emptied.
        QCOMPARE(entry(sandbox.folder(), id)->name, QStringLiteral("Cliente cancellato"));
        QCOMPARE(entry(sandbox.folder(), id)->telephone, QString());
        QCOMPARE(entry(sandbox.folder(), other)->name, QStringLiteral("Neri Lia"));
    }

    // Pictures for the README (docs/): with MENSORIA_SNAPSHOT=<folder> set, the waiting list, the box
    // of a freed place and the walk-in window, named "-200" when run with QT_SCALE_FACTOR=2.
    void pictures() {
        // Not set in an ordinary run, so the test is skipped there and writes no files.
        const QString folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(folder));
        const auto save = [&](QWidget* w, const QString& name) {
            // Gives the window a moment to lay itself out and paint before it is grabbed.
            QTest::qWait(150);
            // At a pixel ratio of 1 the file is lista-attesa.png, at 2 it is lista-attesa-200.png.
            // The limit of 1.5 separates the two without comparing fractions for equality.
            const QString suffix = w->devicePixelRatioF() > 1.5 ? QStringLiteral("-200") : QString();
            QVERIFY(w->grab().save(QDir(folder).filePath(name + suffix + QStringLiteral(".png"))));
        };
        ProgramSandbox sandbox(kToday);
        const QByteArray rossi = booking("19/12/2026", "20:00", "3", "Rossi Mario", "4", "051 111111");
        // The third booking is for today, so that in the walk-in picture table 1 is taken at 20:15
        // and table 3 is free.
        QVERIFY(sandbox.writeArchive(rossi + booking("19/12/2026", "20:00", "1", "Bianchi Luca", "2") +
                                     booking("16/12/2026", "20:00", "1", "Gialli Ugo", "2")));
        saveTables(sandbox.folder());
        addEntry(sandbox.folder(), "Verdi Anna", QDate(2026, 12, 19), 4);
        addEntry(sandbox.folder(), "Neri Lia", QDate(2026, 12, 19), 2);
        addEntry(sandbox.folder(), "Esposito Gennaro", QDate(2026, 12, 20), 5);
        WindowSetGuard windows;
        {
            TfrmListaAttesa list(frmAvvio);
            list.show();
            auto* tree = child<QTreeWidget>(&list, "lstAttesa");
            tree->setCurrentItem(tree->topLevelItem(1));
            save(&list, QStringLiteral("lista-attesa"));
            list.close();
        }
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        frmArchivio_Scadenze->MostraScheda(TScheda::fromBytes(rossi.constData()), 1);
        // Moving Rossi to Sunday frees Saturday's table 3 for Verdi Anna, which is what brings up
        // the box to be photographed.
        child<QLineEdit>(frmArchivio_Scadenze, "txtData")->setText(QStringLiteral("20/12/2026"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QTRY_VERIFY(noticeBox());
        save(noticeBox(), QStringLiteral("posto-libero"));
        noticeBox()->close();
        frmArchivio_Scadenze->hide();
        TfrmSenzaPrenotazione::setClock([] { return QDateTime(kToday, QTime(20, 15)); });
        {
            // Made after the clock is set, so that the picture shows 20:15 on the chosen day; the
            // block destroys the window before the clock is given back.
            TfrmSenzaPrenotazione walkIn(frmAvvio);
            walkIn.show();
            child<QComboBox>(&walkIn, "txtTavolo")->setEditText(QStringLiteral("3"));
            child<QLineEdit>(&walkIn, "txtCliente")->setText(QStringLiteral("Ferrari Paolo"));
            save(&walkIn, QStringLiteral("senza-prenotazione"));
            walkIn.close();
        }
        TfrmSenzaPrenotazione::setClock({});
        frmAvvio->show();
        save(frmAvvio, QStringLiteral("avvio-attesa"));
    }
};

QTEST_MAIN(WaitingListTest)
#include "WaitingList.moc"
