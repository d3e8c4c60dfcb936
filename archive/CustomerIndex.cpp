/*
 * Keeps a booking count and the latest texts for each customer name, so that lookups need no scan.
 * build feeds each scanned card to update, which also takes later changes: it detaches the
 * position from its former customer through m_owner, then finds or creates the entry for the new
 * name and merges the card in by rank. Entries are marked dead rather than erased, because m_owner
 * refers to them by index. find goes through the hash, while startingWith walks the live entries.
 */
#include "archive/CustomerIndex.h"

#include "archive/Archivio.h"
#include "archive/CustomerKey.h"
#include "archive/RawField.h"
#include "archive/Windows1252.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// The value of exactly n digits at from, or -1.
int digitsAt(QByteArrayView v, qsizetype from, qsizetype n) {
    if (from + n > v.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        if (v[i] < '0' || v[i] > '9')
            return -1;
        value = value * 10 + (v[i] - '0');
    }
    return value;
}

// Where a word of a name starts: after a blank, an apostrophe, a hyphen or other punctuation.
bool startsWord(QByteArrayView match, qsizetype at) {
    if (at == 0)
        return true;
    const auto b = static_cast<unsigned char>(match[at - 1]);
    if (b == 0x91 || b == 0x92) // typographic apostrophes
        return true;
    // Other bytes from 0x80 up count as part of a word, so no word starts after them.
    return b < 0x80 && !((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'));
}

// Both texts must be folded the same way, since bytes are compared. "ros" is found in "de rossi"
// after the blank but not in "grossi". An empty typed text would match everything; startingWith
// turns it away first.
bool startsAWord(QByteArrayView match, QByteArrayView typed) {
    for (qsizetype at = 0; at + typed.size() <= match.size(); ++at)
        if (startsWord(match, at) && std::memcmp(match.data() + at, typed.data(), size_t(typed.size())) == 0)
            return true;
    return false;
}

// QDate::isValid without the calendar machinery: it runs once a card on every build.
bool isDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table, and the -1 that digitsAt gives for
    // unreadable digits fails here too.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    // 2000 is a leap year, 1900 is not; the table allows 29 days so that only this test decides.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

// Thrown by the scan's handler to leave the scan early, and caught in build.
struct Cancelled {};

} // namespace

template <int Capacity> QString CustomerIndex::Source<Capacity>::text() const {
    return Cp1252::decode(bytes, length);
}

// Copies the bytes, cut to Capacity, so the source outlives the card, which during a scan lasts
// for one call only.
template <int Capacity> void CustomerIndex::Source<Capacity>::take(QByteArrayView value, Rank from) {
    rank = from;
    length = quint8(std::min<qsizetype>(value.size(), Capacity));
    if (length > 0)
        std::memcpy(bytes, value.data(), length);
}

// The digits are packed so that comparing numbers compares times: 05/08/2024 at 14:30 gives
// 202408051430. An unreadable hour or minute counts as 0, and an unreadable date leaves -1, below
// any dated card.
CustomerIndex::Rank CustomerIndex::rankOf(const TScheda& card, int position) {
    Rank rank;
    rank.position = position;
    const QByteArrayView date = TrimmedRaw(card, Campo::Data);
    const int day = digitsAt(date, 0, 2), month = digitsAt(date, 3, 2), year = digitsAt(date, 6, 4);
    if (date.size() == 10 && isDate(year, month, day)) {
        const int hour = digitsAt(TrimmedRaw(card, Campo::OreApp), 0, 2);
        const int minute = digitsAt(TrimmedRaw(card, Campo::MinutiApp), 0, 2);
        rank.when = ((qint64(year) * 100 + month) * 100 + day) * 10000 + std::max(hour, 0) * 100 + std::max(minute, 0);
    }
    return rank;
}

std::optional<CustomerIndex> CustomerIndex::build(const QString& folder, const std::atomic<bool>* cancel) {
    CustomerIndex index;
    // Checked first because the scan opens the archive, and opening creates a missing file.
    if (!QFileInfo::exists(Archivio::pathIn(folder)))
        return index;
    index.m_owner.reserve(size_t(QFileInfo(Archivio::pathIn(folder)).size() / TScheda::Size));
    try {
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            // Relaxed order is enough, as the flag carries no other data with it. The partly
            // filled index is discarded.
            if (cancel && cancel->load(std::memory_order_relaxed))
                throw Cancelled{};
            index.update(position, card);
        });
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    return index;
}

// The lookup wraps the caller's bytes without copying; a new entry takes its own copy, because
// update passes a view of a buffer on its stack.
quint32 CustomerIndex::entryFor(QByteArrayView key) {
    if (auto it = m_byKey.constFind(QByteArray::fromRawData(key.data(), key.size())); it != m_byKey.cend())
        return *it;
    const auto id = quint32(m_entries.size());
    Entry& e = m_entries.emplace_back();
    e.key = key.toByteArray();
    e.match = CustomerKey::forMatching(key);
    m_byKey.insert(e.key, id);
    return id;
}

// Removing the key and clearing alive go together: find relies on the first, startingWith and
// update on the second.
void CustomerIndex::drop(quint32 id) {
    Entry& e = m_entries[id];
    m_byKey.remove(e.key);
    e.alive = false;
}

// An unfilled source has rank {-1, 0}, so even an undated card at position 1 replaces it. Name and
// date are taken together; an empty telephone or e-mail is skipped, which keeps the one from an
// older card.
void CustomerIndex::add(Entry& e, const TScheda& card, Rank rank) {
    ++e.bookings;
    // A card rewritten in place gives its texts again, whatever its arrival now says.
    auto newer = [&](const Rank& held) { return rank >= held || held.position == rank.position; };
    if (newer(e.name.rank)) {
        e.name.take(TrimmedRaw(card, Campo::Contatto), rank);
        e.date.take(TrimmedRaw(card, Campo::Data), rank);
    }
    const QByteArrayView tel = TrimmedRaw(card, Campo::Tel);
    if (!tel.isEmpty() && newer(e.telephone.rank))
        e.telephone.take(tel, rank);
    const QByteArrayView email = TrimmedRaw(card, Campo::Email);
    if (!email.isEmpty() && newer(e.email.rank))
        e.email.take(email, rank);
}

void CustomerIndex::update(int position, const TScheda& card) {
    if (position < 1)
        return;
    const auto at = size_t(position - 1);
    // Positions skipped by the growth are marked as having no known customer.
    if (at >= m_owner.size())
        m_owner.resize(at + 1, kNone);
    const QByteArrayView name = card.raw(Campo::Contatto);
    char buffer[64];
    const QByteArrayView key(buffer, CustomerKey::ofName(name, buffer));
    const Rank rank = rankOf(card, position);

    // The card that was here leaves its customer.
    if (const quint32 old = m_owner[at]; old != kNone && m_entries[old].alive) {
        Entry& e = m_entries[old];
        // A customer whose only card is rewritten is dropped and, if the name is the same, entered
        // afresh below, so no old text remains and no rebuild is needed.
        if (--e.bookings == 0) {
            drop(old);
        } else {
            // A text this card gave, which the new card cannot give again, is now held by one of
            // the customer's other cards, and which one only a scan can tell.
            const bool same = QByteArrayView(e.key) == key;
            // Only texts that came from this position can be lost. If the card at 7 gave the
            // telephone and now has none, or its arrival moves from 10 to 5 August, another card
            // may hold the latest one.
            auto lost = [&](const Rank& held, bool givesAgain) {
                return held.position == position && !(same && givesAgain && rank >= held);
            };
            if (lost(e.name.rank, true) || lost(e.telephone.rank, !TrimmedRaw(card, Campo::Tel).isEmpty()) ||
                lost(e.email.rank, !TrimmedRaw(card, Campo::Email).isEmpty()))
                m_needsRebuild = true;
        }
    }
    // Cleared before the return below, so a card without a name belongs to nobody.
    m_owner[at] = kNone;
    if (key.isEmpty())
        return;
    const quint32 id = entryFor(key);
    add(m_entries[id], card, rank);
    m_owner[at] = id;
}

// m_owner keeps the dead index; update sees that it is not alive and leaves its count alone. A
// later card under the name starts a new entry at one booking.
void CustomerIndex::forget(QStringView name) {
    if (auto it = m_byKey.constFind(CustomerKey::ofName(name)); it != m_byKey.cend())
        drop(*it);
}

CustomerInfo CustomerIndex::infoOf(const Entry& e) {
    return {e.name.text(), e.bookings, e.date.text(), e.telephone.text(), e.email.text()};
}

QList<CustomerInfo> CustomerIndex::startingWith(QStringView typed, int limit) const {
    const QByteArray prefix = CustomerKey::forMatching(typed);
    if (prefix.isEmpty() || limit <= 0)
        return {};
    std::vector<const Entry*> found;
    for (const Entry& e : m_entries)
        if (e.alive && startsAWord(e.match, prefix))
            found.push_back(&e);
    const auto shown = std::min<size_t>(found.size(), size_t(limit));
    // Only the part shown is put in order: with 40 matches and a limit of 10, the other 30 stay
    // unsorted.
    std::partial_sort(found.begin(), found.begin() + qsizetype(shown), found.end(),
                      [](const Entry* a, const Entry* b) { return a->name.rank > b->name.rank; });
    QList<CustomerInfo> out;
    for (size_t i = 0; i < shown; ++i)
        out << infoOf(*found[i]);
    return out;
}

std::optional<CustomerInfo> CustomerIndex::find(QStringView name) const {
    const auto it = m_byKey.constFind(CustomerKey::ofName(name));
    if (it == m_byKey.cend())
        return std::nullopt;
    return infoOf(m_entries[*it]);
}
