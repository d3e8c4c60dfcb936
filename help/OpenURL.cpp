// Files and addresses handed to the desktop's own programs.
#include "help/OpenURL.h"

#include "system/Desktop.h"

namespace {
TMisc::Opener g_opener;

// A path may arrive wrapped in double quotes (so that blanks in it survive); the desktop opener
// wants the bare path.
QString unquoted(const QString& target) {
    if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
        return target.mid(1, target.size() - 2);
    return target;
}
} // namespace

namespace TMisc {

void Open(const QString& target) {
    if (g_opener) {
        g_opener(target);
        return;
    }
    // The system's own way: xdg-open on Linux, the shell on Windows (system/).
    Sys::openWithDesktop(unquoted(target));
}

void setOpener(Opener opener) { g_opener = std::move(opener); }

} // namespace TMisc
