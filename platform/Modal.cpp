// Every modal window of the program is run through here.
#include "platform/Modal.h"

#include <QDialog>
#include <QQueue>

namespace {
QQueue<Modal::Handler> g_handlers;
}

namespace Modal {

int exec(QDialog* dialog) {
    if (g_handlers.isEmpty())
        return dialog->exec();
    // Taken off the queue before it runs, so a nested exec gets the next handler.
    Handler handler = g_handlers.dequeue();
    dialog->setModal(true);
    dialog->show();
    handler(dialog);
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result();
}

void onNext(Handler handler) { g_handlers.enqueue(std::move(handler)); }
bool hasPending() { return !g_handlers.isEmpty(); }
void clear() { g_handlers.clear(); }

} // namespace Modal
