#include "app/BusyCalendar.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTextCharFormat>
#include <QToolTip>

namespace {
quint64 cellKey(QPoint topLeft) {
    return (quint64(quint32(topLeft.x())) << 32) | quint32(topLeft.y());
}
} // namespace

BusyCalendar::BusyCalendar(QWidget* parent) : QCalendarWidget(parent) {
    if (auto* view = findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
        view->viewport()->installEventFilter(this);
    connect(this, &QCalendarWidget::selectionChanged, this, &BusyCalendar::describeChosenDay);
}

int BusyCalendar::strength(int covers) {
    if (covers >= 30)
        return 3;
    if (covers >= 10)
        return 2;
    return 1;
}

void BusyCalendar::setFigures(DayFigures figures) {
    m_figures = std::move(figures);
    setDateTextFormat(QDate(), QTextCharFormat()); // forgets the busy days of the last showing
    // A warm tint, deeper for a busier day; the number, in bold, stays readable on the deepest.
    static const QColor kTints[] = {QColor(0xFF, 0xE9, 0xC2), QColor(0xFF, 0xCF, 0x85), QColor(0xF5, 0xA6, 0x4A)};
    QTextCharFormat busy[3];
    for (int i = 0; i < 3; ++i) {
        busy[i].setFontWeight(QFont::Bold);
        busy[i].setBackground(kTints[i]);
    }
    m_figures.forEach(
        [&](QDate date, const DayFigures::Day& day) { setDateTextFormat(date, busy[strength(day.covers) - 1]); });
    describeChosenDay();
}

void BusyCalendar::describeChosenDay() {
    setAccessibleDescription(describe(selectedDate()));
}

void BusyCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    m_cells.insert(cellKey(rect.topLeft()), {rect, date});
    QCalendarWidget::paintCell(painter, rect, date);
}

// Any day's figures under the pointer, a free day's included.
bool BusyCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        m_cells.clear();
    } else if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& [rect, date] : std::as_const(m_cells)) {
            if (rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), describe(date), static_cast<QWidget*>(watched), rect);
                return true;
            }
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}
