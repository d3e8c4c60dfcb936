// The rules of the editor's fields, driven with real key events, and the date dialog.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "editor/Calendario.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>

namespace {
// One key press as a data row holds it. The text decides how press() sends it, so a shortcut such
// as Ctrl+V keeps text 0 even though its key is a letter.
struct Key {
    Qt::Key key;
    char text; // 0 for keys that type nothing
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Picks between two overloads of QTest::keyClick: the one taking a character for keys that type,
// the one taking a key code for the rest.
void press(QWidget* w, const Key& k) {
    if (k.text)
        QTest::keyClick(w, k.text, k.modifiers);
    else
        QTest::keyClick(w, k.key, k.modifiers);
}
} // namespace

// Lets a Key travel through addColumn and QFETCH. The macro specialises a Qt template, so it has
// to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Key)

class InputRules : public QObject {
    Q_OBJECT
private slots:
    // Starting from "12" with the cursor between the digits.
    void digitAndPriceKeys_data() {
        // The rows are the product of three fields and fifteen keys, 45 in all. The two digit
        // fields share one expected text and the price has its own, because the comma is where
        // they part.
        QTest::addColumn<QString>("field");
        QTest::addColumn<Key>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        struct Row {
            const char* name;
            Key key;
            const char* digits; // txtAvviso and txtCel
            const char* price;  // txtImporto
            int cursor;         // where the cursor ends; -1: after the typed comma in the price, unmoved elsewhere
        };
        // Traced from "12" with the cursor at 1: a 5 gives "152" and cursor 2; Backspace takes the
        // 1 and leaves "2" at 0; Delete takes the 2 and leaves "1" at 1. The comma enters the
        // price alone, and the point is refused even there. Home, End and the two Ctrl keys must
        // do nothing: an accepted Home would show as cursor 0, an accepted End or Ctrl+A as cursor
        // 2.
        const Row rows[] = {
            {"5", {Qt::Key_5, '5'}, "152", "152", 2},
            {"0", {Qt::Key_0, '0'}, "102", "102", 2},
            {"a", {Qt::Key_A, 'a'}, "12", "12", 1},
            {"minus", {Qt::Key_Minus, '-'}, "12", "12", 1},
            {"comma", {Qt::Key_Comma, ','}, "12", "1,2", -1},
            {"point", {Qt::Key_Period, '.'}, "12", "12", 1},
            {"blank", {Qt::Key_Space, ' '}, "12", "12", 1},
            {"Backspace", {Qt::Key_Backspace, 0}, "2", "2", 0},
            {"Delete", {Qt::Key_Delete, 0}, "1", "1", 1},
            {"Left", {Qt::Key_Left, 0}, "12", "12", 0},
            {"Right", {Qt::Key_Right, 0}, "12", "12", 2},
            {"Home", {Qt::Key_Home, 0}, "12", "12", 1},
            {"End", {Qt::Key_End, 0}, "12", "12", 1},
            {"Ctrl+V", {Qt::Key_V, 0, Qt::ControlModifier}, "12", "12", 1},
            {"Ctrl+A", {Qt::Key_A, 0, Qt::ControlModifier}, "12", "12", 1},
        };
        for (const char* field : {"txtAvviso", "txtCel", "txtImporto"}) {
            const bool price = QByteArray(field) == "txtImporto";
            for (const Row& r : rows) {
                // For the comma the -1 becomes 2 in the price, where "1,2" has the cursor behind
                // the comma, and 1 in the digit fields, where nothing was typed.
                const int cursor = r.cursor >= 0 ? r.cursor : (price ? 2 : 1);
                QTest::addRow("%s %s", field, r.name) << field << r.key << (price ? r.price : r.digits) << cursor;
            }
        }
    }
    void digitAndPriceKeys() {
        QFETCH(QString, field);
        QFETCH(Key, key);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        Editor editor;
        // A letter and a digit, so a paste would show whether it went in whole ("1x92") or with
        // the letter filtered out ("192").
        QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
        QLineEdit* edit = editor.edit(field.toLatin1().constData());
        // The focus comes first and the text and cursor after it, so whatever the field does on
        // taking the focus cannot disturb the starting point.
        editor.focus(field.toLatin1().constData());
        edit->setText(QStringLiteral("12"));
        edit->setCursorPosition(1);
        press(edit, key);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->cursorPosition(), cursor);
        // None of these keys may move on to another field, not even the arrows at the edge of the
        // text.
        QCOMPARE(editor.focused(), field);
    }

    // Only Enter acts in the time combos (and Alt+Down opens the list); the list alone chooses a time
    // (typed digits pick from it: LooksAndKeys).
    void timeKeys_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Key>("key");
        const std::pair<const char*, Key> keys[] = {
            {"a", {Qt::Key_A, 'a'}},
            {"Backspace", {Qt::Key_Backspace, 0}},
            {"Delete", {Qt::Key_Delete, 0}},
            {"Left", {Qt::Key_Left, 0}},
            {"Right", {Qt::Key_Right, 0}},
            {"Up", {Qt::Key_Up, 0}},
            {"Down", {Qt::Key_Down, 0}},
            {"PageDown", {Qt::Key_PageDown, 0}},
            {"Home", {Qt::Key_Home, 0}},
            {"Ctrl+V", {Qt::Key_V, 0, Qt::ControlModifier}},
            {"Alt+Down", {Qt::Key_Down, 0, Qt::AltModifier}},
        };
        // Eleven keys on each of the two combos. Both run through the same test, since entry 20
        // reads "20" in the hours and in the minutes alike.
        for (const char* field : {"txtOreApp", "txtMinutiApp"})
            for (const auto& [name, key] : keys)
                QTest::addRow("%s %s", field, name) << field << key;
    }
    void timeKeys() {
        QFETCH(QString, field);
        QFETCH(Key, key);
        Editor editor;
        // "09" is a valid hour and a valid minute, so a paste that got through would not be turned
        // away for its value and would show in the text.
        QGuiApplication::clipboard()->setText(QStringLiteral("09"));
        QComboBox* combo = editor.combo(field.toLatin1().constData());
        // In the middle of the list on purpose: Up, Down, PageDown and Home all have somewhere to
        // go, so a key that acted would change the entry.
        combo->setCurrentIndex(20);
        editor.focus(field.toLatin1().constData());
        combo->lineEdit()->setCursorPosition(1);
        press(combo, key);
        QApplication::processEvents();
        QCOMPARE(combo->currentText(), QStringLiteral("20"));
        // The index is checked besides the text, because an editable combo can keep its text while
        // its current entry is lost.
        QCOMPARE(combo->currentIndex(), 20);
        QCOMPARE(combo->lineEdit()->cursorPosition(), 1);
        // Alt+Down only opens the list, as in every list box; no key changes the time.
        const bool opens = key.key == Qt::Key_Down && key.modifiers == Qt::AltModifier;
        // Checked for every row, so plain Down must leave the list closed just as Alt+Down must
        // open it.
        QCOMPARE(combo->view()->isVisible(), opens);
        // An open list holds the focus itself, so it is closed before the focus is compared. On a
        // list that is not open this does nothing.
        combo->hidePopup();
        QCOMPARE(editor.focused(), field);
    }

    // A time survives only with two digits and inside its range: 59 and 23 stay, 60 and 24 are
    // emptied. A single digit is emptied too and not padded, so 7 does not become 07.
    void timeLeaveRule_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("minutes 60") << "txtMinutiApp"
                                    << "60"
                                    << "";
        QTest::newRow("minutes 5") << "txtMinutiApp"
                                   << "5"
                                   << "";
        QTest::newRow("minutes empty") << "txtMinutiApp"
                                       << ""
                                       << "";
        QTest::newRow("minutes 05") << "txtMinutiApp"
                                    << "05"
                                    << "05";
        QTest::newRow("minutes 59") << "txtMinutiApp"
                                    << "59"
                                    << "59";
        QTest::newRow("hour 23") << "txtOreApp"
                                 << "23"
                                 << "23";
        QTest::newRow("hour 24") << "txtOreApp"
                                 << "24"
                                 << "";
        QTest::newRow("hour 7 of a loaded card") << "txtOreApp"
                                                 << "7"
                                                 << "";
    }
    void timeLeaveRule() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, after);
        Editor editor;
        const QByteArray name = field.toLatin1();
        editor.focus(name.constData());
        // Set from code, because typed digits only pick from the list and could not leave 60 or 24
        // in the field.
        editor.setText(name.constData(), text);
        QTest::keyClick(editor.get<QWidget>(name.constData()), Qt::Key_Tab); // leave it
        // The rule acts on leaving, so the test first makes sure that the field was really left.
        QVERIFY(editor.focused() != field);
        QCOMPARE(editor.text(name.constData()), after);
    }

    // Enter walks the fields in a fixed ring; from txtNote it reaches the date, where it opens the dialog.
    void enterRing() {
        // The ring below lists the field reached by each Enter, thirteen steps from the hour to
        // the date. A step starts from wherever the one before ended, so the first wrong target
        // stops the test there.
        Editor editor;
        editor.focus("txtOreApp");
        const QStringList ring = {"txtMinutiApp", "txtAvviso", "txtTipologia", "txtCausale", "txtDettagli",
                                  "txtContatto",  "txtTel",    "txtCel",       "txtEmail",   "txtLuogo",
                                  "txtImporto",   "txtNote",   "txtData"};
        // A text to lose: if Enter typed something or replaced a selection on its way through, it
        // would show when this is compared after the walk.
        editor.setText("txtCausale", QStringLiteral("4 e 5"));
        for (const QString& next : ring) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(editor.focused(), next);
        }
        QCOMPARE(editor.text("txtCausale"), QStringLiteral("4 e 5")); // Enter typed nothing
        // Walking through the price without typing leaves it at 0,00.
        QCOMPARE(editor.text("txtImporto"), QStringLiteral("0,00"));

        QString opened;
        // Queued only now, after the ring has reached the date. The class name tells the date
        // dialog from any other that might open.
        Modal::onNext([&](QDialog* d) { opened = QString::fromLatin1(d->metaObject()->className()); });
        // Qt gives the keypad's Enter a code of its own, Key_Enter, apart from the Key_Return used
        // in the walk, so both have to be handled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); // the keypad's Enter too
        QCOMPARE(opened, QStringLiteral("TfrmCalendario"));
    }

    // Three kinds of key: Backspace and Delete clear the whole date, not one character; a modifier
    // alone does nothing; the others tried here open the dialog. In those rows the old date stays,
    // as the handler in the test chooses nothing, and the digit or blank pressed does not enter
    // the field.
    void dateField_data() {
        QTest::addColumn<Key>("key");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("after");
        QTest::newRow("Backspace") << Key{Qt::Key_Backspace, 0} << false << "";
        QTest::newRow("Delete") << Key{Qt::Key_Delete, 0} << false << "";
        QTest::newRow("Enter") << Key{Qt::Key_Return, 0} << true << "12/06/2025";
        QTest::newRow("a digit") << Key{Qt::Key_1, '1'} << true << "12/06/2025";
        QTest::newRow("blank") << Key{Qt::Key_Space, ' '} << true << "12/06/2025";
        QTest::newRow("F2") << Key{Qt::Key_F2, 0} << true << "12/06/2025";
        QTest::newRow("Shift alone") << Key{Qt::Key_Shift, 0} << false << "12/06/2025";
    }
    void dateField() {
        QFETCH(Key, key);
        QFETCH(bool, opens);
        QFETCH(QString, after);
        Editor editor;
        editor.setText("txtData", QStringLiteral("12/06/2025"));
        editor.focus("txtData");
        bool opened = false;
        // Only notes that a dialog came up. It picks no date, so the field must still hold what it
        // had.
        Modal::onNext([&](QDialog*) { opened = true; });
        press(editor.edit("txtData"), key);
        QCOMPARE(opened, opens);
        // In the rows where no dialog opens the handler is still waiting, and it refers to a local
        // variable of this test; it is dropped here so that no later dialog can run it.
        Modal::clear();
        QCOMPARE(editor.text("txtData"), after);
    }

    void dateDialog() {
        Editor editor;
        editor.setText("txtData", QStringLiteral("12/06/2025"));

        // "Importa" with 5 March 2025 chosen; the dialog opens on today whatever the field holds.
        Modal::onNext([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral(" Importazione data"));
            QCOMPARE(d->size(), QSize(253, 294));
            auto* calendar = d->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
            // 15 December 2021 is the today of this test, while the field holds 12 June 2025: the
            // calendar does not start from the field.
            QCOMPARE(calendar->selectedDate(), QDate(2021, 12, 15));
            calendar->setSelectedDate(QDate(2025, 3, 5));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnImportaData")), Qt::LeftButton);
            // The dialog is gone as soon as the click returns, with no need to process events
            // first.
            QVERIFY(!d->isVisible());
        });
        editor.click("impData");
        // Day and month are written with two digits: 5 March becomes 05/03/2025.
        QCOMPARE(editor.text("txtData"), QStringLiteral("05/03/2025"));

        // "Annulla" leaves the date as it was; the next opening is on today again.
        Modal::onNext([&](QDialog* d) {
            auto* calendar = d->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
            // Neither the day chosen in the first opening nor the one now in the field is
            // remembered.
            QCOMPARE(calendar->selectedDate(), QDate(2021, 12, 15));
            // Another day is selected before "Annulla", so there is a choice to discard; had the
            // date been left alone, an unchanged field would prove little.
            calendar->setSelectedDate(QDate(2025, 4, 1));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        editor.click("impData");
        QCOMPARE(editor.text("txtData"), QStringLiteral("05/03/2025"));
        // Both handlers must have been used up. One still waiting would mean that its dialog never
        // opened and that the checks inside it never ran.
        QVERIFY(!Modal::hasPending());
    }

    // "Importa" acts only for the caller that marked the dialog "data".
    void dateDialogNeedsItsMarker() {
        Editor editor;
        editor.setText("txtData", QStringLiteral("12/06/2025"));
        // Built by hand and not through impData, so nothing sets the marker but the next line.
        // show() does not block, which lets the test click and look at the dialog afterwards.
        TfrmCalendario dialog(editor.window());
        // The marker is the text of a label and its case counts: "Data" with a capital is not
        // "data", so the button has to do nothing.
        dialog.lblMemory()->setText(QStringLiteral("Data"));
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnImportaData")), Qt::LeftButton);
        // A refused import leaves the dialog open as well as the field unchanged.
        QVERIFY(dialog.isVisible());
        QCOMPARE(editor.text("txtData"), QStringLiteral("12/06/2025"));
        // The dialog itself is visible here, so the label that carries the marker must be hidden
        // in its own right.
        QVERIFY(!dialog.lblMemory()->isVisible());
    }

    // Typed with keys, then left: the price rule, rounding half up on the digits as typed.
    void priceOnLeaving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // Some of these tell rounding on digits from rounding on a double: 2,675 and 0,995 are
        // stored in binary slightly below their value and would give 2,67 and 0,99. The 0,125 is
        // an exact half and tells half up (0,13) from half to even (0,12). In 99,999 the carry
        // runs through to 100,00. A lone comma or a second one makes the price 0,00, while a comma
        // with digits on one side only is completed with zeros.
        const char* rows[][2] = {
            {"", "0,00"},      {"12", "12,00"},      {"007", "7,00"},          {",5", "0,50"},    {"5,", "5,00"},
            {",", "0,00"},     {"1,2,3", "0,00"},    {"12,345", "12,35"},      {"2,675", "2,68"}, {"0,995", "1,00"},
            {"0,125", "0,13"}, {"99,999", "100,00"}, {"1234567", "1234567,00"}};
        // The empty price gets a name of its own, so that its row can be recognised in the
        // results.
        for (const auto& r : rows)
            QTest::newRow(r[0][0] ? r[0] : "(empty)") << r[0] << r[1];
    }
    void priceOnLeaving() {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        Editor editor;
        QLineEdit* price = editor.edit("txtImporto");
        editor.focus("txtImporto");
        // The field may already hold a price, so it is emptied first, with a key it accepts. For
        // the empty row keyClicks then types nothing and the field is left blank.
        price->selectAll();
        QTest::keyClick(price, Qt::Key_Backspace);
        QTest::keyClicks(price, typed);
        // Before leaving, the text must be exactly what was typed: the keys let a second comma
        // through, and nothing is formatted while the cursor is still in the field.
        QCOMPARE(price->text(), typed);
        editor.focus("txtNote"); // leave it with the mouse
        QCOMPARE(price->text(), after);
    }

    // The trimming runs at each key and not on leaving, so the cursor matters as much as the text.
    // The three blanks are typed at the end, in the middle and at the start.
    void emailIsTrimmedWhileTyping() {
        Editor editor;
        QLineEdit* email = editor.edit("txtEmail");
        editor.focus("txtEmail");
        QTest::keyClicks(email, QStringLiteral("ab"));
        QTest::keyClick(email, ' ');
        QCOMPARE(email->text(), QStringLiteral("ab")); // a blank at the end goes at once
        email->setCursorPosition(1);
        QTest::keyClick(email, ' ');
        QCOMPARE(email->text(), QStringLiteral("a b")); // one between two characters stays
        // The blank stayed, so the cursor stands behind it; trimming must not throw the cursor to
        // the end of the text.
        QCOMPARE(email->cursorPosition(), 2);
        email->setCursorPosition(0);
        QTest::keyClick(email, ' ');
        QCOMPARE(email->text(), QStringLiteral("a b"));
        // A blank at the start goes at once too, and the cursor returns to 0 instead of standing
        // one place further on.
        QCOMPARE(email->cursorPosition(), 0);
        QTest::keyClick(email, Qt::Key_Return);
        QCOMPARE(editor.focused(), QStringLiteral("txtLuogo"));
    }

    void mealSelectionIsClearedOnFocus() {
        Editor editor;
        QComboBox* meal = editor.combo("txtTipologia");
        meal->setCurrentIndex(1);
        QCOMPARE(meal->currentText(), QStringLiteral("Pranzo"));
        editor.focus("txtTipologia");
        // The focus drops the chosen entry but keeps its text, so from here on the field holds
        // free text that belongs to no entry of the list.
        QCOMPARE(meal->currentIndex(), -1);
        QCOMPARE(meal->currentText(), QStringLiteral("Pranzo"));
        // Free text up to 25 characters.
        meal->lineEdit()->selectAll();
        QTest::keyClicks(meal, QStringLiteral("Aperitivo rinforzato con musica"));
        // The cut falls after 25 characters: 9 for the first word, 10 for the second, 3 for "con"
        // and 3 blanks. The last blank is kept, as this field does not trim.
        QCOMPARE(meal->currentText(), QStringLiteral("Aperitivo rinforzato con "));
        QCOMPARE(meal->count(), 3); // typing adds nothing to the list
    }

    // The meal keeps what is typed: nothing completes "co" into "Colazione" or "P" into "Pranzo",
    // whether the field is left by Tab, by Enter or by saving.
    void mealKeepsWhatIsTyped_data() {
        // The cases come close to the list in different ways: "co" begins an entry in another
        // case, "P" begins one in the same case, "cena" must keep its small letter, and "Pranzo di
        // lavoro" goes on after a whole entry.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leave"); // the key that leaves the field
        QTest::newRow("co, Tab") << "co" << int(Qt::Key_Tab);
        QTest::newRow("P, Enter") << "P" << int(Qt::Key_Return);
        QTest::newRow("cena, Tab") << "cena" << int(Qt::Key_Tab);
        QTest::newRow("Pranzo di lavoro, Enter") << "Pranzo di lavoro" << int(Qt::Key_Return);
    }
    void mealKeepsWhatIsTyped() {
        QFETCH(QString, typed);
        QFETCH(int, leave);
        Editor editor;
        QComboBox* meal = editor.combo("txtTipologia");
        editor.focus("txtTipologia");
        QTest::keyClicks(meal->lineEdit(), typed);
        QTest::keyClick(meal->lineEdit(), Qt::Key(leave));
        QApplication::processEvents();
        // A completion could happen on leaving, so the text is compared only once the field has
        // really lost the focus.
        QVERIFY(!meal->hasFocus());
        QCOMPARE(meal->currentText(), typed);
        // Second half: the same text, this time saved while the cursor is still in the field. The
        // required fields are filled for the save to go through, and the meal is emptied again so
        // that only the typed text is in it.
        editor.fillRequired();
        editor.setText("txtTipologia", QString());
        editor.focus("txtTipologia");
        QTest::keyClicks(meal->lineEdit(), typed);
        editor.click("cmdSalva");
        // Read back from the archive at position 1, the first card, so the check covers what was
        // written and not just what the window shows.
        QCOMPARE(Archivio::readAt(editor.sandbox.folder(), 1).get(Campo::Tipologia), typed);
        // By default an editable combo in Qt adds its text to the list on Enter, so the rows left
        // with Enter would find a fourth entry here if that were not turned off.
        QCOMPARE(meal->count(), 3); // the three choices stay in the list
        QCOMPARE(meal->itemText(0), QStringLiteral("Colazione"));
    }

    // The time lists open on the time the field holds, marked, with a lunch and a dinner hour in view.
    void timeListsOpenOnTheirValue_data() {
        // Each row names the entries that must be visible together without scrolling: with 00 the
        // list has to show midnight and 21 at once, with 20 it has to reach from 12 to 22.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("inView");
        QTest::newRow("hour 20") << "txtOreApp"
                                 << "20" << QStringList{"12", "13", "19", "20", "21", "22"};
        QTest::newRow("hour 00") << "txtOreApp"
                                 << "00" << QStringList{"00", "12", "13", "20", "21"};
        QTest::newRow("minutes 45") << "txtMinutiApp"
                                    << "45" << QStringList{"40", "45", "50"};
    }
    void timeListsOpenOnTheirValue() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, inView);
        Editor editor;
        QComboBox* combo = editor.combo(field.toLatin1().constData());
        editor.setText(field.toLatin1().constData(), value);
        // Text set from code chooses no entry, so the list cannot rely on the combo's index and
        // has to look the value up by its text.
        QCOMPARE(combo->currentIndex(), -1);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The list may take a moment to appear, and the positions measured below mean something
        // only once it is on screen, so the test waits for it.
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->currentIndex().data().toString(), value);
        // Current and selected are separate states in a Qt view; it is the selection that shows
        // the entry as marked.
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        for (const QString& text : inView) {
            const QModelIndex at = combo->model()->index(combo->findText(text), 0);
            // The whole row has to lie inside the visible area; one cut off at the edge counts as
            // not in view.
            QVERIFY2(list->viewport()->rect().contains(list->visualRect(at)), qPrintable(text));
        }
        combo->hidePopup();
        QCOMPARE(combo->currentText(), value);
        QCOMPARE(combo->currentIndex(), -1); // opening the list chooses nothing
    }

    // The hidden focus holder trims the date when the keyboard clicks it.
    void focusHolderTrimsTheDate() {
        // Space clicks a button that has the focus, so the holder is reached here as the keyboard
        // would reach it. It trims and does no more: " 5/3/2025 " loses its outer blanks, but the
        // day and month are not padded to 05/03/2025.
        Editor editor;
        editor.setText("txtData", QStringLiteral(" 5/3/2025 "));
        auto* holder = editor.get<QPushButton>("btnFocus");
        holder->setFocus(Qt::OtherFocusReason);
        QVERIFY(holder->hasFocus());
        QTest::keyClick(holder, Qt::Key_Space);
        QCOMPARE(editor.text("txtData"), QStringLiteral("5/3/2025"));
    }

    // What the print windows and the summaries rely on: every field with its caption and its limit.
    void fieldsCaptionsAndLimits() {
        Editor editor;
        QCOMPARE(editor.window()->windowTitle(), QStringLiteral(" Mensoria - Archivio Prenotazioni"));
        QCOMPARE(editor.window()->size(), QSize(988, 660));
        // The expected values of one field, found by its object name. The limit is the number of
        // characters its edit accepts.
        struct Field {
            const char* name;
            const char* caption;
            int limit;
        };
        const Field fields[] = {{"txtData", "Data arrivo:", 10},
                                {"txtOreApp", "Ore:", 2},
                                {"txtMinutiApp", "Minuti:", 2},
                                {"txtAvviso", "Giorni di preavviso:", 3},
                                {"txtTipologia", "Pasto:", 25},
                                {"txtCausale", "Tavoli assegnati:", 250},
                                {"txtDettagli", "Richieste speciali:", 250},
                                {"txtContatto", "Cognome e nome:", 50},
                                {"txtTel", "Telefono:", 30},
                                {"txtCel", "Tot. persone:", 4},
                                {"txtEmail", "E-mail:", 50},
                                {"txtLuogo", "Menu prenotato:", 250},
                                {"txtImporto", "Prezzo concordato:", 15},
                                {"txtNote", "Note:", 250}};
        // Maps each field to its caption through the label's buddy, the link that also ties the
        // caption's shortcut to the field. A field with no such label gets an empty caption from
        // value() and fails the comparison.
        QHash<QWidget*, QString> captions;
        for (QLabel* l : editor.window()->findChildren<QLabel*>())
            if (l->buddy())
                captions.insert(l->buddy(), l->text());
        for (const Field& f : fields) {
            QWidget* w = editor.get<QWidget>(f.name);
            QCOMPARE(captions.value(w), QString::fromLatin1(f.caption));
            // The plain fields are line edits. The hour, the minutes and the meal are combos, so
            // their limit is on the edit inside, which exists because they are editable.
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (!edit)
                edit = qobject_cast<QComboBox*>(w)->lineEdit();
            QCOMPARE(edit->maxLength(), f.limit);
        }
        // The lists run from 00 without gaps, 24 hours and 60 minutes, so an entry's index equals
        // its value. The time key test relies on this when it takes index 20 for "20".
        QCOMPARE(editor.combo("txtOreApp")->count(), 24);
        QCOMPARE(editor.combo("txtOreApp")->itemText(23), QStringLiteral("23"));
        QCOMPARE(editor.combo("txtMinutiApp")->count(), 60);
        QCOMPARE(editor.combo("txtMinutiApp")->itemText(59), QStringLiteral("59"));
        // Read-only to the keyboard, which is why the date changes by way of the dialog or is
        // cleared as a whole; setting it from code still works.
        QVERIFY(editor.edit("txtData")->isReadOnly());
        QVERIFY(!editor.label("lblOra")->isVisible());
    }
};

QTEST_MAIN(InputRules)
#include "InputRules.moc"
