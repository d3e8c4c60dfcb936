// Each message a guest reads, in the guest's language: the confirmation, the deposit request, the
// replies to a booking request.
#pragma once
#include "messages/DepositRequest.h"
#include "messages/MessageTexts.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class TScheda;

// A customer without a language (none), or whose language the restaurant does not offer and whose
// Italian text is still ours, reads each message exactly as it has always been worded. Otherwise the
// text of their language (Messaggi) is filled in, followed where the message has them by the details
// that text has no placeholder for (the deposit's sum and how to pay, the free times), in the same
// language.
namespace GuestMessages {

using Languages::Language;

// "Conferma prenotazione tavoli" for none, else the confirmation's subject in the language used.
QString confirmationSubject(const Settings::All& settings, std::optional<Language> customer);

QString depositText(const DepositRequest::Values& values, const Settings::All& settings,
                    std::optional<Language> customer);
QString depositSubject(const DepositRequest::Values& values, const Settings::All& settings,
                       std::optional<Language> customer);

// The confirmation of a request accepted as the card now saved.
QString acceptanceText(const TScheda& card, const Settings::All& settings, std::optional<Language> customer);
QString acceptanceSubject(const Settings::All& settings, std::optional<Language> customer);

// The refusal, with the nearest free times (RequestReply::refusalText for none).
QString refusalText(const Settings::All& settings, std::optional<Language> customer, const QString& name, QDate day,
                    int wanted, int persons, const std::vector<int>& free);
QString refusalSubject(const Settings::All& settings, std::optional<Language> customer);

} // namespace GuestMessages
