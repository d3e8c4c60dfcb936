// The editor's line telling that the card on screen changed on another computer.
#include "editor/ChangedElsewhere.h"

#include "archive/Archivio.h"
#include "platform/AppEnv.h"
#include "platform/Look.h"

const QString ChangedElsewhere::Text =
    QStringLiteral("Questa scheda è stata modificata su un altro computer — Ricarica");

ChangedElsewhere::ChangedElsewhere(QWidget* editor, std::function<std::optional<Filed>()> filed)
    : QLabel(editor), m_filed(std::move(filed)) {
    setObjectName(QStringLiteral("lblModificataAltrove"));
    // Under the notes, inside the card's frame, where no field is.
    setGeometry(84, 564, 680, 26);
    setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    setStyleSheet(QStringLiteral("QLabel#lblModificataAltrove { background: #fff4d6; color: #8A2B0F; border: 1px solid "
                                 "#e0b04a; border-radius: 6px; padding-left: 12px; }"));
    setTextFormat(Qt::RichText);
    // The same sentence as Text, with the link added; a change of wording belongs in both.
    setText(QStringLiteral("Questa scheda è stata modificata su un altro computer — <a href=\"ricarica\" "
                           "style=\"color: #1f4e79;\">Ricarica</a>"));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus); // reached from the keyboard, never taken by itself
    setAccessibleName(Text);
    setAccessibleDescription(QStringLiteral("Ricarica la scheda com'è ora nell'archivio"));
    setToolTip(QStringLiteral("Ricarica la scheda com'è ora nell'archivio: le modifiche non salvate si perdono."));
    connect(this, &QLabel::linkActivated, this, &ChangedElsewhere::reloadAsked);
    hide();
}

void ChangedElsewhere::check() {
    const std::optional<Filed> filed = m_filed();
    // Stays false for a new card and for a failed read, so either one also hides a line shown
    // earlier.
    bool changed = false;
    if (filed) {
        try {
            changed = !Archivio::readAt(AppEnv::dataFolder(), filed->position).sameFields(filed->record);
        } catch (const ArchiveError&) {
            // Not there any more, or not readable now: the save finds out and asks.
        }
    }
    setVisible(changed);
}
