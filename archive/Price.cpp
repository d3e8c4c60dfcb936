#include "archive/Price.h"

#include "archive/Formats.h"
#include "archive/Text.h"

#include <charconv>
#include <cmath>

namespace {

// A non-negative decimal number kept as its digits: value = digits × 10^-scale.
struct Decimal {
    QString digits; // '0'..'9', never empty
    int scale = 0;  // digits after the decimal point

    // Rounds half up to `places` digits after the point; places may be negative (tens, hundreds…).
    void roundTo(int places) {
        const int drop = scale - places;
        if (drop <= 0)
            return;
        if (drop > digits.size())
            digits = QString(drop - digits.size(), QLatin1Char('0')) + digits;
        const bool up = digits.at(digits.size() - drop) >= QLatin1Char('5');
        digits.chop(drop);
        scale = places;
        if (up) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
                digits[i] = QLatin1Char('0');
            if (i >= 0)
                digits[i] = QChar(digits.at(i).unicode() + 1);
            else
                digits.prepend(QLatin1Char('1'));
        }
        if (digits.isEmpty())
            digits = QStringLiteral("0");
        if (scale < 0) { // back to a whole number with its zeros written out
            digits.append(QString(-scale, QLatin1Char('0')));
            scale = 0;
        }
    }

    int significantDigits() const {
        qsizetype first = 0;
        while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
            ++first;
        return int(digits.size() - first);
    }

    // Shortest text: no leading zeros before the units, no trailing zeros after the point, no point
    // for a whole number.
    QString text(QChar point) const {
        QString padded = digits;
        if (padded.size() <= scale)
            padded.prepend(QString(scale - padded.size() + 1, QLatin1Char('0')));
        QString whole = padded.left(padded.size() - scale);
        QString fraction = padded.right(scale);
        while (whole.size() > 1 && whole.at(0) == QLatin1Char('0'))
            whole.remove(0, 1);
        while (!fraction.isEmpty() && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        return fraction.isEmpty() ? whole : whole + point + fraction;
    }
};

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits with at most one decimal point; either side of the point may be empty, not both
// unless the point is there ("," reads as 0).
bool parseDecimal(QStringView text, QChar point, Decimal& out) {
    if (text.isEmpty())
        return false;
    QString digits;
    int scale = 0;
    bool seenPoint = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            digits.append(c);
            if (seenPoint)
                ++scale;
        } else if (c == point && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    out = {digits, scale};
    return true;
}

} // namespace

QString RightOf(QStringView text, quint16 n) {
    return text.right(n).toString();
}

double RoundDecimals(double v, int n) {
    if (n < 0)
        n = 0;
    if (!(v >= 0) || !std::isfinite(v)) {
        double f = 1;
        for (int i = 0; i < n; ++i)
            f *= 10;
        return std::trunc(v * f + 0.5) / f;
    }
    char buffer[400];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (written.ec != std::errc())
        return v;
    Decimal d;
    if (!parseDecimal(QString::fromLatin1(buffer, written.ptr - buffer), QLatin1Char('.'), d))
        return v;
    d.roundTo(n);
    const QByteArray rounded = d.text(QLatin1Char('.')).toLatin1();
    double result = 0;
    std::from_chars(rounded.constData(), rounded.constData() + rounded.size(), result);
    return result;
}

QString PriceAfterLeaving(QStringView typed) {
    const QString zero = QStringLiteral("0") + Formats::decimalSeparator() + QStringLiteral("00");
    const QString text = Trimmed(typed);
    if (text.isEmpty())
        return zero;
    const QChar comma = Formats::decimalSeparator();
    Decimal price;
    if (!parseDecimal(text, comma, price))
        return zero;
    price.roundTo(2);
    // Written with at most 15 significant digits, as the number would be shown anywhere else.
    if (const int excess = price.significantDigits() - 15; excess > 0)
        price.roundTo(price.scale - excess);
    QString out = price.text(comma);
    if (!out.contains(comma))
        out += comma + QStringLiteral("00");
    else if (RightOf(out, 2).startsWith(comma))
        out += QLatin1Char('0');
    return out;
}
