// The desktop on Linux: the home folder tells one user from another, xdg-open opens things.
#include "system/Desktop.h"

#include <QDir>
#include <QProcess>

namespace Sys {

QString loginKey() {
    return QDir::homePath();
}

void openWithDesktop(const QString& target) {
    // Started detached with an argument list: the target is one argument, never shell text. Its
    // output goes nowhere.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({target});
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    opener.startDetached();
}

} // namespace Sys
