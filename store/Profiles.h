#pragma once
#include "store/Connection.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the kitchen and the floor must know about a customer, kept in the store under the customer's
// key (CustomerKey::ofName: "rossi mario" and "Rossi  Mario" are one customer). Allergies are health
// data: they are erased with the customer.
struct CustomerProfile {
    QString allergies;   // Allergie e intolleranze
    bool vip = false;    // Cliente VIP
    bool refuse = false; // Da non accettare
    QString refuseNote;  // why not
    QString note;        // Note sul cliente
    bool isEmpty() const { return allergies.isEmpty() && !vip && !refuse && refuseNote.isEmpty() && note.isEmpty(); }
    friend bool operator==(const CustomerProfile&, const CustomerProfile&) = default;
};

namespace Profiles {
// The profile of the customer with this key (empty when none). Throws StoreError.
CustomerProfile get(Sql::Database& db, const QByteArray& customerKey);
// Keeps the profile; an empty one takes the row away. Throws StoreError.
void set(Sql::Database& db, const QByteArray& customerKey, const CustomerProfile& profile);
// The same, only while the stored profile is still `loaded` (as the window read it); otherwise nothing
// is written and the profile as it is now is returned (unless it is already ours: nothing is lost).
// Compared and written under the write lock.
std::optional<CustomerProfile> setIfUnchanged(Sql::Database& db, const QByteArray& customerKey,
                                              const CustomerProfile& loaded, const CustomerProfile& profile);
// The profile is gone (the customer erased). Throws StoreError.
void erase(Sql::Database& db, const QByteArray& customerKey);
} // namespace Profiles
