// The press-release-click cycle of widgets that work like buttons.
#include "platform/ClickTracker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Pairs a left press with the next left release through m_down, so one tracker must receive both
// events. press accepts the event for every button but arms only on the left.
bool ClickTracker::press(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return false;
    m_down = true;
    return true;
}

ClickTracker::Release ClickTracker::release(const QWidget* widget, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_down)
        return Release::Ignored;
    m_down = false;
    // The position is relative to the widget that received the event, so that must be the widget
    // passed.
    return widget->rect().contains(event->position().toPoint()) ? Release::Clicked : Release::Released;
}

bool ClickTracker::isActivationKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
