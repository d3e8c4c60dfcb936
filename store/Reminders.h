#pragma once
#include "archive/TScheda.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The reminders sent the day before a booking: when, and how. One row per card, the last sending
// kept; each sending is also written in the card's history.
enum class ReminderChannel { WhatsApp = 1, Email = 2, Other = 3 };

struct ReminderSent {
    QDateTime when;
    ReminderChannel channel = ReminderChannel::Other;
    friend bool operator==(const ReminderSent&, const ReminderSent&) = default;
};

namespace Reminders {

// The history's field for a reminder sent (after the card's fields and the outcome).
inline constexpr int HistoryField = CampoCount + 1;
// How the history tells the channel: "WhatsApp", "E-mail", "Segnato come inviato".
QString channelLabel(ReminderChannel channel);

// The card's reminder; none when none was sent or its entry belongs to another card. Throws StoreError.
std::optional<ReminderSent> get(Sql::Database& db, int position, const TScheda& card);
// Records a reminder sent to the card at `when`, and appends it to the card's history, in one
// transaction. Throws StoreError (nothing is written then).
void record(Sql::Database& db, int position, const TScheda& card, ReminderChannel channel, const QDateTime& when);
// The reminders of many cards in one query, by position; cards without one are left out.
QHash<int, ReminderSent> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards);

} // namespace Reminders
