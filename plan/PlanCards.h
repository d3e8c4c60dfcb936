// The cards of one day for the plan, with their positions.
#pragma once
#include "archive/TScheda.h"
#include "plan/PlanDay.h"
#include "service/DayIndex.h"
#include "service/Settings.h"
#include "store/Outcomes.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

// The cards of one day, with their positions, in archive order: every card whose date names that day
// as the calendar reads it. From the program's cards by date when they are ready and the archive is
// as they know it; else by one scan (and the cards by date are made again). Throws ArchiveError; a
// missing archive holds none.
namespace PlanCards {
std::vector<DayCard> of(const QString& folder, QDate date);
// A filed card with some fields typed anew (a booking dragged to another table or time), written as
// the editor's save writes it: its checks, its question, its guard against a card changed elsewhere;
// then kept in the cards by date and the store, and a place it left offered to those waiting. The
// position written, 0 when nothing was (written: the card as written). An archive that cannot be
// written is told.
// The restaurant as described; without a store (or with one that cannot be read) the defaults, and
// the day's windows then show the tables the cards name.
Settings::All settingsIn(const QString& folder);
// Arrived, no-show and cancelled from the store, by position; without one, none.
QHash<int, CardOutcome> outcomesOf(const QString& folder, const std::vector<DayCard>& cards);
// "Trattoria da Gino\nsabato 19 dicembre 2026 — 23 prenotazioni, 77 coperti", then trouble.
QString dayTitle(const Settings::All& settings, QDate date, const PlanDay::Layout& layout, const QString& trouble);
// The booking's card as the archive holds it now, to open in the editor; none when it cannot be read
// or was changed since (told, with refreshed: "il piano è stato aggiornato").
std::optional<TScheda> filedNow(QWidget* window, int position, const TScheda& shown, const QString& refreshed);
int saveTyped(QWidget* window, int position, const TScheda& filed, const std::vector<std::pair<Campo, QString>>& typed,
              TScheda* written = nullptr);
} // namespace PlanCards
