// The one way a filed card is written back, with its store entry marked first.
#include "editor/CardSave.h"
#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QDateTime>
#include <QFileInfo>

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Text.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/SaveGuard.h"

namespace CardSave {

TScheda asEditorWrites(const TScheda& stored, const std::vector<std::pair<Campo, QString>>& typed) {
    // The texts the editor's fields would hold: the stored ones trimmed, then what was typed.
    QString texts[CampoCount];
    for (int i = 0; i < CampoCount; ++i)
        texts[i] = Trimmed(stored.get(Campo(i)));
    for (const auto& [field, text] : typed)
        texts[int(field)] = Trimmed(text);
    if (texts[int(Campo::Importo)].isEmpty())
        texts[int(Campo::Importo)] = QStringLiteral("0,00");
    texts[int(Campo::Ora)] = texts[int(Campo::OreApp)] + QLatin1Char(':') + texts[int(Campo::MinutiApp)];
    // The box is ticked only by a stored "Sì".
    texts[int(Campo::Ottemperata)] =
        texts[int(Campo::Ottemperata)] == QString::fromUtf8("Sì") ? QString::fromUtf8("Sì") : QStringLiteral("No");
    TScheda card;
    for (int i = 0; i < CampoCount; ++i)
        card.set(Campo(i), texts[i]);
    return card;
}

namespace {
// The guarded rewrite, with the card's entry in the store marked first for the card as it will be: a
// program stopped (or a store failing) between the archive's write and the store's step that follows
// (recordInStore, the editor's) leaves the card's rows still with it. A rewrite that did not happen
// takes the mark away again. One whose failure leaves unknown what the record holds keeps it: that
// only lets the rows go with a card of the same day, time and name at that position.
Archivio::Rewrite markedRewrite(const QString& folder, int position, const TScheda& expected, const TScheda& card) {
    const bool marked = CardLinks::markRewrite(folder, position, expected, card);
    const auto otherThanCard = [&](const TScheda& record) {
        return CardLinks::checkOf(record) != CardLinks::checkOf(card);
    };
    Archivio::Rewrite r;
    try {
        r = Archivio::rewriteIfUnchanged(folder, position, expected, card);
    } catch (const ArchiveError&) {
        if (marked) {
            std::optional<TScheda> now;
            try {
                now = Archivio::readAt(folder, position);
            } catch (const ArchiveError&) {
            }
            if (now && otherThanCard(*now))
                CardLinks::unmarkRewrite(folder, position, expected, card);
        }
        throw;
    }
    if (marked && (r.outcome == Archivio::Rewrite::Outcome::Gone ||
                   (r.outcome == Archivio::Rewrite::Outcome::Changed && otherThanCard(r.found))))
        CardLinks::unmarkRewrite(folder, position, expected, card);
    return r;
}
} // namespace

int inPlace(QWidget* parent, const QString& folder, int position, TScheda expected, const TScheda& card,
            const QHash<Campo, QString>& captions, bool& appended, const std::function<void(const TScheda&)>& reload,
            std::optional<TScheda>* overwritten) {
    appended = false;
    for (;;) {
        const Archivio::Rewrite r = markedRewrite(folder, position, expected, card);
        switch (r.outcome) {
        case Archivio::Rewrite::Outcome::Written:
            if (overwritten)
                *overwritten = expected;
            return position;
        case Archivio::Rewrite::Outcome::Gone:
            if (!SaveGuard::askSaveAsNew(parent, position, r.count))
                return 0;
            appended = true;
            return Archivio::append(folder, card);
        case Archivio::Rewrite::Outcome::Changed:
            switch (SaveGuard::askChanged(parent, r.found, card, captions)) {
            case SaveGuard::StaleChoice::Overwrite:
                expected = r.found; // theirs as shown: should it change again meanwhile, the user is asked again
                continue;
            case SaveGuard::StaleChoice::Reload:
                if (reload)
                    reload(r.found);
                return 0;
            case SaveGuard::StaleChoice::Cancel:
                return 0;
            }
        }
    }
}

QHash<Campo, QString> editorCaptions() {
    return frmArchivio_Scadenze ? frmArchivio_Scadenze->captions() : QHash<Campo, QString>{};
}

void recordInStore(const QString& folder, int position, const std::optional<TScheda>& before, const TScheda& after) {
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return; // nothing kept about cards yet: nothing to follow
    try {
        Store store(folder, Store::Need::Write);
        if (store.canWrite())
            History::recordSave(store.db(), position, before, after, QDateTime::currentDateTime());
    } catch (const StoreError&) {
    }
}

} // namespace CardSave
