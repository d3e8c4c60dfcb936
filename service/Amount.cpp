#include "service/Amount.h"

#include <QStringList>

namespace {
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whole euros grouped in thousands with dots: "1.234".
QString grouped(qint64 euros) {
    QString digits = QString::number(euros);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

QString tooLarge() {
    return QStringLiteral("La somma è troppo grande: indicate al massimo %1.")
        .arg(Amount::ofCents(Amount::MostCents).text());
}
} // namespace

std::optional<Amount> Amount::parse(QStringView text, QString* problem) {
    const auto refuse = [&](const QString& why) -> std::optional<Amount> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QString unreadable = QStringLiteral("«%1» non è una somma: scrivete gli euro e, se servono, i centesimi "
                                              "dopo la virgola (per esempio 40 oppure 12,50).")
                                   .arg(text.trimmed().toString());
    QString t = text.trimmed().toString();
    // A euro sign before or after the number, with or without a blank.
    if (t.startsWith(QChar(0x20AC)))
        t = t.mid(1).trimmed();
    else if (t.endsWith(QChar(0x20AC)))
        t.chop(1), t = t.trimmed();
    if (t.isEmpty())
        return refuse(QStringLiteral("Indicate una somma in euro (per esempio 40 oppure 12,50)."));
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212)))
        return refuse(
            QStringLiteral("La somma non può essere negativa: indicate una somma in euro senza il segno meno."));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);

    // The euros with their thousands' dots, then the cents after a comma. A single dot followed by one
    // or two digits, with no comma, is a decimal point as typed on a numeric keypad ("12.50").
    qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma < 0) {
        const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && t.indexOf(QLatin1Char('.')) == dot && t.size() - dot - 1 >= 1 && t.size() - dot - 1 <= 2) {
            t[dot] = QLatin1Char(',');
            comma = dot;
        }
    }
    if (comma >= 0 && t.indexOf(QLatin1Char(','), comma + 1) >= 0)
        return refuse(unreadable);
    const QString whole = comma < 0 ? t : t.left(comma);
    const QString decimals = comma < 0 ? QString() : t.mid(comma + 1);
    if (whole.isEmpty() || (comma >= 0 && decimals.isEmpty()))
        return refuse(unreadable);
    for (QChar c : decimals)
        if (!isDigit(c))
            return refuse(unreadable);
    if (decimals.size() > 2)
        return refuse(QStringLiteral("La somma %1 ha più di due decimali: i centesimi sono al massimo due cifre "
                                     "dopo la virgola.")
                          .arg(text.trimmed().toString()));
    // Groups of three digits after each dot, the first of one to three.
    const QStringList groups = whole.split(QLatin1Char('.'));
    QString digits;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& g = groups[i];
        if (g.isEmpty() || (i == 0 && groups.size() > 1 && g.size() > 3) || (i > 0 && g.size() != 3))
            return refuse(unreadable);
        for (QChar c : g)
            if (!isDigit(c))
                return refuse(unreadable);
        digits += g;
    }
    // Leading zeros take no room: "0040" is 40. Beyond MostCents' digits it is too large at once.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.size() > 5)
        return refuse(tooLarge());
    const qint64 cents =
        digits.toLongLong() * 100 + (decimals.isEmpty() ? 0 : decimals.leftJustified(2, QLatin1Char('0')).toLongLong());
    if (cents > MostCents)
        return refuse(tooLarge());
    return Amount(cents);
}

QString Amount::text() const {
    const QString euros = grouped(m_cents / 100);
    if (m_cents % 100 == 0)
        return euros + QStringLiteral(" €");
    return QStringLiteral("%1,%2 €").arg(euros).arg(m_cents % 100, 2, 10, QLatin1Char('0'));
}

QString Amount::plain() const {
    return QStringLiteral("%1.%2").arg(m_cents / 100).arg(m_cents % 100, 2, 10, QLatin1Char('0'));
}

std::optional<Amount> Amount::times(qint64 count) const {
    if (count < 0 || (m_cents != 0 && count > MostCents / m_cents))
        return std::nullopt;
    return Amount(m_cents * count);
}
