#pragma once
#include "archive/TScheda.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <optional>
#include <unordered_map>
#include <vector>

// A card read back from the archive, with its 1-based position.
struct DayCard {
    int position = 0;
    TScheda card;
};

// The cards of each arrival date: the positions only, so that a day's cards are read in a few
// hundred bytes instead of a scan of the whole archive. Built by one scan, then kept up to date
// card by card. A card is placed on its day as the calendar and the day sheet read dates
// (DayOfCard); a card whose date cannot be read lies under the invalid date.
//
// Memory: four bytes a card for the day each position holds, four for the position in its day's
// list, and a list per day (about 10 MB for a million cards).
class DayIndex {
public:
    // One scan of the archive in folder (throws ArchiveError). A missing archive gives an empty
    // index and is not created. When cancel becomes true the scan stops and nothing is returned.
    static std::optional<DayIndex> build(const QString& folder, const std::atomic<bool>* cancel = nullptr);

    // The card now at this 1-based position: a new one, or one rewritten in place (it leaves the
    // day it was on for the day it names now).
    void update(int position, const TScheda& card);

    // The positions of the cards of a date, ascending; an invalid date gives the cards whose date
    // cannot be read.
    std::vector<int> positionsOn(QDate date) const;
    // The records the index knows of (the highest position seen).
    int records() const { return int(m_dayOf.size()); }
    // The days that hold at least one card (the invalid date not counted).
    int dayCount() const;

    // The records at these positions, read from the archive in folder in one opening (throws
    // ArchiveError). A position past the end of the file (cut short since) is left out, and so is
    // the whole list when there is no archive.
    static std::vector<DayCard> cardsOn(const QString& folder, const std::vector<int>& positions);

private:
    // Days are kept as Julian day numbers; these two never are one.
    static constexpr qint32 kNoCard = INT32_MIN;         // a position the index has not seen
    static constexpr qint32 kUnreadable = INT32_MIN + 1; // a card whose date cannot be read
    static qint32 keyOf(const TScheda& card);
    void take(int position, const TScheda& card);

    std::vector<qint32> m_dayOf;                              // by position - 1
    std::unordered_map<qint32, std::vector<int>> m_positions; // by day, ascending
};
