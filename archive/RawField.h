#pragma once
#include "archive/TScheda.h"

// A stored field's bytes without the blanks around them: what a reader uses, with nothing decoded,
// for scans that look at one or two fields of every card.
inline QByteArrayView TrimmedRaw(const TScheda& card, Campo field) {
    QByteArrayView v = card.raw(field);
    while (!v.isEmpty() && static_cast<unsigned char>(v.front()) <= 32)
        v = v.sliced(1);
    while (!v.isEmpty() && static_cast<unsigned char>(v.back()) <= 32)
        v.chop(1);
    return v;
}
