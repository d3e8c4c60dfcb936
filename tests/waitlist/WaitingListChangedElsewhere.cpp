// A waiting-list request changed here after another computer changed, removed or booked it: the
// window writes nothing and asks (Sovrascrivi, Ricarica la loro, Annulla), each answer doing what it
// says in the store; a request removed there is told, never reported saved.
#include "app/Avvio.h"
#include "waitlist/ListaAttesa.h"
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/OwnProgram.h"
#include "support/RawRecord.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {
// The stored request, its booking and each sandbox all take their day from here. The expected text
// "Prenotata il 16/12/2026" repeats it as a literal, so the two must change together.
const QDate kToday(2026, 12, 16);

// Finds a descendant by object name and type. A wrong name or a widget of another type ends the
// program through qFatal, so callers use the result without a null check.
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

// The times are minutes from midnight, 1200 to 1260. The party of 2 is the starting value that the
// expected counts in the tests build on. The connection closes on return, before the window opens.
qint64 addEntry(const QString& folder) {
    WaitingList::Entry e;
    e.date = QDate(2026, 12, 19);
    e.meal = QStringLiteral("Cena");
    e.from = 20 * 60;
    e.to = 21 * 60;
    e.persons = 2;
    e.name = QStringLiteral("Neri Lia");
    e.telephone = QStringLiteral("333 1234567");
    e.taken = QDateTime(kToday, QTime(11, 0));
    Store store(folder, Store::Need::Write);
    return WaitingList::add(store.db(), e);
}

// What the other computer does meanwhile, through its own connection.
void elsewhere(const QString& folder, qint64 id, const QString& what) {
    // An empty or unknown word matches no branch and leaves the request as it was; the "nothing
    // there" row relies on this.
    Store store(folder, Store::Need::Write);
    if (what == "persons") {
        // Reads the whole entry first, so that only the party size differs when it is written
        // back. The request must still be stored, as the result is dereferenced unchecked.
        WaitingList::Entry e = *WaitingList::find(store.db(), id);
        e.persons = 4;
        WaitingList::update(store.db(), e);
    } else if (what == "removed") {
        WaitingList::remove(store.db(), id);
    } else if (what == "booked") {
        const TScheda card = TScheda::fromBytes(Raw::card("19/12/2026", "1", Raw::No, "Neri Lia").constData());
        // Booking leaves the party at 2, which is why the "booked there, Annulla" row expects 2 in
        // the store.
        WaitingList::close(store.db(), id, 1, card, QDateTime(kToday, QTime(12, 0)));
    }
}

// Opens a fresh read connection, so the checks see what is in the store and not what the window
// holds. A removed request gives an empty optional.
std::optional<WaitingList::Entry> stored(const QString& folder, qint64 id) {
    Store store(folder, Store::Need::Read);
    return WaitingList::find(store.db(), id);
}

// Runs fn inside the open waiting-list window. The handler has to be registered before the button
// is clicked, because the dialog comes up during that click; a handler still pending afterwards
// means that no dialog appeared.
void withWindow(const std::function<void(TfrmListaAttesa*)>& fn) {
    Modal::onNext([&](QDialog* dialog) {
        auto* w = qobject_cast<TfrmListaAttesa*>(dialog);
        QVERIFY(w);
        child<QCheckBox>(w, "chkTutti")->setChecked(true);
        auto* list = child<QTreeWidget>(w, "lstAttesa");
        QCOMPARE(list->topLevelItemCount(), 1);
        // The request is chosen before fn runs, so the window has taken it up with 2 persons
        // before anything changes it elsewhere.
        list->setCurrentItem(list->topLevelItem(0));
        fn(w);
        // A failed check inside fn returns from fn alone, so the window is still closed here.
        w->reject();
    });
    QTest::mouseClick(child(frmAvvio, "btnListaAttesa"), Qt::LeftButton);
    QVERIFY(!Modal::hasPending());
}
} // namespace

// FOLDER ID WHAT, as elsewhere() does it.
MENSORIA_ROLE(elsewhere) {
    // Exit code 0 says that the process reached its end, not that a request was changed: an
    // unknown word gives 0 too.
    elsewhere(arguments[0], arguments[1].toLongLong(), arguments[2]);
    return 0;
}

// Each test stores one request, opens the window on it, changes it through another connection and
// then presses a button. The checks compare the dialogs shown with what the store holds
// afterwards.
class WaitingListChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    // The record of shown dialogs outlives a test, and the tests count its entries, so it is
    // emptied before each test and data row.
    void init() { Dialogs::clearShown(); }

    // Here the party grows to 3 and Modifica is pressed.
    void changeAfterAChangeThere_data() {
        QTest::addColumn<QString>("there");
        // 0 means that no answer is queued, for the rows where no question is expected.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("storedPersons"); // 0: no longer stored
        // The number left in the form: the typed 3 stays unless the other version is reloaded,
        // which puts 4 there.
        QTest::addColumn<int>("shownPersons");
        QTest::newRow("nothing there: saved, no question") << "" << 0 << 3 << 3;
        QTest::newRow("persons there, Annulla") << "persons" << int(Dialogs::Cancel) << 4 << 3;
        QTest::newRow("persons there, Ricarica la loro") << "persons" << int(Dialogs::No) << 4 << 4;
        QTest::newRow("persons there, Sovrascrivi") << "persons" << int(Dialogs::Yes) << 3 << 3;
        QTest::newRow("booked there, Annulla") << "booked" << int(Dialogs::Cancel) << 2 << 3;
        QTest::newRow("booked there, Sovrascrivi") << "booked" << int(Dialogs::Yes) << 3 << 3;
        QTest::newRow("removed there") << "removed" << 0 << 0 << 3;
    }
    void changeAfterAChangeThere() {
        QFETCH(QString, there);
        QFETCH(int, answer);
        QFETCH(int, storedPersons);
        QFETCH(int, shownPersons);
        // The sandbox comes first because the entry is written into its folder, and as the first
        // local it is also destroyed last, after the window guard.
        ProgramSandbox sandbox(kToday);
        const qint64 id = addEntry(sandbox.folder());
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmListaAttesa* w) {
            // 3 differs from both the stored 2 and the 4 written elsewhere, so the number found
            // later tells whose version won.
            child<QSpinBox>(w, "txtPersone")->setValue(3);
            elsewhere(sandbox.folder(), id, there);
            // The answer must be waiting before the click, since the question is asked and
            // answered while the click is being handled.
            if (answer)
                Dialogs::queueAnswer(Dialogs::Button(answer));
            click(w, "cmdModifica");
            const QList<Dialogs::Shown> shown = Dialogs::shown();
            Dialogs::clearShown();
            if (there.isEmpty()) {
                QCOMPARE(shown.size(), 0);
            } else if (there == "removed") {
                QCOMPARE(shown.size(), 1);
                QCOMPARE(shown[0].text, QString::fromUtf8("La richiesta di Neri Lia non è più in lista d'attesa: è "
                                                          "stata tolta su un altro computer. Nulla è stato salvato."));
                QVERIFY(!child<QLabel>(w, "panInfo")->text().contains(QStringLiteral("salvate")));
            } else {
                QCOMPARE(shown.size(), 1);
                QCOMPARE(shown[0].captions, (QStringList{"Sovrascrivi", "Ricarica la loro", "Annulla"}));
                QVERIFY2(shown[0].text.startsWith(QString::fromUtf8(
                             "La richiesta di Neri Lia è stata modificata su un altro computer dopo che l'avete "
                             "vista.\n\nDifferenze (la loro \u2192 la vostra):\n")),
                         qPrintable(shown[0].text));
                // The newlines on both sides make the match a whole line: 4 is the count stored
                // elsewhere, 3 the one typed here. For a booking, the line looked for is the one
                // giving its day.
                QVERIFY2(shown[0].text.contains(there == "booked" ? QStringLiteral("\nPrenotata il 16/12/2026")
                                                                  : QString::fromUtf8("\nPersone: 4 \u2192 3\n")),
                         qPrintable(shown[0].text));
            }
            const auto now = stored(sandbox.folder(), id);
            QCOMPARE(now ? now->persons : 0, storedPersons);
            if (now && there == "booked")
                QVERIFY(!now->isOpen()); // Sovrascrivi changes the request, not its booking
            QCOMPARE(child<QSpinBox>(w, "txtPersone")->value(), shownPersons);
        });
    }

    // The other computer removes the request being changed here, and the window has followed (nothing
    // chosen, the typing kept): Salva modifiche tells it was removed there, and saves nothing.
    void changeAfterTheListFollowedARemoval() {
        ProgramSandbox sandbox(kToday);
        const qint64 id = addEntry(sandbox.folder());
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmListaAttesa* w) {
            child<QSpinBox>(w, "txtPersone")->setValue(3);
            // In a process of its own: the test's own program started again, never a fork of this one.
            QCOMPARE(OwnProgram::run(QStringLiteral("elsewhere"),
                                     {sandbox.folder(), QString::number(id), QStringLiteral("removed")}),
                     0);
            // The removal comes from another process and the window notices it only as events run,
            // so the check is repeated until the text appears or the time runs out.
            QTRY_COMPARE(child<QLabel>(w, "panInfo")->text(),
                         QString::fromUtf8("La richiesta di Neri Lia è stata tolta dalla lista su un altro computer."));
            QCOMPARE(child<QSpinBox>(w, "txtPersone")->value(), 3);
            click(w, "cmdModifica");
            const QList<Dialogs::Shown> shown = Dialogs::shown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, Dialogs::Kind::Warning);
            QCOMPARE(shown[0].text, QString::fromUtf8("La richiesta di Neri Lia non è più in lista d'attesa: è stata "
                                                      "tolta su un altro computer. Nulla è stato salvato."));
            QVERIFY(!stored(sandbox.folder(), id));
            QCOMPARE(child<QTreeWidget>(w, "lstAttesa")->topLevelItemCount(), 0);
        });
    }

    // Removing a request that was changed there asks too; Annulla keeps it, Sovrascrivi removes it.
    void removeAfterAChangeThere() {
        // Each pass gets its own sandbox and request, since Sovrascrivi removes the one it works
        // on.
        for (const int answer : {int(Dialogs::Cancel), int(Dialogs::Yes)}) {
            ProgramSandbox sandbox(kToday);
            const qint64 id = addEntry(sandbox.folder());
            WindowSetGuard windows;
            frmAvvio->show();
            withWindow([&](TfrmListaAttesa* w) {
                elsewhere(sandbox.folder(), id, QStringLiteral("persons"));
                // Answers are used in the order queued: the first confirms the removal, the second
                // settles the conflict.
                Dialogs::queueAnswer(Dialogs::Yes); // Togliere dalla lista d'attesa …?
                Dialogs::queueAnswer(Dialogs::Button(answer));
                click(w, "cmdElimina");
                QCOMPARE(Dialogs::shown().size(), 2);
                QVERIFY(Dialogs::shown()[1].text.contains(QStringLiteral("Sovrascrivi la toglie comunque.")));
                // init() does not run between passes of this loop, so without this the second pass
                // would count 4 dialogs instead of 2.
                Dialogs::clearShown();
                // With Cancel both sides are true, as the request is kept; with Yes both are
                // false.
                QCOMPARE(stored(sandbox.folder(), id).has_value(), answer == int(Dialogs::Cancel));
            });
        }
    }
};

// One executable serves both uses: it runs the tests, or the body of the role above when
// OwnProgram::run starts it with that name.
MENSORIA_MAIN_WITH_ROLES(WaitingListChangedElsewhere)
#include "WaitingListChangedElsewhere.moc"
