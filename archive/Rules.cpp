#include "archive/Rules.h"

#include "archive/Formats.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"

#include <QVarLengthArray>

#include <cstring>
#include <optional>

// The lists build one line per card, often hundreds of thousands at a time, and the rules run on
// every card of every scan: both work on the stored bytes, one byte being one character. Trimming
// bytes and trimming decoded text agree, since the bytes up to 32 are the same characters in
// Windows-1252.
namespace {

QByteArrayView trimmedRaw(const TScheda& card, Campo field) {
    return TrimmedBytes(card.raw(field));
}

// "No" is 4E 6F and "Sì" is 53 EC in Windows-1252.
bool flagIsNo(const TScheda& card) {
    return trimmedRaw(card, Campo::Ottemperata) == QByteArrayView("No", 2);
}
bool flagIsYes(const TScheda& card) {
    return trimmedRaw(card, Campo::Ottemperata) == QByteArrayView("S\xEC", 2);
}

QByteArrayView midOf(QByteArrayView v, qsizetype from, qsizetype count) {
    if (from > v.size())
        return {};
    return v.sliced(from - 1, qMin(count, v.size() - from + 1));
}

// The code's bytes: year, month and day cut from the trimmed date, then hour and minutes.
QVarLengthArray<char, 32> codiceBytes(const TScheda& card) {
    const QByteArrayView data = trimmedRaw(card, Campo::Data);
    QVarLengthArray<char, 32> code;
    for (QByteArrayView piece : {midOf(data, 7, 4), midOf(data, 4, 2), midOf(data, 1, 2),
                                 trimmedRaw(card, Campo::OreApp), trimmedRaw(card, Campo::MinutiApp)})
        code.append(piece.data(), piece.size());
    return code;
}

// The bytes a stored text would need to read back as this text, or nothing when no stored text can.
std::optional<QByteArray> storable(QStringView text) {
    QByteArray bytes = Cp1252::encode(text);
    if (Cp1252::decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace

// Builds a line's bytes into the buffer of a SummaryLineBytes.
class LineWriter {
public:
    explicit LineWriter(SummaryLineBytes& line) : m_bytes(line.m_bytes), m_size(line.m_size) {}

    void text(QLatin1StringView s) { put(s.data(), s.size()); }
    void field(QByteArrayView bytes) { put(bytes.data(), bytes.size()); }
    // The text followed by blanks, cut to exactly width characters.
    void padded(QByteArrayView bytes, int width) {
        const qsizetype n = qMin<qsizetype>(bytes.size(), width);
        put(bytes.data(), n);
        std::memset(m_bytes + m_size, ' ', size_t(width - n));
        m_size += width - n;
    }
    // The code's pieces one after another, then trimmed as a whole.
    void code(std::initializer_list<QByteArrayView> pieces) {
        const qsizetype start = m_size;
        for (QByteArrayView piece : pieces)
            field(piece);
        const QByteArrayView whole = TrimmedBytes(QByteArrayView(m_bytes + start, m_size - start));
        if (whole.size() != m_size - start) {
            std::memmove(m_bytes + start, whole.data(), size_t(whole.size()));
            m_size = start + whole.size();
        }
    }
    // A telephone number is never shown cut short, which would be a wrong number: one too long for
    // the width loses its blanks, and one still too long ends in "…" where it is cut.
    void telephone(QByteArrayView bytes, int width) {
        if (bytes.size() <= width) {
            padded(bytes, width);
            return;
        }
        QVarLengthArray<char, 32> packed;
        for (char c : bytes)
            if (static_cast<unsigned char>(c) > 32)
                packed.append(c);
        if (packed.size() > width) {
            packed.resize(width - 1);
            packed.append('\x85'); // "…" in Windows-1252
        }
        padded(QByteArrayView(packed.data(), packed.size()), width);
    }

private:
    void put(const char* data, qsizetype n) {
        if (n <= 0)
            return; // an empty field's bytes may be no pointer at all
        std::memcpy(m_bytes + m_size, data, size_t(n));
        m_size += n;
    }

    char* m_bytes;
    qsizetype& m_size;
};

QString Codice(const TScheda& card) {
    const auto code = codiceBytes(card);
    return Cp1252::decode(code.data(), code.size());
}

QString SummaryLine(const TScheda& card) {
    return Cp1252::decode(SummaryLineBytes(card).bytes());
}

SummaryLineBytes::SummaryLineBytes(const TScheda& card) {
    static constexpr QLatin1StringView kCod("Cod. "), kData("  Data: "), kOra("  Ora: "), kGap("  "),
        kCliente("  Cliente: "), kTel("  Tel. "), kPersone("  Persone: ");
    const QByteArrayView data = trimmedRaw(card, Campo::Data);
    LineWriter w(*this);
    w.text(kCod);
    w.code({midOf(data, 7, 4), midOf(data, 4, 2), midOf(data, 1, 2), trimmedRaw(card, Campo::OreApp),
            trimmedRaw(card, Campo::MinutiApp)});
    w.text(kData);
    w.padded(data, 10);
    w.text(kOra);
    w.padded(trimmedRaw(card, Campo::Ora), 5);
    w.text(kGap);
    w.padded(trimmedRaw(card, Campo::Tipologia), 25);
    w.text(kCliente);
    w.padded(trimmedRaw(card, Campo::Contatto), 30);
    w.text(kTel);
    w.telephone(trimmedRaw(card, Campo::Tel), 15);
    w.text(kPersone);
    w.field(trimmedRaw(card, Campo::Cel));
}

namespace Rules {

// The flag is looked at first: most cards of a long archive are fulfilled, and a card whose date
// cannot be converted fails the date rules anyway, so the order changes no result.
bool imminent(const TScheda& card, QDate today) {
    if (!flagIsNo(card))
        return false;
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    if (!date)
        return false;
    const auto notice = Formats::StrToInt(card.get(Campo::Avviso));
    if (!notice)
        return false;
    return date->toJulianDay() - *notice <= today.toJulianDay();
}

bool pending(const TScheda& card) {
    return flagIsNo(card);
}

bool expired(const TScheda& card, QDate today) {
    if (!flagIsNo(card))
        return false;
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    return date && today > *date;
}

bool fulfilled(const TScheda& card) {
    return flagIsYes(card);
}

bool day(const TScheda& card, QDate chosen) {
    return Day(chosen)(card);
}

bool month(const TScheda& card, QDate chosen) {
    return Month(chosen)(card);
}

// The trimmed date compared with the trimmed text of the chosen date. One stored byte is one
// character and decoding keeps bytes apart, so comparing the bytes is comparing the texts.
Day::Day(QDate chosen) {
    const auto bytes = storable(Trimmed(Formats::DateToStr(chosen)));
    m_storable = bytes.has_value();
    m_date = bytes.value_or(QByteArray());
}

bool Day::operator()(const TScheda& card) const {
    return m_storable && trimmedRaw(card, Campo::Data) == QByteArrayView(m_date);
}

// The month and year cut by character positions from the trimmed date, against the same pieces of
// the chosen date's text, each trimmed.
Month::Month(QDate chosen) {
    const QString d = Formats::DateToStr(chosen);
    const auto month = storable(Trimmed(MidOf(d, 4, 2)));
    const auto year = storable(Trimmed(MidOf(d, 7, 4)));
    m_storable = month && year;
    m_month = month.value_or(QByteArray());
    m_year = year.value_or(QByteArray());
}

bool Month::operator()(const TScheda& card) const {
    if (!m_storable)
        return false;
    const QByteArrayView data = trimmedRaw(card, Campo::Data);
    return midOf(data, 4, 2) == QByteArrayView(m_month) && midOf(data, 7, 4) == QByteArrayView(m_year);
}

} // namespace Rules
