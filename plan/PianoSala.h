// "Piano di sala": one day's bookings as a plan of the dining room.
#pragma once
#include "plan/PlanDay.h"
#include "platform/Form.h"
#include "service/Settings.h"
#include "store/WaitingList.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>
#include <optional>

namespace Ui {
class TfrmPianoSala;
}
class PlanView;
class PlanPause;
class PlanWaiting;
class QTimer;

// "Piano di sala": one day's bookings as a plan of the dining room. Moving a block writes the card
// through the editor's save (its checks, its question, its guard against a card changed elsewhere);
// a double-click opens the card, or a new one, in the editor. Beside the plan, the day's waiting list;
// under it the walk-ins, the waiting list and the reminders. Follows the archive and the store as
// they change, here or on another computer.
class TfrmPianoSala : public ModalForm {
    Q_OBJECT
public:
    TfrmPianoSala(QWidget* owner, QDate date);
    ~TfrmPianoSala() override;

    PlanView* plan() const;
    PlanWaiting* waiting() const { return m_waiting; }
    QDate date() const { return m_date; }
    // A card (or a new one) is to go into the editor: the window that opened the plan makes way for
    // the editor, then hands it over (handOver).
    bool openedCard() const { return m_forEditor.has_value(); }
    // Shows the editor in place of the startup screen when it is hidden, then puts the card into it.
    void handOver();
    // Reads the day again (the window does so by itself when the archive changes).
    void refresh();

    void cmdListaAttesaClick();
    void cmdSenzaPrenotazioneClick();
    void cmdPromemoriaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // Opens the plan of a day from another window; when a card went into the editor, the editor is
    // shown in place of the startup screen. True when that happened.
    static bool open(QWidget* owner, QDate date);
    // The time of day the line on today's plan shows: the clock's, unless set here (tests and the
    // guide's pictures fix it; an invalid time gives the clock back).
    static void setNow(QTime time);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void saveMove(int block, int toRow, int toStart);
    void openCard(int booking);
    void newCard(int row, int minute);
    // The waiting list window, with this request chosen (none: just the day).
    void openWaiting(qint64 id);
    // Another copy (or this one) wrote the archive or the store: the day is read again, leaving the
    // chosen booking, the scroll and the focus where they are.
    void followChanges();
    void followArchive(qint64 previousSize, qint64 newSize);
    // Draws m_cards: the plan, the day's figures, the waiting list.
    void showCards();
    void checkArchive();
    void tick();
    int nowMinute() const;

    std::unique_ptr<Ui::TfrmPianoSala> ui;
    QDate m_date;
    Settings::All m_settings;
    std::vector<DayCard> m_cards; // the day's cards as last read
    QString m_trouble;            // said after the day when the archive could not be read whole
    // What goes into the editor once the plan is closed: a filed card at its position, or the fields
    // of a new card.
    struct ForEditor {
        int position = 0;
        TScheda card;
        QList<std::pair<Campo, QString>> fields;
        std::optional<WaitingList::Entry> waiting; // a request to make a booking of
    };
    std::optional<ForEditor> m_forEditor;
    PlanWaiting* m_waiting;
    PlanPause* m_pause; // the pause in taking bookings, under the waiting list
    QTimer* m_clock;                 // the line of the time, and a change seen during a move
    bool m_changedMeanwhile = false; // seen while a block was moving: read once the move ends
    // What the archive looked like when the day was read: a change seen by the poll reads it again.
    qint64 m_seenSize = -1;
    QDateTime m_seenModified;
    int m_shownMinute = -1; // the time of day the plan was drawn at
};
