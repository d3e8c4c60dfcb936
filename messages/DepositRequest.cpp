/*
 * Builds the Italian message that asks a customer for a deposit, in two steps. valuesOf gathers
 * the card, the rules and the sum into a Values, and text and subject then turn that into wording
 * without going back to the card or the rules. Nothing is kept between calls.
 */
#include "messages/DepositRequest.h"

#include "service/Deposits.h"

namespace DepositRequest {

Values valuesOf(const TScheda& card, const Deposits::Rules& rules, const QString& restaurant, const QString& telephone,
                Amount amount, const QDateTime& deadline) {
    Values v;
    v.booking = Reminder::valuesOf(card, restaurant, telephone);
    v.amount = amount;
    // Left empty for any other kind of rule, so text() never writes "a persona" for them.
    if (rules.per == Deposits::Per::Person)
        v.perPerson = rules.amount;
    v.deadline = deadline;
    // A link of blanks only becomes empty here, and text() tests just for emptiness.
    v.link = rules.paymentLink.trimmed();
    v.bank = rules.bank;
    return v;
}

QString text(const Values& v) {
    const Reminder::Values& b = v.booking;
    // The sentence stays without its full stop until the optional parts have been appended.
    QString first = QStringLiteral("Gentile %1, per confermare la prenotazione").arg(b.name);
    if (!b.restaurant.isEmpty())
        first += QStringLiteral(" da %1").arg(b.restaurant);
    first +=
        QStringLiteral(" per %1 %2 il %3 alle %4 le chiediamo una caparra di %5")
            .arg(b.persons, b.persons == QLatin1String("1") ? QStringLiteral("persona") : QStringLiteral("persone"),
                 b.date, b.time, v.amount.text());
    // "20 € a persona" only where it says something: for more than one person.
    if (v.perPerson && *v.perPerson != v.amount)
        first += QStringLiteral(" (%1 a persona)").arg(v.perPerson->text());
    // An invalid date formats as empty strings, which would leave "entro il" and "alle" with
    // nothing after them.
    if (v.deadline.isValid())
        first +=
            QStringLiteral(" entro il %1 alle %2")
                .arg(v.deadline.toString(QStringLiteral("dd/MM/yyyy")), v.deadline.toString(QStringLiteral("HH:mm")));
    QStringList lines{first + QLatin1Char('.')};

    // The IBAN alone decides: without it the other bank details are not shown.
    const bool transfer = !v.bank.iban.trimmed().isEmpty();
    if (!v.link.isEmpty()) {
        // The address alone on its line, so that no full stop after it becomes part of it.
        lines << QStringLiteral("Può pagarla a questo indirizzo:") << Deposits::paymentLinkFor(v.link, v.amount);
    }
    if (transfer) {
        // When ibanOf gives no value, the IBAN appears as the owner typed it, trimmed.
        const QString iban = Deposits::ibanGrouped(Deposits::ibanOf(v.bank.iban).value_or(v.bank.iban.trimmed()));
        const QString reference = v.bank.reference.trimmed().isEmpty()
                                      ? QStringLiteral("Caparra %1 %2").arg(b.name, b.date)
                                      : v.bank.reference.trimmed();
        // "Oppure" only makes sense after the link's lines; alone, the transfer opens the sentence
        // itself.
        QString bank = QStringLiteral("%1 con un bonifico a %2, IBAN %3")
                           .arg(v.link.isEmpty() ? QStringLiteral("Può pagarla") : QStringLiteral("Oppure"),
                                v.bank.beneficiary.trimmed(), iban);
        if (!v.bank.bank.trimmed().isEmpty())
            bank += QStringLiteral(" (%1)").arg(v.bank.bank.trimmed());
        lines << bank + QStringLiteral(", causale «%1».").arg(reference);
    }
    lines << (b.telephone.isEmpty()
                  ? QStringLiteral("Per informazioni risponda a questo messaggio.")
                  : QStringLiteral("Per informazioni risponda a questo messaggio o chiami il %1.").arg(b.telephone));
    return lines.join(QLatin1Char('\n'));
}

QString subject(const Values& v) {
    return QStringLiteral("Caparra per la prenotazione del %1").arg(v.booking.date);
}

} // namespace DepositRequest
