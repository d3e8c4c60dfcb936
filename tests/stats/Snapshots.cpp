// Pictures of the statistics window for the README and docs/: with MENSORIA_SNAPSHOT=<folder> set, a
// year of a trattoria's bookings is made up (lunches and dinners, busier at weekends, a few no-shows
// and cancellations, each booked some days ahead) and the window and its print are saved there as
// statistiche.png and statistiche-stampa.png (with "-200" at QT_SCALE_FACTOR=2). Skipped otherwise.
#include "app/Windows.h"
#include "platform/Modal.h"
#include "stats/Statistiche.h"
#include "stats/StatsPrint.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"
#include "tests/store/ByHand.h"

#include <QComboBox>
#include <QDir>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

namespace {
// Fixed, so the pictures don't depend on the day they are made. It is a Tuesday, a day on which
// the made-up trattoria is open.
const QDate kToday(2026, 12, 15);

// The same bookings in two forms: the archive's bytes, and one fact per record for what goes into
// the store. A fact's position is its record's place in the archive, counted from 1.
struct Made {
    QByteArray archive;
    struct Fact {
        int position;
        QByteArray record;
        QDateTime created;
        Outcome outcome;
    };
    std::vector<Fact> facts;
};

// Two years up to today, so that the year shown has the one before to compare with.
Made aTrattoria() {
    // The fixed seed makes every run give the same bookings. An added, removed or reordered draw
    // changes all those after it.
    QRandomGenerator random(20261215);
    Made made;
    const char* names[] = {"Rossi Mario", "Bianchi Anna", "Esposito Luca", "Romano Giulia", "Colombo Marco",
                           "Ricci Sara",  "Marino Paolo", "Greco Elena",   "Bruno Davide",  "Gallo Chiara"};
    int position = 0;
    for (QDate day = kToday.addYears(-2); day <= kToday.addDays(20); day = day.addDays(1)) {
        if (day.dayOfWeek() == 1)
            continue; // closed on Mondays
        // Friday counts as weekend too: Qt numbers the days from Monday as 1, so 5 to 7 are Friday
        // to Sunday.
        const bool weekend = day.dayOfWeek() >= 5;
        // Swings between 0.75 and 1.25 over the year, highest around day 191 (early July) and
        // lowest around day 9.
        const double season = 1.0 + 0.25 * std::sin((day.dayOfYear() - 100) * 2 * M_PI / 365.0);
        const double growth = day.year() == kToday.year() ? 1.12 : 1.0;
        for (int meal = 0; meal < 2; ++meal) {
            const int base = meal == 0 ? (weekend ? 7 : 4) : (weekend ? 14 : 8);
            // A Saturday dinner at the July peak of 2026 gives 14 * 1.25 * 1.12 = 19.6, plus 0 to
            // 2, cut to 19, 20 or 21 bookings.
            const int bookings = int(base * season * growth + random.bounded(3));
            for (int i = 0; i < bookings; ++i) {
                // Repeated values act as weights: a party of 2 comes up 4 times in 14. The bound
                // must stay equal to the number of entries, here and for the days ahead below.
                const int party = std::array{1, 2, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 8, 12}[random.bounded(14)];
                const QByteArray hour =
                    meal == 0 ? QByteArray::number(12 + random.bounded(3)) : QByteArray::number(19 + random.bounded(3));
                // About one record in 60 gets "?" for its persons, so the year also has bookings
                // without a number.
                QByteArray r =
                    Raw::record({{"Data", day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1()},
                                 {"OreApp", hour},
                                 {"MinutiApp", random.bounded(2) ? "30" : "00"},
                                 {"Tipologia", meal == 0 ? "Pranzo" : "Cena"},
                                 {"Contatto", names[random.bounded(10)]},
                                 {"Cel", random.bounded(60) == 0 ? QByteArray("?") : QByteArray::number(party)},
                                 {"Ottemperata", day < kToday ? Raw::Si : Raw::No}});
                made.archive += r;
                // Must go up once for each record appended, or the store's facts would point at
                // other bookings.
                ++position;
                const int ahead = std::array{0, 0, 1, 1, 2, 3, 5, 7, 10, 14, 21, 30, 45}[random.bounded(13)];
                const int roll = int(random.bounded(100));
                // Today and later are still only confirmed. Of the past ones, rolls 0 to 3 are
                // no-shows (4%), 4 to 10 cancelled (7%) and the other 89% arrived.
                const Outcome outcome = day >= kToday ? Outcome::Confermata
                                        : roll < 4    ? Outcome::NonPresentata
                                        : roll < 11   ? Outcome::Annullata
                                                      : Outcome::Arrivata;
                made.facts.push_back({position, r, QDateTime(day.addDays(-ahead), QTime(11, 0)), outcome});
            }
        }
    }
    return made;
}
} // namespace

class StatsSnapshots : public QObject {
    Q_OBJECT
    QString m_folder;

private slots:
    // A skip here makes Qt skip the test functions as well, so aYear can count on a folder that
    // exists.
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void aYear() {
        ProgramSandbox sandbox(kToday);
        const Made made = aTrattoria();
        QVERIFY(sandbox.writeArchive(made.archive));
        Settings::All s = Settings::defaults();
        s.restaurant.name = QStringLiteral("Trattoria da Gino");
        s.meals.erase(s.meals.begin()); // lunch and dinner only
        for (int i = 1; i <= 12; ++i) {
            Settings::Table t;
            t.name = QString::number(i);
            // Six tables of 4, four of 6 and two of 8: 64 seats for the occupancy figures.
            t.seatsMax = i <= 6 ? 4 : (i <= 10 ? 6 : 8);
            s.tables.tables.push_back(t);
        }
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), s), QString());
        {
            // The block closes the store before the statistics window opens on the same folder.
            Store store(sandbox.folder(), Store::Need::Write);
            QVERIFY(store.canWrite());
            store.db().exec("PRAGMA synchronous=OFF"); // made-up rows: no need to wait for the disk
            for (const auto& f : made.facts) {
                const TScheda card = TScheda::fromBytes(f.record.constData());
                History::recordSave(store.db(), f.position, std::nullopt, card, f.created);
                // Arrivals get no outcome of their own in the store; their records already carry
                // Si in Ottemperata.
                if (f.outcome != Outcome::Arrivata)
                    Outcomes::set(store.db(), f.position, card, f.outcome, QString(), f.created);
            }
        }
        const bool doubled = qApp->devicePixelRatio() > 1.5;
        const QString suffix = doubled ? QStringLiteral("-200.png") : QStringLiteral(".png");

        WindowSetGuard windows;
        TfrmStatistiche window(nullptr);
        // Only registered here; it runs once Modal::exec below has the window up, and its close()
        // lets exec return.
        Modal::onNext([&](QDialog* d) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QTRY_VERIFY(window.figures() && !window.reading());
            d->findChild<QComboBox*>(QStringLiteral("cboPeriodo"))->setCurrentIndex(TfrmStatistiche::QuestAnno);
            // The window starts on the current month, so its old figures begin in December.
            // Waiting for January makes sure the year has been read. The longer timeout allows for
            // two years of records.
            QTRY_VERIFY_WITH_TIMEOUT(!window.reading() && window.figures()->from.month() == 1, 20000);
            QTest::qWait(300);
            QVERIFY(d->grab().save(QDir(m_folder).filePath(QStringLiteral("statistiche") + suffix)));
            // Grabbed by itself, the panel is drawn whole, including what the window has scrolled
            // out of view.
            QWidget* charts = d->findChild<QWidget*>(QStringLiteral("panGrafici"));
            QVERIFY(charts->grab().save(QDir(m_folder).filePath(QStringLiteral("statistiche-grafici") + suffix)));
            const Report::Prepared pages = StatsPrint::prepare(*window.figures(), QStringLiteral("Trattoria da Gino"));
            // Only the first page is saved. Its resolution is doubled by hand because, unlike a
            // widget's grab, it is given as a number here.
            QVERIFY(pages.image(0, doubled ? 120 : 60)
                        .save(QDir(m_folder).filePath(QStringLiteral("statistiche-stampa") + suffix)));
            d->close();
        });
        Modal::exec(&window);
    }
};

QTEST_MAIN(StatsSnapshots)
#include "Snapshots.moc"
