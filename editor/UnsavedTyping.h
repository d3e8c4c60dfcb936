// Whether the card on screen holds typing not yet saved, and the question asked before it is replaced.
#pragma once
#include <QStringList>

#include <functional>

class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

class UnsavedTyping {
public:
    // save: the editor's save, true when the card is in the archive.
    UnsavedTyping(const Ui::TfrmArchivio_Scadenze* ui, std::function<bool()> save)
        : m_ui(ui), m_save(std::move(save)) {}

    // The card as it shows now is the one loaded, saved, prepared or reset: nothing of it is news.
    void remember();
    bool any() const;
    // Before the card on screen is replaced: with typing not saved, asks whether to save it first
    // (Yes saves, No drops it, Cancel stays). True when the caller may go on. asker owns the box.
    bool mayLetGo(QWidget* asker);
    // What else of the card is on screen besides its fields (the booking's tags).
    void alsoCompare(std::function<QStringList()> shown) { m_also = std::move(shown); }

private:
    const Ui::TfrmArchivio_Scadenze* m_ui;
    std::function<bool()> m_save;
    QStringList m_lastShown; // the card as last loaded, saved, prepared or reset
    std::function<QStringList()> m_also;
    QStringList shownNow() const;
};
