#include "app/BusyCalendar.h"

#include "platform/AppEnv.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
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
    QTextCharFormat busy;
    busy.setFontWeight(QFont::Bold);
    m_figures.forEach([&](QDate date, const DayFigures::Day&) { setDateTextFormat(date, busy); });
    describeChosenDay();
}

void BusyCalendar::setWaiting(QHash<QDate, int> waiting) {
    m_waiting = std::move(waiting);
    describeChosenDay();
}

QString BusyCalendar::describe(QDate date) const {
    const QString figures = m_figures.describe(date, AppEnv::today());
    const int waiting = date >= AppEnv::today() ? m_waiting.value(date) : 0;
    return waiting > 0 ? figures + QStringLiteral("; %1 in lista d'attesa").arg(waiting) : figures;
}

void BusyCalendar::describeChosenDay() {
    setAccessibleDescription(describe(selectedDate()));
}

void BusyCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    m_cells.insert(cellKey(rect.topLeft()), {rect, date});
    const DayFigures::Day* day = m_figures.at(date);
    if (!day || date == selectedDate()) { // the chosen day keeps the selection's colours
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // A warm tint, deeper for a busier day, under the number in bold in its usual colour.
    static const QColor kTints[] = {QColor(0xFF, 0xE9, 0xC2), QColor(0xFF, 0xCF, 0x85), QColor(0xF5, 0xA6, 0x4A)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kTints[strength(day->covers) - 1]);
    const qreal inset = std::max<qreal>(0.5, rect.height() / 14.0);
    painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), 3, 3);
    QColor ink = palette().color(QPalette::Text);
    if (date.month() != monthShown())
        ink = palette().color(QPalette::Disabled, QPalette::Text);
    else if (const QBrush weekday = weekdayTextFormat(Qt::DayOfWeek(date.dayOfWeek())).foreground();
             weekday.style() != Qt::NoBrush)
        ink = weekday.color();
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(ink);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(date.day()));
    painter->restore();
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
