#pragma once
#include <QString>

// A mailto: address with a subject and a body, each part percent-encoded on its own (UTF-8) as
// RFC 6068 asks, so the mail program receives exactly the texts given, whatever they contain:
// in the address "@" stays and "%", "/", "?", "#", "[", "]", "&", ";", "=", blanks and letters
// outside ASCII are encoded; in the subject and the body everything but letters, digits and
// "-._~" is encoded.
QString MailtoAddress(QStringView to, QStringView subject, QStringView body);
