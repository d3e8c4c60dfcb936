// Files and addresses handed to the desktop's own programs.
#pragma once
#include <QString>

#include <functional>

// Hands a file path or an address (mailto:, https:, tel:) to the desktop's registered program.
// Never through a shell, never waiting, never reporting: what happens next is the desktop's business.
namespace TMisc {
void Open(const QString& target);

// --- for tests: replace the desktop opener (an empty function restores it); the replacement is
// given the target exactly as the caller passed it, quotes included ---
using Opener = std::function<void(const QString& target)>;
void setOpener(Opener opener);
} // namespace TMisc
