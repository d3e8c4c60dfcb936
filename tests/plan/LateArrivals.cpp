// Parties late past the late minutes without Arrivata, wherever the service looks: the startup strip's
// notice, the plan's red block with its hover text, and the day sheet printed meanwhile; each at the
// boundary (14 and 15 minutes late), with the minutes set, after Arrivata marked, and as the clock
// moves on without taking the keyboard from anyone.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "export/DaySheet.h"
#include "plan/PianoSala.h"
#include "plan/PlanBlock.h"
#include "plan/PlanView.h"
#include "platform/Dialogs.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "platform/ServiceClock.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QCalendarWidget>
#include <QGraphicsItem>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

const QDate kToday(2026, 12, 19);

QByteArray booking(const QByteArray& time, const QByteArray& tables, const QByteArray& customer,
                   const QByteArray& persons, const QByteArray& date = "19/12/2026") {
    return Raw::record({{"Data", date},
                        {"OreApp", time.left(2)},
                        {"MinutiApp", time.mid(3, 2)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Rossi (4) at 20:00 on table 2, Verdi (2) at 20:30 on table 10; yesterday's Neri still without an outcome.
const QByteArray kEvening = booking("20:00", "2", "Rossi Mario", "4") + booking("20:30", "10", "Verdi Anna", "2") +
                            booking("20:00", "10", "Neri Sara", "2", "18/12/2026");

Settings::All restaurant(int lateMinutes = 15) {
    Settings::All all = Settings::defaults();
    all.tables.rooms = {QStringLiteral("Sala")};
    all.tables.tables = {{QStringLiteral("2"), QStringLiteral("Sala"), 1, 4, {}, true},
                         {QStringLiteral("10"), QStringLiteral("Sala"), 1, 4, {}, true}};
    all.drawings.lateMinutes = lateMinutes;
    return all;
}

void markArrived(const QString& folder, int position, QTime at) {
    Store store(folder, Store::Need::Write);
    Outcomes::set(store.db(), position, Archivio::readAt(folder, position), Outcome::Arrivata, QString(),
                  QDateTime(kToday, at));
}

QPushButton* lateNotice() {
    return frmAvvio->findChild<QPushButton*>(QStringLiteral("btnInRitardo"));
}

// The clock moves on to that minute, and the notice's own timer looks at it.
void clockAt(QTime time) {
    ServiceClock::setTime(time);
    QVERIFY(QMetaObject::invokeMethod(frmAvvio->findChild<QTimer*>(QStringLiteral("tmrInRitardo")), "timeout"));
}

QString flat(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

QString sheetText(const Report::Template& report) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("foglio.pdf"));
    if (!report.exportPdf(pdf))
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return flat(QString::fromUtf8(p.readAllStandardOutput()));
}

} // namespace

class LateArrivals : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }
    void cleanup() {
        ServiceClock::setTime({});
        Modal::clear();
    }

    // The strip says who is late from the late minutes on, before the bookings without an outcome;
    // with the minutes set longer it waits for them.
    void stripAtTheBoundaries_data() {
        QTest::addColumn<int>("lateMinutes");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("says");
        QTest::newRow("14 minutes late") << 15 << QTime(20, 14) << QString();
        QTest::newRow("15 minutes late") << 15 << QTime(20, 15) << QStringLiteral("In ritardo: Rossi 20:00, +15 min");
        QTest::newRow("two late") << 15 << QTime(20, 45) << QStringLiteral("In ritardo: Rossi 20:00, +45 min (e un'altra)");
        QTest::newRow("the last minute of the stays") << 15 << QTime(21, 59)
                                                      << QStringLiteral("In ritardo: Rossi 20:00, +119 min (e un'altra)");
        QTest::newRow("the stays would have ended") << 15 << QTime(22, 0) << QString();
        QTest::newRow("late minutes set to 20") << 20 << QTime(20, 19) << QString();
        QTest::newRow("20 minutes late of 20") << 20 << QTime(20, 20)
                                               << QStringLiteral("In ritardo: Rossi 20:00, +20 min");
    }
    void stripAtTheBoundaries() {
        QFETCH(int, lateMinutes);
        QFETCH(QTime, time);
        QFETCH(QString, says);
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(kEvening));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant(lateMinutes)), QString());
        ServiceClock::setTime(time);
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(lateNotice()->text(), says);
        QCOMPARE(lateNotice()->isVisible(), !says.isEmpty());
        // Yesterday's booking without an outcome waits while someone is late.
        QCOMPARE(frmAvvio->findChild<QPushButton*>(QStringLiteral("btnSenzaEsito"))->isVisible(), says.isEmpty());
    }

    // The clock moving on shows the notice, and counts the minutes, without taking the keyboard; Arrivata
    // marked (here the store written as by another computer) takes the party off; the hover text names
    // each; a click opens today's plan.
    void stripFollowsTheClockAndArrivata() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(kEvening));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        ServiceClock::setTime(QTime(20, 14));
        WindowSetGuard windows;
        frmAvvio->show();
        QApplication::setActiveWindow(frmAvvio);
        auto* calendar = frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
        calendar->setFocus();
        QVERIFY(!lateNotice()->isVisible());
        clockAt(QTime(20, 15));
        QCOMPARE(lateNotice()->text(), QStringLiteral("In ritardo: Rossi 20:00, +15 min"));
        QVERIFY(lateNotice()->isVisible());
        clockAt(QTime(20, 48));
        QCOMPARE(lateNotice()->text(), QStringLiteral("In ritardo: Rossi 20:00, +48 min (e un'altra)"));
        QCOMPARE(lateNotice()->toolTip(), QStringLiteral("Rossi Mario alle 20:00, in ritardo di 48 minuti; Verdi Anna "
                                                         "alle 20:30, in ritardo di 18 minuti. Apre il piano di sala "
                                                         "di oggi."));
        QCOMPARE(lateNotice()->accessibleName(), lateNotice()->text());
        QVERIFY(calendar->hasFocus());

        markArrived(sandbox.folder(), 1, QTime(20, 40));
        FolderWatch::forDataFolder()->checkNow();
        QTRY_COMPARE_WITH_TIMEOUT(lateNotice()->text(), QStringLiteral("In ritardo: Verdi 20:30, +18 min"), 10000);
        QVERIFY(calendar->hasFocus());

        bool opened = false;
        Modal::onNext([&](QDialog* w) {
            auto* plan = qobject_cast<TfrmPianoSala*>(w);
            opened = plan && plan->date() == kToday;
        });
        QTest::mouseClick(lateNotice(), Qt::LeftButton);
        QVERIFY(opened);
    }

    // Today's plan turns the late booking's block red from the late minutes on, and its hover text says
    // how late; as the clock moves on the plan keeps its choice and the keyboard. Arrivata takes it off.
    void planBlockTurnsRed() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(kEvening));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        ServiceClock::setTime(QTime(20, 14));
        WindowSetGuard windows;
        TfrmPianoSala window(frmAvvio, kToday);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PlanView* view = window.plan();
        const auto block = [&](const char* name) {
            for (size_t i = 0; i < view->layout().blocks.size(); ++i)
                if (view->layout().bookings[size_t(view->layout().blocks[i].booking)].name == QLatin1String(name))
                    return int(i);
            return -1;
        };
        const auto booking = [&](const char* name) {
            return view->layout().bookings[size_t(view->layout().blocks[size_t(block(name))].booking)];
        };
        // The colour drawn in the block, clear of its words.
        const auto drawn = [&](const char* name) {
            const QRectF r = view->blockRect(block(name));
            view->ensureVisible(r, 20, 20);
            const QPoint at = view->mapFromScene(QPointF(r.left() + 3, r.bottom() - 3));
            return view->viewport()->grab().toImage().pixelColor(at);
        };
        QCOMPARE(booking("Rossi Mario").minutesLate, 0);
        QVERIFY(!view->blockItem(block("Rossi Mario"))->toolTip().contains(QStringLiteral("ritardo")));
        QVERIFY(drawn("Rossi Mario") != PlanInk::kLate);
        view->setFocus();
        view->selectBlock(block("Verdi Anna"));

        ServiceClock::setTime(QTime(20, 15)); // the window's own clock redraws the plan within seconds
        QTRY_COMPARE_WITH_TIMEOUT(booking("Rossi Mario").minutesLate, 15, 10000);
        QVERIFY2(view->blockItem(block("Rossi Mario"))
                     ->toolTip()
                     .endsWith(QStringLiteral("In ritardo di 15 minuti, non ancora arrivata.\nCoperti alle 20:00: 4 "
                                              "su 8")),
                 qPrintable(view->blockItem(block("Rossi Mario"))->toolTip()));
        QCOMPARE(drawn("Rossi Mario"), PlanInk::kLate);
        QCOMPARE(booking("Verdi Anna").minutesLate, 0);
        QVERIFY(drawn("Verdi Anna") != PlanInk::kLate);
        QCOMPARE(view->selectedBlock(), block("Verdi Anna"));
        QVERIFY(view->hasFocus());

        markArrived(sandbox.folder(), 1, QTime(20, 15));
        FolderWatch::forDataFolder()->checkNow();
        QTRY_COMPARE_WITH_TIMEOUT(booking("Rossi Mario").minutesLate, 0, 10000);
        QVERIFY(drawn("Rossi Mario") != PlanInk::kLate);
    }

    // Another day's plan shows nobody late, whatever the time.
    void anotherDayIsNeverLate() {
        ProgramSandbox sandbox(QDate(2026, 12, 20));
        QVERIFY(sandbox.writeArchive(kEvening));
        ServiceClock::setTime(QTime(21, 0));
        WindowSetGuard windows;
        TfrmPianoSala window(frmAvvio, kToday);
        window.show();
        for (const PlanDay::Booking& b : window.plan()->layout().bookings)
            QCOMPARE(b.minutesLate, 0);
    }

    // The day sheet printed during the service marks the party late then, with the time; at 14 minutes
    // it marks nobody; another day's sheet marks nobody.
    void daySheetMarksTheLate() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(kEvening));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        WindowSetGuard windows;
        ServiceClock::setTime(QTime(20, 18));
        QString text = sheetText(*DaySheet::make(kToday, DaySheet::cardsOf(kToday), DaySheet::extrasOf(kToday)));
        QVERIFY2(text.contains(QStringLiteral("20:00 Rossi Mario In ritardo di 18 minuti (alle 20:18)")),
                 qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("ritardo")) < text.indexOf(QStringLiteral("Verdi Anna")));
        QCOMPARE(text.count(QStringLiteral("ritardo")), 1);

        ServiceClock::setTime(QTime(20, 14));
        text = sheetText(*DaySheet::make(kToday, DaySheet::cardsOf(kToday), DaySheet::extrasOf(kToday)));
        QVERIFY2(!text.contains(QStringLiteral("ritardo")), qPrintable(text));

        // Without a store nobody can be marked Arrivata: the time alone tells.
        QVERIFY(QFile::remove(Store::pathIn(sandbox.folder())));
        ServiceClock::setTime(QTime(20, 45));
        text = sheetText(*DaySheet::make(kToday, DaySheet::cardsOf(kToday), DaySheet::extrasOf(kToday)));
        QCOMPARE(text.count(QStringLiteral("ritardo")), 2);
        const QDate yesterday = kToday.addDays(-1);
        text = sheetText(*DaySheet::make(yesterday, DaySheet::cardsOf(yesterday), DaySheet::extrasOf(yesterday)));
        QVERIFY2(text.contains(QStringLiteral("Neri")) && !text.contains(QStringLiteral("ritardo")), qPrintable(text));
    }
};

QTEST_MAIN(LateArrivals)
#include "LateArrivals.moc"
