// The events (Serate) where the days are seen: the startup calendar marks the day of an event and its
// tooltip names it; the plan of that day has a band over the event's hours.
#include "app/Avvio.h"
#include "app/BusyCalendar.h"
#include "app/Windows.h"
#include "plan/PianoSala.h"
#include "plan/PlanView.h"
#include "platform/Modal.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QGraphicsItem>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {
// Default settings plus one dinner event on 14/02/2022. Both tests save them in the sandbox before
// any window exists, and the texts they expect repeat this name, meal, hours and limit, so a
// change here has to be made there too.
Settings::All valentine() {
    Settings::All all = Settings::defaults();
    Settings::Event e;
    e.name = QStringLiteral("San Valentino");
    e.date = QDate(2022, 2, 14);
    e.meal = QStringLiteral("Cena");
    // Hours are minutes since midnight: 20 * 60 = 1200 stands for 20:00. The band test passes the
    // same two figures to xOf().
    e.starts = 20 * 60;
    e.ends = 23 * 60;
    e.coversLimit = 40;
    all.events = {e};
    return all;
}

// A raw record for two persons at 20:30, not fulfilled. Only the date varies, so two days given
// this booking differ in nothing but the event.
QByteArray booking(const QByteArray& date) {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "0"},
                        {"Tipologia", "Cena"},
                        {"Contatto", "Rossi Mario"},
                        {"Cel", "2"},
                        {"Ottemperata", "No"}});
}

BusyCalendar* calendar() {
    return frmAvvio->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti"));
}

// The cell of a day in the calendar's middle rows (no neighbouring month's day there has its number).
QRect cellOf(int day) {
    auto* view = calendar()->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    QAbstractItemModel* model = view->model();
    // The first two rows and the last are left out, since days of the months before and after can
    // repeat a number there. The 14th and 15th of February 2022 fall well inside the rows
    // searched.
    for (int row = 2; row < model->rowCount() - 1; ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (const QModelIndex index = model->index(row, column); model->data(index).toInt() == day)
                return view->visualRect(index);
    return {};
}

// Gets the tooltip without waiting for the mouse to hover: sendEvent() delivers the help event at
// once, so the text can be read on the next line.
QString tooltipOver(int day) {
    auto* view = calendar()->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    const QPoint at = cellOf(day).center();
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text;
}

// How many pixels of the event's colour the top right corner of the day's cell holds.
int markPixels(int day) {
    auto* view = calendar()->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    const QImage painted = view->viewport()->grab().toImage();
    const QRect cell = cellOf(day);
    int found = 0;
    // The square searched has half the cell's height as its side: in a cell 30 pixels high, x runs
    // from right - 15 to right, 16 columns. Each channel may differ by up to 23 (red 99 to 145),
    // so that slightly blended edge pixels count too.
    for (int x = cell.right() - cell.height() / 2; x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.top() + cell.height() / 2; ++y)
            if (const QColor c = painted.pixelColor(x, y);
                qAbs(c.red() - 0x7A) < 24 && qAbs(c.green() - 0x1F) < 24 && qAbs(c.blue() - 0x5C) < 24)
                ++found;
    return found;
}
} // namespace

class EventDaysTest : public QObject {
    Q_OBJECT
private slots:
    void theCalendarMarksAndNamesTheDay() {
        ProgramSandbox sandbox(QDate(2022, 2, 1));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), valentine()), QString());
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        // Retried until the text fits or the time runs out; once it has passed, the checks below
        // need only one look.
        QTRY_COMPARE(tooltipOver(14), QString::fromUtf8("Nessuna prenotazione\nSerata «San Valentino» a cena"));
        QCOMPARE(tooltipOver(15), QStringLiteral("Nessuna prenotazione"));
        // A minimum and not an exact count, as the number of pixels depends on the cell's size.
        // The 15th, with no event, must have none.
        QVERIFY(markPixels(14) > 3);
        QCOMPARE(markPixels(15), 0);
        calendar()->setSelectedDate(QDate(2022, 2, 14));
        QVERIFY(calendar()->accessibleDescription().endsWith(QString::fromUtf8("Serata «San Valentino» a cena")));
    }

    // The band runs over the event's hours, its tooltip the event; another day has none.
    void thePlanHasTheEventsBand() {
        ProgramSandbox sandbox(QDate(2022, 2, 1));
        // The same booking on both days, so a band on one of them can come only from the event.
        QVERIFY(sandbox.writeArchive(booking("14/02/2022") + booking("15/02/2022")));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), valentine()), QString());
        WindowSetGuard windows;
        for (const QDate day : {QDate(2022, 2, 14), QDate(2022, 2, 15)}) {
            QStringList tips;
            QRectF band;
            double from = 0, to = 0;
            // Queued before open(), because the plan runs as a modal dialog and the callback has
            // to act while it is up. What it finds goes into the variables outside, which are
            // fresh for each day.
            Modal::onNext([&](QDialog* shown) {
                auto* view = shown->findChild<PlanView*>(QStringLiteral("grfPiano"));
                QVERIFY(view);
                from = view->xOf(20 * 60);
                to = view->xOf(23 * 60);
                for (QGraphicsItem* item : view->scene()->items())
                    if (item->data(0).toString() == QLatin1String("serata")) {
                        tips << item->toolTip();
                        band = item->sceneBoundingRect();
                    }
            });
            TfrmPianoSala::open(frmAvvio, day); // true only when a card went into the editor
            // Proves that the callback ran. Without this, the 15th would pass with its empty list
            // even if no plan had opened.
            QVERIFY(!Modal::hasPending());
            if (day.day() == 15) {
                QCOMPARE(tips, QStringList{});
                continue;
            }
            // The whole list is compared, so a second band on the same day fails as well as a
            // missing one.
            QCOMPARE(tips,
                     QStringList{QString::fromUtf8("Serata «San Valentino», 20:00–23:00, al massimo 40 coperti")});
            // sceneBoundingRect() of Qt's own shapes includes the width of their outline, so a
            // band given a border would no longer match the hours' positions.
            QCOMPARE(band.left(), from);
            QCOMPARE(band.right(), to);
        }
    }
};

QTEST_MAIN(EventDaysTest)
#include "EventDays.moc"
