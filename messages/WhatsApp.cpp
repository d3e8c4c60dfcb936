/*
 * Reads a telephone number out of freely typed text, reduces it to international digits, and
 * builds the address that opens a chat with it. WhatsAppAddress() adds the number unencoded, so it
 * needs bare digits such as WhatsAppNumber() returns.
 */
#include "messages/WhatsApp.h"

namespace {
// Narrower than QChar::isDigit(), which also accepts the digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
           c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
           c == QLatin1Char('\t');
}
} // namespace

std::optional<QString> WhatsAppNumber(QStringView telephone) {
    // The number starts at the first digit or "+" (a bracket before it is a separator).
    qsizetype i = 0;
    while (i < telephone.size() && !isDigit(telephone[i]) && telephone[i] != QLatin1Char('+'))
        ++i;
    bool international = false;
    if (i < telephone.size() && telephone[i] == QLatin1Char('+')) {
        international = true;
        ++i;
    }
    QString digits;
    for (; i < telephone.size(); ++i) {
        if (isDigit(telephone[i]))
            digits += telephone[i];
        else if (!isSeparator(telephone[i]))
            break;
    }
    // "0039 333 1234567" has become "00393331234567" and leaves as "393331234567". After a "+"
    // zeros are kept.
    if (!international && digits.startsWith(QLatin1String("00"))) {
        international = true;
        digits.remove(0, 2);
    }
    // Counted before 39 is added, so a national number needs six digits of its own.
    if (digits.size() < 6)
        return std::nullopt;
    if (!international)
        digits.prepend(QLatin1String("39"));
    if (digits.size() > 15)
        return std::nullopt;
    return digits;
}

QString WhatsAppAddress(const QString& number, QStringView message) {
    return QStringLiteral("https://wa.me/") + number + QStringLiteral("?text=") +
           QString::fromLatin1(message.toUtf8().toPercentEncoding());
}
