#pragma once
#include <QString>

#include <optional>

// Sums of money in whole euro cents, never in floating point: a set menu's price per person times
// the covers must come out to the cent.
namespace Money {

// "35,00 €", "1.250,50 €"
QString text(qint64 cents);
// "35", "35,5", "35,50", "35.50", "1.250,50", with or without "€": the cents; none for anything else
// (a negative sum, a third decimal, letters).
std::optional<qint64> parse(QStringView text);

} // namespace Money
