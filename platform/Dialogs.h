// Every message box of the program.
#pragma once
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box of the program goes through here. Tests switch to scripted mode, queue the
// answers and read back each box that was shown, so no test waits on a real modal box.
namespace Dialogs {

enum class Kind { Warning, Information, Error, Confirmation, Plain };

enum Button { NoButton = 0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
Q_DECLARE_FLAGS(Buttons, Button)

struct Shown {
    Kind kind;
    QString text;
    Buttons buttons;
    Button defaultButton = NoButton; // the one Enter presses
    QStringList captions = {};       // the buttons' own words, for a box asked through ask()
};

// Shows a modal box and returns the button pressed (closing the box counts as Cancel, or No, or Ok,
// whichever it offers, in that order). The control that had the keyboard before the box has it again
// after. Enter presses Ok, or Yes, or No, or Cancel, whichever it offers first, unless defaultButton
// names another: No where Yes would destroy or duplicate something. A scripted box with no answer
// queued still returns the usual first button.
Button show(QWidget* parent, Kind kind, const QString& text, Buttons buttons, Button defaultButton = NoButton);

// A question whose answers need words of their own: each answer keeps a button of the usual set
// (which tests queue as ever) under its own caption, in the order given. Enter gives byDefault and Esc
// or closing the box onEscape, so the safe answer is chosen explicitly.
struct Answer {
    Button button;
    QString caption;
};
Button ask(QWidget* parent, Kind kind, const QString& text, const QList<Answer>& answers, Button byDefault,
           Button onEscape);

// The boxes the program uses most.
inline void warning(QWidget* p, const QString& t) {
    show(p, Kind::Warning, t, Buttons(Ok) | Cancel);
}
inline void information(QWidget* p, const QString& t) {
    show(p, Kind::Information, t, Buttons(Ok) | Cancel);
}
inline void error(QWidget* p, const QString& t) {
    show(p, Kind::Error, t, Buttons(Ok) | Cancel);
}
inline void plain(QWidget* p, const QString& t) {
    show(p, Kind::Plain, t, Ok);
}

// The box every editor command shows when the archive cannot be used.
QString archiveErrorText();

// --- for tests ---
void setScripted(bool scripted);
void queueAnswer(Button answer); // the next scripted box returns this
QList<Shown> shown();            // every box shown since the last clearShown()
void clearShown();

} // namespace Dialogs

Q_DECLARE_OPERATORS_FOR_FLAGS(Dialogs::Buttons)
