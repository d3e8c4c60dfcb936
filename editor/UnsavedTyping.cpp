// The editor's memory of the card as last shown, and the question about typing that would be lost.
#include "editor/UnsavedTyping.h"

#include "editor/CardControls.h"
#include "platform/Dialogs.h"

QStringList UnsavedTyping::shownNow() const {
    QStringList shown = CardControls::shown(m_ui);
    // The lone line feed is an entry of its own between the fields and what m_also adds.
    if (m_also)
        shown << QStringLiteral("\n") << m_also();
    return shown;
}

void UnsavedTyping::remember() {
    m_lastShown = shownNow();
}

bool UnsavedTyping::any() const {
    // Compared by content: a text changed and then typed back as it was is no change.
    return shownNow() != m_lastShown;
}

bool UnsavedTyping::mayLetGo(QWidget* asker) {
    if (!any())
        return true;
    switch (Dialogs::show(asker, Dialogs::Kind::Confirmation,
                          QStringLiteral("La scheda corrente contiene modifiche non salvate. "
                                         "Salvarle prima di continuare?"),
                          Dialogs::Buttons(Dialogs::Yes) | Dialogs::No | Dialogs::Cancel)) {
    case Dialogs::Yes:
        // A save that fails returns false, so the caller must leave the card on screen.
        return m_save();
    case Dialogs::No:
        return true;
    // Cancel, and any other answer of the box, stays on the card.
    default:
        return false;
    }
}
