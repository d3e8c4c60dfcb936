#include "editor/SaveGuard.h"

#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "service/Conflicts.h"

namespace SaveGuard {

bool mayWrite(QWidget* parent, const TScheda& card, int ownPosition) {
    // A fulfilled card no longer holds its table: marking a served booking as done asks nothing.
    if (Rules::fulfilled(card))
        return true;
    QString question;
    try {
        question = ConflictQuestion(FindConflicts(AppEnv::dataFolder(), card, ownPosition));
    } catch (const ArchiveError&) {
        return true;
    }
    if (question.isEmpty())
        return true;
    // Enter answers No: a hurried key never writes a second booking.
    return Dialogs::show(parent, Dialogs::Kind::Confirmation, question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                         Dialogs::No) == Dialogs::Yes;
}

} // namespace SaveGuard
