#pragma once
#include "service/Settings.h"

#include <QByteArray>
#include <QString>

// The settings as one JSON file, to carry them to a second computer or over a reinstall. Reading
// takes a file whole or not at all: one that is not Mensoria's settings, is damaged or holds a
// setting that breaks a rule gives the reason and no settings.
namespace SettingsJson {

inline constexpr const char* Format = "Mensoria - impostazioni";
inline constexpr int Version = 1;

QByteArray write(const Settings::All& settings);

struct Read {
    bool ok = false;
    Settings::All settings;
    QString problem; // Italian, for the user, when not ok
};
Read read(const QByteArray& bytes);

// The same with the file: writing goes to a temporary name first and is renamed into place.
QString writeFile(const QString& path, const Settings::All& settings); // empty on success
Read readFile(const QString& path);

} // namespace SettingsJson
