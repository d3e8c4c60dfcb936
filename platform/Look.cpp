// The pieces of the windows' look every window uses the same way.
#include "platform/Look.h"

#include <QAbstractScrollArea>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace Look {

QFont font(const QString& family, int pixelSize, bool bold, QFont::StyleHint hint) {
    QFont f(family);
    f.setStyleHint(hint);
    // Pixels rather than points, so the size does not follow the screen's DPI setting.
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
    // Replaces any sheet the button had. The states weigh the same in a Qt style sheet, so the
    // later rule wins where several apply: a button pressed under the mouse takes the pressed
    // background, not the hover one.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #1b365d; border: 1px solid #6f9cc4; border-radius: 8px; padding: 4px 10px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d3e3f1); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #b9d2ea); }"
        "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #b9d2ea, stop:1 #ffffff); }"
        "QPushButton:focus { border: 2px solid #1f4e79; }"
        "QPushButton:disabled { color: #8a8f96; border: 1px solid #c3c7cc; background: #eceef0; }"));
}

void markFocus(QAbstractScrollArea* list) {
    // By name, so that the rules reach the list alone and not the lists and fields inside it; the
    // padding keeps the lines where they are when the frame thickens.
    const QString self = QString::fromLatin1(list->metaObject()->className()) + QLatin1Char('#') + list->objectName();
    // The object name must be set before this call, since the selector is built from it. Border
    // and padding add up to 2 pixels in both states: 1 + 1 without focus, 2 + 0 with it.
    list->setStyleSheet(list->styleSheet() + QStringLiteral(" %1 { border: 1px solid #9db7d1; padding: 1px; }"
                                                            " %1:focus { border: 2px solid #1f4e79; padding: 0px; }")
                                                 .arg(self));
}

void fillLightGrey(QWidget* window) {
    QPalette background = window->palette();
    background.setColor(QPalette::Window, QColor(0xEE, 0xED, 0xED));
    window->setPalette(background);
    // Without this a child widget would not paint its own Window colour.
    window->setAutoFillBackground(true);
}

} // namespace Look
