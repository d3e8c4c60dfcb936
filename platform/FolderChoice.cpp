// The program's folder dialog.
#include "platform/FolderChoice.h"

#include <QFileDialog>

#include <optional>

namespace {
// Optional because an empty string is itself an answer, the cancelled dialog. choose() resets it,
// so a queued answer serves one call; queuing again before that replaces it.
std::optional<QString> g_next;
}

namespace FolderChoice {

QString choose(QWidget* parent, const QString& caption) {
    if (g_next) {
        const QString answer = *g_next;
        g_next.reset();
        return answer;
    }
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

void setNextAnswer(const QString& folder) {
    g_next = folder;
}

bool hasPending() {
    return g_next.has_value();
}

} // namespace FolderChoice
