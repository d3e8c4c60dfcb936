// The room's drawing as the editor shows it, worked with the mouse and the keyboard.
#include "room/RoomEditorView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using RoomEdits::Item;

namespace {
// The margin goes through placement(), so painting, hit testing and drops share it. Changing it
// moves them together.
constexpr int kMargin = 8; // pixels around the room
}

// StrongFocus lets both Tab and a click give the view the keyboard. Mouse tracking brings move
// events with no button held, which the hover texts in mouseMoveEvent need. WA_OpaquePaintEvent
// tells Qt not to clear the background first, so paintEvent must go on filling the whole rectangle
// before anything else, or old pixels would show through.
RoomEditorView::RoomEditorView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Pianta della sala"));
    setAccessibleDescription(keysText());
}

QString RoomEditorView::keysText() {
    return QStringLiteral("Pianta: Tab sceglie il tavolo o l'elemento seguente, le frecce lo spostano (con Maiusc di "
                          "un centimetro), R lo ruota, Canc lo toglie, Ctrl+A li sceglie tutti.");
}

// The pointer is kept, not owned: the room must outlive its use here, and this must be called
// again when its tables or shapes change, since the selection holds plain indices into them. An
// item stays chosen when its index still exists in the new room; with nullptr nothing stays.
void RoomEditorView::setRoom(const RoomDrawing::Room* room) {
    m_room = room;
    std::vector<Item> kept;
    for (const Item& item : m_selection)
        if (room && item.index >= 0 &&
            item.index < int(item.kind == Item::Kind::Table ? room->tables.size() : room->shapes.size()))
            kept.push_back(item);
    const bool changed = kept != m_selection;
    m_selection = std::move(kept);
    // A drag begun on the previous room is dropped, as its items may not be the same ones any
    // more.
    m_press.reset();
    update();
    if (changed)
        emit selectionChanged();
}

// The items are taken as they come, without checking their indices. The caller must pass items
// that exist in m_room, because paintEvent and describe() index with them directly.
// selectionChanged goes out even when the new choice equals the old one.
void RoomEditorView::setSelection(std::vector<Item> items) {
    m_selection = std::move(items);
    update();
    emit selectionChanged();
    if (m_selection.size() == 1)
        emit hoverText(describe(m_selection.front()));
}

void RoomEditorView::setGridShown(bool shown) {
    m_grid = shown;
    update();
}

// Worked out afresh from the widget's present size on each call, so nothing has to be updated on a
// resize. A widget smaller than twice the margin gives a negative area, which RoomPainter::fit
// turns into its smallest scale.
RoomPainter::Placement RoomEditorView::placement() const {
    const RoomDrawing::Frame frame = m_room ? m_room->frame : RoomDrawing::Frame{};
    return RoomPainter::fit(frame, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin));
}

// A box's x and y are its centre, so the turn plays no part here. Without a room the result is the
// point (0, 0).
QPoint RoomEditorView::centreOf(Item item) const {
    if (!m_room)
        return {};
    const RoomDrawing::Box& box = item.kind == Item::Kind::Table ? m_room->tables[size_t(item.index)].box
                                                                 : m_room->shapes[size_t(item.index)].box;
    return placement().toScreen(QPointF(box.x, box.y)).toPoint();
}

// Zero without a room. itemNumber() reads m_room unchecked, so its callers stay below this count
// first.
int RoomEditorView::itemCount() const {
    return m_room ? int(m_room->tables.size() + m_room->shapes.size()) : 0;
}

// Tables come first, then shapes. With 3 tables, number 2 is table 2 and number 3 is shape 0. Tab,
// Ctrl+A and the band all go through the items in this order.
Item RoomEditorView::itemNumber(int n) const {
    const int tables = int(m_room->tables.size());
    return n < tables ? Item{Item::Kind::Table, n} : Item{Item::Kind::Shape, n - tables};
}

bool RoomEditorView::isChosen(Item item) const {
    return std::find(m_selection.begin(), m_selection.end(), item) != m_selection.end();
}

// Tables are tried before shapes because they are painted over them: a click on a table standing
// against the bar finds the table.
std::optional<Item> RoomEditorView::itemAt(QPointF widgetPos) const {
    if (!m_room)
        return std::nullopt;
    const QPointF cm = placement().toRoom(widgetPos);
    if (const int t = RoomPainter::tableAt(*m_room, cm); t >= 0)
        return Item{Item::Kind::Table, t};
    if (const int s = RoomPainter::shapeAt(*m_room, cm); s >= 0)
        return Item{Item::Kind::Shape, s};
    return std::nullopt;
}

QString RoomEditorView::describe(Item item) const {
    if (!m_room)
        return {};
    if (item.kind == Item::Kind::Table) {
        const RoomDrawing::PlacedTable& t = m_room->tables[size_t(item.index)];
        return QStringLiteral("Tavolo %1, %2, %3 × %4 cm, ruotato di %5°")
            .arg(t.name, RoomDrawing::shapeWord(t.shape))
            .arg(t.box.width)
            .arg(t.box.depth)
            .arg(t.box.rotation);
    }
    const RoomDrawing::Shape& s = m_room->shapes[size_t(item.index)];
    QString word = RoomDrawing::kindWord(s.kind);
    // The first letter is replaced in place, so kindWord must give a word that is not empty.
    word[0] = word[0].toUpper();
    return QStringLiteral("%1%2, %3 × %4 cm, ruotato di %5°")
        .arg(word, s.text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(s.text))
        .arg(s.box.width)
        .arg(s.box.depth)
        .arg(s.box.rotation);
}

void RoomEditorView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xe9, 0xee, 0xf3));
    if (!m_room) {
        p.setPen(QColor(0x6b, 0x7a, 0x8c));
        p.drawText(
            rect(), Qt::AlignCenter | Qt::TextWordWrap,
            QStringLiteral("Nessuna sala da disegnare: scrivete sale e tavoli nella sezione \"Sale e tavoli\"."));
        return;
    }
    RoomPainter::Scene scene;
    scene.room = m_room;
    scene.grid = m_grid;
    // Both lists are sized to the room before the selection is written into them by index. This
    // relies on setRoom having dropped the indices that went out of range.
    scene.tables.resize(m_room->tables.size());
    scene.selectedShapes.resize(m_room->shapes.size());
    // The dashed frame marks the one item the keyboard is on, so it is left out when several are
    // chosen or the focus is elsewhere. Shapes get just the selected look.
    const bool keyboard = hasFocus() && m_selection.size() == 1;
    for (const Item& item : m_selection) {
        if (item.kind == Item::Kind::Table) {
            scene.tables[size_t(item.index)].selected = true;
            scene.tables[size_t(item.index)].focused = keyboard;
        } else {
            scene.selectedShapes[size_t(item.index)] = true;
        }
    }
    for (size_t i = 0; i < m_room->tables.size(); ++i) {
        scene.tables[i].fill = QColor(0xff, 0xff, 0xff);
        scene.tables[i].lines = {
            QStringLiteral("%1 × %2").arg(m_room->tables[i].box.width).arg(m_room->tables[i].box.depth)};
    }
    // While chosen items are dragged the room itself stays unchanged: the painter is told which
    // ones to draw displaced. The distance in pixels becomes centimetres through the scale, so 50
    // pixels at a scale of 0.5 are 100 cm.
    if (m_press && m_press->dragging && m_press->onItem) {
        for (const Item& item : m_selection)
            (item.kind == Item::Kind::Table ? scene.movingTables : scene.movingShapes).push_back(item.index);
        scene.moveBy = (m_press->now - m_press->at) / placement().scale;
    }
    RoomPainter::paint(p, scene, placement());
    // The band is drawn after the room and in widget pixels. normalized() is needed for a drag up
    // or to the left, where the width or height would be negative.
    if (m_press && m_press->dragging && !m_press->onItem) {
        p.setPen(QPen(QColor(0x1d, 0x4a, 0x70), 1, Qt::DashLine));
        p.setBrush(QColor(0x5b, 0x9b, 0xd0, 40));
        p.drawRect(QRectF(m_press->at, m_press->now).normalized());
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x10, 0x2a, 0x4c), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void RoomEditorView::mousePressEvent(QMouseEvent* event) {
    // The mouse reason matters: focusInEvent picks an item by itself for the two Tab reasons, and
    // here the click is about to choose.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !m_room)
        return;
    const auto item = itemAt(event->position());
    const bool adding = event->modifiers() & Qt::ControlModifier;
    if (item) {
        if (adding) {
            std::vector<Item> items = m_selection;
            if (isChosen(*item))
                items.erase(std::find(items.begin(), items.end(), *item));
            else
                items.push_back(*item);
            setSelection(items);
            return; // a Ctrl+click chooses, it moves nothing
        }
        // A press on an item already chosen leaves the selection as it is, so a drag from one of
        // several moves the whole group.
        if (!isChosen(*item))
            setSelection({*item});
        else
            emit hoverText(describe(*item));
    } else if (!adding) {
        setSelection({});
    }
    // Set last, after the selection is settled. The press starts as a plain click, with now equal
    // to at; mouseMoveEvent turns it into a drag.
    m_press = Press{event->position(), item.has_value(), false, event->position()};
}

void RoomEditorView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) {
        if (const auto item = itemAt(event->position()))
            emit hoverText(describe(*item));
        else
            emit hoverText(QStringLiteral("Trascinate qui i tavoli da collocare; trascinate un elemento per "
                                          "spostarlo, sul pavimento per sceglierne più d'uno."));
        return;
    }
    m_press->now = event->position();
    // A small tremble of the hand stays a click until the pointer has gone Qt's drag distance,
    // counted as horizontal plus vertical pixels. Once set, dragging stays set even if the pointer
    // comes back to where it started.
    if (!m_press->dragging && (m_press->now - m_press->at).manhattanLength() >= QApplication::startDragDistance())
        m_press->dragging = true;
    update();
}

void RoomEditorView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_press || event->button() != Qt::LeftButton)
        return;
    // The press is copied and cleared before any signal goes out, so a slot that repaints or sets
    // a new room finds no drag in progress.
    const Press press = *m_press;
    m_press.reset();
    update();
    // A click without a drag ends here, since mousePressEvent has already made the choice.
    if (!press.dragging)
        return;
    const RoomPainter::Placement at = placement();
    if (press.onItem) {
        // Pixels become whole centimetres: 33 pixels at a scale of 0.5 ask for a move of 66. The
        // final true asks for snapping, and the page that receives the signal makes the move.
        const QPointF by = (event->position() - press.at) / at.scale;
        if (!m_selection.empty())
            emit moveRequested(m_selection, int(std::lround(by.x())), int(std::lround(by.y())), true);
        return;
    }
    // The band chooses what has its centre inside it.
    const QRectF band = QRectF(at.toRoom(press.at), at.toRoom(event->position())).normalized();
    // With Ctrl the band adds to what was chosen. The search in the loop below keeps an item from
    // entering twice.
    std::vector<Item> items = event->modifiers() & Qt::ControlModifier ? m_selection : std::vector<Item>{};
    for (int n = 0; n < itemCount(); ++n) {
        const Item item = itemNumber(n);
        const RoomDrawing::Box& box = item.kind == Item::Kind::Table ? m_room->tables[size_t(item.index)].box
                                                                     : m_room->shapes[size_t(item.index)].box;
        if (band.contains(QPointF(box.x, box.y)) && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }
    setSelection(items);
}

void RoomEditorView::keyPressEvent(QKeyEvent* event) {
    if (!m_room) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool fine = event->modifiers() & Qt::ShiftModifier;
    // With a grid of 10 the Left arrow gives dx = -10, and with Shift -1. Shift also turns off
    // snapping in the signal below, as a single centimetre would otherwise be at odds with the
    // grid.
    const int step = fine ? 1 : m_room->frame.grid;
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    // R and Delete are consumed even when nothing is chosen, because the handler returns without
    // passing them to the base class.
    case Qt::Key_R:
        if (!m_selection.empty())
            emit rotateRequested(fine ? -15 : 15);
        return;
    case Qt::Key_Delete:
        if (!m_selection.empty())
            emit removeRequested();
        return;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            std::vector<Item> all;
            for (int n = 0; n < itemCount(); ++n)
                all.push_back(itemNumber(n));
            setSelection(all);
            return;
        }
        // A without Ctrl leaves dx and dy at zero and so reaches QWidget at the end.
        break;
    default:
        break;
    }
    // Arrows with Ctrl or Alt are left to the base class. Plain ones are consumed even with an
    // empty selection.
    if ((dx || dy) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!m_selection.empty())
            emit moveRequested(m_selection, dx, dy, !fine);
        return;
    }
    QWidget::keyPressEvent(event);
}

void RoomEditorView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // From the keyboard, the first item is taken at once so the arrows have something to move.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && m_selection.empty() &&
        itemCount() > 0)
        setSelection({itemNumber(event->reason() == Qt::TabFocusReason ? 0 : itemCount() - 1)});
    emit hoverText(m_selection.size() == 1 ? describe(m_selection.front()) + QStringLiteral(". ") + keysText()
                                           : keysText());
    update();
}

void RoomEditorView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Tab goes from item to item; past the last (or before the first) it leaves the drawing.
bool RoomEditorView::focusNextPrevChild(bool next) {
    const int count = itemCount();
    if (count > 0 && hasFocus()) {
        // at stays -1 when nothing or more than one item is chosen, and Tab then starts from the
        // first item, Shift+Tab from the last. With 5 items and number 4 chosen, Tab gives 5,
        // which is out of range, so the base class moves the focus to another control.
        int at = -1;
        if (m_selection.size() == 1)
            for (int n = 0; n < count; ++n)
                if (itemNumber(n) == m_selection.front())
                    at = n;
        const int to = at < 0 ? (next ? 0 : count - 1) : at + (next ? 1 : -1);
        if (to >= 0 && to < count) {
            setSelection({itemNumber(to)});
            emit hoverText(describe(itemNumber(to)));
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void RoomEditorView::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptance here Qt sends the view neither the moves nor the drop, so a drag in
    // another format, or one with no room shown, is refused from the start.
    if (m_room && event->mimeData()->hasFormat(QString::fromLatin1(kTableMime)))
        event->acceptProposedAction();
}

void RoomEditorView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_room && event->mimeData()->hasFormat(QString::fromLatin1(kTableMime)))
        event->acceptProposedAction();
}

void RoomEditorView::dropEvent(QDropEvent* event) {
    if (!m_room || !event->mimeData()->hasFormat(QString::fromLatin1(kTableMime)))
        return;
    // The payload is the table's name in UTF-8. It is passed on unchecked with the drop point in
    // whole centimetres; placing the table is left to the receiver of placeRequested.
    const QString table = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kTableMime)));
    const QPointF cm = placement().toRoom(event->position());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    emit placeRequested(table, int(std::lround(cm.x())), int(std::lround(cm.y())));
}
