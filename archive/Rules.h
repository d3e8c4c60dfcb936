#pragma once
#include "archive/TScheda.h"

#include <QDate>
#include <QString>

// The chronological code yyyymmddHHMM of a card; never stored.
QString Codice(const TScheda& card);

// The fixed-column one-line text of a card that every list shows and prints, and by which a chosen
// line is traced back to its record.
QString SummaryLine(const TScheda& card);

// The same line as Windows-1252 bytes, one byte a character, built on the stack: what the lists
// keep (SummaryLine decodes exactly these).
class SummaryLineBytes {
public:
    explicit SummaryLineBytes(const TScheda& card);
    QByteArrayView bytes() const { return {m_bytes, m_size}; }

private:
    friend class LineWriter;
    char m_bytes[192]; // the longest line has 178 bytes (a 12-byte code and a full 30-byte Cel)
    qsizetype m_size = 0;
};

// The selection rules. A card whose date or notice cannot be converted passes neither the
// imminent nor the expired rule; it never stops a scan.
namespace Rules {
bool imminent(const TScheda& card, QDate today);
bool pending(const TScheda& card);
bool expired(const TScheda& card, QDate today);
bool fulfilled(const TScheda& card);
bool day(const TScheda& card, QDate chosen);
bool month(const TScheda& card, QDate chosen);

// The day and month rules with the chosen date written out once, in the formats of that moment,
// for a scan that tests many cards: day(card, chosen) is Day(chosen)(card).
class Day {
public:
    explicit Day(QDate chosen);
    bool operator()(const TScheda& card) const;

private:
    QByteArray m_date; // the chosen date's text, as the archive would store it
    bool m_storable;   // false when no stored text can ever equal it
};

class Month {
public:
    explicit Month(QDate chosen);
    bool operator()(const TScheda& card) const;

private:
    QByteArray m_month, m_year;
    bool m_storable;
};
} // namespace Rules
