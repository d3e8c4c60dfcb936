/*
 * Finds out who on the waiting list could take a place that a changed booking gives back. A caller
 * can ask frees whether the change matters, get the meal with mealOfCard, pass the day's cards and
 * the open entries to fitting, and word the result with notice. Cards and entries are both
 * resolved to an index into the configured meals, and fit does the real work for one entry. Each
 * entry is tried against the cards alone, not against the other entries, so several may be
 * returned for a single place.
 */
#include "service/PlaceFreed.h"

#include "archive/CardReading.h"
#include "archive/RawField.h"
#include "archive/Windows1252.h"
#include "customers/CustomerKey.h"
#include "service/Availability.h"

namespace PlaceFreed {

namespace {

// Only tables in use count: a restaurant whose tables are all out of use is treated as one with
// none configured.
bool anyTable(const Settings::All& settings) {
    for (const Settings::Table& t : settings.tables.tables)
        if (t.inUse)
            return true;
    return false;
}

} // namespace

// The meal is compared by its key and not by its raw text, so two spellings with the same key are
// no change. Going from 6 persons to 4 frees a place; going from 4 to 6 at the same table and time
// does not.
bool frees(const TScheda& before, const TScheda& after) {
    for (Campo field : {Campo::Data, Campo::OreApp, Campo::MinutiApp, Campo::Causale})
        if (TrimmedRaw(before, field) != TrimmedRaw(after, field))
            return true;
    if (CustomerKey::ofName(before.raw(Campo::Tipologia)) != CustomerKey::ofName(after.raw(Campo::Tipologia)))
        return true;
    return CoversOf(after) < CoversOf(before);
}

int mealOfCard(const Settings::All& settings, const TScheda& card) {
    return Availability::mealOf(settings, card.raw(Campo::Tipologia), ArrivalOf(card));
}

int mealOfEntry(const Settings::All& settings, const WaitingList::Entry& entry) {
    // The entry's meal is Unicode text while cards hold raw bytes, so it is encoded as
    // Windows-1252 to be looked up in the same way as a card's.
    return Availability::mealOf(settings, Cp1252::encode(entry.meal.trimmed()), entry.from);
}

std::optional<Fit> fit(const Settings::All& settings, const std::vector<TScheda>& dayCards,
                       const WaitingList::Entry& entry, int freedPersons) {
    // The date has to be valid before the weekday lookup below, since dayOfWeek gives 0 for an
    // invalid one and the index would become -1.
    if (!entry.date.isValid() || entry.persons < 1 || entry.from < 0 || entry.to <= entry.from)
        return std::nullopt;
    const int meal = mealOfEntry(settings, entry);
    int limit = -1;      // covers of the meal that day; -1: no limit
    int perQuarter = -1; // covers arriving in one quarter of an hour; -1: no limit
    if (meal >= 0) {
        // dayOfWeek counts Monday as 1, so Saturday, 6, reads days[5].
        limit = settings.meals[meal].days[entry.date.dayOfWeek() - 1].coversLimit.value_or(-1);
        perQuarter = settings.meals[meal].arrivalsPer15.value_or(-1);
    }
    const bool tables = anyTable(settings);

    // The covers of the meal, and the arrivals by quarter of an hour.
    qint64 covers = 0;
    std::vector<Availability::Held> held;
    QHash<int, qint64> quarters;
    for (const TScheda& card : dayCards) {
        const int minutes = ArrivalOf(card);
        const int persons = CoversOf(card);
        if (meal >= 0 && mealOfCard(settings, card) == meal) {
            covers += persons;
            // A card without a usable time still takes up covers of the meal, but belongs to no
            // quarter.
            if (minutes >= 0)
                quarters[minutes / 15] += persons;
        }
        // Cards of every meal are kept here, not only those of the entry's meal, because a long
        // stay can hold a table into the next one.
        if (tables)
            held.push_back(
                {{minutes, settings.minutesFor(std::max(persons, 1))}, Availability::tablesOf(settings, card)});
    }
    // Reaching the limit exactly is allowed: with a limit of 40 and 36 covers booked, a party of 4
    // fits and one of 5 does not.
    if (limit >= 0 && covers + entry.persons > limit)
        return std::nullopt;
    if (!tables && limit < 0 && entry.persons > freedPersons)
        return std::nullopt;

    const int stay = settings.minutesFor(entry.persons);
    // A window from 1200 to 1260 tries 1200, 1215, 1230 and 1245, never the end itself. The steps
    // start at the entry's own time, so 1205 is tried as it is and counted in quarter 80, which
    // covers 1200 to 1214.
    for (int arrival = entry.from; arrival < entry.to; arrival += 15) {
        if (!Availability::closedLine(settings, entry.date, arrival, meal).isEmpty())
            continue;
        if (perQuarter >= 0 && quarters.value(arrival / 15) + entry.persons > perQuarter)
            continue;
        if (!tables)
            return Fit{arrival, QString()};
        const auto offers = Availability::freeTables(settings, entry.persons, {arrival, stay}, held, 1);
        if (!offers.empty())
            return Fit{arrival, offers.front().name};
    }
    return std::nullopt;
}

std::vector<WaitingList::Entry> fitting(const Settings::All& settings, const std::vector<TScheda>& dayCards,
                                        const std::vector<WaitingList::Entry>& open, int meal, const QString& mealText,
                                        int freedPersons) {
    std::vector<WaitingList::Entry> out;
    const QByteArray mealKey = CustomerKey::ofName(QStringView(mealText));
    for (const WaitingList::Entry& e : open) {
        if (!e.isOpen())
            continue;
        const int theirs = mealOfEntry(settings, e);
        // When the freed meal is unknown to the settings, the entry's must be unknown too, and
        // their names must give the same key.
        const bool sameMeal =
            meal >= 0 ? theirs == meal : theirs < 0 && CustomerKey::ofName(QStringView(e.meal)) == mealKey;
        if (sameMeal && fit(settings, dayCards, e, freedPersons))
            out.push_back(e);
    }
    return out;
}

QString notice(const QString& mealName, QDate date, const std::vector<WaitingList::Entry>& entries) {
    QStringList parties;
    for (const WaitingList::Entry& e : entries)
        parties << WaitingList::describe(e);
    const QString day = Availability::weekdayName(date) + QLatin1Char(' ') + date.toString(QStringLiteral("dd/MM"));
    const QString when = mealName.trimmed().isEmpty()
                             ? day
                             : Availability::inSentence(mealName.trimmed()) + QStringLiteral(" di ") + day;
    const int n = int(entries.size());
    // Counted as requests: each names its own party's persons in the brackets.
    const QString who = n == 1 ? QStringLiteral("1 richiesta in lista d'attesa ci sta")
                               : QStringLiteral("%1 richieste in lista d'attesa ci stanno").arg(n);
    // The three texts are passed to one arg call, so a percent sign with a digit in a customer's
    // name is not taken for a placeholder.
    return QString::fromUtf8("Si è liberato un posto per %1: %2 (%3).")
        .arg(when, who, parties.join(QStringLiteral("; ")));
}

} // namespace PlaceFreed
