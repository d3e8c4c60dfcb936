#include "platform/Look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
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

void styleButton(QPushButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #1b365d; border: 1px solid #6f9cc4; border-radius: 8px; padding: 4px 10px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d3e3f1); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #b9d2ea); }"
        "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #b9d2ea, stop:1 #ffffff); }"
        "QPushButton:focus { border: 2px solid #1f4e79; }"));
}

} // namespace Look
