// The outcome of the card on screen, beside Impegno assolto.
#pragma once
#include "archive/TScheda.h"
#include "store/Outcomes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class EditorStore;
class QCheckBox;
class QComboBox;
class QWidget;

// The outcome of the card on screen, beside Impegno assolto. Arrivata, Non presentata and Annullata
// tick the box and save the card as the save command does; unticking the box takes such an outcome
// away; Confermata ticks nothing. A card not yet in the archive gets its outcome when it is saved.
// Each save also goes into the card's history (and a new card's creation time into the store).
class CardOutcomes : public QObject {
    Q_OBJECT
public:
    // save: the editor's save of the card on screen; true when it is in the archive.
    CardOutcomes(QComboBox* combo, QCheckBox* tick, EditorStore* store, std::function<bool()> save, QWidget* window);

    // The card on screen: the filed card at position, or a new one (position 0, no card).
    void cardShown(int position, const std::optional<TScheda>& card);
    // The card was written at position, over `before` (none: a new card).
    void cardSaved(int position, const std::optional<TScheda>& before, const TScheda& after);

    Outcome shown() const;
    // The store changed (another copy may have set the card's outcome): the outcome shown follows it,
    // unless one chosen here and not written (Annulla at the question) is on screen.
    void storeChanged();

signals:
    // The card was changed on another computer and the user took it (Ricarica la loro): the editor
    // shows it in place of its own.
    void theirsTaken(int position, const TScheda& theirs);
    // The outcome is in the store for the card on screen (the deposit's line proposes what follows).
    void outcomeWritten(Outcome outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chosen(int index);
    void tickClicked(bool on);
    void showOutcome(Outcome outcome);
    void keep(int position, const TScheda& card, Outcome outcome);
    // The store's outcome is no longer the one this window read (another computer set one): asks.
    // True to write ours; the outcome read becomes theirs, so only a further change asks again.
    bool decide(const CardOutcome& theirs, Outcome ours);
    // Before a closing outcome saves the card: theirs, when the store's outcome changed meanwhile.
    std::optional<CardOutcome> changedElsewhere();

    QComboBox* m_combo;
    QCheckBox* m_tick;
    EditorStore* m_store;
    std::function<bool()> m_save;
    QWidget* m_window;
    int m_position = 0;
    std::optional<TScheda> m_card;
    CardOutcome m_stored;    // as the store had it when this window last read or wrote it
    QString m_pendingReason; // for a cancellation not yet stored
    // The store cannot take the outcome: said at the control (hover, status line) and when chosen.
    void cannotWrite(const QString& reason);
    void notRecorded(const QString& why);
};
