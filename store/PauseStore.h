#pragma once
#include "service/BookingPause.h"
#include "store/Connection.h"

#include <QString>

// The pauses in taking bookings, in the store (one row a day and meal). Throws StoreError.
namespace PauseStore {
BookingPause::Pauses load(Sql::Database& db);
// Sets the pause of its day and meal in place of the one before; pauses of days before the day before
// it are forgotten.
void set(Sql::Database& db, const BookingPause::Pause& pause);
// Takes bookings again for that day and meal; false when there was no pause to resume.
bool resume(Sql::Database& db, QDate day, const QString& meal);

// The folder's pauses as the checks go by, read once for each change of the store: none without a
// store, or while it cannot be read (then every check is as without pauses).
BookingPause::Pauses current(const QString& folder);
} // namespace PauseStore
