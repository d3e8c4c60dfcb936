#pragma once
#include <QRegularExpression>

// A regular expression compiled once per thread and per place of use: the readers run on workers,
// and matching one shared expression from several threads is not documented as safe.
namespace InboxPatterns {
inline const QRegularExpression& compiled(QRegularExpression& re, const char* pattern) {
    if (re.pattern().isEmpty()) {
        re.setPattern(QString::fromUtf8(pattern));
        re.setPatternOptions(QRegularExpression::UseUnicodePropertiesOption);
        if (!re.isValid())
            qFatal("inbox pattern: %s at %lld: %s", qPrintable(re.errorString()), qlonglong(re.patternErrorOffset()), pattern);
    }
    return re;
}
} // namespace InboxPatterns

#define INBOX_RX(pattern)                                                                                              \
    ([]() -> const QRegularExpression& {                                                                               \
        thread_local QRegularExpression re;                                                                            \
        return InboxPatterns::compiled(re, pattern);                                                                   \
    }())
