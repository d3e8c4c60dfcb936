/*
 * Converts dates and whole numbers to and from text. The format and decimal separator live in
 * variables shared by the whole program; DateToStr follows the current format, while StrToDate
 * reads day, month and year in that order. Both parsers must consume the entire text and return
 * nullopt otherwise, so no partial value reaches the caller.
 */
#include "archive/Formats.h"

namespace {
QString g_shortDateFormat = QStringLiteral("dd/mm/yyyy");
QChar g_decimalSeparator = QLatin1Char(',');

// Limited to ASCII: QChar::isDigit also accepts digits of other scripts, for which subtracting '0'
// gives a wrong value.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads 1..maxDigits decimal digits at pos.
std::optional<int> readNumber(QStringView text, qsizetype& pos, int maxDigits, int* digits = nullptr) {
    // Leaves pos after the last digit taken. With maxDigits 2, "123/" stops before the 3, and the
    // caller then refuses it for want of a separator.
    int value = 0;
    int n = 0;
    while (pos < text.size() && isDigit(text[pos]) && n < maxDigits) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    if (digits)
        *digits = n;
    if (n == 0)
        return std::nullopt;
    return value;
}
} // namespace

namespace Formats {

void setShortDateFormat(const QString& format) { g_shortDateFormat = format; }
void setDecimalSeparator(QChar separator) { g_decimalSeparator = separator; }
// Restores the same values the variables start with.
void applyProgramFormats() {
    setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    setDecimalSeparator(QLatin1Char(','));
}

QString shortDateFormat() { return g_shortDateFormat; }
QChar decimalSeparator() { return g_decimalSeparator; }
QChar dateSeparator() { return QLatin1Char('/'); }

// Handles the format one run of equal letters at a time, in either case. 5 August 2024 gives
// "05/08/2024" with dd/mm/yyyy and "5/8/24" with d/m/yy. An invalid date has zero parts and gives
// "00/00/0000".
QString DateToStr(QDate date) {
    // The format's letters: d/dd day, m/mm month, yy/yyyy year; "/" stands for the date separator.
    const QString& f = g_shortDateFormat;
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        QChar c = f[i].toLower();
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d'))
            out += run >= 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
        else if (c == QLatin1Char('m'))
            out += run >= 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'))
                            : QString::number(date.month());
        else if (c == QLatin1Char('y'))
            out += run >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
        else if (c == QLatin1Char('/'))
            out += QString(run, dateSeparator());
        else
            out += f.mid(i, run);
        i += run;
    }
    return out;
}

std::optional<QDate> StrToDate(QStringView text) {
    // Day, month and year in the order of the short date format (d/m/y), separated by the date
    // separator; blanks around the whole are allowed, a one- or two-digit year falls in the
    // century around today.
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == QLatin1Char(' '))
            ++pos;
    };
    skipBlanks();
    auto day = readNumber(text, pos, 2);
    if (!day || pos >= text.size() || text[pos] != dateSeparator())
        return std::nullopt;
    ++pos;
    auto month = readNumber(text, pos, 2);
    if (!month || pos >= text.size() || text[pos] != dateSeparator())
        return std::nullopt;
    ++pos;
    int yearDigits = 0;
    auto year = readNumber(text, pos, 4, &yearDigits);
    if (!year)
        return std::nullopt;
    skipBlanks();
    // Also refuses a fifth year digit, which readNumber left unread.
    if (pos != text.size())
        return std::nullopt;
    int y = *year;
    // Decided by the digits typed, not the value: "0024" stays the year 24. If the current year
    // were 2030, "80" would give 2080, exactly 50 ahead, and "81" would give 1981.
    if (yearDigits <= 2) {
        const int thisYear = QDate::currentDate().year();
        y += thisYear - thisYear % 100;
        if (y < thisYear - 50)
            y += 100;
        else if (y > thisYear + 50)
            y -= 100;
    }
    if (y < 1)
        return std::nullopt;
    // Day and month were only read as numbers so far; 31/04 is refused here.
    QDate date(y, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Blanks are allowed in front but not behind, and a sign alone is refused.
std::optional<qint64> StrToInt(QStringView text) {
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == QLatin1Char(' '))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    if (pos >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        if (!isDigit(text[pos]))
            return std::nullopt;
        value = value * 10 + (text[pos].unicode() - '0');
        // Tested after each digit, so value cannot overflow however long the text is. 2147483648
        // passes because it is valid with a minus sign; the test after negation refuses it without
        // one.
        if (value > 2147483648LL)
            return std::nullopt; // beyond a 32-bit whole number
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return value;
}

} // namespace Formats
