// The booking's tags in the editor, under the notes.
#include "tags/EditorTags.h"
#include "ui_Archivio_Scadenze.h"

#include "editor/EditorStore.h"
#include "editor/RowQuestion.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Look.h"
#include "service/Tags.h"
#include "store/CardTags.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreText.h"
#include "tags/ChipField.h"

#include <QLabel>

namespace {
// Under "Note:", in the room the card's panel leaves below it.
const QRect kCaption(84, 565, 84, 26);
// Caption and field share one line (y 565, height 26). The caption ends at 84 + 84 = 168 and the
// field starts at 170, so moving or widening one means adjusting the other.
const QRect kField(170, 565, 594, 26);

std::vector<Settings::Tag> savedList() {
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 250);
    // Without readable settings the built-in tags stand in, so the field has a list to offer.
    return settings ? settings->tags : Settings::defaultTags();
}
} // namespace

// The constructor builds the row with the default tags. windowShown() then brings in the saved
// list, cardShown() loads a card's tags, and cardSaved() writes back what was changed. m_stored is
// the baseline between the last two.
EditorTags::EditorTags(QWidget* window, Ui::TfrmArchivio_Scadenze* ui, EditorStore* store)
    : QObject(window), m_window(window), m_store(store) {
    m_field = new ChipField(window, QStringLiteral("txtEtichette"), false);
    m_field->setGeometry(kField);
    m_caption = new QLabel(QStringLiteral("Etichette:"), window);
    m_caption->setObjectName(QStringLiteral("lblEtichette"));
    m_caption->setGeometry(kCaption);
    m_caption->setFont(Look::font(QStringLiteral("Verdana"), 11, true));
    m_caption->setStyleSheet(QStringLiteral("color: #1b365d;"));
    m_caption->setBuddy(m_field->edit());
    m_field->setList(Settings::defaultTags());
    connect(m_field, &ChipField::status, ui->panInfo, &QLabel::setText);
    // After the notes when Tab goes round the card, before the commands.
    QWidget::setTabOrder(ui->txtNote, m_field->edit());
}

void EditorTags::windowShown() {
    m_field->setList(savedList());
}

QStringList EditorTags::shown() const {
    // A hidden row counts as no tags, so chips left in it cannot pass for unsaved typing.
    return m_field->isVisible() ? m_field->tags() : QStringList();
}

void EditorTags::cardShown(int position, const std::optional<TScheda>& card) {
    m_position = position;
    // Emptied first, so a new card or a failed read leaves no tags of the previous card as the
    // baseline.
    m_stored.clear();
    Store* store = m_store->forReading();
    if (position > 0 && card && store) {
        try {
            m_stored = CardTags::get(store->db(), position, *card);
        } catch (const StoreError&) {
            // A failed read is treated like having no store to read. The row then stays only if
            // the store can be written.
            store = nullptr;
        }
    }
    const bool usable = store != nullptr || m_store->writable();
    m_field->setVisible(usable);
    m_caption->setVisible(usable);
    m_field->setTags(m_stored);
}

void EditorTags::cardSaved(int position, const TScheda& card) {
    const QStringList ours = m_field->tags();
    if (position != m_position)
        m_stored.clear(); // a new card (or a copy): nothing of the card shown before is its
    m_position = position;
    // Chips equal to the baseline end the save here, before the store is opened for writing. A new
    // card saved with no chips also stops here, as both lists are empty.
    if (!m_field->isVisible() || ours == m_stored)
        return;
    Store* store = m_store->forWriting();
    if (!store) {
        notRecorded(m_store->cannotWriteSentence());
        return;
    }
    const std::vector<Settings::Tag> list = savedList();
    TScheda filed = card;
    try {
        // Each round writes only if the store still holds m_stored. Otherwise it brings back the
        // tags found there and asks the user, so a further change made while the question is open
        // is noticed too.
        for (;;) {
            std::optional<QStringList> theirs;
            const RowQuestion::Settled settled = RowQuestion::whileFiled(
                m_window, AppEnv::dataFolder(), position, filed, QStringLiteral("le etichette"), QString(),
                [&] { theirs = CardTags::setIfUnchanged(store->db(), position, filed, m_stored, ours, list); });
            if (settled != RowQuestion::Settled::Written)
                return; // the card there now is another's: the editor's own save question told the user
            // No list came back, so the chips were written. This break leaves the loop.
            if (!theirs)
                break;
            QStringList lines;
            RowQuestion::addLine(lines, QStringLiteral("Etichette"), theirs->join(QStringLiteral(", ")),
                                 ours.join(QStringLiteral(", ")));
            switch (RowQuestion::ask(m_window,
                                     QStringLiteral("Le etichette di questa prenotazione sono state modificate su un "
                                                    "altro computer dopo che l'avete aperta."),
                                     lines)) {
            case SaveGuard::StaleChoice::Overwrite:
                // Their tags become the new baseline, so the next round may replace them. The
                // continue goes round the for loop, whereas a break here would only leave the
                // switch and reach the same point by chance of layout.
                m_stored = *theirs;
                continue;
            case SaveGuard::StaleChoice::Reload:
                m_stored = *theirs;
                m_field->setTags(*theirs);
                return;
            case SaveGuard::StaleChoice::Cancel:
                return; // ours stays on screen, unwritten
            }
        }
        // Read back after writing, so that the chips and the baseline are both what the store now
        // holds.
        m_stored = CardTags::get(store->db(), position, filed);
        m_field->setTags(m_stored);
    } catch (const StoreError& e) {
        notRecorded(QStringLiteral("Motivo: %1.").arg(StoreText::reason(e)));
    } catch (const ArchiveError&) {
        Dialogs::error(m_window, Dialogs::archiveErrorText());
    }
}

void EditorTags::notRecorded(const QString& why) {
    Dialogs::warning(m_window, QStringLiteral("Le etichette non sono state registrate.\n\n%1").arg(why));
}
