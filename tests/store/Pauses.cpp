// Pauses in taking bookings: when one holds (to the minute of its end, on its day only), which bookings
// it holds for (the card's meal by name, else by the hours; the meals the settings start from before
// they are saved), and the store's rows: set in place of the one before, resumed, old days forgotten,
// and the cached reading that follows a write by another connection.
#include "service/BookingPause.h"
#include "store/PauseStore.h"
#include "store/Store.h"

#include <QTemporaryDir>
#include <QTest>

using namespace BookingPause;

namespace {
const QDate kDay(2026, 12, 19);
QDateTime at(int h, int m, QDate day = kDay) {
    return QDateTime(day, QTime(h, m));
}
} // namespace

class PausesTest : public QObject {
    Q_OBJECT
private slots:
    void holdsToItsEnd_data() {
        QTest::addColumn<int>("until");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("holds");
        QTest::newRow("a minute before 21:00") << 21 * 60 << at(20, 59) << true;
        QTest::newRow("21:00") << 21 * 60 << at(21, 0) << false;
        QTest::newRow("the day before") << 21 * 60 << at(23, 0, kDay.addDays(-1)) << true;
        QTest::newRow("until resumed, late that day") << -1 << at(23, 59) << true;
        QTest::newRow("until resumed, the day after") << -1 << at(0, 0, kDay.addDays(1)) << false;
    }
    void holdsToItsEnd() {
        QFETCH(int, until);
        QFETCH(QDateTime, now);
        QFETCH(bool, holds);
        QCOMPARE(BookingPause::holds({kDay, QStringLiteral("Cena"), until}, now), holds);
    }

    void holdingForABooking() {
        const Pauses paused{{kDay, QStringLiteral("Cena"), 21 * 60}};
        Settings::All saved = Settings::defaults();
        Settings::All none = saved;
        none.meals.clear(); // meals never saved: the ones the page starts from
        for (const Settings::All* s : {&saved, &none}) {
            QVERIFY(holding(paused, *s, kDay, "cena", 20 * 60 + 30, at(20, 10)));
            QVERIFY(holding(paused, *s, kDay, "", 20 * 60 + 30, at(20, 10))); // by the hours
            QVERIFY(!holding(paused, *s, kDay, "", 13 * 60, at(20, 10)));
            QVERIFY(!holding(paused, *s, kDay, "Pranzo", 20 * 60 + 30, at(20, 10))); // its meal by name
            QVERIFY(!holding(paused, *s, kDay.addDays(1), "Cena", 20 * 60 + 30, at(20, 10)));
            QVERIFY(!holding(paused, *s, kDay, "Cena", 20 * 60 + 30, at(21, 0)));
        }
        QVERIFY(!holding({}, saved, kDay, "Cena", 20 * 60, at(20, 10)));
        QCOMPARE(sentence(paused[0]), QStringLiteral("Prenotazioni in pausa: cena di sabato 19/12/2026 fino alle 21:00."));
        QCOMPARE(sentence({kDay, QStringLiteral("Pranzo"), -1}),
                 QStringLiteral("Prenotazioni in pausa: pranzo di sabato 19/12/2026 finché non vengono riprese."));
    }

    void storedAndFollowed() {
        QTemporaryDir dir;
        QVERIFY(PauseStore::current(dir.path()).empty()); // no store: none, nothing created
        QVERIFY(!QFile::exists(Store::pathIn(dir.path())));
        Store store(dir.path(), Store::Need::Write);
        PauseStore::set(store.db(), {kDay.addDays(-3), QStringLiteral("Cena"), -1});
        PauseStore::set(store.db(), {kDay, QStringLiteral("Cena"), 21 * 60});
        PauseStore::set(store.db(), {kDay, QStringLiteral("cena"), 22 * 60}); // in place of the one before
        PauseStore::set(store.db(), {kDay, QStringLiteral("Pranzo"), -1});
        const Pauses expected{{kDay, QStringLiteral("cena"), 22 * 60}, {kDay, QStringLiteral("Pranzo"), -1}};
        QCOMPARE(PauseStore::load(store.db()), expected); // three days before: forgotten
        QCOMPARE(PauseStore::current(dir.path()), expected);
        {
            Store other(dir.path(), Store::Need::Write); // another copy of the program
            QVERIFY(PauseStore::resume(other.db(), kDay, QStringLiteral("CENA")));
            QVERIFY(!PauseStore::resume(other.db(), kDay, QStringLiteral("Cena")));
        }
        QCOMPARE(PauseStore::current(dir.path()), (Pauses{{kDay, QStringLiteral("Pranzo"), -1}}));
    }
};

QTEST_GUILESS_MAIN(PausesTest)
#include "Pauses.moc"
