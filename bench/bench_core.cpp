// Scans of the archive core on generated archives, each also against the raw read of the same file.
// Usage: bench_core FOLDER   (FOLDER holds an archive made by mensoria-genarchive)
#include "BenchUtil.h"

#include "archive/Archivio.h"
#include "archive/RawField.h"
#include "archive/Rules.h"
#include "archive/Windows1252.h"
#include "backup/Backup.h"
#include "customers/CustomerIndex.h"
#include "messages/Reminder.h"
#include "service/Availability.h"
#include "service/Conflicts.h"
#include "service/DayFigures.h"
#include "service/DayIndex.h"
#include "service/DayLoad.h"
#include "service/Statistics.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>


int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    const QDate today(2026, 12, 15);
    int n = 0;
    Archivio::scan(folder, [&](const TScheda&, int) { ++n; });
    const int runs = runsFor(n);
    const double raw = rawReadMs(Archivio::pathIn(folder));
    report("raw", "raw sequential read (page cache)", n, raw, raw);
    report("core-scan", "scan, every card, nothing done", n,
           bestOf(runs, [&] { Archivio::scan(folder, [](const TScheda&, int) {}); }), raw);
    int imminent = 0;
    const double imminentMs = bestOf(runs, [&] {
        imminent = 0;
        Archivio::scan(folder, [&](const TScheda& c, int) { imminent += Rules::imminent(c, today); });
    });
    report("core-imminent", "imminent rule over every card", n, imminentMs, raw, -1,
           QStringLiteral("%1 imminent").arg(imminent));
    int pending = 0;
    const double pendingMs = bestOf(runs, [&] {
        QStringList lines;
        Archivio::scan(folder, [&](const TScheda& c, int) {
            if (Rules::pending(c))
                lines << SummaryLine(c);
        });
        pending = int(lines.size());
    });
    report("core-pending-lines", "pending cards' summary lines built", n, pendingMs, raw, -1,
           QStringLiteral("%1 lines").arg(pending));
    const double allMs = bestOf(runs, [&] {
        QStringList lines;
        lines.reserve(n);
        Archivio::scan(folder, [&](const TScheda& c, int) { lines << SummaryLine(c); });
    });
    report("core-all-lines", "every card's summary line built as a string, all kept", n, allMs, raw, peakRssMb());

    // A backup: the whole archive compressed, flushed, renamed and read back to be checked (written to
    // a folder of its own, so that the archive's Backup folder is left alone), then the check alone.
    QTemporaryDir target;
    Backup::Entry copy;
    int round = 0;
    const double copyMs =
        bestOf(runs, [&] { copy = Backup::copyTo(folder, target.path(), QDateTime(today, QTime(8, 0, round++))); });
    const double archiveMb = double(QFileInfo(Archivio::pathIn(folder)).size()) / 1e6;
    report("backup-copy", "backup written, flushed and checked", n, copyMs, raw, -1,
           QStringLiteral("%1 MB from %2 MB (%3 %)")
               .arg(double(copy.fileSize) / 1e6, 0, 'f', 1)
               .arg(archiveMb, 0, 'f', 1)
               .arg(100.0 * double(copy.fileSize) / 1e6 / archiveMb, 0, 'f', 1));
    const double checkMs = bestOf(runs, [&] { Backup::inspect(copy.path, true); });
    report("backup-check", "backup read back and checked", n, checkMs, raw, peakRssMb());

    // The start-of-day check with yesterday's copy made and the archive unchanged since, in a program
    // folder of its own with the archive linked in: the first check of a run reads the archive through
    // (outside its lock), every later one sees its size and time stamp unchanged and reads nothing.
    QTemporaryDir own;
    linkArchive(QFileInfo(Archivio::pathIn(folder)).absoluteFilePath(), Archivio::pathIn(own.path()));
    Backup::make(own.path(), QDateTime(today.addDays(-1), QTime(8, 0)));
    QElapsedTimer firstTimer;
    firstTimer.start();
    const Backup::Daily firstOutcome = Backup::daily(own.path(), QDateTime(today, QTime(9, 0))).outcome;
    const double firstMs = double(firstTimer.nsecsElapsed()) / 1e6;
    report("backup-daily-first", "start-of-day check, archive unchanged: first of the run", n, firstMs, raw, -1,
           firstOutcome == Backup::Daily::NotNeeded ? QStringLiteral("no copy needed") : QStringLiteral("copy made!"));
    const double againMs = bestOf(runs, [&] { Backup::daily(own.path(), QDateTime(today, QTime(9, 1))); });
    report("backup-daily-again", "start-of-day check, archive unchanged: later showings", n, againMs, raw);

    // The save's double-booking check: one scan, a card of the busiest kind (the last one, in the
    // weeks ahead where no card is fulfilled yet) saved anew on the same day, table and customer.
    TScheda last;
    Archivio::scan(folder, [&](const TScheda& c, int) { last = c; });
    ConflictReport found;
    QString question;
    const double guardMs = bestOf(runs, [&] {
        found = FindConflicts(folder, last, 0);
        question = ConflictQuestion(found);
    });
    report("core-save-check", "save: double-booking check", n, guardMs, raw, -1,
           QStringLiteral("%1 conflicts, %2 characters asked").arg(found.conflicts.size()).arg(question.size()));
    // The same with the restaurant described: stays, limits per weekday and per quarter of an hour,
    // 40 tables by name, a closure a year.
    Settings::All restaurant = Settings::defaults();
    for (int t = 1; t <= 40; ++t)
        restaurant.tables.tables.push_back({QString::number(t), QString(), 1, 4, {}, true});
    for (Settings::Meal& meal : restaurant.meals) {
        for (Settings::MealDay& day : meal.days)
            day.coversLimit = 80;
        meal.arrivalsPer15 = 20;
    }
    for (int y = 2000; y <= 2040; ++y)
        restaurant.closures.push_back({QDate(y, 8, 10), QDate(y, 8, 20), QStringLiteral("Ferie")});
    const double timedMs = bestOf(runs, [&] {
        found = FindConflicts(folder, last, 0, &restaurant);
        question = ConflictQuestion(found);
    });
    report("core-save-check-restaurant", "save: every check, with the restaurant's settings", n, timedMs, raw, -1,
           QStringLiteral("%1 conflicts, %2 notes").arg(found.conflicts.size()).arg(found.notes.size()));

    // The cards by date the editor builds on opening (one scan, and the memory it then holds), then
    // on the busiest day: a save's every check from the day's cards read at their positions, and the
    // free tables offered for a party at the day's first arrival.
    std::optional<DayIndex> days;
    const double daysMs = bestOf(runs, [&] {
        days.reset();
        days = DayIndex::build(folder);
    });
    const double daysHeld = double(days->heldBytes()) / (1024.0 * 1024.0);
    report("core-day-index", "cards by date built", n, daysMs, raw, -1,
           QStringLiteral("%1 days, %2 MB held").arg(days->dayCount()).arg(daysHeld, 0, 'f', 1));
    QHash<qint64, int> perDay;
    TScheda busiestCard;
    QDate busiest;
    Archivio::scan(folder, [&](const TScheda& c, int) {
        if (const auto d = DayOfCard(c)) {
            const int count = ++perDay[d->toJulianDay()];
            if (!busiest.isValid() || count > perDay.value(busiest.toJulianDay()) || *d == busiest) {
                busiest = *d;
                busiestCard = c;
            }
        }
    });
    busiestCard.set(Campo::Ottemperata, QStringLiteral("No")); // saved as a booking still to come
    int dayCards = 0;
    const double dayCheckMs = bestOf(runs * 5, [&] {
        const std::vector<DayCard> day = DayLoad::standing(
            DayLoad::dated(DayIndex::cardsOn(folder, days->positionsOn(busiest)), TrimmedRaw(busiestCard, Campo::Data)));
        dayCards = int(day.size());
        found = CheckDay(busiestCard, 0, day, n, &restaurant);
        question = ConflictQuestion(found);
    });
    report("core-day-save-check", "save: every check, from the cards by date (busiest day)", n, dayCheckMs, raw, -1,
           QStringLiteral("%1 cards that day, %2 conflicts, %3 notes")
               .arg(dayCards)
               .arg(found.conflicts.size())
               .arg(found.notes.size()));
    std::vector<Availability::Offer> offers;
    const double offersMs = bestOf(runs * 5, [&] {
        std::vector<Availability::Held> held;
        for (const DayCard& c : DayLoad::standing(DayIndex::cardsOn(folder, days->positionsOn(busiest))))
            if (QStringList tables = Availability::tablesOf(restaurant, c.card); !tables.isEmpty())
                held.push_back({{-1, 90}, std::move(tables)}); // no time read: every stay overlaps, the most work
        offers = Availability::freeTables(restaurant, 4, {20 * 60, 120}, held);
    });
    report("core-day-offers", "free tables offered, from the cards by date (busiest day)", n, offersMs, raw, -1,
           QStringLiteral("%1 offered").arg(offers.size()));

    // The customer index the editor builds on opening: one scan, and the memory it then holds.
    int customers = 0;
    const double indexMs = bestOf(runs, [&] { customers = CustomerIndex::build(folder)->customers(); });
    returnFreeMemory();
    const double before = residentMb();
    const auto index = CustomerIndex::build(folder);
    const double held = residentMb() - before;
    report("core-customer-index", "customer index built", n, indexMs, raw, -1,
           QStringLiteral("%1 customers, %2 MB held").arg(customers).arg(held, 0, 'f', 1));
    // The index's own work alone, card by card as the scan gives them (the archive's customers, who
    // book again and again), beside the same with every card another customer below.
    returnFreeMemory();
    qint64 ownNs = 0;
    {
        CustomerIndex own;
        Archivio::scan(folder, [&](const TScheda& c, int position) {
            QElapsedTimer timer;
            timer.start();
            own.update(position, c);
            ownNs += timer.nsecsElapsed();
        });
        report("core-customer-index-update", "customer index, updates alone (the archive's customers)", n,
               double(ownNs) / 1e6, raw, -1, QStringLiteral("%1 customers").arg(own.customers()));
    }
    // The statistics: every figure of a period from one scan. A year (the usual choice), and every
    // card of the archive in the period with the store's facts looked up for each (the worst case:
    // each card counted, its meal found, a hash look-up per card).
    {
        Settings::All restaurant = Settings::defaults();
        for (int t = 1; t <= 30; ++t) {
            Settings::Table table;
            table.name = QString::number(t);
            table.seatsMax = 4;
            restaurant.tables.tables.push_back(table);
        }
        Statistics::Figures year;
        const double yearMs = bestOf(runs, [&] {
            year = *Statistics::compute(folder, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31), restaurant);
        });
        report("stats-year", "statistics of a year, every figure (one scan)", n, yearMs, raw, -1,
               QStringLiteral("%1 bookings").arg(year.totals.bookings));
        // The store's facts laid out as factsIn lays them out: one entry per position.
        std::vector<Statistics::CardFacts> known(size_t(n) + 1);
        for (int p = 1; p <= n; ++p)
            known[size_t(p)] = Statistics::CardFacts{p % 25 == 0   ? Statistics::Fate::NoShow
                                                     : p % 14 == 0 ? Statistics::Fate::Cancelled
                                                                   : Statistics::Fate::Kept,
                                                     today.addDays(-(p % 40))};
        const Statistics::FactsLookup facts = [&known](int position, const TScheda&) {
            return size_t(position) < known.size() ? std::optional<Statistics::CardFacts>(known[size_t(position)])
                                                   : std::nullopt;
        };
        Statistics::Figures all;
        const double allMs = bestOf(
            runs, [&] { all = *Statistics::compute(folder, QDate(1990, 1, 1), today.addYears(1), restaurant, facts); });
        report("stats-everything", "statistics of every card, outcomes and creation looked up for each", n, allMs, raw,
               peakRssMb(), QStringLiteral("%1 bookings").arg(all.totals.bookings));
    }

    // The worst case for memory: every card another customer, with a telephone and an e-mail. The
    // cards are made in memory a batch at a time and only the index's updates of each batch are
    // timed: neither the making of the cards nor a clock read per card counts as the index's work.
    struct Distinct {
        double ms = 0;
        int customers = 0;
        double heldMb = 0;
    };
    // distinct: empty; it is left holding the customers.
    const auto everyCardAnother = [&](CustomerIndex& distinct) {
        std::vector<TScheda> batch(1024, last);
        returnFreeMemory();
        const double emptyMb = residentMb();
        Distinct out;
        qint64 updatingNs = 0;
        for (int first = 1; first <= n; first += int(batch.size())) {
            const int count = std::min(int(batch.size()), n - first + 1);
            for (int k = 0; k < count; ++k) {
                TScheda& card = batch[size_t(k)];
                card.set(Campo::Contatto, QStringLiteral("Cliente numero %1 Abituale").arg(first + k));
                card.set(Campo::Tel, QStringLiteral("333 %1").arg(1000000 + first + k));
                card.set(Campo::Email, QStringLiteral("cliente.numero.%1@example.org").arg(first + k));
            }
            QElapsedTimer timer;
            timer.start();
            for (int k = 0; k < count; ++k)
                distinct.update(first + k, batch[size_t(k)]);
            updatingNs += timer.nsecsElapsed();
        }
        out.ms = double(updatingNs) / 1e6;
        out.customers = distinct.customers();
        out.heldMb = residentMb() - emptyMb;
        return out;
    };
    Distinct first;
    double freshMs = 0;
    size_t freshBytes = 0;
    {
        CustomerIndex distinct;
        first = everyCardAnother(distinct);
        report("core-customer-index-distinct", "customer index, every card another customer (updates alone)", n,
               first.ms, raw, -1,
               QStringLiteral("%1 customers, %2 MB held").arg(first.customers).arg(first.heldMb, 0, 'f', 1));

        // What the row above cannot go below: as many bytes as that index holds, written once into
        // memory newly mapped the way the index maps its large pieces (huge pages where the system
        // gives them), while the index still holds its own. Where memory newly handed out is dear (a
        // virtual machine that gives freed memory back to its host, so that the next first touch of
        // a page is the host's work) this alone can exceed three raw reads; on a desktop it is a
        // small part of the row.
        returnFreeMemory();
        freshBytes = size_t(std::max(first.heldMb, 1.0) * 1024 * 1024);
        freshMs = freshMemoryMs(freshBytes);
    }
    report("core-fresh-memory", "memory newly mapped and written once, as much as that index held", n, freshMs, raw, -1,
           QStringLiteral("%1 MB").arg(double(freshBytes) / (1024.0 * 1024.0), 0, 'f', 1));

    // The same updates once more, at once: the memory the first index and the row above gave back
    // has just been freed, so this is the index's own work with the first touches of pages cheap
    // wherever the system hands the same memory out again (how much of it depends on the machine).
    CustomerIndex distinctAgain;
    const Distinct again = everyCardAnother(distinctAgain);
    report("core-customer-index-distinct-again",
           "customer index, every card another customer, again at once (updates alone)", n, again.ms, raw, -1,
           QStringLiteral("%1 customers, %2 MB held").arg(again.customers).arg(again.heldMb, 0, 'f', 1));

    // The reminder's text as a settings import may bring it: 16 million characters (32 MB), checked
    // and filled in as the settings window and the reminders window do, with no restaurant details
    // saved, so that every {telefono} asks for the words that lead to it. Independent of the archive.
    const auto reminderText = [&](const char* key, const char* label, const QString& lead, const QString& unit) {
        QString text = lead;
        text.reserve(16'000'000 + unit.size());
        while (text.size() < 16'000'000)
            text += unit;
        const Reminder::Values values{QStringLiteral("Rossi Mario"), QStringLiteral("18/12/2026"),
                                      QStringLiteral("20:30"), QStringLiteral("4"), QString(), QString()};
        const double ms = bestOf(3, [&] {
            Reminder::problem(text, QString(), QString());
            Reminder::fill(text, values);
        });
        report(key, label, n, ms, raw, -1, QStringLiteral("%1 characters").arg(text.size()));
    };
    reminderText("reminder-text-braces", "reminder text of 16 M \"{\" checked and filled", QString(),
                 QStringLiteral("{"));
    reminderText("reminder-text-empty", "reminder text of 16 M characters, an empty {telefono} every 18", QString(),
                 QStringLiteral("parola {telefono} "));
    reminderText("reminder-text-joined", "reminder text of 16 M characters, \"o {telefono}\" after one long word",
                 QString(1'000'000, QLatin1Char('x')), QStringLiteral(" o {telefono}"));
    return 0;
}
