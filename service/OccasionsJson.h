#pragma once
#include "service/Settings.h"

#include <QJsonObject>

// The tags, the events and the messages in each language in the settings file (SettingsJson). A file
// exported before they existed has none of their keys: each such section keeps its defaults.
namespace OccasionsJson {

void write(QJsonObject& root, const Settings::All& settings);
// Throws JsonFields::Damaged when one of the keys is there but not as written.
void read(const QJsonObject& root, Settings::All& settings);

} // namespace OccasionsJson
