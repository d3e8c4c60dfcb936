// The look the help, information and credits windows share.
#pragma once
#include <QColor>
#include <QFont>

class QPushButton;
class QWidget;

// What the help, information and credits windows share in their look.
namespace HelpLook {

// A font by its design name and size in pixels; the hint keeps the kind of face where the named
// family is missing (the Windows families fall back to the nearest installed ones).
QFont font(const QString& family, int pixelSize, bool bold = false);

// Fills the whole window with a vertical gradient from top to bottom.
void paintGradient(QWidget* window, const QColor& top, const QColor& bottom);

// The button "Chiudi" of the three windows: "Verdana" 12, in the house's button style; Esc presses it.
void styleCloseButton(QPushButton* button);

} // namespace HelpLook
