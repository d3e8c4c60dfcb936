#include "help/HelpLook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace HelpLook {

QFont font(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void paintGradient(QWidget* window, const QColor& top, const QColor& bottom) {
    QPainter painter(window);
    QLinearGradient gradient(0, 0, 0, window->height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(window->rect(), gradient);
}

void styleCloseButton(QWidget* button) {
    button->setFont(font(QStringLiteral("Verdana"), 12));
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace HelpLook
