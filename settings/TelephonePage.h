// The settings window's Telefono tab: where calls come from and how long they are kept.
#pragma once
#include "service/Settings.h"

#include <functional>

namespace Ui {
class TfrmImpostazioni;
}

namespace TelephonePage {
// Captions, names and the monitor's state; changed is called on every edit.
void setUp(Ui::TfrmImpostazioni* ui, const std::function<void()>& changed);
void show(Ui::TfrmImpostazioni* ui, const Settings::Telephone& telephone);
Settings::Telephone read(const Ui::TfrmImpostazioni* ui);
// The field a problem of the section is about takes the keyboard.
void focus(Ui::TfrmImpostazioni* ui, const QString& field);
// The monitor's state as it is now, under the fields.
void showState(Ui::TfrmImpostazioni* ui);
} // namespace TelephonePage
