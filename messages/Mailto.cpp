/*
 * Puts together the two texts of a confirmation e-mail: the fixed Italian wording around the
 * booking's values, and the mailto: address that carries a subject and a body. The two functions
 * don't call each other and keep no state.
 */
#include "messages/Mailto.h"

#include "archive/Text.h"

#include <QByteArray>

QString MailtoAddress(QStringView to, QStringView subject, QStringView body) {
    // The characters an address may carry unencoded besides the unreserved ones (RFC 6068,
    // "some-delims" without ";").
    static const QByteArray addressKeeps = QByteArrayLiteral("@!$'()*+,:");
    QByteArray out = QByteArrayLiteral("mailto:");
    out += to.toUtf8().toPercentEncoding(addressKeeps);
    out += QByteArrayLiteral("?subject=");
    // With no exceptions passed, "&" and "=" are encoded too, so a subject can't start another
    // field: "Sala & bar" becomes "Sala%20%26%20bar".
    out += subject.toUtf8().toPercentEncoding();
    out += QByteArrayLiteral("&body=");
    out += body.toUtf8().toPercentEncoding();
    // Latin-1 is enough here, since percent-encoding leaves nothing but ASCII.
    return QString::fromLatin1(out);
}

QString ConfirmationBody(QStringView name, QStringView persons, QStringView date, QStringView hour,
                         QStringView minutes) {
    return QString::fromUtf8(
               "Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro locale a "
               "nome di ") +
           Trimmed(name) + QStringLiteral(" per n. ") + Trimmed(persons) +
           QString::fromUtf8(" persone è stata registrata correttamente. Le confermiamo") +
           QStringLiteral(" la data del ") + Trimmed(date) + QStringLiteral(" alle ore ") + Trimmed(hour) +
           QLatin1Char(':') + Trimmed(minutes) + QStringLiteral(". Ringraziandola per la") +
           QStringLiteral(" preferenza accordataci, le porgiamo cordiali saluti.");
}
