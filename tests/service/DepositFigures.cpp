// The deposits' figures over a small archive built byte by byte, with the store's rows set by hand;
// every expected value counted below from the fixture's table.
#include "service/DepositFigures.h"
#include "store/DepositStore.h"
#include "store/Outcomes.h"
#include "store/Store.h"

#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

using Deposits::State;
using namespace DepositFigures;

namespace {
struct Row {
    const char* date;
    const char* name;
    int deposit; // a State; 0: no row
    Outcome outcome;
};

// Period 15/01/2027 – 28/02/2027.
//  #  day         deposit        outcome         counts as
//  1  20/01       Pagata         Arrivata        Jan asked, paid; with paid
//  2  25/01       Trattenuta     Non presentata  Jan asked, paid, kept; with paid, no-show
//  3  30/01       Richiesta      Non presentata  Jan asked; without, no-show
//  4  02/02       Restituita     Annullata       Feb asked, paid, refunded; with paid
//  5  10/02       Non richiesta  Arrivata        without
//  6  14/02       —              Non presentata  without, no-show
//  7  20/02       —              —               without
//  8  10/01       Pagata         Non presentata  before the period: nowhere
//  9  15/02       (another card's Pagata)        without: the row is not this card's
// 10  "domani"    Pagata         —               no date: nowhere
const Row kRows[] = {
    {"20/01/2027", "Rossi", int(State::Pagata), Outcome::Arrivata},
    {"25/01/2027", "Bianchi", int(State::Trattenuta), Outcome::NonPresentata},
    {"30/01/2027", "Verdi", int(State::Richiesta), Outcome::NonPresentata},
    {"02/02/2027", "Neri", int(State::Restituita), Outcome::Annullata},
    {"10/02/2027", "Gialli", int(State::NonRichiesta), Outcome::Arrivata},
    {"14/02/2027", "Blu", 0, Outcome::NonPresentata},
    {"20/02/2027", "Viola", 0, Outcome::None},
    {"10/01/2027", "Rosa", int(State::Pagata), Outcome::NonPresentata},
    {"15/02/2027", "Grigi", 0, Outcome::None},
    {"domani", "Marroni", int(State::Pagata), Outcome::None},
};

QByteArray bytesOf(const Row& r, const char* name) {
    return Raw::card(r.date, "1", Raw::No, name);
}
} // namespace

class DepositFiguresTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QByteArray file;
        for (const Row& r : kRows)
            file += bytesOf(r, r.name);
        QVERIFY(Raw::writeFile(Archivio::pathIn(m_dir.path()), file));
    }

    void withoutAStore() {
        const auto f = compute(m_dir.path(), QDate(2027, 1, 15), QDate(2027, 2, 28));
        QVERIFY(f);
        QVERIFY(!f->known);
        QCOMPARE(f->withPaid.bookings, 0);
        QCOMPARE(f->withoutPaid.bookings, 8); // rows 1–7 and 9
        QCOMPARE(f->withoutPaid.noShows, 0);
        QCOMPARE(f->months.size(), size_t(2));
        QCOMPARE(f->months[0], (Month{QDate(2027, 1, 1)}));
    }

    void countedByHand() {
        {
            Store store(m_dir.path(), Store::Need::Write);
            QVERIFY(store.canWrite());
            const QDateTime when(QDate(2027, 1, 2), QTime(12, 0));
            for (int i = 0; i < int(std::size(kRows)); ++i) {
                const Row& r = kRows[i];
                const TScheda card = TScheda::fromBytes(bytesOf(r, r.name).constData());
                if (r.deposit)
                    DepositStore::set(store.db(), i + 1, card,
                                      {State(r.deposit), Amount::ofCents(2000), when, when, {}, when});
                if (r.outcome != Outcome::None)
                    Outcomes::set(store.db(), i + 1, card, r.outcome, {}, when);
            }
            // Row 9: a deposit kept for the card that was at its place before.
            const TScheda before = TScheda::fromBytes(bytesOf(kRows[8], "Ferri").constData());
            DepositStore::set(store.db(), 9, before, {State::Pagata, Amount::ofCents(2000), when, when, {}, when});
        }
        const auto f = compute(m_dir.path(), QDate(2027, 1, 15), QDate(2027, 2, 28));
        QVERIFY(f);
        QVERIFY(f->known);
        QCOMPARE(f->months.size(), size_t(2));
        QCOMPARE(f->months[0], (Month{QDate(2027, 1, 1), 3, 2, 1, 0}));
        QCOMPARE(f->months[1], (Month{QDate(2027, 2, 1), 1, 1, 0, 1}));
        QCOMPARE(f->withPaid.bookings, 3);
        QCOMPARE(f->withPaid.noShows, 1);
        QCOMPARE(f->withoutPaid.bookings, 5);
        QCOMPARE(f->withoutPaid.noShows, 2);
        QCOMPARE(f->withPaid.rate(), 1.0 / 3);
        QCOMPARE(f->withoutPaid.rate(), 0.4);

        // One day's period: only that day's card, its month alone.
        const auto day = compute(m_dir.path(), QDate(2027, 1, 25), QDate(2027, 1, 25));
        QCOMPARE(day->months.size(), size_t(1));
        QCOMPARE(day->months[0], (Month{QDate(2027, 1, 1), 1, 1, 1, 0}));
        QCOMPARE(day->withPaid.noShows, 1);
        QCOMPARE(day->withoutPaid.bookings, 0);

        std::atomic<bool> cancel{true};
        QVERIFY(!compute(m_dir.path(), QDate(2027, 1, 15), QDate(2027, 2, 28), &cancel));
    }

    // A period spanning a year's end lists each month once, in order.
    void monthsAcrossTheYear() {
        const Figures f = Counter(QDate(2026, 11, 30), QDate(2027, 2, 1)).result();
        QCOMPARE(f.months.size(), size_t(4));
        QCOMPARE(f.months[1].month, QDate(2026, 12, 1));
        QCOMPARE(f.months[3].month, QDate(2027, 2, 1));
        QVERIFY(Counter(QDate(2027, 2, 1), QDate(2027, 1, 1)).result().months.empty());
    }
};

QTEST_GUILESS_MAIN(DepositFiguresTest)
#include "DepositFigures.moc"
