// Files and addresses handed to the desktop's own programs.
#include "help/OpenURL.h"

#include <QProcess>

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
    // Started detached with an argument list: the target is one argument, never shell text. Its
    // output goes nowhere, and whether it succeeds is the desktop's business.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({unquoted(target)});
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.startDetached();
}

void setOpener(Opener opener) { g_opener = std::move(opener); }

} // namespace TMisc
