// The cancelled and no-show cards the startup screen leaves out, read on a worker.
#include "app/AvvioLeftOut.h"

#include "store/Store.h"
#include "store/StoreError.h"
#include "store/StoreStamp.h"

#include <chrono>
#include <future>
#include <mutex>
#include <optional>

namespace AvvioLeftOut {

namespace {
struct Kept {
    QString folder;
    StoreStamp stamp;
    std::shared_ptr<const Outcomes::LeftOut> set; // nothing when nothing could be read
};

struct State {
    std::mutex lock;
    Kept kept;
    std::future<Kept> ahead; // the reading under way, if any
    ~State() {
        if (ahead.valid())
            ahead.wait();
    }
};

State& state() {
    static State s;
    return s;
}

// On the worker: the stamp first, so that a write made while reading shows at the next look.
Kept readOn(const QString& folder) {
    Kept out;
    out.folder = folder;
    const auto stamp = StoreStamp::of(folder);
    if (!stamp)
        return out;
    try {
        if (!Store::glance(folder, [&](Sql::Database& db) {
                out.set = std::make_shared<const Outcomes::LeftOut>(Outcomes::LeftOut::load(db));
            }))
            return out;
        out.stamp = *stamp;
    } catch (const StoreError&) {
        out.set.reset();
    }
    return out;
}

bool holds(const Kept& kept, const QString& folder, const std::optional<StoreStamp>& stamp) {
    return kept.set && stamp && kept.folder == folder && kept.stamp == *stamp;
}

// Takes a finished reading (or, with wait, any reading under way) into what is kept. Locked.
void collect(State& s, std::unique_lock<std::mutex>& locked, bool wait) {
    if (!s.ahead.valid())
        return;
    if (!wait && s.ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The future is moved out under the lock, so no second caller can ask it for the same result;
    // the lock is then released because get() may block for the rest of the reading.
    std::future<Kept> ahead = std::move(s.ahead);
    locked.unlock();
    Kept read = ahead.get();
    locked.lock();
    // A reading that gave no set leaves the earlier one in place; holds still compares its stamp
    // before it is used.
    if (read.set)
        s.kept = std::move(read);
}
} // namespace

void readAhead(const QString& folder) {
    State& s = state();
    std::unique_lock locked(s.lock);
    collect(s, locked, false);
    if (s.ahead.valid())
        return;
    const auto stamp = StoreStamp::of(folder);
    if (!stamp || holds(s.kept, folder, stamp))
        return;
    s.ahead = std::async(std::launch::async, readOn, folder);
}

std::shared_ptr<const Outcomes::LeftOut> current(const QString& folder, Sql::Database& db) {
    State& s = state();
    std::unique_lock locked(s.lock);
    collect(s, locked, true);
    // Taken before the load below, so a write made during it leaves an older stamp on the set and
    // the next call reads again.
    const auto stamp = StoreStamp::of(folder);
    if (holds(s.kept, folder, stamp))
        return s.kept.set;
    locked.unlock();
    auto set = std::make_shared<const Outcomes::LeftOut>(Outcomes::LeftOut::load(db));
    locked.lock();
    if (stamp)
        s.kept = {folder, *stamp, set};
    return set;
}

void forget() {
    State& s = state();
    std::unique_lock locked(s.lock);
    collect(s, locked, true);
    s.kept = {};
}

} // namespace AvvioLeftOut
