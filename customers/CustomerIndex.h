#pragma once
#include "archive/TScheda.h"
#include "customers/ErasedCustomers.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <optional>
#include <vector>

// What the archive knows of one customer.
struct CustomerInfo {
    QString name;      // as written on the customer's most recent card
    int bookings = 0;  // cards under this name
    QString lastDate;  // arrival date of the most recent card, dd/mm/yyyy (empty when none can be read)
    QString telephone; // the most recent card's that has one (empty when none has)
    QString email;     // likewise
};

// A customer's cards besides one (the card on screen, which is no earlier booking of its own).
struct CustomerVisits {
    int bookings = 0; // the other cards under the name
    QString next;     // the arrival date of the first of them from the given day on, dd/mm/yyyy (empty: none)
    QString last;     // the arrival date of the latest of them before that day (empty: none)
};

// The customers of the archive, by name: built by one scan, then kept up to date card by card.
//
// A customer is a name as CustomerKey::ofName sees it (letter case and blanks do not matter). The
// most recent card is the one that arrives last (date, then time); between cards of the same
// arrival, the one filed later. A card whose date cannot be read counts as the oldest. A walk-in's
// card without a name (CustomerKey::NoName) and an erased customer's card are nobody's.
class CustomerIndex {
public:
    CustomerIndex() : m_erasedUpTo(ErasedCustomers::generation()) {}

    // One scan of the archive in folder (throws ArchiveError). A missing archive gives an empty
    // index and is not created. When cancel becomes true the scan stops and nothing is returned.
    static std::optional<CustomerIndex> build(const QString& folder, const std::atomic<bool>* cancel = nullptr);

    // The card now at this 1-based position: a new one, or one rewritten in place.
    void update(int position, const TScheda& card);
    // Forgets a customer, whatever the cards say, until the next build.
    void forget(QStringView name);
    // Forgets the customers erased (ErasedCustomers) since the index last did. Until it does, the
    // index already answers as if it had; a card added afterwards counts again.
    void applyErased();

    // The customers whose name, or a word of it, starts with the text typed, in any letter case and
    // with or without accents ("ros" finds "Rossi Mario" and "De Rossi Anna", "nicco" finds
    // "Niccolò"), most recent first, at most limit of them.
    QList<CustomerInfo> startingWith(QStringView typed, int limit = 10) const;
    // The customers whose telephone holds the digits typed (at least 3 of them; blanks and signs
    // ignored), most recent first, at most limit of them.
    QList<CustomerInfo> withTelephone(QStringView typed, int limit = 10) const;
    // The customer of exactly this name (any letter case and blanks).
    std::optional<CustomerInfo> find(QStringView name) const;
    // The customer of exactly this name, its cards counted without the one at position except (0:
    // none left out), and of them the first to arrive from the day from on and the last before it.
    // Nothing when there is no such customer. A card whose date cannot be read has no date here.
    std::optional<CustomerVisits> visits(QStringView name, int except, QDate from) const;
    int customers() const { return m_alive; }

    // True after an update that left a customer's most recent card, telephone or e-mail unknown
    // (the card that gave it now says otherwise and the others were not kept): a build mends it.
    bool needsRebuild() const { return m_needsRebuild; }

private:
    // Which card is the more recent: the arrival (minutes, in an order-keeping count from 1900; 0
    // when the date cannot be read), then the position.
    struct Rank {
        quint32 when = 0;
        quint32 position = 0;
        auto operator<=>(const Rank&) const = default;
    };
    // A text kept in the index's own store: where, how long, and how long it may grow in place.
    // Six bytes: the place in two halves, so that three texts and a flag fill 20 bytes.
    struct Text {
        quint16 atLow = 0, atHigh = 0;
        quint8 length = 0;
        quint8 room = 0;
        quint32 at() const { return quint32(atHigh) << 16 | atLow; }
        void setAt(quint32 at) {
            atLow = quint16(at);
            atHigh = quint16(at >> 16);
        }
    };
    // One customer, in as few bytes as a large archive with many customers needs. Made in place in
    // memory that is not cleared ahead (a new entry is written whole).
    struct Entry {
        Text name, telephone, email;
        bool alive = true;
        // The positions of the cards those texts come from (0: none); their arrivals are the
        // records' own (m_when), so that a rank is not kept twice.
        quint32 named = 0, telephoned = 0, emailed = 0;
        quint32 hash = 0; // of the customer's key
        qint32 bookings = 0;
    };
    static_assert(sizeof(Entry) == 40);
    static constexpr quint32 kNone = 0xFFFFFFFF;

    // Memory of the pieces and the table, given back as it came (see obtain).
    struct Free {
        Free() noexcept : bytes(0) {}
        explicit Free(size_t size) noexcept : bytes(size) {}
        size_t bytes;
        void operator()(void* p) const noexcept { release(p, bytes); }
    };
    // Memory that grows in pieces, each twice the size of the one before, and never moves: element i
    // of them all is found from i alone. The first piece holds 2^FirstBits elements; the pieces of
    // 2 MB and more are asked for in huge pages, and no piece is cleared ahead, so the system hands
    // out only what is written.
    template <typename T, int FirstBits> class Pieces {
    public:
        T& operator[](quint64 i) {
            const auto [piece, at] = where(i);
            return m_pieces[piece][at];
        }
        const T& operator[](quint64 i) const {
            const auto [piece, at] = where(i);
            return m_pieces[piece][at];
        }
        // Makes sure that the elements before end exist.
        void reserve(quint64 end) {
            if (end > m_made)
                make(end);
        }
        // Whether elements first and last lie in one piece.
        static bool together(quint64 first, quint64 last) { return where(first).first == where(last).first; }
        // The first element of the piece after the one that holds i.
        static quint64 nextPiece(quint64 i) { return (quint64(2) << (std::bit_width(i + kFirst) - 1)) - kFirst; }

    private:
        static constexpr quint64 kFirst = quint64(1) << FirstBits;
        static std::pair<int, quint64> where(quint64 i) {
            const quint64 v = i + kFirst;
            const int top = std::bit_width(v) - 1;
            return {top - FirstBits, v - (quint64(1) << top)};
        }
        void make(quint64 end);
        std::array<std::unique_ptr<T[], Free>, 40> m_pieces;
        int m_count = 0;
        quint64 m_made = 0; // the elements the pieces made so far hold
    };
    // From 2 MB on, mapped on its own in huge pages where the system gives them, and unmapped when
    // released; below, from malloc.
    static void* obtain(size_t bytes);
    static void release(void* p, size_t bytes) noexcept;

    // A table slot's tag: empty, a customer dropped, or else 2 to 255 from the top of the key's hash,
    // so that most probes read the tags alone and a new customer is found missing there.
    static constexpr quint8 kEmpty = 0, kGone = 1;
    static quint8 tagOf(quint32 hash) { return quint8(std::max<quint32>(hash >> 24, 2)); }

    QByteArrayView view(Text t) const;
    void store(Text& t, QByteArrayView value);
    qsizetype keyOf(const Entry& e, char* out) const;
    // spelling: the name as a card stores it, trimmed, when there is one.
    std::optional<quint32> lookup(QByteArrayView key, quint32 hash, QByteArrayView spelling = {}) const;
    quint32 create(quint32 hash);
    // name: the card's, trimmed.
    void add(Entry& e, const TScheda& card, QByteArrayView name, Rank rank);
    void drop(quint32 id);
    void take(int position, const TScheda& card);
    // Whether an entry stands for a customer erased since the index last applied the erases.
    bool erasedSince(const Entry& e, const QList<QByteArray>& keys) const;
    QList<QByteArray> erasedKeys() const;
    static Rank rankOf(const TScheda& card, int position);
    // The rank of the card at a position an entry holds (none: the oldest of all).
    Rank held(quint32 position) const { return position ? Rank{m_when[position - 1], position} : Rank{}; }
    CustomerInfo infoOf(const Entry& e) const;
    QList<CustomerInfo> newestFirst(std::vector<const Entry*>& found, int limit) const;

    Entry& entry(quint32 id) { return m_entries[id]; }
    const Entry& entry(quint32 id) const { return m_entries[id]; }
    void makeRoom(); // for one more customer in the table, grown when half full
    void insert(quint32 id, quint32 hash);

    Pieces<Entry, 12> m_entries;
    quint32 m_entryCount = 0;
    Pieces<char, 16> m_texts; // a text never spans two pieces
    quint64 m_textsEnd = 0;   // where the next text goes
    // Open addressing by key hash, a power of two in size: a tag per slot, and the entry beside it
    // apart, so that the tags of a large index stay few enough for the processor's caches.
    std::unique_ptr<quint8[], Free> m_tags;
    std::unique_ptr<quint32[], Free> m_ids;
    size_t m_tableSize = 0;
    size_t m_slotsFilled = 0; // slots not empty
    int m_alive = 0;
    std::vector<quint32> m_owner; // the entry of each record, kNone for none or unknown
    std::vector<quint32> m_when;  // the arrival of each record (Rank::when), beside its owner
    bool m_needsRebuild = false;
    quint64 m_erasedUpTo; // the ErasedCustomers generation applied
};
