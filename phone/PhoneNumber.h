#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Telephone numbers compared as numbers, whatever way they were written: "+39 333 1234567",
// "3331234567", "0039.333.123.4567" and "(333) 123-4567" are one number.
//
// A number's one shape is "+", the country code and the national number, digits only
// ("+393331234567"). Written without "+" or "00" it is an Italian number, a landline's leading 0
// kept ("06 1234567" is "+39061234567"). Spaces, dots, dashes, slashes and parentheses are ignored;
// "(0)" after a foreign country code is the trunk prefix callers leave out ("+44 (0)20 …").
namespace PhoneNumber {

// Fewer digits than this after the country code are no number (an extension, a typo): never matched.
inline constexpr int kMinNational = 6;
// The longest number there is, country code included.
inline constexpr int kMaxDigits = 15;

// The number in its one shape; empty when the text is not one number (too short, too long, a letter
// inside it, or nothing at all). Windows-1252 or Latin-1 bytes, as the archive stores them.
QByteArray normalised(QByteArrayView text);
QByteArray normalised(QStringView text);

// The numbers a free text holds, each in its one shape: a card's "Telefono" may carry two
// ("333 1234567 o 06 1234567", "333 1234567, ufficio 06 7654321"). Words and commas part them.
QList<QByteArray> numbersIn(QByteArrayView text);

// Whether the free text holds this number (already in its one shape; an empty one matches nothing).
bool holds(QByteArrayView text, QByteArrayView number);

// The last digits of a number, which every way of writing it ends with: what to look for first
// among many texts before comparing whole numbers.
QByteArray tailOf(QByteArrayView number);

} // namespace PhoneNumber
