// The question when a section was saved on another computer after this window read it.
#pragma once
#include "editor/SaveGuard.h"
#include "service/Settings.h"

#include <QStringList>

class QWidget;

// A section of the settings that another copy of the program saved after this window read it.
namespace SettingsChanged {
// What differs in the section, "what: theirs → yours", in the window's order; a long list ends with
// how many more there are.
QStringList differences(Settings::Section section, const Settings::All& theirs, const Settings::All& yours);
// Asks what to do: Sovrascrivi, Ricarica la loro or Annulla (the default).
SaveGuard::StaleChoice ask(QWidget* parent, Settings::Section section, const Settings::All& theirs,
                           const Settings::All& yours);
} // namespace SettingsChanged
