// When a change gives a place back, the waiting-list entries that now fit.
#pragma once
#include "archive/TScheda.h"
#include "service/Settings.h"
#include "store/Outcomes.h"
#include "store/WaitingList.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// Between the bookings and the waiting list: when a change gives a place back, the entries that now
// fit are told at once in a box that does not stop anything (TfrmPostoLibero); from there, or from
// the waiting list window, WhatsApp writes to the customer and Trasforma in prenotazione opens the
// editor with a new card for them.
namespace WaitlistOffer {

// "In attesa"; "Prenotata il 16/12/2026 (scheda n. 14)" once the request became a booking.
QString state(const WaitingList::Entry& entry);

// A card was saved: `before` is the record it replaced (none for a new card). When the change gives
// a place back on before's day (another day, meal, time or tables, fewer persons) and waiting
// entries of that meal now fit, the box tells them. Nothing is asked, nothing waits: the save is
// done by then. A store or archive that cannot be read says nothing.
void afterSave(QWidget* parent, const std::optional<TScheda>& before, const TScheda& after);
// The same when a card's outcome is set: Annullata and Non presentata give its place back.
void afterOutcome(QWidget* parent, const TScheda& card, Outcome outcome);
// The same for a booking moved elsewhere (the plan, after a drag).
void afterMove(QWidget* parent, const TScheda& before, const TScheda& after);

// The cards of a day that hold their place (DayLoad::holds). Throws ArchiveError.
std::vector<TScheda> cardsHoldingPlace(const QString& folder, QDate date);

// Opens WhatsApp with a message offering them the table at that arrival; a telephone that is not a
// number is told.
void writeTo(QWidget* parent, const Settings::All& settings, const WaitingList::Entry& entry, int arrival);
// The offer's text.
QString offerText(const Settings::All& settings, const WaitingList::Entry& entry, int arrival);

// Opens the editor (in place of the startup screen when that is shown) with a new card filled from
// the entry: day, meal, arrival, persons, name and telephone. Nothing is saved until Salva; the save
// closes the entry.
void book(const WaitingList::Entry& entry, int arrival);

// The editor saved the card made from the entry at this position: the entry is closed by it.
// Returns the sentence the editor shows, or empty when nothing could be recorded.
QString closeBy(qint64 entryId, int position, const TScheda& card);

} // namespace WaitlistOffer
