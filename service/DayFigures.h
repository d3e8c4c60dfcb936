#pragma once
#include "archive/CardReading.h"
#include "archive/TScheda.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The day a card names: its date, trimmed, read as the program reads dates ("19/12/2026", and also
// "19/12/26"); nothing when it is not a date. The calendar, the day sheet and the day export all
// place a card on its day by this reading.
std::optional<QDate> DayOfCard(const TScheda& card);

// One meal, whatever its spelling: "Cena", "cena" and " CENA " are the same meal, as the
// double-booking check compares meals (trimmed, any letter case, blanks as one). Shown as most of
// its cards spell it that day; among spellings used as often, the one seen first.
class MealSpellings {
public:
    // The meal as a card stores it, trimmed.
    void add(QByteArrayView spelling);
    QByteArray shown() const;

private:
    QList<std::pair<QByteArray, int>> m_counts; // each spelling and its cards, in the order first seen
};

// The bookings still to be fulfilled on each day of the archive, gathered card by card during a scan
// that is made anyway (the startup screen's), so that any month can be shown without reading again.
// A card counts on the day its date names; a card whose date is not a date does not count, and a
// fulfilled card counts only among the day's served bookings. Covers are the card's persons, 0 when
// that text is not a whole number.
class DayFigures {
public:
    struct Meal {
        QByteArray name; // the spelling shown (Windows-1252), trimmed; empty: no meal given
        int bookings = 0;
        int covers = 0;
        QByteArray key; // the meal folded as the double-booking check folds it
        MealSpellings spellings;
    };
    struct Day {
        int bookings = 0;
        int covers = 0;
        QList<Meal> meals; // in the day sheet's order of meals
    };
    // The fulfilled cards of a day.
    struct Served {
        int bookings = 0;
        int covers = 0;
    };

    void add(const TScheda& card);
    void clear() {
        m_days.clear();
        m_served.clear();
    }

    // The figures of a day; nullptr when nothing is booked on it.
    const Day* at(QDate date) const;
    // The served bookings of a day; nullptr when none is.
    const Served* servedOn(QDate date) const;
    int dayCount() const { return int(m_days.size()); }
    template <typename F> void forEach(F f) const {
        for (auto it = m_days.cbegin(); it != m_days.cend(); ++it)
            f(QDate::fromJulianDay(it.key()), it.value());
    }

    // "3 prenotazioni, 14 coperti — pranzo 4, cena 10"; "Nessuna prenotazione" for a free day.
    static QString describe(const Day* day);
    // What the calendar says of a day. Today and later: as describe(). A day before today counts its
    // served bookings ("3 prenotazioni servite, 14 coperti") and, after them, those still to be
    // fulfilled as describe() does ("…; da assolvere: 1 prenotazione, 2 coperti — cena 2");
    // "Nessuna prenotazione" when it had neither.
    QString describe(QDate date, QDate today) const;
    // "3 prenotazioni, 14 coperti", "1 prenotazione, 1 coperto".
    static QString counts(int bookings, int covers);

private:
    QHash<qint64, Day> m_days;      // by Julian day
    QHash<qint64, Served> m_served; // likewise
};

// The order of meals in the day sheet and the calendar's texts: Colazione, Pranzo, Cena, then the
// other meals alphabetically (letter case aside), then the cards that name no meal.
namespace MealOrder {
bool before(const QString& a, const QString& b);
// The heading of the cards without a meal.
QString noMeal();
} // namespace MealOrder
