// Sala on the real window at a fixed "now": each table's state as drawn and as a screen reader says
// it, the slider's other minute, a click listing the table's bookings and marking an outcome, a
// double-click opening the card, a booking dragged to another table written through the editor's
// save, the keyboard's way from table to table, WhatsApp's message and the walk-in's table, and a
// change made by a second process shown by itself.
#include "editor/EditorHarness.h"

#include "app/Avvio.h"
#include "archive/Archivio.h"
#include "help/OpenURL.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "room/RoomPainter.h"
#include "room/Sala.h"
#include "room/SalaView.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/ChildProcess.h"
#include "waitlist/SenzaPrenotazione.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSlider>
#include <QUrl>

namespace {

const QDate kSaturday(2026, 12, 19);

QByteArray booking(const QByteArray& ore, const QByteArray& minuti, const QByteArray& tables,
                   const QByteArray& customer, const QByteArray& persons, const QByteArray& tel = "") {
    return Raw::record({{"Data", "19/12/2026"},
                        {"OreApp", ore},
                        {"MinutiApp", minuti},
                        {"Ora", ore + ":" + minuti},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Saturday at 20:30: Rossi (table 1) arrived at 20:05; Verdi (2) due at 20:15 and not come; Bianchi
// (3 and 4 joined) due at 20:45; Neri (6) at 21:30; 5 has nothing.
const QByteArray kEvening = booking("20", "00", "1", "Rossi Mario", "4", "333 1234567") + // 1
                            booking("20", "15", "2", "Verdi Anna", "2", "347 7654321") +  // 2
                            booking("20", "45", "3+4", "Bianchi Luca", "6") +             // 3
                            booking("21", "30", "6", "Neri Sara", "2");                   // 4

// One room, six tables in a row across it; every party holds its table two hours.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria da Gino");
    all.restaurant.telephone = QStringLiteral("0541 123456");
    all.tables.rooms = {QStringLiteral("Sala")};
    all.durations = {{1, 120}};
    RoomDrawing::Room sala;
    sala.name = QStringLiteral("Sala");
    sala.frame = {1200, 400, 50};
    for (int i = 1; i <= 6; ++i) {
        const int seats = i == 5 ? 2 : 4;
        QStringList joinable;
        if (i == 3 || i == 4)
            joinable << QString::number(7 - i);
        all.tables.tables.push_back({QString::number(i), QStringLiteral("Sala"), 1, seats, joinable, true});
        sala.tables.push_back({QString::number(i), RoomDrawing::TableShape::Square, {i * 200 - 100, 200, 80, 80, 0}});
    }
    all.drawings.rooms = {sala};
    return all;
}

struct Fixture {
    ProgramSandbox sandbox{kSaturday};
    std::optional<WindowSetGuard> windows;
    explicit Fixture(bool open = true) {
        QVERIFY(sandbox.writeArchive(kEvening));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        Store store(sandbox.folder(), Store::Need::Write);
        Outcomes::set(store.db(), 1, Archivio::readAt(sandbox.folder(), 1), Outcome::Arrivata, QString(),
                      QDateTime(kSaturday, QTime(20, 5)));
        TfrmSala::setNow(QTime(20, 30));
        Dialogs::clearShown();
        if (open)
            windows.emplace();
    }
    ~Fixture() { TfrmSala::setNow(QTime()); }
};

struct Sala {
    std::unique_ptr<TfrmSala> owned;
    TfrmSala* window = nullptr;
    SalaView* view = nullptr;
    Sala() : owned(std::make_unique<TfrmSala>(frmAvvio, kSaturday)), window(owned.get()) {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        view = window->view();
    }
    explicit Sala(QDialog* shown) : window(static_cast<TfrmSala*>(shown)), view(window->view()) {}

    QStringList said() const {
        QStringList names;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
        for (int i = 0; i < a->childCount(); ++i)
            names << a->child(i)->text(QAccessible::Name);
        return names;
    }
    QString said(const char* table) const {
        return QAccessible::queryAccessibleInterface(view)
            ->child(view->spotOf(QString::fromLatin1(table)))
            ->text(QAccessible::Name);
    }
    QPoint centre(const char* table) const { return view->rectOf(view->spotOf(QString::fromLatin1(table))).center(); }
    // The fill just inside the table's corner, clear of the words on it.
    QColor fill(const char* table) const {
        const QRect r = view->rectOf(view->spotOf(QString::fromLatin1(table)));
        return view->grab().toImage().pixelColor(r.topLeft() + QPoint(10, 10));
    }
    QStringList listed() const {
        QStringList lines;
        auto* list = window->findChild<QListWidget*>(QStringLiteral("lstPrenotazioni"));
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    void click(const char* command) const {
        QTest::mouseClick(window->findChild<ClickablePicture*>(QString::fromLatin1(command)), Qt::LeftButton);
    }
};

void noBox() {
    const QStringList shown = Editor::boxes();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
}

} // namespace

class SalaWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }
    void cleanup() {
        Modal::clear();
        TMisc::setOpener({});
    }

    // At 20:30 each table is what its bookings make it, in its colour and in words; at 21:05 the
    // late party is later still and Neri's table is booked soon.
    void statesAtAFixedNow() {
        Fixture f;
        Sala sala;
        QCOMPARE(sala.said(),
                 (QStringList{
                     QStringLiteral("Tavolo 1, 4 posti, occupato da Rossi Mario dalle 20:05 fino alle 22:00"),
                     QStringLiteral("Tavolo 2, 4 posti, in ritardo di 15 minuti: Verdi Anna, prenotato alle 20:15 "
                                    "per 2 persone"),
                     QStringLiteral("Tavolo 3, 4 posti, prenotato da Bianchi Luca alle 20:45 per 6 persone, unito "
                                    "al tavolo 4"),
                     QStringLiteral("Tavolo 4, 4 posti, prenotato da Bianchi Luca alle 20:45 per 6 persone, unito "
                                    "al tavolo 3"),
                     QStringLiteral("Tavolo 5, 2 posti, libero"),
                     QStringLiteral("Tavolo 6, 4 posti, libero"),
                 }));
        QCOMPARE(sala.fill("1"), RoomPainter::seatedColour());
        QCOMPARE(sala.fill("2"), RoomPainter::lateColour());
        QCOMPARE(sala.fill("3"), RoomPainter::soonColour());
        QCOMPARE(sala.fill("5"), RoomPainter::freeColour());
        QCOMPARE(sala.window->findChild<QLabel*>(QStringLiteral("lblOra"))->text(),
                 QStringLiteral("Ore 20:30 (adesso)"));

        sala.window->findChild<QSlider*>(QStringLiteral("sldOra"))->setValue(21 * 60 + 5);
        QCOMPARE(sala.said("3"), QStringLiteral("Tavolo 3, 4 posti, in ritardo di 20 minuti: Bianchi Luca, prenotato "
                                                "alle 20:45 per 6 persone, unito al tavolo 4"));
        QCOMPARE(sala.said("6"), QStringLiteral("Tavolo 6, 4 posti, prenotato da Neri Sara alle 21:30 per 2 persone"));
        QCOMPARE(sala.fill("6"), RoomPainter::soonColour());
        QCOMPARE(sala.window->findChild<QLabel*>(QStringLiteral("lblOra"))->text(), QStringLiteral("Ore 21:05"));
    }

    // A click lists the table's bookings; Arrivata ticks the card and stores the outcome at the
    // minute it is marked, and the table is seated from then; Non presentata frees joined tables.
    void clickListsAndMarks() {
        Fixture f;
        Sala sala;
        QTest::mouseClick(sala.view, Qt::LeftButton, {}, sala.centre("2"));
        QCOMPARE(sala.listed(), QStringList{QStringLiteral("20:15  Verdi Anna · 2 persone")});
        sala.click("cmdArrivata");
        noBox();
        {
            Store store(f.sandbox.folder(), Store::Need::Read);
            const TScheda card = Archivio::readAt(f.sandbox.folder(), 2);
            QCOMPARE(card.get(Campo::Ottemperata), QStringLiteral("Sì"));
            const CardOutcome outcome = Outcomes::get(store.db(), 2, card);
            QCOMPARE(outcome.outcome, Outcome::Arrivata);
            QCOMPARE(outcome.time.toLocalTime(), QDateTime(kSaturday, QTime(20, 30)));
        }
        QCOMPARE(sala.said("2"),
                 QStringLiteral("Tavolo 2, 4 posti, occupato da Verdi Anna dalle 20:30 fino alle 22:15"));
        QCOMPARE(sala.listed(), QStringList{QStringLiteral("20:15  Verdi Anna · 2 persone — arrivata")});

        QTest::mouseClick(sala.view, Qt::LeftButton, {}, sala.centre("4"));
        sala.click("cmdNonPresentata");
        noBox();
        QCOMPARE(sala.said("3"), QStringLiteral("Tavolo 3, 4 posti, libero"));
        QCOMPARE(sala.said("4"), QStringLiteral("Tavolo 4, 4 posti, libero"));
    }

    // Pausa prenotazioni from Sala: the red line says what is paused and the command resumes it.
    void pauseAndResume() {
        Fixture f;
        Sala sala;
        auto* line = sala.window->findChild<QLabel*>(QStringLiteral("lblPausa"));
        auto* command = sala.window->findChild<ClickablePicture*>(QStringLiteral("cmdPausa"));
        QVERIFY(line && command);
        QVERIFY(!line->isVisible());
        QCOMPARE(command->accessibleName(), QStringLiteral("Pausa prenotazioni"));
        bool asked = false;
        Modal::onNext([&](QDialog* w) {
            asked = w->windowTitle() == QStringLiteral("Pausa prenotazioni");
            auto* meal = w->findChild<QComboBox*>(QStringLiteral("cmbPasto"));
            meal->setCurrentIndex(meal->findText(QStringLiteral("Cena")));
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("optFinoARipresa")), Qt::LeftButton, {},
                              QPoint(8, 14));
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("btnPausa")), Qt::LeftButton);
        });
        sala.click("cmdPausa");
        QVERIFY(asked);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Prenotazioni in pausa: Cena"));
        QCOMPARE(command->accessibleName(), QStringLiteral("Riprendi prenotazioni"));
        Modal::onNext([&](QDialog* w) {
            QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("btnRiprendi")), Qt::LeftButton);
        });
        sala.click("cmdPausa");
        QVERIFY(!line->isVisible());
        QCOMPARE(command->accessibleName(), QStringLiteral("Pausa prenotazioni"));
    }

    // A double-click on a table, or Enter on a booking of its list, opens the card in the editor.
    void doubleClickOpensTheCard() {
        Fixture f;
        Modal::onNext([](QDialog* shown) {
            Sala sala(shown);
            QTest::mouseDClick(sala.view, Qt::LeftButton, {}, sala.centre("1"));
        });
        QVERIFY(TfrmSala::open(frmAvvio, kSaturday));
        noBox();
        QVERIFY(frmArchivio_Scadenze->isVisible());
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));

        Modal::onNext([](QDialog* shown) {
            Sala sala(shown);
            sala.view->setCurrent(sala.view->spotOf(QStringLiteral("6")));
            auto* list = sala.window->findChild<QListWidget*>(QStringLiteral("lstPrenotazioni"));
            list->setFocus();
            list->setCurrentRow(0);
            QTest::keyClick(list, Qt::Key_Return);
        });
        QVERIFY2(TfrmSala::open(frmArchivio_Scadenze, kSaturday), qPrintable(Editor::boxes().join('\n')));
        QCOMPARE(frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("4"));
    }

    // Bianchi dragged from table 3 to 5: the card names 5 and 4, written as the editor writes it.
    void dragMovesTheBooking() {
        QByteArray byEditor;
        {
            Editor editor;
            QVERIFY(editor.sandbox.writeArchive(kEvening));
            QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
            editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 3), 3);
            editor.setText("txtCausale", QStringLiteral("5+4"));
            editor.click("cmdSalva");
            Editor::boxes();
            byEditor = editor.sandbox.archiveBytes();
        }
        Fixture f;
        Sala sala;
        const QPoint from = sala.centre("3"), to = sala.centre("5");
        QTest::mousePress(sala.view, Qt::LeftButton, {}, from);
        QTest::mouseMove(sala.view, from + QPoint(12, 0));
        QTest::mouseMove(sala.view, to);
        QTest::mouseRelease(sala.view, Qt::LeftButton, {}, to);
        noBox();
        QCOMPARE(f.sandbox.archiveBytes(), byEditor);
        QCOMPARE(sala.said("5"), QStringLiteral("Tavolo 5, 2 posti, prenotato da Bianchi Luca alle 20:45 per 6 "
                                                "persone, unito al tavolo 4"));
        QCOMPARE(sala.said("3"), QStringLiteral("Tavolo 3, 4 posti, libero"));
    }

    // Tab enters the drawing on its first table and goes from table to table, the arrows to the
    // neighbour that way; the screen reader is told which table has the keyboard; past the last table
    // Tab goes on to the bookings.
    void keyboardFromTableToTable() {
        Fixture f;
        Sala sala;
        sala.window->findChild<ClickablePicture*>(QStringLiteral("cmdEsci"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sala.view);
        QCOMPARE(sala.view->tableName(sala.view->current()), QStringLiteral("1"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(sala.view);
        QCOMPARE(a->focusChild()->text(QAccessible::Name), sala.said("1"));
        QVERIFY(a->focusChild()->state().focused);
        QTest::keyClick(sala.view, Qt::Key_Right);
        QCOMPARE(sala.view->tableName(sala.view->current()), QStringLiteral("2"));
        QTest::keyClick(sala.view, Qt::Key_Left);
        QCOMPARE(sala.view->tableName(sala.view->current()), QStringLiteral("1"));
        QTest::keyClick(sala.view, Qt::Key_Tab);
        QCOMPARE(sala.view->tableName(sala.view->current()), QStringLiteral("2"));
        QCOMPARE(sala.listed(), QStringList{QStringLiteral("20:15  Verdi Anna · 2 persone")});
        QTest::keyClick(sala.view, Qt::Key_End);
        QTest::keyClick(sala.view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lstPrenotazioni"));
    }

    // WhatsApp opens the late party's chat with the message ready; Senza prenotazione on the free
    // table opens the walk-in window with that table written in.
    void whatsAppAndWalkIn() {
        Fixture f;
        Sala sala;
        QString opened;
        TMisc::setOpener([&](const QString& target) { opened = target; });
        QTest::mouseClick(sala.view, Qt::LeftButton, {}, sala.centre("2"));
        sala.click("cmdWhatsApp");
        QVERIFY2(opened.startsWith(QStringLiteral("https://wa.me/393477654321?text=")), qPrintable(opened));
        QCOMPARE(QUrl::fromPercentEncoding(opened.section(QStringLiteral("text="), 1).toUtf8()),
                 QStringLiteral("Vi stiamo aspettando per la prenotazione delle 20:15 da Trattoria da Gino: ci fate "
                                "sapere se arrivate? Per avvisarci: 0541 123456."));

        QTest::mouseClick(sala.view, Qt::LeftButton, {}, sala.centre("5"));
        QString table;
        Modal::onNext([&](QDialog* shown) {
            table = shown->findChild<QComboBox*>(QStringLiteral("txtTavolo"))->currentText();
            QTest::keyClick(shown, Qt::Key_Escape); // nothing typed: it closes without a question
        });
        sala.click("cmdSenzaPrenotazione");
        QCOMPARE(table, QStringLiteral("5"));
        noBox();
    }

    // A second copy of the program, in its own process, books table 5 and marks Verdi arrived: Sala
    // shows both by itself.
    void followsTheOtherComputer() {
        Fixture f(false);
        const QString folder = f.sandbox.folder();
        WaitingChild other([folder] {
            Archivio::append(folder, TScheda::fromBytes(booking("20", "40", "5", "Gialli Piero", "2")));
            Store store(folder, Store::Need::Write);
            Outcomes::set(store.db(), 2, Archivio::readAt(folder, 2), Outcome::Arrivata, QString(),
                          QDateTime(kSaturday, QTime(20, 25)));
            return 0;
        });
        f.windows.emplace();
        Sala sala;
        QCOMPARE(sala.said("5"), QStringLiteral("Tavolo 5, 2 posti, libero"));
        FolderWatch::forDataFolder()->checkNow();
        QCOMPARE(other.go(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            sala.said("5"), QStringLiteral("Tavolo 5, 2 posti, prenotato da Gialli Piero alle 20:40 per 2 persone"),
            10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            sala.said("2"), QStringLiteral("Tavolo 2, 4 posti, occupato da Verdi Anna dalle 20:25 fino alle 22:15"),
            10000);
    }
};

QTEST_MAIN(SalaWindow)
#include "SalaWindow.moc"
