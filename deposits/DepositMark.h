// Where a booking's deposit stands, for the windows: the editor's line, the plan's marks, the startup
// strip, the reminders and the room (Sala).
#pragma once
#include "store/DepositChase.h"

#include <QDateTime>

#include <optional>
#include <vector>

class Store;
class QWidget;

namespace DepositMark {

// The moment the deposits are judged at: today's date (the program's, fixed in tests) at the clock's
// time, unless a test fixes it whole.
QDateTime now();
void setNow(const QDateTime& fixed); // invalid: back to the clock

// The booking's standing with the rules in force and the store of the data folder; none when the rules
// ask no deposit at all and the store holds none for it (then nothing is to be shown anywhere).
std::optional<DepositChase::Standing> of(int position, const TScheda& card);
// The same for many cards with one opening of the store; the cards with nothing to say left out.
std::vector<DepositChase::Standing> ofCards(const std::vector<DayCard>& cards);

// For a booking's mark on the plan and in the room: the deposit's late text ("Caparra da richiedere:
// scaduta il 13/12 alle 20:30"), empty when it is not late.
QString lateMark(int position, const TScheda& card);
}
namespace PlanDay {
struct Layout;
}
namespace DepositMark {
// The plan's bookings whose deposit is late get its text (PlanDay::Booking::depositLate).
void markLate(PlanDay::Layout& layout);

// For the save's question: the customer's other bookings whose deposit was kept or asked and never
// paid, one sentence each; none without a store that can be read.
QStringList customerNotes(Store* store, const TScheda& card, int ownPosition);

// What the day sheet and the printed card say of a booking's deposit: "Caparra 40 € pagata",
// "Caparra da richiedere"; empty when it is not asked.
QString sheetLine(const DepositChase::Standing& standing);
// The day's cards' lines, by the card's check (CardLinks::checkOf), read in the caller's store.
QHash<qint64, QString> sheetLines(Sql::Database& db, const std::vector<DayCard>& cards);

// Writes the booking's deposit as `next` while the store still holds `loaded` (what the window showed)
// and the archive the card; another computer's change is told and nothing written. True when written;
// loaded then is what the store holds.
bool write(QWidget* parent, int position, TScheda& card, Deposits::CardDeposit& loaded,
           const Deposits::CardDeposit& next);

} // namespace DepositMark
