/*
 * Picks out the cards of a day that still hold their places and measures their covers against the
 * limits and closures in the settings. Cards found by scanDay(), or narrowed by dated(), go
 * through standing() or standingIn() to lose those that no longer count, and stateOf() sums the
 * rest by meal. Nothing is kept between calls. When the store cannot be used, the fulfilled mark
 * on the card decides alone.
 */
#include "service/DayLoad.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "archive/RawField.h"
#include "archive/Rules.h"
#include "service/Availability.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace DayLoad {

qint64 personsOf(const TScheda& card) {
    // Persons that cannot be read count as 0, so one such card does not spoil the sum of a day.
    return PersonsOf(card).value_or(0);
}

bool holds(const TScheda& card, Outcome outcome) {
    // Tested before the fulfilled mark, which would otherwise release the table of a party that
    // has arrived.
    if (outcome == Outcome::Arrivata)
        return true;
    return countsInCovers(outcome) && !Rules::fulfilled(card);
}

std::vector<DayCard> standing(std::vector<DayCard> cards) {
    std::erase_if(cards, [](const DayCard& c) { return Rules::fulfilled(c.card); });
    return cards;
}

std::vector<DayCard> standingIn(const QString& folder, std::vector<DayCard> cards) {
    // With no cards, or no store file in the folder, the answer needs no outcomes and nothing is
    // opened.
    if (cards.empty() || !QFileInfo::exists(Store::pathIn(folder)))
        return standing(std::move(cards));
    std::optional<Store> store;
    try {
        store.emplace(folder, Store::Need::Read, 250);
    } catch (const StoreError&) {
        // The cards are still whole here, since they are moved only in a return that is reached.
        return standing(std::move(cards));
    }
    return standingIn(&*store, std::move(cards));
}

std::vector<DayCard> standingIn(Store* store, std::vector<DayCard> cards) {
    if (cards.empty() || !store || !store->canRead())
        return standing(std::move(cards));
    try {
        // Ticked cards too: an arrived party holds its table though its card is ticked.
        const QHash<int, CardOutcome> outcomes = Outcomes::ofCards(store->db(), cards);
        // Outcomes are matched by position, and a card without one gets a default CardOutcome. The
        // removal starts only once all outcomes are in, so a failed query leaves the full list for
        // the fallback.
        std::erase_if(cards, [&](const DayCard& c) { return !holds(c.card, outcomes.value(c.position).outcome); });
    } catch (const StoreError&) {
        return standing(std::move(cards));
    }
    return cards;
}

std::vector<DayCard> scanDay(const QString& folder, QByteArrayView date, int* records) {
    std::vector<DayCard> cards;
    int read = 0;
    if (!date.isEmpty() && QFileInfo::exists(Archivio::pathIn(folder)))
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            // Ends as the last position seen, which is the number of records. With an empty date
            // no scan is made and the count comes from the file size; without an archive it stays
            // 0.
            read = position;
            if (TrimmedRaw(card, Campo::Data) == date)
                cards.push_back({position, card});
        });
    else if (QFileInfo::exists(Archivio::pathIn(folder)))
        read = int(QFileInfo(Archivio::pathIn(folder)).size() / TScheda::Size);
    if (records)
        *records = read;
    return cards;
}

std::vector<DayCard> dated(std::vector<DayCard> cards, QByteArrayView date) {
    // A day can hold several spellings of its date: cards with "19/12/26" and "19/12/2026" share
    // it, but only those written exactly as asked are kept.
    std::erase_if(cards, [&](const DayCard& c) { return TrimmedRaw(c.card, Campo::Data) != date; });
    return cards;
}

// The result has one sum per configured meal, in the settings' order. A card that matches no meal
// is counted in none.
std::vector<qint64> coversByMeal(const Settings::All& settings, const std::vector<DayCard>& standing) {
    std::vector<qint64> covers(settings.meals.size(), 0);
    for (const DayCard& c : standing) {
        const int meal = Availability::mealOf(settings, c.card.raw(Campo::Tipologia), ArrivalOf(c.card));
        if (meal >= 0 && size_t(meal) < covers.size())
            covers[size_t(meal)] += personsOf(c.card);
    }
    return covers;
}

double DayState::share() const {
    double most = 0;
    // The fullest meal decides: 30 of 40 and 10 of 40 give 0.75. A limit of 0 cannot be divided
    // by, so it counts as exactly full (1.0) without covers and as exceeded (2.0) with any. With
    // no limited meals the share is 0.
    for (const MealShare& m : limited)
        most = std::max(most, m.limit > 0 ? double(m.covers) / m.limit : (m.covers > 0 ? 2.0 : 1.0));
    return most;
}

QString DayState::limitsText() const {
    QStringList parts;
    for (const MealShare& m : limited) {
        parts << QStringLiteral("%1 %2/%3").arg(Availability::inSentence(m.name.trimmed())).arg(m.covers).arg(m.limit);
    }
    return parts.join(QStringLiteral(", "));
}

QString DayState::closedText() const {
    if (!closed)
        return {};
    return note.trimmed().isEmpty() ? QStringLiteral("Chiuso") : QStringLiteral("Chiuso (%1)").arg(note.trimmed());
}

DayState stateOf(const Settings::All& settings, QDate date, const std::vector<DayCard>& standing) {
    DayState state;
    if (!date.isValid())
        return state;
    // Monday becomes 0 and Sunday 6. An invalid date has weekday 0, which would wrap round to a
    // huge index, hence the return above.
    const size_t weekday = size_t(date.dayOfWeek() - 1);
    // A closure for the date comes before the weekly timetable and is the only source of a note.
    if (const Settings::Closure* closure = settings.closureOn(date)) {
        state.closed = true;
        state.note = closure->note;
    } else if (!settings.meals.empty() && std::none_of(settings.meals.begin(), settings.meals.end(),
                                                       [&](const auto& m) { return m.days[weekday].open; })) {
        // Closed because no meal opens on this weekday. Settings without meals are excluded first,
        // as none_of is true for an empty list and would close every day.
        state.closed = true;
    }
    const std::vector<qint64> covers = coversByMeal(settings, standing);
    for (size_t i = 0; i < settings.meals.size(); ++i) {
        const Settings::MealDay& day = settings.meals[i].days[weekday];
        // Limits are gathered even when a closure shuts the day, so bookings already taken still
        // show against them.
        if (day.open && day.coversLimit)
            state.limited.push_back({settings.meals[i].name, covers[i], *day.coversLimit});
    }
    return state;
}

// True as soon as one closure, one covers limit or one weekday without a meal is found; otherwise
// stateOf() could neither close a day nor list a limit.
bool shapesCalendar(const Settings::All& settings) {
    if (!settings.closures.empty())
        return true;
    for (const Settings::Meal& m : settings.meals)
        for (const Settings::MealDay& d : m.days)
            if (d.coversLimit || !d.open)
                return true;
    return false;
}

} // namespace DayLoad
