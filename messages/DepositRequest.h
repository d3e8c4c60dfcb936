#pragma once
#include "messages/Reminder.h"
#include "service/Amount.h"
#include "service/DepositRules.h"

#include <QDateTime>
#include <QString>

#include <optional>

class TScheda;

// The message that asks a customer for a deposit, by WhatsApp or e-mail like the confirmation: the
// booking, the sum, the deadline and how to pay (the restaurant's payment address with the sum in it,
// its bank details, or both). A part with nothing to say (no deadline known, no restaurant name or
// telephone saved) is left out with the words that lead to it.
namespace DepositRequest {

struct Values {
    Reminder::Values booking;        // the customer's name, the day, time and persons, the restaurant
    Amount amount;                   // the whole deposit
    std::optional<Amount> perPerson; // when it goes by persons: the sum for each
    QDateTime deadline;              // invalid: none told
    QString link;                    // the payment address as the rules hold it ({importo} not yet filled)
    Deposits::BankDetails bank;
};

// The booking's values from its card and the rules, with the restaurant's name and telephone.
Values valuesOf(const TScheda& card, const Deposits::Rules& rules, const QString& restaurant, const QString& telephone,
                Amount amount, const QDateTime& deadline);

// The message, in the tone of the reminder.
QString text(const Values& values);

// The e-mail's subject: "Caparra per la prenotazione del 19/12/2026".
QString subject(const Values& values);

} // namespace DepositRequest
