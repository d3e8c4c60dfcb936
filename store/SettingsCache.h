#pragma once
#include "service/Settings.h"

#include <QString>

#include <memory>

// The restaurant's settings as the editor's checks use them, read once and kept: opening the store
// checks the whole file, which is too slow for every save or keystroke. They are read again when
// the store file changes (another copy of the program saved it, or anything else wrote there),
// when the settings are saved here, or for another data folder.
namespace SettingsCache {
// What the folder's checks go by (Settings::inForce: only the sections the owner has saved speak);
// with no store yet, the reading of nothing saved. Nothing when the store cannot be read (then it is
// tried again at the next call, as a store held by another copy may be free by then).
std::shared_ptr<const Settings::All> current(const QString& folder, int busyTimeoutMs = 1000);
// The next call reads the store again.
void forget();
} // namespace SettingsCache
