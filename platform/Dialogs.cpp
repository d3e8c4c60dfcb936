// Every message box of the program.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>

namespace {
bool g_scripted = false;
QQueue<Dialogs::Button> g_answers;
QList<Dialogs::Shown> g_shown;

Dialogs::Button defaultAnswer(Dialogs::Buttons buttons) {
    for (Dialogs::Button b : {Dialogs::Ok, Dialogs::Yes, Dialogs::No, Dialogs::Cancel})
        if (buttons & b)
            return b;
    return Dialogs::NoButton;
}

// Yes is not in this list, so closing a box never counts as Yes: Yes with No gives No, Ok with
// Cancel gives Cancel, and Yes alone gives NoButton.
Dialogs::Button escapeAnswer(Dialogs::Buttons buttons) {
    for (Dialogs::Button b : {Dialogs::Cancel, Dialogs::No, Dialogs::Ok})
        if (buttons & b)
            return b;
    return Dialogs::NoButton;
}

QString titleOf(Dialogs::Kind kind) {
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QStringLiteral("Attenzione");
    case Dialogs::Kind::Information:
        return QStringLiteral("Informazione");
    case Dialogs::Kind::Error:
        return QStringLiteral("Errore");
    case Dialogs::Kind::Confirmation:
        return QStringLiteral("Conferma");
    case Dialogs::Kind::Plain:
        break;
    }
    return QStringLiteral("Mensoria");
}

QMessageBox::Icon iconOf(Dialogs::Kind kind) {
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Information:
        return QMessageBox::Information;
    case Dialogs::Kind::Error:
        return QMessageBox::Critical;
    case Dialogs::Kind::Confirmation:
        return QMessageBox::Question;
    case Dialogs::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// A list of lines (one line a break, no blank line between them): each line its own paragraph,
// its continuation indented under it, so that a line the box wraps never reads as the next one.
void layOutLines(QMessageBox& box, const QString& display) {
    // A single line, or a text with blank lines between its paragraphs, stays as the box was given
    // it; only an unbroken list becomes HTML.
    if (!display.contains(QLatin1Char('\n')) || display.contains(QLatin1String("\n\n")))
        return;
    QString html;
    // Each line is escaped because the box reads rich text from here on, and a < or & in it would
    // be taken as markup.
    for (const QString& line : display.split(QLatin1Char('\n')))
        html += QStringLiteral("<p style=\"margin: 0 0 3px 1.5em; text-indent: -1.5em; white-space: pre-wrap;\">") +
                line.toHtmlEscaped() + QStringLiteral("</p>");
    box.setTextFormat(Qt::RichText);
    box.setText(html);
}

// The box takes the keyboard; when it closes, the control that had it gets it back (a window
// coming back to the front does not always give it to that control). The reason is the window's
// activation, so no field takes this for the user leaving or entering it.
void execKeepingFocus(QMessageBox& box) {
    // A QPointer, because the control may be destroyed while exec() runs its event loop; it then
    // reads as null and the focus is left alone.
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    box.exec();
    if (hadFocus && hadFocus->isVisible() && hadFocus->isEnabled()) {
        if (QApplication::activeWindow() != hadFocus->window())
            hadFocus->window()->activateWindow();
        hadFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
}
} // namespace

namespace Dialogs {

Button show(QWidget* parent, Kind kind, const QString& text, Buttons buttons, Button defaultButton) {
    // A default that the box does not offer falls back to the usual order. Ok with Cancel and no
    // default gives 0 in the test, so Enter presses Ok; Yes with No and a default of No keeps No.
    const Button enter = (buttons & defaultButton) ? defaultButton : defaultAnswer(buttons);
    g_shown.append({kind, text, buttons, enter});
    if (g_scripted)
        return g_answers.isEmpty() ? defaultAnswer(buttons) : g_answers.dequeue();

    // The texts separate paragraphs with LF CR pairs; a Qt label wants the LF alone.
    QString display = text;
    // This must come before layOutLines(), which looks for two LFs in a row: the LF CR LF CR of
    // archiveErrorText() becomes LF LF here and is then recognised as a paragraph break.
    display.remove(QLatin1Char('\r'));
    QMessageBox box(iconOf(kind), titleOf(kind), display, QMessageBox::NoButton, parent);
    layOutLines(box, display);
    struct Choice {
        Button button;
        const char* caption;
        QMessageBox::ButtonRole role;
    };
    const Choice choices[] = {{Yes, "Sì", QMessageBox::YesRole},
                              {No, "No", QMessageBox::NoRole},
                              {Ok, "OK", QMessageBox::AcceptRole},
                              {Cancel, "Annulla", QMessageBox::RejectRole}};
    QHash<QAbstractButton*, Button> answerOf;
    for (const Choice& c : choices) {
        if (!(buttons & c.button))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf8(c.caption), c.role);
        answerOf.insert(b, c.button);
        if (c.button == enter)
            box.setDefaultButton(b);
        if (c.button == escapeAnswer(buttons))
            box.setEscapeButton(b);
    }
    execKeepingFocus(box);
    // A clicked button that is not in the map, or none at all, counts as the escape answer.
    return answerOf.value(box.clickedButton(), escapeAnswer(buttons));
}

Button ask(QWidget* parent, Kind kind, const QString& text, const QList<Answer>& answers, Button byDefault,
           Button onEscape) {
    Buttons buttons;
    QStringList captions;
    for (const Answer& a : answers) {
        buttons |= a.button;
        captions << a.caption;
    }
    g_shown.append({kind, text, buttons, byDefault, captions});
    // Unlike show(), a scripted question with no answer queued gives byDefault, the answer Enter
    // would give.
    if (g_scripted)
        return g_answers.isEmpty() ? byDefault : g_answers.dequeue();

    QString display = text;
    display.remove(QLatin1Char('\r'));
    QMessageBox box(iconOf(kind), titleOf(kind), display, QMessageBox::NoButton, parent);
    layOutLines(box, display);
    QHash<QAbstractButton*, Button> answerOf;
    for (const Answer& a : answers) {
        // Qt arranges the buttons of a box by role, so the answers other than onEscape share one
        // role.
        QPushButton* b =
            box.addButton(a.caption, a.button == onEscape ? QMessageBox::RejectRole : QMessageBox::ActionRole);
        answerOf.insert(b, a.button);
        if (a.button == byDefault)
            box.setDefaultButton(b);
        if (a.button == onEscape)
            box.setEscapeButton(b);
    }
    execKeepingFocus(box);
    return answerOf.value(box.clickedButton(), onEscape);
}

QString archiveErrorText() {
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                          "programma.");
}

void setScripted(bool scripted) {
    // Switching either way drops the queued answers, so they must be queued after this call. The
    // record of shown boxes stays until clearShown().
    g_scripted = scripted;
    g_answers.clear();
}
void queueAnswer(Button answer) {
    g_answers.enqueue(answer);
}
QList<Shown> shown() {
    return g_shown;
}
void clearShown() {
    g_shown.clear();
}

} // namespace Dialogs
