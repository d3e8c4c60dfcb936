// The editor's keyboard and hover details: the open time lists answer typed digits and move ten
// items a page; a long text that a one-line field cannot show whole is in its tooltip; WhatsApp
// follows E-mail in the Tab order; after a save the keyboard is back in the field it was in.
#include "EditorHarness.h"
#include "archive/Archivio.h"

#include <QAbstractItemView>
#include <QAccessible>

namespace {
// Keys go where the user's keys go: to the widget that has the focus (the open list's, while open).
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}
QString currentItem(QComboBox* combo) {
    return combo->view()->currentIndex().data().toString();
}
} // namespace

class LooksAndKeys : public QObject {
    Q_OBJECT

private slots:
    void init() { Dialogs::clearShown(); }

    // Digits typed quickly make one search ("2", "1": 21); after a pause a new one starts. PgUp and
    // PgDn move ten, stopping at the ends; Enter takes the item. Closed, nothing is deleted.
    void openTimeListsTakeDigitsAndPages() {
        Editor editor;
        QComboBox* hour = editor.combo("txtOreApp");
        hour->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(hour->view()->isVisible());

        press(Qt::Key_2);
        QCOMPARE(currentItem(hour), QStringLiteral("20"));
        press(Qt::Key_1);
        QCOMPARE(currentItem(hour), QStringLiteral("21"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        press(Qt::Key_0);
        press(Qt::Key_8);
        QCOMPARE(currentItem(hour), QStringLiteral("08"));
        press(Qt::Key_PageUp);
        QCOMPARE(currentItem(hour), QStringLiteral("00"));
        const char* const pagesDown[] = {"10", "20", "23"};
        for (const char* expected : pagesDown) {
            press(Qt::Key_PageDown);
            QCOMPARE(currentItem(hour), QString::fromLatin1(expected));
        }
        press(Qt::Key_PageUp);
        QCOMPARE(currentItem(hour), QStringLiteral("13"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!hour->view()->isVisible());
        QCOMPARE(hour->currentText(), QStringLiteral("13"));

        // Closed: Delete and Backspace change nothing.
        press(Qt::Key_Delete);
        press(Qt::Key_Backspace);
        QCOMPARE(hour->currentText(), QStringLiteral("13"));

        QComboBox* minutes = editor.combo("txtMinutiApp");
        minutes->setFocus(Qt::TabFocusReason);
        press(Qt::Key_F4);
        QTRY_VERIFY(minutes->view()->isVisible());
        press(Qt::Key_4);
        press(Qt::Key_5);
        QCOMPARE(currentItem(minutes), QStringLiteral("45"));
        press(Qt::Key_PageDown);
        QCOMPARE(currentItem(minutes),
                 QString(minutes->itemText(qMin(minutes->findText(QStringLiteral("45")) + 10, minutes->count() - 1))));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!minutes->view()->isVisible());
    }

    // A keyboard user on a closed time field: the digits typed pick the time from the list as the open
    // list does ("2", "1": 21; after a pause "0", "8": 08), and the card is saved with it. The field
    // shows no text cursor, and says it is not typed into.
    void closedTimeFieldsPickTypedDigits() {
        Editor editor;
        editor.fillRequired();
        QComboBox* hour = editor.combo("txtOreApp");
        QComboBox* minutes = editor.combo("txtMinutiApp");
        editor.setText("txtOreApp", QStringLiteral("00"));
        editor.setText("txtMinutiApp", QStringLiteral("00"));
        hour->setFocus(Qt::TabFocusReason);
        press(Qt::Key_2);
        press(Qt::Key_1);
        QCOMPARE(hour->currentText(), QStringLiteral("21"));
        QVERIFY(!hour->view()->isVisible());
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        press(Qt::Key_0);
        press(Qt::Key_8);
        QCOMPARE(hour->currentText(), QStringLiteral("08"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        press(Qt::Key_1);
        press(Qt::Key_9);
        QCOMPARE(hour->currentText(), QStringLiteral("19"));
        press(Qt::Key_Return); // on to the minutes
        QCOMPARE(QApplication::focusWidget(), minutes);
        press(Qt::Key_4);
        press(Qt::Key_5);
        QCOMPARE(minutes->currentText(), QStringLiteral("45"));
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        press(Qt::Key_3, Qt::KeypadModifier); // the keypad's digits too
        QCOMPARE(minutes->currentText(), QStringLiteral("30"));
        press(Qt::Key_A); // letters still do nothing
        QCOMPARE(minutes->currentText(), QStringLiteral("30"));
        editor.click("cmdSalva");
        const TScheda saved = Archivio::readAt(editor.sandbox.folder(), 1);
        QCOMPARE(saved.get(Campo::OreApp), QStringLiteral("19"));
        QCOMPARE(saved.get(Campo::MinutiApp), QStringLiteral("30"));

        for (QComboBox* field : {hour, minutes}) {
            QCOMPARE(field->lineEdit()->cursor().shape(), Qt::ArrowCursor);
            QAccessibleInterface* said = QAccessible::queryAccessibleInterface(field->lineEdit());
            QVERIFY(said && said->state().readOnly);
        }
    }

    // Notes, special requests and menu: the whole text is the tooltip when it is wider than the field,
    // and there is no tooltip while it fits.
    void longTextsShowInTheTooltip_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("note") << QStringLiteral("txtNote");
        QTest::newRow("richieste") << QStringLiteral("txtDettagli");
        QTest::newRow("menu") << QStringLiteral("txtLuogo");
    }
    void longTextsShowInTheTooltip() {
        QFETCH(QString, field);
        Editor editor;
        auto* edit = editor.edit(field.toLatin1().constData());
        edit->setText(QStringLiteral("Tavolo 4"));
        QCOMPARE(edit->toolTip(), QString());
        QString longText = QStringLiteral("Acconto di 100,00 euro versato; due ospiti celiaci;");
        while (edit->fontMetrics().horizontalAdvance(longText) <= edit->width())
            longText += QStringLiteral(" torta alle 22");
        edit->setText(longText);
        QCOMPARE(edit->toolTip(), longText);
        // Typed, as the user does: the tooltip follows the text.
        edit->setFocus(Qt::MouseFocusReason);
        edit->setCursorPosition(int(longText.size()));
        QTest::keyClicks(edit, QStringLiteral(" ok"));
        QCOMPARE(edit->toolTip(), edit->text());
        edit->setText(QStringLiteral("Breve"));
        QCOMPARE(edit->toolTip(), QString());
    }

    void whatsAppFollowsEmailInTheTabOrder() {
        Editor editor;
        editor.get<QWidget>("btnEmail")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(editor.focused(), QStringLiteral("btnWhatsApp"));
        press(Qt::Key_Tab);
        QCOMPARE(editor.focused(), QStringLiteral("chkOttemperata"));
        press(Qt::Key_Backtab);
        press(Qt::Key_Backtab);
        QCOMPARE(editor.focused(), QStringLiteral("btnEmail"));
    }

    // Ctrl+S from the notes: after the saved message, the notes have the keyboard again; a field left
    // empty still gets it instead.
    void theKeyboardComesBackAfterASave() {
        Editor editor;
        editor.fillRequired();
        editor.focus("txtNote");
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(editor.boxes(),
                 QStringList{QString::fromUtf8("information|La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(editor.focused(), QStringLiteral("txtNote"));

        editor.setText("txtCel", QString());
        editor.focus("txtNote");
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(editor.boxes().size(), 1);
        QCOMPARE(editor.focused(), QStringLiteral("txtCel"));
    }
};

QTEST_MAIN(LooksAndKeys)
#include "LooksAndKeys.moc"
