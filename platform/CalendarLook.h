// The one look of the program's month calendars.
#pragma once
#include <QFont>

class QCalendarWidget;

// The one look of the program's month calendars (the startup screen's and the date dialog's): Italian
// names, weeks from Monday, no week numbers, a steel-blue navigation bar with plain arrows, the
// weekend in red, a navy frame round the days while they have the keyboard.
namespace CalendarLook {
void apply(QCalendarWidget* calendar, const QFont& days);
}
