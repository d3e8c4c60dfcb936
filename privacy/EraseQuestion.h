// The question before erasing cards of which some are still to come.
#pragma once
#include "customers/PersonalData.h"

#include <QDate>
#include <QString>

#include <vector>

// What the personal-data window says before erasing cards of which some are still to come.
namespace EraseQuestion {

// The listed cards still to come (PersonalData::isUpcoming).
std::vector<PersonalData::Listed> upcoming(const std::vector<PersonalData::Listed>& listed, QDate today);

// The line that says so, or empty when none is: "3 di queste prenotazioni devono ancora arrivare
// (la prossima: stasera alle 20:00, 14 persone)."
QString upcomingNote(const std::vector<PersonalData::Listed>& listed, QDate today);

// When a booking arrives, told from today: "stasera alle 20:00", "oggi alle 13:00", "domani alle
// 20:00", "il 19/12/2026 alle 20:00" (without the hour when the card has none).
QString when(const TScheda& card, QDate today);

} // namespace EraseQuestion
