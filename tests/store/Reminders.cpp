// Reminders sent, in the store: kept with their card across openings, written in its history, read
// for a whole day in one go, and never inherited by another card at the same position.
#include "store/Reminders.h"
#include "store/History.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/Store.h"
#include "support/RawRecord.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}
const QDateTime kNoon(QDate(2026, 12, 18), QTime(12, 5));
const QDateTime kLater(QDate(2026, 12, 18), QTime(12, 40));
} // namespace

class RemindersTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void keptWithItsCard() {
        const TScheda rossi = cardOf(Raw::card("19/12/2026", "4", Raw::No));
        const TScheda bianchi = cardOf(Raw::card("19/12/2026", "2", Raw::No, "Bianchi Anna"));
        const TScheda verdi = cardOf(Raw::card("19/12/2026", "6", Raw::No, "Verdi Luca"));
        {
            Store store(m_dir.path(), Store::Need::Write);
            QVERIFY(store.canWrite());
            QCOMPARE(Reminders::get(store.db(), 1, rossi), std::nullopt);
            Reminders::record(store.db(), 1, rossi, ReminderChannel::WhatsApp, kNoon);
            Reminders::record(store.db(), 2, bianchi, ReminderChannel::Other, kNoon);
            Reminders::record(store.db(), 2, bianchi, ReminderChannel::Email, kLater); // the last one counts
        }
        Store store(m_dir.path(), Store::Need::Read); // another opening: still there
        QCOMPARE(Reminders::get(store.db(), 1, rossi), (ReminderSent{kNoon, ReminderChannel::WhatsApp}));
        QCOMPARE(Reminders::get(store.db(), 2, bianchi), (ReminderSent{kLater, ReminderChannel::Email}));
        QCOMPARE(
            History::of(store.db(), 2, bianchi),
            (std::vector<History::Entry>{
                {kNoon, Reminders::HistoryField, QString(), QStringLiteral("Segnato come inviato")},
                {kLater, Reminders::HistoryField, QStringLiteral("Segnato come inviato"), QStringLiteral("E-mail")}}));

        // Verdi now lies where Rossi was (an older archive put back): Rossi's reminder is not his.
        QCOMPARE(Reminders::get(store.db(), 1, verdi), std::nullopt);
        const QHash<int, ReminderSent> day =
            Reminders::of(store.db(), {{1, CardLinks::checkOf(verdi)}, {2, CardLinks::checkOf(bianchi)}, {3, 0}});
        QCOMPARE(day.size(), 1);
        QCOMPARE(day.value(2).channel, ReminderChannel::Email);
        QCOMPARE(Reminders::of(store.db(), {{1, CardLinks::checkOf(rossi)}}).value(1).when, kNoon);
    }

    // A store of the version before gains the table and keeps its cards.
    void olderStoreGainsTheTable() {
        const QString folder = m_dir.path() + QStringLiteral("/older");
        QVERIFY(QDir().mkpath(folder));
        const TScheda rossi = cardOf(Raw::card("19/12/2026", "4", Raw::No));
        {
            Sql::Database db(Store::pathIn(folder), Sql::Database::Mode::ReadWriteCreate);
            for (int v = 1; v <= 3; ++v)
                db.exec(Schema::stepTo(v));
            db.prepare("INSERT INTO cards (position, card_check) VALUES (1, ?1)")
                .bind(1, CardLinks::checkOf(rossi))
                .run();
            db.exec("PRAGMA user_version = 3");
        }
        Store store(folder, Store::Need::Write);
        QVERIFY2(store.canWrite(), qPrintable(store.problem()));
        Reminders::record(store.db(), 1, rossi, ReminderChannel::WhatsApp, kNoon);
        QCOMPARE(store.db().scalar("SELECT count(*) FROM cards"), qint64(1));
        QCOMPARE(Reminders::get(store.db(), 1, rossi)->when, kNoon);
    }
};

QTEST_GUILESS_MAIN(RemindersTest)
#include "Reminders.moc"
