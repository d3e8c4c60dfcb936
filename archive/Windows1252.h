#pragma once
#include <QByteArray>
#include <QString>

// Single-byte Windows-1252 text, as the archive and the spreadsheet files store it.
// A character the code page cannot hold becomes "?" (one per character, surrogate pairs included).
namespace Cp1252 {
QByteArray encode(QStringView text);
QString decode(const char* bytes, qsizetype length);
inline QString decode(QByteArrayView bytes) { return decode(bytes.data(), bytes.size()); }
// Decodes length bytes into dst (which has room for them); returns the end of what was written.
QChar* decodeInto(QChar* dst, const char* bytes, qsizetype length);
// The byte for one Unicode code point, or '?' when there is none.
char encodeChar(char32_t codePoint);
} // namespace Cp1252
