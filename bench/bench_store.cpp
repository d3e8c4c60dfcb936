// The store beside a generated archive, filled as years of service would leave it: every card with its
// entry and creation time, an outcome on most of them (about 3 % no-shows and 2 % cancellations), two
// changed fields in the history of each, and a profile for one customer in fifty. Measured: the
// store's size; what the startup screen adds (opening the store, the cards left out, and the two
// checks per card in the scan it makes anyway, as the difference between the scan with and without
// them); the customer line's look-ups (no-shows and profile) after choosing a name.
// Usage: bench_store FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "app/SenzaEsito.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "customers/CustomerKey.h"
#include "service/DayFigures.h"
#include "store/CardLinks.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Sqlite.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {
void fill(const QString& folder, std::vector<QByteArray>& customers) {
    Store store(folder, Store::Need::Write);
    Sql::Database& db = store.db();
    Sql::Transaction t(db);
    Sql::Statement card = db.prepare("INSERT INTO cards (position, card_check, created) VALUES (?1, ?2, ?3)");
    Sql::Statement outcome = db.prepare(
        "INSERT INTO outcomes (card_id, outcome, reason, at, customer, day) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Sql::Statement history =
        db.prepare("INSERT INTO history (card_id, seq, at, field, before, after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    const qint64 when = QDateTime(QDate(2026, 12, 15), QTime(12, 0)).toSecsSinceEpoch();
    QSet<QByteArray> seen;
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
        const QByteArray key = CustomerKey::ofName(c.raw(Campo::Contatto));
        if (!seen.contains(key)) {
            seen.insert(key);
            customers.push_back(key);
        }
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
    QTemporaryDir work(QDir(source).filePath(QStringLiteral("store-XXXXXX")));
    if (!work.isValid() || !QFile::copy(Archivio::pathIn(source), Archivio::pathIn(work.path())))
        return 1;
    const QString folder = work.path();
    const QString archive = Archivio::pathIn(folder);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const double raw = rawReadMs(archive);

    std::vector<QByteArray> customers;
    QElapsedTimer t;
    t.start();
    fill(folder, customers);
    const double fillMs = t.nsecsElapsed() / 1e6;
    const double mb = QFileInfo(Store::pathIn(folder)).size() / 1e6;
    report("store_size", "Store filled (outcomes, histories, profiles)", n, fillMs, raw, peakRssMb(),
           QStringLiteral("store %1 MB (target ≤ 150 MB at 1,000,000 cards)").arg(mb, 0, 'f', 1));

    const QDate today(2026, 12, 15);
    const int runs = runsFor(n);
    // The startup screen's scan as it was, and as it is now.
    const double before = bestOf(runs, [&] {
        DayFigures figures;
        int imminent = 0;
        Archivio::scan(folder, [&](const TScheda& card, int) {
            imminent += Rules::imminent(card, today);
            figures.add(card);
        });
    });
    const double after = bestOf(runs, [&] {
        Store store(folder, Store::Need::Read, 250);
        const Outcomes::LeftOut leftOut = Outcomes::LeftOut::load(store.db());
        AfterService::Collector collector(today);
        DayFigures figures;
        int imminent = 0;
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (!leftOut.counts(position, card))
                return;
            imminent += Rules::imminent(card, today);
            figures.add(card);
            collector.consider(card, position);
        });
        collector.withoutOutcome(&store.db());
    });
    // Apart: opening the store and reading the cards left out, which the scan's difference also holds.
    const double openAndLoad = bestOf(runs, [&] {
        Store store(folder, Store::Need::Read, 250);
        const Outcomes::LeftOut leftOut = Outcomes::LeftOut::load(store.db());
        Q_UNUSED(leftOut);
    });
    report("store_open", "Startup screen: opening the store and the cards left out", n, openAndLoad, raw, peakRssMb());
    report("store_startup", "Startup screen: added by outcomes (open, left out, after service)", n,
           std::max(0.0, after - before), raw, peakRssMb(),
           QStringLiteral("scan %1 ms before, %2 ms after (target +≤ 30 ms)")
               .arg(before, 0, 'f', 1)
               .arg(after, 0, 'f', 1));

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
    return 0;
}
