// The keyboard's way to every command: shortcuts and Tab order.
#pragma once
#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QWidget;
class ClickablePicture;

// The keyboard's way to every command.
//
// A shortcut belongs to the command's window and acts exactly as a click on the command: the same
// handler, with the same checks and boxes. It wins over the field that has the focus, so its keys
// never reach a field as typing (Ctrl+Home in a text field goes to the first card, not to the start
// of the text). Its keys are added to the command's tooltip and accessible description.
namespace Keyboard {

void bind(ClickablePicture* command, const QKeySequence& keys);
void bind(QAbstractButton* button, const QKeySequence& keys);

// Tab and Shift+Tab visit these widgets in this order.
void tabOrder(const QList<QWidget*>& widgets);

// The keys as the program writes them ("Ctrl+S", "F1", "Esc", "Ctrl+Pag giù").
QString keysText(const QKeySequence& keys);

} // namespace Keyboard
