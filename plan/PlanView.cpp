// The plan on screen, its mouse and its keys.
#include "plan/PlanView.h"
#include "deposits/DepositMark.h"
#include "plan/PlanEvents.h"

#include "platform/Look.h"
#include "tags/PlanTags.h"
#include "plan/PlanAccessible.h"
#include "service/TablesNow.h"

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

using PlanInk::kConflict;
using PlanInk::kInk;
const QColor kGrid(0xFFD5DCE6u);
const QColor kHourLine(0xFF9DB0C6u);

} // namespace

PlanView::PlanView(QWidget* parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, mouse moves arrive only while a button is held, and the hover texts would
    // not appear.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundBrush(Qt::white);
    // The names, the hours and the corner shift at every scroll, so the whole viewport is
    // repainted rather than the strip that came into view.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    PlanAccessible::install(); // each block an object a screen reader finds
}

// Does not clamp: a minute before the layout's first lands left of the grid. minuteAt is the way
// back, to the start of a slot.
double PlanView::xOf(int minute) const {
    return kLabelWidth + double(minute - m_layout.first) / PlanDay::kStep * kSlotWidth;
}

// Valid only once showDay has filled m_rowTops, which has one entry for each row of the layout.
double PlanView::rowTop(int row) const {
    return m_rowTops[size_t(row)];
}

// The first lane is included in kRowHeight; each further lane adds kLaneHeight.
double PlanView::rowHeight(int row) const {
    return kRowHeight + (m_layout.rows[size_t(row)].lanes - 1) * kLaneHeight;
}

// A row owns its top edge but not its bottom one, so a point on a shared border belongs to the
// lower row. The header, the room captions and the gap before the unassigned row give -1.
int PlanView::rowAt(double y) const {
    for (size_t i = 0; i < m_rowTops.size(); ++i)
        if (y >= m_rowTops[i] && y < m_rowTops[i] + rowHeight(int(i)))
            return int(i);
    return -1;
}

int PlanView::minuteAt(double x) const {
    // floor, because a cast alone would round towards zero. With quarter-hour steps from 18:00, a
    // point 2.5 slots into the grid gives slot 2, so 18:30. Points outside the grid are held to
    // its first or last column.
    const int slot = int(std::floor((x - kLabelWidth) / kSlotWidth));
    return m_layout.first + std::clamp(slot, 0, std::max(0, m_layout.columns() - 1)) * PlanDay::kStep;
}

QRectF PlanView::blockRect(int block) const {
    const PlanDay::Block& b = m_layout.blocks[size_t(block)];
    // The block is at least one slot wide, so a very short booking can still be read and clicked.
    const double left = xOf(b.start), right = std::max(xOf(b.end), left + kSlotWidth);
    const int lanes = m_layout.rows[size_t(b.row)].lanes;
    // 3 pixels stay free above and below the lanes, and 2 between one lane and the next when there
    // are several.
    const double lane = (rowHeight(b.row) - 6) / lanes;
    return QRectF(left, rowTop(b.row) + 3 + b.lane * lane, right - left, lane - (lanes > 1 ? 2 : 0));
}

QGraphicsItem* PlanView::blockItem(int block) const {
    return m_blocks[size_t(block)];
}

QString PlanView::blockText(int block) const {
    return m_blocks[size_t(block)]->text();
}

// Rebuilds the whole scene from the layout. Only the chosen booking and the scroll position
// outlive a call; a move under way is dropped. The order matters: the old choice is read before
// m_layout is replaced, and the rows are measured before anything is placed on them.
void PlanView::showDay(const PlanDay::Layout& layout, const Settings::All& settings, QDate today, int nowMinute) {
    const int keep = m_selected;
    // Block indexes may differ in the new layout, so the choice is remembered by the booking's
    // position; 0 stands for nothing to restore.
    const int keepPosition = keep >= 0 && keep < int(m_layout.blocks.size())
                                 ? m_layout.bookings[size_t(m_layout.blocks[size_t(keep)].booking)].position
                                 : 0;
    m_move.reset();
    // clear() deletes the items these point to. They are emptied first, so that keepHeadersInView
    // returns early if a scroll comes while the scene is being rebuilt.
    m_labels = m_header = m_corner = nullptr;
    m_nowLine = nullptr;
    scene()->clear();
    m_blocks.clear();
    m_selected = -1;
    m_layout = layout;
    // Works on the view's own copy, and before the blocks are made, because their tooltips read
    // depositLate.
    DepositMark::markLate(m_layout);
    m_settings = settings;

    // Rows, with a caption above each room's tables.
    m_rowTops.clear();
    double y = kHeaderHeight;
    QString room;
    std::vector<std::pair<double, QString>> roomCaptions;
    for (size_t i = 0; i < m_layout.rows.size(); ++i) {
        const PlanDay::Row& row = m_layout.rows[i];
        // A caption appears where the room differs from the row before, so the rows of one room
        // must stand together to share a single caption. Rows without a room get none.
        if (m_layout.configured && !row.unassigned && row.room != room && !row.room.isEmpty()) {
            roomCaptions.push_back({y, row.room});
            y += kRoomHeight;
        }
        if (row.unassigned && m_layout.rows.size() > 1)
            y += 6; // the lane stands apart
        room = row.room;
        m_rowTops.push_back(y);
        y += rowHeight(int(i));
    }
    const double width = xOf(m_layout.last);
    const double height = y + 1;
    scene()->setSceneRect(0, 0, width, height);
    setSceneRect(0, 0, width, height); // the scroll bars' ranges follow at once

    // The grid: rows striped, quarter lines light, hour lines darker.
    for (size_t i = 0; i < m_layout.rows.size(); ++i) {
        // The unassigned row's colour comes before the striping, whatever its index.
        const QColor stripe = m_layout.rows[i].unassigned ? QColor(0xFFFFF6E0u)
                              : i % 2                     ? QColor(0xFFF4F7FBu)
                                                          : Qt::white;
        const double h = rowHeight(int(i));
        scene()->addRect(QRectF(kLabelWidth, m_rowTops[i], width - kLabelWidth, h), QPen(Qt::NoPen), stripe);
        scene()->addLine(kLabelWidth, m_rowTops[i] + h, width, m_rowTops[i] + h, QPen(kGrid));
    }
    for (int m = m_layout.first; m <= m_layout.last; m += PlanDay::kStep)
        scene()->addLine(xOf(m), kHeaderHeight, xOf(m), height, QPen(m % 60 == 0 ? kHourLine : kGrid));
    // Receives the view's own mapping from minute to x, so the bands line up with the grid.
    PlanEvents::addBands(scene(), m_settings, m_layout.date, m_layout.first, m_layout.last,
                         [this](int minute) { return xOf(minute); }, kHeaderHeight, height);

    // Joined bookings: their blocks linked by a bar down the rows.
    for (size_t i = 0; i < m_layout.bookings.size(); ++i) {
        // The starting values are crossed on purpose of the test below: a booking with no joined
        // block leaves bottom under top, and one with a single joined block makes them equal. In
        // both cases no link is drawn.
        double top = 1e9, bottom = -1, x = 0;
        for (size_t k = 0; k < m_layout.blocks.size(); ++k) {
            const PlanDay::Block& b = m_layout.blocks[k];
            if (b.booking == int(i) && b.joined) {
                const QRectF r = blockRect(int(k));
                top = std::min(top, r.center().y());
                bottom = std::max(bottom, r.center().y());
                x = r.left() + 8;
            }
        }
        if (bottom > top) {
            auto* link = scene()->addLine(
                x, top, x, bottom,
                QPen(planBlockColour(m_layout.bookings[i]).darker(130), 4, Qt::SolidLine, Qt::RoundCap));
            // Below the blocks, which cancelMove puts back at 2, so the bar shows only between
            // them.
            link->setZValue(1);
        }
    }

    // The blocks.
    const PlanTags tags(m_layout, settings);
    for (size_t i = 0; i < m_layout.blocks.size(); ++i) {
        const QRectF r = blockRect(int(i));
        auto* item = new BlockItem(m_layout, int(i), r.size());
        item->setPos(r.topLeft());
        const PlanDay::Block& b = m_layout.blocks[i];
        const PlanDay::Booking& booking = m_layout.bookings[size_t(b.booking)];
        QString tip = PlanDay::describe(booking);
        // The first letter of the late words is replaced by a capital I, because here they open a
        // line of their own.
        if (booking.minutesLate > 0)
            tip += QStringLiteral("\nI") + TablesNow::lateWords(booking.minutesLate).mid(1) +
                   QStringLiteral(", non ancora arrivata.");
        if (b.conflict)
            tip += QStringLiteral("\nSovrapposta a un'altra prenotazione dello stesso tavolo.");
        if (!booking.seatsProblem.isEmpty())
            tip += QLatin1Char('\n') + booking.seatsProblem;
        if (!booking.depositLate.isEmpty())
            tip += QLatin1Char('\n') + booking.depositLate;
        // A negative arrival means the booking has no usable time, so there are no covers to count
        // for it.
        if (booking.arrival >= 0)
            tip += QLatin1Char('\n') + PlanDay::coversLine(m_layout, m_settings, booking.arrival);
        item->setMarks(tags.of(booking));
        tip += tags.line(booking);
        item->setToolTip(tip);
        scene()->addItem(item);
        // m_blocks keeps the order of m_layout.blocks: one index serves both lists throughout the
        // class.
        m_blocks.push_back(item);
    }

    // The current time, on today's plan.
    m_nowLine = nullptr;
    if (m_layout.date == today && nowMinute >= m_layout.first && nowMinute <= m_layout.last) {
        m_nowLine = scene()->addLine(xOf(nowMinute), kHeaderHeight, xOf(nowMinute), height, QPen(kConflict, 2));
        // Above the resting blocks and below one being moved, which placeMoved raises to 4.
        m_nowLine->setZValue(3);
        m_nowLine->setToolTip(QStringLiteral("Ora attuale: ") + PlanDay::clock(nowMinute));
    }

    // The table names, kept in view when the plan scrolls across.
    m_labels = new QGraphicsItemGroup;
    // The names at 5, the hours at 6 and the corner at 7 cover everything that scrolls beneath
    // them, a moved block included.
    m_labels->setZValue(5);
    m_labels->addToGroup(new QGraphicsRectItem(QRectF(0, kHeaderHeight, kLabelWidth, height - kHeaderHeight)));
    // The background was the first item added to the group, so back() is that rectangle as long as
    // no name has been added yet.
    static_cast<QGraphicsRectItem*>(m_labels->childItems().back())->setBrush(QColor(0xFFE8EEF5u));
    static_cast<QGraphicsRectItem*>(m_labels->childItems().back())->setPen(QPen(kHourLine));
    const QFont labelFont = Look::font(QStringLiteral("Tahoma"), 12, true);
    const QFont smallFont = Look::font(QStringLiteral("Tahoma"), 10);
    for (const auto& [top, name] : roomCaptions) {
        auto* caption = new QGraphicsSimpleTextItem(name);
        caption->setFont(smallFont);
        caption->setBrush(QColor(0xFF5A6270u));
        caption->setPos(6, top + 2);
        m_labels->addToGroup(caption);
        auto* rule = new QGraphicsLineItem(0, top, width, top);
        rule->setPen(QPen(kHourLine));
        // The rule goes into the scene and not into the group: it crosses the whole plan and must
        // scroll with it.
        scene()->addItem(rule);
    }
    for (size_t i = 0; i < m_layout.rows.size(); ++i) {
        const PlanDay::Row& row = m_layout.rows[i];
        // A long name gives way to the seats beside it.
        const QString seatsText = row.seats > 0 ? QStringLiteral("%1 posti").arg(row.seats) : QString();
        // Here room is a width in pixels: the label column less 16 for the margins and, when seats
        // are shown, less their text and a gap of 6.
        const int room =
            kLabelWidth - 16 - (seatsText.isEmpty() ? 0 : QFontMetrics(smallFont).horizontalAdvance(seatsText) + 6);
        auto* label = new QGraphicsSimpleTextItem(QFontMetrics(labelFont).elidedText(row.name, Qt::ElideRight, room));
        label->setToolTip(row.name);
        label->setFont(labelFont);
        label->setBrush(row.unassigned ? QColor(0xFF8F4F0Cu) : kInk);
        label->setPos(8, m_rowTops[i] + (rowHeight(int(i)) - QFontMetrics(labelFont).height()) / 2.0);
        m_labels->addToGroup(label);
        if (row.seats > 0) {
            auto* seats = new QGraphicsSimpleTextItem(seatsText);
            seats->setFont(smallFont);
            seats->setBrush(QColor(0xFF5A6270u));
            seats->setPos(kLabelWidth - 8 - QFontMetrics(smallFont).horizontalAdvance(seats->text()),
                          m_rowTops[i] + (rowHeight(int(i)) - QFontMetrics(smallFont).height()) / 2.0);
            m_labels->addToGroup(seats);
        }
    }
    scene()->addItem(m_labels);

    // The hours across the top, kept in view when the plan scrolls down.
    m_header = new QGraphicsItemGroup;
    m_header->setZValue(6);
    auto* strip = new QGraphicsRectItem(QRectF(0, 0, width, kHeaderHeight));
    strip->setBrush(QColor(0xFF4682B4u));
    strip->setPen(Qt::NoPen);
    m_header->addToGroup(strip);
    const QFont hourFont = Look::font(QStringLiteral("Tahoma"), 12, true);
    const QFont quarterFont = Look::font(QStringLiteral("Tahoma"), 9);
    // Stops before last, since each text starts at its own line and the final one would lie
    // outside the scene.
    for (int m = m_layout.first; m < m_layout.last; m += PlanDay::kStep) {
        const bool hour = m % 60 == 0;
        // Whole hours show the clock time, the steps between only their minutes: 1215 gives 15.
        auto* t = new QGraphicsSimpleTextItem(hour ? PlanDay::clock(m) : QString::number(m % 60));
        t->setFont(hour ? hourFont : quarterFont);
        t->setBrush(Qt::white);
        t->setPos(xOf(m) + 2, hour ? 4 : 16);
        m_header->addToGroup(t);
    }
    scene()->addItem(m_header);
    // The corner stays at the top left whichever way the plan scrolls.
    m_corner = new QGraphicsItemGroup;
    m_corner->setZValue(7);
    auto* cornerBack = new QGraphicsRectItem(QRectF(0, 0, kLabelWidth, kHeaderHeight));
    cornerBack->setBrush(kInk);
    cornerBack->setPen(Qt::NoPen);
    m_corner->addToGroup(cornerBack);
    auto* corner = new QGraphicsSimpleTextItem(QStringLiteral("Tavolo"));
    corner->setFont(hourFont);
    corner->setBrush(Qt::white);
    corner->setPos(8, 9);
    m_corner->addToGroup(corner);
    scene()->addItem(m_corner);
    // The three groups were built at the origin, while the view may already be scrolled.
    keepHeadersInView();

    // Opened on the evening's work: the current time on today's plan, else the first booking of the
    // last meal that has any (the evening rather than breakfast). A plan read again stays where it was.
    if (!m_placed) {
        m_placed = true;
        int from = -1;
        // An hour before the current time, so that the tables already seated are in view too.
        if (m_nowLine)
            from = nowMinute - 60;
        else {
            // Starts below -1, so a booking whose mealIndex is -1 can still be taken when nothing
            // ranks higher. With lunch at 13:00 and dinners at 20:30 and 20:00, the later meal
            // wins, then its earliest arrival, and the plan opens at 19:30.
            int latestMeal = -2;
            for (const PlanDay::Booking& b : m_layout.bookings)
                if (b.arrival >= 0 && (b.mealIndex > latestMeal || (b.mealIndex == latestMeal && b.arrival < from))) {
                    latestMeal = b.mealIndex;
                    from = b.arrival;
                }
            if (from >= 0)
                from -= 30;
        }
        // The label width is taken off because the names cover the left edge: the chosen time
        // lands just beside them, not under them.
        if (from > m_layout.first)
            horizontalScrollBar()->setValue(int(xOf(from) - kLabelWidth));
    }

    // Called once every block exists, and before markSelected below reports the choice.
    PlanAccessible::redrawn(this);
    // The same booking stays chosen across a refresh, without scrolling to it or rewriting the status
    // line: the user may be looking elsewhere.
    for (size_t i = 0; i < m_layout.blocks.size() && keepPosition; ++i)
        if (m_layout.bookings[size_t(m_layout.blocks[i].booking)].position == keepPosition) {
            // The first block of the booking is taken, which for a joined booking may lie on
            // another row than the one chosen before.
            markSelected(int(i));
            break;
        }
}

// Each group follows the scroll only in the direction in which it must stay put: the names across,
// the hours down, the corner both ways. Positions never go below 0, the scene's own edge.
void PlanView::keepHeadersInView() {
    if (!m_labels || !m_header || !m_corner)
        return;
    const QPointF topLeft = mapToScene(0, 0);
    m_labels->setPos(std::max(0.0, topLeft.x()), 0);
    m_header->setPos(0, std::max(0.0, topLeft.y()));
    m_corner->setPos(std::max(0.0, topLeft.x()), std::max(0.0, topLeft.y()));
}

void PlanView::scrollContentsBy(int dx, int dy) {
    // The base class scrolls first, because the headers are placed from the scene point now at the
    // viewport's corner.
    QGraphicsView::scrollContentsBy(dx, dy);
    keepHeadersInView();
}

int PlanView::blockAt(QPointF scenePos) const {
    // The topmost first: blocks drawn later lie above.
    for (int i = int(m_blocks.size()) - 1; i >= 0; --i)
        if (m_blocks[size_t(i)]->sceneBoundingRect().contains(scenePos))
            return i;
    return -1;
}

void PlanView::markSelected(int block) {
    m_selected = block;
    const int booking = block >= 0 ? m_layout.blocks[size_t(block)].booking : -1;
    // Every block of the booking is lit, so a joined one shows on all its tables; -1 clears them
    // all.
    for (size_t i = 0; i < m_blocks.size(); ++i)
        m_blocks[i]->setSelectedLook(booking >= 0 && m_layout.blocks[i].booking == booking);
    PlanAccessible::chosen(this, block);
}

// The choice as the user makes it: beyond markSelected it brings the block into view and puts its
// tooltip, as one line, in the status line. With -1 the choice is cleared and the status line is
// left alone.
void PlanView::selectBlock(int block) {
    markSelected(block);
    if (block >= 0) {
        ensureVisible(m_blocks[size_t(block)], 40, 20);
        emit hoverText(m_blocks[size_t(block)]->toolTip().replace(QLatin1Char('\n'), QStringLiteral(" — ")));
    }
}

// Draws the move as m_move now has it. Only the block's item changes; m_layout keeps the saved
// place, which is what cancelMove returns to and what the confirming code compares with.
void PlanView::placeMoved() {
    if (!m_move)
        return;
    const PlanDay::Block& b = m_layout.blocks[size_t(m_move->block)];
    m_blocks[size_t(m_move->block)]->setPos(xOf(m_move->start), rowTop(m_move->row) + 3);
    m_blocks[size_t(m_move->block)]->setVisible(true);
    m_blocks[size_t(m_move->block)]->setZValue(4);
    m_blocks[size_t(m_move->block)]->showStart(m_move->start);
    emit hoverText(QStringLiteral("Spostamento: tavolo %1 alle %2 (Invio conferma, Esc annulla)")
                       .arg(m_layout.rows[size_t(m_move->row)].unassigned ? QStringLiteral("da assegnare")
                                                                          : m_layout.rows[size_t(m_move->row)].name,
                            PlanDay::clock(m_move->start)));
    Q_UNUSED(b);
}

// Returns whether there was a move to cancel. The block's place is worked out again from the
// unchanged layout.
bool PlanView::cancelMove() {
    if (!m_move)
        return false;
    // Kept aside, since m_move is empty after the reset.
    const int block = m_move->block;
    m_move.reset();
    m_blocks[size_t(block)]->setPos(blockRect(block).topLeft());
    m_blocks[size_t(block)]->setZValue(2);
    m_blocks[size_t(block)]->showStart(-1);
    emit hoverText(QStringLiteral("Spostamento annullato."));
    return true;
}

void PlanView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // A move still pending, such as one begun from the keyboard, ends here before the press
    // chooses another block.
    cancelMove();
    const QPointF at = mapToScene(event->position().toPoint());
    const int block = blockAt(at);
    selectBlock(block);
    if (block >= 0) {
        const PlanDay::Block& b = m_layout.blocks[size_t(block)];
        // Only prepared: started is false until the pointer has travelled far enough, so a plain
        // click moves nothing.
        m_move = Move{block, b.row, b.start, at, true, false};
    }
    event->accept();
}

void PlanView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = mapToScene(event->position().toPoint());
    if (m_move && m_move->byMouse) {
        // Once started, the drag goes on even if the pointer comes back near the point where it
        // was pressed.
        if (!m_move->started && (at - m_move->pressed).manhattanLength() < QApplication::startDragDistance())
            return;
        m_move->started = true;
        const PlanDay::Block& b = m_layout.blocks[size_t(m_move->block)];
        const int row = rowAt(at.y());
        // Over the header, a caption or outside the rows, the block keeps the last row it had.
        if (row >= 0)
            m_move->row = row;
        // Counted from the point pressed, not from the block's edge, so the block does not jump
        // under the pointer. A drag of 1.6 slots rounds to 2: in quarter-hour steps, 20:00 becomes
        // 20:30.
        const int steps = int(std::lround((at.x() - m_move->pressed.x()) / kSlotWidth));
        // The latest start is one step before the plan's end or midnight, whichever comes first.
        // The inner max keeps that limit from falling below first, since clamp needs its bounds in
        // order.
        m_move->start = std::clamp(b.start + steps * PlanDay::kStep, m_layout.first,
                                   std::max(m_layout.first, std::min(m_layout.last, 24 * 60) - PlanDay::kStep));
        placeMoved();
        return;
    }
    // Hovering: the covers at that quarter of an hour in the status line.
    if (at.x() >= kLabelWidth && rowAt(at.y()) >= 0) {
        const int block = blockAt(at);
        emit hoverText(block >= 0 ? m_blocks[size_t(block)]->toolTip().replace(QLatin1Char('\n'), QStringLiteral(" — "))
                                  : PlanDay::coversLine(m_layout, m_settings, minuteAt(at.x())));
    }
    QGraphicsView::mouseMoveEvent(event);
}

void PlanView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_move || !m_move->byMouse) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // A copy, because move.block is still needed after m_move is reset.
    const Move move = *m_move;
    const PlanDay::Block& b = m_layout.blocks[size_t(move.block)];
    // A plain click, or a drag that ended on the same row and time, asks for nothing to be saved.
    if (!move.started || (move.row == b.row && move.start == b.start)) {
        m_move.reset();
        m_blocks[size_t(move.block)]->showStart(-1);
        return;
    }
    // m_move stays set, so the block remains where it was dropped until showDay or cancelMove ends
    // the move.
    emit moveRequested(move.block, move.row, move.start); // the window saves it, or puts it back
}

void PlanView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    cancelMove();
    const QPointF at = mapToScene(event->position().toPoint());
    const int block = blockAt(at);
    if (block >= 0) {
        // This signal carries an index into bookings, while moveRequested carries one into blocks.
        emit openRequested(m_layout.blocks[size_t(block)].booking);
        return;
    }
    // On an empty spot: the table and time under the pointer are offered for a new booking. The
    // names column and the space outside the rows do nothing.
    const int row = rowAt(at.y());
    if (row >= 0 && at.x() >= kLabelWidth)
        emit newRequested(row, minuteAt(at.x()));
}

// Arrows: from block to block along a row (Left, Right) or to the nearest in time on the rows above
// and below (Up, Down).
void PlanView::stepSelection(int rows, int direction) {
    if (m_layout.blocks.empty())
        return;
    // With nothing chosen yet, any arrow starts from the first block.
    if (m_selected < 0) {
        selectBlock(0);
        return;
    }
    const PlanDay::Block& now = m_layout.blocks[size_t(m_selected)];
    int best = -1;
    if (rows == 0) {
        for (size_t i = 0; i < m_layout.blocks.size(); ++i) {
            const PlanDay::Block& b = m_layout.blocks[i];
            if (b.row != now.row || int(i) == m_selected)
                continue;
            // Blocks starting at the same time are told apart by index, so each lies on one
            // definite side of the chosen one.
            const bool after = b.start > now.start || (b.start == now.start && int(i) > m_selected);
            if (after != (direction > 0))
                continue;
            // Of the blocks on the wanted side the one closest in time wins: the earliest going
            // right, the latest going left.
            const PlanDay::Block* cur = best >= 0 ? &m_layout.blocks[size_t(best)] : nullptr;
            if (!cur || (direction > 0 ? b.start < cur->start : b.start > cur->start))
                best = int(i);
        }
    } else {
        // Rows without blocks are passed over until one has some. There the nearest start wins:
        // from 20:00, a block at 20:30 beats one at 19:00, and on equal distance the first found
        // stays.
        for (int row = now.row + rows; row >= 0 && row < int(m_layout.rows.size()) && best < 0; row += rows) {
            for (size_t i = 0; i < m_layout.blocks.size(); ++i) {
                const PlanDay::Block& b = m_layout.blocks[i];
                if (b.row != row)
                    continue;
                if (best < 0 ||
                    std::abs(b.start - now.start) < std::abs(m_layout.blocks[size_t(best)].start - now.start))
                    best = int(i);
            }
        }
    }
    if (best >= 0)
        selectBlock(best);
}

QString PlanView::keysText() {
    return QStringLiteral("Piano di sala: le frecce scelgono una prenotazione, Invio apre la scheda; Ctrl+frecce la "
                          "spostano, Invio conferma, Esc annulla.");
}

// Reached from the keyboard (or a click), the plan says what its keys do; back from another window
// the status line keeps what it told last.
void PlanView::focusInEvent(QFocusEvent* event) {
    QGraphicsView::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit hoverText(keysText());
}

void PlanView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && ctrl) {
        if (m_selected < 0)
            return;
        // The first Ctrl+arrow begins a move from the saved place; later ones add to it. A drag by
        // mouse is put back first. started is true at once, as keys have no distance to cover.
        if (!m_move || m_move->byMouse) {
            cancelMove();
            const PlanDay::Block& b = m_layout.blocks[size_t(m_selected)];
            m_move = Move{m_selected, b.row, b.start, {}, false, true};
        }
        // Held between the first row and laneRow(), so pressing on at either end changes nothing.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            m_move->row = std::clamp(m_move->row + (key == Qt::Key_Down ? 1 : -1), 0, m_layout.laneRow());
        else
            m_move->start =
                std::clamp(m_move->start + (key == Qt::Key_Right ? PlanDay::kStep : -PlanDay::kStep), m_layout.first,
                           std::max(m_layout.first, std::min(m_layout.last, 24 * 60) - PlanDay::kStep));
        placeMoved();
        return;
    }
    if (arrow) {
        if (m_move)
            return; // a move waits for Enter or Esc
        // Up and Down pass a row step, for which direction is ignored; Left and Right pass 0 rows
        // and use direction.
        stepSelection(key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0, key == Qt::Key_Left ? -1 : 1);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // During a keyboard move, Enter confirms it and does not open the booking. If the block is
        // back at its saved place, there is nothing to save and the move is simply cancelled.
        if (m_move && !m_move->byMouse) {
            const Move move = *m_move;
            const PlanDay::Block& b = m_layout.blocks[size_t(move.block)];
            if (move.row == b.row && move.start == b.start)
                cancelMove();
            else
                emit moveRequested(move.block, move.row, move.start);
            return;
        }
        // With no keyboard move pending, Enter opens the chosen booking.
        if (m_selected >= 0)
            emit openRequested(m_layout.blocks[size_t(m_selected)].booking);
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
