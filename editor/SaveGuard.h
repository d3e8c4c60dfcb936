#pragma once
#include "archive/TScheda.h"

class QWidget;

// The question a save asks before it writes: double bookings, and with the restaurant's settings
// its limits, seats and closures (see ConflictCheck).
namespace SaveGuard {
// The card as it is about to be written, and the position it is rewritten to (0 for a new card).
// True when the save may go on: there is no conflict, the user answered Yes, or the archive could
// not be read for the check (the save then meets the same failure and reports it as ever).
bool mayWrite(QWidget* parent, const TScheda& card, int ownPosition);
} // namespace SaveGuard
