/*
 * Keeps the last reminder sent for each card, and hands every sending to the card's history. Both
 * go through CardLinks, so a reminder belongs to the card itself and not just to its position.
 */
#include "store/Reminders.h"

#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Sqlite.h"

namespace Reminders {

namespace {
// The enum's numbers are the stored ones; 0 or 4 reads as Other, whose label claims no particular
// channel.
ReminderChannel channelOf(qint64 value) {
    return value >= 1 && value <= 3 ? ReminderChannel(value) : ReminderChannel::Other;
}
} // namespace

QString channelLabel(ReminderChannel channel) {
    switch (channel) {
    case ReminderChannel::WhatsApp:
        return QStringLiteral("WhatsApp");
    case ReminderChannel::Email:
        return QStringLiteral("E-mail");
    case ReminderChannel::Other:
        break;
    }
    return QStringLiteral("Segnato come inviato");
}

std::optional<ReminderSent> get(Sql::Database& db, int position, const TScheda& card) {
    const auto id = CardLinks::find(db, position, card);
    // No entry for the card and no reminder in its entry give the same empty answer.
    if (!id)
        return std::nullopt;
    Sql::Statement s = db.prepare("SELECT sent_at, channel FROM reminders WHERE card_id = ?1");
    s.bind(1, *id);
    if (!s.step())
        return std::nullopt;
    return ReminderSent{QDateTime::fromSecsSinceEpoch(s.integer(0)), channelOf(s.integer(1))};
}

void record(Sql::Database& db, int position, const TScheda& card, ReminderChannel channel, const QDateTime& when) {
    Sql::Transaction transaction(db);
    // Must come before the replacement below, which overwrites the earlier channel that the
    // history needs as its old value.
    const auto before = get(db, position, card);
    const qint64 id = CardLinks::attach(db, position, card);
    db.prepare("INSERT OR REPLACE INTO reminders (card_id, sent_at, channel) VALUES (?1, ?2, ?3)")
        .bind(1, id)
        .bind(2, when.toSecsSinceEpoch())
        .bind(3, int(channel))
        .run();
    // A first sending has an empty old value. A second one by e-mail after WhatsApp is told as
    // "WhatsApp" to "E-mail", while the row keeps only the later time and channel.
    History::append(db, position, card,
                    {{when, HistoryField, before ? channelLabel(before->channel) : QString(), channelLabel(channel)}});
    transaction.commit();
}

QHash<int, ReminderSent> of(Sql::Database& db, const std::vector<Outcomes::CardRef>& cards) {
    QHash<int, ReminderSent> found;
    // Position and checks fill columns 0 to 2 for CardLinks, so the reminder's own two start at 3.
    CardLinks::eachCurrent(db, cards,
                           "SELECT c.position, c.card_check, coalesce(c.next_check, c.card_check), r.sent_at, "
                           "r.channel "
                           "FROM json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND c.set_aside = 0 "
                           "JOIN reminders AS r ON r.card_id = c.id",
                           [&](int position, Sql::Statement& s) {
                               found.insert(position,
                                            {QDateTime::fromSecsSinceEpoch(s.integer(3)), channelOf(s.integer(4))});
                           });
    return found;
}

} // namespace Reminders
