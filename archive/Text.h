#pragma once
#include <QByteArrayView>
#include <QString>

// Small text helpers shared by every list, rule and window.

// Without the leading and trailing characters whose code is 32 or less.
QString Trimmed(QStringView text);
// The same for a string: when there is nothing to trim, the result shares the text (no copy).
QString Trimmed(const QString& text);

// The same for stored Windows-1252 bytes: the bytes up to 32 are the same characters there.
// Inline: the lists and rules trim every field of every card of a scan.
inline QByteArrayView TrimmedBytes(QByteArrayView bytes) {
    while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.front()) <= 32)
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) <= 32)
        bytes.chop(1);
    return bytes;
}

// The first n characters of text (all of it when shorter).
QString LeftOf(QStringView text, quint16 n);

// count characters from the 1-based position from; empty when from lies past the end.
QString MidOf(QStringView text, quint16 from, quint16 count);

// The trimmed text followed by blanks and cut to exactly width characters.
QString Padded(QStringView text, int width);
