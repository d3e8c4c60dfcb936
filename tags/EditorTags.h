// The booking's tags in the editor, under the notes.
#pragma once
#include "archive/TScheda.h"

#include <QObject>
#include <QStringList>

#include <optional>

class ChipField;
class EditorStore;
class QLabel;

namespace Ui {
class TfrmArchivio_Scadenze;
}

// The booking's tags as chips in a row of their own under "Note:", kept in the store beside the
// archive (never in the card) and written with the card's save, as its outcome is. A card not yet in
// the archive gets its tags when it is saved. Without a store that can be read or made the row is
// hidden and the editor is as it always was.
class EditorTags : public QObject {
    Q_OBJECT
public:
    EditorTags(QWidget* window, Ui::TfrmArchivio_Scadenze* ui, EditorStore* store);

    // The window is shown: the tags' list as saved in Impostazioni.
    void windowShown();
    // The card on screen: the filed card at position, or a new one (position 0, no card).
    void cardShown(int position, const std::optional<TScheda>& card);
    // The card was written at position: the chips on screen go to the store.
    void cardSaved(int position, const TScheda& card);
    // The chips on screen, for the question about unsaved typing.
    QStringList shown() const;
    ChipField* field() const { return m_field; }

private:
    void notRecorded(const QString& why);

    QWidget* m_window;
    EditorStore* m_store;
    ChipField* m_field;
    QLabel* m_caption;
    int m_position = 0;
    QStringList m_stored; // as the store had them for the card on screen when last read or written
};
