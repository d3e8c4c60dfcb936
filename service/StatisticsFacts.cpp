#include "service/StatisticsFacts.h"

#include "store/CardLinks.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QHash>

#include <memory>
#include <vector>

namespace Statistics {

namespace {
struct Known {
    CardLinks::Checks checks;
    CardFacts facts;
    bool known = false;
};

constexpr qint64 kMostPositions = 100'000'000; // 126 GB of archive

Fate fateOf(qint64 stored) {
    const Outcome outcome = stored >= 1 && stored <= 4 ? Outcome(stored) : Outcome::None;
    if (countsInCovers(outcome))
        return Fate::Kept;
    return outcome == Outcome::NonPresentata ? Fate::NoShow : Fate::Cancelled;
}

// The local day of a moment, from the day's offset from UTC taken once per UTC day: a scan of a
// million cards would otherwise ask the time zone a million times. (Only a card written down in the
// hour a clock change moves could land a day out, and then only in its lead time's band edge.)
class LocalDays {
public:
    QDate of(qint64 secs) {
        const qint64 utcDay = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
        auto it = m_offsets.constFind(utcDay);
        if (it == m_offsets.cend())
            it = m_offsets.insert(utcDay, QDateTime::fromSecsSinceEpoch(utcDay * 86400 + 43200).offsetFromUtc());
        const qint64 local = secs + *it;
        return QDate(1970, 1, 1).addDays(local >= 0 ? local / 86400 : (local - 86399) / 86400);
    }

private:
    QHash<qint64, int> m_offsets;
};
} // namespace

FactsLookup factsIn(const QString& dataFolder) {
    try {
        Store store(dataFolder, Store::Need::Read, 1000);
        if (!store.canRead())
            return {};
        // One row per card the store knows something of: its check, its outcome, its creation. Kept
        // by position in one array, which the scan walks in the same order as the archive.
        auto known = std::make_shared<std::vector<Known>>();
        LocalDays days;
        Outcomes::eachKnown(store.db(), [&](const Outcomes::KnownCard& row) {
            if (row.position < 1 || row.position > kMostPositions)
                return; // no archive holds that many cards
            Known k;
            k.known = true;
            k.checks = row.checks;
            if (row.outcome)
                k.facts.fate = fateOf(*row.outcome);
            if (row.created)
                k.facts.created = days.of(*row.created);
            if (known->size() <= size_t(row.position))
                known->resize(size_t(row.position) + 1);
            (*known)[size_t(row.position)] = k;
        });
        if (known->empty())
            return {};
        return [known](int position, const TScheda& card) -> std::optional<CardFacts> {
            if (position < 0 || size_t(position) >= known->size())
                return std::nullopt;
            const Known& k = (*known)[size_t(position)];
            if (!k.known || !k.checks.match(CardLinks::checkOf(card)))
                return std::nullopt; // nothing known, or a row kept for another card
            return k.facts;
        };
    } catch (const StoreError&) {
        return {}; // a store that cannot be read leaves the figures to the archive alone
    }
}

} // namespace Statistics
