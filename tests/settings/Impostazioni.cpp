// The settings window on the real windows (offscreen): opened from its icon and Ctrl+, on the
// startup screen; each section saved whole and refused at the field; nothing half-saved; the JSON
// export and import; the tables proposed from the archive; a settings file that cannot be read
// told once; the information window counting rows set aside.
#include "settings/Impostazioni.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "help/Info.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/CardLinks.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/RealMessageBox.h"
#include "support/TestSupport.h"
#include "tests/store/ByHand.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

using Settings::Section;

namespace {
// Finds a widget by object name at any depth. A missing name or a widget of another type ends the
// whole run through qFatal, so callers use the result without a null check.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// A click that opens a modal window returns only once that window has closed, so the handlers and
// answers for it have to be set up before the click.
void click(QWidget* window, const char* command) {
    QTest::mouseClick(child(window, command), Qt::LeftButton);
}

// Sets the item's text without opening an editor; the table still signals the change. A failed
// QVERIFY leaves only this helper, so the calling test goes on, already marked as failed.
void setCell(QWidget* window, const char* grid, int row, int column, const QString& text) {
    auto* g = child<QTableWidget>(window, grid);
    QTableWidgetItem* item = g->item(row, column);
    QVERIFY(item);
    item->setText(text);
}

// The cell has to hold an item already, since the pointer is used unchecked.
void setChecked(QWidget* window, const char* grid, int row, int column, bool on) {
    child<QTableWidget>(window, grid)->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// A cell without an item reads as an empty text, so the list has one entry for each row and can be
// compared whole.
QStringList column(QWidget* window, const char* grid, int c) {
    auto* g = child<QTableWidget>(window, grid);
    QStringList texts;
    for (int r = 0; r < g->rowCount(); ++r)
        texts << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return texts;
}

// A file that cannot be opened gives "(none)", which keeps a missing file distinct from an empty
// one when contents are compared before and after.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

QString storePath(const ProgramSandbox& sandbox) {
    return Store::pathIn(sandbox.folder());
}

// Reads the settings anew from disk, so a comparison shows what was written and not what the
// window holds. With no file there it gives the defaults.
Settings::All stored(const ProgramSandbox& sandbox) {
    return SettingsStore::loadFrom(sandbox.folder()).settings;
}

// A restaurant with two rooms, three tables, the three meals and one closure.
Settings::All restaurant() {
    // The edits in the tests count on this order: grid row 0 is table 5, row 1 table 6, row 2
    // Camino, and the closure is row 0 of its grid. Meals and durations are left at the defaults.
    // Tables 5 and 6 each name the other, because joining goes both ways.
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria Da Gino");
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    all.tables.tables = {{QStringLiteral("5"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("6")}, true},
                         {QStringLiteral("6"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("5")}, true},
                         {QStringLiteral("Camino"), QStringLiteral("Veranda"), 6, 8, {}, true}};
    all.closures = {{QDate(2021, 12, 24), QDate(2021, 12, 26), QStringLiteral("Natale")}};
    return all;
}

// Opens the window from the startup screen and hands it to fn.
void withWindow(const std::function<void(TfrmImpostazioni*)>& fn) {
    // Catches a window that never opened: fn would then not run, and its checks would be skipped
    // in silence.
    bool ran = false;
    // Registered before the click, because the window is modal and fn has to work on it while the
    // click is still waiting.
    Modal::onNext([&](QDialog* dialog) {
        auto* window = qobject_cast<TfrmImpostazioni*>(dialog);
        QVERIFY(window);
        // Set before fn runs, so a check that fails inside fn is not reported a second time as a
        // window that did not open.
        ran = true;
        fn(window);
    });
    click(frmAvvio, "imgImpostazioni");
    QVERIFY(ran);
}

// The tab index and the Section value are the same number; the comparison catches the two drifting
// apart.
void showSection(TfrmImpostazioni* w, Section s) {
    child<QTabWidget>(w, "tabSezioni")->setCurrentIndex(int(s));
    QCOMPARE(w->section(), s);
}

// Takes the texts and empties the record, so each call tells the boxes since the previous one.
// Look at a box's kind or buttons before calling this, as they are gone afterwards.
QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}
} // namespace

// Each test first prepares the files in its own sandbox folder and only then shows the startup
// screen, so the windows come up on the store under test. Work inside the settings window goes
// through withWindow, and results are read back from disk.
class ImpostazioniTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and each data row. What the store has already told is
    // remembered for the process, so without this a message told in one test would be missing in
    // the next.
    void init() { Store::forgetTellings(); }

    // The icon (Tab order, accessible name, hover text) and Ctrl+, open the window; F1 its help; Esc
    // closes it.
    void opensFromTheStartupScreen() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        QApplication::setActiveWindow(frmAvvio);
        // Focus and keys need an active window; without this wait the Tab check below could run
        // too early.
        QVERIFY(QTest::qWaitForWindowActive(frmAvvio));
        auto* icon = child<ClickablePicture>(frmAvvio, "imgImpostazioni");
        QCOMPARE(icon->accessibleName(), QStringLiteral("Impostazioni"));
        QVERIFY(icon->toolTip().startsWith(QStringLiteral("Impostazioni del ristorante")));
        QVERIFY(icon->toolTip().contains(QStringLiteral("Ctrl+,")));
        // Starts from the icon that comes just before in the Tab order, so one Tab has to land on
        // the settings icon.
        child(frmAvvio, "imgInfo")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), icon);

        QString opened, help;
        bool closed = false;
        Modal::onNext([&](QDialog* d) {
            // Copied out as text because the comparisons run after the key press returns, when the
            // dialog has already closed.
            opened = QString::fromLatin1(d->metaObject()->className());
            QCOMPARE(d->windowTitle(), QStringLiteral(" Impostazioni"));
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Set before F1, since the help is itself modal and the key press does not return
            // until it has closed.
            Modal::onNext([&](QDialog* h) { help = QString::fromLatin1(h->metaObject()->className()); });
            // Keys go where the focus is, as a user's would; the dialog itself takes them when no
            // widget has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F1);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
            // Read here, inside the handler, while the dialog is sure to exist.
            closed = !d->isVisible();
        });
        QTest::keyClick(frmAvvio, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(opened, QStringLiteral("TfrmImpostazioni"));
        QCOMPARE(help, QStringLiteral("TfrmGuida"));
        QVERIFY(closed);
        QVERIFY(!QFile::exists(storePath(sandbox))); // looking writes nothing
    }

    // Each section saved on its own: its values stored, the other sections untouched.
    void eachSectionSaves_data() {
        // Each row gives the same change twice: edit makes it through the widgets, expect makes it
        // on a plain copy of restaurant(). Comparing the two settings whole also shows that the
        // other sections did not move.
        QTest::addColumn<int>("section");
        QTest::addColumn<std::function<void(QWidget*)>>("edit");
        QTest::addColumn<std::function<void(Settings::All&)>>("expect");
        using Edit = std::function<void(QWidget*)>;
        using Expect = std::function<void(Settings::All&)>;
        // The name is replaced whole. The telephone is typed key by key into a box that starts
        // empty, as restaurant() gives no number.
        QTest::newRow("Il ristorante") << int(Section::Restaurant) << Edit([](QWidget* w) {
            child<QLineEdit>(w, "txtNome")->setText(QStringLiteral("Osteria Nuova"));
            QTest::keyClicks(child<QLineEdit>(w, "txtTelefono"), QStringLiteral("051 99"));
        }) << Expect([](Settings::All& a) {
            a.restaurant.name = QStringLiteral("Osteria Nuova");
            a.restaurant.telephone = QStringLiteral("051 99");
        });
        // Two rooms and three tables exist, so the new room is item 2 and the new table row 3. The
        // room is named before the table's cell refers to it. Columns: name, room, minimum,
        // maximum, tables it joins, in use.
        QTest::newRow("Sale e tavoli") << int(Section::Tables) << Edit([](QWidget* w) {
            click(w, "cmdAggiungiSala");
            child<QListWidget>(w, "lstSale")->item(2)->setText(QStringLiteral("Dehors"));
            click(w, "cmdAggiungiTavolo");
            setCell(w, "grdTavoli", 3, 0, QStringLiteral("12A"));
            setCell(w, "grdTavoli", 3, 1, QStringLiteral("Dehors"));
            setCell(w, "grdTavoli", 3, 2, QStringLiteral("2"));
            setCell(w, "grdTavoli", 3, 3, QStringLiteral("3"));
            setCell(w, "grdTavoli", 3, 4, QStringLiteral("Camino"));
            // Takes table 5 out of use, a change to an existing row beside the added one.
            setChecked(w, "grdTavoli", 0, 5, false);
        }) << Expect([](Settings::All& a) {
            a.tables.rooms << QStringLiteral("Dehors");
            a.tables.tables.push_back(
                {QStringLiteral("12A"), QStringLiteral("Dehors"), 2, 3, {QStringLiteral("Camino")}, true});
            a.tables.tables[2].joinable = {QStringLiteral("12A")}; // joining goes both ways
            a.tables.tables[0].inUse = false;
        });
        // Columns 3 to 9 are the days from Monday, so a day's column is its index plus 3:
        // Saturday, days[5], is column 8. Column 10 limits the arrivals per 15 minutes. The time
        // is typed with a dot here and with a colon in the next cell, and both are read.
        QTest::newRow("Pasti e orari") << int(Section::Meals) << Edit([](QWidget* w) {
            setCell(w, "grdPasti", 2, 1, QStringLiteral("19.30"));
            setCell(w, "grdPasti", 2, 2, QStringLiteral("0:30"));
            setChecked(w, "grdPasti", 2, 3, false);             // closed on Mondays
            setCell(w, "grdPasti", 2, 8, QStringLiteral("80")); // 80 covers on Saturdays
            setCell(w, "grdPasti", 2, 10, QStringLiteral("20"));
        }) << Expect([](Settings::All& a) {
            // 19:30 is stored as 1170 minutes and 0:30 as 30: a meal that runs past midnight has
            // an end smaller than its start.
            a.meals[2].starts = 19 * 60 + 30;
            a.meals[2].ends = 30;
            a.meals[2].days[0].open = false;
            a.meals[2].days[5].coversLimit = 80;
            a.meals[2].arrivalsPer15 = 20;
        });
        // The existing closure is row 0, so the new one is row 1. A month of one digit,
        // "10/8/2022", is read like "08".
        QTest::newRow("Chiusure") << int(Section::Closures) << Edit([](QWidget* w) {
            click(w, "cmdAggiungiChiusura");
            setCell(w, "grdChiusure", 1, 0, QStringLiteral("10/8/2022"));
            setCell(w, "grdChiusure", 1, 1, QStringLiteral("24/08/2022"));
            setCell(w, "grdChiusure", 1, 2, QStringLiteral("Ferie"));
        }) << Expect([](Settings::All& a) {
            a.closures.push_back({QDate(2022, 8, 10), QDate(2022, 8, 24), QStringLiteral("Ferie")});
        });
        // Column 0 is the number of persons a row starts from, column 2 its minutes. Column 1 is
        // worked out from the next row's start, less one: with a row from 10 added, the row that
        // said "e più" now ends at 9 and the new one is open.
        QTest::newRow("Durata") << int(Section::Durations) << Edit([](QWidget* w) {
            setCell(w, "grdDurate", 1, 2, QStringLiteral("100"));
            QCOMPARE(column(w, "grdDurate", 1), (QStringList{"2", "4", "6", "e più"}));
            click(w, "cmdAggiungiDurata");
            setCell(w, "grdDurate", 4, 0, QStringLiteral("10"));
            setCell(w, "grdDurate", 4, 2, QStringLiteral("240"));
            QCOMPARE(column(w, "grdDurate", 1), (QStringList{"2", "4", "6", "9", "e più"}));
        }) << Expect([](Settings::All& a) {
            a.durations[1].minutes = 100;
            a.durations.push_back({10, 240});
        });
    }
    void eachSectionSaves() {
        QFETCH(int, section);
        QFETCH(std::function<void(QWidget*)>, edit);
        QFETCH(std::function<void(Settings::All&)>, expect);
        ProgramSandbox sandbox;
        // An empty text means the save succeeded; anything else would be the reason it did not.
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            showSection(w, Section(section));
            edit(w);
            // Forgets earlier boxes, so that the next comparison sees only what Salva shows.
            Dialogs::clearShown();
            click(w, "cmdSalva");
            QCOMPARE(boxTexts(), QStringList());
            // Built from restaurant() again and not read from the store, so a section changed by
            // mistake shows up as a difference.
            Settings::All expected = restaurant();
            expect(expected);
            QCOMPARE(stored(sandbox), expected);
            QVERIFY(child<QLabel>(w, "panInfo")->text().endsWith(QStringLiteral("impostazioni salvate.")));
            click(w, "cmdEsci"); // saved: no question
            QCOMPARE(boxTexts(), QStringList());
            QVERIFY(!w->isVisible());
        });
    }

    // Bad input: the box says what to change, the field that has to change gets the focus, and the
    // settings file stays byte for byte as it was.
    void badInputIsRefusedAtTheField_data() {
        // The row and column are where the user is sent, which need not be the cell that was
        // edited: in "meals overlap" the end of Pranzo is changed, but the start of Cena is
        // pointed at.
        QTest::addColumn<int>("section");
        QTest::addColumn<std::function<void(QWidget*)>>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        using Edit = std::function<void(QWidget*)>;
        QTest::newRow("no seats") << int(Section::Tables)
                                  << Edit([](QWidget* w) { setCell(w, "grdTavoli", 1, 2, QStringLiteral("0")); })
                                  << QStringLiteral("Il tavolo «6» ha un minimo di 0 posti: indicate almeno 1 posto.")
                                  << 1 << 2;
        // Camino seats 6 to 8. A minimum of 9 passes the maximum, and the minimum is the cell to
        // go back to.
        QTest::newRow("min over max") << int(Section::Tables)
                                      << Edit([](QWidget* w) { setCell(w, "grdTavoli", 2, 2, QStringLiteral("9")); })
                                      << QStringLiteral("Il tavolo «Camino» ha un minimo di 9 posti e un massimo di 8: "
                                                        "il minimo non può superare il massimo.")
                                      << 2 << 2;
        QTest::newRow("seats not a number")
            << int(Section::Tables) << Edit([](QWidget* w) { setCell(w, "grdTavoli", 0, 3, QStringLiteral("tanti")); })
            << QStringLiteral("Il tavolo «5» non ha un numero di posti massimo: scrivete quante persone può ospitare "
                              "(per esempio 4).")
            << 0 << 3;
        // Table 6 in the list is fine; 5 is the table's own name, and one such entry refuses the
        // whole list.
        QTest::newRow("joined with itself")
            << int(Section::Tables) << Edit([](QWidget* w) { setCell(w, "grdTavoli", 0, 4, QStringLiteral("6, 5")); })
            << QStringLiteral("Il tavolo «5» non può essere unito a sé stesso: toglietelo dai suoi tavoli unibili.")
            << 0 << 4;
        // Camino is renamed to a name row 0 already has; the later of the two rows is the one
        // pointed at.
        QTest::newRow("table name twice")
            << int(Section::Tables) << Edit([](QWidget* w) { setCell(w, "grdTavoli", 2, 0, QStringLiteral("5")); })
            << QStringLiteral("Il nome «5» è usato per due tavoli: date a ogni tavolo un nome diverso.") << 2 << 0;
        // Lunch now ends at 19:30 while dinner starts at 19:00, so they share half an hour.
        QTest::newRow("meals overlap") << int(Section::Meals) << Edit([](QWidget* w) {
            setCell(w, "grdPasti", 1, 2, QStringLiteral("19:30"));
        })
                                       << QStringLiteral(
                                              "Gli orari di Pranzo (12:00–19:30) e di Cena (19:00–23:30) si "
                                              "sovrappongono: fate finire un pasto prima che cominci l'altro.")
                                       << 2 << 1;
        // Column 9 is the Sunday limit. Left empty it would mean no limit; a word is refused, not
        // taken as empty.
        QTest::newRow("covers not a number")
            << int(Section::Meals) << Edit([](QWidget* w) { setCell(w, "grdPasti", 2, 9, QStringLiteral("molti")); })
            << QStringLiteral("Il limite di coperti di Cena non è un numero: scrivete quanti coperti al massimo, o "
                              "lasciate vuoto per non avere limiti.")
            << 2 << 9;
        // Only the last day moves, from 26 to 20 December, before the first day, the 24th; the
        // last day is the cell pointed at.
        QTest::newRow("closure ends before it starts")
            << int(Section::Closures)
            << Edit([](QWidget* w) { setCell(w, "grdChiusure", 0, 1, QStringLiteral("20/12/2021")); })
            << QStringLiteral("La chiusura dal 24/12/2021 al 20/12/2021 finisce prima di cominciare: indicate un "
                              "ultimo giorno uguale o successivo al primo.")
            << 0 << 1;
        // The row above starts from 3 persons, so this one has to start from more. The message
        // counts rows from 1, so its "riga 3" is grid row 2.
        QTest::newRow("durations out of order")
            << int(Section::Durations) << Edit([](QWidget* w) { setCell(w, "grdDurate", 2, 0, QStringLiteral("2")); })
            << QStringLiteral("Le durate vanno in ordine di persone, ognuna da un numero diverso: la riga 3 parte da "
                              "2 persone, indicate più di 3.")
            << 2 << 0;
    }
    void badInputIsRefusedAtTheField() {
        QFETCH(int, section);
        QFETCH(std::function<void(QWidget*)>, edit);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, col);
        ProgramSandbox sandbox;
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        // Taken before the window opens, so the later comparisons would also catch a write made by
        // merely opening it.
        const QByteArray before = fileBytes(storePath(sandbox));
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            QApplication::setActiveWindow(w);
            showSection(w, Section(section));
            edit(w);
            Dialogs::clearShown();
            click(w, "cmdSalva");
            // The count and the kind are read first, because boxTexts() on the line after next
            // empties the record.
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Warning);
            QCOMPARE(boxTexts(), QStringList{message});
            // Indexed by Section, from Tables at 1 to Durations at 4. Restaurant, at 0, has no
            // grid, so a row for that section would not fit this test.
            const char* grids[] = {"", "grdTavoli", "grdPasti", "grdChiusure", "grdDurate"};
            auto* grid = child<QTableWidget>(w, grids[section]);
            QCOMPARE(grid->currentRow(), row);
            QCOMPARE(grid->currentColumn(), col);
            QCOMPARE(fileBytes(storePath(sandbox)), before);

            // Leaving with the change asks, and Enter keeps the change; No stays, Yes leaves without saving.
            Dialogs::queueAnswer(Dialogs::No);
            // The answer is queued before the key, because the question is asked while the key
            // press is being handled.
            QTest::keyClick(w, Qt::Key_Escape);
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().buttons, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No);
            // No as the default is what makes a hasty Enter keep the change.
            QCOMPARE(Dialogs::shown().first().defaultButton, Dialogs::No);
            QCOMPARE(
                boxTexts(),
                QStringList{QStringLiteral("Le modifiche alla sezione \"%1\" non sono salvate. Uscire senza salvarle?")
                                .arg(Settings::sectionTitle(Section(section)))});
            QVERIFY(w->isVisible());
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        // Compared once more after leaving with Yes: giving up the change must not write either.
        QCOMPARE(fileBytes(storePath(sandbox)), before);
    }

    // The keyboard turns the pages from any field; a new room opens its name's box in sight, as tall
    // as its row; leaving with two sections changed names both.
    void pagesRoomsAndUnsavedSections() {
        ProgramSandbox sandbox;
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            auto* tabs = child<QTabWidget>(w, "tabSezioni");
            showSection(w, Section::Restaurant);
            // Each step starts on the page the one before left open, so the order matters: its
            // widget has to be on the visible page, or among the buttons outside the pages, to
            // take the focus. Eight pages, 0 to 7, turn in a ring: back from 0 gives 7, forward
            // from 7 gives 0.
            struct Step {
                const char* focus;
                Qt::KeyboardModifiers modifiers;
                int page;
            } steps[] = {{"txtNome", Qt::ControlModifier, 1},
                         {"grdTavoli", Qt::ControlModifier, 2},
                         {"grdPasti", Qt::ControlModifier | Qt::ShiftModifier, 1},
                         {"lstSale", Qt::ControlModifier | Qt::ShiftModifier, 0},
                         {"txtPromemoria", Qt::ControlModifier | Qt::ShiftModifier, 7}, // Richieste, the last
                         {"cmdSalva", Qt::ControlModifier, 0},
                         {"cmdGuida", Qt::ControlModifier | Qt::ShiftModifier, 7},
                         {"cmdGuida", Qt::ControlModifier | Qt::ShiftModifier, 6}, // Pianta
                         {"cmdGuida", Qt::ControlModifier | Qt::ShiftModifier, 5},
                         {"chkMonitor", Qt::ControlModifier | Qt::ShiftModifier, 4},
                         {"cmdAggiungiDurata", Qt::ControlModifier, 5},
                         {"txtRouter", Qt::ControlModifier, 6}};
            for (const Step& step : steps) {
                child(w, step.focus)->setFocus();
                // A widget on a hidden page cannot take the focus, so a wrong step stops here and
                // not at the page number below.
                QCOMPARE(QApplication::focusWidget(), child(w, step.focus));
                // Qt reports Shift+Tab as Key_Backtab, so the steps with Shift have to send that
                // key.
                QTest::keyClick(QApplication::focusWidget(),
                                step.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, step.modifiers);
                QCOMPARE(tabs->currentIndex(), step.page);
            }

            showSection(w, Section::Tables);
            auto* rooms = child<QListWidget>(w, "lstSale");
            click(w, "cmdAggiungiSala");
            // Adding a room starts editing its name at once, so the widget with the focus should
            // be the editor.
            QWidget* box = QApplication::focusWidget();
            // An item view makes its editors children of the viewport; if no editor had opened,
            // the focus would be elsewhere and this would fail.
            QVERIFY(box && box->parentWidget() == rooms->viewport());
            QVERIFY(box->isVisible());
            // The new room is at the end of the list, so it may need scrolling to be seen.
            QVERIFY(rooms->viewport()->rect().contains(box->geometry()));
            // The height of a line of text plus 6 pixels leaves room for the frame; a lower box
            // would cut the letters.
            QVERIFY2(box->height() >= box->fontMetrics().height() + 6, qPrintable(QString::number(box->height())));
            QTest::keyClicks(box, QStringLiteral("Terrazza"));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_COMPARE(rooms->item(rooms->count() - 1)->text(), QStringLiteral("Terrazza")); // committed queued

            // The room added above is left unsaved on purpose: with the change to the name, two
            // sections are now pending.
            showSection(w, Section::Restaurant);
            child<QLineEdit>(w, "txtNome")->setFocus();
            QTest::keyClicks(child<QLineEdit>(w, "txtNome"), QStringLiteral(" nuova"));
            Dialogs::clearShown();
            Dialogs::queueAnswer(Dialogs::No);
            QTest::keyClick(w, Qt::Key_Escape);
            // The sections are named in the order of their tabs, although the tables were changed
            // first.
            QCOMPARE(boxTexts(), QStringList{QStringLiteral("Le modifiche alle sezioni \"Il ristorante\" e \"Sale e "
                                                            "tavoli\" non sono salvate. Uscire senza salvarle?")});
            QVERIFY(w->isVisible());
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::keyClick(w, Qt::Key_Escape);
        });
    }

    // Export, then import into an empty store: the same settings; a file that is not Mensoria's
    // changes nothing.
    void exportAndImportRoundTrip() {
        ProgramSandbox sandbox;
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        const QString file = QDir(sandbox.folder()).filePath(QStringLiteral("copia.json"));
        WindowSetGuard windows;
        frmAvvio->show();
        // Prepares the choice of a file and has to be called before the click that opens the file
        // dialog. It serves one dialog, so each export or import needs its own call.
        const auto answerFile = [](const QString& path) {
            // The path is captured by copy, as the handler runs after answerFile has returned.
            Modal::onNext([path](QDialog* d) {
                auto* dialog = qobject_cast<QFileDialog*>(d);
                QVERIFY(dialog);
                dialog->selectFile(path);
                // QFileDialog keeps accept() protected; through QDialog it is public, and being
                // virtual it still runs the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();
            });
        };
        withWindow([&](TfrmImpostazioni* w) {
            answerFile(file);
            click(w, "cmdEsporta");
            QVERIFY(QFile::exists(file));
        });
        QVERIFY(QFile::remove(storePath(sandbox)));
        // Shows that the store really is empty again; otherwise the import could seem to work on
        // settings that had never gone.
        QCOMPARE(stored(sandbox), Settings::defaults());

        withWindow([&](TfrmImpostazioni* w) {
            // Not Mensoria's settings: told, nothing changes.
            const QString other = QDir(sandbox.folder()).filePath(QStringLiteral("altro.json"));
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Well-formed JSON with a plausible key but the wrong shape inside, so being able to
            // parse a file is not enough for it to be accepted.
            f.write(R"({"tavoli": [1, 2, 3]})");
            // Closed before the import, so that the text is on disk when the window reads it.
            f.close();
            answerFile(other);
            Dialogs::clearShown();
            click(w, "cmdImporta");
            QCOMPARE(boxTexts(), QStringList{QStringLiteral("Il file scelto non contiene impostazioni di Mensoria: "
                                                            "scegliete un file salvato con Esporta. Le impostazioni "
                                                            "non sono cambiate.")});
            // Even a store file with nothing but defaults would count as a change here.
            QVERIFY(!QFile::exists(storePath(sandbox)));

            // Ours: asked (Enter keeps the settings as they are), then every section replaced and shown.
            answerFile(file);
            // An import opens two dialogs in turn, the choice of the file and then the question,
            // so both answers have to be ready before the click.
            Dialogs::queueAnswer(Dialogs::No);
            click(w, "cmdImporta");
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown()[0].defaultButton, Dialogs::No);
            Dialogs::clearShown();
            // After No the file that was read is dropped and no store is created.
            QVERIFY(!QFile::exists(storePath(sandbox)));
            answerFile(file);
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdImporta");
            // The import writes the store itself: Salva is not clicked.
            QCOMPARE(stored(sandbox), restaurant());
            QCOMPARE(column(w, "grdTavoli", 0), (QStringList{"5", "6", "Camino"}));
            QCOMPARE(child<QLineEdit>(w, "txtNome")->text(), QStringLiteral("Trattoria Da Gino"));
        });
    }

    // The tables the bookings name come in with their seats blank: saving asks for the seats.
    void tablesProposedFromTheArchive() {
        // The three texts cover what a booking may say: "4 e 5" names two tables, "tavolo 12" one,
        // and "veranda" none, as it has no number. Hence three tables from three cards.
        ProgramSandbox sandbox;
        QByteArray a = Raw::card("20/12/2021", "2", Raw::No, "Primo");
        Raw::put(a, "Causale", "4 e 5");
        QByteArray b = Raw::card("21/12/2021", "2", Raw::No, "Secondo");
        Raw::put(b, "Causale", "tavolo 12");
        QByteArray c = Raw::card("22/12/2021", "2", Raw::No, "Terzo");
        Raw::put(c, "Causale", "veranda");
        QVERIFY(sandbox.writeArchive(a + b + c));
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            showSection(w, Section::Tables);
            click(w, "cmdProponi");
            QCOMPARE(column(w, "grdTavoli", 0), (QStringList{"4", "5", "12"}));
            // The minimum stays blank, not 0 or a guess, so the person has to fill it in before
            // saving.
            QCOMPARE(column(w, "grdTavoli", 2), (QStringList{"", "", ""}));
            QCOMPARE(child<QLabel>(w, "panInfo")->text(),
                     QStringLiteral("3 tavoli aggiunti: scrivetene i posti, poi salvate."));
            click(w, "cmdProponi"); // again: nothing twice
            QCOMPARE(column(w, "grdTavoli", 0), (QStringList{"4", "5", "12"}));
            click(w, "cmdSalva");
            // Both seat columns are blank in three rows, yet one box comes up, for the first
            // missing value: the minimum of table 4.
            QCOMPARE(boxTexts(), QStringList{QStringLiteral("Il tavolo «4» non ha un numero di posti minimo: scrivete "
                                                            "quante persone deve avere almeno (per esempio 2).")});
            QVERIFY(!QFile::exists(storePath(sandbox)));
            for (int row = 0; row < 3; ++row) {
                setCell(w, "grdTavoli", row, 2, QStringLiteral("1"));
                setCell(w, "grdTavoli", row, 3, QStringLiteral("4"));
            }
            click(w, "cmdSalva");
            QCOMPARE(boxTexts(), QStringList());
            // The seats were all that was missing: with 1 and 4 in each row the same three tables
            // are stored.
            QCOMPARE(stored(sandbox).tables.tables.size(), size_t(3));
            click(w, "cmdEsci");
        });
    }

    // A damaged settings file: said once, set aside; the window shows the defaults; the startup
    // screen's list works as ever.
    void damagedStoreIsToldOnce() {
        ProgramSandbox sandbox;
        // One booking in the archive, so that the startup screen has something to list beside a
        // settings file it cannot read.
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "2", Raw::No, "Oggi")));
        {
            // The inner block closes the file before any window looks at it. The text is 2000
            // bytes without the header SQLite expects, so the file cannot be opened as a database.
            QFile f(storePath(sandbox));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("non sono un database").repeated(100));
        }
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(child<QAbstractItemView>(frmAvvio, "lstRecords")->model()->rowCount(), 1);
        // Forgets what the startup screen may have shown, so the box counted below comes from
        // opening the settings window.
        Dialogs::clearShown();
        withWindow([&](TfrmImpostazioni* w) {
            // The box has been shown by the time the window is handed over, so it is already in
            // the record.
            QCOMPARE(Dialogs::shown().size(), 1);
            QVERIFY2(Dialogs::shown().first().text.startsWith(
                         QStringLiteral("Attenzione: il file delle impostazioni Archivio_Prenotazioni.sqlite non è "
                                        "leggibile; le prenotazioni non sono toccate.")),
                     qPrintable(Dialogs::shown().first().text));
            // The window works on the defaults, not on anything left of the damaged file.
            QCOMPARE(w->saved(), Settings::defaults());
            Dialogs::clearShown();
            click(w, "cmdEsci");
        });
        // A second opening in the same run says nothing, as the message has been told.
        withWindow([&](TfrmImpostazioni* w) {
            QCOMPARE(boxTexts(), QStringList());
            click(w, "cmdEsci");
        });
        // Set aside once: two openings leave one file with "danneggiato" in its name, not two.
        QCOMPARE(QDir(sandbox.folder()).entryList({QStringLiteral("*danneggiato*")}).size(), 1);
    }

    // A newer settings file: the icon carries the mark and the reason; the window tells it once and
    // refuses to save.
    void newerStoreMarksTheIcon() {
        ProgramSandbox sandbox;
        // Starts from a complete, readable store, so the version number is the only thing wrong
        // with it.
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        {
            // user_version is a number SQLite keeps in the file for the program's use. The block
            // closes the store before its bytes are read for the comparison.
            Store store(sandbox.folder(), Store::Need::Write);
            store.db().exec("PRAGMA user_version = 99");
        }
        const QByteArray before = fileBytes(storePath(sandbox));
        WindowSetGuard windows;
        frmAvvio->show();
        auto* icon = child<ClickablePicture>(frmAvvio, "imgImpostazioni");
        QVERIFY(icon->toolTip().contains(QStringLiteral("versione più recente")));
        QVERIFY(icon->accessibleDescription().contains(QStringLiteral("versione più recente")));
        Dialogs::clearShown();
        withWindow([&](TfrmImpostazioni* w) {
            // Takes away the message told on opening, so that the box from Salva is counted alone.
            QCOMPARE(boxTexts().size(), 1);
            child<QLineEdit>(w, "txtNome")->setText(QStringLiteral("Altro"));
            click(w, "cmdSalva");
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 1);
            QVERIFY(texts[0].contains(QStringLiteral("versione più recente")));
            // The refused save leaves the new name pending, so Esci asks, and Yes gives it up.
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdEsci");
        });
        // Neither the opening, the refused save nor the leaving may touch a store written by a
        // newer version.
        QCOMPARE(fileBytes(storePath(sandbox)), before);
    }

    // Rows set aside are counted in the information window, and only when there are some.
    // The reminder's text: one that would send a placeholder nobody fills is refused at the field and
    // nothing is saved; a good one is kept, and a store saved before the text existed shows the
    // default.
    void reminderTextIsCheckedAndKept() {
        ProgramSandbox sandbox;
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        // Makes the store look as it did before the text existed by removing its row. The database
        // object is a temporary, gone at the end of the statement, so the file is closed before it
        // is read below.
        Sql::Database(storePath(sandbox), Sql::Database::Mode::ReadWrite)
            .exec("DELETE FROM restaurant WHERE field = 'reminder'");
        // Taken after the row is removed, so a refused save that wrote the default text back would
        // show as a difference.
        const QByteArray before = fileBytes(storePath(sandbox));
        WindowSetGuard windows;
        frmAvvio->show();
        withWindow([&](TfrmImpostazioni* w) {
            QApplication::setActiveWindow(w);
            showSection(w, Section::Restaurant);
            auto* text = child<QPlainTextEdit>(w, "txtPromemoria");
            // The row is missing from the store, so this beginning can only come from the default.
            QVERIFY(text->toPlainText().startsWith(QStringLiteral("Gentile {nome}, le ricordiamo")));
            text->setPlainText(QStringLiteral("Gentile {cognome}, a domani."));
            Dialogs::clearShown();
            click(w, "cmdSalva");
            const QStringList said = boxTexts();
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(QStringLiteral("Il segnaposto {cognome} del testo del promemoria non "
                                                            "esiste: si possono usare {nome}, {data}, {ora}")),
                     qPrintable(said.first()));
            // The section has several fields; the focus has to be on the text that was refused,
            // not just on the page.
            QCOMPARE(QApplication::focusWidget(), text);
            QCOMPARE(fileBytes(storePath(sandbox)), before);

            // {telefono} is a known placeholder, here inside square brackets. The text is stored
            // as typed, brackets and braces included, not filled in.
            text->setPlainText(QStringLiteral("A domani {nome}[, tel. {telefono}]."));
            click(w, "cmdSalva");
            QCOMPARE(boxTexts(), QStringList());
            QCOMPARE(stored(sandbox).restaurant.reminder, QStringLiteral("A domani {nome}[, tel. {telefono}]."));
            // Saving the section writes its other fields too, so the name is checked to have come
            // through unchanged.
            QCOMPARE(stored(sandbox).restaurant.name, QStringLiteral("Trattoria Da Gino"));

            // The reminder's text typed and not saved: Esc asks, and Enter on the real box keeps the text
            // and the window.
            text->setFocus();
            // setPlainText puts the cursor back at the start, and keyClicks types where the cursor
            // is; without this the new word would land before the text.
            text->moveCursor(QTextCursor::End);
            QTest::keyClicks(text, QStringLiteral(" Grazie."));
            {
                // This time no answer is queued: Return is pressed on the box itself, which shows
                // what its default button really does. The block ends this before answers are
                // queued again.
                RealMessageBoxes enter(Qt::Key_Return);
                QTest::keyClick(text, Qt::Key_Escape);
                QCOMPARE(enter.answered(), 1);
            }
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Confirmation);
            QCOMPARE(Dialogs::shown().first().defaultButton, Dialogs::No);
            Dialogs::clearShown();
            QVERIFY(w->isVisible());
            // The added word is still there, so staying lost nothing of what had been typed.
            QCOMPARE(text->toPlainText(), QStringLiteral("A domani {nome}[, tel. {telefono}]. Grazie."));
            Dialogs::queueAnswer(Dialogs::Yes);
            click(w, "cmdEsci");
            QVERIFY(!w->isVisible());
        });
        // Without " Grazie.", as the last change was given up with Yes.
        QCOMPARE(stored(sandbox).restaurant.reminder, QStringLiteral("A domani {nome}[, tel. {telefono}]."));
    }

    // A row of the settings file belongs to a card by its position and its content; when the two
    // no longer agree, it is kept but not shown.
    void informationCountsRowsSetAside() {
        ProgramSandbox sandbox;
        const QByteArray one = Raw::card("20/12/2021", "2", Raw::No, "Primo");
        const QByteArray two = Raw::card("21/12/2021", "2", Raw::No, "Secondo");
        QVERIFY(sandbox.writeArchive(one + two));
        WindowSetGuard windows;
        {
            TfrmInfo info(frmAvvio);
            // With no rows set aside the text must not mention them at all, not even with a count
            // of 0.
            QVERIFY(!child<QLabel>(&info, "lblDescrizione")->text().contains(QStringLiteral("conservat")));
        }
        {
            // Ties one row to each card while the positions are right: card 1 is Primo, card 2 is
            // Secondo. The block closes the store before the archive changes.
            Store store(sandbox.folder(), Store::Need::Write);
            CardLinks::attach(store.db(), 1, TScheda::fromBytes(one.constData()));
            CardLinks::attach(store.db(), 2, TScheda::fromBytes(two.constData()));
        }
        // Position 1 now holds Secondo and position 2 Primo.
        QVERIFY(sandbox.writeArchive(two + one)); // the cards changed places: neither row matches
        // A new window, because the first one was built before there was anything to count.
        TfrmInfo info(frmAvvio);
        QVERIFY2(child<QLabel>(&info, "lblDescrizione")
                     ->text()
                     .endsWith(QStringLiteral("2 informazioni del file delle impostazioni riguardano prenotazioni che "
                                              "nell'archivio non sono più le stesse: sono conservate a parte e non "
                                              "vengono mostrate.")),
                 qPrintable(child<QLabel>(&info, "lblDescrizione")->text()));
    }
};

// These tests show real widgets, so they need the full application that QTEST_MAIN sets up.
QTEST_MAIN(ImpostazioniTest)
#include "Impostazioni.moc"
