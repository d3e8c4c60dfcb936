// A file name the user typed, refused with its reason (see the header).
#include "platform/NameCheck.h"

#include "platform/Dialogs.h"
#include "system/FileNames.h"

#include <QFileInfo>

namespace NameCheck {
bool refused(QWidget* owner, const QString& path) {
    const QString refusal = Sys::nameRefusal(QFileInfo(path).fileName());
    if (refusal.isEmpty())
        return false;
    Dialogs::warning(owner, refusal);
    return true;
}
} // namespace NameCheck
