// The questions a save asks before it writes.
#pragma once
#include "archive/TScheda.h"
#include "service/Conflicts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The questions a save asks before it writes: double bookings, and with the restaurant's settings
// its limits, seats and closures (see ConflictCheck); a card changed elsewhere since it was read.
namespace SaveGuard {
// The double-booking question (see ConflictCheck): the card as it is about to be written, and the
// position it is rewritten to (0 for a new card). True when the save may go on: there is no
// conflict, the user answered Yes, or the archive could not be read for the check (the save then
// meets the same failure and reports it as ever).
// The question also tells a customer who did not show up twice or more in the last 12 months, or one
// marked not to be accepted (from the store; nothing when it cannot be read).
// seated: the card is ticked because its party sits at its table now (a walk-in); it holds the table
// all the same, so it is asked about as a booking is. Any other ticked card asks nothing.
bool mayWrite(QWidget* parent, const TScheda& card, int ownPosition, bool seated = false);
QStringList customerWarnings(const TScheda& card);
// What the question's check finds for the card (the one answer the save asks, with the customer's
// warnings among the notes), without asking; none when the archive cannot be read.
std::optional<ConflictReport> report(const TScheda& card, int ownPosition);

// The card on screen was read from the archive, but the record there has changed since (another copy
// of the program saved it, an erase or a restore): what to do with the card on screen.
enum class StaleChoice {
    Overwrite, // write it over theirs (checked again under the lock)
    Reload,    // show theirs, dropping what is on screen
    Cancel,    // write nothing, keep the screen
};
// The question itself, with the three answers (Annulla the default, and Esc): first says what
// changed, lines list what differs ("… theirs → yours", none listed when empty), answers tells what
// each answer does.
StaleChoice askStale(QWidget* parent, const QString& first, const QStringList& lines, const QString& answers);
// theirs is the record now in the archive, yours the card about to be saved; captions names each
// field as the editor shows it (a field without a caption is not listed).
StaleChoice askChanged(QWidget* parent, const TScheda& theirs, const TScheda& yours,
                       const QHash<Campo, QString>& captions);
// The lines of the question that list what differs, "caption: theirs → yours", in record order.
QStringList differences(const TScheda& theirs, const TScheda& yours, const QHash<Campo, QString>& captions);

// The archive now ends before the card's position (it was replaced by a shorter one): true when the
// card is to be saved as a new card at the end instead; nothing is ever written at the old position.
bool askSaveAsNew(QWidget* parent, int position, int count);
} // namespace SaveGuard
