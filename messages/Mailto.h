#pragma once
#include <QString>

// A mailto: address with a subject and a body, each part percent-encoded on its own (UTF-8) as
// RFC 6068 asks, so the mail program receives exactly the texts given, whatever they contain:
// in the address "@" stays and "%", "/", "?", "#", "[", "]", "&", ";", "=", blanks and letters
// outside ASCII are encoded; in the subject and the body everything but letters, digits and
// "-._~" is encoded.
QString MailtoAddress(QStringView to, QStringView subject, QStringView body);

// The confirmation sent to the customer, one line: the name, the persons, the arrival date and
// time as given (each trimmed), in the fixed wording of the confirmation e-mail.
QString ConfirmationBody(QStringView name, QStringView persons, QStringView date, QStringView hour,
                         QStringView minutes);
