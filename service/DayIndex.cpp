/*
 * Keeps, for each day, the ascending positions of its cards, and reads those cards back from the
 * archive on request. Two structures must agree: one gives the day of each position, the other the
 * positions of each day. build() fills both in one scan, and update() moves a single position
 * between days, using the first to find the list it has to leave. cardsOn() uses neither, only the
 * positions it is handed.
 */
#include "service/DayIndex.h"

#include "archive/Archivio.h"
#include "service/DayFigures.h"
#include "system/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

#include <cerrno>

namespace {
// Thrown from the scan's callback to leave the scan early; build() catches it and returns nothing,
// which sets a cancelled build apart from the empty index of a missing archive.
struct Cancelled {};

qint32 keyOfDate(QDate date) {
    if (!date.isValid())
        return INT32_MIN + 1;
    const qint64 day = date.toJulianDay();
    // Julian days are narrowed to 32 bits. A day that would not fit, or would collide with the two
    // reserved values, shares the key of unreadable dates, which must stay equal to kUnreadable.
    return day > INT32_MIN + 1 && day <= INT32_MAX ? qint32(day) : INT32_MIN + 1;
}
} // namespace

qint32 DayIndex::keyOf(const TScheda& card) {
    const auto date = DayOfCard(card);
    return date ? keyOfDate(*date) : kUnreadable;
}

std::optional<DayIndex> DayIndex::build(const QString& folder, const std::atomic<bool>* cancel) {
    DayIndex index;
    const QFileInfo file(Archivio::pathIn(folder));
    if (!file.exists())
        return index;
    index.m_dayOf.reserve(size_t(file.size() / TScheda::Size));
    try {
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            // Relaxed order is enough because the flag stands alone: no other data is read on the
            // strength of it.
            if (cancel && cancel->load(std::memory_order_relaxed))
                throw Cancelled{};
            // Positions come in ascending order: each lands at the end of its day's list.
            const qint32 key = keyOf(card);
            // The day lands at index position - 1 only if the scan delivers positions from 1
            // without gaps.
            index.m_dayOf.push_back(key);
            index.m_positions[key].push_back(position);
        });
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    // A day's list grows by doubling: what it will not use is given back.
    for (auto& [day, positions] : index.m_positions)
        positions.shrink_to_fit();
    return index;
}

void DayIndex::update(int position, const TScheda& card) {
    if (position < 1)
        return;
    const auto at = size_t(position - 1);
    // Positions skipped over are marked as unseen: with 10 records known, a save at 12 leaves 11
    // as kNoCard and in no list.
    if (at >= m_dayOf.size())
        m_dayOf.resize(at + 1, kNoCard);
    const qint32 key = keyOf(card);
    const qint32 old = m_dayOf[at];
    // The index holds no card contents, so a card rewritten on the same day changes nothing here.
    if (old == key)
        return;
    if (old != kNoCard) {
        if (auto it = m_positions.find(old); it != m_positions.end()) {
            std::vector<int>& list = it->second;
            if (auto p = std::lower_bound(list.begin(), list.end(), position); p != list.end() && *p == position)
                list.erase(p);
            // Empty lists are removed because dayCount() counts lists, not cards.
            if (list.empty())
                m_positions.erase(it);
        }
    }
    // The list is looked up only after the old one is dealt with, and the binary search keeps it
    // ascending even when an old card moves in among later ones.
    std::vector<int>& list = m_positions[key];
    list.insert(std::lower_bound(list.begin(), list.end(), position), position);
    m_dayOf[at] = key;
}

std::vector<int> DayIndex::positionsOn(QDate date) const {
    const auto it = m_positions.find(keyOfDate(date));
    return it == m_positions.end() ? std::vector<int>() : it->second;
}

int DayIndex::dayCount() const {
    return int(m_positions.size()) - int(m_positions.count(kUnreadable));
}

// An estimate: the size of the map's nodes is assumed, not measured.
size_t DayIndex::heldBytes() const {
    size_t bytes = m_dayOf.capacity() * sizeof(qint32) + m_positions.bucket_count() * sizeof(void*);
    for (const auto& [day, positions] : m_positions) // each day's node: its key, its list and a link
        bytes += positions.capacity() * sizeof(int) + sizeof(day) + sizeof(positions) + 2 * sizeof(void*);
    return bytes;
}

std::vector<DayCard> DayIndex::cardsOn(const QString& folder, const std::vector<int>& positions) {
    std::vector<DayCard> cards;
    const QString path = Archivio::pathIn(folder);
    if (positions.empty() || !QFileInfo::exists(path))
        return cards;
    const int fd = Sys::openRegular(path, Sys::ReadOnly);
    if (fd < 0)
        throw ArchiveError(QStringLiteral("Impossibile aprire %1: %2")
                               .arg(QDir::toNativeSeparators(path), Sys::systemReason(errno)));
    const auto closing = qScopeGuard([fd] { Sys::close(fd); });
    cards.reserve(positions.size());
    for (const int position : positions) {
        if (position < 1)
            continue;
        DayCard read{position, {}};
        // Widened before multiplying, so offsets in a large archive do not overflow an int;
        // position 1 starts at offset 0.
        const qint64 offset = qint64(position - 1) * TScheda::Size;
        qint64 have = 0;
        // A read may return fewer bytes than asked, so the loop goes on from what it has until the
        // record is whole or the file ends.
        while (have < TScheda::Size) {
            const qint64 n = Sys::readAt(fd, read.card.bytes() + have, TScheda::Size - have, offset + have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw ArchiveError(QStringLiteral("Impossibile leggere %1: %2")
                                       .arg(QDir::toNativeSeparators(path), Sys::systemReason(errno)));
            if (n == 0)
                break;
            have += n;
        }
        if (have == TScheda::Size) // a record the file no longer holds whole is not read
            cards.push_back(std::move(read));
    }
    return cards;
}
