// The questions a save asks before it writes.
#include "editor/SaveGuard.h"
#include "plan/BookingPauses.h"

#include "app/Windows.h"
#include "deposits/DepositMark.h"
#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "service/Conflicts.h"
#include "service/DayBook.h"
#include "service/DayLoad.h"
#include "store/Outcomes.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>

#include <memory>

namespace SaveGuard {

namespace {
// The folder's store for a save's look-ups, opened once for all of them; nothing when there is none.
std::unique_ptr<Store> openStore(const QString& folder) {
    try {
        if (QFileInfo::exists(Store::pathIn(folder)))
            return std::make_unique<Store>(folder, Store::Need::Read, 1000);
    } catch (const StoreError&) {
    }
    return nullptr;
}

QStringList customerWarnings(Store* store, const TScheda& card) {
    if (!store || !store->canRead())
        return {};
    try {
        return Outcomes::customerWarnings(store->db(), Trimmed(card.get(Campo::Contatto)), AppEnv::today());
    } catch (const StoreError&) {
        return {}; // the question stays as it was without them
    }
}
} // namespace

QStringList customerWarnings(const TScheda& card) {
    return customerWarnings(openStore(AppEnv::dataFolder()).get(), card);
}

std::optional<ConflictReport> report(const TScheda& card, int ownPosition) {
    // A booking holds its tables for its party's stay, with or without a store; hours, closures,
    // limits and seats speak only once the owner has saved them. A store that cannot be read says
    // nothing of the lengths the owner may have set: the check then stays as it was before the
    // settings (the same table at the same meal), and the store's trouble is told by the windows
    // that use the settings.
    const QString folder = AppEnv::dataFolder();
    const auto restaurant = SettingsCache::current(folder, 1000);
    try {
        // The other cards of the date, from the day index when it is ready (else by a scan).
        int records = 0;
        const std::vector<DayCard> day = DayBook::cardsDated(dayBook, folder, TrimmedRaw(card, Campo::Data), &records);
        // Cancelled and no-show bookings hold no table and take no covers. One opening of the store
        // serves both look-ups.
        const std::unique_ptr<Store> store = openStore(folder);
        ConflictReport report =
            CheckDay(card, ownPosition, DayLoad::standingIn(store.get(), day), records, restaurant.get());
        report.notes << customerWarnings(store.get(), card);
        report.notes << DepositMark::customerNotes(store.get(), card, ownPosition);
        if (restaurant)
            if (const QString paused = BookingPauses::noteFor(*restaurant, card); !paused.isEmpty())
                report.notes.prepend(paused);
        return report;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

namespace {
bool askConflicts(QWidget* parent, const TScheda& card, int ownPosition, bool seated) {
    // A fulfilled card no longer holds its table: marking a served booking as done asks nothing.
    if (Rules::fulfilled(card) && !seated)
        return true;
    const std::optional<ConflictReport> found = report(card, ownPosition);
    const QString question = found ? ConflictQuestion(*found) : QString();
    if (question.isEmpty())
        return true;
    // Enter answers No: a hurried key never writes a second booking.
    return Dialogs::show(parent, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                         Dialogs::No) == Dialogs::Yes;
}
} // namespace

bool mayWrite(QWidget* parent, const TScheda& card, int ownPosition, bool seated) {
    const bool may = askConflicts(parent, card, ownPosition, seated);
    // Just before the write: the day index takes it as the only change when nothing else has written.
    if (may && dayBook)
        dayBook->upToDate();
    return may;
}

namespace {
// A value as the question shows it: on one line, a long text cut with an ellipsis.
QString shown(const QString& value) {
    constexpr int kLongest = 60;
    QString text = Trimmed(value).simplified();
    if (text.isEmpty())
        return QStringLiteral("(vuoto)");
    if (text.size() > kLongest)
        text = text.left(kLongest - 1).trimmed() + QChar(0x2026);
    return text;
}
} // namespace

QStringList differences(const TScheda& theirs, const TScheda& yours, const QHash<Campo, QString>& captions) {
    QStringList lines;
    for (int i = 0; i < CampoCount; ++i) {
        const Campo field = Campo(i);
        const auto caption = captions.constFind(field);
        if (caption == captions.cend() || theirs.raw(field) == yours.raw(field))
            continue;
        // The time is composed of the hours and minutes: listed alone only when they agree.
        if (field == Campo::Ora && (theirs.raw(Campo::OreApp) != yours.raw(Campo::OreApp) ||
                                    theirs.raw(Campo::MinutiApp) != yours.raw(Campo::MinutiApp)))
            continue;
        lines << QStringLiteral("%1 %2 \u2192 %3").arg(*caption, shown(theirs.get(field)), shown(yours.get(field)));
    }
    return lines;
}

StaleChoice askStale(QWidget* parent, const QString& first, const QStringList& lines, const QString& answers) {
    QStringList text{first};
    if (!lines.isEmpty()) {
        text << QString() << QString::fromUtf8("Differenze (la loro \u2192 la vostra):");
        text << lines;
    }
    text << QString() << answers;
    switch (Dialogs::ask(parent, Dialogs::Kind::Warning, text.join(QLatin1Char('\n')),
                         {{Dialogs::Yes, QStringLiteral("Sovrascrivi")},
                          {Dialogs::No, QStringLiteral("Ricarica la loro")},
                          {Dialogs::Cancel, QStringLiteral("Annulla")}},
                         Dialogs::Cancel, Dialogs::Cancel)) {
    case Dialogs::Yes:
        return StaleChoice::Overwrite;
    case Dialogs::No:
        return StaleChoice::Reload;
    default:
        return StaleChoice::Cancel;
    }
}

StaleChoice askChanged(QWidget* parent, const TScheda& theirs, const TScheda& yours,
                       const QHash<Campo, QString>& captions) {
    return askStale(parent,
                    QString::fromUtf8("La scheda è stata modificata su un altro computer dopo che l'avete aperta."),
                    differences(theirs, yours, captions),
                    QString::fromUtf8("Sovrascrivi salva la vostra al posto della loro, Ricarica la loro mostra la "
                                      "scheda com'è ora in archivio, Annulla non salva nulla."));
}

bool askSaveAsNew(QWidget* parent, int position, int count) {
    const QString text =
        QString::fromUtf8("La scheda %1 non è più in archivio: dopo che l'avete aperta, su un altro computer "
                          "l'archivio è stato sostituito con uno più corto, che ora contiene %2.\n\n"
                          "Per non scrivere su un'altra scheda, la vostra non viene salvata al suo vecchio posto: "
                          "può essere inserita in archivio come nuova scheda.")
            .arg(position)
            .arg(count == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(count));
    return Dialogs::ask(
               parent, Dialogs::Kind::Warning, text,
               {{Dialogs::Yes, QStringLiteral("Salva come nuova")}, {Dialogs::Cancel, QStringLiteral("Annulla")}},
               Dialogs::Cancel, Dialogs::Cancel) == Dialogs::Yes;
}

} // namespace SaveGuard
