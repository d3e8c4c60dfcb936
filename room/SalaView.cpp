// The rooms as they are at one minute of the day, each table coloured by what it is then.
#include "room/SalaView.h"

#include "platform/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

using TablesNow::State;

namespace {

constexpr double kTitle = 22; // pixels above each room for its name
// Pixels kept free round the edge of the widget, between rooms in a row and between rows; it does
// not grow with the scale, so place() subtracts it before dividing.
constexpr double kGap = 10;

// Brings a minute count from outside the day back into 0–1439, since a stay may run past midnight:
// 1500 gives 60, that is 01:00. The day is added before the second remainder because % keeps the
// sign in C++: -30 becomes 1410, 23:30.
QString minuteText(int minutes) {
    return Settings::timeText(((minutes % (24 * 60)) + 24 * 60) % (24 * 60));
}

// Takes what stands before the first space, to keep the words on a table short. An empty name, or
// one that begins with a space, gives "senza nome".
QString surname(const QString& name) {
    const QString first = name.section(QLatin1Char(' '), 0, 0);
    return first.isEmpty() ? QStringLiteral("senza nome") : first;
}

// One table of the drawing for screen readers: its name and what it is now, where it is drawn, and
// whether the keyboard is on it.
class TableAccessible : public QAccessibleInterface {
public:
    // Holds the table's number, not its name: after show() the same object speaks for whichever
    // table has that number then.
    TableAccessible(SalaView* view, int n) : m_view(view), m_n(n) {}
    // Screen readers may keep this object after the view has gone or has been given fewer tables.
    // The methods that read a table ask here first, because the view's own accessors do not check
    // the number.
    bool isValid() const override { return m_view && m_n < m_view->count(); }
    // A table is not a QObject, so Qt cannot find this interface through one; that is why
    // ViewAccessible::child() registers it by hand and keeps its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_view->accessibleTextOf(m_n);
        if (t == QAccessible::Description)
            return QStringLiteral("Invio apre la prenotazione; le frecce vanno al tavolo vicino.");
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Accessibility works in screen coordinates and rectOf() in the widget's, hence the mapping of
    // the corner; the size stays as it is.
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = m_view->rectOf(m_n);
        return QRect(m_view->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // The chosen table stays selected when the keyboard is elsewhere, but counts as focused only
    // while the view itself has the focus.
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        if (isValid() && m_view->current() == m_n) {
            s.selected = true;
            s.focused = m_view->hasFocus();
        }
        return s;
    }

private:
    // Becomes null by itself when the widget is destroyed, which isValid() relies on.
    QPointer<SalaView> m_view;
    int m_n;
};

// The drawing itself, with a child for each table.
class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(SalaView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // Registered interfaces belong to Qt's cache and would stay there after the view's own;
    // deleting by id removes them from the cache and frees them.
    ~ViewAccessible() override {
        for (QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }
    SalaView* view() const { return static_cast<SalaView*>(widget()); }
    int childCount() const override { return view()->count(); }
    // Makes the interfaces when first asked for, filling every number up to the one wanted, so
    // that position i in m_children is table i: asking for 3 on an empty list registers 0, 1, 2
    // and 3. The list does not shrink with the rooms; surplus entries are kept for later and the
    // check against count() hides them.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= view()->count())
            return nullptr;
        while (int(m_children.size()) <= index)
            m_children.push_back(
                QAccessible::registerAccessibleInterface(new TableAccessible(view(), int(m_children.size()))));
        return QAccessible::accessibleInterface(m_children[size_t(index)]);
    }
    // Looks only among the children made so far; one not yet asked for cannot be in anyone's
    // hands.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < m_children.size(); ++i)
            if (QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        return -1;
    }
    // Goes by the bounding rectangle, the same one the table reports as its rect(), so a point
    // beside the outline but inside that rectangle still finds the table.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = view()->mapFromGlobal(QPoint(x, y));
        for (int n = 0; n < view()->count(); ++n)
            if (view()->rectOf(n).contains(at))
                return child(n);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return view()->current() >= 0 ? child(view()->current()) : nullptr;
    }

private:
    // Mutable because child() is const in Qt's interface and yet adds to the list.
    mutable std::vector<QAccessible::Id> m_children;
};

// Qt offers class names to the installed factories; null for a name not known here lets it go on
// to the others. The cast rests on the name having matched.
QAccessibleInterface* salaFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("SalaView") && object && object->isWidgetType())
        return new ViewAccessible(static_cast<SalaView*>(object));
    return nullptr;
}

} // namespace

SalaView::SalaView(QWidget* parent) : QWidget(parent) {
    // A static local is initialised once in the process, so the factory is installed with the
    // first view and not again with later ones.
    static const bool installed = [] {
        QAccessible::installFactory(salaFactory);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the hover texts for a
    // pointer passing over the tables would not appear.
    setMouseTracking(true);
    // Tells Qt not to clear the background first. It holds because paintEvent fills the whole
    // widget before anything else; keep that fill if the painting changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SalaView::~SalaView() = default;

// Adds the named tables to a copy of the room, in rows from left to right, below whatever is
// already drawn. With a frame 600 wide and tables 80 wide, x runs 60, 200, 340, 480; a fifth at
// 620 would end at 700, so it starts a new row. The frame then grows to 620, which leaves the gap
// to the right of the fourth table too.
RoomDrawing::Room SalaView::laidOut(RoomDrawing::Room room, const QStringList& tables, const Settings::Tables& all) {
    if (tables.isEmpty())
        return room;
    const bool drawn = !room.tables.empty() || !room.shapes.empty();
    constexpr int gap = 60;
    // In a room with something drawn the first row starts one gap below the old frame, so new
    // tables cannot land on the drawing; in an empty one it starts one gap from the top.
    int x = gap, y = drawn ? room.frame.depth + gap : gap, rowDepth = 0, widest = room.frame.width;
    for (const QString& name : tables) {
        // A name that the settings do not hold is drawn as a table for four.
        int seats = 4;
        for (const Settings::Table& t : all.tables)
            if (t.name == name)
                seats = t.seatsMax;
        RoomDrawing::PlacedTable t;
        t.name = name;
        t.shape = RoomDrawing::shapeFor(seats);
        t.box = RoomDrawing::sizeFor(t.shape, seats);
        // The second condition keeps a table wider than the frame on the row it would begin;
        // wrapping there would only add an empty gap. The frame is widened for it at the end.
        if (x + t.box.width > room.frame.width && x > gap) {
            x = gap;
            y += rowDepth + gap;
            rowDepth = 0;
        }
        // The box is placed by its centre, while x and y here run along the left and top edges,
        // hence the halves.
        t.box.x = x + t.box.width / 2;
        t.box.y = y + t.box.depth / 2;
        x += t.box.width + gap;
        rowDepth = std::max(rowDepth, t.box.depth);
        widest = std::max(widest, x);
        room.tables.push_back(t);
    }
    room.frame.width = widest;
    // A drawn room never gets shallower than it was; one with nothing drawn takes just the depth
    // of its rows.
    room.frame.depth = std::max(drawn ? room.frame.depth : 0, y + rowDepth + gap);
    return room;
}

// Replaces what is shown and numbers the tables afresh, room by room. m_now has to be stored
// before the spots are built, because each spot keeps the pointer that m_now.table() gives. The
// chosen table is kept by name, as its number may change. No currentChanged is emitted, even when
// that table is gone and the choice falls to -1, so a caller that depends on it must read
// current() again.
void SalaView::show(const std::vector<RoomDrawing::Room>& rooms, const TablesNow::Now& now) {
    // Must be read before m_rooms and m_spots are replaced, since tableName() looks in both.
    const QString chosen = m_current >= 0 ? tableName(m_current) : QString();
    const int before = int(m_spots.size());
    m_rooms = rooms;
    m_now = now;
    m_spots.clear();
    for (size_t r = 0; r < m_rooms.size(); ++r)
        for (size_t t = 0; t < m_rooms[r].tables.size(); ++t)
            m_spots.push_back({int(r), int(t), m_now.table(m_rooms[r].tables[t].name)});
    m_current = chosen.isEmpty() ? -1 : spotOf(chosen);
    // A press holds a number from the old list, so a drag under way is dropped.
    m_press.reset();
    place();
    update();
    // A different number of tables changes the list itself; with the same number only the words
    // can have changed, and each child is told so.
    if (QAccessible::isActive()) {
        if (before != count()) {
            QAccessibleEvent changed(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&changed);
        } else {
            for (int n = 0; n < count(); ++n) {
                QAccessibleEvent named(QAccessible::queryAccessibleInterface(this)->child(n), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&named);
            }
        }
    }
}

// Does not check n: it must be from 0 to count() - 1. The same goes for accessibleTextOf() and
// rectOf().
QString SalaView::tableName(int n) const {
    const Spot& s = m_spots[size_t(n)];
    return m_rooms[size_t(s.room)].tables[size_t(s.table)].name;
}

// Ignores case, and gives -1 when no room shown has the table.
int SalaView::spotOf(const QString& table) const {
    for (int n = 0; n < count(); ++n)
        if (tableName(n).compare(table, Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

QString SalaView::accessibleTextOf(int n) const {
    const Spot& s = m_spots[size_t(n)];
    // The pointer is null when the state of the moment has nothing for a table that is in the
    // drawing.
    if (s.now)
        return TablesNow::accessibleText(m_now, *s.now);
    return QStringLiteral("Tavolo %1, non in uso").arg(tableName(n));
}

QRect SalaView::rectOf(int n) const {
    const Spot& s = m_spots[size_t(n)];
    const RoomPainter::Placement& at = m_placements[size_t(s.room)];
    const QRectF cm = RoomPainter::outline(m_rooms[size_t(s.room)].tables[size_t(s.table)]).boundingRect();
    // Rounds outward to whole pixels, so the outline lies entirely inside the rectangle.
    return QRectF(at.toScreen(cm.topLeft()), at.toScreen(cm.bottomRight())).toAlignedRect();
}

// The rooms in rows, as many to a row as lets them be drawn largest, each row's rooms side by side
// with the room's width as their share; one scale for every room, so a table is as large in one as
// in another.
void SalaView::place() {
    // Both lists run parallel to m_rooms and are resized before the early return, so that they
    // match it with no rooms too.
    m_placements.assign(m_rooms.size(), {});
    m_titles.assign(m_rooms.size(), {});
    const int n = int(m_rooms.size());
    if (n == 0)
        return;
    const QRectF area = QRectF(rect()).adjusted(kGap, kGap, -kGap, -kGap);
    // The largest scale at which every row fits the width and all rows together fit the height.
    // Titles and gaps are in pixels and come off before the division. For two rooms of 600 by 400
    // in an area of 1000 by 500, one column gives (500 - 44 - 10) / 800, about 0.56, and two give
    // 990 / 1200, about 0.83, so they stand side by side.
    const auto scaleFor = [&](int columns) {
        // Rounds up: 5 rooms in 2 columns need 3 rows, the last with one room.
        const int rows = (n + columns - 1) / columns;
        double scale = 1e9, depths = 0;
        for (int r = 0; r < rows; ++r) {
            double widths = 0, depth = 0;
            const int first = r * columns, last = std::min(n, first + columns);
            for (int i = first; i < last; ++i) {
                widths += m_rooms[size_t(i)].frame.width;
                depth = std::max(depth, double(m_rooms[size_t(i)].frame.depth));
            }
            scale = std::min(scale, (area.width() - kGap * (last - first - 1)) / widths);
            depths += depth;
        }
        // In a very small widget the titles and gaps can exceed the area and the quotient turns
        // negative; the floor keeps the scale positive.
        return std::max(0.01, std::min(scale, (area.height() - rows * kTitle - kGap * (rows - 1)) / depths));
    };
    int columns = 1;
    // Strictly greater, so that among equal scales the fewest columns win.
    for (int c = 2; c <= n; ++c)
        if (scaleFor(c) > scaleFor(columns))
            columns = c;
    const double scale = scaleFor(columns);
    const int rows = (n + columns - 1) / columns;
    double used = 0;
    for (int r = 0; r < rows; ++r) {
        double depth = 0;
        for (int i = r * columns; i < std::min(n, (r + 1) * columns); ++i)
            depth = std::max(depth, m_rooms[size_t(i)].frame.depth * scale);
        used += depth + kTitle;
    }
    // Centres the rows in the height; when they do not fit, they start at the top margin instead
    // of above it.
    double y = area.top() + std::max(0.0, (area.height() - used - kGap * (rows - 1)) / 2);
    for (int r = 0; r < rows; ++r) {
        const int first = r * columns, last = std::min(n, first + columns);
        double width = kGap * (last - first - 1), depth = 0;
        for (int i = first; i < last; ++i) {
            width += m_rooms[size_t(i)].frame.width * scale;
            depth = std::max(depth, m_rooms[size_t(i)].frame.depth * scale);
        }
        // Each row is centred by its own width, so a shorter last row stands in the middle.
        double x = area.left() + (area.width() - width) / 2;
        for (int i = first; i < last; ++i) {
            const RoomDrawing::Frame& f = m_rooms[size_t(i)].frame;
            // The room's origin lies below its title strip; painting, rectOf() and spotAt() all
            // convert through this placement.
            m_placements[size_t(i)] = {QPointF(x, y + kTitle), scale};
            m_titles[size_t(i)] = QRectF(x, y, f.width * scale, kTitle);
            x += f.width * scale + kGap;
        }
        y += depth + kTitle + kGap;
    }
}

RoomPainter::TableLook SalaView::lookOf(const Spot& spot) const {
    RoomPainter::TableLook look;
    const TablesNow::Table* t = spot.now;
    if (!t) {
        look.fill = QColor(0xe4, 0xe4, 0xe4);
        look.text = QColor(0x80, 0x80, 0x80);
        look.lines = {QStringLiteral("non in uso")};
        return look;
    }
    const TablesNow::Booking* b = t->booking >= 0 ? &m_now.bookings[size_t(t->booking)] : nullptr;
    // Without a booking the table is treated as free whatever its state says; the other cases read
    // b and need it not to be null.
    switch (b ? t->state : State::Free) {
    case State::Free:
        look.fill = RoomPainter::freeColour();
        look.lines = {t->seats == 1 ? QStringLiteral("1 posto") : QStringLiteral("%1 posti").arg(t->seats)};
        break;
    case State::Soon:
        look.fill = RoomPainter::soonColour();
        look.lines = {QStringLiteral("%1 %2").arg(surname(b->name), minuteText(b->arrival)),
                      QStringLiteral("%1 pers.").arg(b->persons)};
        break;
    case State::Seated:
        look.fill = RoomPainter::seatedColour();
        // The stay is shown from the arrival recorded; a negative arrivedAt means there is none,
        // and the booked time is used.
        look.lines = {QStringLiteral("%1 · %2").arg(surname(b->name)).arg(b->persons),
                      QStringLiteral("%1–%2").arg(minuteText(b->arrivedAt >= 0 ? b->arrivedAt : b->arrival),
                                                  minuteText(b->until))};
        break;
    case State::Late:
        look.fill = RoomPainter::lateColour();
        look.edge = QColor(0x8a, 0x1c, 0x10);
        look.text = QColor(0x3c, 0x06, 0x00); // dark: the words may reach past the table onto the floor
        look.lines = {QStringLiteral("%1 %2").arg(surname(b->name), minuteText(b->arrival)),
                      QStringLiteral("+%1 min").arg(t->minutesLate)};
        break;
    }
    return look;
}

void SalaView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xe9, 0xee, 0xf3));
    if (m_rooms.empty()) {
        p.setPen(QColor(0x6b, 0x7a, 0x8c));
        p.setFont(Look::font(QStringLiteral("Tahoma"), 13));
        p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Nessun tavolo da mostrare: scrivete i tavoli in Impostazioni, \"Sale e tavoli\", "
                                  "e disegnateli in \"Pianta\"."));
        return;
    }
    const bool dragging = m_press && m_press->dragging;
    // The table under the pointer is marked like the chosen one while dragging, to show where the
    // booking would go.
    const int target = dragging ? spotAt(m_press->now) : -1;
    for (size_t r = 0; r < m_rooms.size(); ++r) {
        RoomPainter::Scene scene;
        scene.room = &m_rooms[r];
        scene.tables.resize(m_rooms[r].tables.size());
        for (int n = 0; n < count(); ++n) {
            const Spot& s = m_spots[size_t(n)];
            if (s.room != int(r))
                continue;
            RoomPainter::TableLook look = lookOf(s);
            look.selected = n == m_current || n == target;
            look.focused = n == m_current && hasFocus();
            scene.tables[size_t(s.table)] = look;
            // Joined tables of one booking, each group once (from its first table in this room).
            if (s.now && !s.now->joinedWith.isEmpty()) {
                // Only tables of this same room can be grouped. With tables 2 and 5 joined, table
                // 2 adds the group {2, 5} and table 5 finds that it is not the lowest and loses
                // its words. If the other table is in another room the group has one member, and
                // the table keeps its words.
                std::vector<int> group{s.table};
                for (const QString& other : s.now->joinedWith)
                    for (size_t t = 0; t < m_rooms[r].tables.size(); ++t)
                        if (m_rooms[r].tables[t].name == other)
                            group.push_back(int(t));
                if (group.size() > 1 && *std::min_element(group.begin(), group.end()) == s.table)
                    scene.joined.push_back(group);
                else if (group.size() > 1)
                    scene.tables[size_t(s.table)].lines.clear(); // the party's words once, on the first table
            }
        }
        p.setPen(QColor(0x1f, 0x3a, 0x5f));
        p.setFont(Look::font(QStringLiteral("Tahoma"), 13, true));
        p.drawText(m_titles[r], Qt::AlignLeft | Qt::AlignVCenter,
                   m_rooms[r].name.isEmpty() ? QStringLiteral("Tavoli senza sala") : m_rooms[r].name);
        RoomPainter::paint(p, scene, m_placements[r]);
    }
    if (dragging && m_press->spot >= 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x10, 0x2a, 0x4c), 2, Qt::DashLine));
        p.drawLine(QRectF(rectOf(m_press->spot)).center(), m_press->now);
    }
    // Drawn last so that nothing covers the focus frame.
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x10, 0x2a, 0x4c), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void SalaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Converts the point into each room's own measure and tests the true outline, not its rectangle.
// It goes backwards, so where tables overlap the one later in the list is found.
int SalaView::spotAt(QPointF pos) const {
    for (int n = count() - 1; n >= 0; --n) {
        const Spot& s = m_spots[size_t(n)];
        const QPointF cm = m_placements[size_t(s.room)].toRoom(pos);
        if (RoomPainter::outline(m_rooms[size_t(s.room)].tables[size_t(s.table)]).contains(cm))
            return n;
    }
    return -1;
}

// -1 clears the choice and other numbers out of range are ignored. m_current is set before the
// signal, so a listener already reads the new table; choosing the same one again only repaints.
void SalaView::setCurrent(int n) {
    if (n < -1 || n >= count())
        return;
    const bool changed = n != m_current;
    m_current = n;
    update();
    if (changed) {
        tellFocus();
        emit currentChanged(n);
    }
}

// Speaks only while the view has the keyboard, so that a choice made from elsewhere does not pull
// the screen reader here.
void SalaView::tellFocus() {
    if (m_current < 0 || !QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent focus(QAccessible::queryAccessibleInterface(this)->child(m_current), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void SalaView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const int n = spotAt(event->position());
    if (n >= 0)
        setCurrent(n);
    // A press on the floor is kept too, with spot -1: the chosen table stays, and mouseMoveEvent
    // will not turn it into a drag.
    m_press = Press{n, event->position(), event->position()};
}

void SalaView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) {
        const int n = spotAt(event->position());
        emit hoverText(n >= 0 ? accessibleTextOf(n)
                              : QStringLiteral("Clic su un tavolo per le sue prenotazioni; trascinate un tavolo "
                                               "prenotato su un altro per spostare la prenotazione."));
        return;
    }
    m_press->now = event->position();
    // A click with a slightly unsteady hand stays a click until the pointer has gone the
    // platform's drag distance. From then on it remains a drag, even if the pointer comes back.
    if (!m_press->dragging && m_press->spot >= 0 &&
        (m_press->now - m_press->at).manhattanLength() >= QApplication::startDragDistance())
        m_press->dragging = true;
    if (m_press->dragging) {
        const int to = spotAt(m_press->now);
        emit hoverText(
            to >= 0 && to != m_press->spot
                ? QStringLiteral("Lasciate qui per spostare la prenotazione al tavolo %1.").arg(tableName(to))
                : QStringLiteral("Trascinate su un altro tavolo per spostarvi la prenotazione; Esc per "
                                 "lasciarla dov'è."));
    }
    update();
}

void SalaView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_press || event->button() != Qt::LeftButton)
        return;
    // Copied and cleared before the signal, so the drag is already over whatever the listener of
    // moveRequested does, including a call to show().
    const Press press = *m_press;
    m_press.reset();
    update();
    if (!press.dragging)
        return;
    const int to = spotAt(event->position());
    // The view only asks for the move, and by name, since numbers do not outlast the next show().
    // Letting go on the floor or on the same table asks nothing.
    if (to >= 0 && to != press.spot)
        emit moveRequested(tableName(press.spot), tableName(to));
}

// Qt sends this in place of the second press, so m_press is not set and no drag can start from a
// double click.
void SalaView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int n = spotAt(event->position());
    if (n >= 0) {
        setCurrent(n);
        emit activated(n);
    }
}

// The nearest table whose centre lies that way (within a half-turn's quarter either side).
int SalaView::nearest(int from, int dx, int dy) const {
    // With nothing chosen, any arrow starts from the first table.
    if (from < 0)
        return count() > 0 ? 0 : -1;
    const QPointF here = QRectF(rectOf(from)).center();
    int best = -1;
    double bestCost = 0;
    for (int n = 0; n < count(); ++n) {
        if (n == from)
            continue;
        const QPointF d = QRectF(rectOf(n)).center() - here;
        // Splits the way to the other table into the part in the arrow's direction and the part
        // sideways. With Right, a table 100 to the right and 40 down has along 100 and across 40.
        const double along = d.x() * dx + d.y() * dy;
        const double across = std::abs(d.x() * dy - d.y() * dx);
        // Leaves out tables behind or level with this one, and those too far aside: at 100 along,
        // up to 150 across is accepted.
        if (along <= 0 || across > along * 1.5)
            continue;
        // Sideways distance counts double, so that arrows keep to a line: 100 along and 40 across
        // cost 180, and a table 150 straight ahead is preferred at 150.
        const double cost = along + across * 2;
        if (best < 0 || cost < bestCost) {
            best = n;
            bestCost = cost;
        }
    }
    return best;
}

void SalaView::keyPressEvent(QKeyEvent* event) {
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Home:
        setCurrent(count() > 0 ? 0 : -1);
        return;
    case Qt::Key_End:
        // With no tables this is -1, which setCurrent() accepts as no choice.
        setCurrent(count() - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0)
            emit activated(m_current);
        return;
    case Qt::Key_Escape:
        // Esc is used up only to give up a press or drag; otherwise it goes on to the base class,
        // and from there the window can have it.
        if (m_press) {
            m_press.reset();
            update();
            return;
        }
        break;
    default:
        break;
    }
    if (dx || dy) {
        const int to = nearest(m_current, dx, dy);
        if (to >= 0)
            setCurrent(to);
        // Said even when there is no table that way, so that the key still gets an answer; the
        // arrow is used up in both cases.
        if (m_current >= 0)
            emit hoverText(accessibleTextOf(m_current));
        return;
    }
    QWidget::keyPressEvent(event);
}

void SalaView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Coming in backwards with Shift+Tab starts from the last table, so the whole drawing can be
    // walked in that direction as well.
    if (m_current < 0 && count() > 0)
        setCurrent(event->reason() == Qt::BacktabFocusReason ? count() - 1 : 0);
    if (m_current >= 0)
        emit hoverText(accessibleTextOf(m_current));
    // Needed when a table was already chosen: setCurrent() has not run then, and the screen reader
    // has heard nothing.
    tellFocus();
    update();
}

void SalaView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Takes away the frame and the focus mark, which are drawn only while the view has the focus.
    update();
}

// Tab goes from table to table in the order of the rooms; past the last it leaves the drawing.
bool SalaView::focusNextPrevChild(bool next) {
    if (hasFocus() && count() > 0) {
        // With five tables, Tab on number 4 gives 5 and Shift+Tab on 0 gives -1; both are out of
        // range and go to Qt, which moves to another widget. The choice is left as it is, so
        // coming back resumes at the same table.
        const int to = m_current < 0 ? (next ? 0 : count() - 1) : m_current + (next ? 1 : -1);
        if (to >= 0 && to < count()) {
            setCurrent(to);
            emit hoverText(accessibleTextOf(to));
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}
