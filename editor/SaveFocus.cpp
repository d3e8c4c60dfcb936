// The keyboard's way out of the field being edited and back again around a save.
#include "editor/SaveFocus.h"

#include "editor/FieldRules.h"

SaveFocus::SaveFocus(QWidget* window, QWidget* park, FieldRules* rules) : m_window(window), m_park(park) {
    QWidget* left = window->focusWidget();
    park->setFocus(Qt::OtherFocusReason);
    if (!window->isActiveWindow() && left && left != park)
        rules->leaveField(left);
    m_left = left;
}

SaveFocus::~SaveFocus() {
    if (m_window->focusWidget() == m_park && m_left && m_left != m_park && m_left->isVisible())
        m_left->setFocus(Qt::ActiveWindowFocusReason);
}
