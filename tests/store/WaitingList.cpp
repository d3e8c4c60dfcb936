// The waiting list in the store: entries come back as written, bad ones are refused with a reason,
// past days stay stored, a request that became a booking is closed by that card, and erasing a
// customer or anonymising old days leaves none of their personal values in the file.
#include "store/WaitingList.h"
#include "store/CardLinks.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "support/RawRecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using WaitingList::Entry;

Entry entry(const char* name, QDate date, int persons = 4, const char* phone = "333 123 4567") {
    Entry e;
    e.date = date;
    e.meal = QStringLiteral("Cena");
    e.from = 20 * 60;
    e.to = 21 * 60;
    e.persons = persons;
    e.name = QString::fromUtf8(name);
    e.telephone = QString::fromUtf8(phone);
    e.note = QStringLiteral("seggiolone per il bimbo");
    e.taken = QDateTime(QDate(2026, 12, 15), QTime(18, 5, 0));
    return e;
}

TScheda card(const QByteArray& name) {
    return TScheda::fromBytes(Raw::record({{"Data", "19/12/2026"},
                                           {"OreApp", "20"},
                                           {"MinutiApp", "00"},
                                           {"Contatto", name},
                                           {"Cel", "4"},
                                           {"Ottemperata", Raw::No}})
                                  .constData());
}

} // namespace

class TestWaitingList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Store> m_store;

    Sql::Database& db() { return m_store->db(); }
    QByteArray storeBytes() {
        QFile f(Store::pathIn(m_dir.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() {
        QFile::remove(Store::pathIn(m_dir.path()));
        m_store = std::make_unique<Store>(m_dir.path(), Store::Need::Write);
        QVERIFY(m_store->canWrite());
    }
    void cleanup() { m_store.reset(); }

    // Every field comes back; a change rewrites it; the day and the coming days list in order of day
    // and arrival; past days stay in the store; a removed entry is gone.
    void entriesRoundTrip() {
        Entry verdi = entry("Verdi Anna", QDate(2026, 12, 19));
        verdi.id = WaitingList::add(db(), verdi);
        Entry early = entry("Neri Lia", QDate(2026, 12, 19), 2);
        early.from = 19 * 60 + 30;
        early.meal.clear();
        early.telephone.clear();
        early.id = WaitingList::add(db(), early);
        Entry past = entry("Blu Eva", QDate(2026, 12, 10));
        past.id = WaitingList::add(db(), past);
        const Entry sunday = [&] {
            Entry e = entry("Gialli Ugo", QDate(2026, 12, 20));
            e.id = WaitingList::add(db(), e);
            return e;
        }();

        QCOMPARE(WaitingList::find(db(), verdi.id), std::optional<Entry>(verdi));
        QCOMPARE(WaitingList::on(db(), QDate(2026, 12, 19)), (std::vector<Entry>{early, verdi}));
        QCOMPARE(WaitingList::between(db(), QDate(2026, 12, 15), QDate()), (std::vector<Entry>{early, verdi, sunday}));
        QCOMPARE(WaitingList::on(db(), QDate(2026, 12, 10)), std::vector<Entry>{past});
        QCOMPARE(WaitingList::openCountsFrom(db(), QDate(2026, 12, 15)),
                 (QHash<QDate, int>{{QDate(2026, 12, 19), 2}, {QDate(2026, 12, 20), 1}}));

        verdi.persons = 6;
        verdi.to = 22 * 60;
        verdi.date = QDate(2026, 12, 20);
        verdi.note = QString::fromUtf8("tavolo all'aperto, è possibile?");
        QVERIFY(WaitingList::update(db(), verdi));
        QCOMPARE(WaitingList::find(db(), verdi.id), std::optional<Entry>(verdi));
        QVERIFY(WaitingList::remove(db(), early.id));
        QVERIFY(!WaitingList::find(db(), early.id));
        QVERIFY(!WaitingList::update(db(), early));
        QCOMPARE(WaitingList::on(db(), QDate(2026, 12, 19)).size(), size_t(0));
    }

    // Bad entries are refused with the reason; the store refuses them too, so no code path can
    // keep one.
    void validation_data() {
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QDate today(2026, 12, 15);
        QTest::newRow("fine, today") << 2 << 1200 << 1260 << today << "Verdi" << QString();
        QTest::newRow("persons 0") << 0 << 1200 << 1260 << today << "Verdi"
                                   << QStringLiteral("Indicare per quante persone è la richiesta: almeno 1.");
        QTest::newRow("to before from") << 2 << 1260 << 1200 << today << "Verdi"
                                        << QStringLiteral("L'orario \"alle\" (20:00) deve venire dopo l'orario "
                                                          "\"dalle\" (21:00).");
        QTest::newRow("to equal to from") << 2 << 1200 << 1200 << today << "Verdi"
                                          << QStringLiteral("L'orario \"alle\" (20:00) deve venire dopo l'orario "
                                                            "\"dalle\" (20:00).");
        QTest::newRow("past date") << 2 << 1200 << 1260 << today.addDays(-1) << "Verdi"
                                   << QStringLiteral("Il giorno 14/12/2026 è già passato: la lista d'attesa accoglie "
                                                     "richieste da oggi in poi.");
        QTest::newRow("no name") << 2 << 1200 << 1260 << today << "  "
                                 << QStringLiteral("Indicare il nome del cliente in attesa.");
    }
    void validation() {
        QFETCH(int, persons);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Entry e = entry("x", date, persons);
        e.from = from;
        e.to = to;
        e.name = name;
        QCOMPARE(WaitingList::check(e, QDate(2026, 12, 15)).value_or(QString()), message);
        if (!message.isEmpty() && (persons < 1 || to <= from))
            QVERIFY_THROWS_EXCEPTION(StoreError, WaitingList::add(db(), e));
    }

    // Closed by the card it became; the card rewritten by someone else keeps the entry closed but no
    // longer names a position. Closing twice does nothing.
    void closedByItsCard() {
        const qint64 id = WaitingList::add(db(), entry("Verdi Anna", QDate(2026, 12, 19)));
        const QDateTime when(QDate(2026, 12, 16), QTime(9, 30));
        QVERIFY(WaitingList::close(db(), id, 14, card("Verdi Anna"), when));
        QVERIFY(!WaitingList::close(db(), id, 15, card("Verdi Anna"), when));
        auto back = WaitingList::find(db(), id);
        QCOMPARE(back->closed, when);
        QCOMPARE(back->closedPosition, 14);
        QVERIFY(!back->isOpen());
        QCOMPARE(WaitingList::on(db(), QDate(2026, 12, 19), true).size(), size_t(0));
        QCOMPARE(WaitingList::openCountsFrom(db(), QDate(2026, 12, 15)).size(), 0);

        CardLinks::attach(db(), 14, card("Rossi Mario")); // another card at 14 now
        back = WaitingList::find(db(), id);
        QVERIFY(!back->isOpen());
        QCOMPARE(back->closedPosition, 0);
    }

    // The customer's entries (by name in any spelling, or by a telephone number of theirs) and the
    // entries of old days lose name, telephone and note, down to the file's bytes; the rest stays.
    void privacyEraseCoversEntries() {
        const qint64 a = WaitingList::add(db(), entry("Verdi Anna", QDate(2026, 12, 19), 4, "+39 333 123 4567"));
        const qint64 b = WaitingList::add(db(), entry("  VERDI   anna ", QDate(2026, 12, 20), 2, "0511111111"));
        const qint64 c = WaitingList::add(db(), entry("Anna V.", QDate(2026, 12, 21), 2, "3331234567"));
        Entry rossi = entry("Rossi Mario", QDate(2026, 12, 22), 3, "347 000 1111");
        rossi.note = QStringLiteral("vicino alla finestra");
        const qint64 d = WaitingList::add(db(), rossi);
        const qint64 old = WaitingList::add(db(), entry("Neri Lia", QDate(2024, 5, 2), 2, "320 555 6666"));
        QVERIFY(storeBytes().contains("Verdi Anna"));

        QCOMPARE(WaitingList::eraseCustomer(db(), u"verdi anna", {QByteArray("331234567")}), 3);
        for (qint64 id : {a, b, c}) {
            const auto e = WaitingList::find(db(), id);
            QCOMPARE(e->name, QStringLiteral("Cliente cancellato"));
            QCOMPARE(e->telephone, QString());
            QCOMPARE(e->note, QString());
            QVERIFY(e->persons >= 2); // the figures stay
        }
        QCOMPARE(WaitingList::find(db(), d)->name, QStringLiteral("Rossi Mario"));
        QCOMPARE(WaitingList::eraseCustomer(db(), u"verdi anna", {}), 0); // nothing left to erase
        // Their bookings to come kept: so are their requests from that day on.
        QCOMPARE(WaitingList::eraseCustomer(db(), u"rossi mario", {}, QDate(2026, 12, 22)), 0);
        QCOMPARE(WaitingList::find(db(), d)->name, QStringLiteral("Rossi Mario"));

        QCOMPARE(WaitingList::anonymiseBefore(db(), QDate(2024, 12, 15)), 1);
        QCOMPARE(WaitingList::find(db(), old)->name, QStringLiteral("Cliente cancellato"));
        QCOMPARE(WaitingList::find(db(), old)->date, QDate(2024, 5, 2));
        QCOMPARE(WaitingList::find(db(), d)->telephone, QStringLiteral("347 000 1111"));

        m_store.reset();
        const QByteArray bytes = storeBytes();
        for (const char* gone :
             {"Verdi", "VERDI", "Anna V.", "4567", "0511111111", "Neri Lia", "320 555", "seggiolone"})
            QVERIFY2(!bytes.contains(gone), gone);
        QVERIFY(bytes.contains("Rossi Mario"));
    }
};

QTEST_GUILESS_MAIN(TestWaitingList)
#include "WaitingList.moc"
