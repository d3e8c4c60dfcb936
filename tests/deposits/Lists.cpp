// The deposits to chase on the real windows: Promemoria's command and its list (late ones and those
// due by tomorrow, earliest deadline first; not the paid, the cancelled, the past or the not asked),
// the startup strip's notice, the plan's mark on a late booking's block, and the save's question
// about a customer with a kept or unpaid deposit elsewhere.
#include "tests/editor/EditorHarness.h"

#include "app/Avvio.h"
#include "archive/Archivio.h"
#include "deposits/DepositMark.h"
#include "plan/PianoSala.h"
#include "plan/PlanBlock.h"
#include "plan/PlanView.h"
#include "reminders/Promemoria.h"
#include "store/DepositStore.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QPushButton>
#include <QTableWidget>

namespace {
using Deposits::State;

const QDateTime kNow(QDate(2021, 12, 15), QTime(10, 0));

Settings::All restaurant() {
    Settings::All s = Settings::defaults();
    Deposits::Case c;
    c.fromPersons = 6;
    s.deposits.cases = {c};
    s.deposits.amount = Amount::ofCents(2000);
    s.deposits.deadlineFrom = Deposits::DeadlineFrom::BeforeArrival;
    s.deposits.deadlineHours = 48;
    s.deposits.paymentLink = QStringLiteral("https://pay.example.it/gino?amount={importo}");
    return s;
}

QByteArray booking(const char* date, const char* name, const char* persons, const char* hour, const char* minutes) {
    QByteArray r = Raw::card(date, "2", Raw::No, name, hour, minutes);
    Raw::put(r, "Cel", persons);
    return r;
}

// Today is 15/12/2021 at 10:00; a deposit is due 48 hours before the arrival from 6 persons.
// 1 Bianchi 16/12 20:00: not asked, due 14/12 20:00 -> late
// 2 Rossi 18/12 20:30: not asked, due 16/12 20:30 -> due tomorrow
// 3 Verdi, 2 persons: none asked
// 4 Neri 19/12 20:30: due 17/12 -> not yet
// 5 Gallo 16/12 21:00: asked, not paid, due 14/12 21:00 -> late
// 6 Costa 16/12 19:00: paid
// 7 Moro 10/01/2021: over long ago, its deposit kept
// 8 Ricci 16/12 20:00: cancelled
QByteArray archive() {
    return booking("16/12/2021", "Bianchi Luca", "6", "20", "00") +
           booking("18/12/2021", "Rossi Mario", "8", "20", "30") +
           booking("16/12/2021", "Verdi Anna", "2", "20", "00") +
           booking("19/12/2021", "Neri Ada", "7", "20", "30") +
           booking("16/12/2021", "Gallo Pia", "6", "21", "00") +
           booking("16/12/2021", "Costa Elena", "6", "19", "00") +
           booking("10/01/2021", "Moro Ada", "6", "20", "00") +
           booking("16/12/2021", "Ricci Ugo", "6", "20", "00");
}

void prepare(const ProgramSandbox& sandbox) {
    QVERIFY(sandbox.writeArchive(archive()));
    QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
    Store store(sandbox.folder(), Store::Need::Write);
    const auto card = [&](int p) { return Archivio::readAt(sandbox.folder(), p); };
    const QDateTime monday(QDate(2021, 12, 13), QTime(12, 0));
    DepositStore::set(store.db(), 5, card(5), {State::Richiesta, Amount::ofCents(12000), monday, {}, {}, monday});
    DepositStore::set(store.db(), 6, card(6), {State::Pagata, Amount::ofCents(12000), monday, monday, {}, monday});
    DepositStore::set(store.db(), 7, card(7),
                      {State::Trattenuta, Amount::ofCents(12000), QDateTime(QDate(2021, 1, 5), QTime(9, 0)),
                       QDateTime(QDate(2021, 1, 6), QTime(9, 0)), {}, monday});
    DepositStore::set(store.db(), 8, card(8), {State::Richiesta, Amount::ofCents(12000), monday, {}, {}, monday});
    Outcomes::set(store.db(), 8, card(8), Outcome::Annullata, QString(), monday);
}

QStringList listed(QTableWidget* grid) {
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + QStringLiteral(" | ") + grid->item(r, 5)->text();
    return rows;
}

const QStringList kExpected = {
    QStringLiteral("Bianchi Luca | Caparra da richiedere: scaduta il 14/12 alle 20:00"),
    QStringLiteral("Gallo Pia | Caparra 120 € non pagata: scaduta il 14/12 alle 21:00"),
    QStringLiteral("Rossi Mario | Caparra da richiedere entro domani alle 20:30"),
};
} // namespace

class DepositListsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Dialogs::clearShown();
        DepositMark::setNow(kNow);
    }
    void cleanup() { DepositMark::setNow({}); }

    // Promemoria's command counts them; its list shows them in order, and Enter opens the first one's deposit.
    void promemoriaListsThem() {
        ProgramSandbox sandbox;
        prepare(sandbox);
        WindowSetGuard windows;
        TfrmPromemoria reminders(frmAvvio);
        reminders.show();
        auto* command = reminders.findChild<QPushButton*>(QStringLiteral("btnCaparreDaSeguire"));
        QVERIFY(command);
        QVERIFY(command->isVisible());
        QCOMPARE(command->text(), QStringLiteral("Caparre da seguire: 3"));
        bool opened = false;
        Modal::onNext([&](QDialog* list) {
            auto* grid = list->findChild<QTableWidget*>(QStringLiteral("grdCaparreDaSeguire"));
            QCOMPARE(listed(grid), kExpected);
            QCOMPARE(list->findChild<QLabel*>(QStringLiteral("lblRiepilogoCaparre"))->text(),
                     QStringLiteral("2 caparre scadute, 1 in scadenza entro domani."));
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("16/12/2021"));
            QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("20:00"));
            Modal::onNext([&](QDialog* deposit) {
                opened = deposit->findChild<QLabel*>(QStringLiteral("lblCaparraTitolo"))->text().contains(
                    QStringLiteral("Bianchi Luca"));
            });
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QTest::mouseClick(command, Qt::LeftButton);
        QVERIFY(opened);
    }

    // Without rules that ask a deposit there is nothing to chase, and nothing shows.
    void noRulesNoList() {
        ProgramSandbox sandbox;
        prepare(sandbox);
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), Settings::defaults()), QString());
        WindowSetGuard windows;
        TfrmPromemoria reminders(frmAvvio);
        reminders.show();
        QVERIFY(!reminders.findChild<QPushButton*>(QStringLiteral("btnCaparreDaSeguire"))->isVisible());
        frmAvvio->show();
        QVERIFY(!frmAvvio->findChild<QPushButton*>(QStringLiteral("btnCaparreScadute"))->isVisible());
    }

    // The startup strip tells the late ones; clicked, their list.
    void theStripTellsTheLateOnes() {
        ProgramSandbox sandbox;
        prepare(sandbox);
        WindowSetGuard windows;
        frmAvvio->show();
        auto* notice = frmAvvio->findChild<QPushButton*>(QStringLiteral("btnCaparreScadute"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("2 caparre scadute"));
        QVERIFY(notice->isVisible());
        bool listedThem = false;
        Modal::onNext([&](QDialog* list) {
            listedThem = listed(list->findChild<QTableWidget*>(QStringLiteral("grdCaparreDaSeguire"))) == kExpected;
        });
        QTest::mouseClick(notice, Qt::LeftButton);
        QVERIFY(listedThem);
    }

    // On the plan of the 16th, the late ones' blocks carry the mark and say why; the others do not.
    void thePlanMarksTheLateOnes() {
        ProgramSandbox sandbox;
        prepare(sandbox);
        WindowSetGuard windows;
        frmAvvio->show();
        TfrmPianoSala plan(frmAvvio, QDate(2021, 12, 16));
        plan.show();
        const PlanDay::Layout& layout = plan.plan()->layout();
        QStringList marked;
        for (size_t i = 0; i < layout.blocks.size(); ++i) {
            const PlanDay::Booking& b = layout.bookings[size_t(layout.blocks[i].booking)];
            auto* item = static_cast<BlockItem*>(plan.plan()->blockItem(int(i)));
            QCOMPARE(item->text().startsWith(QStringLiteral("\u20AC! ")), !b.depositLate.isEmpty());
            QCOMPARE(item->toolTip().contains(QStringLiteral("Caparra")), !b.depositLate.isEmpty());
            if (!b.depositLate.isEmpty())
                marked << b.name + QStringLiteral(": ") + b.depositLate;
        }
        QCOMPARE(marked, (QStringList{QStringLiteral("Bianchi Luca: Caparra da richiedere: scaduta il 14/12 alle 20:00"),
                                      QStringLiteral("Gallo Pia: Caparra 120 € non pagata: scaduta il 14/12 alle "
                                                     "21:00")}));
        QCOMPARE(DepositMark::lateMark(1, Archivio::readAt(sandbox.folder(), 1)),
                 QStringLiteral("Caparra da richiedere: scaduta il 14/12 alle 20:00"));
        QCOMPARE(DepositMark::lateMark(6, Archivio::readAt(sandbox.folder(), 6)), QString());
    }

    // A new booking of a customer whose deposit was kept, or asked and never paid: the save's question says so.
    void theSaveQuestionTellsOfTheCustomer_data() {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("line");
        QTest::newRow("kept") << QStringLiteral("Moro Ada")
                              << QStringLiteral("A Moro Ada è stata trattenuta la caparra di 120 € della prenotazione "
                                                "del 10/01/2021.");
        QTest::newRow("unpaid") << QStringLiteral("Gallo Pia")
                                << QStringLiteral("Gallo Pia non ha pagato la caparra di 120 € chiesta per la "
                                                  "prenotazione del 16/12/2021.");
    }
    void theSaveQuestionTellsOfTheCustomer() {
        QFETCH(QString, customer);
        QFETCH(QString, line);
        Editor editor;
        prepare(editor.sandbox);
        editor.fillRequired();
        editor.setText("txtContatto", customer);
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList boxes = Editor::boxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("confirmation|Attenzione: ") + line), qPrintable(boxes.first()));
        QCOMPARE(editor.position(), QString()); // No: nothing written

        // Paid, cancelled or another customer's: nothing is said.
        for (const char* other : {"Costa Elena", "Ricci Ugo", "Bianchi Luca"}) {
            editor.setText("txtContatto", QString::fromLatin1(other));
            editor.click("cmdSalva");
            const QStringList said = Editor::boxes();
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(QStringLiteral("information|")), qPrintable(said.first()));
            editor.click("cmdNuovo");
            editor.fillRequired();
        }
    }
};

QTEST_MAIN(DepositListsTest)
#include "Lists.moc"
