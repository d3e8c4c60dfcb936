#pragma once
#include "messages/Languages.h"
#include "messages/Reminder.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Settings {
struct All;
}

// The messages a guest reads, one text per kind and language: our own text for each, which the
// restaurant may reword, with the reminder's placeholders (messages/Reminder: {nome}, {data}, {ora},
// {persone}, {ristorante}, {telefono}, the optional parts in square brackets). The Italian reminder
// is the one of Il ristorante's settings, kept there as ever. A guest is written to in their language
// when the restaurant offers it, in Italian otherwise; a customer without a language gets the
// confirmation exactly as it has always been worded.
namespace Messages {

using Languages::Language;

enum class Kind { ConfirmationEmail, ConfirmationWhatsApp, Reminder, DepositRequest, RequestAccepted, RequestDeclined };
inline constexpr int KindCount = 6;
std::vector<Kind> kinds();
// Inside an Italian sentence: "la conferma per e-mail", "il promemoria", …
QString kindName(Kind kind);
// How the settings file and the store write it: "confermaEmail", "promemoria", …
QString kindKey(Kind kind);
std::optional<Kind> kindFromKey(QStringView key);

// The restaurant's choices: which languages it writes in (Italian always among them) and its own
// wording where it changed ours.
struct Texts {
    std::vector<Language> offered = Languages::all();
    std::map<std::pair<Kind, Language>, QString> own;
    friend bool operator==(const Texts&, const Texts&) = default;
    bool offers(Language language) const;
};

// Our text for the kind and language.
QString defaultText(Kind kind, Language language);
// The e-mail's subject ("Conferma prenotazione tavoli"); empty for WhatsApp.
QString subject(Kind kind, Language language);

// The language a customer is written to in: theirs when offered, Italian otherwise.
Language languageFor(const Texts& texts, std::optional<Language> customer);
// The text in use for the kind and language: the restaurant's own, or ours.
QString textOf(const Settings::All& settings, Kind kind, Language language);

// The message for one booking, in the customer's language.
QString compose(const Settings::All& settings, Kind kind, std::optional<Language> customer,
                const Reminder::Values& values);
// The confirmation (e-mail or WhatsApp) from the editor's fields: for a customer without a language,
// ConfirmationBody exactly as ever; otherwise the text of their language filled in.
QString confirmation(const Settings::All& settings, Kind kind, std::optional<Language> customer, QStringView name,
                     QStringView persons, QStringView date, QStringView hour, QStringView minutes);

// The first text that cannot be used (as Reminder::problem says it, naming the message and the
// language), with where it is, or a list of languages without Italian or with one twice; none when all
// are fine. The Italian reminder is Il ristorante's, checked there.
struct Problem {
    std::optional<Kind> kind; // none: the languages offered
    Language language;
    QString message;
};
std::optional<Problem> check(const Texts& texts, const QString& restaurant, const QString& telephone);

} // namespace Messages
