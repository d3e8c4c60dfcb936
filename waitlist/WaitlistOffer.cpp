// When a change gives a place back, the waiting-list entries that now fit.
#include "waitlist/WaitlistOffer.h"

#include "app/Avvio.h"
#include "waitlist/PostoLibero.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "archive/RawField.h"
#include "archive/Windows1252.h"
#include "editor/Archivio_Scadenze.h"
#include "help/OpenURL.h"
#include "messages/WhatsApp.h"
#include "plan/PlanCards.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "service/Availability.h"
#include "service/DayFigures.h"
#include "service/DayLoad.h"
#include "service/PlaceFreed.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"

namespace WaitlistOffer {

namespace {

// Finds the waiting entries that fit a place just given back, and carries a chosen one through
// message, booking and closing. afterSave, afterOutcome and afterMove lead to tell(), which reads
// the store and the day's cards and opens a TfrmPostoLibero when something fits. That box calls
// writeTo or book; book has the editor prepare a card, and closeBy ties the saved card to its
// entry. Changes must be written before the after functions are called, because tell() reads the
// day's cards and outcomes itself.
QString clock(int minutes) {
    return Settings::timeText(minutes);
}

// "cena di sabato 19/12"
QString mealDay(const Settings::All& settings, const WaitingList::Entry& e) {
    // The settings' name for the meal is preferred; when no meal there matches the entry, the
    // index is negative and the entry's own text is used.
    const int meal = PlaceFreed::mealOfEntry(settings, e);
    QString name = meal >= 0 ? settings.meals[size_t(meal)].name : e.meal;
    // Lowers the initial for use inside a sentence: "Cena" becomes "cena", but "VIP" stays, as its
    // second letter is a capital. The size test comes first so that name[1] exists.
    if (name.size() >= 2 && !name[1].isUpper())
        name[0] = name[0].toLower();
    const QString day = Availability::weekdayName(e.date) + QLatin1Char(' ') + e.date.toString(QStringLiteral("dd/MM"));
    return name.isEmpty() ? day : name + QStringLiteral(" di ") + day;
}

// The cards of a day still holding their place (DayLoad::holds). The day is read through the
// program's cards by date (a scan of the archive only while they are not ready).
std::vector<TScheda> holdingPlace(Sql::Database& db, const QString& folder, QDate date) {
    const std::vector<DayCard> cards = PlanCards::of(folder, date);
    // value() below gives a default CardOutcome for a position missing from this hash, so a card
    // without a recorded outcome is still put to DayLoad::holds.
    const QHash<int, CardOutcome> outcomes = Outcomes::ofCards(db, cards);
    std::vector<TScheda> out;
    for (const DayCard& c : cards)
        if (DayLoad::holds(c.card, outcomes.value(c.position).outcome))
            out.push_back(c.card);
    return out;
}

// The place `freed` (a card as it was) gave back, with `freedPersons` seats: tell the entries that fit.
void tell(QWidget* parent, const TScheda& freed, int freedPersons) {
    // A card without a readable day, or with one already past, has no place left to offer.
    const auto day = DayOfCard(freed);
    if (!day || *day < AppEnv::today())
        return;
    const QString folder = AppEnv::dataFolder();
    try {
        Store store(folder, Store::Need::Read, 250);
        if (!store.canRead())
            return;
        // The store first: most days have nobody waiting, and then the archive is not read at all.
        const std::vector<WaitingList::Entry> open = WaitingList::on(store.db(), *day, true);
        if (open.empty())
            return;
        const Settings::All settings = SettingsStore::inForce(store); // what the owner has set, no more
        const int meal = PlaceFreed::mealOfCard(settings, freed);
        // The meal's text goes along with its index, which is negative when the settings have no
        // such meal; the text then also serves as the name in the notice.
        const QString mealText = Cp1252::decode(TrimmedRaw(freed, Campo::Tipologia));
        const std::vector<TScheda> cards = holdingPlace(store.db(), folder, *day);
        std::vector<WaitingList::Entry> fitting =
            PlaceFreed::fitting(settings, cards, open, meal, mealText, freedPersons);
        if (fitting.empty())
            return;
        // Built in the order of fitting, because the box pairs entries and arrivals by index. Each
        // result is dereferenced directly, so fit must be given the same settings, cards and
        // freedPersons with which fitting accepted the entry.
        std::vector<int> arrivals;
        for (const WaitingList::Entry& e : fitting)
            arrivals.push_back(PlaceFreed::fit(settings, cards, e, freedPersons)->arrival);
        const QString mealName = meal >= 0 ? settings.meals[size_t(meal)].name : mealText;
        // Nothing here keeps the pointer: the box deletes itself on closing, and show() returns at
        // once, so the caller goes on while it is open.
        auto* box =
            new TfrmPostoLibero(parent, PlaceFreed::notice(mealName, *day, fitting), fitting, arrivals, settings);
        box->show();
    } catch (const StoreError&) {
    } catch (const ArchiveError&) {
    }
}

} // namespace

std::vector<TScheda> cardsHoldingPlace(const QString& folder, QDate date) {
    Store store(folder, Store::Need::Read, 250);
    // When the store cannot be read, or reading it fails inside the try, control falls through to
    // the cards alone.
    if (store.canRead()) {
        try {
            return holdingPlace(store.db(), folder, date);
        } catch (const StoreError&) {
        }
    }
    // Without the store nothing is known of outcomes: the cards not yet dealt with count.
    std::vector<TScheda> out;
    for (DayCard& c : DayLoad::standing(PlanCards::of(folder, date)))
        out.push_back(std::move(c.card));
    return out;
}

QString state(const WaitingList::Entry& e) {
    if (e.isOpen())
        return QStringLiteral("In attesa");
    // The day on which the request was closed, not the day booked.
    const QString when = e.closed.date().toString(QStringLiteral("dd/MM/yyyy"));
    return e.closedPosition > 0 ? QStringLiteral("Prenotata il %1 (scheda n. %2)").arg(when).arg(e.closedPosition)
                                : QStringLiteral("Prenotata il %1").arg(when);
}

void afterSave(QWidget* parent, const std::optional<TScheda>& before, const TScheda& after) {
    if (!before || !PlaceFreed::frees(*before, after))
        return;
    // Only date and meal make the sitting; a new hour within the same meal is still the same one.
    const bool sameSitting = TrimmedRaw(*before, Campo::Data) == TrimmedRaw(after, Campo::Data) &&
                             TrimmedRaw(*before, Campo::Tipologia) == TrimmedRaw(after, Campo::Tipologia);
    // Within one sitting only the difference comes free: 6 persons cut to 4 give back 2. Moved to
    // another day or meal, the same card gives back all 6. A party that grew while changing tables
    // would give a negative number, so it counts as 0.
    tell(parent, *before, sameSitting ? std::max(0, CoversOf(*before) - CoversOf(after)) : CoversOf(*before));
}

void afterOutcome(QWidget* parent, const TScheda& card, Outcome outcome) {
    // An outcome that still counts in the covers keeps its seats; any other gives back the whole
    // party.
    if (countsInCovers(outcome))
        return;
    tell(parent, card, CoversOf(card));
}

void afterMove(QWidget* parent, const TScheda& before, const TScheda& after) {
    // before is always present here, so afterSave's way out for new cards does not apply and only
    // PlaceFreed::frees decides.
    afterSave(parent, before, after);
}

QString offerText(const Settings::All& settings, const WaitingList::Entry& e, int arrival) {
    const QString persons = e.persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(e.persons);
    // The four values go in through one arg() call, which replaces all the markers in a single
    // pass, so a "%2" inside a customer's name stays as written.
    QString text = QString::fromUtf8("Buongiorno %1, si è liberato un tavolo per %2 per %3 alle %4. Lo teniamo per "
                                     "voi? Rispondete a questo messaggio per confermare.")
                       .arg(e.name.trimmed(), persons, mealDay(settings, e), clock(arrival));
    const QString restaurant = settings.restaurant.name.trimmed();
    if (!restaurant.isEmpty())
        text += QStringLiteral("\n") + restaurant;
    return text;
}

void writeTo(QWidget* parent, const Settings::All& settings, const WaitingList::Entry& e, int arrival) {
    // The number is checked before the text is built; without a valid one the user is warned and
    // nothing is opened.
    const std::optional<QString> number = WhatsAppNumber(e.telephone);
    if (!number) {
        Dialogs::warning(parent, QStringLiteral("Attenzione: la richiesta di %1 non ha un numero di telefono valido.")
                                     .arg(e.name.trimmed()));
        return;
    }
    TMisc::Open(WhatsAppAddress(*number, offerText(settings, e, arrival)));
}

void book(const WaitingList::Entry& entry, int arrival) {
    if (!frmArchivio_Scadenze)
        return;
    // The startup screen is hidden only when the editor was not yet visible; an editor already
    // open is just brought to the front.
    if (!frmArchivio_Scadenze->isVisible()) {
        frmArchivio_Scadenze->show();
        if (frmAvvio)
            frmAvvio->hide();
    }
    frmArchivio_Scadenze->raise();
    frmArchivio_Scadenze->activateWindow();
    frmArchivio_Scadenze->prepareFromWaitingList(entry, arrival);
}

QString closeBy(qint64 entryId, int position, const TScheda& card) {
    try {
        Store store(AppEnv::dataFolder(), Store::Need::Write);
        if (!store.canWrite())
            return {};
        // Looked up before closing because the sentence needs the customer's name. An entry that
        // is not found, or that close() does not accept, gives an empty result.
        const auto entry = WaitingList::find(store.db(), entryId);
        // The closing day comes from AppEnv::today(), the same day tell() measures by, and only
        // the time from the system clock.
        if (!entry ||
            !WaitingList::close(store.db(), entryId, position, card, QDateTime(AppEnv::today(), QTime::currentTime())))
            return {};
        return QStringLiteral("La richiesta di %1 in lista d'attesa è chiusa: ora è la scheda n. %2.")
            .arg(entry->name.trimmed())
            .arg(position);
    } catch (const StoreError&) {
        return {};
    }
}

} // namespace WaitlistOffer
