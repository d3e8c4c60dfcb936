#include "platform/Look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace Look {

QFont font(const QString& family, int pixelSize, bool bold, QFont::StyleHint hint) {
    QFont f(family);
    f.setStyleHint(hint);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void paintVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom) {
    QPainter painter(widget);
    QLinearGradient gradient(0, 0, 0, widget->height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(widget->rect(), gradient);
}

} // namespace Look
