// The startup screen's calendar of busy and closed days.
#include "app/BusyCalendar.h"

#include "app/EventDays.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/AppEnv.h"
#include "service/DayBook.h"
#include "store/SettingsCache.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolTip>

namespace {
const QColor kCardFrame(0x2B, 0x6C, 0xB0); // the card's own date: a blue frame, apart from every tint

// Packs the corner into one key, x in the upper 32 bits and y in the lower: (2, 3) gives 2 *
// 4294967296 + 3 = 8589934595. The step through quint32 keeps a negative y from filling the upper
// half with ones.
quint64 cellKey(QPoint topLeft) {
    return (quint64(quint32(topLeft.x())) << 32) | quint32(topLeft.y());
}
} // namespace

BusyCalendar::BusyCalendar(QWidget* parent) : QCalendarWidget(parent) {
    // Tooltip events reach the viewport of Qt's inner view, not this widget, so the filter sits
    // there. The view is found by Qt's internal object name; were it not found, the days would
    // have no tooltips of their own.
    if (auto* view = findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
        view->viewport()->installEventFilter(this);
    connect(this, &QCalendarWidget::selectionChanged, this, &BusyCalendar::describeChosenDay);
    connect(this, &QCalendarWidget::currentPageChanged, this, &BusyCalendar::refreshDays);
    // Hidden behind the editor it waits: the startup screen weighs the days again when it shows.
    if (dayBook) {
        const auto whenShown = [this] {
            if (isVisible())
                refreshDays();
        };
        connect(dayBook, &DayBook::ready, this, whenShown);
        connect(dayBook, &DayBook::changed, this, whenShown);
    }
}

// The bounds belong to the higher step: 48 covers of 60 are 0.8 and give 3, 47 of 60 give 2, and
// 60 of 60 give 4. Only this scale reaches 4, the red tint.
int BusyCalendar::shareStrength(double share) {
    if (share >= 1.0)
        return 4;
    if (share >= 0.8)
        return 3;
    if (share >= 0.5)
        return 2;
    return 1;
}

void BusyCalendar::refreshDays() {
    m_states.clear();
    m_loadsKnown = false;
    const QString folder = AppEnv::dataFolder();
    const auto settings = SettingsCache::current(folder, 250);
    m_events = settings ? EventDays::of(*settings) : QHash<QDate, QString>();
    if (settings && DayLoad::shapesCalendar(*settings)) {
        if (dayBook)
            dayBook->refresh(folder); // built again only when the archive has changed
        bool known = dayBook && dayBook->isReady();
        // The month's grid, with the days of the months beside it that it shows.
        const QDate first(yearShown(), monthShown(), 1);
        for (QDate day = first.addDays(-7); day <= first.addDays(44); day = day.addDays(1)) {
            std::vector<DayCard> cards;
            if (known) {
                try {
                    cards = DayLoad::standing(dayBook->cardsOn(day).value_or(std::vector<DayCard>()));
                } catch (const ArchiveError&) {
                    known = false; // the covers are not shown; the closures still are
                }
            }
            m_states.insert(day.toJulianDay(), DayLoad::stateOf(*settings, day, cards));
        }
        m_loadsKnown = known;
    }
    describeChosenDay();
    updateCells();
}

// The pointer leads into m_states and holds only until refreshDays fills it again.
const DayLoad::DayState* BusyCalendar::stateOf(QDate date) const {
    const auto it = m_states.constFind(date.toJulianDay());
    return it == m_states.cend() ? nullptr : &*it;
}

// 9 covers give 1, 10 give 2 and 30 give 3. The lowest answer is 1, even for no covers, because
// paintCell takes one away to index its tints.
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
    refreshDays();
}

void BusyCalendar::setWaiting(QHash<QDate, int> waiting) {
    m_waiting = std::move(waiting);
    describeChosenDay();
}

void BusyCalendar::setCardDate(QDate date) {
    m_cardDate = date;
    describeChosenDay();
    updateCells();
}

QString BusyCalendar::describe(QDate date) const {
    QString text = m_figures.describe(date, AppEnv::today());
    if (date == m_cardDate)
        text = QStringLiteral("Data della scheda\n") + text;
    if (const int waiting = date >= AppEnv::today() ? m_waiting.value(date) : 0; waiting > 0)
        text += QStringLiteral("; %1 in lista d'attesa").arg(waiting);
    if (const DayLoad::DayState* state = stateOf(date)) {
        if (state->closed)
            text = state->closedText() + QLatin1Char('\n') + text;
        // A past day's cards are served: its limits say nothing any more.
        if (m_loadsKnown && date >= AppEnv::today() && !state->limited.empty())
            text += QLatin1Char('\n') + state->limitsText();
    }
    if (const auto event = m_events.constFind(date); event != m_events.cend())
        text += QLatin1Char('\n') + *event;
    return text;
}

void BusyCalendar::describeChosenDay() {
    setAccessibleDescription(describe(selectedDate()));
}

void BusyCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    paintDay(painter, rect, date);
    if (m_events.contains(date))
        EventDays::paintMark(painter, rect);
    if (date.isValid() && date == m_cardDate) { // framed over whatever the day shows
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal width = std::max<qreal>(1.5, rect.height() / 9.0);
        painter->setPen(QPen(kCardFrame, width));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(width / 2, width / 2, -width / 2, -width / 2), 3, 3);
        painter->restore();
    }
}

void BusyCalendar::paintDay(QPainter* painter, const QRect& rect, QDate date) const {
    m_cells.insert(cellKey(rect.topLeft()), {rect, date});
    const DayFigures::Day* day = m_figures.at(date);
    const DayLoad::DayState* state = stateOf(date);
    const bool closed = state && state->closed;
    if ((!day && !closed) || date == selectedDate()) { // the chosen day keeps the selection's colours
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // A warm tint, deeper for a busier day, under the number in bold in its usual colour; with
    // limits, by how full the day is, a full day in red. A closed day: grey, crossed by thin lines.
    static const QColor kTints[] = {QColor(0xFF, 0xE9, 0xC2), QColor(0xFF, 0xCF, 0x85), QColor(0xF5, 0xA6, 0x4A),
                                    QColor(0xD9, 0x48, 0x3B)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const qreal inset = std::max<qreal>(0.5, rect.height() / 14.0);
    const QRectF cell = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    QColor ink = palette().color(QPalette::Text);
    if (closed) {
        painter->setBrush(QColor(0xE4, 0xE4, 0xE4));
        painter->drawRoundedRect(cell, 3, 3);
        painter->setBrush(QBrush(QColor(0xB4, 0xB4, 0xB4), Qt::BDiagPattern));
        painter->drawRoundedRect(cell, 3, 3);
        ink = QColor(0x6E, 0x6E, 0x6E);
    } else {
        const bool byLimits = m_loadsKnown && state && !state->limited.empty();
        const int strength = byLimits ? shareStrength(state->share()) : BusyCalendar::strength(day->covers);
        painter->setBrush(kTints[strength - 1]);
        painter->drawRoundedRect(cell, 3, 3);
        if (strength == 4)
            ink = Qt::white;
        else if (date.month() != monthShown())
            ink = palette().color(QPalette::Disabled, QPalette::Text);
        else if (const QBrush weekday = weekdayTextFormat(Qt::DayOfWeek(date.dayOfWeek())).foreground();
                 weekday.style() != Qt::NoBrush)
            ink = weekday.color();
    }
    QFont number = font();
    number.setBold(day != nullptr);
    painter->setFont(number);
    painter->setPen(ink);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::number(date.day()));
    painter->restore();
}

// Any day's figures under the pointer, a free day's included.
bool BusyCalendar::eventFilter(QObject* watched, QEvent* event) {
    // A new size moves the corners, so the old keys would leave stale rectangles behind; the
    // repaint that follows notes the cells again.
    if (event->type() == QEvent::Resize) {
        m_cells.clear();
    } else if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The pointer's position and the noted rectangles are both in the viewport's coordinates,
        // so they compare directly.
        for (const auto& [rect, date] : std::as_const(m_cells)) {
            if (rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), describe(date), static_cast<QWidget*>(watched), rect);
                return true;
            }
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}
