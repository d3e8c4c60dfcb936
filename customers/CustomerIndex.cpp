#include "customers/CustomerIndex.h"

#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "archive/Windows1252.h"
#include "customers/CustomerKey.h"
#include "customers/PersonalData.h"
#include "system/Memory.h"

#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Where a word of a name starts: after a blank, an apostrophe, a hyphen or other punctuation.
bool startsWord(QByteArrayView match, qsizetype at) {
    if (at == 0)
        return true;
    const auto b = static_cast<unsigned char>(match[at - 1]);
    if (b == 0x91 || b == 0x92) // typographic apostrophes
        return true;
    return b < 0x80 && !((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'));
}

bool startsAWord(QByteArrayView match, QByteArrayView typed) {
    for (qsizetype at = 0; at + typed.size() <= match.size(); ++at)
        if (startsWord(match, at) && std::memcmp(match.data() + at, typed.data(), size_t(typed.size())) == 0)
            return true;
    return false;
}

// QDate::isValid without the calendar machinery: it runs once a card on every build.
bool isDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

struct Cancelled {};

} // namespace

// A large index is written all over (a look-up lands anywhere in the table), and small pages would
// cost a fault and an address-cache miss nearly every time. Mapped on its own, the memory goes back
// to the system the moment it is released, so a table left behind by a growth is not held on to.
void* CustomerIndex::obtain(size_t bytes) {
    if (bytes < Sys::LargePage) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    void* mapped = Sys::mapLarge(bytes);
    if (!mapped)
        throw std::bad_alloc();
    return mapped;
}

void CustomerIndex::release(void* p, size_t bytes) noexcept {
    if (!p)
        return;
    if (bytes < Sys::LargePage)
        std::free(p);
    else
        Sys::unmapLarge(p, bytes);
}

template <typename T, int FirstBits> void CustomerIndex::Pieces<T, FirstBits>::make(quint64 end) {
    // The pieces made so far hold kFirst * (2^count - 1) elements.
    while (m_made < end) {
        if (size_t(m_count) == m_pieces.size())
            throw std::bad_alloc();
        const size_t bytes = (size_t(kFirst) << m_count) * sizeof(T);
        m_pieces[size_t(m_count)] = std::unique_ptr<T[], Free>(static_cast<T*>(obtain(bytes)), Free(bytes));
        ++m_count;
        m_made = kFirst * ((quint64(1) << m_count) - 1);
    }
}

template class CustomerIndex::Pieces<CustomerIndex::Entry, 12>;
template class CustomerIndex::Pieces<char, 16>;

namespace {
constexpr int kFirstYear = 1900, kLastYear = 9900; // the minutes from 1900 to 9900 fit 32 bits

QString dateText(quint32 when) {
    if (when == 0)
        return {};
    const quint32 days = (when - 1) / 1440;
    return QStringLiteral("%1/%2/%3")
        .arg(days % 372 % 31 + 1, 2, 10, QLatin1Char('0'))
        .arg(days % 372 / 31 + 1, 2, 10, QLatin1Char('0'))
        .arg(days / 372 + kFirstYear);
}

quint64 load64(const char* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}
quint32 load32(const char* p) {
    quint32 w;
    std::memcpy(&w, p, 4);
    return w;
}
quint64 mix(quint64 h, quint64 w) {
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

// A key's hash: its bytes eight at a time, multiplied and shifted in; the last word may overlap
// the one before, and a key shorter than eight bytes is read in two overlapping halves. The index
// is never stored, so the hash only has to agree with itself.
quint32 hashOf(QByteArrayView key) {
    const char* p = key.data();
    const auto n = size_t(key.size());
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 < n; i += 8)
            h = mix(h, load64(p + i));
        h = mix(h, load64(p + n - 8));
    } else if (n >= 4) {
        h = mix(h, load32(p) | quint64(load32(p + n - 4)) << 32);
    } else if (n > 0) {
        h = mix(h, quint64(quint8(p[0])) | quint64(quint8(p[n / 2])) << 8 | quint64(quint8(p[n - 1])) << 16);
    }
    h ^= h >> 32;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return quint32(h);
}

// The value of the two digits at p, or -1.
int twoDigits(const char* p) {
    const unsigned tens = unsigned(p[0] - '0'), units = unsigned(p[1] - '0');
    return tens <= 9 && units <= 9 ? int(tens * 10 + units) : -1;
}

// The hour or minute field's value as the index reads it: its first two digits, else -1.
int twoDigitsOf(const TScheda& card, Campo field) {
    const QByteArrayView v = TrimmedRaw(card, field);
    return v.size() >= 2 ? twoDigits(v.data()) : -1;
}
} // namespace

CustomerIndex::Rank CustomerIndex::rankOf(const TScheda& card, int position) {
    Rank rank;
    rank.position = quint32(position);
    // The field holds at most ten bytes: trimmed, it is ten long only when nothing was trimmed,
    // and then its first and last bytes are digits or the date is not read anyway.
    const QByteArrayView date = card.raw(Campo::Data);
    if (date.size() != 10)
        return rank;
    const char* d = date.data();
    const int day = twoDigits(d), month = twoDigits(d + 3), century = twoDigits(d + 6), years = twoDigits(d + 8);
    if (century < 0 || years < 0)
        return rank;
    const int year = century * 100 + years;
    if (isDate(year, month, day) && year >= kFirstYear && year <= kLastYear) {
        const int hour = std::clamp(twoDigitsOf(card, Campo::OreApp), 0, 23);
        const int minute = std::clamp(twoDigitsOf(card, Campo::MinutiApp), 0, 59);
        // Not a count of real days, but in their order, and the date can be read back from it.
        const quint32 days = quint32(year - kFirstYear) * 372 + quint32(month - 1) * 31 + quint32(day - 1);
        rank.when = 1 + days * 1440 + quint32(hour * 60 + minute);
    }
    return rank;
}

std::optional<CustomerIndex> CustomerIndex::build(const QString& folder, const std::atomic<bool>* cancel) {
    CustomerIndex index; // holds the erases recorded until now
    if (!QFileInfo::exists(Archivio::pathIn(folder)))
        return index;
    index.m_owner.reserve(size_t(QFileInfo(Archivio::pathIn(folder)).size() / TScheda::Size));
    index.m_when.reserve(index.m_owner.capacity());
    try {
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                throw Cancelled{};
            index.take(position, card);
        });
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    // A customer erased while the scan ran may have been read before the erase reached the file.
    index.applyErased();
    return index;
}

QByteArrayView CustomerIndex::view(Text t) const {
    if (t.length == 0)
        return {};
    return QByteArrayView(&m_texts[t.at()], t.length);
}

// In place when it fits, else in a new place (the old one is left unused).
void CustomerIndex::store(Text& t, QByteArrayView value) {
    const auto length = quint8(std::min<qsizetype>(value.size(), 255));
    if (length > t.room) {
        quint64 at = m_textsEnd;
        if (!decltype(m_texts)::together(at, at + length - 1))
            at = decltype(m_texts)::nextPiece(at);
        if (at + length > 0xFFFFFFFFu) { // past what a text's place can say: the text is not kept
            t.length = 0;
            return;
        }
        m_texts.reserve(at + length);
        t.setAt(quint32(at));
        t.room = length;
        m_textsEnd = at + length;
    }
    t.length = length;
    if (length > 0)
        std::memcpy(&m_texts[t.at()], value.data(), length);
}

qsizetype CustomerIndex::keyOf(const Entry& e, char* out) const {
    return CustomerKey::ofName(view(e.name), out);
}

std::optional<quint32> CustomerIndex::lookup(QByteArrayView key, quint32 hash, QByteArrayView spelling) const {
    if (m_tableSize == 0)
        return std::nullopt;
    const size_t mask = m_tableSize - 1;
    const quint8 tag = tagOf(hash);
    char buffer[256];
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint8 t = m_tags[i];
        if (t == kEmpty)
            return std::nullopt;
        if (t != tag)
            continue;
        const quint32 id = m_ids[i];
        const Entry& e = entry(id);
        if (e.hash != hash)
            continue;
        // The same spelling as the one kept is the same customer, without folding it again.
        const QByteArrayView kept = view(e.name);
        if ((!spelling.isEmpty() && kept == spelling) || QByteArrayView(buffer, keyOf(e, buffer)) == key)
            return id;
    }
}

void CustomerIndex::makeRoom() {
    if ((m_slotsFilled + 1) * 2 <= m_tableSize)
        return;
    // A power of two, at most a third full once grown. The customers are placed anew in the order
    // of their entries, which are read straight through.
    m_tableSize = std::bit_ceil(std::max<size_t>(64, size_t(m_alive + 1) * 3));
    m_tags = std::unique_ptr<quint8[], Free>(static_cast<quint8*>(obtain(m_tableSize)), Free(m_tableSize));
    const size_t idBytes = m_tableSize * sizeof(quint32);
    m_ids = std::unique_ptr<quint32[], Free>(static_cast<quint32*>(obtain(idBytes)), Free(idBytes));
    // Mapped memory comes cleared, and a cleared tag is an empty slot.
    static_assert(kEmpty == 0);
    if (m_tableSize < Sys::LargePage)
        std::memset(m_tags.get(), kEmpty, m_tableSize);
    m_slotsFilled = 0;
    for (quint32 id = 0; id < m_entryCount; ++id)
        if (const Entry& e = entry(id); e.alive)
            insert(id, e.hash);
}

// Into the first free slot of its hash (the table has room).
void CustomerIndex::insert(quint32 id, quint32 hash) {
    const size_t mask = m_tableSize - 1;
    size_t i = hash & mask;
    while (m_tags[i] > kGone)
        i = (i + 1) & mask;
    if (m_tags[i] == kEmpty)
        ++m_slotsFilled;
    m_tags[i] = tagOf(hash);
    m_ids[i] = id;
}

quint32 CustomerIndex::create(quint32 hash) {
    makeRoom();
    const quint32 id = m_entryCount;
    m_entries.reserve(quint64(id) + 1);
    Entry* e = new (&entry(id)) Entry;
    e->hash = hash;
    ++m_entryCount;
    ++m_alive;
    insert(id, hash);
    return id;
}

void CustomerIndex::drop(quint32 id) {
    Entry& e = entry(id);
    const size_t mask = m_tableSize - 1;
    for (size_t i = e.hash & mask; m_tags[i] != kEmpty; i = (i + 1) & mask) {
        if (m_tags[i] != kGone && m_ids[i] == id) {
            m_tags[i] = kGone;
            break;
        }
    }
    e.alive = false;
    --m_alive;
}

void CustomerIndex::add(Entry& e, const TScheda& card, QByteArrayView name, Rank rank) {
    ++e.bookings;
    // A card rewritten in place gives its texts again, whatever its arrival now says.
    auto newer = [&](quint32 from) { return from == rank.position || rank >= held(from); };
    if (newer(e.named)) {
        store(e.name, name);
        e.named = rank.position;
    }
    const QByteArrayView tel = TrimmedRaw(card, Campo::Tel);
    if (!tel.isEmpty() && newer(e.telephoned)) {
        store(e.telephone, tel);
        e.telephoned = rank.position;
    }
    const QByteArrayView email = TrimmedRaw(card, Campo::Email);
    if (!email.isEmpty() && newer(e.emailed)) {
        store(e.email, email);
        e.emailed = rank.position;
    }
}

void CustomerIndex::update(int position, const TScheda& card) {
    applyErased(); // a card that names an erased customer anew starts a customer of its own
    take(position, card);
}

void CustomerIndex::take(int position, const TScheda& card) {
    if (position < 1)
        return;
    const auto at = size_t(position - 1);
    if (at >= m_owner.size()) {
        m_owner.resize(at + 1, kNone);
        m_when.resize(at + 1, 0);
    }
    char buffer[64];
    const QByteArrayView key(buffer, CustomerKey::ofName(card.raw(Campo::Contatto), buffer));
    const quint32 hash = hashOf(key);
    // The customer's slot is looked up below: its tags are on their way meanwhile.
    if (m_tableSize != 0)
        __builtin_prefetch(&m_tags[hash & (m_tableSize - 1)]);
    const Rank rank = rankOf(card, position);

    // The card that was here leaves its customer.
    if (const quint32 old = m_owner[at]; old != kNone && entry(old).alive) {
        Entry& e = entry(old);
        if (--e.bookings == 0) {
            drop(old);
        } else {
            // A text this card gave, which the new card cannot give again, is now held by one of
            // the customer's other cards, and which one only a scan can tell.
            char kept[256];
            const bool same = e.hash == hash && QByteArrayView(kept, keyOf(e, kept)) == key;
            // The arrival this record had until now is still in m_when.
            auto lost = [&](quint32 from, bool givesAgain) {
                return from == rank.position && !(same && givesAgain && rank >= held(from));
            };
            if (lost(e.named, true) || lost(e.telephoned, !TrimmedRaw(card, Campo::Tel).isEmpty()) ||
                lost(e.emailed, !TrimmedRaw(card, Campo::Email).isEmpty()))
                m_needsRebuild = true;
        }
    }
    m_owner[at] = kNone;
    m_when[at] = rank.when;
    // A card whose customer's data was erased belongs to nobody, nor does a walk-in's without a name.
    static const QByteArray erasedKey = CustomerKey::ofName(QString::fromLatin1(PersonalData::ErasedName));
    const QByteArrayView name = TrimmedRaw(card, Campo::Contatto);
    if (key.isEmpty() || key == erasedKey || name == QByteArrayView(CustomerKey::NoName))
        return;
    const quint32 id = lookup(key, hash, name).value_or(kNone);
    const quint32 owner = id != kNone ? id : create(hash);
    add(entry(owner), card, name, rank);
    m_owner[at] = owner;
}

void CustomerIndex::forget(QStringView name) {
    const QByteArray key = CustomerKey::ofName(name);
    if (const auto id = lookup(key, hashOf(key)))
        drop(*id);
}

void CustomerIndex::applyErased() {
    if (ErasedCustomers::generation() == m_erasedUpTo)
        return;
    for (const QByteArray& key : ErasedCustomers::keysAfter(m_erasedUpTo, &m_erasedUpTo))
        if (const auto id = lookup(key, hashOf(key)))
            drop(*id);
}

QList<QByteArray> CustomerIndex::erasedKeys() const {
    if (ErasedCustomers::generation() == m_erasedUpTo)
        return {};
    return ErasedCustomers::keysAfter(m_erasedUpTo);
}

bool CustomerIndex::erasedSince(const Entry& e, const QList<QByteArray>& keys) const {
    if (keys.isEmpty())
        return false;
    char buffer[256];
    const QByteArrayView key(buffer, keyOf(e, buffer));
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QByteArray& k) { return k == key; });
}

CustomerInfo CustomerIndex::infoOf(const Entry& e) const {
    return {Cp1252::decode(view(e.name)), e.bookings, dateText(held(e.named).when), Cp1252::decode(view(e.telephone)),
            Cp1252::decode(view(e.email))};
}

// The customers found, the most recently named first, at most limit of them.
QList<CustomerInfo> CustomerIndex::newestFirst(std::vector<const Entry*>& found, int limit) const {
    const auto shown = std::min<size_t>(found.size(), size_t(limit));
    std::partial_sort(found.begin(), found.begin() + qsizetype(shown), found.end(),
                      [this](const Entry* a, const Entry* b) { return held(a->named) > held(b->named); });
    QList<CustomerInfo> out;
    for (size_t i = 0; i < shown; ++i)
        out << infoOf(*found[i]);
    return out;
}

QList<CustomerInfo> CustomerIndex::startingWith(QStringView typed, int limit) const {
    const QByteArray prefix = CustomerKey::forMatching(typed);
    if (prefix.isEmpty() || limit <= 0)
        return {};
    std::vector<const Entry*> found;
    char buffer[256];
    const QList<QByteArray> erased = erasedKeys();
    for (quint32 id = 0; id < m_entryCount; ++id)
        if (const Entry& e = entry(id);
            e.alive && startsAWord(QByteArrayView(buffer, CustomerKey::forMatching(view(e.name), buffer)), prefix) &&
            !erasedSince(e, erased))
            found.push_back(&e);
    return newestFirst(found, limit);
}

QList<CustomerInfo> CustomerIndex::withTelephone(QStringView typed, int limit) const {
    const QByteArray digits = CustomerKey::digitsOf(QByteArrayView(Cp1252::encode(typed)));
    if (digits.size() < 3 || limit <= 0)
        return {};
    std::vector<const Entry*> found;
    const QList<QByteArray> erased = erasedKeys();
    for (quint32 id = 0; id < m_entryCount; ++id)
        if (const Entry& e = entry(id); e.alive && e.telephone.length != 0 &&
                                        CustomerKey::digitsOf(view(e.telephone)).contains(digits) &&
                                        !erasedSince(e, erased))
            found.push_back(&e);
    return newestFirst(found, limit);
}

std::optional<CustomerInfo> CustomerIndex::find(QStringView name) const {
    const QByteArray key = CustomerKey::ofCustomer(name);
    if (key.isEmpty())
        return std::nullopt;
    const auto id = lookup(key, hashOf(key));
    if (!id || erasedSince(entry(*id), erasedKeys()))
        return std::nullopt;
    return infoOf(entry(*id));
}

std::optional<CustomerVisits> CustomerIndex::visits(QStringView name, int except, QDate from) const {
    const QByteArray key = CustomerKey::ofCustomer(name);
    if (key.isEmpty())
        return std::nullopt;
    const auto id = lookup(key, hashOf(key));
    if (!id)
        return std::nullopt;
    // The first minute of the day from, in the arrivals' count (past every arrival when from is no day).
    quint32 fromWhen = 0xFFFFFFFF;
    if (from.isValid() && from.year() >= kFirstYear && from.year() <= kLastYear)
        fromWhen =
            1 +
            (quint32(from.year() - kFirstYear) * 372 + quint32(from.month() - 1) * 31 + quint32(from.day() - 1)) * 1440;
    else if (from.isValid() && from.year() < kFirstYear)
        fromWhen = 1;
    CustomerVisits visits;
    quint32 next = 0, last = 0;
    for (size_t at = 0; at < m_owner.size(); ++at) {
        if (m_owner[at] != *id || at + 1 == size_t(except))
            continue;
        ++visits.bookings;
        const quint32 when = m_when[at];
        if (when >= fromWhen && (next == 0 || when < next))
            next = when;
        else if (when != 0 && when < fromWhen && when > last)
            last = when;
    }
    visits.next = dateText(next);
    visits.last = dateText(last);
    return visits;
}
