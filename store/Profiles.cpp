/*
 * Keeps a customer's profile as one row under the customer's key. An empty profile and a missing
 * row mean the same: get returns the first for the second, and set deletes the row when given an
 * empty profile. setIfUnchanged reads and writes within one transaction.
 */
#include "store/Profiles.h"

#include "store/Sqlite.h"

namespace Profiles {

CustomerProfile get(Sql::Database& db, const QByteArray& customerKey) {
    CustomerProfile p;
    if (customerKey.isEmpty())
        return p;
    Sql::Statement s = db.prepare("SELECT allergies, vip, refuse, refuse_note, note FROM profiles WHERE customer = ?1");
    s.bind(1, customerKey);
    if (s.step())
        p = {s.text(0), s.integer(1) != 0, s.integer(2) != 0, s.text(3), s.text(4)};
    return p;
}

void set(Sql::Database& db, const QByteArray& customerKey, const CustomerProfile& profile) {
    // An empty key names no customer, so no row is written for it, just as get reads none.
    if (customerKey.isEmpty())
        return;
    if (profile.isEmpty()) {
        erase(db, customerKey);
        return;
    }
    db.prepare("INSERT OR REPLACE INTO profiles (customer, allergies, vip, refuse, refuse_note, note) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, customerKey)
        .bind(2, profile.allergies)
        .bind(3, profile.vip)
        .bind(4, profile.refuse)
        .bind(5, profile.refuseNote)
        .bind(6, profile.note)
        .run();
}

std::optional<CustomerProfile> setIfUnchanged(Sql::Database& db, const QByteArray& customerKey,
                                              const CustomerProfile& loaded, const CustomerProfile& profile) {
    Sql::Transaction transaction(db);
    const CustomerProfile now = get(db, customerKey);
    // All five fields are compared: if another window changed the note and this one only vip,
    // nothing is merged and the stored profile is returned.
    if (now != loaded && now != profile)
        return now;
    set(db, customerKey, profile);
    transaction.commit();
    return std::nullopt;
}

void erase(Sql::Database& db, const QByteArray& customerKey) {
    db.prepare("DELETE FROM profiles WHERE customer = ?1").bind(1, customerKey).run();
}

} // namespace Profiles
