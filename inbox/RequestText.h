#pragma once
#include "service/Settings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

// What a booking request asks, read from its text: a WhatsApp or SMS message, a platform's
// notification, a mail's body or the website form's lines. Every field is either found, with where it
// came from, or left out and marked as missing; nothing is filled in from a default. What the reader
// had to decide on its own (an hour without "di sera", a weekday that does not match the date) and what
// the owner must know (a day already past, a closed day) come back as warnings.
namespace RequestText {

enum class Field { Day, Time, Persons, Name, Telephone, Email, Notes };
inline constexpr int FieldCount = 7;

enum class Source {
    NotFound,
    Text,   // read from the free text
    Form,   // a "Campo: valore" line of the website form (docs/richieste-modulo.md), read exactly
    Sender, // the sender's name or address the message came with
};

enum class WarningKind {
    PastDay,         // the day asked for is before today
    ClosedDay,       // a closure, a meal closed on that weekday or an hour outside every meal
    HourRead,        // "alle 8" with nothing saying morning or evening: read as the evening
    WeekdayMismatch, // "venerdì 13" where the 13th is another weekday: the date's number is kept
    FormValue,       // a form line whose value is in no form the form or the free reading knows
};

struct Warning {
    WarningKind kind;
    QString text; // Italian, for the user
    friend bool operator==(const Warning&, const Warning&) = default;
};

struct Context {
    QDate arrived;            // the day the message arrived: "domani", "sabato", "il 12" count from it
    QDate today;              // for "already past"; invalid: the day it arrived
    QString senderName;       // the mail's sender or the chat's contact name; may be empty
    QString senderAddress;    // the mail's sender address; may be empty
    // The settings the owner has saved, when there are any: closed days and meals are said only from
    // these (never from the defaults a form starts from), and the meals' hours settle "alle 8".
    const Settings::All* settings = nullptr;
};

struct Request {
    std::optional<QDate> day;
    std::optional<QTime> time;
    std::optional<int> persons; // children included
    std::optional<int> children; // of those, when the text counts them apart ("2 adulti e 2 bambini")
    std::optional<QString> name;
    std::optional<QString> telephone; // as written, blanks collapsed
    std::optional<QString> email;
    std::optional<QString> notes; // the text's own words about allergies, a high chair, a birthday, …
    std::array<Source, FieldCount> sources{};
    QList<Warning> warnings;

    Source sourceOf(Field field) const { return sources[size_t(field)]; }
    bool found(Field field) const { return sourceOf(field) != Source::NotFound; }
    QList<Field> missing() const;
};

Request read(QStringView text, const Context& context);

// The field's name as the window shows it ("Giorno", "Ora", "Persone", …).
QString fieldName(Field field);

} // namespace RequestText
