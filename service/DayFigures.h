#pragma once
#include "archive/TScheda.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// The bookings still to be fulfilled on each day of the archive, gathered card by card during a scan
// that is made anyway (the startup screen's), so that any month can be shown without reading again.
// A card counts on the day its date names; a card that is fulfilled, or whose date is not a date,
// does not count. Covers are the card's persons, 0 when that text is not a whole number.
class DayFigures {
public:
    struct Meal {
        QByteArray name; // as stored, trimmed (Windows-1252); empty: no meal given
        int bookings = 0;
        int covers = 0;
    };
    struct Day {
        int bookings = 0;
        int covers = 0;
        QList<Meal> meals; // in the day sheet's order of meals
    };

    void add(const TScheda& card);
    void clear() { m_days.clear(); }

    // The figures of a day; nullptr when nothing is booked on it.
    const Day* at(QDate date) const;
    int dayCount() const { return int(m_days.size()); }
    template <typename F> void forEach(F f) const {
        for (auto it = m_days.cbegin(); it != m_days.cend(); ++it)
            f(QDate::fromJulianDay(it.key()), it.value());
    }

    // "3 prenotazioni, 14 coperti — pranzo 4, cena 10"; "Nessuna prenotazione" for a free day.
    static QString describe(const Day* day);
    // "3 prenotazioni, 14 coperti", "1 prenotazione, 1 coperto".
    static QString counts(int bookings, int covers);

private:
    QHash<qint64, Day> m_days; // by Julian day
};

// The order of meals in the day sheet and the calendar's texts: Colazione, Pranzo, Cena, then the
// other meals alphabetically (letter case aside), then the cards that name no meal.
namespace MealOrder {
bool before(const QString& a, const QString& b);
// The heading of the cards without a meal.
QString noMeal();
} // namespace MealOrder

// The covers a card's persons text gives: the whole number it holds, 0 when it holds none (or less).
int CoversOf(QStringView persons);
