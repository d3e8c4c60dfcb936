#include "archive/Text.h"

#include <utility>

namespace {
// The bounds of text without its leading and trailing characters of code 32 or less.
std::pair<qsizetype, qsizetype> trimmedBounds(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return {begin, end};
}
} // namespace

QString Trimmed(QStringView text) {
    const auto [begin, end] = trimmedBounds(text);
    return text.mid(begin, end - begin).toString();
}

// A text with nothing to trim is handed back shared, not copied.
QString Trimmed(const QString& text) {
    const auto [begin, end] = trimmedBounds(text);
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

QString LeftOf(QStringView text, quint16 n) { return text.left(n).toString(); }

QString MidOf(QStringView text, quint16 from, quint16 count) {
    if (from == 0)
        from = 1; // a position before the first character starts at the first one
    if (count == 0 || from > text.size())
        return {};
    return text.mid(from - 1, count).toString();
}

QString Padded(QStringView text, int width) {
    QString out = Trimmed(text);
    out.append(QString(width, QLatin1Char(' ')));
    out.truncate(width);
    return out;
}
