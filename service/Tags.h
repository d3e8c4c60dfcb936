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

// A tag as a card shows it: its name in the list's spelling and its colour. A name the list no longer
// has is shown grey and left off the printed sheets (the owner took it away).
struct Chip {
    QString name;
    QString colour;
    friend bool operator==(const Chip&, const Chip&) = default;
};
inline constexpr const char* NotListedColour = "#808080";
// The chips of these names (tidy, in order); forPrint: only the tags the list prints.
std::vector<Chip> chips(const std::vector<Settings::Tag>& tags, const QStringList& names, bool forPrint = false);
// "compleanno, celiaco": the chips as words, for the printed sheets and screen readers.
QString words(const std::vector<Chip>& chips);

// The first problem of the list, or none.
std::optional<Settings::Problem> check(const std::vector<Settings::Tag>& tags);

} // namespace Tags
