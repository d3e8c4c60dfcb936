// The question before erasing cards of which some are still to come.
#include "privacy/EraseQuestion.h"

#include "archive/Formats.h"
#include "archive/Text.h"

#include <QTime>

#include <algorithm>

namespace EraseQuestion {
namespace {

// The hour decides whether there is a time at all; unreadable minutes count as 0. So "20" with no
// minutes gives 20:00, while an hour of 25 or minutes of 75 give none. hourOk is tested as well
// because toInt returns 0 on failure, which would pass as midnight.
std::optional<QTime> timeOf(const TScheda& card) {
    bool hourOk = false, minuteOk = false;
    const int hour = Trimmed(card.get(Campo::OreApp)).toInt(&hourOk);
    const int minute = Trimmed(card.get(Campo::MinutiApp)).toInt(&minuteOk);
    const QTime time(hour, minuteOk ? minute : 0);
    if (!hourOk || !time.isValid())
        return std::nullopt;
    return time;
}

// Date, then hour: a card without an hour comes first on its day.
bool arrivesBefore(const PersonalData::Listed& a, const PersonalData::Listed& b) {
    const QDate da = Formats::StrToDate(a.card.get(Campo::Data)).value_or(QDate());
    const QDate db = Formats::StrToDate(b.card.get(Campo::Data)).value_or(QDate());
    if (da != db)
        return da < db;
    // A missing hour counts as 00:00 here, so it ties with a real midnight booking.
    return timeOf(a.card).value_or(QTime(0, 0)) < timeOf(b.card).value_or(QTime(0, 0));
}

// The number is kept as the text in the card, so only exactly "1" gets the singular. An empty
// field gives an empty string, which whenAndWho uses to drop the comma too.
QString persons(const TScheda& card) {
    const QString n = Trimmed(card.get(Campo::Cel));
    if (n.isEmpty())
        return {};
    return n == QLatin1String("1") ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(n);
}

// "stasera alle 20:00, 14 persone"
QString whenAndWho(const TScheda& card, QDate today) {
    const QString who = persons(card);
    return who.isEmpty() ? when(card, today) : when(card, today) + QStringLiteral(", ") + who;
}

} // namespace

std::vector<PersonalData::Listed> upcoming(const std::vector<PersonalData::Listed>& listed, QDate today) {
    std::vector<PersonalData::Listed> out;
    std::copy_if(listed.cbegin(), listed.cend(), std::back_inserter(out),
                 [&](const PersonalData::Listed& l) { return PersonalData::isUpcoming(l.card, today); });
    return out;
}

QString when(const TScheda& card, QDate today) {
    const QDate date = Formats::StrToDate(card.get(Campo::Data)).value_or(QDate());
    const auto time = timeOf(card);
    // The leading " alle " belongs to the hour, so a card without one adds nothing after the day
    // word.
    const QString hour = time ? QStringLiteral(" alle ") + time->toString(QStringLiteral("HH:mm")) : QString();
    // From 18:00 today is "stasera": 18:00 gives "stasera alle 18:00", 17:59 gives "oggi alle
    // 17:59", and no hour gives "oggi".
    if (date == today)
        return (time && time->hour() >= 18 ? QStringLiteral("stasera") : QStringLiteral("oggi")) + hour;
    if (date == today.addDays(1))
        return QStringLiteral("domani") + hour;
    return QStringLiteral("il ") + date.toString(QStringLiteral("dd/MM/yyyy")) + hour;
}

QString upcomingNote(const std::vector<PersonalData::Listed>& listed, QDate today) {
    const std::vector<PersonalData::Listed> coming = upcoming(listed, today);
    if (coming.empty())
        return {};
    // The reference points into coming, which must outlive it. Of equal cards the first listed is
    // taken.
    const TScheda& next = std::min_element(coming.cbegin(), coming.cend(), arrivesBefore)->card;
    const QString detail = whenAndWho(next, today);
    const auto n = coming.size();
    // Asked before the count of one, since a list of one card with one to come would match that
    // wording as well.
    if (listed.size() == 1)
        return QStringLiteral("Questa prenotazione deve ancora arrivare (%1).").arg(detail);
    if (n == 1)
        return QStringLiteral("1 di queste prenotazioni deve ancora arrivare (%1).").arg(detail);
    if (n == listed.size())
        return QStringLiteral("Tutte queste %1 prenotazioni devono ancora arrivare (la prossima: %2).")
            .arg(n)
            .arg(detail);
    // The detail goes in last, so a percent sign in the card's text is not taken for a
    // placeholder.
    return QStringLiteral("%1 di queste prenotazioni devono ancora arrivare (la prossima: %2).").arg(n).arg(detail);
}

} // namespace EraseQuestion
