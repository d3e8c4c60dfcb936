#include "editor/CardSave.h"
#include "store/History.h"
#include "store/Sqlite.h"
#include "store/Store.h"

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

int inPlace(QWidget* parent, const QString& folder, int position, TScheda expected, const TScheda& card,
            const QHash<Campo, QString>& captions, bool& appended, const std::function<void(const TScheda&)>& reload,
            std::optional<TScheda>* overwritten) {
    appended = false;
    for (;;) {
        const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(folder, position, expected, card);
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
    } catch (const Sql::Error&) {
    }
}

} // namespace CardSave
