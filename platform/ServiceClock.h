// The time of day the service's windows go by.
#pragma once
#include <QDateTime>
#include <QTime>

// What time it is for the windows that follow the service (the plan's line of the time, the late
// bookings, a pause that ends by itself): today (AppEnv::today) at the clock's time, unless a time is
// set here (tests and the guide's pictures fix it).
namespace ServiceClock {
QDateTime now();
int minute(); // minutes from midnight
void setTime(QTime time); // an invalid time gives the clock back
} // namespace ServiceClock
