// The store beside a generated archive, filled as years of service would leave it: every card with its
// entry and creation time, an outcome on most of them (about 3 % no-shows and 2 % cancellations), two
// changed fields in the history of each, and a profile for one customer in fifty. Measured: the
// store's size; what the startup screen adds at a showing (the store's opening, the cards left out as
// kept between showings, and the two checks per card in the scan it makes anyway, as the difference
// between the scan with and without them), and the same when the cards left out are read at the
// showing; the customer line's look-ups (no-shows and profile) after choosing a name; a booking moved
// to another hour on the plan (the card rewritten, its store entry marked before and following after).
// The move writes: with KEEP, the kept copy's card in the middle changes hour at each run.
// Usage: bench_store FOLDER [KEEP]   (FOLDER holds an archive made by mensoria-genarchive; KEEP, a
// folder where the filled copy stays, measured again without filling by a later run given it)
#include "BenchUtil.h"

#include "app/AvvioLeftOut.h"
#include "app/SenzaEsito.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "customers/CustomerKey.h"
#include "editor/CardSave.h"
#include "service/DayFigures.h"
#include "store/CardLinks.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Store.h"
#include "tests/store/ByHand.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

namespace {
// The customers' keys, in the order first met.
std::vector<QByteArray> customersIn(const QString& folder) {
    std::vector<QByteArray> customers;
    QSet<QByteArray> seen;
    Archivio::scan(folder, [&](const TScheda& c, int) {
        const QByteArray key = CustomerKey::ofName(c.raw(Campo::Contatto));
        if (!seen.contains(key)) {
            seen.insert(key);
            customers.push_back(key);
        }
    });
    return customers;
}

void fill(const QString& folder, const std::vector<QByteArray>& customers) {
    Store store(folder, Store::Need::Write);
    Sql::Database& db = store.db();
    Sql::Transaction t(db);
    Sql::Statement card = db.prepare("INSERT INTO cards (position, card_check, created) VALUES (?1, ?2, ?3)");
    Sql::Statement outcome = db.prepare(
        "INSERT INTO outcomes (card_id, outcome, reason, at, customer, day) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Sql::Statement history =
        db.prepare("INSERT INTO history (card_id, seq, at, field, before, after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    const qint64 when = QDateTime(QDate(2026, 12, 15), QTime(12, 0)).toSecsSinceEpoch();
    Archivio::scan(folder, [&](const TScheda& c, int position) {
        card.bind(1, position).bind(2, CardLinks::checkOf(c)).bind(3, when - position).run();
        const qint64 id = db.lastInsertId();
        const int roll = position % 100;
        const Outcome o = !Rules::fulfilled(c) ? (roll < 30 ? Outcome::Confermata : Outcome::None)
                          : roll < 3           ? Outcome::NonPresentata
                          : roll < 5           ? Outcome::Annullata
                                               : Outcome::Arrivata;
        if (o != Outcome::None) {
            outcome.bind(1, id).bind(2, int(o)).bind(3,
                                                     o == Outcome::Annullata ? QStringLiteral("Maltempo") : QString());
            outcome.bind(4, when);
            if (o == Outcome::NonPresentata)
                outcome.bind(5, CustomerKey::ofName(c.raw(Campo::Contatto))).bind(6, Outcomes::dayOf(c));
            else
                outcome.bindNull(5).bindNull(6);
            outcome.run();
        }
        history.bind(1, id).bind(2, 1).bind(3, when).bind(4, int(Campo::Cel)).bind(5, QStringLiteral("4"));
        history.bind(6, c.get(Campo::Cel)).run();
        history.bind(1, id).bind(2, 2).bind(3, when).bind(4, int(Campo::Causale)).bind(5, QStringLiteral("Tavolo 3"));
        history.bind(6, c.get(Campo::Causale)).run();
    });
    for (size_t i = 0; i < customers.size(); i += 50)
        Profiles::set(db, customers[i],
                      {QStringLiteral("Glutine, frutta a guscio"), i % 100 == 0, false, QString(),
                       QStringLiteral("Preferisce il tavolo vicino alla finestra")});
    t.commit();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString source = app.arguments().value(1);
    // KEEP: the filled copy stays there, and a later run given the same KEEP measures it again
    // without filling.
    const QString keep = app.arguments().value(2);
    QTemporaryDir work(QDir(source).filePath(QStringLiteral("store-XXXXXX")));
    const bool reuse = !keep.isEmpty() && QFileInfo::exists(Store::pathIn(keep));
    if (keep.isEmpty() && !work.isValid())
        return 1;
    const QString folder = keep.isEmpty() ? work.path() : keep;
    if (!reuse && (!QDir().mkpath(folder) || !QFile::copy(Archivio::pathIn(source), Archivio::pathIn(folder))))
        return 1;
    const QString archive = Archivio::pathIn(folder);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const double raw = rawReadMs(archive);

    const std::vector<QByteArray> customers = customersIn(folder);
    QElapsedTimer t;
    t.start();
    if (!reuse)
        fill(folder, customers);
    const double fillMs = reuse ? 0 : t.nsecsElapsed() / 1e6;
    const double mb = QFileInfo(Store::pathIn(folder)).size() / 1e6;
    if (!reuse)
        report("store_size", "Store filled (outcomes, histories, profiles)", n, fillMs, raw, peakRssMb(),
               QStringLiteral("store %1 MB (target ≤ 150 MB at 1,000,000 cards)").arg(mb, 0, 'f', 1));

    const QDate today(2026, 12, 15);
    // The runs of the three take turns, so that other work on the machine weighs on each alike.
    const int runs = runsFor(n, 7, 9);
    // The startup screen's scan as it was without the store.
    const auto storeless = [&] {
        DayFigures figures;
        int imminent = 0;
        Archivio::scan(folder, [&](const TScheda& card, int) {
            imminent += Rules::imminent(card, today);
            figures.add(card);
        });
    };
    // A showing as the screen makes it: the store opened, the cards left out (kept between showings
    // while the store file is unchanged, or read at the showing when it has just changed and nothing
    // was read ahead), the check of each card, the after-service count.
    const auto showing = [&](bool kept) {
        if (!kept)
            AvvioLeftOut::forget();
        Store store(folder, Store::Need::Read, 250);
        const auto leftOut = AvvioLeftOut::current(folder, store.db());
        AfterService::Collector collector(today);
        DayFigures figures;
        int imminent = 0;
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (!leftOut->counts(position, card))
                return;
            imminent += Rules::imminent(card, today);
            figures.add(card);
            collector.consider(card, position);
        });
        collector.withoutOutcome(&store.db());
    };
    // Beside the wall-clock times, the processor time of this thread: on a machine busy with other
    // work the clock also counts the waits for the processor, which the thread's own time does not.
    const auto cpuMs = [](const std::function<void()>& work) {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    };
    double before = 1e300, after = 1e300, afterRead = 1e300;
    double beforeCpu = 1e300, afterCpu = 1e300, afterReadCpu = 1e300;
    for (int i = 0; i < runs; ++i) {
        beforeCpu = std::min(beforeCpu, cpuMs([&] { before = std::min(before, bestOf(1, storeless)); }));
        afterReadCpu =
            std::min(afterReadCpu, cpuMs([&] { afterRead = std::min(afterRead, bestOf(1, [&] { showing(false); })); }));
        afterCpu = std::min(afterCpu, cpuMs([&] { after = std::min(after, bestOf(1, [&] { showing(true); })); }));
    }
    // Apart: opening the store and reading the cards left out, which a showing reads only when the
    // store has changed since the last (on a worker when it can).
    const double openAndLoad = bestOf(runs, [&] {
        Store store(folder, Store::Need::Read, 250);
        const Outcomes::LeftOut leftOut = Outcomes::LeftOut::load(store.db());
        Q_UNUSED(leftOut);
    });
    report("store_open", "Startup screen: opening the store and reading the cards left out", n, openAndLoad, raw,
           peakRssMb());
    report("store_startup", "Startup screen: added by outcomes at a showing (left out kept, after service)", n,
           std::max(0.0, after - before), raw, peakRssMb(),
           QStringLiteral("scan %1 ms before, %2 ms after (target +≤ 30 ms); processor time +%3 ms (%4 → %5)")
               .arg(before, 0, 'f', 1)
               .arg(after, 0, 'f', 1)
               .arg(afterCpu - beforeCpu, 0, 'f', 1)
               .arg(beforeCpu, 0, 'f', 1)
               .arg(afterCpu, 0, 'f', 1));
    report("store_startup_read", "Startup screen: the same when the store changed and nothing was read ahead", n,
           std::max(0.0, afterRead - before), raw, peakRssMb(),
           QStringLiteral("scan %1 ms before, %2 ms after; processor time +%3 ms")
               .arg(before, 0, 'f', 1)
               .arg(afterRead, 0, 'f', 1)
               .arg(afterReadCpu - beforeCpu, 0, 'f', 1));

    // The customer line: the store's look-ups for a name chosen (the editor keeps the store open; the
    // worst of 200 customers after the first).
    Store store(folder, Store::Need::Read);
    Outcomes::noShowsOf(store.db(), customers.front(), today);
    double worst = 0;
    for (size_t i = 37; i < customers.size() && i < 201 * 37; i += 37) {
        QElapsedTimer one;
        one.start();
        const auto noShows = Outcomes::noShowsOf(store.db(), customers[i], today.addMonths(-12));
        const CustomerProfile profile = Profiles::get(store.db(), customers[i]);
        Q_UNUSED(noShows);
        Q_UNUSED(profile);
        worst = std::max(worst, one.nsecsElapsed() / 1e6);
    }
    report("store_customer_line", "Customer line: no-shows and profile (worst of 200)", n, worst, raw, peakRssMb(),
           QStringLiteral("target ≤ 10 ms"));

    // A booking moved on the plan, as the plan saves it: the card rewritten in place under the guard,
    // then its entry and history in the store (each step opens the store, as the windows do). The
    // card in the middle of the archive goes back and forth between two hours.
    const int middle = std::max(1, n / 2);
    const auto move = [&] {
        const TScheda stored = Archivio::readAt(folder, middle);
        const QString hours =
            stored.get(Campo::OreApp).trimmed() == QStringLiteral("20") ? QStringLiteral("21") : QStringLiteral("20");
        const TScheda moved = CardSave::asEditorWrites(stored, {{Campo::OreApp, hours}});
        bool appended = false;
        std::optional<TScheda> overwritten;
        const int at = CardSave::inPlace(nullptr, folder, middle, stored, moved, {}, appended, {}, &overwritten);
        CardSave::recordInStore(folder, at, overwritten, moved);
    };
    move(); // the store's pages in the cache, as after the plan's opening
    report("store_save", "A booking moved on the plan: card rewritten, its store rows following (best)", n,
           bestOf(std::max(runs, 15), move), raw, peakRssMb(), QStringLiteral("target: a few ms"));
    return 0;
}
