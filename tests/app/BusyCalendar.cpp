// The busy days of the startup calendar on the real startup screen: the figures come from the
// showing's own scan, the tooltip and the accessible description tell a busy and a free day, and
// another month needs no reading.
#include "app/BusyCalendar.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/Modal.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTest>
#include <QTextCharFormat>
#include <QToolTip>

namespace {
QByteArray booking(const QByteArray& data, const QByteArray& meal, const QByteArray& persons,
                   const QByteArray& flag = "No", const QByteArray& hour = "20") {
    return Raw::record({{"Data", data},
                        {"OreApp", hour},
                        {"MinutiApp", "00"},
                        {"Avviso", "0"},
                        {"Tipologia", meal},
                        {"Contatto", "Rossi"},
                        {"Cel", persons},
                        {"Ottemperata", flag}});
}

BusyCalendar* calendar() {
    return frmAvvio->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti"));
}

// What the tooltip says over the cell of a day of the month shown: an early day is looked for in the
// upper rows, a late one in the lower, where no day of a neighbouring month has the same number.
QString tooltipOver(int day, BusyCalendar* shown = calendar()) {
    auto* view = shown->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    QAbstractItemModel* model = view->model();
    const int from = day <= 14 ? 1 : 3, to = day <= 14 ? 3 : model->rowCount() - 1;
    for (int row = from; row <= to; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toInt() != day)
                continue;
            const QPoint at = view->visualRect(index).center();
            QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(view->viewport(), &event);
            const QString text = QToolTip::text();
            QToolTip::hideText();
            return text;
        }
    }
    return QStringLiteral("(no cell)");
}

// The colour painted in the cell of a day of the month shown, left of its number (or at its left
// edge, where a frame goes).
QColor colourOf(int day, BusyCalendar* shown = calendar(), bool edge = false) {
    auto* view = shown->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    QAbstractItemModel* model = view->model();
    const QImage painted = view->viewport()->grab().toImage();
    const int from = day <= 14 ? 1 : 3, to = day <= 14 ? 3 : model->rowCount() - 1;
    for (int row = from; row <= to; ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (const QModelIndex index = model->index(row, column); model->data(index).toInt() == day) {
                const QRect cell = view->visualRect(index);
                return painted.pixelColor(cell.left() + (edge ? 1 : cell.width() / 5), cell.center().y());
            }
    return {};
}
} // namespace

class BusyCalendarTest : public QObject {
    Q_OBJECT
private slots:
    void busyAndFreeDays() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "Pranzo", "4") + booking("19/12/2026", "Cena", "6") +
                                     booking("19/12/2026", "Cena", "4") +
                                     booking("19/12/2026", "Cena", "20", Raw::Si) + // fulfilled
                                     booking("03/01/2027", "Cena", "2")));
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        BusyCalendar* cal = calendar();
        QVERIFY(cal);
        QCOMPARE(cal->selectedDate(), QDate(2026, 12, 15));

        // The chosen day is free; the tooltips of a busy and a free day of the month.
        QCOMPARE(cal->accessibleDescription(), QStringLiteral("Nessuna prenotazione"));
        QTRY_COMPARE(tooltipOver(19), QStringLiteral("3 prenotazioni, 14 coperti — pranzo 4, cena 10"));
        QCOMPARE(tooltipOver(18), QStringLiteral("Nessuna prenotazione"));
        QVERIFY(cal->dateTextFormat(QDate(2026, 12, 19)).fontWeight() == QFont::Bold);
        QVERIFY(cal->dateTextFormat(QDate(2026, 12, 18)).fontWeight() != QFont::Bold);

        // Choosing the busy day describes it; another month is known without reading the archive.
        cal->setSelectedDate(QDate(2026, 12, 19));
        QCOMPARE(cal->accessibleDescription(), QStringLiteral("3 prenotazioni, 14 coperti — pranzo 4, cena 10"));
        QVERIFY(sandbox.writeArchive(QByteArray()));
        cal->setCurrentPage(2027, 1);
        QTRY_COMPARE(tooltipOver(3), QStringLiteral("1 prenotazione, 2 coperti — cena 2"));

        // The next showing reads afresh: the emptied archive has no busy day left.
        frmAvvio->hide();
        frmAvvio->show();
        QVERIFY(!cal->figures().at(QDate(2027, 1, 3)));
        QCOMPARE(cal->dateTextFormat(QDate(2027, 1, 3)).fontWeight(), QTextCharFormat().fontWeight());
    }

    // A past day tells what was served there; it is no busy day. Today and later keep their text.
    void pastDaysTellWhatWasServed() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        QVERIFY(sandbox.writeArchive(
            booking("10/12/2026", "Cena", "6", Raw::Si) + booking("10/12/2026", "Pranzo", "8", Raw::Si) +
            booking("11/12/2026", "Cena", "2", Raw::Si) + booking("16/12/2026", "Cena", "5", Raw::Si)));
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        BusyCalendar* cal = calendar();
        QTRY_COMPARE(tooltipOver(10), QStringLiteral("2 prenotazioni servite, 14 coperti"));
        QCOMPARE(tooltipOver(11), QStringLiteral("1 prenotazione servita, 2 coperti"));
        QCOMPARE(tooltipOver(16), QStringLiteral("Nessuna prenotazione"));
        QVERIFY(cal->dateTextFormat(QDate(2026, 12, 10)).fontWeight() != QFont::Bold);
        cal->setSelectedDate(QDate(2026, 12, 11));
        QCOMPARE(cal->accessibleDescription(), QStringLiteral("1 prenotazione servita, 2 coperti"));
    }

    // With limits: the covers of each meal against its limit that weekday, the tint by the fullest
    // meal (a full one red), a meal known by its hours; closed days greyed, told with their note.
    // Past days keep what they served.
    void limitsAndClosedDays() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "Pranzo", "38", Raw::No, "13") +
                                     booking("19/12/2026", "Cena", "70") + booking("19/12/2026", "Cena", "14") +
                                     booking("19/12/2026", "Cena", "20", Raw::Si) + // fulfilled
                                     booking("20/12/2026", "", "40") +              // dinner by the hour
                                     booking("12/12/2026", "Cena", "30", Raw::Si)));
        Settings::All all = Settings::defaults();
        all.meals[1].days[5].coversLimit = 60; // Saturday
        all.meals[2].days[5].coversLimit = 80;
        all.meals[2].days[6].coversLimit = 80; // Sunday
        for (Settings::Meal& meal : all.meals)
            meal.days[0].open = false; // closed on Mondays
        all.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 24), QStringLiteral("Vigilia: evento privato")}};
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), all), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));

        QTRY_COMPARE(tooltipOver(19),
                     QString::fromUtf8("3 prenotazioni, 122 coperti — pranzo 38, cena 84\npranzo 38/60, cena 84/80"));
        QVERIFY(tooltipOver(20).endsWith(QStringLiteral("\ncena 40/80")));
        QCOMPARE(tooltipOver(24), QStringLiteral("Chiuso (Vigilia: evento privato)\nNessuna prenotazione"));
        QCOMPARE(tooltipOver(21), QStringLiteral("Chiuso\nNessuna prenotazione"));
        QCOMPARE(tooltipOver(12), QStringLiteral("1 prenotazione servita, 30 coperti"));
        QCOMPARE(tooltipOver(22), QStringLiteral("Nessuna prenotazione"));

        QCOMPARE(colourOf(19), QColor(0xD9, 0x48, 0x3B)); // full: 84 of 80 at dinner
        QCOMPARE(colourOf(20), QColor(0xFF, 0xCF, 0x85)); // half full (by covers alone it would be deeper)
        for (const int closed : {21, 24}) {
            const QColor grey = colourOf(closed);
            QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() < 0xF0,
                     qPrintable(grey.name()));
        }
        QCOMPARE(colourOf(22), colourOf(23)); // free days as ever

        calendar()->setSelectedDate(QDate(2026, 12, 24));
        QCOMPARE(calendar()->accessibleDescription(),
                 QStringLiteral("Chiuso (Vigilia: evento privato)\nNessuna prenotazione"));
    }

    // The editor's date dialog: today chosen, as ever, and around it what the startup calendar shows
    // (busy and closed days) and the card's own date framed, so that the arrows move among days the
    // owner can tell apart.
    void theDateDialogShowsTheSameDays() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "Cena", "6") + booking("22/12/2026", "Cena", "2")));
        Settings::All all = Settings::defaults();
        for (Settings::Meal& meal : all.meals)
            meal.days[0].open = false; // closed on Mondays
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), all), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        QTRY_COMPARE(tooltipOver(19), QStringLiteral("1 prenotazione, 6 coperti — cena 6"));
        frmArchivio_Scadenze->show();
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 2), 2); // the card of 22/12

        bool shown = false;
        Modal::onNext([&](QDialog* dialog) {
            shown = true;
            auto* cal = dialog->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti"));
            QVERIFY(cal);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            cal->grab(); // painted once at its size: the tooltips know where each day lies
            QCOMPARE(cal->selectedDate(), QDate(2026, 12, 15));
            QCOMPARE(tooltipOver(19, cal), QStringLiteral("1 prenotazione, 6 coperti — cena 6"));
            QCOMPARE(tooltipOver(21, cal), QStringLiteral("Chiuso\nNessuna prenotazione"));
            QCOMPARE(tooltipOver(22, cal), QStringLiteral("Data della scheda\n1 prenotazione, 2 coperti — cena 2"));
            QCOMPARE(tooltipOver(23, cal), QStringLiteral("Nessuna prenotazione"));
            QCOMPARE(colourOf(19, cal), colourOf(19)); // the same tint as on the startup screen
            const QColor grey = colourOf(21, cal);
            QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() < 0xF0,
                     qPrintable(grey.name()));
            const QColor frame = colourOf(22, cal, true);
            QVERIFY2(frame.blue() > frame.red() + 60, qPrintable(frame.name())); // framed in blue
            QCOMPARE(colourOf(23, cal, true), colourOf(24, cal, true)); // free days, no frame

            // The arrows start from today; the card's day is told when reached.
            auto* days = cal->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
            QTest::keyClick(days, Qt::Key_Down);
            QCOMPARE(cal->selectedDate(), QDate(2026, 12, 22));
            QCOMPARE(cal->accessibleDescription(), QStringLiteral("Data della scheda\n1 prenotazione, 2 coperti — cena 2"));
            dialog->reject();
        });
        QTest::mouseClick(frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("impData")), Qt::LeftButton);
        QVERIFY(shown);
        frmArchivio_Scadenze->hide();
    }
};

QTEST_MAIN(BusyCalendarTest)
#include "BusyCalendar.moc"
