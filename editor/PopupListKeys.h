#pragma once
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

// The keys of a drop-down list under a field (the customer names, the free tables), read by the
// field's event filter: while the list is open, Up and Down move the choice, Enter takes it and Esc
// closes the list, before any shortcut of the window; Enter with nothing chosen closes the list and
// stays the field's own. True when the event was the list's.
template <typename Move, typename Choose, typename Close>
bool popupListKey(QEvent* event, const QListWidget* list, Move move, Choose choose, Close close) {
    if (!list->isVisible() || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (event->type() == QEvent::ShortcutOverride) {
        if (key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down || enter) {
            event->accept();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        move(key == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (enter) {
        if (list->currentRow() >= 0) {
            choose(list->currentRow());
            return true;
        }
        close();
    }
    return false;
}
