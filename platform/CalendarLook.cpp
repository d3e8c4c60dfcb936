// The one look of the program's month calendars.
#include "platform/CalendarLook.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

namespace CalendarLook {

void apply(QCalendarWidget* cal, const QFont& days) {
    cal->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    cal->setGridVisible(false);
    cal->setFont(days);
    QTextCharFormat weekend;
    weekend.setForeground(QColor(0xFFB03A2Eu));
    cal->setWeekdayTextFormat(Qt::Saturday, weekend);
    cal->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat header;
    header.setForeground(QColor(0xFF1F3A5Fu));
    header.setFontWeight(QFont::Bold);
    cal->setHeaderTextFormat(header);
    cal->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: #4682B4; min-height: 22px; max-height: 22px; }"
        "QToolButton { color: white; background: transparent; border: none; font-weight: bold; margin: 0; "
        "padding: 0 2px; }"
        "QToolButton:hover { background: #5B9BD0; border-radius: 3px; }"
        "QToolButton::menu-indicator { image: none; width: 0; }"
        "QToolButton#qt_calendar_prevmonth, QToolButton#qt_calendar_nextmonth { qproperty-icon: none; "
        "min-width: 16px; font-size: 14px; }"
        "QSpinBox { background: white; color: #1F3A5F; selection-background-color: #4682B4; }"
        "QTableView { background: white; selection-background-color: #4682B4; selection-color: white; "
        "outline: 0; border: 2px solid white; }"
        // The days take the keyboard: a navy frame says so, the dotted cell frame stays off.
        "QTableView:focus { border: 2px solid #1f4e79; }"));
    if (auto* prev = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setText(QStringLiteral("‹"));
    if (auto* next = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setText(QStringLiteral("›"));
    // The days' columns share what the frame leaves; the header's font-sized minimum would push
    // Sunday past the right edge of a small calendar.
    if (auto* days = cal->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        days->horizontalHeader()->setMinimumSectionSize(1);
        days->verticalHeader()->setMinimumSectionSize(1);
    }
}

} // namespace CalendarLook
