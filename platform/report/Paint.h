// The report engine's measuring and drawing of prepared pages.
#pragma once
// Internal to the report engine: measuring and drawing prepared pages.
#include <QFont>

class QPainter;

namespace Report {
struct PreparedPage;

// A font's line spacing in report units (measured at 96 dots per inch, whatever the screen says).
double measuredLineSpacing(const QFont& font);
// The width of a text in that font, in report units (measured the same way).
double measuredWidth(const QFont& font, const QString& text);
// Draws a prepared page; the painter's device gives the resolution, its origin is the paper's corner.
void paintPreparedPage(QPainter& painter, const PreparedPage& page);
} // namespace Report
