#include "store/SettingsCache.h"

#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QFile>

#include <mutex>

#include <sys/stat.h>

namespace SettingsCache {

namespace {
// What tells a store file from its earlier self: identity, size and time of last change.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<Stamp> stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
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
