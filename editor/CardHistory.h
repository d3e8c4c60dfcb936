// Storico: what the store remembers of the card on screen.
#pragma once
#include "archive/TScheda.h"
#include "platform/Form.h"

#include <optional>

class EditorStore;
class QTreeWidget;

// Storico: what the store remembers of the card on screen, oldest first — when it was created and,
// for each save and outcome change, which field went from what to what.
class TfrmStorico : public ModalForm {
    Q_OBJECT
public:
    TfrmStorico(QWidget* owner, EditorStore* store, int position, const std::optional<TScheda>& card);

protected:
    void paintEvent(QPaintEvent* event) override;
};

namespace CardHistory {
// The caption of a history entry's field, as the editor shows it ("Cognome e nome", "Esito").
QString fieldCaption(int field);
void show(QWidget* owner, EditorStore* store, int position, const std::optional<TScheda>& card);
} // namespace CardHistory
