#pragma once
#include <QDate>
#include <QString>

class TScheda;

// The reminder sent the day before: a text the restaurant writes once, with placeholders that each
// booking fills in.
//
//   {nome}        the customer's name as on the card
//   {data}        the arrival date, dd/mm/yyyy
//   {ora}         the arrival time, hh:mm
//   {persone}     the number of persons
//   {ristorante}  the restaurant's name (settings)
//   {telefono}    the restaurant's telephone (settings)
//
// Placeholders are read without regard to case. A placeholder that has nothing to say (no
// restaurant name or telephone saved yet) never reaches the customer, and neither do the words that
// only lead to it:
// - a part written between square brackets, "[o chiami il {telefono}]", is left out whole when one
//   of its placeholders is empty (the brackets themselves are never sent);
// - otherwise, when one of the three words before the placeholder is "o", "oppure", "e" or "ed",
//   the words from there to the placeholder go ("risponda a questo messaggio o chiami il {telefono}."
//   becomes "risponda a questo messaggio.");
// - otherwise the linking words just before it go ("la prenotazione da {ristorante} per 4 persone"
//   becomes "la prenotazione per 4 persone").
// Blanks left double and blanks before punctuation are then tidied.
//
// The text a restaurant starts with says "domani {data}", as the reminder goes out the day before.
// Sent for another day, those words give the day as the customer reads it that day (Values::day).
namespace Reminder {

struct Values {
    QString name;
    QString date;
    QString time;
    QString persons;
    QString restaurant;
    QString telephone;
    // What takes the place of "domani {data}" ("oggi", "sabato 19/12"); empty where the words hold.
    QString day = QString();
};

// The day of a booking as a customer reads it on `sent`: "oggi"; empty for the day after, which
// the words "domani {data}" already tell; otherwise the weekday and the date ("sabato 19/12", the
// year too when the day is half a year or more away).
QString dayAsRead(QDate day, QDate sent);

// The text a restaurant starts with (under 160 characters with the placeholders filled in for an
// ordinary booking).
QString defaultText();

// Why the text cannot be used (an unknown placeholder, a brace or bracket left open, nothing left to
// send), as one Italian sentence for the settings window; empty when it is fine. The restaurant's
// name and telephone are those about to be saved with it.
QString problem(QStringView text, const QString& restaurant, const QString& telephone);
// The same for another message that uses the placeholders: `of` names it inside the sentences
// ("del promemoria", "della conferma per e-mail in inglese"), `example` is the text it starts from.
QString problem(QStringView text, const QString& restaurant, const QString& telephone, const QString& of,
                const QString& example);

// The message for one booking. Unknown placeholders are left out as if empty, so a text damaged
// outside the settings window still sends no braces.
QString fill(QStringView text, const Values& values);

// The booking's values from its card, with the restaurant's name and telephone.
Values valuesOf(const TScheda& card, const QString& restaurant, const QString& telephone);

} // namespace Reminder
