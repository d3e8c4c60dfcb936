#include "plan/PlanCards.h"

#include "archive/Archivio.h"
#include "service/DayFigures.h"

#include <QFileInfo>

namespace PlanCards {

std::vector<PlanDay::DayCard> of(const QString& folder, QDate date) {
    std::vector<PlanDay::DayCard> cards;
    if (!QFileInfo::exists(Archivio::pathIn(folder)))
        return cards;
    Archivio::scan(folder, [&](const TScheda& card, int position) {
        if (DayOfCard(card) == date)
            cards.push_back({position, card});
    });
    return cards;
}

} // namespace PlanCards
