// The startup screen's one pass over the archive, made on a worker.
#include "app/AvvioScan.h"

#include "app/AvvioLeftOut.h"
#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "archive/Rules.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "system/Files.h"

#include <QFile>

#include <future>
#include <mutex>


namespace AvvioScan {

Pass::Pass(QDate today)
    : afterService(today), coming(today), m_today(today),
      m_tomorrow(today.addDays(1).toString(QStringLiteral("dd/MM/yyyy")).toLatin1()),
      m_todayText(today.toString(QStringLiteral("dd/MM/yyyy")).toLatin1()) {}

void Pass::consider(const TScheda& card, int position, const Outcomes::LeftOut& leftOut, SummaryList::Lines& lines) {
    readRecords = position;
    if (!leftOut.counts(position, card))
        return;
    if (Rules::imminent(card, m_today)) {
        lines.appendBytes(SummaryLineBytes(card).bytes(), position);
        ++imminent;
    }
    figures.add(card);
    afterService.consider(card, position);
    if (TrimmedRaw(card, Campo::Data) == m_tomorrow)
        tomorrow.push_back({position, card});
    else if (TrimmedRaw(card, Campo::Data) == m_todayText)
        today.push_back({position, card});
    coming.consider(card, position);
}

const std::shared_ptr<const Outcomes::LeftOut>& noneLeftOut() {
    static const auto none = std::make_shared<const Outcomes::LeftOut>();
    return none;
}

namespace {
// The archive file as it is now: another file, another size or a write since changes it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> stampOf(const QString& path) {
    const std::optional<Sys::Info> st = Sys::infoAt(path);
    if (!st || st->kind != Sys::Kind::Regular)
        return std::nullopt;
    return FileStamp{st->device, st->inode, st->size, st->modifiedNs, st->changedNs};
}

struct Made {
    QString folder;
    QDate today;
    std::shared_ptr<const Outcomes::LeftOut> leftOut;
    FileStamp stamp;            // taken before the read
    std::optional<Ahead> ahead; // nothing when the pass could not be made whole
};

struct State {
    std::mutex lock;
    std::future<Made> made;
    ~State() {
        if (made.valid())
            made.wait();
    }
};

State& state() {
    static State s;
    return s;
}

// The cancelled cards as the showing will find them: none without a store or with one that cannot
// be read; the kept set otherwise (AvvioLeftOut). A store that needs more than reading (an older
// schema) is left to the showing. Nothing when they cannot be told.
std::optional<std::shared_ptr<const Outcomes::LeftOut>> leftOutFor(const QString& folder) {
    if (!QFile::exists(Store::pathIn(folder)))
        return noneLeftOut();
    try {
        std::shared_ptr<const Outcomes::LeftOut> set;
        if (!Store::glance(folder, [&](Sql::Database& db) { set = AvvioLeftOut::current(folder, db); }))
            return std::nullopt;
        return set;
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

Made makeOn(const QString& folder, QDate today) {
    Made out{folder, today, nullptr, {}, std::nullopt};
    const auto stamp = stampOf(Archivio::pathIn(folder));
    if (!stamp)
        return out; // no archive yet: the showing makes it
    const auto leftOut = leftOutFor(folder);
    if (!leftOut)
        return out;
    out.stamp = *stamp;
    out.leftOut = *leftOut;
    Ahead ahead{Pass(today), {}};
    try {
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            ahead.pass.consider(card, position, *out.leftOut, ahead.lines);
        });
    } catch (const ArchiveError&) {
        return out; // the showing reads again and meets the error itself
    }
    out.ahead = std::move(ahead);
    return out;
}
} // namespace

void readAhead(const QString& folder, QDate today) {
    State& s = state();
    const std::lock_guard locked(s.lock);
    if (s.made.valid())
        s.made.wait(); // the pass of an earlier screen, not taken
    s.made = std::async(std::launch::async, makeOn, folder, today);
}

void waitAhead() {
    State& s = state();
    const std::lock_guard locked(s.lock);
    if (s.made.valid())
        s.made.wait();
}

std::optional<Ahead> take(const QString& folder, QDate today, const std::shared_ptr<const Outcomes::LeftOut>& leftOut) {
    State& s = state();
    std::future<Made> made;
    {
        const std::lock_guard locked(s.lock);
        made = std::move(s.made);
    }
    if (!made.valid())
        return std::nullopt;
    Made m = made.get();
    if (!m.ahead || m.folder != folder || m.today != today || m.leftOut != leftOut ||
        stampOf(Archivio::pathIn(folder)) != m.stamp)
        return std::nullopt;
    return std::move(m.ahead);
}

} // namespace AvvioScan
