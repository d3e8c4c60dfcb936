// The program's window frames.
#include "platform/Form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

namespace Form {

void setupMainFrame(QWidget* window) {
    window->setFixedSize(window->size());
    // Qt hides a visible window when its flags change, so this belongs before the first show, and
    // after the design has set the size that is fixed above.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOnOwner(QWidget* window) {
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // A hidden owner gives the user no place to look at, so the screen's centre serves instead.
    if (!owner || !owner->isVisible()) {
        centreOnScreen(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    window->move(frame.topLeft());
}

} // namespace Form

ModalForm::ModalForm(QWidget* owner, Placement placement) : QDialog(owner), m_placement(placement) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ModalForm::fixFrame() {
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}

void ModalForm::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Placing the window only on the program's own show leaves it where the user moved it.
    if (!event->spontaneous()) {
        if (m_placement == Placement::Owner)
            Form::centreOnOwner(this);
        else
            Form::centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void ModalForm::keyPressEvent(QKeyEvent* event) {
    // QDialog would call reject() on Escape. Accepting the key also stops it from passing on to
    // the parent widget.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
