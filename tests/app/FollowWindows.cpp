// The reminders, the waiting list and the after-service list follow what another copy of the program
// (a real second process on the same folder) writes: a new booking, a reminder marked, an outcome
// set, an entry added, changed or removed. The chosen row stays chosen by what it is, not by its
// number; the rows in view stay in view; the keyboard's focus stays where the user left it; a row
// that went leaves the choice on its nearest neighbour; what the user is typing is never replaced.
#include "app/Avvio.h"
#include "waitlist/ListaAttesa.h"
#include "reminders/Promemoria.h"
#include "app/SenzaEsito.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "store/Outcomes.h"
#include "store/Reminders.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Today is 15/12/2021 in the sandbox.
const QDateTime kMorning(QDate(2021, 12, 15), QTime(9, 30));

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

TScheda card(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

QByteArray booking(const QByteArray& date, const QByteArray& name, int hour, int minutes) {
    QByteArray r = Raw::card(date, "1", Raw::No, name, QByteArray::number(hour),
                             QByteArray::number(minutes).rightJustified(2, '0'));
    Raw::put(r, "Tel", "333 1234567");
    return r;
}

// Runs fn on the window, shown as the program shows it, active, with its answers to the user's keys.
template <typename Window> void onWindow(Window& window, const std::function<void(Window*)>& fn) {
    bool ran = false;
    Modal::onNext([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        ran = true;
        fn(&window);
        window.close();
    });
    Modal::exec(&window);
    QVERIFY(ran);
}

QString cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

int topRow(QAbstractItemView* view) {
    return view->indexAt(QPoint(1, 1)).row();
}

WaitingList::Entry entry(const char* name, QDate date, int from) {
    WaitingList::Entry e;
    e.date = date;
    e.meal = QStringLiteral("Cena");
    e.from = from;
    e.to = from + 60;
    e.persons = 2;
    e.name = QString::fromUtf8(name);
    e.telephone = QStringLiteral("333 1234567");
    e.taken = kMorning;
    return e;
}

// The other copy, in a process of its own, writes to the store and ends.
int inTheOtherCopy(const QString& folder, const std::function<void(Sql::Database&)>& change) {
    return inChild([&] {
        Store store(folder, Store::Need::Write);
        if (!store.canWrite())
            return 1;
        change(store.db());
        return 0;
    });
}

} // namespace

class FollowWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void theRemindersFollow() {
        ProgramSandbox sandbox;
        QByteArray archive;
        for (int i = 0; i < 30; ++i) // tomorrow from 12:00, a quarter of an hour apart
            archive += booking("16/12/2021", "Cliente " + QByteArray::number(i + 1), 12 + i / 4, (i % 4) * 15);
        QVERIFY(sandbox.writeArchive(archive));
        WindowSetGuard windows;
        TfrmPromemoria window(frmAvvio, QDate(2021, 12, 16));
        onWindow<TfrmPromemoria>(window, [&](TfrmPromemoria* w) {
            auto* grid = child<QTableWidget>(w, "grdPromemoria");
            auto* day = child<QDateEdit>(w, "txtGiorno");
            QCOMPARE(grid->rowCount(), 30);
            grid->setCurrentCell(20, 0); // Cliente 21, 17:00
            grid->scrollTo(grid->model()->index(15, 0), QAbstractItemView::PositionAtTop);
            QCOMPARE(topRow(grid), 15);
            day->setFocus(Qt::TabFocusReason);

            // An earlier booking for tomorrow: every row moves down by one.
            QCOMPARE(inChild([&] {
                         return Archivio::append(sandbox.folder(), card(booking("16/12/2021", "Primo", 11, 0))) == 31
                                    ? 0
                                    : 1;
                     }),
                     0);
            QTRY_COMPARE_WITH_TIMEOUT(grid->rowCount(), 31, 5000);
            QCOMPARE(cell(grid, 0, 0), QStringLiteral("Primo"));
            QCOMPARE(cell(grid, grid->currentRow(), 0), QStringLiteral("Cliente 21"));
            QCOMPARE(cell(grid, topRow(grid), 0), QStringLiteral("Cliente 16"));
            QCOMPARE(QApplication::focusWidget(), day);
            QCOMPARE(child<QLabel>(w, "lblRiepilogo")->text(), QStringLiteral("31 prenotazioni, 31 da inviare"));

            // The reminder of the chosen row sent from the other computer.
            QCOMPARE(inTheOtherCopy(sandbox.folder(),
                                    [&](Sql::Database& db) {
                                        Reminders::record(db, 21, Archivio::readAt(sandbox.folder(), 21),
                                                          ReminderChannel::Other, kMorning);
                                    }),
                     0);
            QTRY_COMPARE_WITH_TIMEOUT(cell(grid, 21, 6), QStringLiteral("Inviato il 15/12 alle 09:30"), 5000);
            QCOMPARE(cell(grid, grid->currentRow(), 0), QStringLiteral("Cliente 21"));
            QCOMPARE(cell(grid, topRow(grid), 0), QStringLiteral("Cliente 16"));
            QCOMPARE(QApplication::focusWidget(), day);

            // Moved to another day there: the row goes, and the choice stays where it was.
            QByteArray moved = booking("18/12/2021", "Cliente 21", 17, 0);
            QCOMPARE(inChild([&] { return Archivio::rewriteAt(sandbox.folder(), 21, card(moved)) == 21 ? 0 : 1; }), 0);
            QTRY_COMPARE_WITH_TIMEOUT(grid->rowCount(), 30, 5000);
            QCOMPARE(cell(grid, grid->currentRow(), 0), QStringLiteral("Cliente 22"));
            QCOMPARE(QApplication::focusWidget(), day);
            QVERIFY(Dialogs::shown().isEmpty());
        });
    }

    void theWaitingListFollows() {
        ProgramSandbox sandbox;
        QList<qint64> ids;
        {
            Store store(sandbox.folder(), Store::Need::Write);
            for (int i = 0; i < 25; ++i)
                ids << WaitingList::add(store.db(), entry(QByteArray("Attesa " + QByteArray::number(i + 1)).constData(),
                                                          QDate(2021, 12, 20).addDays(i), 20 * 60));
        }
        WindowSetGuard windows;
        TfrmListaAttesa window(frmAvvio); // every day to come
        onWindow<TfrmListaAttesa>(window, [&](TfrmListaAttesa* w) {
            auto* list = child<QTreeWidget>(w, "lstAttesa");
            auto* name = child<QLineEdit>(w, "txtCliente");
            auto* note = child<QLineEdit>(w, "txtNote");
            const auto chosenName = [&] { return list->currentItem() ? list->currentItem()->text(4) : QString(); };
            QCOMPARE(list->topLevelItemCount(), 25);
            list->setCurrentItem(list->topLevelItem(17)); // Attesa 18
            list->scrollToItem(list->topLevelItem(10), QAbstractItemView::PositionAtTop);
            QCOMPARE(topRow(list), 10);
            QCOMPARE(name->text(), QStringLiteral("Attesa 18"));
            note->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(note, QStringLiteral("tavolo fuori"));

            // An entry for an earlier day: the list moves down by one; the typing is untouched.
            QCOMPARE(inTheOtherCopy(sandbox.folder(),
                                    [](Sql::Database& db) {
                                        WaitingList::add(db, entry("Nuova Richiesta", QDate(2021, 12, 16), 20 * 60));
                                    }),
                     0);
            QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 26, 5000);
            QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("Nuova Richiesta"));
            QCOMPARE(chosenName(), QStringLiteral("Attesa 18"));
            QCOMPARE(list->itemAt(1, 1)->text(4), QStringLiteral("Attesa 11"));
            QCOMPARE(note->text(), QStringLiteral("tavolo fuori"));
            QCOMPARE(QApplication::focusWidget(), note);

            // The chosen entry removed there while the user changes it: nothing is chosen (Salva
            // modifiche must not land on a neighbour), the typing stays, the status line says why.
            QCOMPARE(inTheOtherCopy(sandbox.folder(), [&](Sql::Database& db) { WaitingList::remove(db, ids[17]); }), 0);
            QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 25, 5000);
            QCOMPARE(list->currentItem(), nullptr);
            QCOMPARE(name->text(), QStringLiteral("Attesa 18"));
            QCOMPARE(note->text(), QStringLiteral("tavolo fuori"));
            QCOMPARE(child<QLabel>(w, "panInfo")->text(),
                     QStringLiteral("La richiesta di Attesa 18 è stata tolta dalla lista su un altro computer."));
            QCOMPARE(QApplication::focusWidget(), note);

            // Chosen and only looked at: changed there, the fields show the change; removed there, the
            // nearest entry is chosen and shown.
            list->setCurrentItem(list->topLevelItem(5)); // Attesa 5
            QCOMPARE(name->text(), QStringLiteral("Attesa 5"));
            QCOMPARE(inTheOtherCopy(sandbox.folder(),
                                    [&](Sql::Database& db) {
                                        WaitingList::Entry e = entry("Attesa 5", QDate(2021, 12, 24), 20 * 60);
                                        e.id = ids[4];
                                        e.note = QStringLiteral("seggiolone");
                                        WaitingList::update(db, e);
                                    }),
                     0);
            QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("seggiolone"), 5000);
            QCOMPARE(chosenName(), QStringLiteral("Attesa 5"));
            QCOMPARE(inTheOtherCopy(sandbox.folder(), [&](Sql::Database& db) { WaitingList::remove(db, ids[4]); }), 0);
            QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 24, 5000);
            QCOMPARE(chosenName(), QStringLiteral("Attesa 6"));
            QCOMPARE(name->text(), QStringLiteral("Attesa 6"));
            QVERIFY(Dialogs::shown().isEmpty());
        });
    }

    void theAfterServiceListFollows() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(
            booking("14/12/2021", "Verdi Anna", 20, 0) + booking("14/12/2021", "Neri Luca", 20, 30) +
            booking("13/12/2021", "Gialli Eva", 21, 0) + booking("14/12/2021", "Blu Ugo", 21, 30)));
        WindowSetGuard windows;
        TfrmSenzaEsito window(frmAvvio, AfterService::pendingIn(sandbox.folder(), AppEnv::today()));
        onWindow<TfrmSenzaEsito>(window, [&](TfrmSenzaEsito* w) {
            auto* list = child<QTreeWidget>(w, "lstSenzaEsito");
            const auto names = [&] {
                QStringList texts;
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    texts << list->topLevelItem(i)->text(2) + QLatin1Char('|') + list->topLevelItem(i)->text(4);
                return texts;
            };
            // In date and time order: Gialli Eva (13/12) first.
            QCOMPARE(names(), (QStringList{"Gialli Eva|", "Verdi Anna|", "Neri Luca|", "Blu Ugo|"}));
            list->setFocus();
            list->setCurrentItem(list->topLevelItem(1));
            QTest::keyClick(list, Qt::Key_A); // Verdi Anna arrived; Neri Luca is chosen next
            auto* closeButton = child<QPushButton>(w, "btnChiudi");
            closeButton->setFocus(Qt::TabFocusReason);

            // Another of yesterday's bookings written there, and Gialli Eva's outcome set there.
            const QByteArray rosa = booking("14/12/2021", "Rosa Ida", 19, 0);
            QCOMPARE(inChild([&] { return Archivio::append(sandbox.folder(), card(rosa)) == 5 ? 0 : 1; }), 0);
            QCOMPARE(inTheOtherCopy(sandbox.folder(),
                                    [&](Sql::Database& db) {
                                        Outcomes::set(db, 3, Archivio::readAt(sandbox.folder(), 3),
                                                      Outcome::NonPresentata, QString(), kMorning);
                                    }),
                     0);
            const QStringList expected = {"Rosa Ida|", "Verdi Anna|Arrivata", "Neri Luca|", "Blu Ugo|"};
            QTRY_COMPARE_WITH_TIMEOUT(names(), expected, 5000);
            QCOMPARE(list->currentItem()->text(2), QStringLiteral("Neri Luca"));
            QCOMPARE(QApplication::focusWidget(), closeButton);

            // The chosen one ticked there: the choice goes to its neighbour, and N marks that one.
            QCOMPARE(inChild([&] {
                         return Archivio::rewriteAt(sandbox.folder(), 2,
                                                    AfterService::savedTicked(Archivio::readAt(sandbox.folder(), 2))) ==
                                        2
                                    ? 0
                                    : 1;
                     }),
                     0);
            QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 3, 5000);
            QCOMPARE(list->currentItem()->text(2), QStringLiteral("Blu Ugo"));
            QTest::keyClick(list, Qt::Key_N);
            QCOMPARE(names(), (QStringList{"Rosa Ida|", "Verdi Anna|Arrivata", "Blu Ugo|Non presentata"}));
            QCOMPARE(w->marked(), 2);
            // The card as the editor saves it ticked: each field's text, zeros after, the rest untouched.
            QByteArray ticked(Raw::RecordSize, '\0');
            for (const auto& [field, value] : {std::pair<const char*, QByteArray>{"Data", "14/12/2021"},
                                               {"OreApp", "21"},
                                               {"MinutiApp", "30"},
                                               {"Ora", "21:30"},
                                               {"Avviso", "1"},
                                               {"Tipologia", "Cena"},
                                               {"Contatto", "Blu Ugo"},
                                               {"Tel", "333 1234567"},
                                               {"Cel", "4"},
                                               {"Importo", "0,00"},
                                               {"Ottemperata", Raw::Si}})
                Raw::put(ticked, field, value);
            const QByteArray now = sandbox.archiveBytes();
            QCOMPARE(now.mid(3 * Raw::RecordSize, Raw::RecordSize), ticked);
            QCOMPARE(now.mid(4 * Raw::RecordSize), rosa);
            Store store(sandbox.folder(), Store::Need::Read);
            QCOMPARE(Outcomes::get(store.db(), 4, Archivio::readAt(sandbox.folder(), 4)).outcome,
                     Outcome::NonPresentata);
        });
    }
};

QTEST_MAIN(FollowWindowsTest)
#include "FollowWindows.moc"
