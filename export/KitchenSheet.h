// The kitchen's sheet "Foglio cucina".
#pragma once
// The kitchen's sheet "Foglio cucina": what a day's service asks of the kitchen, on A4 portrait through
// the report engine. For each event of the day (Serata) its covers and, course by course, how many of
// each choice the bookings noted, with the covers nobody has chosen for yet; for each meal of the day
// outside the events its covers and what the bookings wrote under "Menu prenotato", counted by covers;
// then the customers' allergies and intolerances with the time and party they come with. Cancelled and
// no-show bookings count in nothing.
#include "platform/report/Template.h"
#include "service/Settings.h"

#include <QDate>

#include <memory>

class QWidget;

namespace KitchenSheet {

// "Foglio cucina — lunedì 14 febbraio 2022"
QString title(QDate date);

// The sheet of the day from the archive and the store in the data folder, prepared. Throws
// ArchiveError when the archive cannot be read.
std::unique_ptr<Report::Template> make(QDate date, const Settings::All& settings);

// The command: reads the day and shows the sheet in the preview, from which it is printed (print
// dialog, PDF output included); an archive that cannot be read is told.
void show(QWidget* owner, QDate date);

// The sheet the last command prepared (for tests), nullptr before the first.
const Report::Template* lastReport();

} // namespace KitchenSheet
