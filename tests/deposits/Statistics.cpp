// The statistics' figure of the deposits on the real window, against a fixture counted by hand:
// per month the deposits asked, paid, kept and given back, and the no-show rate of the bookings with a
// paid deposit beside that of the others. Without rules or deposits the figure is not there.
#include "stats/Statistiche.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/DepositStore.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {
using Deposits::State;

struct Booking {
    const char* date;
    std::optional<State> deposit;
    Outcome outcome;
};

// November: 1 paid and came, 2 paid and kept (no-show), 3 asked and never paid (no-show), 4 none
// (no-show), 5 none (came). December: 6 given back (cancelled), 7 paid (came), 8 not asked (no-show),
// 9 none. January 2022, outside the period: 10 paid.
//
// By hand: November asked 3 (1, 2, 3), paid 2 (1, 2), kept 1 (2), given back 0; December asked 2
// (6, 7), paid 2, kept 0, given back 1 (6). With a paid deposit: 1, 2, 6, 7, one no-show (2): 1 of
// 4, 25 %. The others: 3, 4, 5, 8, 9, three no-shows (3, 4, 8): 3 of 5, 60 %.
const Booking kBookings[] = {
    {"10/11/2021", State::Pagata, Outcome::Arrivata},        {"12/11/2021", State::Trattenuta, Outcome::NonPresentata},
    {"20/11/2021", State::Richiesta, Outcome::NonPresentata}, {"21/11/2021", std::nullopt, Outcome::NonPresentata},
    {"22/11/2021", std::nullopt, Outcome::Arrivata},         {"05/12/2021", State::Restituita, Outcome::Annullata},
    {"06/12/2021", State::Pagata, Outcome::Arrivata},        {"07/12/2021", State::NonRichiesta, Outcome::NonPresentata},
    {"08/12/2021", std::nullopt, Outcome::None},             {"05/01/2022", State::Pagata, Outcome::None},
};

void prepare(const ProgramSandbox& sandbox, bool rules) {
    QByteArray bytes;
    for (const Booking& b : kBookings) {
        QByteArray r = Raw::card(b.date, "1", Raw::No, "Cliente");
        Raw::put(r, "Cel", "6");
        bytes += r;
    }
    QVERIFY(sandbox.writeArchive(bytes));
    Settings::All s = Settings::defaults();
    if (rules) {
        s.deposits.cases = {Deposits::Case{}};
        s.deposits.paymentLink = QStringLiteral("https://pay.example.it/gino");
    }
    QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), s), QString());
    Store store(sandbox.folder(), Store::Need::Write);
    const QDateTime when(QDate(2021, 11, 1), QTime(12, 0));
    for (int i = 0; i < int(std::size(kBookings)); ++i) {
        const TScheda card = Archivio::readAt(sandbox.folder(), i + 1);
        if (const auto state = kBookings[i].deposit) {
            const bool paid = *state != State::Richiesta && *state != State::NonRichiesta;
            DepositStore::set(store.db(), i + 1, card,
                              {*state, *state == State::NonRichiesta ? Amount() : Amount::ofCents(3000), when,
                               paid ? when : QDateTime(), {}, when});
        }
        if (kBookings[i].outcome != Outcome::None)
            Outcomes::set(store.db(), i + 1, card, kBookings[i].outcome, QString(), when);
    }
}

template <typename T = QWidget> T* child(QObject* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QList<QStringList> rows(QTableWidget* table) {
    QList<QStringList> out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << (table->item(r, c) ? table->item(r, c)->text() : QString());
        out << row;
    }
    return out;
}

void onWindow(const std::function<void(TfrmStatistiche*)>& inside) {
    WindowSetGuard windows;
    frmAvvio->show();
    bool ran = false;
    Modal::onNext([&](QDialog* d) {
        auto* w = qobject_cast<TfrmStatistiche*>(d);
        QVERIFY(w);
        w->show();
        child<QDateEdit>(w, "txtDal")->setDate(QDate(2021, 11, 1));
        child<QDateEdit>(w, "txtAl")->setDate(QDate(2021, 12, 31));
        QTRY_VERIFY(w->figures() && !w->reading());
        // The figure's own reading of the period (after the month's at the opening).
        QTRY_VERIFY(child<QTableWidget>(w, "tblCaparre")->rowCount() == 3);
        inside(w);
        ran = true;
        w->close();
    });
    QTest::mouseClick(child(frmAvvio, "imgStatistiche"), Qt::LeftButton);
    QVERIFY(ran);
}
} // namespace

class DepositStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void countedByHand() {
        ProgramSandbox sandbox;
        prepare(sandbox, true);
        onWindow([](TfrmStatistiche* w) {
            QVERIFY(!child(w, "panCaparre")->isHidden());
            QTRY_COMPARE(rows(child<QTableWidget>(w, "tblCaparre")),
                     (QList<QStringList>{{"nov", "3", "2", "1", "0"}, {"dic", "2", "2", "0", "1"},
                                         {"Totale", "5", "4", "1", "1"}}));
            QCOMPARE(child<QLabel>(w, "lblNotaCaparre")->text(),
                     QStringLiteral("Non presentati: 1 su 4 con caparra pagata (25,0 %), 3 su 5 senza (60,0 %)."));
        });
    }

    // Deposits stored but no rules any more: the figure still speaks of them. No rules and none in the
    // period: no figure.
    void shownOnlyWhenItHasSomethingToSay() {
        {
            ProgramSandbox sandbox;
            prepare(sandbox, false);
            onWindow([](TfrmStatistiche* w) { QVERIFY(!child(w, "panCaparre")->isHidden()); });
        }
        ProgramSandbox sandbox;
        prepare(sandbox, false);
        {
            Store store(sandbox.folder(), Store::Need::Write);
            for (int i = 0; i < int(std::size(kBookings)); ++i)
                DepositStore::set(store.db(), i + 1, Archivio::readAt(sandbox.folder(), i + 1), {});
        }
        onWindow([](TfrmStatistiche* w) {
            QTRY_COMPARE(child<QTableWidget>(w, "tblCaparre")->item(0, 1)->text(), QStringLiteral("0"));
            QVERIFY(child(w, "panCaparre")->isHidden());
        });
    }
};

QTEST_MAIN(DepositStatisticsTest)
#include "Statistics.moc"
