#include "service/StatisticsFacts.h"

#include "store/CardLinks.h"
#include "store/Outcomes.h"
#include "store/Sqlite.h"
#include "store/Store.h"

#include <QHash>

#include <memory>

namespace Statistics {

namespace {
struct Known {
    qint64 check = 0;
    std::optional<qint64> created; // seconds since the epoch
};

Fate fateOf(Outcome outcome) {
    if (countsInCovers(outcome))
        return Fate::Kept;
    return outcome == Outcome::NonPresentata ? Fate::NoShow : Fate::Cancelled;
}
} // namespace

FactsLookup factsIn(const QString& dataFolder) {
    try {
        Store store(dataFolder, Store::Need::Read, 1000);
        if (!store.canRead())
            return {};
        auto outcomes = std::make_shared<Outcomes::All>(Outcomes::All::load(store.db()));
        auto created = std::make_shared<QHash<int, Known>>();
        Sql::Statement s = store.db().prepare(
            "SELECT position, card_check, created FROM cards WHERE set_aside = 0 AND created IS NOT NULL");
        while (s.step())
            created->insert(int(s.integer(0)), Known{s.integer(1), s.integer(2)});
        if (outcomes->size() == 0 && created->isEmpty())
            return {};
        return [outcomes, created](int position, const TScheda& card) -> std::optional<CardFacts> {
            const CardOutcome* outcome = outcomes->find(position, card);
            const auto it = created->constFind(position);
            const bool hasCreated = it != created->cend() && it->check == CardLinks::checkOf(card);
            if (!outcome && !hasCreated)
                return std::nullopt;
            CardFacts facts;
            if (outcome)
                facts.fate = fateOf(outcome->outcome);
            if (hasCreated)
                facts.created = QDateTime::fromSecsSinceEpoch(*it->created);
            return facts;
        };
    } catch (const Sql::Error&) {
        return {}; // a store that cannot be read leaves the figures to the archive alone
    }
}

} // namespace Statistics
