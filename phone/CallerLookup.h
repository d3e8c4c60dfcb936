#pragma once
#include "store/Profiles.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class CustomerIndex;

// Who is calling, from the archive and the store, for the window that shows a ringing call.
struct Caller {
    QByteArray number; // the number in its one shape (PhoneNumber::normalised); empty: none given
    QString name;      // the customer, as written on the card that gave it; empty: nobody known
    int bookings = 0;  // the customer's cards

    struct Booking {
        int position = 0; // of the card in the archive
        QDate date;
        QString time; // "20:30"
    };
    std::optional<Booking> next; // the first booking from today on, cancelled and no-shows left out
    std::optional<Booking> last; // the latest visit before today, likewise
    CustomerProfile profile;     // VIP, allergies, not to be accepted …
    int noShows = 0;             // in all
    int noShowsThisYear = 0;     // in the last 12 months
    bool storeRead = true;       // false: the store could not be read, profile and no-shows unknown

    bool known() const { return !name.isEmpty(); }
};

namespace CallerLookup {

// The customer whose card carries this number, with the cards and profile that go with the name.
//
// With the customer index ready (index), the customer is the one whose latest telephone is the
// number (among several, the one of the most recent card); without it, the one of the most recent
// card whose telephone holds the number. Either way the rest comes from one pass over the archive,
// shared among a few threads (it costs about one plain read of the file), and one look at the store.
// A missing archive or store answers nothing of its own. Throws ArchiveError.
Caller find(const QString& folder, QStringView number, QDate today, const CustomerIndex* index = nullptr);

} // namespace CallerLookup
