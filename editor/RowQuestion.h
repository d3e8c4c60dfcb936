// The question when a store row changed on another computer after it was read.
#pragma once
#include "editor/SaveGuard.h"
#include "store/CardLinks.h"
#include "store/Outcomes.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The question a window asks when what it is about to save in the store (an outcome, a profile, a
// waiting-list request, a section of the settings) was changed by another copy of the program after
// the window read it. The same three answers as for a card: Sovrascrivi, Ricarica la loro, Annulla
// (the default, and Esc).
namespace RowQuestion {
// first: the sentence that says what changed ("L'esito di questa prenotazione è stato modificato …");
// lines: what differs, "what: theirs → yours" (may be empty).
SaveGuard::StaleChoice ask(QWidget* parent, const QString& first, const QStringList& lines);
// A value as the lines show it: on one line, "(vuoto)" for nothing, a long text cut with an ellipsis.
QString shown(const QString& value);
// "caption: theirs → yours", or nothing when they agree.
void addLine(QStringList& lines, const QString& caption, const QString& theirs, const QString& yours);
// A booking's outcome changed elsewhere: theirs as the store has it now, yours as about to be set.
// who: the booking named for a window that lists many ("di Rossi Mario, 20/12/2021 20:30"); empty
// in the editor, which shows the one card.
SaveGuard::StaleChoice askOutcome(QWidget* parent, const CardOutcome& theirs, Outcome yours, const QString& yourReason,
                                  const QString& who = {});
// "di Rossi Mario del 20/12/2021 alle 20:30", for `who` above.
QString bookingOf(const TScheda& card);

enum class Settled {
    Written,   // ours is in the store
    Theirs,    // Ricarica la loro: nothing written, `loaded` is theirs to show
    Cancelled, // Annulla: nothing written, ours stays on screen
};
// The card a window is about to write a row about (what: "l'esito", "il promemoria") is no longer in
// the archive as the window read it (shown): there is what the archive holds at its place now. A card
// gone from the archive is told, and answers Annulla. who as for askOutcome.
SaveGuard::StaleChoice askCardChanged(QWidget* parent, const CardLinks::Elsewhere& there, const TScheda& shown,
                                      const QString& what, const QString& who = {});
// Runs write() while the archive holds the card as shown, under its lock (CardLinks::whileFiled);
// otherwise asks first. Sovrascrivi writes about the card as it is now (card becomes it, and it is
// compared again); Ricarica la loro writes nothing, card becomes the record there now (Theirs);
// Annulla writes nothing (Cancelled). Throws ArchiveError, and what write() throws.
Settled whileFiled(QWidget* parent, const QString& folder, int position, TScheda& card, const QString& what,
                   const QString& who, const std::function<void()>& write);
// Sets the card's outcome while the store's is still `loaded` and the archive still holds the card;
// when another computer changed either, asks and does what the answer says (Sovrascrivi compares
// again with theirs, under the locks). loaded becomes the store's outcome as last seen (Annulla
// leaves it, so a new try asks again); card the archive's record, when the user took it.
// Throws StoreError, ArchiveError.
Settled setOutcome(QWidget* parent, const QString& folder, Sql::Database& db, int position, TScheda& card,
                   CardOutcome& loaded, Outcome outcome, const QString& reason, const QDateTime& when,
                   const QString& who);
} // namespace RowQuestion
