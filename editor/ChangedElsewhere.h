// The editor's line telling that the card on screen changed on another computer.
#pragma once
#include "archive/TScheda.h"

#include <QLabel>

#include <functional>
#include <optional>

// The line that tells the editor's user, without interrupting, that the card on screen was changed
// in the archive by another copy of the program (another computer, as a rule): "Questa scheda è
// stata modificata su un altro computer — Ricarica". The link asks the editor to load the card as
// it is now. It takes the focus only when the user goes to it, and is hidden again once the card is
// reloaded, saved or replaced.
class ChangedElsewhere : public QLabel {
    Q_OBJECT
public:
    static const QString Text; // the line as read aloud, without the link's markup

    struct Filed {
        int position;
        TScheda record; // as read from the archive, or last written there
    };
    // filed: the card on screen as filed, or nothing for a new card.
    ChangedElsewhere(QWidget* editor, std::function<std::optional<Filed>()> filed);

    // Compares the record at the card's position with the card as loaded; shows or hides the line.
    // A record no longer there is left to the save, which asks what to do.
    void check();

signals:
    void reloadAsked();

private:
    std::function<std::optional<Filed>()> m_filed;
};
