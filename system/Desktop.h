#pragma once
// The user's desktop: which login a program runs in, and handing files and addresses to the programs
// the desktop has for them.
#include <QString>

namespace Sys {

// The same text for every program one user starts in one login, another for another user or another
// login of the same user on this computer (Windows's sessions: a terminal server's users, or one user
// signed in twice); short enough to name a socket with after hashing.
QString loginKey();

// Hands a file's path or an address (mailto:, https:, tel: …) to the desktop's program for it, with
// the target as one argument, never through a shell; returns at once, and whether the desktop
// manages is its own business. POSIX: xdg-open; Windows: the shell's "open".
void openWithDesktop(const QString& target);

} // namespace Sys
