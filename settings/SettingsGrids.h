// The settings window's lists and grids, filled and read back.
#pragma once
#include "service/Settings.h"

#include <optional>

class QListWidget;
class QTableWidget;

// The settings window's lists and grids, filled from the settings and read back. Reading takes the
// cells as typed: a cell that is not a number, an hour or a date where one is wanted gives a
// Problem at that cell, as the rules of Settings do for the values.
namespace SettingsGrids {

namespace Column {
enum Tables { TableName, TableRoom, SeatsMin, SeatsMax, Joinable, InUse, TableColumns };
enum Meals { MealName, Starts, Ends, FirstDay, ArrivalsPer15 = FirstDay + 7, MealColumns };
enum Closures { First, Last, Note, ClosureColumns };
enum Durations { FromPersons, ToPersons, Minutes, DurationColumns };
} // namespace Column

void fillRooms(QListWidget* list, const QStringList& rooms);
QStringList readRooms(const QListWidget* list);

void fillTables(QTableWidget* grid, const std::vector<Settings::Table>& tables);
void appendTable(QTableWidget* grid, const Settings::Table& table, bool seatsBlank = false);
std::optional<Settings::Problem> readTables(const QTableWidget* grid, std::vector<Settings::Table>& tables);

void fillMeals(QTableWidget* grid, const std::vector<Settings::Meal>& meals);
void appendMeal(QTableWidget* grid, const Settings::Meal& meal);
std::optional<Settings::Problem> readMeals(const QTableWidget* grid, std::vector<Settings::Meal>& meals);

void fillClosures(QTableWidget* grid, const std::vector<Settings::Closure>& closures);
void appendClosure(QTableWidget* grid, const Settings::Closure& closure);
std::optional<Settings::Problem> readClosures(const QTableWidget* grid, std::vector<Settings::Closure>& closures);

void fillDurations(QTableWidget* grid, const std::vector<Settings::Duration>& durations);
void appendDuration(QTableWidget* grid, const Settings::Duration& duration);
std::optional<Settings::Problem> readDurations(const QTableWidget* grid, std::vector<Settings::Duration>& durations);
// The "A persone" column follows the "Da persone" of the next row.
void updateDurationEnds(QTableWidget* grid);

// An hour ("19:30", "19.30", "1930", "19") and a date ("14/02/2026", "14/2/26") as the grids read them.
std::optional<int> typedMinutes(const QString& text);
QDate typedDate(const QString& text);

// The cell a problem points at (-1, -1 when it has none in that grid).
std::pair<int, int> cellOf(const Settings::Problem& problem);

} // namespace SettingsGrids
