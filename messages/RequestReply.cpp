// The replies to a booking request.
#include "messages/RequestReply.h"

#include "messages/Mailto.h"
#include "messages/WhatsApp.h"
#include "service/Availability.h"
#include "service/PlaceFreed.h"

#include <algorithm>
#include <cstdlib>

namespace RequestReply {

// Two passes: every quarter-hour arrival of the day's meals is tried against the cards, then the
// times found are narrowed to those around wanted. An invalid day or fewer than one person gives
// an empty list before any meal is looked at.
std::vector<int> nearestFree(const Settings::All& settings, const std::vector<TScheda>& dayCards, QDate day,
                             int persons, int wanted, int most, const Skip& skip) {
    std::vector<int> free;
    if (!day.isValid() || persons < 1)
        return free;
    for (const Settings::Meal& meal : settings.meals) {
        // A meal that closes at or before its opening time runs past midnight: 19:00 to 01:00
        // gives 1140 to 1500. The loop still stops short of 1440, so an arrival after midnight is
        // not offered under this day. The first arrival is rounded up to a quarter: opening at
        // 19:10 (1150) starts at 1155, 19:15.
        const int ends = meal.ends > meal.starts ? meal.ends : meal.ends + 24 * 60;
        // One quarter at a time: the waiting list's fit answers for the first arrival of its window.
        for (int arrival = (meal.starts + 14) / 15 * 15; arrival < ends && arrival < 24 * 60; arrival += 15) {
            // An empty Skip must be tested before it is called, since calling an empty
            // std::function throws.
            if (skip && skip(meal, arrival))
                continue;
            WaitingList::Entry asked;
            asked.date = day;
            asked.meal = meal.name;
            asked.from = arrival;
            asked.to = arrival + 15;
            asked.persons = persons;
            if (PlaceFreed::fit(settings, dayCards, asked, 0) &&
                std::find(free.begin(), free.end(), arrival) == free.end())
                free.push_back(arrival);
        }
    }
    // Meals may come in any order, while both the cut to the earliest times and lower_bound need
    // ascending ones.
    std::sort(free.begin(), free.end());
    if (wanted < 0) {
        if (int(free.size()) > most)
            free.resize(size_t(most));
        return free;
    }
    // The nearest earlier and the nearest later first, so the customer may choose either way; then
    // the nearest of the rest.
    std::vector<int> chosen;
    // The first time not before wanted, so wanted itself counts as later. With 1170, 1185, 1260
    // and 1305 free and wanted 1200, the pair is 1185 and 1260; a third place would go to 1170, 30
    // minutes away against 105.
    const auto later = std::lower_bound(free.begin(), free.end(), wanted);
    if (later != free.begin())
        chosen.push_back(*std::prev(later));
    if (later != free.end())
        chosen.push_back(*later);
    std::vector<int> rest;
    for (int t : free)
        if (std::find(chosen.begin(), chosen.end(), t) == chosen.end())
            rest.push_back(t);
    // Of two times equally far from wanted, the earlier stays first, as rest is filled in time
    // order.
    std::stable_sort(rest.begin(), rest.end(),
                     [wanted](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); });
    chosen.insert(chosen.end(), rest.begin(), rest.end());
    // Cut while still in order of preference: after the sort by time below, the latest would be
    // lost instead of the least preferred.
    if (int(chosen.size()) > most)
        chosen.resize(size_t(most));
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

QString timesText(const std::vector<int>& times) {
    QStringList parts;
    for (int t : times)
        parts << QStringLiteral("alle ") + Settings::timeText(t);
    // Also keeps takeLast from being called on an empty list.
    if (parts.size() <= 1)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" o ") + last;
}

QString refusalText(const QString& name, QDate day, int wanted, int persons, const std::vector<int>& free) {
    const QString greeting =
        name.trimmed().isEmpty() ? QStringLiteral("Gentile cliente") : QStringLiteral("Gentile ") + name.trimmed();
    QString when = Availability::weekdayName(day) + QLatin1Char(' ') + day.toString(QStringLiteral("dd/MM/yyyy"));
    if (wanted >= 0)
        when += QStringLiteral(" alle ") + Settings::timeText(wanted);
    const QString party = QStringLiteral(" per %1 %2")
                              .arg(persons)
                              .arg(persons == 1 ? QStringLiteral("persona") : QStringLiteral("persone"));
    // The name is joined with + and never goes through arg(), so a "%1" typed in it stays as
    // written.
    QString text = greeting + QStringLiteral(", grazie della richiesta. ");
    if (!day.isValid() || persons <= 0) // nothing to reckon the free times by: no claim about the day
        text += QStringLiteral("Purtroppo non possiamo accogliere la vostra richiesta.");
    else if (free.empty())
        text += QStringLiteral("Purtroppo %1 siamo al completo.").arg(when);
    else
        text += QStringLiteral("Purtroppo %1 non abbiamo un tavolo libero%2; possiamo offrirvi un tavolo %3. "
                               "Rispondete a questo messaggio per confermare.")
                    .arg(when, party, timesText(free));
    return text;
}

QString address(const QString& email, const QString& telephone, const QString& subject, const QString& text) {
    // Any e-mail that is not blank wins, and the telephone is then not tried. The WhatsApp address
    // carries the text without the subject.
    if (!email.trimmed().isEmpty())
        return MailtoAddress(email.trimmed(), subject, text);
    if (const auto number = WhatsAppNumber(telephone))
        return WhatsAppAddress(*number, text);
    return {};
}

} // namespace RequestReply
