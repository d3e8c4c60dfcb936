#pragma once
#include "service/Occasions.h"
#include "service/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The tags' rules: the list the owner keeps (Etichette) and how a name given to a card or a customer
// is found in it.
namespace Tags {

// A tag's name is short enough for a chip.
inline constexpr int LongestName = 30;

// The tag with this name (trimmed, any letter case); none when the list has no such tag.
const Settings::Tag* find(const std::vector<Settings::Tag>& tags, QStringView name);
// "#rrggbb"
bool isColour(QStringView text);
// The names given, each once, trimmed and in the list's spelling where the list has them, in the order
// given; blank names left out.
QStringList tidy(const std::vector<Settings::Tag>& tags, const QStringList& names);

// The first problem of the list, or none.
std::optional<Settings::Problem> check(const std::vector<Settings::Tag>& tags);

} // namespace Tags
