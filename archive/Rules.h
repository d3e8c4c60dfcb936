#pragma once
#include "archive/TScheda.h"

#include <QDate>
#include <QString>

// The chronological code yyyymmddHHMM of a card; never stored.
QString Codice(const TScheda& card);

// The fixed-column one-line text of a card that every list shows and prints, and by which a chosen
// line is traced back to its record.
QString SummaryLine(const TScheda& card);

// The selection rules. A card whose date or notice cannot be converted passes neither the
// imminent nor the expired rule; it never stops a scan.
namespace Rules {
bool imminent(const TScheda& card, QDate today);
bool pending(const TScheda& card);
bool expired(const TScheda& card, QDate today);
bool fulfilled(const TScheda& card);
bool day(const TScheda& card, QDate chosen);
bool month(const TScheda& card, QDate chosen);
} // namespace Rules
