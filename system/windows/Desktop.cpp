// The desktop on Windows: the user's folder and the login session, and the shell's "open".
#include "system/Desktop.h"
#include "system/windows/Native.h"

#include <QDir>
#include <QRegularExpression>

#include <shellapi.h>

namespace Sys {

QString loginKey() {
    // Windows names its local sockets (named pipes) for the whole computer, every login's alike.
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        session = 0;
    return QDir::homePath() + QStringLiteral("|session %1").arg(session);
}

void openWithDesktop(const QString& target) {
    // An address has a scheme of two letters or more before its colon; "C:" is a drive.
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const std::wstring what =
        address.match(target).hasMatch() ? target.toStdWString() : Native::wide(target);
    ShellExecuteW(nullptr, L"open", what.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace Sys
