// "Sala": the dining rooms as they are now, during the service.
#pragma once
#include "plan/PlanDay.h"
#include "platform/Form.h"
#include "service/Settings.h"
#include "service/TablesNow.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <memory>
#include <optional>

namespace Ui {
class TfrmSala;
}
class ClickablePicture;
class QLabel;
class QTimer;
class SalaView;

// "Sala": the rooms drawn, each table in the colour of what it is at the minute shown — free, booked
// soon, seated, late — with who and when. The slider shows any other minute of the day, the day can be
// changed; a table chosen lists its bookings of the day, with their commands at hand (Arrivata, Non
// presentata, Chiama, WhatsApp, and Senza prenotazione on a free table). A double-click on a booking
// opens its card in the editor; a booking dragged to another table is moved through the editor's save.
// Follows the archive and the store as they change, here or on another computer.
class TfrmSala : public ModalForm {
    Q_OBJECT
public:
    TfrmSala(QWidget* owner, QDate date);
    ~TfrmSala() override;

    SalaView* view() const;
    QDate date() const { return m_date; }
    int minute() const { return m_minute; }
    void setDate(QDate date);
    // The minute shown; the clock no longer moves it until Adesso.
    void setMinute(int minute);
    // Reads the day again (the window does so by itself when the archive or the store changes).
    void refresh();
    // The bookings of the chosen table, as listed: indices into the day's layout.
    const std::vector<int>& listed() const { return m_listed; }
    const PlanDay::Layout& layout() const { return m_layout; }
    const TablesNow::Now& now() const { return m_now; }

    void cmdArrivataClick();
    void cmdNonPresentataClick();
    void cmdChiamaClick();
    void cmdWhatsAppClick();
    void cmdSenzaPrenotazioneClick();
    void cmdAdessoClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    // A card is to go into the editor once the window has closed.
    bool openedCard() const { return m_forEditor.has_value(); }
    void handOver();
    // Opens Sala on a day from another window; true when a card went into the editor.
    static bool open(QWidget* owner, QDate date);
    // The time of day "now" is (tests and the guide's pictures fix it; invalid: the clock).
    static void setNow(QTime time);
    // The message sent by WhatsApp to a party that is late.
    static QString lateMessage(const Settings::All& settings, const TScheda& card);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void showCards();
    void showAt();
    void showTable();
    void chooseBooking();
    void openCard(int booking);
    void moveBooking(const QString& fromTable, const QString& toTable);
    void markOutcome(Outcome outcome);
    const PlanDay::Booking* chosen() const;
    int nowMinute() const;
    void tick();
    void showPause();

    std::unique_ptr<Ui::TfrmSala> ui;
    QDate m_date;
    int m_minute = 0;
    bool m_live = true; // the minute follows the clock
    Settings::All m_settings;
    std::vector<DayCard> m_cards;
    QHash<int, CardOutcome> m_outcomes;
    PlanDay::Layout m_layout;
    std::vector<RoomDrawing::Room> m_rooms;
    TablesNow::Now m_now;
    std::vector<int> m_listed;
    QString m_trouble;
    struct ForEditor {
        int position = 0;
        TScheda card;
    };
    std::optional<ForEditor> m_forEditor;
    QTimer* m_clock;
    ClickablePicture* m_pause = nullptr; // Pausa prenotazioni, or Riprendi while a meal of the day is paused
    QLabel* m_pauseLine = nullptr;
    QString m_paused; // the meal paused, when one is
};
