// The startup screen's calendar of busy and closed days.
#pragma once
#include "service/DayFigures.h"
#include "service/DayLoad.h"

#include <QCalendarWidget>
#include <QHash>

// The startup screen's calendar, showing which days are already booked: a day with bookings still to
// be fulfilled has its number in bold on a warm tint that deepens with the covers, and hovering any
// day tells its figures ("3 prenotazioni, 14 coperti — pranzo 4, cena 10"; a past day its served
// bookings, "3 prenotazioni servite, 14 coperti"); the accessible description says the same of the
// chosen day. The figures cover the whole archive, so paging to another month reads nothing.
//
// Once the restaurant has covers limits, closures or meals closed on a weekday, the days of the month
// shown are also weighed against them, from the program's cards by date: a busy day is tinted by
// how full its fullest meal is (a full one in red), its tooltip adds "pranzo 38/60, cena 84/80",
// and a closed day is greyed and crossed, its tooltip starting with "Chiuso" and the note. Without
// such settings the calendar is as before. The editor's date dialog shows the same days, with the
// card's own date framed.
class BusyCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit BusyCalendar(QWidget* parent = nullptr);

    void setFigures(DayFigures figures);
    const DayFigures& figures() const { return m_figures; }

    // The open waiting-list entries of each day to come: the tooltip adds "2 in lista d'attesa".
    void setWaiting(QHash<QDate, int> waiting);

    // The date of the card being edited (none when invalid): framed, its tooltip starting with
    // "Data della scheda".
    void setCardDate(QDate date);

    // What the tooltip of a day says.
    QString describe(QDate date) const;
    // 0 for a free day, then 1 to 3 as the covers grow (up to 9, up to 29, 30 and more).
    static int strength(int covers);
    // With limits: 1 to 3 as the fullest meal fills (below half, below 80 %, below full), 4 for full.
    static int shareStrength(double share);

    // Weighs the days of the month shown against the restaurant's settings again (read afresh when
    // the store has changed): after the settings are saved, and on its own when the month changes or
    // the cards by date do.
    void refreshDays();
    // What the settings say of a day of the month shown; nullptr without such settings.
    const DayLoad::DayState* stateOf(QDate date) const;

protected:
    // Notes where each day lies, for the tooltips.
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void describeChosenDay();
    void paintDay(QPainter* painter, const QRect& rect, QDate date) const;

    DayFigures m_figures;
    QHash<qint64, DayLoad::DayState> m_states; // the month shown's days, by Julian day
    bool m_loadsKnown = false;                 // the states hold the days' covers (the cards by date were ready)
    QHash<QDate, int> m_waiting;
    QHash<QDate, QString> m_events; // the days with an event (Serata), with their tooltip line
    QDate m_cardDate;
    // Each cell's place and the date last painted in it, by its top-left corner; forgotten on resizing.
    mutable QHash<quint64, std::pair<QRect, QDate>> m_cells;
};
