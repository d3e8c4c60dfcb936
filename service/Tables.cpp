/*
 * Turns the free text of a table assignment into sorted table numbers, and gathers the same
 * numbers from the whole archive. TableNumbers walks the text once, reading a number and then
 * looking ahead for a dash and a second one. Its result is ascending and without repeats, which
 * SharedTables relies on to compare two lists. TablesNamedInArchive applies it to the cards and
 * merges what it finds.
 */
#include "service/Tables.h"

#include "archive/Archivio.h"

#include <QFileInfo>
#include <set>

#include <algorithm>
#include <iterator>

namespace {

constexpr qint64 kLargest = 999'999'999'999'999; // 15 digits: beyond any real table
constexpr qint64 kLongestRange = 50;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// The hyphen, and the dashes a word processor puts in its place.
bool isDash(QChar c) {
    return c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2014);
}
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Reads the number starting at i (a digit) and moves i past it.
qint64 readNumber(QStringView text, qsizetype& i) {
    qint64 value = 0;
    // The cap is applied after each digit, so value * 10 + 9 stays below 10^16 and cannot
    // overflow, however long the run of digits.
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(kLargest, value * 10 + (text[i].unicode() - '0'));
    return value;
}

} // namespace

std::vector<qint64> TableNumbers(QStringView text) {
    std::vector<qint64> tables;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        // From here j looks ahead while i stays just after the first number, so "4 - sala" gives 4
        // and the walk resumes at the blank.
        const qint64 first = readNumber(text, i);
        // A hyphen, with or without blanks around it, and another number: a range.
        qsizetype j = i;
        while (j < text.size() && isBlank(text[j]))
            ++j;
        if (j < text.size() && isDash(text[j])) {
            ++j;
            while (j < text.size() && isBlank(text[j]))
                ++j;
            if (j < text.size() && isDigit(text[j])) {
                const qint64 last = readNumber(text, j);
                // Both numbers are consumed: "4-6-8" gives 4, 5 and 6, then 8 by itself.
                i = j;
                const qint64 low = std::min(first, last), high = std::max(first, last);
                // The count includes both ends: 1-50 is listed in full, 1-51 gives only 1 and 51.
                // "6-4" reads as "4-6".
                if (high - low + 1 > kLongestRange) {
                    tables.push_back(low);
                    tables.push_back(high);
                } else {
                    for (qint64 t = low; t <= high; ++t)
                        tables.push_back(t);
                }
                continue;
            }
        }
        tables.push_back(first);
    }
    // std::unique drops only adjacent repeats, so the sort has to come first.
    std::sort(tables.begin(), tables.end());
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    return tables;
}

std::vector<qint64> SharedTables(const std::vector<qint64>& a, const std::vector<qint64>& b) {
    std::vector<qint64> shared;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
    return shared;
}

QStringList TablesNamedInArchive(const QString& dataFolder) {
    QStringList names;
    if (!QFileInfo::exists(Archivio::pathIn(dataFolder)))
        return names; // reading must not make an archive
    // The set keeps numeric order, so 4 comes before 12, which sorting the names as text would
    // reverse.
    std::set<qint64> found;
    Archivio::scan(dataFolder, [&](const TScheda& card, int) {
        const QByteArrayView raw = card.raw(Campo::Causale);
        bool digits = false;
        for (char c : raw)
            digits = digits || (c >= '0' && c <= '9');
        // A look at the raw bytes spares cards without a digit the decoding and the parsing.
        if (!digits)
            return;
        for (qint64 n : TableNumbers(card.get(Campo::Causale)))
            found.insert(n);
    });
    for (qint64 n : found)
        names << QString::number(n);
    return names;
}
