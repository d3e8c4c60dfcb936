#pragma once
// A card's arrival, persons and tables as the rules that count a day read them: one reading of each,
// so that the save's check, the free tables, the freed places, the plan and the statistics never
// read one card two ways.
#include "archive/TScheda.h"

#include <QString>
#include <QStringView>

#include <optional>

// How much of an odd field a reading still takes. Strict: the field trimmed of the bytes up to 32,
// then ASCII digits only. NoBreakBlanks: then what Qt counts as blanks in Latin-1 text (tab to
// carriage return, the space, 0x85 and the no-break space 0xA0) is trimmed too, as the editor's
// table offers have always read the other cards. Signed: a '+' or '-' may
// lead, as a number read by Qt's own conversion.
enum class Leniency { Strict, NoBreakBlanks, Signed };

// The field as a whole number of 1 to `longest` bytes (the sign counts as one); past a billion it
// reads a billion. Nothing when the field holds no such number (blank, letters, "4 persone").
std::optional<qint64> WholeOf(const TScheda& card, Campo field, int longest, Leniency leniency = Leniency::Strict);

// The arrival in minutes after midnight from the hour and minute fields, the hour below 24 and the
// minute below 60; -1 when either cannot be read.
int ArrivalOf(const TScheda& card, Leniency leniency = Leniency::Strict);

// The persons as a whole number (at most a billion); nothing for a blank field, a sign or any
// other text.
std::optional<qint64> PersonsOf(const TScheda& card);

// The covers a persons text gives: the whole number it holds, 0 when it holds none (or less). A
// leading '+' is taken, and a number beyond 32 bits is none.
int CoversOf(QStringView persons);
// The same of a card's persons field.
int CoversOf(const TScheda& card);

// The "Tavoli assegnati" text, trimmed.
QString TablesOf(const TScheda& card);
