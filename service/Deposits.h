#pragma once
#include "archive/TScheda.h"
#include "service/Amount.h"
#include "service/DepositRules.h"
#include "service/Settings.h"
#include "store/Outcomes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the rules say about one booking, and the life of its deposit from the request to the refund.
// Pure: the store keeps each booking's deposit (store/DepositStore), the windows show and ask.
namespace Deposits {

// --- the rules' parts ---------------------------------------------------------------------------

// The IBAN without blanks, in capitals, when the text is one: letters and digits only, the country's
// length where it is known (27 for Italy), and its check digits right (ISO 13616, modulo 97).
std::optional<QString> ibanOf(QStringView text);
// Why the text is not an IBAN, one Italian sentence; empty when it is one.
QString ibanProblem(QStringView text);
// "IT60 X054 2811 1010 0000 0123 456": in groups of four, as it is read aloud and printed.
QString ibanGrouped(const QString& iban);

// Why the text cannot be the restaurant's payment address, one Italian sentence; empty when it can:
// https:// only, a real host, no name or password in it, no blanks, no brace but {importo}.
QString paymentLinkProblem(QStringView link);
// The address for one deposit: {importo} (in any letter case) becomes the sum as "40.00", encoded
// for an address.
QString paymentLinkFor(const QString& link, Amount amount);

// True when the text holds what looks like a payment card's number (13 to 19 digits, blanks or
// dashes between them, passing the Luhn check) or names a card's security code or a password: a
// free text of the rules may hold neither.
bool looksLikeCardData(QStringView text);

// --- one booking ---------------------------------------------------------------------------------

// What else is known of a booking beyond its card. The events come with the events' settings; until
// then no booking belongs to one.
struct Context {
    QStringList events; // the names of the events the booking belongs to
};

struct Due {
    bool due = false;
    int byCase = -1;              // the first case of the rules the booking is in
    std::optional<Amount> amount; // none: per person, and the card's persons cannot be read
    QDateTime deadline;           // invalid: it counts from the booking's writing down, which is unknown
    QDateTime arrival;            // the booking's day and time (the day's start when the time is unreadable)
};

// Whether the rules in force ask this booking for a deposit, how much, and by when. `created` is when
// the card was written down (invalid when unknown). The deadline is never before the booking was made
// nor after its arrival: a booking made the evening before a deposit "two days before" pays at once.
// A card whose date cannot be read is never asked.
Due dueFor(const TScheda& card, const QDateTime& created, const Settings::All& settings, const Context& context = {});

// --- a deposit's life ----------------------------------------------------------------------------

enum class State { DaRichiedere = 1, Richiesta, Pagata, Trattenuta, Restituita, NonRichiesta };
inline constexpr int StateCount = 6;

struct CardDeposit {
    State state = State::DaRichiedere;
    Amount amount;   // asked (Richiesta), then paid (Pagata, Trattenuta, Restituita); zero otherwise
    QDateTime asked; // when it was last asked
    QDateTime paid;  // when it was paid
    QString reason;  // why it is not asked (Non richiesta; may be empty). Personal: erased with the customer.
    QDateTime time;  // when the state was set
    friend bool operator==(const CardDeposit&, const CardDeposit&) = default;
};
// The same state and details; the time of setting is not compared.
bool sameChoice(const CardDeposit& a, const CardDeposit& b);

// The state's word: "Da richiedere", "Richiesta", "Pagata", "Trattenuta", "Restituita", "Non richiesta".
QString stateLabel(State state);
// As the editor shows it: "Richiesta il 12/03/2027", "Pagata il 14/03/2027 (40 €)",
// "Non richiesta: cliente abituale".
QString stateText(const CardDeposit& deposit);
// As the day sheet and the printed card say it: "Caparra 40 € pagata", "Caparra da richiedere";
// empty for a deposit not asked.
QString sheetText(const CardDeposit& deposit);

// What each state allows. Forward, the request, the payment, then kept or given back; a request may
// be sent again, a payment's sum or day corrected, a reason changed; and one step back mends a slip
// (a payment marked on the wrong booking, a deposit kept that was refunded after all).
//
//   from \ to      Da rich.  Richiesta  Pagata  Trattenuta  Restituita  Non rich.
//   Da richiedere     –         sì        sì        –           –          sì
//   Richiesta         sì        sì        sì        –           –          sì
//   Pagata            –         sì        sì        sì          sì         –
//   Trattenuta        –         –         sì        –           sì         –
//   Restituita        –         –         sì        –           –          –
//   Non richiesta     sì        sì        sì        –           –          sì
bool allowed(State from, State to);
std::vector<State> allowedFrom(State from);

// A change the owner asks for: the state, when (the day paid may be told after), the sum (asked or
// paid: needed for Richiesta and Pagata) and the reason (Non richiesta).
struct Change {
    State to = State::DaRichiedere;
    QDateTime when;
    Amount amount;
    QString reason;
};
// The deposit after the change, or why it cannot be made (one Italian sentence in *problem).
std::optional<CardDeposit> apply(const CardDeposit& now, const Change& change, QString* problem = nullptr);

// What the program proposes once the booking's outcome is set at `when`: a paid deposit of a no-show
// is kept, one of a booking cancelled in time (at least the rules' refund hours before its arrival)
// is given back. None when there is nothing to propose.
std::optional<State> proposalAfter(Outcome outcome, const CardDeposit& deposit, const QDateTime& arrival,
                                   const QDateTime& when, const Rules& rules);

// A deposit still to ask or to pay whose deadline has passed.
bool overdue(const CardDeposit& deposit, const Due& due, const QDateTime& now);

} // namespace Deposits
