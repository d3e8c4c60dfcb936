#include "editor/SaveGuard.h"

#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "service/Conflicts.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QFileInfo>

#include <optional>

namespace SaveGuard {

bool mayWrite(QWidget* parent, const TScheda& card, int ownPosition) {
    // A fulfilled card no longer holds its table: marking a served booking as done asks nothing.
    if (Rules::fulfilled(card))
        return true;
    // The restaurant's settings make the check time-aware. Without a store (nothing described yet)
    // or with one that cannot be read, the check stays as it was before them; the store's trouble
    // is told by the windows that use the settings.
    std::optional<SettingsStore::Loaded> restaurant;
    if (QFileInfo::exists(Store::pathIn(AppEnv::dataFolder())))
        restaurant = SettingsStore::loadFrom(AppEnv::dataFolder(), 1000);
    const Settings::All* settings = restaurant && restaurant->problem.isEmpty() ? &restaurant->settings : nullptr;
    QString question;
    try {
        question = ConflictQuestion(FindConflicts(AppEnv::dataFolder(), card, ownPosition, settings));
    } catch (const ArchiveError&) {
        return true;
    }
    if (question.isEmpty())
        return true;
    return Dialogs::show(parent, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No) ==
           Dialogs::Yes;
}

} // namespace SaveGuard
