#pragma once
#include "service/DepositRules.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The "Caparre" section as JSON: the settings file's "caparre" object, and the form the store keeps
// the section in.
namespace DepositsJson {

QJsonObject write(const Deposits::Rules& rules);
// None when the value is not as write() makes it (a damaged or foreign file). Its rules are not
// checked here: Settings::check does that.
std::optional<Deposits::Rules> read(const QJsonValue& value);

} // namespace DepositsJson
