/*
 * Validates the deposit rules and reports the first problem found, as a section, row, field and
 * Italian message. Cases come first, in order, then the sum, the two time limits, the payment
 * link, the bank details and last whether there is a way to pay at all. Later tests lean on
 * earlier ones, so their order matters. What makes a link, an IBAN or card data acceptable is
 * decided by the Deposits functions, and nothing here changes the rules it is given.
 */
#include "service/DepositRules.h"

#include "service/Deposits.h"
#include "service/Settings.h"

#include <QSet>

#include <tuple>

// The "Caparre" section's checks, beside the other sections' (Settings::check).
namespace Settings {

namespace {
using Deposits::Rules;

// row is the case's index from 0, or -1 for a rule that belongs to no case; the messages show it
// plus one.
Problem at(int row, const char* field, const QString& message) {
    return Problem{Section::Deposits, row, QString::fromLatin1(field), message};
}

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// A list of names (meals, events): none blank, none twice.
std::optional<QString> namesProblem(const QStringList& names, const QString& what, int caseRow) {
    QSet<QString> seen;
    for (const QString& name : names) {
        // Blanks and letter case are folded as Deposits::dueFor() folds them, so « Pranzo» and
        // «pranzo» are one name here too.
        const QString key = name.simplified().toCaseFolded();
        if (key.isEmpty())
            return QStringLiteral("Nel caso della riga %1 c'è %2 senza nome: scrivetene il nome o toglietelo.")
                .arg(caseRow + 1)
                .arg(what);
        if (seen.contains(key))
            return QStringLiteral("Nel caso della riga %1 «%2» è indicato due volte: lasciatelo una volta sola.")
                .arg(caseRow + 1)
                .arg(name.simplified());
        seen.insert(key);
    }
    return std::nullopt;
}

// The end of a sentence: callers put in front what holds the data, so it starts in lower case.
const QString kCardData = QStringLiteral("sembra contenere i dati di una carta di pagamento o una password: "
                                         "Mensoria non chiede né conserva numeri di carta, codici di sicurezza o "
                                         "credenziali della banca. Toglieteli.");
} // namespace

std::optional<Problem> check(const Rules& r) {
    for (int i = 0; i < int(r.cases.size()); ++i) {
        const Deposits::Case& c = r.cases[size_t(i)];
        if (c.fromPersons < 1 || c.fromPersons > Deposits::MostPersons)
            return at(i, "fromPersons",
                      QStringLiteral("Il caso della riga %1 vale da %2 persone: indicate da 1 a %3 persone.")
                          .arg(i + 1)
                          .arg(c.fromPersons)
                          .arg(Deposits::MostPersons));
        bool anyDay = false;
        for (bool day : c.weekdays)
            anyDay = anyDay || day;
        // dueFor() skips a case on weekdays that are off, so one with none on would never match.
        if (!anyDay)
            return at(i, "weekdays",
                      QStringLiteral("Il caso della riga %1 non vale in nessun giorno: scegliete almeno un giorno "
                                     "della settimana.")
                          .arg(i + 1));
        if (auto p = namesProblem(c.meals, QStringLiteral("un pasto"), i))
            return at(i, "meals", *p);
        if (auto p = namesProblem(c.events, QStringLiteral("un evento"), i))
            return at(i, "events", *p);
        for (const Deposits::Period& p : c.periods) {
            if (!p.first.isValid() || !p.last.isValid())
                return at(i, "periods",
                          QStringLiteral("Un periodo del caso della riga %1 non ha date valide: indicate il primo e "
                                         "l'ultimo giorno.")
                              .arg(i + 1));
            // Both ends count, so the same day twice is a one-day period; a reversed one would
            // hold no date.
            if (p.last < p.first)
                return at(i, "periods",
                          QStringLiteral("Il periodo dal %1 al %2 finisce prima di cominciare: indicate un ultimo "
                                         "giorno uguale o successivo al primo.")
                              .arg(dateText(p.first), dateText(p.last)));
            // Names the period by its first day and leaves the note's words out of the message.
            if (Deposits::looksLikeCardData(p.note))
                return at(i, "periods",
                          QStringLiteral("La nota del periodo dal %1 ").arg(dateText(p.first)) + kCardData);
        }
    }
    // Zero gets through here and is refused by the next test only when there are cases, so a
    // restaurant that asks no deposit may leave the sum at zero.
    if (r.amount.cents() < 0 || r.amount.cents() > Amount::MostCents)
        return at(-1, "amount",
                  QStringLiteral("La somma della caparra deve essere tra 0,01 € e %1.")
                      .arg(Amount::ofCents(Amount::MostCents).text()));
    if (r.asksAny() && r.amount.isZero())
        return at(-1, "amount", QStringLiteral("Indicate la somma della caparra (per esempio 20 € a persona)."));
    if (r.deadlineHours < 1 || r.deadlineHours > Deposits::MostHours)
        return at(-1, "deadlineHours",
                  QStringLiteral("La scadenza della caparra è di %1 ore: indicate da 1 ora a %2 giorni.")
                      .arg(r.deadlineHours)
                      .arg(Deposits::MostHours / 24));
    // Unlike the deadline, 0 is allowed: a cancellation up to the arrival itself then still gets
    // the deposit back.
    if (r.refundHours < 0 || r.refundHours > Deposits::MostHours)
        return at(-1, "refundHours",
                  QStringLiteral("Il preavviso per restituire la caparra è di %1 ore: indicate da 0 ore a %2 giorni.")
                      .arg(r.refundHours)
                      .arg(Deposits::MostHours / 24));
    if (const QString p = Deposits::paymentLinkProblem(r.paymentLink); !p.isEmpty())
        return at(-1, "paymentLink", p);
    // One filled field is enough to make the bank details count, and then the holder and the IBAN
    // are both required; the bank's name and the reason stay optional.
    if (!r.bank.isEmpty()) {
        if (r.bank.beneficiary.trimmed().isEmpty())
            return at(-1, "beneficiary",
                      QStringLiteral("Indicate l'intestatario del conto, come il cliente lo scrive nel bonifico."));
        if (const QString p = Deposits::ibanProblem(r.bank.iban); !p.isEmpty())
            return at(-1, "iban", p);
        // The text itself is not repeated in the message: it may be what must not be shown.
        const std::tuple<const char*, const QString*, const char*> texts[] = {
            {"beneficiary", &r.bank.beneficiary, "L'intestatario "},
            {"bank", &r.bank.bank, "Il nome della banca "},
            {"reference", &r.bank.reference, "La causale "}};
        for (const auto& [field, text, name] : texts)
            if (Deposits::looksLikeCardData(*text))
                return at(-1, field, QString::fromUtf8(name) + kCardData);
    }
    // Bank details that are not empty have passed the tests above, so either they or a link that
    // is not blank is enough here.
    if (r.asksAny() && r.paymentLink.trimmed().isEmpty() && r.bank.isEmpty())
        return at(-1, "payment",
                  QStringLiteral("Indicate come il cliente paga la caparra: l'indirizzo di pagamento della vostra "
                                 "banca o del vostro servizio di pagamento, le coordinate per il bonifico, o "
                                 "entrambi."));
    return std::nullopt;
}

} // namespace Settings
