// The startup screen's bottom strip: a command whose words wrap onto the strip's second line.
#include "app/StripNotice.h"

#include <QPainter>

WrappingCommand::WrappingCommand(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Kept in the palette's ButtonText, the role paintEvent() draws with.
void WrappingCommand::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

// This update() is QWidget's repaint. It isn't virtual, so LateNotice's own update() is not run
// from here.
void WrappingCommand::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

// QPushButton's painting is not called, so only the words are drawn.
void WrappingCommand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont f = font();
    f.setUnderline(hasFocus());
    painter.setFont(f);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), int(m_alignment) | Qt::TextWordWrap, text());
}
