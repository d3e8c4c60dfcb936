#include "archive/TScheda.h"

#include "archive/Text.h"
#include "archive/Windows1252.h"

#include <algorithm>
#include <cstring>

namespace {
const FieldLayout& layoutOf(Campo field) { return kFieldLayout[static_cast<int>(field)]; }
} // namespace

QString TScheda::get(Campo field) const { return Cp1252::decode(raw(field)); }

void TScheda::set(Campo field, QStringView text) {
    const FieldLayout& f = layoutOf(field);
    QByteArray encoded = Cp1252::encode(Trimmed(text));
    int length = std::min<int>(encoded.size(), f.capacity);
    m_bytes[f.offset] = static_cast<char>(length);
    std::memcpy(m_bytes.data() + f.offset + 1, encoded.constData(), length);
    // The bytes past the text carry no meaning; zero them so a record never leaks an older text.
    std::memset(m_bytes.data() + f.offset + 1 + length, 0, f.capacity - length);
}

TScheda TScheda::fromBytes(const char* record) {
    TScheda card;
    std::memcpy(card.m_bytes.data(), record, Size);
    return card;
}
