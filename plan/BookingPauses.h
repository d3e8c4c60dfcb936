// Pausing the taking of bookings for a meal: what the windows ask, and the window that sets it.
#pragma once
#include "archive/TScheda.h"
#include "messages/RequestReply.h"
#include "platform/Form.h"
#include "service/BookingPause.h"

#include <QDate>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// What the windows ask of the pauses, from the folder's store and the service's clock (ServiceClock).
namespace BookingPauses {
// The pause holding now for the card (its date, meal and time); none when none holds.
std::optional<BookingPause::Pause> holdingFor(const Settings::All& settings, const TScheda& card);
// The save question's line for the card: the pause's sentence; empty when none holds.
QString noteFor(const Settings::All& settings, const TScheda& card);
// The pause holding now for a meal of a day, and the pauses holding now that day.
std::optional<BookingPause::Pause> holdingOn(QDate day, const QString& meal);
BookingPause::Pauses holdingOnDay(QDate day);
// The arrivals of that day not to offer a request: those of a meal paused now. Empty when none is.
RequestReply::Skip pausedArrivals(QDate day);

// Sets a pause, or takes bookings again, in the store; a store that cannot be written is told to the
// user. True when written.
bool set(QWidget* parent, const BookingPause::Pause& pause);
bool resume(QWidget* parent, QDate day, const QString& meal);

// The window "Pausa prenotazioni" for the day, with the meal chosen first (empty: the meal of the
// hour, or the next). True when a pause was set or resumed.
bool ask(QWidget* owner, QDate day, const QString& meal = QString());
} // namespace BookingPauses

// "Pausa prenotazioni": the meal of the day, until a time of that day or until resumed; what the meal
// has now; Metti in pausa, Riprendi, Annulla.
class TfrmPausa : public ModalForm {
    Q_OBJECT
public:
    TfrmPausa(QWidget* owner, QDate day, const QString& meal);
    void btnPausaClick();
    void btnRiprendiClick();
    bool changed() const { return m_changed; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMeal();

    QDate m_day;
    std::vector<Settings::Meal> m_meals;
    QComboBox* m_meal;
    QRadioButton* m_untilTime;
    QRadioButton* m_untilResumed;
    QComboBox* m_until;
    QLabel* m_state;
    QPushButton* m_resume;
    bool m_changed = false;
};
