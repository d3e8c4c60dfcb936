/*
 * Judges where the deposits of bookings stand and writes a changed one, joining the cached
 * settings, the store and one notion of the present moment. The marks on bookings go through
 * ofCards, which opens the store itself, while customerNotes and sheetLines work in a store the
 * caller has opened. In ofCards and customerNotes a store that fails gives an empty result without
 * a message; write tells the user instead. The moment fixed by setNow is the one piece of state
 * kept here, and it governs the judgements made through now().
 */
#include "deposits/DepositMark.h"

#include "archive/Archivio.h"
#include "editor/RowQuestion.h"
#include "plan/PlanDay.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "store/CardLinks.h"
#include "store/DepositStore.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"

#include <QFileInfo>

namespace DepositMark {

namespace {
// A default QDateTime is invalid, so until setNow is called now() follows the program's date and
// the clock.
QDateTime g_fixed;
} // namespace

QDateTime now() {
    return g_fixed.isValid() ? g_fixed : QDateTime(AppEnv::today(), QTime::currentTime());
}

void setNow(const QDateTime& fixed) {
    g_fixed = fixed;
}

std::vector<DepositChase::Standing> ofCards(const std::vector<DayCard>& cards) {
    const QString folder = AppEnv::dataFolder();
    if (cards.empty() || !QFileInfo::exists(Store::pathIn(folder)))
        return {}; // no store: no rules saved, no deposit kept
    const auto settings = SettingsCache::current(folder);
    if (!settings)
        return {};
    try {
        Store store(folder, Store::Need::Read, 1000);
        if (!store.canRead())
            return {};
        std::vector<DepositChase::Standing> out;
        // Cards with nothing to say are dropped, so the result can be shorter than the input:
        // match it to the cards by position, as markLate does, and not by index.
        for (DepositChase::Standing& s : DepositChase::standings(&store.db(), cards, *settings, now()))
            if (s.speaks())
                out.push_back(std::move(s));
        return out;
    } catch (const StoreError&) {
        return {}; // the windows show what they showed before deposits
    }
}

std::optional<DepositChase::Standing> of(int position, const TScheda& card) {
    std::vector<DepositChase::Standing> found = ofCards({{position, card}});
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

QString lateMark(int position, const TScheda& card) {
    const auto s = of(position, card);
    return s && s->overdue ? DepositChase::lateText(*s, now()) : QString();
}

QStringList customerNotes(Store* store, const TScheda& card, int ownPosition) {
    if (!store || !store->canRead())
        return {};
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    if (!settings)
        return {};
    try {
        return DepositChase::customerNotes(store->db(), AppEnv::dataFolder(), card, ownPosition, *settings, now());
    } catch (const StoreError&) {
        return {}; // the question stays as it was without them
    }
}

QString sheetLine(const DepositChase::Standing& s) {
    // Just the state still to ask depends on the rules here: a deposit already asked or paid is
    // printed even if the rules no longer want one.
    if (s.deposit.state == Deposits::State::DaRichiedere && !s.due.due)
        return {};
    return Deposits::sheetText(s.deposit);
}

// Unlike ofCards this does not catch StoreError, which goes to the owner of the database. Cards
// with an empty line get no entry, and two cards with the same check would share one, the later
// line replacing the earlier.
QHash<qint64, QString> sheetLines(Sql::Database& db, const std::vector<DayCard>& cards) {
    QHash<qint64, QString> lines;
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    if (!settings || cards.empty())
        return lines;
    for (const DepositChase::Standing& s : DepositChase::standings(&db, cards, *settings, now()))
        if (const QString line = sheetLine(s); !line.isEmpty())
            lines.insert(CardLinks::checkOf(s.card), line);
    return lines;
}

// Two passes joined by position. With bookings at 4 and 9 and only 9 late, the hash holds 9 alone;
// 4 then receives an empty string, which also clears a mark left from an earlier call.
void markLate(PlanDay::Layout& layout) {
    std::vector<DayCard> cards;
    cards.reserve(layout.bookings.size());
    for (const PlanDay::Booking& b : layout.bookings)
        cards.push_back({b.position, b.card});
    QHash<int, QString> late;
    for (const DepositChase::Standing& s : ofCards(cards))
        if (s.overdue)
            late.insert(s.position, DepositChase::lateText(s, now()));
    for (PlanDay::Booking& b : layout.bookings)
        b.depositLate = late.value(b.position);
}

bool write(QWidget* parent, int position, TScheda& card, Deposits::CardDeposit& loaded,
           const Deposits::CardDeposit& next) {
    const QString folder = AppEnv::dataFolder();
    try {
        Store store(folder, Store::Need::Write);
        if (!store.canWrite()) {
            Dialogs::warning(parent, QStringLiteral("La caparra non è stata registrata.\n\n%1").arg(store.problem()));
            return false;
        }
        std::optional<Deposits::CardDeposit> theirs;
        // The comparison with loaded and the writing happen in one call inside the callback, which
        // whileFiled runs for the card; theirs is filled when the store held something other than
        // loaded.
        const RowQuestion::Settled settled =
            RowQuestion::whileFiled(parent, folder, position, card, QStringLiteral("la caparra"), QString(), [&] {
                theirs = DepositStore::setIfUnchanged(store.db(), position, card, loaded, next);
            });
        // Tested before theirs, because an empty theirs means success only if the callback has
        // run.
        if (settled != RowQuestion::Settled::Written)
            return false;
        if (theirs) {
            // The caller's loaded becomes the other computer's deposit, so a further attempt is
            // compared with what the user has just been told.
            loaded = *theirs;
            Dialogs::warning(parent, QStringLiteral("La caparra di questa prenotazione è stata cambiata su un altro "
                                                    "computer: ora è «%1». Nulla è stato registrato.")
                                         .arg(Deposits::stateText(*theirs)));
            return false;
        }
        // Read back from the store, not copied from next, so that the next comparison starts from
        // the stored form.
        loaded = DepositStore::get(store.db(), position, card);
        return true;
    } catch (const StoreError& e) {
        Dialogs::warning(parent, QStringLiteral("La caparra non è stata registrata.\n\nMotivo: %1.")
                                     .arg(StoreText::reason(e)));
    } catch (const ArchiveError&) {
        Dialogs::error(parent, Dialogs::archiveErrorText());
    }
    return false;
}

} // namespace DepositMark
