// Impostazioni → Etichette on the real window (offscreen): the defaults listed, a tag added with its
// colour from the colour dialog and saved, bad rows refused at their cell with nothing saved, and
// unsaved changes asked about on leaving.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "settings/Impostazioni.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {
// Searches the window's whole object tree by object name and type, so a widget renamed or turned
// into another class is not found. qFatal then ends the program, which is why callers use the
// result without a null check.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Queues the handler first and clicks the startup screen's picture afterwards, because the click
// returns only once the settings window has been run. The checks in fn therefore happen inside
// that click, while the window is open and its section is Tags.
void withTagsPage(const std::function<void(TfrmImpostazioni*, QTableWidget*)>& fn) {
    bool ran = false;
    Modal::onNext([&](QDialog* dialog) {
        auto* window = qobject_cast<TfrmImpostazioni*>(dialog);
        QVERIFY(window);
        // The window has to be the active one for its widgets to hold keyboard focus; the later
        // hasFocus() check on the grid depends on it.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* tabs = child<QTabWidget>(window, "tabSezioni");
        const int page = tabs->indexOf(child(window, "tabEtichette"));
        tabs->setCurrentIndex(page);
        QCOMPARE(window->section(), Settings::Section::Tags);
        // Set before fn, so it only says that the page was reached. A failed QVERIFY or QCOMPARE
        // leaves just the lambda it stands in, so without this flag an early failure would let the
        // rest of the test go on.
        ran = true;
        fn(window, child<QTableWidget>(window, "grdEtichette"));
    });
    QTest::mouseClick(child(frmAvvio, "imgImpostazioni"), Qt::LeftButton);
    QVERIFY(ran);
}

// Cell texts of one column from top to bottom. Each row needs an item in that column, since the
// pointer is used unchecked.
QStringList column(const QTableWidget* grid, int c) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, c)->text();
    return texts;
}

// Reading empties the record of boxes, so each call returns what was shown since the call before.
// A test must call it between two steps to tell their messages apart.
QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}
} // namespace

class TagsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and again before each data row, so no row starts
    // with what an earlier one left.
    void init() { Store::forgetTellings(); }

    // The eight tags a restaurant starts from, in a tab of their own after Telefono (and the pages that follow it) and before
    // Richieste; one added (colour from the dialog, on the customer, health data) and one left off the
    // printed sheets, saved together; the other sections stay unsaved.
    void defaultsAddAndSave() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        withTagsPage([&](TfrmImpostazioni* w, QTableWidget* grid) {
            auto* tabs = child<QTabWidget>(w, "tabSezioni");
            const int page = tabs->currentIndex();
            QVERIFY(tabs->indexOf(child(w, "tabTelefono")) < page);
            QCOMPARE(tabs->tabText(page), QStringLiteral("Etichette"));
            QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Richieste"));
            // Row numbers below follow this order: 0 compleanno, 2 lavoro, 5 celiaco, 7 cliente
            // abituale. Column 0 is the name, 1 the colour, 2 the customer's mark, 3 printing and
            // 4 health data.
            QCOMPARE(column(grid, 0), (QStringList{"compleanno", "anniversario", "lavoro", "seggiolone", "cane",
                                                   "celiaco", "vegetariano", "cliente abituale"}));
            QCOMPARE(grid->item(7, 2)->checkState(), Qt::Checked); // a regular is the customer's
            QCOMPARE(grid->item(5, 4)->checkState(), Qt::Checked); // coeliac: health data
            QCOMPARE(grid->item(0, 4)->checkState(), Qt::Unchecked);

            auto* add = child<ClickablePicture>(w, "cmdAggiungiEtichetta");
            QCOMPARE(add->accessibleName(), QStringLiteral("Aggiungi un'etichetta"));
            add->setFocus(Qt::TabFocusReason); // as the mouse coming to rest on it
            QVERIFY2(child<QLabel>(w, "panInfo")->text().startsWith(QStringLiteral("Aggiunge un'etichetta")),
                     qPrintable(child<QLabel>(w, "panInfo")->text()));
            QTest::mouseClick(add, Qt::LeftButton);
            // The new tag goes to the end: the eight defaults fill rows 0 to 7, so it is row 8.
            QCOMPARE(grid->rowCount(), 9);
            grid->item(8, 0)->setText(QStringLiteral("allergia noci"));
            grid->item(8, 2)->setCheckState(Qt::Checked);
            grid->item(8, 4)->setCheckState(Qt::Checked);
            grid->item(2, 3)->setCheckState(Qt::Unchecked); // lavoro: not on the printed sheets
            // Queued before the click on the colour button, since the dialog is run and closed
            // within that click. This is a second modal window inside the handler of the first.
            Modal::onNext([](QDialog* d) {
                auto* colours = qobject_cast<QColorDialog*>(d);
                QVERIFY(colours);
                colours->setCurrentColor(QColor(0x12, 0x34, 0xab));
                colours->accept();
            });
            QTest::mouseClick(child(w, "cmdColoreEtichetta"), Qt::LeftButton);
            // The test never selects row 8: the colour has to land on the tag just added. The red,
            // green and blue parts 0x12, 0x34 and 0xab become two lower-case hex digits each.
            QCOMPARE(grid->item(8, 1)->text(), QStringLiteral("#1234ab"));
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            QCOMPARE(child<QLabel>(w, "panInfo")->text(), QStringLiteral("Etichette: impostazioni salvate."));
            QTest::mouseClick(child(w, "cmdEsci"), Qt::LeftButton); // saved: asks nothing
            QVERIFY(boxTexts().isEmpty());
        });
        // Read back from the sandbox's folder and not from the window, so the comparison covers
        // what was really written.
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(sandbox.folder());
        std::vector<Settings::Tag> expected = Settings::defaultTags();
        expected[2].printed = false;
        // Printing is expected true although the test never ticked column 3 on this row: a new tag
        // starts out printed. The two other marks were ticked above.
        expected.push_back({QStringLiteral("allergia noci"), QStringLiteral("#1234ab"), true, true, true});
        QCOMPARE(loaded.settings.tags, expected);
        QCOMPARE(loaded.settings.meals, Settings::defaults().meals);
    }

    // A row that breaks a rule is refused at its cell with a sentence, and nothing is saved.
    void badRowsRefused_data() {
        // Row and column count from 0 as in the grid, while the messages count rows from 1: row 3
        // is reported as "riga 4".
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Two spaces stand for a name that is not empty as a string but has nothing to read in it.
        QTest::newRow("no name") << 3 << 0 << QStringLiteral("  ")
                                 << QStringLiteral("L'etichetta della riga 4 non ha nome: scrivete il nome che vedrà "
                                                   "il personale (per esempio compleanno).");
        // Row 0 already holds "compleanno", so names are compared without regard to case. The
        // later row is the one refused, and the message quotes the spelling typed there.
        QTest::newRow("twice") << 4 << 0 << QStringLiteral("Compleanno")
                               << QStringLiteral("Il nome «Compleanno» è usato per due etichette: date a ogni "
                                                 "etichetta un nome diverso.");
        QTest::newRow("colour") << 1 << 1 << QStringLiteral("rosso")
                                << QStringLiteral("Il colore dell'etichetta «anniversario» non è valido: indicatelo "
                                                  "come #rrggbb (per esempio #d32f2f).");
        // The text has 41 characters against a limit of 30. The accented letter counts as one,
        // although it takes two bytes in UTF-8.
        QTest::newRow("long") << 6 << 0 << QStringLiteral("vegetariano ma mangia il pesce il venerdì")
                              << QStringLiteral("Il nome dell'etichetta «vegetariano ma mangia il pesce il venerdì» è "
                                                "di 41 caratteri: ne bastano al più 30, perché stia nelle liste e sui "
                                                "fogli stampati.");
    }
    void badRowsRefused() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        withTagsPage([&](TfrmImpostazioni* w, QTableWidget* grid) {
            grid->item(row, column)->setText(text);
            QTest::mouseClick(child(w, "cmdSalva"), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{message});
            // The test never chooses a cell itself, so the current cell and the focus can only
            // come from the refusal.
            QCOMPARE(grid->currentRow(), row);
            QCOMPARE(grid->currentColumn(), column);
            QVERIFY(grid->hasFocus());
            // Leaving asks about the section not saved; No stays.
            Dialogs::queueAnswer(Dialogs::No);
            QTest::mouseClick(child(w, "cmdEsci"), Qt::LeftButton);
            QCOMPARE(boxTexts(),
                     QStringList{QStringLiteral(
                         "Le modifiche alla sezione \"Etichette\" non sono salvate. Uscire senza salvarle?")});
            QVERIFY(w->isVisible());
            // Yes gives up the edit and lets the window close, which ends the modal run started by
            // the click on the startup screen.
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(w, "cmdEsci"), Qt::LeftButton);
        });
        // The sandbox starts with no store file, so its absence shows that neither the refused
        // save nor the leaving wrote anything.
        QVERIFY(!QFile::exists(Store::pathIn(sandbox.folder())));
    }
};

QTEST_MAIN(TagsPageTest)
#include "TagsPage.moc"
