// Each message a guest reads, in the guest's language.
#include "messages/GuestMessages.h"

#include "archive/Text.h"
#include "messages/Mailto.h"
#include "messages/RequestReply.h"
#include "service/Deposits.h"
#include "service/Settings.h"

namespace GuestMessages {

namespace {
using Messages::Kind;

// The language the message goes out in, or none when today's wording is the one to use.
std::optional<Language> inUse(const Settings::All& settings, Kind kind, std::optional<Language> customer) {
    if (!customer)
        return std::nullopt;
    // languageFor turns a language that is not offered into Italian: with Italian and English
    // offered, a German guest counts as Italian from here on.
    const Language language = Messages::languageFor(settings.messages, customer);
    // The count asks whether the restaurant reworded this kind in Italian. Without such an entry
    // the callers use the wording of DepositRequest or RequestReply; with one, the Italian row of
    // kDetails completes the restaurant's text.
    if (language == Language::Italian && !settings.messages.own.count({kind, Language::Italian}))
        return std::nullopt; // our Italian text of today, with its own details
    return language;
}

// The words of the details, per language (Italian for a restaurant that reworded its Italian text).
struct Details {
    const char* deposit;   // "%1": the sum
    const char* perPerson; // "%1": the sum for each
    const char* deadline;  // "%1" date, "%2" time
    const char* link;
    const char* transfer; // "%1" beneficiary, "%2" IBAN
    const char* orTransfer;
    const char* reference; // "%1"
    const char* times;     // "%1": the times
    const char* at;        // before each time
    const char* orWord;
    const char* subjectOfDay; // "%1" subject, "%2" date
};
// The rows stand in the order of Language, because words() indexes them by its number: a new
// language needs its row at the same place. The "%" numbers must keep their meaning from row to
// row, as the callers pass the values by position.
const Details kDetails[Languages::Count] = {
    {"Caparra: %1", " (%1 a persona)", " entro il %1 alle %2", "Può pagarla a questo indirizzo:",
     "Può pagarla con un bonifico a %1, IBAN %2", "Oppure con un bonifico a %1, IBAN %2", ", causale «%1».",
     "Possiamo offrirvi un tavolo %1.", "alle ", " o ", "%1 del %2"},
    {"Deposit: %1", " (%1 per person)", " by %1 at %2", "You can pay at this address:",
     "You can pay by bank transfer to %1, IBAN %2", "Or by bank transfer to %1, IBAN %2", ", reference «%1».",
     "We can offer you a table %1.", "at ", " or ", "%1 on %2"},
    {"Anzahlung: %1", " (%1 pro Person)", " bis %1 um %2 Uhr", "Sie können hier bezahlen:",
     "Sie können per Überweisung an %1 zahlen, IBAN %2", "Oder per Überweisung an %1, IBAN %2",
     ", Verwendungszweck «%1».", "Wir können Ihnen einen Tisch %1 anbieten.", "um ", " oder ", "%1 am %2"},
    {"Acompte : %1", " (%1 par personne)", " avant le %1 à %2", "Vous pouvez payer à cette adresse :",
     "Vous pouvez payer par virement à %1, IBAN %2", "Ou par virement à %1, IBAN %2", ", référence «%1».",
     "Nous pouvons vous proposer une table %1.", "à ", " ou ", "%1 du %2"},
    {"Depósito: %1", " (%1 por persona)", " antes del %1 a las %2", "Puede pagarlo en esta dirección:",
     "Puede pagarlo por transferencia a %1, IBAN %2", "O por transferencia a %1, IBAN %2", ", concepto «%1».",
     "Podemos ofrecerle una mesa %1.", "a las ", " o ", "%1 del %2"},
};
// The language picks the row and the member pointer the column. The text comes back with its "%"
// places still open, for the caller to fill with arg().
QString words(Language language, const char* Details::*which) {
    return QString::fromUtf8(kDetails[int(language)].*which);
}
} // namespace

QString confirmationSubject(const Settings::All& settings, std::optional<Language> customer) {
    if (!customer)
        return QStringLiteral("Conferma prenotazione tavoli");
    // This does without inUse: the Italian subject in the table has the same words as the fixed
    // one above, so a guest whose language is not offered reads the same subject either way.
    return Messages::subject(Kind::ConfirmationEmail, Messages::languageFor(settings.messages, customer));
}

// Builds the message line by line: the filled text and the sum, then the link and the bank
// transfer if the request holds them. The lines are joined at the end, so no line break trails the
// last one.
QString depositText(const DepositRequest::Values& v, const Settings::All& settings, std::optional<Language> customer) {
    const auto language = inUse(settings, Kind::DepositRequest, customer);
    if (!language)
        return DepositRequest::text(v);
    const Language l = *language;
    // inUse gives an offered language or Italian, and compose settles on that same one again, so
    // the text and the details below it cannot differ in language.
    QStringList lines{Messages::compose(settings, Kind::DepositRequest, l, v.booking)};
    QString sum = words(l, &Details::deposit).arg(v.amount.text());
    // The sum for each is left out when it equals the whole, as for a single guest: 80 in all and
    // 20 each shows both, 20 and 20 shows one.
    if (v.perPerson && *v.perPerson != v.amount)
        sum += words(l, &Details::perPerson).arg(v.perPerson->text());
    if (v.deadline.isValid())
        sum +=
            words(l, &Details::deadline)
                .arg(v.deadline.toString(QStringLiteral("dd/MM/yyyy")), v.deadline.toString(QStringLiteral("HH:mm")));
    lines << sum + QLatin1Char('.');
    if (!v.link.isEmpty())
        lines << words(l, &Details::link) << Deposits::paymentLinkFor(v.link, v.amount);
    if (!v.bank.iban.trimmed().isEmpty()) {
        // When ibanOf gives no value, the text as typed is grouped and shown instead, so the guest
        // still gets what the restaurant entered.
        const QString iban = Deposits::ibanGrouped(Deposits::ibanOf(v.bank.iban).value_or(v.bank.iban.trimmed()));
        // Without the restaurant's own words, the transfer is named by the sum's word: "Deposit Rossi 19/12/2026".
        const QString word = words(l, &Details::deposit).section(QLatin1Char(':'), 0, 0).trimmed();
        // The word is what stands before the colon, "Acompte" from "Acompte : %1". One arg() call
        // fills the three places in a single pass, so a "%2" inside a guest's name stays as it is;
        // chained calls would replace it.
        const QString reference = v.bank.reference.trimmed().isEmpty()
                                      ? QStringLiteral("%1 %2 %3").arg(word, v.booking.name, v.booking.date)
                                      : v.bank.reference.trimmed();
        // The transfer opens with "Or by bank transfer" only when the link's lines stand above it;
        // alone it opens as the one way to pay.
        QString bank = words(l, v.link.isEmpty() ? &Details::transfer : &Details::orTransfer)
                           .arg(v.bank.beneficiary.trimmed(), iban);
        if (!v.bank.bank.trimmed().isEmpty())
            bank += QStringLiteral(" (%1)").arg(v.bank.bank.trimmed());
        // The reference text brings its own leading comma and closing full stop, so it must come
        // last, after the bank's name in brackets.
        lines << bank + words(l, &Details::reference).arg(reference);
    }
    return lines.join(QLatin1Char('\n'));
}

QString depositSubject(const DepositRequest::Values& v, const Settings::All& settings,
                       std::optional<Language> customer) {
    // The same call as in depositText, so the subject and the text switch to the older wording
    // together.
    const auto language = inUse(settings, Kind::DepositRequest, customer);
    if (!language)
        return DepositRequest::subject(v);
    return words(*language, &Details::subjectOfDay)
        .arg(Messages::subject(Kind::DepositRequest, *language), v.booking.date);
}

// Unlike the deposit and the refusal, this asks only whether the customer has a language. One
// whose language is not offered gets the Italian text for accepted requests from compose, not
// ConfirmationBody.
QString acceptanceText(const TScheda& card, const Settings::All& settings, std::optional<Language> customer) {
    if (!customer)
        return ConfirmationBody(Trimmed(card.get(Campo::Contatto)), Trimmed(card.get(Campo::Cel)),
                                Trimmed(card.get(Campo::Data)), Trimmed(card.get(Campo::OreApp)),
                                Trimmed(card.get(Campo::MinutiApp)));
    Reminder::Values values =
        Reminder::valuesOf(card, settings.restaurant.name.trimmed(), settings.restaurant.telephone.trimmed());
    return Messages::compose(settings, Kind::RequestAccepted, customer, values);
}

QString acceptanceSubject(const Settings::All& settings, std::optional<Language> customer) {
    if (!customer)
        return QStringLiteral("Conferma prenotazione tavoli");
    return Messages::subject(Kind::RequestAccepted, Messages::languageFor(settings.messages, customer));
}

// A missing detail becomes an empty value: an invalid day, a negative time, or a number of persons
// of zero or less. The free times are added below the filled text, since it has no placeholder for
// them.
QString refusalText(const Settings::All& settings, std::optional<Language> customer, const QString& name, QDate day,
                    int wanted, int persons, const std::vector<int>& free) {
    const auto language = inUse(settings, Kind::RequestDeclined, customer);
    if (!language)
        return RequestReply::refusalText(name, day, wanted, persons, free);
    Reminder::Values v;
    v.name = name.trimmed();
    v.date = day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    v.time = wanted >= 0 ? Settings::timeText(wanted) : QString();
    v.persons = persons > 0 ? QString::number(persons) : QString();
    v.restaurant = settings.restaurant.name.trimmed();
    v.telephone = settings.restaurant.telephone.trimmed();
    QString text = Messages::compose(settings, Kind::RequestDeclined, *language, v);
    if (!free.empty()) {
        QStringList times;
        for (int t : free)
            times << words(*language, &Details::at) + Settings::timeText(t);
        // Taking the last time off is possible because free is not empty here. It is joined with
        // the "or" word and the others with commas: three times read "at A, at B or at C", two "at
        // A or at B", one just "at A".
        const QString last = times.takeLast();
        const QString all =
            times.isEmpty() ? last : times.join(QStringLiteral(", ")) + words(*language, &Details::orWord) + last;
        text += QLatin1Char('\n') + words(*language, &Details::times).arg(all);
    }
    return text;
}

QString refusalSubject(const Settings::All& settings, std::optional<Language> customer) {
    const auto language = inUse(settings, Kind::RequestDeclined, customer);
    // Decided by the same inUse call as refusalText, so a refusal never pairs one wording's
    // subject with the other's text.
    return language ? Messages::subject(Kind::RequestDeclined, *language) : RequestReply::RefusalSubject;
}

} // namespace GuestMessages
