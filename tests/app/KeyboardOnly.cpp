// The whole program from the keyboard, with real key events on the real windows: Tab reaches every
// command and the status line follows it, each shortcut runs its command's own handler (boxes and
// all), the field rules stay, and Esc closes every modal window as its own exit command does.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/SummaryList.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Looks the child up by object name and type at any depth. A missing one ends the whole run
// through qFatal, so callers use the result without a null check.
template <typename T = QWidget> T* in(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("%s has no %s", window->metaObject()->className(), name);
    return w;
}

// Qt reports a focus widget only for the active window, so a window goes through here before keys
// are sent to it. QVERIFY returns from this helper alone: a window that never becomes active is
// recorded as a failure, but the calling test runs on.
void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Keys go where the user's keys go: to the widget that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The target is looked up again at each press, so a key that moves the focus sends the next
    // one to the new widget. When no widget has the focus the active window takes the key; with
    // neither, the check fails and names the key.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY2(target, qPrintable(QKeySequence(key | modifiers).toString()));
    QTest::keyClick(target, key, modifiers);
}
void type(const QString& text) {
    // Unlike press() there is no fallback to the window, so a field must already have the focus.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

QString focused() {
    // Empty when nothing has the focus, and also when the focused widget has no object name.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

QString editorText(const char* name) {
    // Reads a line edit, a combo box or a label, tried in that order. The last cast is not
    // checked, so the name must belong to one of these three kinds.
    QWidget* w = in(frmArchivio_Scadenze, name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return qobject_cast<QLabel*>(w)->text();
}

QStringList boxTexts() {
    QStringList out;
    for (const Dialogs::Shown& s : Dialogs::shown())
        out << s.text;
    // Reading empties the record, so each call returns just the boxes shown since the previous
    // one. Comparing the result with a full list therefore also catches a box too many.
    Dialogs::clearShown();
    return out;
}

// The class of the next modal window opened, which is closed again at once.
struct Opened {
    QString className;
    // The handler keeps a pointer to this object, so the object must stay where it was built and
    // outlive the opening of the window. className stays empty if no window opens.
    Opened() {
        Modal::onNext([this](QDialog* d) { className = QString::fromLatin1(d->metaObject()->className()); });
    }
};

QByteArray threeCards() {
    // The cards take positions 1, 2 and 3 in this order. Tests start from card 2, dated
    // 21/12/2021, because it has a neighbour on each side.
    return Raw::card("20/12/2021", "2", Raw::No, "Primo") + Raw::card("21/12/2021", "2", Raw::No, "Secondo") +
           Raw::card("22/12/2021", "2", Raw::No, "Terzo");
}

} // namespace

class KeyboardOnly : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so that boxes left by an earlier one are not
    // counted in the next.
    void init() { Dialogs::clearShown(); }
    // A failed check leaves a test early, perhaps with a handler still waiting whose captured
    // locals are gone. Clearing it here keeps it from running on a window of a later test.
    void cleanup() { Modal::clear(); }

    // A card created, dated through the date dialog, saved, found in the pending summary and
    // reopened, with the keyboard alone.
    void aCardFromStartToFinish() {
        // Declared before the window set because locals are destroyed in reverse order: the
        // windows go first, while their folder still exists.
        ProgramSandbox sandbox; // today 15/12/2021
        WindowSetGuard windows;
        activate(frmAvvio);
        press(Qt::Key_A, Qt::ControlModifier); // Archivio
        QTRY_VERIFY(frmArchivio_Scadenze->isVisible());
        activate(frmArchivio_Scadenze);
        QCOMPARE(focused(), QStringLiteral("txtData"));

        // Runs inside the Enter press below. The calendar opens on the sandbox's today, so Right
        // moves from 15 to 16/12/2021 and Return takes that day. The view is found by the name
        // QCalendarWidget gives its inner grid.
        Modal::onNext([](QDialog* dialog) {
            auto* days = in<QAbstractItemView>(dialog, "qt_calendar_calendarview");
            days->setFocus(Qt::TabFocusReason);
            QTest::keyClick(days, Qt::Key_Right); // 16/12/2021
            QTest::keyClick(days, Qt::Key_Return);
        });
        press(Qt::Key_Return); // in the date field Enter opens the date dialog
        QCOMPARE(editorText("txtData"), QStringLiteral("16/12/2021"));
        activate(frmArchivio_Scadenze); // the window manager's part once the dialog has gone
        QCOMPARE(focused(), QStringLiteral("txtData"));

        // Enter is taken by the date dialog in this field, so Tab is the way on from here; in the
        // fields that follow Enter moves forward.
        press(Qt::Key_Tab); // the calendar picture
        QCOMPARE(focused(), QStringLiteral("impData"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("txtOreApp"));
        // Two steps: the first Enter leaves txtOreApp for the field between, the second reaches
        // txtAvviso.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("txtAvviso"));
        // A blank card holds 0 here, so it is removed first. Then x is refused and 1 accepted, and
        // the field reads 1 when it is checked further down.
        press(Qt::Key_Backspace);
        type(QStringLiteral("x1")); // the letter is not a digit: only 1 goes in
        press(Qt::Key_Return);
        type(QStringLiteral("Cena"));
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("txtContatto"));
        type(QStringLiteral("Rossi Mario"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("txtCel"));
        type(QStringLiteral("4"));
        QCOMPARE(editorText("txtAvviso"), QStringLiteral("1"));

        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        // The archive starts empty, so the first saved card gets position 1.
        QCOMPARE(editorText("lblPosizione"), QStringLiteral("1"));
        // Reads the card back from the archive in the sandbox folder, which proves it was written
        // and not merely left showing in the window.
        QCOMPARE(Archivio::readAt(sandbox.folder(), 1).get(Campo::Contatto), QStringLiteral("Rossi Mario"));

        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(editorText("lblPosizione"), QString());
        QCOMPARE(editorText("txtContatto"), QString());

        // Tab to Da assolvere, Space, then Down and Enter on the list.
        for (int i = 0; i < 40 && focused() != QLatin1String("cmdDaAssolvere"); ++i)
            press(Qt::Key_Tab);
        // The loop above gives up after 40 Tabs, so a command that has dropped out of the Tab
        // order fails here instead of looping for ever.
        QCOMPARE(focused(), QStringLiteral("cmdDaAssolvere"));
        QCOMPARE(editorText("panInfo"),
                 QStringLiteral("Visualizza il riepilogo degli impegni da assolvere, sia scaduti che non."));
        // Stays false if the summary never opens, so the check after Space covers both the opening
        // and the single row.
        bool listed = false;
        Modal::onNext([&](QDialog* summary) {
            activate(summary);
            auto* list = in<SummaryList>(summary, "lstRecords");
            list->setFocus(Qt::TabFocusReason);
            // Noted in a variable and checked by the test itself: a failing QVERIFY in here would
            // leave just the handler, and the summary would not get its closing keys.
            listed = list->count() == 1;
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        });
        press(Qt::Key_Space);
        QVERIFY(listed);
        // After Ctrl+N the position was empty, so a 1 here can come only from the row chosen in
        // the summary.
        QCOMPARE(editorText("lblPosizione"), QStringLiteral("1"));
        QCOMPARE(editorText("txtContatto"), QStringLiteral("Rossi Mario"));
        QCOMPARE(editorText("txtData"), QStringLiteral("16/12/2021"));
    }

    // Each editor shortcut runs its command, from inside a field too, without typing into it.
    void editorShortcuts_data() {
        // Key and modifiers travel as one combined int, which the test splits again with
        // QKeyCombination::fromCombined.
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("opened");   // the modal window it opens, if any
        QTest::addColumn<QString>("position"); // lblPosizione afterwards
        QTest::addColumn<QString>("box");      // the box it shows, if any
        // Each row starts from card 2 of 3. Home and PgUp therefore both end on 1, End and PgDown
        // both on 3, and a command that does not move leaves 2.
        QTest::newRow("Ctrl+Home") << int(Qt::CTRL | Qt::Key_Home) << ""
                                   << "1"
                                   << "";
        QTest::newRow("Ctrl+End") << int(Qt::CTRL | Qt::Key_End) << ""
                                  << "3"
                                  << "";
        QTest::newRow("Ctrl+PgDown") << int(Qt::CTRL | Qt::Key_PageDown) << ""
                                     << "3"
                                     << "";
        QTest::newRow("Ctrl+PgUp") << int(Qt::CTRL | Qt::Key_PageUp) << ""
                                   << "1"
                                   << "";
        // A new card has no place in the archive yet, so the position is empty; the same holds for
        // the duplicate in the next row.
        QTest::newRow("Ctrl+N") << int(Qt::CTRL | Qt::Key_N) << ""
                                << ""
                                << "";
        // The box text is compared character by character, including its line ends in the order
        // \n\r.
        QTest::newRow("Ctrl+D") << int(Qt::CTRL | Qt::Key_D) << ""
                                << ""
                                << "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl "
                                   "termine premere Salva per inserire la scheda in archivio.";
        QTest::newRow("Ctrl+S") << int(Qt::CTRL | Qt::Key_S) << ""
                                << "2"
                                << "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";
        QTest::newRow("Ctrl+F") << int(Qt::CTRL | Qt::Key_F) << "TfrmTrovaScadenze"
                                << "2"
                                << "";
        QTest::newRow("Ctrl+P") << int(Qt::CTRL | Qt::Key_P) << "TfrmStampaScadenza"
                                << "2"
                                << "";
        QTest::newRow("Ctrl+Shift+P") << int(Qt::CTRL | Qt::SHIFT | Qt::Key_P) << "TfrmStartup"
                                      << "2"
                                      << "";
        QTest::newRow("F1") << int(Qt::Key_F1) << "TfrmGuida"
                            << "2"
                            << "";
    }
    void editorShortcuts() {
        QFETCH(int, keys);
        QFETCH(QString, opened);
        QFETCH(QString, position);
        QFETCH(QString, box);
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(threeCards()));
        WindowSetGuard windows;
        activate(frmArchivio_Scadenze);
        // Loading card 2 by hand gives the rows their common starting point, without using any of
        // the commands under test.
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 2), 2);
        // The focus sits in a text field that is empty on these cards, so a shortcut swallowed by
        // the field, or typed into it, would show in the checks below.
        in(frmArchivio_Scadenze, "txtNote")->setFocus(Qt::TabFocusReason);
        Dialogs::clearShown();
        // Registered only for rows that expect a window; otherwise the unused handler would still
        // be pending at the hasPending check. emplace builds the object in place, which keeps the
        // pointer held by its handler valid.
        std::optional<Opened> window;
        if (!opened.isEmpty())
            window.emplace();
        const QKeyCombination combination = QKeyCombination::fromCombined(keys);
        press(combination.key(), combination.keyboardModifiers());
        if (window)
            QCOMPARE(window->className, opened);
        // For a row that opens a window this shows that the handler was used up, so the window
        // really did open.
        QVERIFY(!Modal::hasPending());
        QCOMPARE(editorText("lblPosizione"), position);
        QCOMPARE(boxTexts(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(editorText("txtNote"), QString()); // no key reached the field as text
    }

    // The guarded commands keep their boxes: saving a blank card names the missing date; Esc leaves
    // the editor like Esci, asking first about typing not saved.
    void guardedShortcutsKeepTheirBoxes() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmArchivio_Scadenze);
        // Starts away from the date field, so that finding the focus on txtData afterwards shows
        // that the refused save moved it there.
        in<QLineEdit>(frmArchivio_Scadenze, "txtAvviso")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxTexts(), QStringList{QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare la "
                                                           "data per la quale si è prenotato.")});
        QCOMPARE(focused(), QStringLiteral("txtData"));
        QCOMPARE(editorText("txtAvviso"), QStringLiteral("0"));
        // The card still has no position, as the save was refused, so duplicating it is refused
        // too.
        press(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(boxTexts(), QStringList{QString::fromUtf8("Attenzione: la duplicazione di una scheda può avvenire "
                                                           "soltanto dopo che questa è stata inserita in archivio.")});

        in(frmArchivio_Scadenze, "txtContatto")->setFocus(Qt::TabFocusReason);
        // This typing is what makes the card count as modified; without it Esc would have nothing
        // to ask about.
        type(QStringLiteral("Bianchi"));
        // The box appears during the key press, so its answer is queued beforehand. Cancel keeps
        // the editor open; the No queued for the second Esc lets it close with the text unsaved.
        Dialogs::queueAnswer(Dialogs::Cancel);
        press(Qt::Key_Escape);
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("La scheda corrente contiene modifiche non salvate. "
                                                        "Salvarle prima di continuare?")});
        QVERIFY(frmArchivio_Scadenze->isVisible());
        Dialogs::queueAnswer(Dialogs::No);
        press(Qt::Key_Escape);
        QVERIFY(!frmArchivio_Scadenze->isVisible());
        // The test never shows the startup screen itself, so it is leaving the editor that brings
        // it up.
        QVERIFY(frmAvvio->isVisible());
    }

    // Tab visits the commands top to bottom after the fields, then the arrows; the status line shows
    // each command's text as the mouse would. A mouse click gives a command no focus.
    void tabVisitsTheCommandsAndTheStatusLineFollows() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmArchivio_Scadenze);
        in(frmArchivio_Scadenze, "txtNote")->setFocus(Qt::TabFocusReason);
        // The order of the entries is itself the expectation: starting from txtNote, each single
        // Tab must land on the next entry, the twelve commands first and then the four arrows.
        const std::pair<const char*, const char*> order[] = {
            {"cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
            {"cmdDuplica", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
            {"cmdSalva", "Salva la scheda corrente in archivio."},
            {"cmdTrova", "Trova una scheda in archivio."},
            {"cmdAnteprima", "Visualizza l'anteprima di stampa della scheda corrente."},
            {"cmdStampa", "Stampa la scheda corrente."},
            {"cmdAssolti", "Visualizza il riepilogo degli impegni assolti."},
            {"cmdDaAssolvere", "Visualizza il riepilogo degli impegni da assolvere, sia scaduti che non."},
            {"cmdScaduti", "Visualizza il riepilogo degli impegni scaduti e non assolti."},
            {"cmdEsporta", "Esporta l'archivio in un file di Excel."},
            {"cmdGuida", "Visualizza la guida in linea."},
            {"cmdEsci", "Esci da questa schermata di lavoro."},
            {"cmdPrimo", "Visualizza la prima scheda in archivio."},
            {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
            {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
            {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
        };
        for (const auto& [command, status] : order) {
            press(Qt::Key_Tab);
            QCOMPARE(focused(), QString::fromLatin1(command));
            QCOMPARE(editorText("panInfo"), QString::fromUtf8(status));
        }
        // The loop ends on cmdUltimo, so one step back is cmdAvanti.
        press(Qt::Key_Backtab);
        QCOMPARE(focused(), QStringLiteral("cmdAvanti"));
        // Tooltip and accessible description are the status line's text followed by the shortcut
        // in brackets, with the key names in Italian.
        QCOMPARE(in<ClickablePicture>(frmArchivio_Scadenze, "cmdUltimo")->toolTip(),
                 QStringLiteral("Visualizza l'ultima scheda in archivio. (Ctrl+Fine)"));
        QCOMPARE(in<ClickablePicture>(frmArchivio_Scadenze, "cmdAvanti")->accessibleDescription(),
                 QString::fromUtf8("Visualizza la scheda successiva in archivio. (Ctrl+Pag giù)"));

        in(frmArchivio_Scadenze, "txtNote")->setFocus(Qt::TabFocusReason);
        // The handler has nothing to do but be used up: hasPending turning false shows that the
        // click opened a window, and the focus can then be compared with where it was before.
        Modal::onNext([](QDialog*) {});
        QTest::mouseClick(in(frmArchivio_Scadenze, "cmdGuida"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!Modal::hasPending());
        QCOMPARE(focused(), QStringLiteral("txtNote"));
    }

    // The hour list opens with Alt+Down; typed keys still do nothing there.
    void timeListOpensWithAltDown() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmArchivio_Scadenze);
        auto* hour = in<QComboBox>(frmArchivio_Scadenze, "txtOreApp");
        hour->setFocus(Qt::TabFocusReason);
        // The digit must neither change the hour, which stays 00, nor open the list.
        press(Qt::Key_5);
        QCOMPARE(hour->currentText(), QStringLiteral("00"));
        QVERIFY(!hour->view()->isVisible());
        press(Qt::Key_Down, Qt::AltModifier);
        // The list may take a moment to appear, so this check is retried; the one after the digit
        // is immediate.
        QTRY_VERIFY(hour->view()->isVisible());
        // An open popup would otherwise still be there when the window set is taken down.
        hour->hidePopup();
    }

    // The startup screen's shortcuts; its small icons say what they are.
    void startupShortcuts() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmAvvio);
        const std::pair<QKeyCombination, const char*> keys[] = {
            {Qt::CTRL | Qt::Key_G, "TfrmExpGiornaliere"},
            {Qt::CTRL | Qt::Key_M, "TfrmExpMensili"},
            {QKeyCombination(Qt::Key_F1), "TfrmGuida"},
        };
        for (const auto& [combination, expected] : keys) {
            // A new object for each shortcut registers a new handler and starts with an empty
            // name, so a shortcut that opens nothing cannot pass on the previous window's name.
            Opened opened;
            press(combination.key(), combination.keyboardModifiers());
            QCOMPARE(opened.className, QString::fromLatin1(expected));
        }
        for (const char* icon : {"imgInfo", "imgGuida", "imgCopyright", "imgEsci"})
            QVERIFY2(!in(frmAvvio, icon)->toolTip().isEmpty(), icon);

        // In an export window F1 is its Guida, Esc its exit.
        QString help;
        bool closed = false;
        // Two handlers nest here. The outer one runs while the day's window is open and registers
        // the inner one for the guide that F1 opens. Both have finished when the Ctrl+G press
        // returns, so help and closed are set by then.
        Modal::onNext([&](QDialog* day) {
            activate(day);
            in(day, "grdRecords")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(in(day, "grdRecords"), Qt::Key_Tab, Qt::ControlModifier); // out of the grid
            QCOMPARE(focused(), QStringLiteral("cmdEsporta"));
            QCOMPARE(in<QLabel>(day, "panInfo")->text(),
                     QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
            Modal::onNext([&](QDialog* h) { help = QString::fromLatin1(h->metaObject()->className()); });
            // Once the guide has closed there may be no focus widget, so the key falls back to the
            // day's window itself; the same goes for Esc.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : day, Qt::Key_F1);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : day, Qt::Key_Escape);
            closed = !day->isVisible();
        });
        press(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(help, QStringLiteral("TfrmGuida"));
        QVERIFY(closed);
    }

    // Tab in the export windows: out of the grid with Ctrl+Tab, then every command in its column,
    // Salva come and (in the day's window only) Foglio di sala included, the status line following;
    // Backtab walks back, and Enter on the new commands runs them.
    void exportWindowsTabOrder_data() {
        // In the last row cmdEsporta is the editor's command that opens the window; the window has
        // a command of the same name, the first one in its Tab order.
        QTest::addColumn<QString>("command"); // the startup screen's or the editor's command opening it
        QTest::addColumn<bool>("fromEditor");
        QTest::addColumn<bool>("daySheet");
        QTest::newRow("btnGiorno") << "btnGiorno" << false << true;
        QTest::newRow("btnMese") << "btnMese" << false << false;
        QTest::newRow("btnExcel") << "btnExcel" << false << false;
        QTest::newRow("cmdEsporta") << "cmdEsporta" << true << false;
    }
    void exportWindowsTabOrder() {
        QFETCH(QString, command);
        QFETCH(bool, fromEditor);
        QFETCH(bool, daySheet);
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(threeCards()));
        WindowSetGuard windows;
        // The two windows have different classes, so one side is cast to give the conditional a
        // common type.
        QWidget* owner = fromEditor ? static_cast<QWidget*>(frmArchivio_Scadenze) : frmAvvio;
        activate(owner);

        std::vector<std::pair<QString, QString>> order = {
            {"cmdEsporta", "Esporta l'archivio in formato Microsoft Excel."},
            {"cmdSalvaCome",
             "Salva le schede in un file Excel (.xlsx), CSV o Excel 97, con il nome e nella cartella scelti."},
            {"cmdFoglioSala", "Stampa o visualizza il foglio di sala del giorno: le prenotazioni divise per pasto."},
            {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
            {"cmdEsci", "Esci da questo ambiente di lavoro."},
        };
        // Index 2 is cmdFoglioSala; without it four commands are left. This must come before the
        // expected lists are built from the table.
        if (!daySheet)
            order.erase(order.begin() + 2);
        QStringList visited, statuses, expectedVisits, expectedStatuses;
        for (const auto& [name, status] : order) {
            expectedVisits << name;
            expectedStatuses << status;
        }
        QString saveDialog, sheetWindow;
        bool closed = false;
        Modal::onNext([&](QDialog* w) {
            activate(w);
            auto* status = in<QLabel>(w, "panInfo");
            in(w, "grdRecords")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(in(w, "grdRecords"), Qt::Key_Tab, Qt::ControlModifier); // out of the grid
            // Ctrl+Tab has already landed on the first command, so the first pass presses nothing:
            // five commands take four Tabs.
            for (qsizetype i = 0; i < qsizetype(order.size()); ++i) {
                if (i > 0)
                    press(Qt::Key_Tab);
                visited << focused();
                statuses << status->text();
            }
            // Starts from the last command, so there is one step fewer than there are commands:
            // with five, i runs from 3 to 0 and visited grows from 5 to 9 names. The index is
            // signed, or i >= 0 would never turn false.
            for (qsizetype i = qsizetype(order.size()) - 2; i >= 0; --i) {
                press(Qt::Key_Backtab);
                visited << focused();
            }
            // The walk back ended on cmdEsporta, so one Tab is enough to reach this command.
            press(Qt::Key_Tab); // Salva come: Enter opens its file dialog
            Modal::onNext([&](QDialog* d) { saveDialog = QString::fromLatin1(d->metaObject()->className()); });
            press(Qt::Key_Return);
            if (daySheet) {
                press(Qt::Key_Tab); // Foglio di sala: Enter shows the sheet
                // The sheet is recognised by its object name, where the file dialog above is known
                // by its class.
                Modal::onNext([&](QDialog* d) { sheetWindow = d->objectName(); });
                press(Qt::Key_Return);
            }
            press(Qt::Key_Escape);
            closed = !w->isVisible();
        });
        QTest::mouseClick(in(owner, command.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(closed);
        // Builds the expected way back: the last command is dropped, because the focus is already
        // on it, and the rest is reversed. For four commands A B C D this gives C B A, seven names
        // in all.
        QStringList back = expectedVisits;
        back.removeLast();
        std::reverse(back.begin(), back.end());
        QCOMPARE(visited, expectedVisits + back);
        QCOMPARE(statuses, expectedStatuses);
        QCOMPARE(saveDialog, QStringLiteral("QFileDialog"));
        // Stays empty in the windows without the sheet command, where the handler is never
        // registered.
        QCOMPARE(sheetWindow, daySheet ? QStringLiteral("PreviewWindow") : QString());
    }

    // The startup screen's Foglio di sala comes right after the calendar in the Tab order, before
    // Prenotazioni del giorno, and Enter on it shows the sheet.
    void startupDaySheetInTheTabOrder() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmAvvio);
        in(frmAvvio, "calAppuntamenti")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("btnFoglioSala"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("btnGiorno"));
        press(Qt::Key_Backtab);
        QCOMPARE(focused(), QStringLiteral("btnFoglioSala"));
        QString shown;
        Modal::onNext([&](QDialog* d) { shown = d->objectName(); });
        press(Qt::Key_Return);
        QCOMPARE(shown, QStringLiteral("PreviewWindow"));
    }

    // Tab goes round the startup screen as it reads, and Shift+Tab the same way back: the left
    // column, the day's panel, the top bar's icons from left to right, the bottom strip, then Piano
    // di sala under the calendar.
    void startupTabOrderReadsTheScreen() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        activate(frmAvvio);
        in(frmAvvio, "calAppuntamenti")->setFocus(Qt::TabFocusReason);
        const QStringList round = {"btnFoglioSala",
                                   "btnGiorno",
                                   "btnMese",
                                   "appApriArchivio",
                                   "btnArchivio",
                                   "btnListaAttesa",
                                   "btnSenzaPrenotazione",
                                   "btnRichieste",
                                   "btnChiamate",
                                   "btnSala",
                                   "btnFoglioCucina",
                                   "btnStampa",
                                   "btnExcel",
                                   "lstRecords",
                                   "imgInfo",
                                   "imgImpostazioni",
                                   "imgPromemoria",
                                   "imgStatistiche",
                                   "imgGuida",
                                   "imgCopyright",
                                   "imgQuilmarSoftware",
                                   "imgDati",
                                   "imgCopie",
                                   "imgEsci",
                                   "btnPianoSala",
                                   "qt_calendar_calendarview"}; // the calendar's days
        QStringList visited;
        for (int i = 0; i < round.size(); ++i) {
            press(Qt::Key_Tab);
            visited << focused();
        }
        QCOMPARE(visited, round);
        QStringList back;
        for (int i = 0; i < round.size(); ++i) {
            press(Qt::Key_Backtab);
            back.prepend(focused());
        }
        QCOMPARE(back, QStringList(round.mid(round.size() - 1) + round.mid(0, round.size() - 1)));
    }

    // Esc closes each modal window as its own exit command does; the date dialog's Esc is Annulla.
    void escClosesEveryModalWindow_data() {
        QTest::addColumn<QString>("command"); // the editor's or the startup screen's command opening it
        QTest::addColumn<bool>("fromEditor");
        // Each row is named after the command that opens its window, so a failure points straight
        // at it.
        for (const char* c : {"cmdTrova", "cmdAssolti", "cmdDaAssolvere", "cmdScaduti", "cmdEsporta", "cmdGuida",
                              "cmdStampa", "cmdAnteprima", "impData"})
            QTest::newRow(c) << c << true;
        for (const char* c :
             {"btnGiorno", "btnMese", "btnExcel", "imgGuida", "imgInfo", "imgCopyright", "imgDati", "imgImpostazioni"})
            QTest::newRow(c) << c << false;
    }
    void escClosesEveryModalWindow() {
        QFETCH(QString, command);
        QFETCH(bool, fromEditor);
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(threeCards()));
        WindowSetGuard windows;
        QWidget* owner = fromEditor ? static_cast<QWidget*>(frmArchivio_Scadenze) : frmAvvio;
        activate(owner);
        // Gives the date field a known value, 21/12/2021, for the check at the end.
        if (fromEditor)
            frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 2), 2);
        bool closed = false;
        // Esc goes to whatever has the focus in the window, as a user's would, or to the window
        // itself when nothing has. closed stays false if the command opens no window at all.
        Modal::onNext([&](QDialog* d) {
            activate(d);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
            closed = !d->isVisible();
        });
        QTest::mouseClick(in(owner, command.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(closed);
        // Esc must close the modal window alone and not carry on to the one that opened it.
        QVERIFY(owner->isVisible());
        if (fromEditor)
            QCOMPARE(editorText("txtData"), QStringLiteral("21/12/2021")); // Annulla leaves the date
    }
};

// Supplies a main() that creates the QApplication the windows need. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(KeyboardOnly)
#include "KeyboardOnly.moc"
