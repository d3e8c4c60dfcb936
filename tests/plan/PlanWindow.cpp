// The dining room plan on the real window: its rows and lane, blocks placed by time and length,
// joined and clashing bookings, moving a block with the mouse and the keyboard (written exactly as
// the editor writes it, or not at all), opening cards, printing, following the archive and the store;
// the side panel's waiting list and the commands beside it.
#include "editor/EditorHarness.h"

#include "app/Avvio.h"
#include "waitlist/ListaAttesa.h"
#include "reminders/Promemoria.h"
#include "waitlist/SenzaPrenotazione.h"
#include "archive/Archivio.h"
#include "plan/PianoSala.h"
#include "plan/PlanPrint.h"
#include "plan/PlanView.h"
#include "plan/PlanWaiting.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/WaitingList.h"

#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const QDate kSaturday(2026, 12, 19);

QByteArray booking(const QByteArray& meal, const QByteArray& ore, const QByteArray& minuti, const QByteArray& tables,
                   const QByteArray& customer, const QByteArray& persons, const QByteArray& date = "19/12/2026") {
    return Raw::record({{"Data", date},
                        {"OreApp", ore},
                        {"MinutiApp", minuti},
                        {"Ora", ore + ":" + minuti},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Saturday evening: Rossi (4) on table 2 at 20:00 and Verdi (2) on the same table at 20:30 clash;
// Bianchi (6) on 8 and 9 joined; Neri at lunch on a terrace no table is called; Gialli without a
// table; a card of the next day; two identical cards for Blu on 12A.
const QByteArray kDay = booking("Cena", "20", "00", "2", "Rossi Mario", "4") +                // 1
                        booking("Cena", "20", "30", "2", "Verdi Anna", "2") +                 // 2
                        booking("Cena", "19", "30", "8+9", "Bianchi Luca", "6") +             // 3
                        booking("Pranzo", "13", "00", "terrazza", "Neri Sara", "2") +         // 4
                        booking("Cena", "21", "00", "", "Gialli Piero", "3") +                // 5
                        booking("Cena", "20", "00", "2", "Altro Giorno", "2", "20/12/2026") + // 6
                        booking("Cena", "21", "30", "12A", "Blu Carla", "2") +                // 7
                        booking("Cena", "21", "30", "12A", "Blu Carla", "2");                 // 8

// Sala: 2, 10, 8 and 9 (8 and 9 joinable); Veranda: 12A; 99 out of use.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria da Gino");
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    const auto table = [](const char* name, const char* room, int seats, QStringList joinable = {}, bool inUse = true) {
        return Settings::Table{QString::fromLatin1(name), QString::fromLatin1(room), 1, seats, joinable, inUse};
    };
    all.tables.tables = {table("12A", "Veranda", 6),
                         table("2", "Sala", 4),
                         table("99", "Sala", 4, {}, false),
                         table("10", "Sala", 4),
                         table("8", "Sala", 4, {QStringLiteral("9")}),
                         table("9", "Sala", 2, {QStringLiteral("8")})};
    return all;
}

struct Plan {
    std::unique_ptr<TfrmPianoSala> owned;
    TfrmPianoSala* window = nullptr;
    PlanView* view = nullptr;

    explicit Plan(QDate date = kSaturday)
        : owned(std::make_unique<TfrmPianoSala>(frmAvvio, date)), window(owned.get()) {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        view = window->plan();
    }
    // The plan a command opened, handed over by Modal.
    explicit Plan(QDialog* shown) : window(static_cast<TfrmPianoSala*>(shown)), view(window->plan()) {}
    const PlanDay::Layout& layout() const { return view->layout(); }

    QStringList rowNames() const {
        QStringList names;
        for (const PlanDay::Row& r : layout().rows)
            names << r.name;
        return names;
    }
    // The blocks of a customer, by row name.
    QList<int> blocksOf(const QString& customer) const {
        QList<int> found;
        for (size_t i = 0; i < layout().blocks.size(); ++i)
            if (layout().bookings[size_t(layout().blocks[i].booking)].name == customer)
                found << int(i);
        return found;
    }
    int blockOf(const QString& customer) const { return blocksOf(customer).value(0, -1); }
    QString rowOf(int block) const { return layout().rows[size_t(layout().blocks[size_t(block)].row)].name; }

    // A point of the scene, in the viewport, scrolled into view first.
    QPoint at(QPointF scene) const {
        view->ensureVisible(QRectF(scene, QSizeF(1, 1)), 200, 80);
        return view->mapFromScene(scene);
    }
    QPointF middleOf(int block) const { return view->blockRect(block).center(); }
    QPointF cell(const QString& row, int minute) const {
        const int r = layout().rowOf(row);
        return QPointF(view->xOf(minute) + 5, view->rowTop(r) + PlanView::kRowHeight / 2.0);
    }

    void drag(QPointF from, QPointF to) const {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(from));
        const QPoint start = view->mapFromScene(from);
        const QPoint end = view->mapFromScene(to);
        QTest::mouseMove(view->viewport(), start + QPoint(10, 0));
        QTest::mouseMove(view->viewport(), end);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, end);
        QApplication::processEvents();
    }
};

struct Fixture {
    ProgramSandbox sandbox{QDate(2026, 12, 15)};
    WindowSetGuard windows;
    explicit Fixture(bool configured = true, const QByteArray& archive = kDay) {
        QVERIFY(sandbox.writeArchive(archive));
        if (configured)
            QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        Dialogs::clearShown();
    }
};

// No message box was shown (said which when one was).
void noBox() {
    const QStringList shown = Editor::boxes();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
}

QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A request on the waiting list, written as another window (or computer) writes it.
qint64 addWaiting(const QString& folder, QDate date, const char* meal, int from, int to, int persons, const char* name,
                  const char* telephone = "", const char* note = "") {
    WaitingList::Entry e;
    e.date = date;
    e.meal = QString::fromLatin1(meal);
    e.from = from;
    e.to = to;
    e.persons = persons;
    e.name = QString::fromUtf8(name);
    e.telephone = QString::fromLatin1(telephone);
    e.note = QString::fromUtf8(note);
    e.taken = QDateTime(QDate(2026, 12, 14), QTime(11, 0));
    Store store(folder, Store::Need::Write);
    return WaitingList::add(store.db(), e);
}

QStringList panelLines(const TfrmPianoSala* window) {
    QStringList lines;
    const auto* list = window->findChild<QListWidget*>(QStringLiteral("lstAttesa"));
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

class PlanWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }
    void cleanup() { Modal::clear(); }

    // Configured: the tables in use by room, in their order, then the lane; bookings on a table
    // not configured, or on none, are in the lane. Unconfigured: the tables the day's cards name,
    // in natural order.
    void rowsAndLanes() {
        {
            Fixture f;
            Plan plan;
            QCOMPARE(plan.rowNames(), (QStringList{"2", "10", "8", "9", "12A", "Da assegnare"}));
            QCOMPARE(plan.layout().rows[0].room, QStringLiteral("Sala"));
            QCOMPARE(plan.rowOf(plan.blockOf(QStringLiteral("Neri Sara"))), QStringLiteral("Da assegnare"));
            QCOMPARE(plan.rowOf(plan.blockOf(QStringLiteral("Gialli Piero"))), QStringLiteral("Da assegnare"));
            QCOMPARE(plan.blockOf(QStringLiteral("Altro Giorno")), -1);
            QVERIFY(plan.window->findChild<QLabel*>(QStringLiteral("lblGiorno"))
                        ->text()
                        .startsWith(QStringLiteral("Trattoria da Gino\nsabato 19 dicembre 2026")));
        }
        Fixture f(false, kDay + booking("Cena", "22", "00", "10", "Dieci", "2") +
                             booking("Cena", "22", "00", "12A", "Dodici", "2"));
        Plan plan;
        QCOMPARE(plan.rowNames(), (QStringList{"2", "8", "9", "10", "12", "Da assegnare"}));
    }

    // A block starts at its arrival and lasts its party's length: Rossi, 4 persons at 20:00, holds
    // table 2 for 120 minutes. The plan runs from breakfast (07:00) at 22 pixels a quarter, after
    // the 128 pixels of the names. Bianchi on 8+9 has a block on each, joined; Rossi and Verdi clash.
    void blocksJoinsAndConflicts() {
        Fixture f;
        Plan plan;
        QCOMPARE(plan.layout().first, 7 * 60);
        QCOMPARE(plan.layout().last, 23 * 60 + 30);
        const int rossi = plan.blockOf(QStringLiteral("Rossi Mario"));
        const QRectF r = plan.view->blockRect(rossi);
        QCOMPARE(r.left(), 128.0 + 52 * 22);
        QCOMPARE(r.width(), 8 * 22.0);
        QCOMPARE(plan.view->blockItem(rossi)->sceneBoundingRect().topLeft(), r.topLeft());
        const int verdi = plan.blockOf(QStringLiteral("Verdi Anna"));
        QCOMPARE(plan.view->blockRect(verdi).width(), 6 * 22.0); // 2 persons: 90 minutes

        const QList<int> bianchi = plan.blocksOf(QStringLiteral("Bianchi Luca"));
        QCOMPARE(bianchi.size(), 2);
        QCOMPARE(plan.rowOf(bianchi[0]) + plan.rowOf(bianchi[1]), QStringLiteral("89"));
        QVERIFY(plan.layout().blocks[size_t(bianchi[0])].joined && plan.layout().blocks[size_t(bianchi[1])].joined);
        QVERIFY(!plan.layout().blocks[size_t(rossi)].joined);

        QVERIFY(plan.layout().blocks[size_t(rossi)].conflict);
        QVERIFY(plan.layout().blocks[size_t(verdi)].conflict);
        QVERIFY(!plan.layout().blocks[size_t(bianchi[0])].conflict);
        QVERIFY(!plan.layout().blocks[size_t(plan.blockOf(QStringLiteral("Gialli Piero")))].conflict);

        // Hover: the card and the covers at its arrival (Rossi 4 + Verdi 2 + Bianchi 6 at 20:30), out
        // of the 20 seats of the tables in use (no limit is set for dinner).
        QVERIFY(plan.view->blockItem(verdi)->toolTip().contains(QStringLiteral("Coperti alle 20:30: 12 su 20")));
        // Not today: no line for the time.
        QVERIFY(!plan.view->nowLine());
    }

    // On today's plan a line marks the time of day; another day has none (above).
    void lineOfTheTimeToday() {
        ProgramSandbox sandbox(kSaturday);
        WindowSetGuard windows;
        QVERIFY(sandbox.writeArchive(kDay));
        TfrmPianoSala::setNow(QTime(20, 15));
        const auto restore = qScopeGuard([] { TfrmPianoSala::setNow(QTime()); });
        Plan plan;
        QVERIFY(plan.view->nowLine());
        QCOMPARE(plan.view->nowLine()->line().x1(), 128.0 + (20 * 60 + 15 - 7 * 60) / 15 * 22.0);
    }

    // Gialli, without a table, dropped on table 2 at 20:00 where Rossi and Verdi are: the save's
    // question; No leaves the file as it was and the block where it was.
    void conflictingDragAsksAndNoWritesNothing() {
        Fixture f;
        Plan plan;
        const int gialli = plan.blockOf(QStringLiteral("Gialli Piero"));
        const QRectF before = plan.view->blockRect(gialli);
        Dialogs::queueAnswer(Dialogs::No);
        plan.drag(before.topLeft() + QPointF(5, 5), plan.cell(QStringLiteral("2"), 20 * 60 + 60));
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QStringLiteral("confirmation|")) &&
                     asked[0].contains(QStringLiteral("Salvare comunque la scheda?")),
                 qPrintable(asked.join('\n')));
        QCOMPARE(f.sandbox.archiveBytes(), kDay);
        QCOMPARE(plan.view->blockItem(gialli)->sceneBoundingRect().topLeft(), before.topLeft());
        QVERIFY(!plan.view->moving());
    }

    // Rossi moved from table 2 to table 10 and half an hour later writes the record the editor
    // writes when the same card is loaded, given those fields and saved.
    void dragWritesWhatTheEditorWrites() {
        // The card as another program left it: blanks around the name, no price, nothing in the time.
        const QByteArray rossi = Raw::record({{"Data", "19/12/2026"},
                                              {"OreApp", "20"},
                                              {"MinutiApp", "00"},
                                              {"Avviso", "1"},
                                              {"Tipologia", "Cena"},
                                              {"Causale", " 2 "},
                                              {"Contatto", "  Rossi Mario "},
                                              {"Cel", "4"},
                                              {"Note", "allergia: noci"},
                                              {"Ottemperata", Raw::No}});
        const QByteArray archive = rossi + kDay.mid(Raw::RecordSize);
        QByteArray byEditor;
        {
            Editor editor;
            QVERIFY(editor.sandbox.writeArchive(archive));
            QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
            editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 1), 1);
            editor.setText("txtCausale", QStringLiteral("10"));
            editor.setText("txtMinutiApp", QStringLiteral("30"));
            editor.click("cmdSalva");
            QCOMPARE(Editor::boxes(), QStringList{kSavedInPlace});
            byEditor = editor.sandbox.archiveBytes();
        }
        QVERIFY(byEditor != archive);

        Fixture f(true, archive);
        Plan plan;
        const int block = plan.blockOf(QStringLiteral("Rossi Mario"));
        plan.drag(plan.middleOf(block), plan.middleOf(block) + QPointF(2 * PlanView::kSlotWidth, 0) +
                                            QPointF(0, plan.view->rowTop(1) - plan.view->rowTop(0)));
        noBox();
        QCOMPARE(f.sandbox.archiveBytes(), byEditor);
        // The plan shows the card where it went.
        const int moved = plan.blockOf(QStringLiteral("Rossi Mario"));
        QCOMPARE(plan.rowOf(moved), QStringLiteral("10"));
        QCOMPARE(plan.layout().blocks[size_t(moved)].start, 20 * 60 + 30);
    }

    // A joined booking moved off one of its tables keeps the other: 8+9 → 10+9.
    void joinedBookingMovedOffOneTable() {
        Fixture f;
        Plan plan;
        const QList<int> blocks = plan.blocksOf(QStringLiteral("Bianchi Luca"));
        const int onEight = plan.rowOf(blocks[0]) == QLatin1String("8") ? blocks[0] : blocks[1];
        plan.drag(plan.middleOf(onEight), plan.middleOf(onEight) - QPointF(0, PlanView::kRowHeight));
        noBox();
        QCOMPARE(Archivio::readAt(f.sandbox.folder(), 3).get(Campo::Causale), QStringLiteral("10+9"));
    }

    // Esc during a drag puts the block back and writes nothing; the window stays open.
    void escCancelsADrag() {
        Fixture f;
        Plan plan;
        const int rossi = plan.blockOf(QStringLiteral("Rossi Mario"));
        const QPointF from = plan.middleOf(rossi);
        QTest::mousePress(plan.view->viewport(), Qt::LeftButton, {}, plan.at(from));
        QTest::mouseMove(plan.view->viewport(), plan.view->mapFromScene(from + QPointF(PlanView::kSlotWidth, 0)));
        QTest::mouseMove(plan.view->viewport(), plan.view->mapFromScene(from + QPointF(3 * PlanView::kSlotWidth, 0)));
        QVERIFY(plan.view->moving());
        QVERIFY(plan.view->blockItem(rossi)->sceneBoundingRect().left() > plan.view->blockRect(rossi).left());
        QTest::keyClick(plan.window, Qt::Key_Escape);
        QVERIFY(!plan.view->moving());
        QVERIFY(plan.window->isVisible());
        QTest::mouseRelease(plan.view->viewport(), Qt::LeftButton, {},
                            plan.view->mapFromScene(from + QPointF(3 * PlanView::kSlotWidth, 0)));
        QCOMPARE(plan.view->blockItem(rossi)->sceneBoundingRect().topLeft(), plan.view->blockRect(rossi).topLeft());
        QCOMPARE(f.sandbox.archiveBytes(), kDay);
        noBox();
        // With nothing moving, Esc leaves.
        QTest::keyClick(plan.window, Qt::Key_Escape);
        QVERIFY(!plan.window->isVisible());
    }

    // Double-click, on the plan the startup screen opens: the twin clicked opens as itself
    // (position 8, not 7) in the editor, shown in the startup screen's place; an empty cell prepares
    // a new card for that table, day, time and meal.
    void doubleClickOpensTheCard() {
        Fixture f;
        Modal::onNext([](QDialog* shown) {
            Plan plan(shown);
            int second = -1;
            for (int block : plan.blocksOf(QStringLiteral("Blu Carla")))
                if (plan.layout().bookings[size_t(plan.layout().blocks[size_t(block)].booking)].position == 8)
                    second = block;
            QVERIFY(second >= 0);
            QTest::mouseDClick(plan.view->viewport(), Qt::LeftButton, {}, plan.at(plan.middleOf(second)));
        });
        QVERIFY(TfrmPianoSala::open(frmAvvio, kSaturday));
        noBox();
        QVERIFY(frmArchivio_Scadenze->isVisible());
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("8"));

        Modal::onNext([](QDialog* shown) {
            Plan plan(shown);
            QTest::mouseDClick(plan.view->viewport(), Qt::LeftButton, {},
                               plan.at(plan.cell(QStringLiteral("10"), 20 * 60 + 15)));
        });
        QVERIFY(TfrmPianoSala::open(frmArchivio_Scadenze, kSaturday));
        noBox();
        const auto text = [](const char* name) {
            QWidget* w = frmArchivio_Scadenze->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            return qobject_cast<QLineEdit*>(w)->text();
        };
        QCOMPARE(text("txtData"), QStringLiteral("19/12/2026"));
        QCOMPARE(text("txtOreApp") + ':' + text("txtMinutiApp"), QStringLiteral("20:15"));
        QCOMPARE(text("txtTipologia"), QStringLiteral("Cena"));
        QCOMPARE(text("txtCausale"), QStringLiteral("10"));
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QString());
    }

    // The keyboard alone: arrows choose, Ctrl+arrows move, Esc takes the move back, Enter saves it;
    // Enter on a chosen block opens its card.
    void keyboardPath() {
        Fixture f;
        Plan plan;
        QWidget* view = plan.view;
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right); // the first block
        QVERIFY(plan.view->selectedBlock() >= 0);
        // Down to table 2's row: from Rossi (row 0), Right goes to Verdi, later on the same table.
        plan.view->selectBlock(plan.blockOf(QStringLiteral("Rossi Mario")));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(plan.view->selectedBlock(), plan.blockOf(QStringLiteral("Verdi Anna")));
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(plan.view->selectedBlock(), plan.blockOf(QStringLiteral("Rossi Mario")));
        QTest::keyClick(view, Qt::Key_Down); // 10 is empty: on to 8, Bianchi
        QCOMPARE(plan.rowOf(plan.view->selectedBlock()), QStringLiteral("8"));
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(plan.view->selectedBlock(), plan.blockOf(QStringLiteral("Rossi Mario")));

        // The moving block tells the time it would get; taken back, its own again.
        const int rossi = plan.view->selectedBlock();
        QCOMPARE(plan.view->blockText(rossi), QStringLiteral("Rossi Mario · 4 · 20:00"));
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(plan.view->moving());
        QCOMPARE(plan.view->blockText(rossi), QStringLiteral("Rossi Mario · 4 · 20:15"));
        QTest::keyClick(plan.window, Qt::Key_Escape);
        QVERIFY(!plan.view->moving() && plan.window->isVisible());
        QCOMPARE(plan.view->blockText(rossi), QStringLiteral("Rossi Mario · 4 · 20:00"));
        QCOMPARE(f.sandbox.archiveBytes(), kDay);

        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);  // table 10
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier); // 20:15
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier); // 20:30
        QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);  // 20:15
        QTest::keyClick(view, Qt::Key_Return);
        noBox();
        // One table is "tavolo", more are "tavoli".
        auto* status = plan.window->findChild<QLabel*>(QStringLiteral("panInfo"));
        QCOMPARE(status->text(), QStringLiteral("Rossi Mario: tavolo 10, alle 20:15."));
        plan.view->selectBlock(plan.blockOf(QStringLiteral("Bianchi Luca")));
        QVERIFY2(status->text().startsWith(QStringLiteral("Bianchi Luca, 6 persone, 19:30, Cena, tavoli: 8+9")),
                 qPrintable(status->text()));
        plan.view->selectBlock(plan.blockOf(QStringLiteral("Rossi Mario")));
        QVERIFY2(status->text().startsWith(QStringLiteral("Rossi Mario, 4 persone, 20:15, Cena, tavolo: 10")),
                 qPrintable(status->text()));
        const TScheda card = Archivio::readAt(f.sandbox.folder(), 1);
        QCOMPARE(card.get(Campo::Causale), QStringLiteral("10"));
        QCOMPARE(card.get(Campo::Ora), QStringLiteral("20:15"));
        // The same booking stays chosen on the plan read again; Enter opens it.
        QCOMPARE(plan.rowOf(plan.view->selectedBlock()), QStringLiteral("10"));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(plan.window->openedCard());
        plan.window->handOver();
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));
    }

    // The plan taking the keyboard is seen: a frame round it, and the status line tells its keys
    // instead of what the pointer last passed over; the frame goes when the keyboard leaves.
    void keyboardFocusIsShown() {
        Fixture f;
        Plan plan;
        auto* status = plan.window->findChild<QLabel*>(QStringLiteral("panInfo"));
        auto* waiting = plan.window->findChild<QListWidget*>(QStringLiteral("lstAttesa"));
        QWidget* esci = plan.window->findChild<QWidget*>(QStringLiteral("cmdEsci"));
        const auto edge = [&] { // the colour at the middle of the plan's left edge
            const QImage shown = plan.window->grab().toImage();
            const QPoint left = plan.view->mapTo(plan.window, QPoint(0, plan.view->height() / 2));
            return shown.pixelColor(left * shown.devicePixelRatio());
        };
        waiting->setFocus(Qt::TabFocusReason);
        // The pointer passing over Esci (sent to it: where the pointer rests after the other tests
        // depends on them).
        const QPointF over(esci->width() / 2.0, esci->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, over, esci->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(esci, &move);
        QCOMPARE(status->text(), QStringLiteral("Esci da questo ambiente di lavoro."));
        const QColor unfocused = edge();

        QTest::keyClick(waiting, Qt::Key_Backtab);
        QVERIFY(plan.view->hasFocus());
        QCOMPARE(status->text(),
                 QStringLiteral("Piano di sala: le frecce scelgono una prenotazione, Invio apre la scheda; "
                                "Ctrl+frecce la spostano, Invio conferma, Esc annulla."));
        QCOMPARE(edge(), QColor(0x1f, 0x4e, 0x79));
        QVERIFY(unfocused != QColor(0x1f, 0x4e, 0x79));
        QTest::keyClick(plan.view, Qt::Key_Tab);
        QVERIFY(!plan.view->hasFocus());
        QCOMPARE(edge(), unfocused);
    }

    // On paper: A4 landscape, the day and the restaurant, every booking; more tables than a page
    // holds go on to further pages.
    void printHasEveryBooking() {
        QByteArray many = kDay;
        Settings::All all = restaurant();
        for (int t = 20; t < 20 + PlanPrint::kRowsPerPage; ++t) {
            all.tables.tables.push_back({QString::number(t), QStringLiteral("Sala"), 1, 4, {}, true});
            many += booking("Cena", "19", "45", QByteArray::number(t), "Ospite " + QByteArray::number(t), "2");
        }
        ProgramSandbox sandbox{QDate(2026, 12, 15)};
        WindowSetGuard windows;
        QVERIFY(sandbox.writeArchive(many));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), all), QString());
        Plan plan;
        const auto report = PlanPrint::make(plan.layout(), all);
        QCOMPARE(report->prepared().pageCount(), 2);
        QCOMPARE(report->prepared().pages[0].layout.orientation(), QPageLayout::Landscape);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("piano.pdf"));
        QVERIFY(report->exportPdf(pdf));
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Piano di sala — sabato 19 dicembre 2026")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Trattoria da Gino")));
        QVERIFY(text.contains(QStringLiteral("Foglio 2 di 2")));
        QStringList names = {"Rossi Mario", "Verdi Anna", "Bianchi Luca", "Neri Sara", "Gialli Piero", "Blu Carla"};
        for (int t = 20; t < 20 + PlanPrint::kRowsPerPage; ++t)
            names << QStringLiteral("Ospite %1").arg(t);
        for (const QString& name : names)
            QVERIFY2(text.contains(name), qPrintable(name + text));
        QVERIFY(!text.contains(QStringLiteral("Altro Giorno")));
    }

    // A party of 11 on a table for 4 is marked on the plan and on paper, and says why; the legend
    // beside the plan names the day's meals and the marks.
    void marksTooFewSeatsAndExplainsTheColours() {
        Fixture f(true, kDay + booking("Cena", "22", "00", "10", "Grande Tavolata", "11"));
        Plan plan;
        const int big = plan.blockOf(QStringLiteral("Grande Tavolata"));
        QCOMPARE(plan.view->blockText(big), QStringLiteral("\u26A0 Grande Tavolata · 11 · 22:00"));
        QVERIFY2(
            plan.view->blockItem(big)->toolTip().contains(QStringLiteral("Il tavolo 10 ha 4 posti per 11 persone.")),
            qPrintable(plan.view->blockItem(big)->toolTip()));
        // Bianchi's 6 fit the 4 + 2 seats of 8 and 9.
        QCOMPARE(plan.view->blockText(plan.blockOf(QStringLiteral("Bianchi Luca"))),
                 QStringLiteral("\u2194 Bianchi Luca · 6 · 19:30"));
        const QString paper = PlanPrint::make(plan.layout(), restaurant())->prepared().texts().join(QLatin1Char('\n'));
        QVERIFY2(paper.contains(QStringLiteral("\u26A0 Grande Tavolata · 11 · 22:00")), qPrintable(paper));
        QVERIFY(paper.contains(QStringLiteral("posti insufficienti")));
        auto* legend = plan.window->findChild<QLabel*>(QStringLiteral("lblLegenda"));
        QVERIFY(legend && legend->isVisible());
        for (const char* words : {"Pranzo", "Cena", "arrivata", "posti insufficienti"})
            QVERIFY2(legend->text().contains(QLatin1String(words)), words);
    }

    // Forty parties without a table at 20:00 fill more lanes than one sheet holds, and a late one runs
    // past midnight: every block on paper lies inside the margins, each once, and every hour's name
    // inside the bar of the hours.
    void printKeepsEverythingOnThePage() {
        QByteArray day = booking("Cena", "23", "15", "10", "Tardi Ugo", "2");
        for (int i = 0; i < 40; ++i)
            day += booking("Cena", "20", "00", "", "Ospite " + QByteArray::number(i), "2");
        Fixture f(true, day);
        Plan plan;
        const auto report = PlanPrint::make(plan.layout(), restaurant());
        const Report::Prepared& paper = report->prepared();
        QVERIFY(paper.pageCount() >= 2);
        int blocks = 0;
        for (const Report::PreparedPage& page : paper.pages) {
            const QRectF inside = QRectF(QPointF(0, 0), page.paperSize())
                                      .adjusted(Report::mm(10), Report::mm(10), -Report::mm(10), -Report::mm(10));
            const Report::PreparedItem* hours = page.find(QStringLiteral("shpOre"));
            QVERIFY(hours);
            for (const Report::PreparedItem& item : page.items) {
                if (item.name == QStringLiteral("shpBlocco")) {
                    ++blocks;
                    QVERIFY2(inside.contains(item.rect), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(item.rect.x())
                                                                        .arg(item.rect.y())
                                                                        .arg(item.rect.width())
                                                                        .arg(item.rect.height())));
                }
                if (item.name == QStringLiteral("txtOra"))
                    QVERIFY2(item.rect.right() <= hours->rect.right() + 0.01, qPrintable(item.lines.join(' ')));
            }
        }
        QCOMPARE(blocks, 41);
        const QString text = paper.texts().join(QLatin1Char('\n'));
        for (int i = 0; i < 40; ++i)
            QVERIFY(text.contains(QStringLiteral("Ospite %1 ·").arg(i)));
    }

    // A card saved meanwhile (here written straight into the file, as another computer would) shows
    // up without any command.
    void followsTheArchive() {
        Fixture f;
        Plan plan;
        QCOMPARE(plan.blockOf(QStringLiteral("Nuovo Arrivo")), -1);
        Archivio::append(f.sandbox.folder(),
                         TScheda::fromBytes(booking("Cena", "22", "00", "10", "Nuovo Arrivo", "2")));
        QTRY_VERIFY_WITH_TIMEOUT(plan.blockOf(QStringLiteral("Nuovo Arrivo")) >= 0, 10000);
    }

    // Another computer appends a card while the user works on the plan: the card shows up, and the
    // chosen booking, the scroll and the focus stay where they were.
    void followsAnotherWriterKeepingTheView() {
        Fixture f;
        Plan plan;
        const int rossi = plan.blockOf(QStringLiteral("Rossi Mario"));
        plan.view->selectBlock(rossi);
        plan.view->horizontalScrollBar()->setValue(plan.view->horizontalScrollBar()->maximum() / 3);
        plan.view->verticalScrollBar()->setValue(plan.view->verticalScrollBar()->maximum());
        const int across = plan.view->horizontalScrollBar()->value();
        const int down = plan.view->verticalScrollBar()->value();
        auto* list = plan.window->findChild<QListWidget*>(QStringLiteral("lstAttesa"));
        list->setFocus();
        QVERIFY(list->hasFocus());
        // The watcher has seen the folder as the plan read it: the append alone is new, and only the
        // appended record is read.
        FolderWatch::forDataFolder()->checkNow();
        QApplication::processEvents();
        Archivio::append(f.sandbox.folder(),
                         TScheda::fromBytes(booking("Cena", "22", "00", "10", "Nuovo Arrivo", "2")));
        QTRY_VERIFY_WITH_TIMEOUT(plan.blockOf(QStringLiteral("Nuovo Arrivo")) >= 0, 10000);
        const int selected = plan.view->selectedBlock();
        QVERIFY(selected >= 0);
        QCOMPARE(plan.layout().bookings[size_t(plan.layout().blocks[size_t(selected)].booking)].name,
                 QStringLiteral("Rossi Mario"));
        QCOMPARE(plan.view->horizontalScrollBar()->value(), across);
        QCOMPARE(plan.view->verticalScrollBar()->value(), down);
        QVERIFY(list->hasFocus());

        // An outcome set elsewhere (the store) is followed too: the booking no longer counts.
        {
            Store store(f.sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), 1, Archivio::readAt(f.sandbox.folder(), 1), Outcome::Annullata, QString(),
                          QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        }
        const auto rossiStatus = [&] {
            const int block = plan.blockOf(QStringLiteral("Rossi Mario"));
            return plan.layout().bookings[size_t(plan.layout().blocks[size_t(block)].booking)].status;
        };
        QTRY_COMPARE_WITH_TIMEOUT(rossiStatus(), PlanDay::Status::Cancelled, 10000);
        QCOMPARE(plan.view->horizontalScrollBar()->value(), across);
    }

    // The day's open requests beside the plan, by arrival, with meal, window, persons, name, telephone
    // and note; other days, closed requests and past days are not listed. A request added elsewhere
    // shows up by itself; Enter opens it in the waiting list window.
    void sidePanelListsTheDaysRequests() {
        Fixture f;
        const QString folder = f.sandbox.folder();
        addWaiting(folder, kSaturday, "Cena", 20 * 60, 21 * 60 + 30, 4, "Verdi Anna", "333 1234567", "seggiolone");
        addWaiting(folder, kSaturday, "Pranzo", 12 * 60 + 30, 13 * 60, 1, "Rosa Ugo");
        addWaiting(folder, kSaturday.addDays(1), "Cena", 20 * 60, 21 * 60, 2, "Altro Giorno");
        const qint64 closed = addWaiting(folder, kSaturday, "Cena", 19 * 60, 20 * 60, 2, "Già Sistemato");
        {
            Store store(folder, Store::Need::Write);
            QVERIFY(WaitingList::close(store.db(), closed, 1, Archivio::readAt(folder, 1),
                                       QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
        }
        {
            Plan plan;
            QCOMPARE(panelLines(plan.window),
                     (QStringList{QString::fromUtf8("Pranzo · 12:30–13:00 · 1 persona\nRosa Ugo"),
                                  QString::fromUtf8("Cena · 20:00–21:30 · 4 persone\nVerdi Anna · 333 1234567 · "
                                                    "seggiolone")}));
            QCOMPARE(plan.window->findChild<QLabel*>(QStringLiteral("lblAttesa"))->text(),
                     QStringLiteral("Lista d'attesa del giorno: 2"));
            QVERIFY(plan.window->findChild<QLabel*>(QStringLiteral("lblAttesaVuota"))->isHidden());

            auto* list = plan.window->findChild<QListWidget*>(QStringLiteral("lstAttesa"));
            list->setFocus();
            list->setCurrentRow(1);
            const qint64 added = addWaiting(folder, kSaturday, "Cena", 21 * 60, 22 * 60, 3, "Nuovo Cliente");
            QTRY_COMPARE_WITH_TIMEOUT(panelLines(plan.window).size(), 3, 10000);
            QCOMPARE(plan.window->waiting()->currentId(), plan.window->waiting()->entries()[1].id); // still Verdi
            QCOMPARE(plan.window->waiting()->entries()[2].id, added);

            QString chosen;
            Modal::onNext([&](QDialog* d) {
                auto* w = qobject_cast<TfrmListaAttesa*>(d);
                QVERIFY(w);
                const QTreeWidgetItem* item = w->findChild<QTreeWidget*>(QStringLiteral("lstAttesa"))->currentItem();
                QVERIFY(item);
                chosen = item->text(4);
            });
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(chosen, QStringLiteral("Verdi Anna"));
            QVERIFY(!Modal::hasPending());
        }
        {
            Plan plan(kSaturday.addDays(2)); // nobody waits
            QVERIFY(panelLines(plan.window).isEmpty());
            QCOMPARE(plan.window->findChild<QLabel*>(QStringLiteral("lblAttesa"))->text(),
                     QStringLiteral("Lista d'attesa del giorno: nessuno"));
            QVERIFY(plan.window->findChild<QLabel*>(QStringLiteral("lblAttesaVuota"))->isVisible());
        }
    }

    // The panel's commands: named for screen readers, in the Tab order after the plan, and opening the
    // same windows as the startup screen; the reminders on the plan's day when it is still to come.
    void commandsOpenTheirWindows() {
        Fixture f;
        for (const auto& [day, reminded] : {std::pair{kSaturday, kSaturday},
                                            {QDate(2026, 12, 15), QDate(2026, 12, 16)},
                                            {QDate(2026, 12, 10), QDate(2026, 12, 16)}}) {
            Plan plan(day);
            const struct {
                const char* name;
                QString accessible;
                const char* opens;
                QKeySequence keys;
            } commands[] = {
                {"cmdListaAttesa", QStringLiteral("Lista d'attesa"), "TfrmListaAttesa",
                 QKeySequence(Qt::CTRL | Qt::Key_T)},
                {"cmdSenzaPrenotazione", QStringLiteral("Senza prenotazione"), "TfrmSenzaPrenotazione", {}},
                {"cmdPromemoria", QStringLiteral("Promemoria"), "TfrmPromemoria", QKeySequence(Qt::CTRL | Qt::Key_R)},
            };
            for (const auto& c : commands) {
                auto* command = plan.window->findChild<ClickablePicture*>(QString::fromLatin1(c.name));
                QVERIFY2(command, c.name);
                QCOMPARE(command->accessibleName(), c.accessible);
                QVERIFY(!command->toolTip().isEmpty());
                for (int way = 0; way < (c.keys.isEmpty() ? 1 : 2); ++way) {
                    QString opened;
                    QDate shownDay;
                    Modal::onNext([&](QDialog* d) {
                        opened = QString::fromLatin1(d->metaObject()->className());
                        if (auto* p = qobject_cast<TfrmPromemoria*>(d))
                            shownDay = p->day();
                    });
                    if (way == 0)
                        QTest::mouseClick(command, Qt::LeftButton);
                    else
                        QTest::keySequence(plan.window, c.keys);
                    QCOMPARE(opened, QString::fromLatin1(c.opens));
                    if (opened == QStringLiteral("TfrmPromemoria"))
                        QCOMPARE(shownDay, reminded);
                }
            }
        }
        // Tab goes from the plan to the waiting list, then through the commands (the pause's under the list).
        Plan plan;
        plan.view->setFocus();
        QStringList visited;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"lstAttesa", "cmdPausa", "cmdListaAttesa", "cmdSenzaPrenotazione",
                                       "cmdPromemoria", "cmdAnteprima"}));
    }

    // Trasforma in prenotazione on a request opened from the panel: the plan closes and the editor
    // shows a new card filled from the request, nothing saved yet.
    void trasformaFromThePanelFillsANewCard() {
        Fixture f;
        addWaiting(f.sandbox.folder(), kSaturday, "Cena", 20 * 60 + 30, 21 * 60 + 30, 2, "Verdi Anna", "333 1234567");
        const QByteArray before = f.sandbox.archiveBytes();
        Plan plan;
        auto* list = plan.window->findChild<QListWidget*>(QStringLiteral("lstAttesa"));
        list->setFocus();
        list->setCurrentRow(0);
        Modal::onNext([](QDialog* d) {
            QTest::mouseClick(d->findChild<ClickablePicture*>(QStringLiteral("cmdTrasforma")), Qt::LeftButton);
        });
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(plan.window->openedCard());
        QVERIFY(!plan.window->isVisible());
        plan.window->handOver();
        QVERIFY(frmArchivio_Scadenze->isVisible());
        const auto text = [](const char* name) {
            QWidget* w = frmArchivio_Scadenze->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            return qobject_cast<QLineEdit*>(w)->text();
        };
        QCOMPARE(text("txtData"), QStringLiteral("19/12/2026"));
        QCOMPARE(text("txtOreApp") + ":" + text("txtMinutiApp"), QStringLiteral("20:30"));
        QCOMPARE(text("txtContatto"), QStringLiteral("Verdi Anna"));
        QCOMPARE(text("txtCel"), QStringLiteral("2"));
        QCOMPARE(f.sandbox.archiveBytes(), before);
    }

    // A walk-in seated from today's plan is on the plan as soon as the window closes.
    void walkInShowsOnThePlan() {
        ProgramSandbox sandbox{QDate(2026, 12, 15)};
        WindowSetGuard windows;
        QVERIFY(sandbox.writeArchive(booking("Cena", "20", "00", "2", "Rossi Mario", "4", "15/12/2026")));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        TfrmSenzaPrenotazione::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(20, 10)); });
        const auto clock = qScopeGuard([] { TfrmSenzaPrenotazione::setClock({}); });
        Plan plan(QDate(2026, 12, 15));
        QCOMPARE(plan.blockOf(QStringLiteral("Senza prenotazione")), -1);
        Modal::onNext([](QDialog* d) {
            auto* w = qobject_cast<TfrmSenzaPrenotazione*>(d);
            QVERIFY(w);
            w->findChild<QComboBox*>(QStringLiteral("txtTavolo"))->setEditText(QStringLiteral("10"));
            QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdSalva")), Qt::LeftButton);
            QCOMPARE(w->saved(), 2);
        });
        QTest::mouseClick(plan.window->findChild<ClickablePicture*>(QStringLiteral("cmdSenzaPrenotazione")),
                          Qt::LeftButton);
        const int walkIn = plan.blockOf(QStringLiteral("Senza prenotazione"));
        QVERIFY(walkIn >= 0);
        QCOMPARE(plan.rowOf(walkIn), QStringLiteral("10"));
        QCOMPARE(plan.layout().bookings[size_t(plan.layout().blocks[size_t(walkIn)].booking)].position, 2);
    }
};

QTEST_MAIN(PlanWindow)
#include "PlanWindow.moc"
