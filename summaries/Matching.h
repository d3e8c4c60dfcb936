// The text tests of find-next and of the search.
#pragma once
#include <QString>
#include <QStringView>

// The text tests of the find-next and of the search: letter case is folded for A–Z only, so an
// accented capital such as È stays apart from è.
namespace Matching {

// The text with the letters A–Z turned into a–z and every other character unchanged.
QString lowerAZ(QStringView text);

// True when needle (already lowered by lowerAZ) occurs as one piece in text lowered the same way.
// An empty needle occurs nowhere.
bool containsLowered(QStringView text, QStringView needle);

} // namespace Matching
