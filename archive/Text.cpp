#include "archive/Text.h"

QString Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin).toString();
}

QString Trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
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
