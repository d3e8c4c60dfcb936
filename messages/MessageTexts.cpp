/*
 * Supplies the words of the messages to guests: a built-in text per kind and language, the
 * restaurant's own text where it has one, and the fixed subjects. compose is the path most of it
 * serves: languageFor settles the language, textOf picks the own or the built-in text, and
 * Reminder::fill puts the booking's values in. The tables are indexed by the numbers of Language
 * and Kind, so their order must follow those enums. check examines the settings these functions
 * read, and Settings::checkMessages passes its finding on in the form the settings use.
 */
#include "messages/MessageTexts.h"

#include "messages/Mailto.h"
#include "service/Settings.h"

#include <algorithm>

namespace Messages {

namespace {
using L = Language;

// Our texts, Italian, English, German, French, Spanish. The foreign ones put what may be missing
// (the name, the restaurant's name and telephone) in square brackets: the words that lead to an empty
// placeholder are left out by Italian rules only.
const char* const kConfirmation[Languages::Count] = {
    "Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro locale a nome di {nome} per n. "
    "{persone} persone è stata registrata correttamente. Le confermiamo la data del {data} alle ore {ora}. "
    "Ringraziandola per la preferenza accordataci, le porgiamo cordiali saluti.",
    "Dear Guest, we are pleased to confirm that your booking at our restaurant[ under the name {nome}] for {persone} "
    "people has been recorded. We look forward to seeing you on {data} at {ora}. Thank you for choosing us, and "
    "kind regards.",
    "Sehr geehrter Gast, gerne bestätigen wir Ihnen Ihre Reservierung in unserem Restaurant[ auf den Namen {nome}] "
    "für {persone} Personen am {data} um {ora} Uhr. Vielen Dank für Ihr Vertrauen, mit freundlichen Grüßen.",
    "Cher client, nous avons le plaisir de vous confirmer que votre réservation dans notre restaurant[ au nom de "
    "{nome}] pour {persone} personnes a bien été enregistrée, le {data} à {ora}. Nous vous remercions de votre "
    "confiance et vous prions d'agréer nos salutations distinguées.",
    "Estimado cliente, le comunicamos que su reserva en nuestro restaurante[ a nombre de {nome}] para {persone} "
    "personas ha quedado registrada correctamente. Le confirmamos la fecha del {data} a las {ora}. Agradeciéndole "
    "su preferencia, le enviamos un cordial saludo.",
};
// The Italian place is null and must not be read as a text: defaultText and textOf both take the
// Italian reminder from elsewhere. The words around {telefono} stand inside its bracket, so
// without a telephone the English sentence can still end at "reply to this message."
const char* const kReminder[Languages::Count] = {
    nullptr, // the Italian reminder is Il ristorante's own (Reminder::defaultText)
    "Dear {nome}, this is a reminder of your booking[ at {ristorante}] for {persone} people on {data} at {ora}. To "
    "cancel, please reply to this message[ or call {telefono}].",
    "Guten Tag {nome}, wir erinnern Sie an Ihre Reservierung[ bei {ristorante}] für {persone} Personen am {data} um "
    "{ora} Uhr. Zum Absagen antworten Sie bitte auf diese Nachricht[ oder rufen Sie uns unter {telefono} an].",
    "Bonjour {nome}, nous vous rappelons votre réservation[ chez {ristorante}] pour {persone} personnes le {data} à "
    "{ora}. Pour annuler, répondez à ce message[ ou appelez le {telefono}].",
    "Hola {nome}, le recordamos su reserva[ en {ristorante}] para {persone} personas el {data} a las {ora}. Para "
    "cancelar, responda a este mensaje[ o llame al {telefono}].",
};
// These texts name no sum, link or IBAN. GuestMessages::depositText adds them as lines of their
// own below, from kDetails, so a change of tone here should be matched there.
const char* const kDeposit[Languages::Count] = {
    "Gentile {nome}, per confermare la prenotazione[ da {ristorante}] per {persone} persone del {data} alle {ora} le "
    "chiediamo una caparra. Le manderemo i dati per il versamento[; per ogni domanda chiami il {telefono}].",
    "Dear {nome}, to confirm your booking[ at {ristorante}] for {persone} people on {data} at {ora} we kindly ask "
    "for a deposit. We will send you the details for the payment[; for any question please call {telefono}].",
    "Guten Tag {nome}, für Ihre Reservierung[ bei {ristorante}] für {persone} Personen am {data} um {ora} Uhr bitten "
    "wir Sie um eine Anzahlung. Die Angaben zur Zahlung senden wir Ihnen gesondert[; bei Fragen erreichen Sie uns "
    "unter {telefono}].",
    "Bonjour {nome}, pour confirmer votre réservation[ chez {ristorante}] pour {persone} personnes le {data} à {ora}, "
    "nous vous demandons un acompte. Nous vous enverrons les informations pour le paiement[; pour toute question, "
    "appelez le {telefono}].",
    "Hola {nome}, para confirmar su reserva[ en {ristorante}] para {persone} personas el {data} a las {ora} le "
    "pedimos un depósito. Le enviaremos los datos para el pago[; para cualquier duda, llame al {telefono}].",
};
// The line break before the restaurant's name is inside the bracket with it, so a restaurant
// without a name leaves no empty line at the end.
const char* const kAccepted[Languages::Count] = {
    "Gentile {nome}, la ringraziamo per la richiesta: le confermiamo volentieri un tavolo per {persone} persone il "
    "{data} alle {ora}. La aspettiamo.[\n{ristorante}]",
    "Dear {nome}, thank you for your request: we are glad to confirm a table for {persone} people on {data} at "
    "{ora}. We look forward to welcoming you.[\n{ristorante}]",
    "Guten Tag {nome}, vielen Dank für Ihre Anfrage: gerne bestätigen wir Ihnen einen Tisch für {persone} Personen "
    "am {data} um {ora} Uhr. Wir freuen uns auf Ihren Besuch.[\n{ristorante}]",
    "Bonjour {nome}, merci pour votre demande: nous avons le plaisir de vous confirmer une table pour {persone} "
    "personnes le {data} à {ora}. Au plaisir de vous accueillir.[\n{ristorante}]",
    "Hola {nome}, gracias por su solicitud: le confirmamos con gusto una mesa para {persone} personas el {data} a "
    "las {ora}. Le esperamos.[\n{ristorante}]",
};
// The telephone and the restaurant's name have a bracket each, as either may be missing without
// the other. GuestMessages::refusalText adds the free times after the whole text, so they come
// below the restaurant's name.
const char* const kDeclined[Languages::Count] = {
    "Gentile {nome}, la ringraziamo per la richiesta. Purtroppo il {data} alle {ora} non abbiamo un tavolo libero "
    "per {persone} persone.[ Ci chiami al {telefono} per trovare insieme un altro orario.][\n{ristorante}]",
    "Dear {nome}, thank you for your request. We are sorry, but we have no table free for {persone} people on {data} "
    "at {ora}.[ Please call us on {telefono} to find another time together.][\n{ristorante}]",
    "Guten Tag {nome}, vielen Dank für Ihre Anfrage. Leider haben wir am {data} um {ora} Uhr keinen Tisch für "
    "{persone} Personen frei.[ Rufen Sie uns gerne unter {telefono} an, um gemeinsam einen anderen Termin zu "
    "finden.][\n{ristorante}]",
    "Bonjour {nome}, merci pour votre demande. Nous sommes désolés, mais nous n'avons pas de table libre pour "
    "{persone} personnes le {data} à {ora}.[ Appelez-nous au {telefono} pour trouver ensemble un autre "
    "moment.][\n{ristorante}]",
    "Hola {nome}, gracias por su solicitud. Lo sentimos, pero no tenemos mesa libre para {persone} personas el "
    "{data} a las {ora}.[ Llámenos al {telefono} y buscaremos juntos otro momento.][\n{ristorante}]",
};

// The Italian subject is also written out in GuestMessages::confirmationSubject and
// acceptanceSubject for customers without a language; a change here must be made there too.
const char* const kConfirmationSubject[Languages::Count] = {"Conferma prenotazione tavoli", "Booking confirmation",
                                                            "Bestätigung Ihrer Reservierung",
                                                            "Confirmation de réservation", "Confirmación de reserva"};
const char* const kReminderSubject[Languages::Count] = {"Promemoria prenotazione", "Booking reminder",
                                                        "Erinnerung an Ihre Reservierung", "Rappel de réservation",
                                                        "Recordatorio de reserva"};
// GuestMessages::depositSubject adds the booking's date, as in "Deposit for your booking on ...",
// so these must read well with a date after them.
const char* const kDepositSubject[Languages::Count] = {"Caparra per la prenotazione", "Deposit for your booking",
                                                       "Anzahlung für Ihre Reservierung",
                                                       "Acompte pour votre réservation", "Depósito para su reserva"};
// Used for the yes and for the no alike, so the words must not give the answer away.
const char* const kRequestSubject[Languages::Count] = {"La sua richiesta di prenotazione", "Your booking request",
                                                       "Ihre Reservierungsanfrage", "Votre demande de réservation",
                                                       "Su solicitud de reserva"};

struct AboutKind {
    // What kindKey writes and kindFromKey looks for: once a key is respelled, a text saved under
    // the old spelling no longer finds its kind.
    const char* key;
    const char* name; // as the subject of a sentence
    // Carries its own preposition, because check puts the language right after it: "della risposta
    // che rifiuta una richiesta in inglese".
    const char* of;   // after "il testo"
};
// One row per Kind, in the order of the enum: kindName, kindKey and check index it by the kind's
// number, and kindFromKey turns a row's place back into a Kind.
constexpr AboutKind kKinds[KindCount] = {
    {"confermaEmail", "la conferma per e-mail", "della conferma per e-mail"},
    {"confermaWhatsApp", "la conferma per WhatsApp", "della conferma per WhatsApp"},
    {"promemoria", "il promemoria", "del promemoria"},
    {"richiestaCaparra", "la richiesta di caparra", "della richiesta di caparra"},
    {"rispostaSi", "la risposta che accetta una richiesta", "della risposta che accetta una richiesta"},
    {"rispostaNo", "la risposta che rifiuta una richiesta", "della risposta che rifiuta una richiesta"},
};
} // namespace

// Written out by hand, so a new kind must be added here as well as to kKinds.
std::vector<Kind> kinds() {
    return {Kind::ConfirmationEmail, Kind::ConfirmationWhatsApp, Kind::Reminder,
            Kind::DepositRequest,    Kind::RequestAccepted,      Kind::RequestDeclined};
}

QString kindName(Kind kind) {
    return QString::fromUtf8(kKinds[int(kind)].name);
}

QString kindKey(Kind kind) {
    return QString::fromLatin1(kKinds[int(kind)].key);
}

// Compares exactly, capitals included; an unknown or empty key gives none, and the caller decides
// what to do with it.
std::optional<Kind> kindFromKey(QStringView key) {
    for (int i = 0; i < KindCount; ++i)
        if (key == QLatin1String(kKinds[i].key))
            return Kind(i);
    return std::nullopt;
}

// Answers from the list alone: Italian gets no special treatment here, and an empty list offers
// nothing. The fallback to Italian is in languageFor.
bool Texts::offers(Language language) const {
    return std::find(offered.begin(), offered.end(), language) != offered.end();
}

// The built-in wording, whatever the restaurant has written itself; textOf is the one that prefers
// its own text.
QString defaultText(Kind kind, Language language) {
    const int l = int(language);
    switch (kind) {
    case Kind::ConfirmationEmail:
    case Kind::ConfirmationWhatsApp: // the same words as the e-mail, as ever
        return QString::fromUtf8(kConfirmation[l]);
    case Kind::Reminder:
        // Italian must be caught before the table is read: its entry is null and would give an
        // empty message.
        return language == L::Italian ? Reminder::defaultText() : QString::fromUtf8(kReminder[l]);
    case Kind::DepositRequest:
        return QString::fromUtf8(kDeposit[l]);
    case Kind::RequestAccepted:
        return QString::fromUtf8(kAccepted[l]);
    case Kind::RequestDeclined:
        return QString::fromUtf8(kDeclined[l]);
    }
    return {};
}

// Subjects are fixed per kind and language: rewording a message's text in the settings leaves its
// subject as it is.
QString subject(Kind kind, Language language) {
    const int l = int(language);
    switch (kind) {
    case Kind::ConfirmationEmail:
        return QString::fromUtf8(kConfirmationSubject[l]);
    // A WhatsApp message has no subject line, so an empty text is the answer here and not a
    // failure.
    case Kind::ConfirmationWhatsApp:
        return {};
    case Kind::Reminder:
        return QString::fromUtf8(kReminderSubject[l]);
    case Kind::DepositRequest:
        return QString::fromUtf8(kDepositSubject[l]);
    case Kind::RequestAccepted:
    case Kind::RequestDeclined:
        return QString::fromUtf8(kRequestSubject[l]);
    }
    return {};
}

// Never fails: no language, or one not offered, gives Italian, even if Italian itself is missing
// from the list. With Italian and English offered, French gives Italian and English stays English.
Language languageFor(const Texts& texts, std::optional<Language> customer) {
    return customer && texts.offers(*customer) ? *customer : L::Italian;
}

QString textOf(const Settings::All& settings, Kind kind, Language language) {
    // The Italian reminder lives in the restaurant's section, so an entry for it among the own
    // texts is never read here; check passes over it for the same reason.
    if (kind == Kind::Reminder && language == L::Italian)
        return settings.restaurant.reminder;
    // The entry's presence decides, not its content: an own text that is empty still replaces the
    // built-in one. GuestMessages' inUse tests for presence in the same way.
    const auto own = settings.messages.own.find({kind, language});
    return own != settings.messages.own.end() ? own->second : defaultText(kind, language);
}

// The customer's language may be none or not offered, as languageFor settles it. A caller that has
// already settled it can pass the result, which comes through unchanged.
QString compose(const Settings::All& settings, Kind kind, std::optional<Language> customer,
                const Reminder::Values& values) {
    const Language language = languageFor(settings.messages, customer);
    // A copy, since the day's word is cleared below for the foreign texts and the caller's values
    // must stay whole.
    Reminder::Values v = values;
    // "domani {data}" is Italian: another language's text says its day with the date itself.
    if (language != L::Italian)
        v.day.clear();
    return Reminder::fill(textOf(settings, kind, language), v);
}

// The kind matters only for a customer with a language: it decides which own text is looked up,
// e-mail or WhatsApp, while both share one built-in text. Without a language both get the fixed
// ConfirmationBody.
QString confirmation(const Settings::All& settings, Kind kind, std::optional<Language> customer, QStringView name,
                     QStringView persons, QStringView date, QStringView hour, QStringView minutes) {
    if (!customer)
        return ConfirmationBody(name, persons, date, hour, minutes);
    Reminder::Values v;
    v.name = name.trimmed().toString();
    v.persons = persons.trimmed().toString();
    v.date = date.trimmed().toString();
    // Hour and minutes are joined as given, "20" and "30" to "20:30", with no zeros added: a
    // single digit stays single.
    v.time = hour.trimmed().toString() + QLatin1Char(':') + minutes.trimmed().toString();
    v.restaurant = settings.restaurant.name.trimmed();
    v.telephone = settings.restaurant.telephone.trimmed();
    return compose(settings, kind, customer, v);
}

// Reports the first problem found and stops: the language list comes first, then the own texts. A
// problem with the list carries no kind, one with a text carries its kind and language.
std::optional<Problem> check(const Texts& texts, const QString& restaurant, const QString& telephone) {
    if (!texts.offers(L::Italian))
        return Problem{std::nullopt, L::Italian,
                       QStringLiteral("L'italiano non si può togliere dalle lingue dei messaggi: è la lingua di chi "
                                      "non ne ha un'altra.")};
    // Each entry is compared with those before it, so the repeat is reported and not the first
    // one: in Italian, English, English the third finds one equal before it. The first entry has
    // nothing before it and always passes.
    for (size_t i = 0; i < texts.offered.size(); ++i)
        if (std::count(texts.offered.begin(), texts.offered.begin() + qsizetype(i), texts.offered[i]) > 0)
            return Problem{std::nullopt, texts.offered[i],
                           QStringLiteral("La lingua %1 è scelta due volte tra le lingue dei messaggi: lasciatela una "
                                          "volta sola.")
                               .arg(Languages::nativeName(texts.offered[i]))};
    // Every own text is examined, also those in languages not offered at the moment, so offering
    // such a language later brings no unexamined text into use.
    for (const auto& [where, text] : texts.own) {
        const auto [kind, language] = where;
        if (kind == Kind::Reminder && language == L::Italian)
            continue; // Il ristorante's reminder, checked there
        const QString of =
            QString::fromUtf8(kKinds[int(kind)].of) + QStringLiteral(" in ") + Languages::italianName(language);
        // An empty answer means no problem. The restaurant's name and telephone go along as they
        // are in the settings, so the result belongs to these values and must be asked for again
        // when they change.
        const QString problem = Reminder::problem(text, restaurant, telephone, of, defaultText(kind, language));
        if (!problem.isEmpty())
            return Problem{kind, language, problem};
    }
    return std::nullopt;
}

} // namespace Messages

// Bridges the two Problem types: Messages knows kinds and languages, the settings take a number
// and a code.
std::optional<Settings::Problem> Settings::checkMessages(const All& all) {
    const auto problem = Messages::check(all.messages, all.restaurant.name, all.restaurant.telephone);
    if (!problem)
        return std::nullopt;
    // -1 marks a problem of the language list, as no kind has that number. English chosen twice
    // gives -1 and "en"; a faulty English refusal gives 5, its row in kKinds, and "en".
    return Problem{Section::Messages, problem->kind ? int(*problem->kind) : -1, Languages::code(problem->language),
                   problem->message};
}
