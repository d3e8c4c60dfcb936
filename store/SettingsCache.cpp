#include "store/SettingsCache.h"

#include "store/SettingsStore.h"
#include "store/Store.h"

#include "system/Files.h"

#include <mutex>

namespace SettingsCache {

namespace {
// What tells a store file from its earlier self: identity, size and time of last change.
struct Stamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const QString& path) {
    const std::optional<Sys::Info> st = Sys::infoAt(path);
    if (!st)
        return std::nullopt;
    return Stamp{st->device, st->inode, st->size, st->modifiedNs, st->changedNs};
}

std::mutex lock;
QString keptFolder;
Stamp keptStamp;
std::shared_ptr<const Settings::All> kept;
} // namespace

std::shared_ptr<const Settings::All> current(const QString& folder, int busyTimeoutMs) {
    const auto stamp = stampOf(Store::pathIn(folder));
    std::lock_guard guard(lock);
    if (!stamp) {
        kept.reset();
        static const auto nothingSaved =
            std::make_shared<const Settings::All>(Settings::inForce(Settings::defaults(), {}));
        return nothingSaved;
    }
    if (kept && keptFolder == folder && keptStamp == *stamp)
        return kept;
    kept.reset();
    SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder, busyTimeoutMs);
    if (!loaded.problem.isEmpty())
        return nullptr;
    // Stamped as it was before reading: a change made while it was read is read again next time.
    keptFolder = folder;
    keptStamp = *stamp;
    kept = std::make_shared<const Settings::All>(loaded.inForce());
    return kept;
}

void forget() {
    std::lock_guard guard(lock);
    kept.reset();
}

} // namespace SettingsCache
