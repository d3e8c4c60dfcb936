// The pieces of the windows' look every window uses the same way.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QAbstractScrollArea;
class QPushButton;
class QWidget;

// The pieces of the windows' look that every window uses the same way.
namespace Look {

// The light grey the export and maintenance windows are filled with.
void fillLightGrey(QWidget* window);

// Steel blue, the top of most windows' background.
inline QColor steelBlue() {
    return QColor(0x46, 0x82, 0xB4);
}

// A font by its design name and size in pixels (the design's units), with a hint that keeps the
// kind of face where the named family is missing (a fixed pitch stays fixed).
QFont font(const QString& family, int pixelSize, bool bold = false, QFont::StyleHint hint = QFont::SansSerif);

// Fills the widget with a vertical gradient; call from its paintEvent.
void paintVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom);

// The house's push button: navy text on a white to pale-blue gradient, rounded, with hover, pressed
// and keyboard-focus states and a hand cursor; disabled, it is flat grey with grey text. The font stays
// the window's own.
void styleButton(QPushButton* button);

// A list that has the keyboard says so with a navy frame, whatever its lines show; without it, a thin
// pale-blue one. Call after any style sheet of the list's own: the rules are added to it.
void markFocus(QAbstractScrollArea* list);

} // namespace Look
