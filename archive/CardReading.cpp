// The one reading of a card's arrival, persons and tables.
#include "archive/CardReading.h"

#include "archive/Formats.h"
#include "archive/RawField.h"
#include "archive/Windows1252.h"

#include <algorithm>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What Qt counts as a blank in Latin-1 text: tab to carriage return, the space, 0x85 and 0xA0.
bool isLatin1Blank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 9 && u <= 13) || u == 32 || u == 0x85 || u == 0xA0;
}

QByteArrayView trimmed(const TScheda& card, Campo field, Leniency leniency) {
    QByteArrayView v = TrimmedRaw(card, field);
    if (leniency == Leniency::NoBreakBlanks) {
        while (!v.isEmpty() && isLatin1Blank(v.front()))
            v = v.sliced(1);
        while (!v.isEmpty() && isLatin1Blank(v.back()))
            v.chop(1);
    }
    return v;
}

} // namespace

std::optional<qint64> WholeOf(const TScheda& card, Campo field, int longest, Leniency leniency) {
    QByteArrayView v = trimmed(card, field, leniency);
    if (v.isEmpty() || v.size() > longest)
        return std::nullopt;
    bool negative = false;
    if (leniency == Leniency::Signed && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v = v.sliced(1);
        if (v.isEmpty())
            return std::nullopt;
    }
    qint64 n = 0;
    for (char c : v) {
        if (!isDigit(c))
            return std::nullopt;
        n = std::min<qint64>(n * 10 + (c - '0'), 1'000'000'000);
    }
    return negative ? -n : n;
}

int ArrivalOf(const TScheda& card, Leniency leniency) {
    const auto hour = WholeOf(card, Campo::OreApp, 2, leniency);
    const auto minute = WholeOf(card, Campo::MinutiApp, 2, leniency);
    if (!hour || !minute || *hour < 0 || *hour >= 24 || *minute < 0 || *minute >= 60)
        return -1;
    return int(*hour * 60 + *minute);
}

std::optional<qint64> PersonsOf(const TScheda& card) {
    return WholeOf(card, Campo::Cel, kFieldLayout[int(Campo::Cel)].capacity);
}

int CoversOf(QStringView persons) {
    const auto n = Formats::StrToInt(persons);
    return n && *n > 0 ? int(*n) : 0;
}

int CoversOf(const TScheda& card) {
    // Plain digits, as nearly every card holds them, are read from the bytes: the day figures read
    // every card of the archive.
    const QByteArrayView persons = TrimmedRaw(card, Campo::Cel);
    if (persons.isEmpty())
        return 0;
    if (persons.size() <= 9 && std::all_of(persons.begin(), persons.end(), isDigit)) {
        int n = 0;
        for (const char c : persons)
            n = n * 10 + (c - '0');
        return n;
    }
    return CoversOf(Cp1252::decode(persons));
}

QString TablesOf(const TScheda& card) {
    return Cp1252::decode(TrimmedRaw(card, Campo::Causale));
}
