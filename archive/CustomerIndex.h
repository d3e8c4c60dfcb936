#pragma once
#include "archive/TScheda.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <deque>
#include <optional>
#include <vector>

// What the archive knows of one customer.
struct CustomerInfo {
    QString name;      // as written on the customer's most recent card
    int bookings = 0;  // cards under this name
    QString lastDate;  // arrival date of the most recent card, as stored
    QString telephone; // the most recent card's that has one (empty when none has)
    QString email;     // likewise
};

// The customers of the archive, by name: built by one scan, then kept up to date card by card.
//
// A customer is a name as CustomerKey::ofName sees it (letter case and blanks do not matter). The
// most recent card is the one that arrives last (date, then time); between cards of the same
// arrival, the one filed later. A card whose date cannot be read counts as the oldest.
class CustomerIndex {
public:
    // One scan of the archive in folder (throws ArchiveError). A missing archive gives an empty
    // index and is not created. When cancel becomes true the scan stops and nothing is returned.
    static std::optional<CustomerIndex> build(const QString& folder, const std::atomic<bool>* cancel = nullptr);

    // The card now at this 1-based position: a new one, or one rewritten in place.
    void update(int position, const TScheda& card);
    // Forgets a customer, whatever the cards say, until the next build.
    void forget(QStringView name);

    // The customers whose name, or a word of it, starts with the text typed, in any letter case and
    // with or without accents ("ros" finds "Rossi Mario" and "De Rossi Anna", "nicco" finds
    // "Niccolò"), most recent first, at most limit of them.
    QList<CustomerInfo> startingWith(QStringView typed, int limit = 10) const;
    // The customer of exactly this name (any letter case and blanks).
    std::optional<CustomerInfo> find(QStringView name) const;
    int customers() const { return int(m_byKey.size()); }

    // True after an update that left a customer's most recent card, telephone or e-mail unknown
    // (the card that gave it now says otherwise and the others were not kept): a build mends it.
    bool needsRebuild() const { return m_needsRebuild; }

private:
    struct Rank {
        qint64 when = -1; // yyyymmddHHMM of the arrival, -1 when the date cannot be read
        int position = 0;
        auto operator<=>(const Rank&) const = default;
    };
    // A text of the most recent card that has one, kept as its stored bytes.
    template <int Capacity> struct Source {
        Rank rank;
        quint8 length = 0;
        char bytes[Capacity];
        QString text() const;
        void take(QByteArrayView value, Rank from);
    };
    struct Entry {
        QByteArray key;   // CustomerKey::ofName
        QByteArray match; // CustomerKey::forMatching
        int bookings = 0;
        bool alive = true;
        Source<50> name;
        Source<10> date; // always from the same card as name
        Source<30> telephone;
        Source<50> email;
    };
    static constexpr quint32 kNone = 0xFFFFFFFF;

    quint32 entryFor(QByteArrayView key);
    void add(Entry& e, const TScheda& card, Rank rank);
    void drop(quint32 id);
    static Rank rankOf(const TScheda& card, int position);
    static CustomerInfo infoOf(const Entry& e);

    std::deque<Entry> m_entries; // grows without moving what it holds
    QHash<QByteArray, quint32> m_byKey;
    std::vector<quint32> m_owner; // the entry of each record, kNone for none or unknown
    bool m_needsRebuild = false;
};
