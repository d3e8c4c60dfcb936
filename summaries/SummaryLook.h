// The look the summary windows and the search share.
#pragma once
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// What the summary windows and the search window share in their look, in the editor's colours: a
// steel-blue background fading to white, a dark heading band, pale panels behind the working areas.
namespace SummaryLook {

// A font by its design name and size in pixels (the design's units), with a hint that keeps the kind
// of face where the named family is missing.
QFont font(const QString& family, int pixelSize, bool bold = false);

// The window's background: steel blue at the top fading to white.
void paintBackground(QWidget* window);

// The heading: a dark translucent band with the window's title in white.
void styleHeading(QFrame* band, QLabel* title);
// A rounded panel with a white-to-pale-blue gradient, behind a row of controls or a list.
void stylePanel(QFrame* panel);
// A command button: Verdana bold, hand cursor, a gradient that darkens under the mouse.
void styleButton(QPushButton* button);
// An explanatory line: Verdana 12 in navy (or in the colour given).
void styleText(QLabel* label, const QString& colour = QStringLiteral("#1b365d"), bool bold = false);
// A one-line edit of the search texts: Verdana 12 bold.
void styleEdit(QWidget* edit);

} // namespace SummaryLook
