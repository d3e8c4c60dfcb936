#pragma once
#include "archive/TScheda.h"
#include "service/Deposits.h"
#include "store/Outcomes.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The deposits' figures over a period, for the statistics: per month, how many were asked, paid,
// kept and given back; and side by side the no-show rate of the bookings with a paid deposit and of
// the others. A booking belongs to the month its date names, as every other figure does. A deposit
// asked counts as asked whatever came after (paid, kept, given back); one paid counts as paid also
// once kept or given back. A rate is the no-shows over every booking of its side, cancelled ones
// included, as the statistics' own no-show rate.
namespace DepositFigures {

struct Month {
    QDate month; // its first day
    int asked = 0;
    int paid = 0;
    int kept = 0;
    int refunded = 0;
    friend bool operator==(const Month&, const Month&) = default;
};

struct Side {
    int bookings = 0;
    int noShows = 0;
    double rate() const { return bookings ? double(noShows) / bookings : 0.0; }
};

struct Figures {
    std::vector<Month> months; // every month the period touches, in order
    Side withPaid;             // bookings whose deposit was paid
    Side withoutPaid;          // every other booking
    bool known = false;        // the store was there to say
};

// What the store knows of one card: its deposit's state (none without a row) and its outcome.
struct CardFacts {
    std::optional<Deposits::State> deposit;
    Outcome outcome = Outcome::None;
};
// An empty function: there is no store.
using Lookup = std::function<CardFacts(int position, const TScheda& card)>;

class Counter {
public:
    Counter(QDate from, QDate to, Lookup lookup = {});
    void add(const TScheda& card, int position);
    Figures result() const { return m_figures; }

private:
    QDate m_from, m_to;
    Lookup m_lookup;
    Figures m_figures;
};

// The lookup over the folder's store (each row checked against its card); empty when there is no
// store or it cannot be read.
Lookup lookupIn(const QString& dataFolder);

// Reads the archive in the folder once; nothing when cancel was set meanwhile. No archive: the figures
// of an empty book. Throws ArchiveError when it cannot be read.
std::optional<Figures> compute(const QString& folder, QDate from, QDate to, const std::atomic<bool>* cancel = nullptr);

} // namespace DepositFigures
