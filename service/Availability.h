#pragma once
#include "archive/TScheda.h"
#include "service/Settings.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// What the restaurant can take at a given hour, from its settings: how long a booking holds its
// tables, which meal an arrival belongs to, whether the restaurant is open, whether the tables
// seat the party, and which tables are free for a whole stay.
namespace Availability {

// A booking holds its tables from its arrival (minutes from midnight, -1 when the time cannot be
// read) for the minutes its party gets. A stay may run past midnight (an end beyond 24:00).
struct Stay {
    int arrival = -1;
    int minutes = 0;
};

// Two stays overlap when one starts before the other ends; touching ends do not. A stay whose time
// cannot be read might be any: it overlaps every other (better a warning than a missed clash).
bool overlaps(Stay a, Stay b);

// The meal an arrival belongs to: the configured meal named in the card's meal (compared as the
// double-booking check compares meals: trimmed, any letter case, blanks as one), or for a blank or
// unknown name the meal whose hours hold the time. -1: none.
int mealAt(const Settings::All& settings, int minutes);
int mealOf(const Settings::All& settings, QByteArrayView storedMeal, int minutes);

// The tables a "Tavoli assegnati" text names. With tables configured: their names as configured,
// found in the text as whole words in any letter case ("12A", "camino"), or as numbers and ranges
// read as ever ("4-6" names "5" when there is a table "5"). With none configured: the numbers read
// as ever ("4", "5"). In the configured order, or ascending, each once.
QStringList tablesNamed(const Settings::All& settings, const QString& text);
// The tables a card's "Tavoli assegnati" names, as above.
QStringList tablesOf(const Settings::All& settings, const TScheda& card);

// "Il ristorante è chiuso il 24/12/2026 (Vigilia: evento privato).", the meal closed on that
// weekday, or the time outside every meal's hours; empty when the restaurant is open then.
QString closedLine(const Settings::All& settings, QDate date, int minutes, int meal);

// "I tavoli 4 e 5 hanno 6 posti per 8 persone." when the named tables (all configured) seat fewer
// than the party; "Il tavolo 7 è per 5–8 persone." when the party is smaller than the fewest the
// tables take (for joined tables: the largest of their minimums); empty otherwise.
QString seatsLine(const Settings::All& settings, const QStringList& tables, qint64 persons);

// "Cena di sabato 19/12/2026: 84 coperti su 80 con questa scheda." and, for the quarter of an hour,
// "Cena di sabato 19/12/2026, arrivi dalle 20:30 alle 20:45: 22 coperti su 20 con questa scheda."
QString coversLine(const Settings::All& settings, int meal, QDate date, qint64 covers, qint64 limit);
QString slotLine(const Settings::All& settings, int meal, QDate date, int slotStart, qint64 covers, qint64 limit);
// For a booking of an event (service/Events): "Serata «San Valentino» di sabato 14/02/2027: 64 coperti su
// 60 con questa scheda."
QString eventLine(const Settings::Event& event, qint64 covers, qint64 limit);

// Another booking of the day, as far as its tables go.
struct Held {
    Stay stay;
    QStringList tables; // as tablesNamed gives them
};

struct Offer {
    QString name; // what choosing it writes: "7", "8+9"
    int seats = 0;
    QString text() const; // "7 · 4 posti"
};

// The configured tables in use, free for the whole stay and seating the party (no fewer than their
// Posti min, no more than their Posti max): single tables best fit first (fewest seats, then in the
// configured order), then pairs that can be joined and that seat the party where neither alone does,
// the party no smaller than either table's minimum; at most `most`.
std::vector<Offer> freeTables(const Settings::All& settings, qint64 persons, Stay stay, const std::vector<Held>& held,
                              int most = 10);

// "sabato"
QString weekdayName(QDate date);

// A meal's name inside a sentence: "Cena" reads "cena"; a name in capitals ("CRAL") stays as it is.
QString inSentence(const QString& name);

} // namespace Availability
