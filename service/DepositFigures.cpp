/*
 * Counts a period's deposits month by month and compares no-shows between bookings with a paid
 * deposit and the rest. compute() loads the store's deposits and outcomes into a lookup, then has
 * one pass over the archive feed each card to a Counter. The card gives the date and the store
 * gives the deposit's state and the outcome, so without a store every booking falls on the unpaid
 * side with no no-shows.
 */
#include "service/DepositFigures.h"

#include "archive/Archivio.h"
#include "service/DayFigures.h"
#include "service/Statistics.h"
#include "store/DepositStore.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>

#include <memory>

namespace DepositFigures {

namespace {
using Deposits::State;

bool wasAsked(State s) {
    return s == State::Richiesta || s == State::Pagata || s == State::Trattenuta || s == State::Restituita;
}
bool wasPaid(State s) {
    return s == State::Pagata || s == State::Trattenuta || s == State::Restituita;
}
} // namespace

Counter::Counter(QDate from, QDate to, Lookup lookup) : m_from(from), m_to(to), m_lookup(std::move(lookup)) {
    // Asks the member, since the parameter has been moved from by now.
    m_figures.known = bool(m_lookup);
    if (!from.isValid() || !to.isValid() || to < from)
        return;
    // From 20 January to 5 March this makes January, February and March, with no gaps, as add()
    // finds a month by its distance from the first.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        m_figures.months.push_back({m});
}

void Counter::add(const TScheda& card, int position) {
    const auto date = DayOfCard(card);
    if (!date || *date < m_from || *date > m_to)
        return;
    const CardFacts facts = m_lookup ? m_lookup(position, card) : CardFacts{};
    const bool paid = facts.deposit && wasPaid(*facts.deposit);
    Side& side = paid ? m_figures.withPaid : m_figures.withoutPaid;
    ++side.bookings;
    if (facts.outcome == Outcome::NonPresentata)
        ++side.noShows;
    if (!facts.deposit)
        return;
    // From November, a date in the next February gives 12 + 2 - 11 = 3, the fourth month.
    const int index = (date->year() - m_from.year()) * 12 + date->month() - m_from.month();
    Month& month = m_figures.months[size_t(index)];
    month.asked += wasAsked(*facts.deposit);
    month.paid += paid;
    month.kept += *facts.deposit == State::Trattenuta;
    month.refunded += *facts.deposit == State::Restituita;
}

Lookup lookupIn(const QString& dataFolder) {
    if (!QFileInfo::exists(Store::pathIn(dataFolder)))
        return {};
    try {
        Store store(dataFolder, Store::Need::Read, 1000);
        if (!store.canRead())
            return {};
        auto deposits = std::make_shared<DepositStore::All>(DepositStore::All::load(store.db()));
        auto outcomes = std::make_shared<Outcomes::All>(Outcomes::All::load(store.db()));
        // Shared pointers keep the loaded rows alive in every copy of the function, after the
        // Store above has gone.
        return [deposits, outcomes](int position, const TScheda& card) {
            CardFacts facts;
            if (const Deposits::CardDeposit* d = deposits->find(position, card))
                facts.deposit = d->state;
            facts.outcome = outcomes->of(position, card);
            return facts;
        };
    } catch (const StoreError&) {
        return {}; // a store that cannot be read leaves the figures to the archive alone
    }
}

std::optional<Figures> compute(const QString& folder, QDate from, QDate to, const std::atomic<bool>* cancel) {
    Counter counter(from, to, lookupIn(folder));
    if (!Statistics::eachCard(folder, cancel, [&](const TScheda& card, int position) { counter.add(card, position); }))
        return std::nullopt;
    return counter.result();
}

} // namespace DepositFigures
