#pragma once
#include <QString>

#include <optional>

// What tells the store file of a folder from its earlier self, taken without opening it: its
// identity, size and times, and the change counter the database keeps in its header (raised by
// every write that commits, even two in the same instant). Something read from the store and kept
// under the stamp taken just before reading is still true while the stamp is the same.
struct StoreStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint32 counter = 0;
    friend bool operator==(const StoreStamp&, const StoreStamp&) = default;

    // Nothing when there is no store, its header cannot be read, or it is written in a way whose
    // writes may leave the header as it was (a write-ahead log): then nothing read is kept.
    static std::optional<StoreStamp> of(const QString& folder);
};
