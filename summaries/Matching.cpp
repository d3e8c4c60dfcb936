// The text tests of find-next and of the search.
#include "summaries/Matching.h"

namespace Matching {

namespace {
inline char16_t lowered(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}
} // namespace

QString lowerAZ(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const char16_t* t = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        o[i] = lowered(t[i]);
    return out;
}

bool containsLowered(QStringView text, QStringView needle) {
    const qsizetype n = needle.size();
    if (n == 0 || n > text.size())
        return false;
    const char16_t* t = text.utf16();
    const char16_t* s = needle.utf16();
    // Lines are short (a few hundred characters at most): a plain scan, folding as it goes.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < n && lowered(t[at + i]) == s[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

} // namespace Matching
