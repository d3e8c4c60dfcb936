#pragma once
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// A sum of money in whole cents, never a floating-point number: what a deposit asks and what was
// paid. Read as an Italian user writes it ("40", "40,00", "12,5", "1.234,56", a "€" before or after)
// and written back the same way ("40 €", "12,50 €").
class Amount {
public:
    // The largest sum the program takes: far beyond any deposit, so a slip of the keys is refused.
    static constexpr qint64 MostCents = 9'999'999; // 99.999,99 €

    Amount() = default;
    static Amount ofCents(qint64 cents) { return Amount(cents); }
    qint64 cents() const { return m_cents; }
    bool isZero() const { return m_cents == 0; }

    // The sum a text gives, or why it gives none (one Italian sentence, in *problem): a negative sum,
    // more than two decimals, letters, separators out of place or more than MostCents.
    static std::optional<Amount> parse(QStringView text, QString* problem = nullptr);

    // "40 €", "12,50 €", "1.234,56 €": the cents only when there are any.
    QString text() const;
    // "40.00": the plain form a payment address takes.
    QString plain() const;

    // times persons, none past MostCents.
    std::optional<Amount> times(qint64 count) const;

    friend auto operator<=>(const Amount&, const Amount&) = default;

private:
    explicit Amount(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};
