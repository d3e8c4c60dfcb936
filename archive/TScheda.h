#pragma once
#include <QByteArrayView>
#include <QString>

#include <array>

// The sixteen fields of a reservation card, in record order.
enum class Campo : int {
    Data,
    OreApp,
    MinutiApp,
    Ora,
    Avviso,
    Tipologia,
    Causale,
    Dettagli,
    Contatto,
    Tel,
    Cel,
    Email,
    Luogo,
    Importo,
    Note,
    Ottemperata,
};
constexpr int CampoCount = 16;

struct FieldLayout {
    int offset;   // of the length byte, from the start of the record
    int capacity; // characters (bytes) after the length byte
};

// The packed record: each field is a length byte followed by exactly `capacity` bytes.
constexpr std::array<FieldLayout, CampoCount> kFieldLayout = {{
    {0, 10},
    {11, 2},
    {14, 2},
    {17, 5},
    {23, 3},
    {27, 50},
    {78, 250},
    {329, 250},
    {580, 50},
    {631, 30},
    {662, 30},
    {693, 50},
    {744, 250},
    {995, 15},
    {1011, 250},
    {1262, 2},
}};

// One reservation card exactly as it lies in the archive: 1265 bytes, Windows-1252 text.
class TScheda {
public:
    static constexpr int Size = 1265;

    TScheda() { m_bytes.fill(0); }

    // The field's text: min(L, capacity) bytes decoded, not trimmed.
    QString get(Campo field) const;
    // Stores the text trimmed, in Windows-1252 ("?" for what it cannot hold), cut to the capacity.
    void set(Campo field, QStringView text);
    // The field's stored bytes (min(L, capacity) of them), for fast byte-level tests.
    QByteArrayView raw(Campo field) const {
        const FieldLayout& f = kFieldLayout[static_cast<int>(field)];
        const int length = static_cast<unsigned char>(m_bytes[f.offset]);
        return QByteArrayView(m_bytes.data() + f.offset + 1, length < f.capacity ? length : f.capacity);
    }

    const char* bytes() const { return m_bytes.data(); }
    char* bytes() { return m_bytes.data(); }
    static TScheda fromBytes(const char* record);

    friend bool operator==(const TScheda&, const TScheda&) = default;
    // Every field holds the same bytes; what lies past a field's text carries nothing and may differ.
    bool sameFields(const TScheda& other) const {
        for (int i = 0; i < CampoCount; ++i)
            if (raw(Campo(i)) != other.raw(Campo(i)))
                return false;
        return true;
    }

private:
    std::array<char, Size> m_bytes;
};

static_assert(kFieldLayout[CampoCount - 1].offset + kFieldLayout[CampoCount - 1].capacity + 1 == TScheda::Size);
