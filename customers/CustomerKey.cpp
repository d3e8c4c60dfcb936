#include "customers/CustomerKey.h"

#include "archive/Windows1252.h"

#include <array>
#include <cstring>

namespace {

// Every Windows-1252 byte's lower-case letter (other bytes map to themselves).
constexpr std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[size_t(b)] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        t[size_t(b)] = static_cast<unsigned char>(b + 32);
    for (int b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7) // the multiplication sign
            t[size_t(b)] = static_cast<unsigned char>(b + 32);
    t[0x8A] = 0x9A; // Š
    t[0x8C] = 0x9C; // Œ
    t[0x8E] = 0x9E; // Ž
    t[0x9F] = 0xFF; // Ÿ
    return t;
}();

// The lower-case letter without its accent, for the accented letters of the code page.
constexpr std::array<unsigned char, 256> kPlain = [] {
    std::array<unsigned char, 256> t = kFold;
    auto map = [&](const char* from, char to) {
        for (const char* p = from; *p; ++p) {
            const auto b = static_cast<unsigned char>(*p);
            t[b] = static_cast<unsigned char>(to);
            t[kFold[b]] = static_cast<unsigned char>(to);
        }
    };
    map("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", 'a');
    map("\xC7\xE7", 'c');
    map("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e');
    map("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i');
    map("\xD1\xF1", 'n');
    map("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", 'o');
    map("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u');
    map("\xDD\xFD\xFF\x9F", 'y');
    map("\x8A\x9A", 's');
    map("\x8E\x9E", 'z');
    return t;
}();

// One pass without branches on the letters: every blank is written as a space, and the place
// moves on only when it is not a second blank in a row; the blanks at the end are skipped first,
// so none is left there.
qsizetype folded(QByteArrayView stored, const std::array<unsigned char, 256>& table, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
    qsizetype end = stored.size();
    while (end > 0 && in[end - 1] <= 32)
        --end;
    qsizetype n = 0;
    bool afterBlank = true; // so that the blanks at the start move nothing
    qsizetype i = 0;
    // Eight bytes at once while they are plain ASCII letters, digits and signs with at most single
    // spaces among them (the two tables agree on those: only A to Z change).
    constexpr quint64 kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    for (; i + 8 <= end; i += 8) {
        quint64 w;
        std::memcpy(&w, in + i, 8);
        if (w & kHigh)
            break;
        const quint64 h = w | kHigh; // each byte now at least 0x80: no borrow crosses a byte
        const quint64 control = ~(h - 0x20 * kOnes) & kHigh;
        const quint64 x = w ^ (0x20 * kOnes);
        const quint64 space = ~(((x & ~kHigh) + ~kHigh) | x | ~kHigh); // exactly the 0x20 bytes
        if (control || (space & (space << 8)) || (afterBlank && (space & 0x80)))
            break;
        const quint64 upper = (h - 0x41 * kOnes) & ~(h - 0x5B * kOnes) & kHigh;
        w |= upper >> 2;
        std::memcpy(out + n, &w, 8);
        n += 8;
        afterBlank = (space >> 56) != 0;
    }
    for (; i < end; ++i) {
        const unsigned char b = in[i];
        const bool blank = b <= 32;
        out[n] = blank ? ' ' : static_cast<char>(table[b]);
        n += qsizetype(!(blank && afterBlank));
        afterBlank = blank;
    }
    return n;
}

QByteArray folded(QByteArrayView stored, const std::array<unsigned char, 256>& table) {
    QByteArray out(stored.size(), Qt::Uninitialized);
    out.truncate(folded(stored, table, out.data()));
    return out;
}

} // namespace

namespace CustomerKey {

QByteArray ofName(QByteArrayView stored) {
    return folded(stored, kFold);
}
qsizetype ofName(QByteArrayView stored, char* out) {
    return folded(stored, kFold, out);
}
QByteArray ofName(QStringView name) {
    return ofName(QByteArrayView(Cp1252::encode(name)));
}

bool isNoName(QByteArrayView stored) {
    // Trimmed as a stored field is: every byte up to a blank counts as one.
    while (!stored.isEmpty() && static_cast<unsigned char>(stored.front()) <= 32)
        stored = stored.sliced(1);
    while (!stored.isEmpty() && static_cast<unsigned char>(stored.back()) <= 32)
        stored.chop(1);
    return stored == QByteArrayView(NoName);
}
bool isNoName(QStringView name) {
    return name.trimmed() == QLatin1StringView(NoName);
}

QByteArray ofCustomer(QByteArrayView stored) {
    return isNoName(stored) ? QByteArray() : ofName(stored);
}
QByteArray ofCustomer(QStringView name) {
    return isNoName(name) ? QByteArray() : ofName(name);
}

QByteArray forMatching(QByteArrayView stored) {
    return folded(stored, kPlain);
}
qsizetype forMatching(QByteArrayView stored, char* out) {
    return folded(stored, kPlain, out);
}
QByteArray forMatching(QStringView name) {
    return forMatching(QByteArrayView(Cp1252::encode(name)));
}

QByteArray digitsOf(QByteArrayView stored) {
    QByteArray digits;
    for (char c : stored)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

QByteArray ofPhone(QByteArrayView stored) {
    const QByteArray digits = digitsOf(stored);
    if (digits.size() < 6)
        return {};
    return digits.right(9);
}
QByteArray ofPhone(QStringView phone) {
    return ofPhone(QByteArrayView(Cp1252::encode(phone)));
}

} // namespace CustomerKey
