// A clickable text, as links are drawn across the program.
#include "help/LinkText.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Draws a one-line link and turns mouse and keyboard input into signals. Mouse events go through
// the ClickTracker, which decides whether a release counts and whether it completes a click. The
// text is plain, so characters that look like markup are shown as they are.
LinkText::LinkText(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(14);
    f.setUnderline(true);
    setFont(f);
    setColor(normalColor());
}

QColor LinkText::color() const {
    return palette().color(QPalette::WindowText);
}

void LinkText::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void LinkText::mousePressEvent(QMouseEvent* event) {
    if (m_click.press(event))
        emit pressed();
}

void LinkText::mouseReleaseEvent(QMouseEvent* event) {
    const ClickTracker::Release r = m_click.release(this, event);
    if (r == ClickTracker::Release::Ignored)
        return;
    // The release is reported before the click, so a window has restored the link's colour by the
    // time its click handler runs.
    emit released();
    if (r == ClickTracker::Release::Clicked)
        emit clicked();
}

void LinkText::keyPressEvent(QKeyEvent* event) {
    if (ClickTracker::isActivationKey(event)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}
