// A chosen list line traced back to its card.
#include "summaries/ChosenCard.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/SummaryList.h"

namespace ChosenCard {

std::optional<Found> trace(const QString& folder, const QString& line, int position) {
    const QString wanted = Trimmed(line);
    if (position > 0) {
        std::optional<TScheda> card;
        try {
            card = Archivio::readAt(folder, position);
        } catch (const ArchiveError&) {
            // The record is gone (the archive was shortened) or unreadable: the scan below decides.
        }
        if (card && Trimmed(SummaryLine(*card)) == wanted)
            return Found{*card, position};
    }
    std::optional<Found> last;
    Archivio::scan(folder, [&](const TScheda& card, int at) {
        if (Trimmed(SummaryLine(card)) == wanted)
            last = Found{card, at};
    });
    return last;
}

void showInEditor(const SummaryList& list) {
    const int row = list.selectedRow();
    if (row < 0 || !frmArchivio_Scadenze)
        return;
    // Typing not yet saved is not thrown away unasked; the card is traced after a save it may bring.
    if (!frmArchivio_Scadenze->mayReplaceCard(list.window()))
        return;
    try {
        if (auto found = trace(AppEnv::dataFolder(), list.text(row), list.position(row)))
            frmArchivio_Scadenze->MostraScheda(found->card, found->position);
    } catch (const ArchiveError&) {
    }
}

} // namespace ChosenCard
