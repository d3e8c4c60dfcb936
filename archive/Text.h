#pragma once
#include <QString>

// Small text helpers shared by every list, rule and window.

// Without the leading and trailing characters whose code is 32 or less.
QString Trimmed(QStringView text);
// The same for a string: when there is nothing to trim, the result shares the text (no copy).
QString Trimmed(const QString& text);

// The first n characters of text (all of it when shorter).
QString LeftOf(QStringView text, quint16 n);

// count characters from the 1-based position from; empty when from lies past the end.
QString MidOf(QStringView text, quint16 from, quint16 count);

// The trimmed text followed by blanks and cut to exactly width characters.
QString Padded(QStringView text, int width);
