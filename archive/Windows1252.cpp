#include "archive/Windows1252.h"

#include <array>

namespace {
// Code points of the bytes 0x80..0x9F. The five bytes Windows leaves undefined (81, 8D, 8F, 90, 9D)
// map to the C1 control of the same value, so that every byte round-trips.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// Every byte's character, for decoding a whole text with one look-up a byte.
constexpr std::array<char16_t, 256> kDecode = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = (b >= 0x80 && b < 0xA0) ? kHigh[size_t(b - 0x80)] : char16_t(b);
    return table;
}();
} // namespace

namespace Cp1252 {

char encodeChar(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

QByteArray encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        }
        out.append(encodeChar(cp));
    }
    return out;
}

// Every byte outside 80..9F is its own code point. Text rarely holds one of those, so the bytes are
// counted first and then, when none is there, simply widened: both loops are plain enough for the
// compiler to do many bytes a step.
QChar* decodeInto(QChar* dst, const char* bytes, qsizetype length) {
    const auto* __restrict in = reinterpret_cast<const unsigned char*>(bytes);
    char16_t* __restrict out = reinterpret_cast<char16_t*>(dst);
    int mapped = 0;
    for (qsizetype i = 0; i < length; ++i)
        mapped += (in[i] & 0xE0) == 0x80;
    if (mapped == 0) {
        for (qsizetype i = 0; i < length; ++i)
            out[i] = in[i];
    } else {
        for (qsizetype i = 0; i < length; ++i)
            out[i] = kDecode[in[i]];
    }
    return dst + length;
}

QString decode(const char* bytes, qsizetype length) {
    QString out(length, Qt::Uninitialized);
    decodeInto(out.data(), bytes, length);
    return out;
}

} // namespace Cp1252
