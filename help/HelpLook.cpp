// The look the help, information and credits windows share.
#include "help/HelpLook.h"

#include "platform/Keyboard.h"
#include "platform/Look.h"

#include <QPushButton>

namespace HelpLook {

QFont font(const QString& family, int pixelSize, bool bold) {
    return Look::font(family, pixelSize, bold);
}

void paintGradient(QWidget* window, const QColor& top, const QColor& bottom) {
    Look::paintVerticalGradient(window, top, bottom);
}

void styleCloseButton(QPushButton* button) {
    button->setFont(font(QStringLiteral("Verdana"), 12));
    Look::styleButton(button);
    Keyboard::bind(button, QKeySequence(Qt::Key_Escape)); // Esc closes the window as Chiudi does
}

} // namespace HelpLook
