// The startup strip's notice of the parties late today.
#pragma once
#include "app/StripNotice.h"
#include "service/DayIndex.h"

#include <QDate>

#include <QStringList>

class QTimer;

// "In ritardo: Rossi 20:00, +18 min" while a booking of today is late past the late minutes without
// Arrivata (the rule that makes a table late in the room), with how many more there are; its hover
// text names them all. A click opens today's plan. It follows the clock by the minute and the store
// (Arrivata marked here or on another computer), and never takes the keyboard. Today's cards come
// from the startup screen's own reading of the archive: the notice reads none itself.
class LateNotice : public WrappingCommand {
    Q_OBJECT
public:
    explicit LateNotice(QWidget* strip);
    bool wanted() const { return !text().isEmpty(); }
    // Today's cards, as the startup screen's pass gathered them; a card read since (appended).
    void setCards(std::vector<DayCard> cards);
    void consider(const TScheda& card, int position);
    // Reads their outcomes again and says what is late now.
    void update();
    // The surname as the notice shows it: the first word of "Cognome e nome", two when the first is a
    // particle ("De Luca").
    static QString surname(const QString& name);

signals:
    void changed();

private:
    void tick();

    QTimer* m_clock;
    int m_shownMinute = -1;
    QDate m_day; // of the cards
    std::vector<DayCard> m_cards;
};
