#pragma once
#include "service/Settings.h"
#include "store/Connection.h"

// The settings sections of the tags, the events and the messages in each language, as the store keeps
// them: SettingsStore reads and writes every section, these three through here.
namespace OccasionSettings {

// Whether the section is one of these three.
bool owns(Settings::Section section);
// Writes the section whole (inside the caller's transaction). Throws StoreError.
void write(Sql::Database& db, Settings::Section section, const Settings::All& settings);
// Reads the section as saved into settings. Throws StoreError.
void read(Sql::Database& db, Settings::Section section, Settings::All& settings);
// The section as it is before it was ever saved.
void setDefault(Settings::Section section, Settings::All& settings);

} // namespace OccasionSettings
