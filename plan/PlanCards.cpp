// The cards of one day for the plan, with their positions.
#include "plan/PlanCards.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "service/DayBook.h"
#include "editor/CardSave.h"
#include "editor/SaveGuard.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "service/DayFigures.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "waitlist/WaitlistOffer.h"

#include <QFileInfo>
#include <QLocale>

namespace PlanCards {

// Gathers what a day's plan is made from (its cards, the settings and the stored outcomes) and
// writes a card changed on the plan back to the archive. A card travels with its archive position,
// which filedNow reads again and saveTyped writes to. A store that is missing or cannot be read
// gives defaults or an empty result, so a plan can still be built. An archive that fails is told
// in a dialog by filedNow and saveTyped, while here the error goes on to the caller.
std::vector<DayCard> of(const QString& folder, QDate date) {
    if (dayBook && dayBook->isReady() && dayBook->folder() == folder) {
        if (dayBook->upToDate())
            return DayIndex::cardsOn(folder, dayBook->index().positionsOn(date));
        // A rebuild under way is not started again; either way this call is answered by the scan
        // below.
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

Settings::All settingsIn(const QString& folder) {
    if (QFileInfo::exists(Store::pathIn(folder))) {
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder, 250);
        if (loaded.problem.isEmpty())
            return loaded.settings;
    }
    return Settings::defaults();
}

QHash<int, CardOutcome> outcomesOf(const QString& folder, const std::vector<DayCard>& cards) {
    if (cards.empty() || !QFileInfo::exists(Store::pathIn(folder)))
        return {};
    // A store that cannot be opened or read leaves the outcomes empty, and a plan built from them
    // shows the statuses the cards alone give.
    try {
        Store store(folder, Store::Need::Read, 250);
        if (store.canRead())
            return Outcomes::ofCards(store.db(), cards);
    } catch (const StoreError&) {
    }
    return {};
}

QString dayTitle(const Settings::All& settings, QDate date, const PlanDay::Layout& layout, const QString& trouble) {
    int bookings = 0, covers = 0;
    // No-show and cancelled bookings stay out of both sums: a party of 4 still due and a cancelled
    // one of 2 read "1 prenotazione, 4 coperti".
    for (const PlanDay::Booking& b : layout.bookings)
        if (PlanDay::holdsTable(b.status)) {
            ++bookings;
            covers += b.persons;
        }
    const QString name = settings.restaurant.name.trimmed();
    return (name.isEmpty() ? QString() : name + QLatin1Char('\n')) +
           QLocale(QLocale::Italian, QLocale::Italy).toString(date, QStringLiteral("dddd d MMMM yyyy")) +
           QStringLiteral(" — %1 %2, %3 %4")
               .arg(bookings)
               .arg(bookings == 1 ? QStringLiteral("prenotazione") : QStringLiteral("prenotazioni"))
               .arg(covers)
               .arg(covers == 1 ? QStringLiteral("coperto") : QStringLiteral("coperti")) +
           trouble;
}

std::optional<TScheda> filedNow(QWidget* window, int position, const TScheda& shown, const QString& refreshed) {
    TScheda now;
    try {
        now = Archivio::readAt(AppEnv::dataFolder(), position);
    } catch (const ArchiveError&) {
        Dialogs::error(window, Dialogs::archiveErrorText());
        return std::nullopt;
    }
    // The position alone does not prove it is still the same booking, so every field is compared
    // with what was shown before the card is handed out.
    if (!now.sameFields(shown)) {
        Dialogs::information(window,
                             QStringLiteral("La prenotazione è stata modificata nel frattempo: %1.").arg(refreshed));
        return std::nullopt;
    }
    return now;
}

int saveTyped(QWidget* window, int position, const TScheda& filed, const std::vector<std::pair<Campo, QString>>& typed,
              TScheda* written) {
    const TScheda card = CardSave::asEditorWrites(filed, typed);
    // Filled before the guard is asked, so a caller must go by the returned position to know
    // whether the card was filed.
    if (written)
        *written = card;
    if (!SaveGuard::mayWrite(window, card, position))
        return 0;
    int at = 0;
    try {
        bool appended = false;
        std::optional<TScheda> overwritten;
        at = CardSave::inPlace(window, AppEnv::dataFolder(), position, filed, card, CardSave::editorCaptions(), appended,
                               {}, &overwritten);
        // The cards by date and the store learn of the card after the archive has taken it, under
        // the position inPlace returned.
        if (at > 0 && dayBook)
            dayBook->cardSaved(at, card);
        if (at > 0) {
            CardSave::recordInStore(AppEnv::dataFolder(), at, overwritten, card);
            WaitlistOffer::afterMove(window, filed, card); // a place left may suit someone waiting
        }
    } catch (const ArchiveError&) {
        Dialogs::error(window, Dialogs::archiveErrorText());
    }
    // Still 0 when inPlace threw, so a failed write and a refused one look alike to the caller.
    return at;
}

} // namespace PlanCards
