/*
 * Turns whole cents into text with dotted thousands and a decimal comma, and reads such text back.
 * The two are not exact mirrors: text puts a minus before a negative sum, which parse refuses.
 */
#include "service/Money.h"

#include <QRegularExpression>

namespace Money {

QString text(qint64 cents) {
    const bool negative = cents < 0;
    // Adding one before negating and one after keeps the lowest qint64 from overflowing: -5
    // becomes 4, then 5.
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString euros = QString::number(magnitude / 100);
    // Going from the right keeps the later positions valid: 1234567 gets a dot at 4, then at 1,
    // for 1.234.567.
    for (qsizetype at = euros.size() - 3; at > 0; at -= 3)
        euros.insert(at, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + euros + QLatin1Char(',') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0')) + QString::fromUtf8(" €");
}

std::optional<qint64> parse(QStringView text) {
    QString t = text.trimmed().toString();
    if (t.endsWith(QString::fromUtf8("€")))
        t.chop(1);
    t = t.trimmed();
    // Thousands with dots and a decimal comma, or a plain number with a comma or a dot before the cents.
    static const QRegularExpression grouped(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+)(?:,(\\d{1,2}))?$"));
    static const QRegularExpression plain(QStringLiteral("^(\\d{1,12})(?:[.,](\\d{1,2}))?$"));
    QRegularExpressionMatch m = grouped.match(t);
    if (!m.hasMatch())
        m = plain.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString euros = m.captured(1);
    euros.remove(QLatin1Char('.'));
    // The grouped pattern takes any number of groups; twelve digits keep the sum in cents well
    // inside qint64.
    if (euros.size() > 12)
        return std::nullopt;
    QString cents = m.captured(2);
    if (cents.size() == 1)
        cents += QLatin1Char('0');
    return euros.toLongLong() * 100 + (cents.isEmpty() ? 0 : cents.toLongLong());
}

} // namespace Money
