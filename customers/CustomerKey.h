#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Who a card belongs to, as the double-booking check and the customer index see it. Both work on
// the stored Windows-1252 bytes, so a scan of the whole archive decodes nothing.
namespace CustomerKey {

// The name as one customer: trimmed, letter case folded, every run of blanks one space.
// "  ROSSI   Mario " and "rossi mario" give the same key; "Niccolò" and "Niccolo" do not.
QByteArray ofName(QByteArrayView stored);
// The same written into out, which has room for stored.size() bytes; returns the key's length.
qsizetype ofName(QByteArrayView stored, char* out);
QByteArray ofName(QStringView name);

// The name a walk-in's card carries when the guests gave none, exactly as the walk-in window writes
// it (blanks around it aside): the card belongs to no customer, so it has no history, no profile and
// no place in the names offered.
inline constexpr char NoName[] = "Senza prenotazione";
bool isNoName(QByteArrayView stored);
bool isNoName(QStringView name);
// The key a customer's profile and history are kept under: ofName, and empty for NoName.
QByteArray ofCustomer(QByteArrayView stored);
QByteArray ofCustomer(QStringView name);

// The same, and accents taken off the letters ("Niccolò" is "niccolo"): what typing is matched
// against, since owners often type names without their accents.
QByteArray forMatching(QByteArrayView stored);
qsizetype forMatching(QByteArrayView stored, char* out);
QByteArray forMatching(QStringView name);

// The digits of a text, in order, everything else left out.
QByteArray digitsOf(QByteArrayView stored);

// The telephone as one number: its digits, the last 9 of them ("+39 333 123 4567" and
// "3331234567" are one number). Empty when it has fewer than 6 digits: no number at all.
QByteArray ofPhone(QByteArrayView stored);
QByteArray ofPhone(QStringView phone);

} // namespace CustomerKey
