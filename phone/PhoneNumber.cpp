#include "phone/PhoneNumber.h"

#include "archive/Windows1252.h"

namespace PhoneNumber {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSeparator(char c) {
    return c == ' ' || c == '.' || c == '-' || c == '/' || c == '(' || c == ')' || c == '\t';
}

// Italy, San Marino and the Vatican keep the leading 0 of a landline after the country code.
bool keepsTrunkZero(QByteArrayView digits) {
    return digits.startsWith("39") || digits.startsWith("378") || digits.startsWith("379");
}

// The length of the country code at the start of international digits (ITU's one-, two- and
// three-digit codes), enough to find where the national number starts.
int countryCodeLength(QByteArrayView d) {
    if (d.isEmpty())
        return 0;
    const char a = d[0];
    if (a == '1' || a == '7')
        return 1;
    if (d.size() < 2)
        return 0;
    const char b = d[1];
    switch (a) {
    case '2':
        return (b == '0' || b == '7') ? 2 : 3;
    case '3':
        return (b == '5' || b == '7' || b == '8') ? 3 : 2;
    case '4':
        return b == '2' ? 3 : 2;
    case '5':
        return (b == '0' || b == '9') ? 3 : 2;
    case '6':
        return b >= '7' ? 3 : 2;
    case '8':
        return (b == '1' || b == '2' || b == '4' || b == '6') ? 2 : 3;
    case '9':
        return (b >= '0' && b <= '5') || b == '8' ? 2 : 3;
    default:
        return 0;
    }
}

void takeRun(QByteArrayView run, QList<QByteArray>& found);

} // namespace

QByteArray normalised(QByteArrayView text) {
    text = text.trimmed();
    bool international = false;
    qsizetype i = 0;
    if (text.startsWith('+')) {
        international = true;
        i = 1;
    }
    QByteArray digits;
    qsizetype trunkZeroAt = -1; // where a "(0)" stood, in digits
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (digits.size() >= kMaxDigits + 2) // "00" and fifteen digits at most
                return {};
            digits += c;
        } else if (c == '(' && i + 2 < text.size() && text[i + 1] == '0' && text[i + 2] == ')') {
            trunkZeroAt = digits.size();
            digits += '0';
            i += 2;
        } else if (!isSeparator(c)) {
            return {};
        }
    }
    if (!international && digits.startsWith("00")) {
        international = true;
        digits.remove(0, 2);
        trunkZeroAt -= 2;
    }
    if (international) {
        if (trunkZeroAt >= 0 && trunkZeroAt == countryCodeLength(digits) && !keepsTrunkZero(digits))
            digits.remove(trunkZeroAt, 1);
        const int code = countryCodeLength(digits);
        if (code == 0 || digits.size() - code < kMinNational)
            return {};
    } else {
        if (digits.size() < kMinNational)
            return {};
        digits.prepend("39");
    }
    if (digits.size() > kMaxDigits)
        return {};
    return '+' + digits;
}

QByteArray normalised(QStringView text) {
    return normalised(QByteArrayView(Cp1252::encode(text)));
}

QList<QByteArray> numbersIn(QByteArrayView text) {
    QList<QByteArray> found;
    qsizetype i = 0;
    while (i < text.size()) {
        // A number starts at a digit or a "+" before one, and runs over digits and separators.
        while (i < text.size() && !isDigit(text[i]) &&
               !(text[i] == '+' && i + 1 < text.size() && isDigit(text[i + 1])) &&
               !(text[i] == '(' && i + 1 < text.size() && isDigit(text[i + 1])))
            ++i;
        const qsizetype start = i;
        if (i < text.size())
            ++i;
        while (i < text.size() && (isDigit(text[i]) || isSeparator(text[i])))
            ++i;
        if (start < text.size())
            takeRun(text.sliced(start, i - start), found);
    }
    return found;
}

bool holds(QByteArrayView text, QByteArrayView number) {
    if (number.isEmpty())
        return false;
    for (const QByteArray& n : numbersIn(text))
        if (n == number)
            return true;
    return false;
}

QByteArray tailOf(QByteArrayView number) {
    if (number.startsWith('+'))
        number = number.sliced(1);
    const QByteArrayView national = number.sliced(countryCodeLength(number));
    return national.last(std::min<qsizetype>(9, national.size())).toByteArray();
}

namespace {
// A run of digits and separators that is no number may be two written side by side with a spaced
// slash or dash between them ("333 1234567 / 06 1234567"): then each side is one.
void takeRun(QByteArrayView run, QList<QByteArray>& found) {
    if (QByteArray n = normalised(run); !n.isEmpty()) {
        found.append(n);
        return;
    }
    for (qsizetype at = 1; at + 1 < run.size(); ++at)
        if ((run[at] == '/' || run[at] == '-') && run[at - 1] == ' ' && run[at + 1] == ' ') {
            const QByteArray left = normalised(run.first(at)), right = normalised(run.sliced(at + 1));
            if (!left.isEmpty() && !right.isEmpty()) {
                found.append(left);
                found.append(right);
                return;
            }
        }
}
} // namespace

} // namespace PhoneNumber
