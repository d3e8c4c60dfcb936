// Where the card on screen stands in the archive: what a save in place and the changed-elsewhere line compare with.
#include "editor/FiledCard.h"

#include "archive/Archivio.h"
#include "editor/CardSave.h"
#include "platform/AppEnv.h"
#include "platform/FolderWatch.h"

FiledCard::FiledCard(QWidget* editor) : m_editor(editor) {
    m_line = new ChangedElsewhere(editor, [this] { return m_filed; });
    QObject::connect(FolderWatch::forDataFolder(), &FolderWatch::archiveChanged, editor, [editor, line = m_line] {
        if (editor->isVisible())
            line->check();
    });
}

void FiledCard::set(int position, const TScheda& record) {
    m_filed = Filed{position, record};
    m_line->hide();
}

void FiledCard::clear() {
    m_filed.reset();
    m_line->hide();
}

int FiledCard::saveInPlace(int position, const TScheda& card, const QHash<Campo, QString>& captions, bool& appended,
                           std::optional<TScheda>& overwritten,
                           const std::function<void(const TScheda&)>& reload) const {
    const QString folder = AppEnv::dataFolder();
    if (!m_filed || m_filed->position != position) // not read from there: nothing to compare with
        return Archivio::rewriteAt(folder, position, card);
    return CardSave::inPlace(m_editor, folder, position, m_filed->record, card, captions, appended, reload,
                             &overwritten);
}
