// Impostazioni → Pianta on the real window: the page's place among the tabs, a table dropped from the
// list onto the grid, turned, moved with others, every change undone and redone, a refused change
// told and left off the undo list, the keyboard's way through the drawing, and the section saved.
#include "platform/Dialogs.h"
#include "room/PiantaPage.h"
#include "room/RoomEditorView.h"
#include "settings/Impostazioni.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

using RoomEdits::Item;

namespace {

// Sala 1000 × 600 with a 50 cm grid; tables 1 (2 seats) and 2 (4) placed, 3 (6) and 4 (4) not yet;
// V1 in the Veranda, drawn nowhere.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    const auto table = [](const char* name, const char* room, int seats) {
        return Settings::Table{QString::fromLatin1(name), QString::fromLatin1(room), 1, seats, {}, true};
    };
    all.tables.tables = {table("1", "Sala", 2), table("2", "Sala", 4), table("3", "Sala", 6), table("4", "Sala", 4),
                         table("V1", "Veranda", 4)};
    RoomDrawing::Room sala;
    sala.name = QStringLiteral("Sala");
    sala.frame = {1000, 600, 50};
    sala.tables = {{QStringLiteral("1"), RoomDrawing::TableShape::Square, {100, 100, 70, 70, 0}},
                   {QStringLiteral("2"), RoomDrawing::TableShape::Square, {300, 100, 80, 80, 0}}};
    all.drawings.rooms = {sala};
    return all;
}

struct Page {
    ProgramSandbox sandbox{QDate(2026, 12, 15)};
    std::unique_ptr<TfrmImpostazioni> window;
    PiantaPage* page = nullptr;
    RoomEditorView* view = nullptr;

    Page() {
        if (!SettingsStore::saveAllTo(sandbox.folder(), restaurant()).isEmpty())
            qFatal("settings not saved");
        window = std::make_unique<TfrmImpostazioni>(nullptr);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("settings window not active");
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabSezioni"));
        page = window->findChild<PiantaPage*>();
        tabs->setCurrentWidget(page);
        view = page->view();
        QApplication::processEvents();
    }
    RoomDrawing::Room room() const { return page->read().rooms[size_t(page->room())]; }
    QStringList notPlaced() const {
        QStringList names;
        auto* list = window->findChild<QListWidget*>(QStringLiteral("lstDaCollocare"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    QString status() const { return window->findChild<QLabel*>(QStringLiteral("panInfo"))->text(); }
    void click(const char* name) const {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // A table of the list dropped on the drawing at a point of the room, in centimetres.
    void drop(const QString& table, QPointF cm) const {
        QMimeData data;
        data.setData(QString::fromLatin1(RoomEditorView::kTableMime), table.toUtf8());
        const QPointF at = view->placement().toScreen(cm);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &drop);
    }
};

QStringList boxes() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

} // namespace

class RoomEditor : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Dialogs::clearShown(); }

    // Pianta comes after Telefono and before Richieste, which stays the last tab.
    void pageAmongTheTabs() {
        Page p;
        auto* tabs = p.window->findChild<QTabWidget*>(QStringLiteral("tabSezioni"));
        QCOMPARE(tabs->tabText(tabs->indexOf(p.page)), QStringLiteral("Pianta"));
        QCOMPARE(tabs->tabText(tabs->indexOf(p.page) - 1), QStringLiteral("Telefono"));
        QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Richieste"));
        QCOMPARE(p.window->section(), Settings::Section::Drawings);
        QCOMPARE(p.window->findChild<QComboBox*>(QStringLiteral("cboSalaPianta"))->currentText(),
                 QStringLiteral("Sala"));
        QCOMPARE(p.notPlaced(), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    }

    // Dropped, it lands on the grid in the size its seats ask; R turns it by 15°; each step undoes and
    // redoes; saved, the store holds it.
    void placeTurnUndoRedoSave() {
        Page p;
        p.drop(QStringLiteral("3"), QPointF(612, 388));
        QCOMPARE(p.room().tables.size(), size_t(3));
        const RoomDrawing::PlacedTable placed = p.room().tables[2];
        QCOMPARE(placed.name, QStringLiteral("3"));
        // Six seats: a long table, 60 cm a person on each side, on the grid's point nearest the drop.
        QCOMPARE(placed.shape, RoomDrawing::TableShape::Rectangle);
        QCOMPARE(placed.box, (RoomDrawing::Box{600, 400, 180, 80, 0}));
        QCOMPARE(p.notPlaced(), QStringList{QStringLiteral("4")});
        QCOMPARE(p.view->selection(), (std::vector<Item>{{Item::Kind::Table, 2}}));

        p.view->setFocus();
        QTest::keyClick(p.view, Qt::Key_R);
        QCOMPARE(p.room().tables[2].box.rotation, 15);
        QCOMPARE(p.window->findChild<QSpinBox*>(QStringLiteral("txtRotazione"))->value(), 15);

        p.click("cmdAnnulla");
        QCOMPARE(p.room().tables[2].box.rotation, 0);
        p.click("cmdAnnulla");
        QCOMPARE(p.room().tables.size(), size_t(2));
        QCOMPARE(p.notPlaced(), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
        QTest::keyClick(p.view, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(p.view, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p.room().tables[2].box, (RoomDrawing::Box{600, 400, 180, 80, 15}));

        QTest::keyClick(p.window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes(), QStringList());
        const RoomDrawing::Drawings stored = SettingsStore::loadFrom(p.sandbox.folder()).settings.drawings;
        QCOMPARE(stored.rooms.front().tables.size(), size_t(3));
        QCOMPARE(stored.rooms.front().tables[2].box, (RoomDrawing::Box{600, 400, 180, 80, 15}));
        QCOMPARE(p.status(), QStringLiteral("Pianta: impostazioni salvate."));
    }

    // Ctrl+A and an arrow move everything by a step of the grid; one undo puts it all back. A band
    // dragged over the floor chooses what it encloses, and a mouse drag moves the chosen together.
    void severalMovedAtOnce() {
        Page p;
        p.view->setFocus();
        QTest::keyClick(p.view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(p.view->selection().size(), size_t(2));
        QTest::keyClick(p.view, Qt::Key_Down);
        QCOMPARE(p.room().tables[0].box.y, 150);
        QCOMPARE(p.room().tables[1].box.y, 150);
        QCOMPARE(p.page->undoStack()->count(), 1);
        p.click("cmdAnnulla");
        QCOMPARE(p.room().tables[0].box.y, 100);
        QCOMPARE(p.room().tables[1].box.y, 100);

        const auto px = [&](double x, double y) { return p.view->placement().toScreen(QPointF(x, y)).toPoint(); };
        QTest::mouseClick(p.view, Qt::LeftButton, {}, px(800, 500)); // the floor: nothing chosen
        QVERIFY(p.view->selection().empty());
        QTest::mousePress(p.view, Qt::LeftButton, {}, px(20, 20));
        QTest::mouseMove(p.view, px(200, 50));
        QTest::mouseMove(p.view, px(400, 200));
        QTest::mouseRelease(p.view, Qt::LeftButton, {}, px(400, 200));
        QCOMPARE(p.view->selection().size(), size_t(2));
        // Dragged from table 1 by about 1.3 m across: the first lands on the grid, the other beside it.
        QTest::mousePress(p.view, Qt::LeftButton, {}, px(100, 100));
        QTest::mouseMove(p.view, px(150, 140));
        QTest::mouseMove(p.view, px(232, 140));
        QTest::mouseRelease(p.view, Qt::LeftButton, {}, px(232, 140));
        QCOMPARE(p.room().tables[0].box.x, 250);
        QCOMPARE(p.room().tables[0].box.y, 150);
        QCOMPARE(p.room().tables[1].box.x, 450);
        QCOMPARE(p.room().tables[1].box.y, 150);
    }

    // A change the drawing refuses says why in the status line and is not on the undo list.
    void refusedChangeIsTold() {
        Page p;
        p.view->setSelection({{Item::Kind::Table, 1}});
        auto* width = p.window->findChild<QSpinBox*>(QStringLiteral("txtLarghezza"));
        width->setValue(1200);
        QCOMPARE(p.page->undoStack()->count(), 0);
        QCOMPARE(p.room().tables[1].box.width, 80);
        QCOMPARE(width->value(), 80);
        QVERIFY2(p.status().contains(QStringLiteral("cm")), qPrintable(p.status()));
    }

    // Tab goes into the drawing on its first item, from item to item, and past the last one on to the
    // chosen item's fields; Canc takes a table off, back to the list; shapes are added from the page.
    void keyboardThroughTheDrawing() {
        Page p;
        p.window->findChild<QPushButton*>(QStringLiteral("cmdColloca"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.view);
        QCOMPARE(p.view->selection(), (std::vector<Item>{{Item::Kind::Table, 0}}));
        QVERIFY2(p.status().startsWith(QStringLiteral("Tavolo 1, quadrato, 70 × 70 cm")), qPrintable(p.status()));
        QTest::keyClick(p.view, Qt::Key_Tab);
        QCOMPARE(p.view->selection(), (std::vector<Item>{{Item::Kind::Table, 1}}));
        QTest::keyClick(p.view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cboForma"));
        p.view->setFocus();
        QTest::keyClick(p.view, Qt::Key_Delete);
        QCOMPARE(p.room().tables.size(), size_t(1));
        QCOMPARE(p.notPlaced(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));

        p.click("cmdMuro");
        QCOMPARE(p.room().shapes.size(), size_t(1));
        QCOMPARE(p.room().shapes[0].kind, RoomDrawing::ShapeKind::Wall);
        QCOMPARE(p.view->selection(), (std::vector<Item>{{Item::Kind::Shape, 0}}));
        // Colloca puts the list's table where it lies over nothing drawn.
        p.click("cmdColloca");
        QCOMPARE(p.room().tables.size(), size_t(2));
        QCOMPARE(p.room().tables[1].name, QStringLiteral("3")); // the list's chosen table stays chosen
    }

    // Every control of the page has a name a screen reader says.
    void accessibleNames() {
        Page p;
        for (QWidget* w : p.page->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(p.page) || w->objectName().startsWith("qt_"))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a && !a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(RoomEditor)
#include "RoomEditor.moc"
