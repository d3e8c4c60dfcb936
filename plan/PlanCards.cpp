// The cards of one day for the plan, with their positions.
#include "plan/PlanCards.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "service/DayBook.h"
#include "service/DayFigures.h"

#include <QFileInfo>

namespace PlanCards {

std::vector<DayCard> of(const QString& folder, QDate date) {
    if (dayBook && dayBook->isReady() && dayBook->folder() == folder) {
        if (dayBook->upToDate())
            return DayIndex::cardsOn(folder, dayBook->index().positionsOn(date));
        if (!dayBook->building())
            dayBook->rebuild(folder); // written elsewhere since: read here, and the index made anew
    }
    std::vector<DayCard> cards;
    if (!QFileInfo::exists(Archivio::pathIn(folder)))
        return cards;
    Archivio::scan(folder, [&](const TScheda& card, int position) {
        if (DayOfCard(card) == date)
            cards.push_back({position, card});
    });
    return cards;
}

} // namespace PlanCards
