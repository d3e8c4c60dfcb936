#pragma once
#include "service/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The restaurant's rules for deposits (the settings' "Caparre" section): when one is asked, how
// much, by when, and how the customer pays. Mensoria never takes the money itself: it asks with the
// restaurant's own payment address or bank details and keeps track of what happened. No card
// number, security code or bank password is ever asked or kept.
namespace Deposits {

struct Period {
    QDate first;
    QDate last;
    QString note; // "Natale", "Capodanno"
    friend bool operator==(const Period&, const Period&) = default;
};

// One case that calls for a deposit. A booking is in it when every condition holds; a case with no
// condition (from 1 person, every day, any meal, all year) is every booking.
struct Case {
    int fromPersons = 1;
    std::array<bool, 7> weekdays{true, true, true, true, true, true, true}; // Monday first
    QStringList meals;                                                      // the meals' names; empty: any meal
    std::vector<Period> periods;                                            // empty: any day of the year
    QStringList events; // empty: any booking; otherwise only bookings of these events
    friend bool operator==(const Case&, const Case&) = default;
};

enum class Per { Person, Booking };
// From when the deadline counts: the moment the booking is written down, or back from its arrival.
enum class DeadlineFrom { AfterBooking, BeforeArrival };

// For a bank transfer. Only what the customer needs to pay: never a login or a card.
struct BankDetails {
    QString beneficiary; // the account's holder
    QString iban;
    QString bank;      // its name, optional
    QString reference; // the words for the transfer's reason, optional ("Caparra prenotazione")
    bool isEmpty() const { return beneficiary.isEmpty() && iban.isEmpty() && bank.isEmpty() && reference.isEmpty(); }
    friend bool operator==(const BankDetails&, const BankDetails&) = default;
};

struct Rules {
    std::vector<Case> cases; // none: no deposit is ever asked
    Amount amount = Amount::ofCents(2000);
    Per per = Per::Person;
    DeadlineFrom deadlineFrom = DeadlineFrom::AfterBooking;
    int deadlineHours = 24;
    // A booking cancelled at least this many hours before its arrival gets a paid deposit back.
    int refundHours = 48;
    QString paymentLink; // https://, with {importo} where the address takes the sum; may be empty
    BankDetails bank;
    bool asksAny() const { return !cases.empty(); }
    friend bool operator==(const Rules&, const Rules&) = default;
};

inline constexpr int MostPersons = 999;
inline constexpr int MostHours = 60 * 24; // sixty days
inline constexpr const char* AmountPlaceholder = "{importo}";

} // namespace Deposits
