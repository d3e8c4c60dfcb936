#include "service/DayLoad.h"

#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "archive/Rules.h"
#include "service/Availability.h"

#include <QFileInfo>

#include <algorithm>

namespace DayLoad {

namespace {
// A whole number below `below` of at most `longest` digits, or -1.
qint64 whole(QByteArrayView digits, qint64 below, int longest) {
    if (digits.isEmpty() || digits.size() > longest)
        return -1;
    qint64 n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n < below ? n : -1;
}
} // namespace

qint64 personsOf(const TScheda& card) {
    const QByteArrayView digits = TrimmedRaw(card, Campo::Cel);
    qint64 n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = std::min<qint64>(n * 10 + (c - '0'), 1'000'000'000);
    }
    return n;
}

std::vector<DayCard> standing(std::vector<DayCard> cards) {
    std::erase_if(cards, [](const DayCard& c) { return Rules::fulfilled(c.card); });
    return cards;
}

std::vector<DayCard> scanDay(const QString& folder, QByteArrayView date, int* records) {
    std::vector<DayCard> cards;
    int read = 0;
    if (!date.isEmpty() && QFileInfo::exists(Archivio::pathIn(folder)))
        Archivio::scan(folder, [&](const TScheda& card, int position) {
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
    std::erase_if(cards, [&](const DayCard& c) { return TrimmedRaw(c.card, Campo::Data) != date; });
    return cards;
}

std::vector<qint64> coversByMeal(const Settings::All& settings, const std::vector<DayCard>& standing) {
    std::vector<qint64> covers(settings.meals.size(), 0);
    for (const DayCard& c : standing) {
        const qint64 hour = whole(TrimmedRaw(c.card, Campo::OreApp), 24, 2);
        const qint64 minute = whole(TrimmedRaw(c.card, Campo::MinutiApp), 60, 2);
        const int minutes = hour >= 0 && minute >= 0 ? int(hour * 60 + minute) : -1;
        const int meal = Availability::mealOf(settings, c.card.raw(Campo::Tipologia), minutes);
        if (meal >= 0 && size_t(meal) < covers.size())
            covers[size_t(meal)] += personsOf(c.card);
    }
    return covers;
}

} // namespace DayLoad
