// The plan's side panel: the pause in taking bookings for the day's meals.
#pragma once
#include <QDate>
#include <QObject>

class ClickablePicture;
class QLabel;
class QListWidget;

// Shows the day's pauses as they hold now on a pause command and its red line (the plan's, Sala's):
// the command says "Pausa prenotazioni", or "Riprendi prenotazioni" while a meal of the day is
// paused, and the line what is paused and until when (hidden when nothing is). Returns the meal
// paused, or empty.
QString showDayPauses(QDate day, ClickablePicture* command, QLabel* line);

// Under the day's waiting list: "Pausa prenotazioni" (or "Riprendi prenotazioni" while a meal of the
// day is paused), and in red what is paused and until when. The waiting list gives way to the line.
class PlanPause : public QObject {
    Q_OBJECT
public:
    PlanPause(QListWidget* waiting, QLabel* status, QDate day, QWidget* window);
    ClickablePicture* command() const { return m_command; }
    QLabel* line() const { return m_line; }
    // The day's pauses as they hold now.
    void show();

signals:
    void changed(); // a pause was set or resumed here

private:
    void click();

    QListWidget* m_waiting;
    QLabel* m_status;
    QDate m_day;
    QString m_paused; // the meal paused, when one is
    ClickablePicture* m_command;
    QLabel* m_line;
};
