#pragma once
#include <QString>

// The agreed price of a card and the small helpers its field rule uses.

// The last n characters of text (all of it when shorter).
QString RightOf(QStringView text, quint16 n);

// v rounded half up to n decimals (to a whole number when n is 0 or negative). The rounding acts on
// the decimal value of v as it is written (its shortest exact text), so 2.675 gives 2.68 although
// the nearest double lies a hair below 2.675. Negative values keep the old truncating formula
// trunc(v * 10^n + 0.5) / 10^n; prices are never negative.
double RoundDecimals(double v, int n);

// The price field's text after the user leaves it: always two decimals with the decimal comma, no
// thousands separator ("12" gives "12,00", ",5" gives "0,50", "2,675" gives "2,68"). An empty text
// or one that is not a plain decimal number (digits with at most one comma) gives "0,00".
QString PriceAfterLeaving(QStringView typed);
