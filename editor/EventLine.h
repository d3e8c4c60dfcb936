// The event (Serata) of the card on screen, on the caption line of "Menu prenotato".
#pragma once
#include "archive/TScheda.h"
#include "service/Occasions.h"

#include <QObject>
#include <QString>

#include <optional>

class EditorStore;
class QLabel;
class QPushButton;
class QWidget;

namespace Ui {
class TfrmArchivio_Scadenze;
}

// A booking on the day and at the meal of an event belongs to it: the line says so as the day, meal
// and time are typed, and Scelte… notes how many of the party take each choice of its menu. The
// choices are kept in the store beside the card, never in the archive: a filed card's at once, a new
// card's when it is saved.
class EventLine : public QObject {
    Q_OBJECT
public:
    EventLine(Ui::TfrmArchivio_Scadenze* ui, EditorStore* store, QWidget* window);

    // The card on screen: the filed card at position, or a new one (position 0, no card).
    void cardShown(int position, const std::optional<TScheda>& card);
    // The card was written at position: choices noted before its save go with it now.
    void cardSaved(int position, const TScheda& card);
    // The event the fields belong to, if any.
    const std::optional<Settings::Event>& event() const { return m_event; }
    void cmdScelteClick();

signals:
    // The card was changed on another computer and the user took it (Ricarica la loro).
    void theirsTaken(int position, const TScheda& theirs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldsChanged();
    void showLine();
    // Writes the note for the filed card; false when nothing was written.
    bool keep(int position, const TScheda& card, const QString& note);

    Ui::TfrmArchivio_Scadenze* ui;
    EditorStore* m_store;
    QWidget* m_window;
    QLabel* m_line;
    QPushButton* m_choose;
    std::optional<Settings::Event> m_event;
    int m_position = 0;
    std::optional<TScheda> m_card;
    QString m_loaded; // the note as the store had it when the card was shown or last written
    QString m_note;   // the note on screen (not yet written for a new card)
};
