#pragma once
#include "service/Settings.h"

#include <QString>

#include <optional>

class Store;

// The restaurant's settings in the store. A section never saved reads as the defaults; a section is
// written whole in one transaction, so a reader (or a crash) sees the old section or the new one.
namespace SettingsStore {

// saved, when given, is told which sections the owner has saved.
Settings::All load(Store& store, Settings::Saved* saved = nullptr);
// What the checks go by (Settings::inForce of what load reads). Throws StoreError.
Settings::All inForce(Store& store);
// Throws StoreError when the store cannot be written; nothing of the section changes then.
void save(Store& store, Settings::Section section, const Settings::All& settings);
// The same, only while the store's copy of the section is still the one in `loaded` (what the window
// showed): another copy of the program may have saved it meanwhile. Compared and written under the
// store's write lock. When it differs nothing is written and the settings as they are now are returned.
std::optional<Settings::All> saveIfUnchanged(Store& store, Settings::Section section, const Settings::All& settings,
                                             const Settings::All& loaded);
bool sameSection(const Settings::All& a, const Settings::All& b, Settings::Section section);
// Every section at once (an import), all or nothing.
void saveAll(Store& store, const Settings::All& settings);

// For the windows: the settings of the data folder and what, if anything, is wrong with the store.
struct Loaded {
    Settings::All settings = Settings::defaults();
    Settings::Saved saved{}; // the sections the owner has saved
    QString problem;         // empty when the store is well (or simply not made yet)
    bool canSave = true;
    Settings::All inForce() const { return Settings::inForce(settings, saved); }
};
// busyTimeoutMs: how long to wait for another copy of the program that is saving (the startup
// screen waits briefly: a file held longer is told as busy and the screen goes on).
Loaded loadFrom(const QString& dataFolder, int busyTimeoutMs = 3000);
// Saves one section (or all with saveAll); returns empty on success or the sentence for the user.
QString saveTo(const QString& dataFolder, Settings::Section section, const Settings::All& settings);
struct Guarded {
    QString failure;                     // as saveTo's
    std::optional<Settings::All> theirs; // changed elsewhere: the settings now, nothing written
};
Guarded saveToIfUnchanged(const QString& dataFolder, Settings::Section section, const Settings::All& settings,
                          const Settings::All& loaded);
QString saveAllTo(const QString& dataFolder, const Settings::All& settings);

} // namespace SettingsStore
