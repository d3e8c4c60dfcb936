// The day sheet "Foglio di sala".
#pragma once
// The day sheet "Foglio di sala": one day's bookings still to be fulfilled, for the dining room staff,
// on A4 portrait through the report engine: the day in the title, one section per meal (Colazione,
// Pranzo, Cena, the other meals alphabetically, then the cards without a meal; "Cena" and "cena" are
// one meal, headed as most of its cards spell it), in each section the bookings by arrival time with
// time, customer, persons, tables, telephone, special requests and notes, long texts wrapped onto
// further lines whole; covers per section and for the day.
#include "archive/TScheda.h"
#include "platform/report/Template.h"
#include "store/Outcomes.h"

#include <QByteArray>
#include <QHash>

#include <QDate>
#include <QList>

#include <memory>

class QWidget;

namespace DaySheet {
// The cards of the day that are not fulfilled, in archive order; a card is on the day its date names
// as the calendar reads it (DayOfCard). A damaged archive gives the cards read before the damage.
QList<TScheda> cardsOf(QDate date);

// What the store adds to the sheet: the day's cancelled and no-show bookings, listed apart at the end
// and struck through (they count in no total), and the customers' allergies, by customer key.
struct Extras {
    struct LeftOut {
        TScheda card;
        Outcome outcome;
    };
    QList<LeftOut> leftOut;
    QHash<QByteArray, QString> allergies;
    // The tags the sheet shows (those the list prints), as words, by card (CardLinks::checkOf).
    QHash<qint64, QString> tags;
    QHash<qint64, QString> deposits; // by the card's check (CardLinks::checkOf): "Caparra 40 € pagata"
    // Printed during today's service: the bookings late then (the rule that makes a table late in the
    // room), each marked on the sheet with how late it was and when.
    struct Late {
        TScheda card;
        int minutes = 0;
    };
    QList<Late> late;
    int lateAt = -1; // the minute they were late at
};
// The store's part for the day (empty without a readable store). A card is left out of cardsOf
// when its outcome is a cancellation or a no-show, ticked or not.
Extras extrasOf(QDate date);

// The sheet of the day for the given cards (fulfilled ones are left out), prepared.
std::unique_ptr<Report::Template> make(QDate date, const QList<TScheda>& cards, const Extras& extras = {});

// "Foglio di sala — sabato 19 dicembre 2026"
QString title(QDate date);

// The command: reads the day's cards and shows the sheet in the preview, from which it is printed
// (print dialog, PDF output included).
void show(QWidget* owner, QDate date);

// The sheet the last command prepared (for tests), nullptr before the first.
const Report::Template* lastReport();
} // namespace DaySheet
