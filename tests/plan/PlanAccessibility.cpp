// The plan's bookings in the accessibility tree, on the real window: each block an object of the plan
// with its name (who, persons, table, from–to, late, what became of it) and its state; reached with Tab
// and the arrows, the chosen block told as the focus; a day drawn again with fewer blocks leaves none
// behind.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "plan/PianoSala.h"
#include "plan/PlanView.h"
#include "platform/ServiceClock.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QTest>

namespace {

const QDate kToday(2026, 12, 19);

QByteArray booking(const QByteArray& time, const QByteArray& tables, const QByteArray& customer,
                   const QByteArray& persons) {
    return Raw::record({{"Data", "19/12/2026"},
                        {"OreApp", time.left(2)},
                        {"MinutiApp", time.mid(3, 2)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

Settings::All restaurant() {
    Settings::All all = Settings::defaults(); // two persons 90 minutes, four 120, six 150
    all.tables.rooms = {QStringLiteral("Sala")};
    all.tables.tables = {{QStringLiteral("2"), QStringLiteral("Sala"), 1, 4, {}, true},
                         {QStringLiteral("8"), QStringLiteral("Sala"), 1, 4, {QStringLiteral("9")}, true},
                         {QStringLiteral("9"), QStringLiteral("Sala"), 1, 4, {QStringLiteral("8")}, true}};
    return all;
}

} // namespace

class PlanAccessibility : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ServiceClock::setTime({}); }

    void blocksNamedAndReachedByKeys() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(booking("20:00", "2", "Rossi Mario", "4") +
                                     booking("19:30", "8+9", "Bianchi Luca", "6") +
                                     booking("20:30", "", "Verdi Anna", "2")));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        {
            Store store(sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), 2, Archivio::readAt(sandbox.folder(), 2), Outcome::Arrivata, QString(),
                          QDateTime(kToday, QTime(19, 35)));
        }
        ServiceClock::setTime(QTime(20, 18));
        WindowSetGuard windows;
        TfrmPianoSala window(frmAvvio, kToday);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PlanView* view = window.plan();
        QAccessibleInterface* plan = QAccessible::queryAccessibleInterface(view);
        QVERIFY(plan);
        QCOMPARE(plan->text(QAccessible::Name), QStringLiteral("Piano di sala"));

        // Every block, in the layout's order (rows: 2, 8, 9, then the lane), named as it is.
        QStringList names;
        for (int i = 0; i < plan->childCount(); ++i) {
            QAccessibleInterface* block = plan->child(i);
            QVERIFY(block && block->isValid());
            QCOMPARE(block->parent(), plan);
            QCOMPARE(plan->indexOfChild(block), i);
            QCOMPARE(block->role(), QAccessible::Cell);
            QCOMPARE(block->text(QAccessible::Description), view->blockItem(i)->toolTip());
            QVERIFY(block->state().focusable && !block->state().selected);
            names << block->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{
                            QString::fromUtf8("Rossi Mario, 4 persone, tavolo 2, 20:00–22:00, in ritardo di 18 minuti"),
                            QString::fromUtf8("Bianchi Luca, 6 persone, tavolo 8, unito: tavoli 8+9, 19:30–22:00, arrivata"),
                            QString::fromUtf8("Bianchi Luca, 6 persone, tavolo 9, unito: tavoli 8+9, 19:30–22:00, arrivata"),
                            QString::fromUtf8("Verdi Anna, 2 persone, tavolo da assegnare, 20:30–22:00")}));
        // Where a block is drawn, the plan finds it.
        const QRect rossi = plan->child(0)->rect();
        QVERIFY(plan->rect().contains(rossi.center()));
        QCOMPARE(plan->childAt(rossi.center().x(), rossi.center().y()), plan->child(0));

        // Tab from the waiting list back to the plan, then the arrows: the block chosen is the focus.
        QWidget* waiting = window.findChild<QWidget*>(QStringLiteral("lstAttesa"));
        waiting->setFocus(Qt::TabFocusReason);
        QTest::keyClick(waiting, Qt::Key_Backtab);
        QVERIFY(view->hasFocus());
        QCOMPARE(plan->focusChild(), nullptr);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->selectedBlock(), 0);
        QCOMPARE(plan->focusChild(), plan->child(0));
        QVERIFY(plan->child(0)->state().focused && plan->child(0)->state().selected);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(plan->focusChild(), plan->child(1));
        QVERIFY(!plan->child(0)->state().selected);

        // Drawn again with fewer blocks: the block gone leaves the tree.
        QAccessibleInterface* last = plan->child(3);
        const QAccessible::Id lastId = QAccessible::uniqueId(last);
        QVERIFY(sandbox.writeArchive(booking("20:00", "2", "Rossi Mario", "4")));
        window.refresh();
        QCOMPARE(plan->childCount(), 1);
        QVERIFY(!QAccessible::accessibleInterface(lastId));
    }
};

QTEST_MAIN(PlanAccessibility)
#include "PlanAccessibility.moc"
