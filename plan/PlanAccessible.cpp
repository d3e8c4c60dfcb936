// The plan as a screen reader and the keyboard's users meet it.
#include "plan/PlanAccessible.h"

#include "plan/PlanView.h"
#include "service/TablesNow.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QGraphicsItem>
#include <QPointer>

#include <map>

namespace {

QString persons(int n) {
    return n == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(n);
}

// An open booking gives an empty text, which blockName leaves out, so only a status worth telling
// is spoken.
QString statusWords(PlanDay::Status status) {
    switch (status) {
    case PlanDay::Status::Open:
        return {};
    case PlanDay::Status::Fulfilled:
        return QStringLiteral("servita");
    case PlanDay::Status::Arrived:
        return QStringLiteral("arrivata");
    case PlanDay::Status::NoShow:
        return QStringLiteral("non presentata");
    case PlanDay::Status::Cancelled:
        return QStringLiteral("annullata");
    }
    return {};
}

class BlockAccessible;

class PlanViewAccessible;
// The plans whose objects have been made (the accessibility layer keeps them until the plan goes).
QHash<const QObject*, PlanViewAccessible*>& views() {
    // Holds plain pointers: factory puts an entry in when it makes a plan's object, and that
    // object's destructor takes it out.
    static QHash<const QObject*, PlanViewAccessible*> made;
    return made;
}

// The plan: its blocks are its children.
class PlanViewAccessible : public QAccessibleWidget {
public:
    explicit PlanViewAccessible(PlanView* view) : QAccessibleWidget(view, QAccessible::Table), m_view(view) {}
    ~PlanViewAccessible() override {
        // The key kept in m_view is used, not view(): by now the widget may be gone and widget()
        // null. The address is only looked up, never followed.
        views().remove(m_view);
        // The blocks have no QObject whose end would remove them from the accessibility cache, so
        // they are deleted by id here.
        for (const auto& [block, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }
    PlanView* view() const { return static_cast<PlanView*>(widget()); }
    int childCount() const override { return int(view()->layout().blocks.size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // Without the keyboard focus on the plan, or with no block chosen (a negative index), no child
    // has the focus.
    QAccessibleInterface* focusChild() const override {
        return view()->hasFocus() && view()->selectedBlock() >= 0 ? child(view()->selectedBlock()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Runs from the last block to the first, so where two rectangles overlap the later one in
        // the layout answers. The point is in screen coordinates, as rect() gives them.
        for (int i = childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    // A block no longer drawn (the day drawn again with fewer) leaves the tree.
    void forgetFrom(int count) {
        // The keys are layout indexes, so with 9 blocks left of 12 this starts at 9 and drops
        // whichever of 9, 10 and 11 had been made. Objects below 9 stay, and read the new layout
        // at their next call.
        for (auto it = m_children.lower_bound(count); it != m_children.end();) {
            QAccessible::deleteAccessibleInterface(it->second);
            it = m_children.erase(it);
        }
    }

private:
    const QObject* m_view;
    // Filled by child(), which is const, as blocks are asked for. Sorted by index because
    // forgetFrom cuts off its tail; the objects themselves belong to the accessibility cache.
    mutable std::map<int, QAccessible::Id> m_children;
};

// One booking's block on one table.
class BlockAccessible : public QAccessibleInterface {
public:
    BlockAccessible(PlanView* view, int block) : m_view(view), m_block(block) {}
    // False once the plan is destroyed, or when a new layout has too few blocks for this index. A
    // client may still hold the object then, so text, rect and state ask this first.
    bool isValid() const override { return m_view && m_block < int(m_view->layout().blocks.size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return PlanAccessible::blockName(*m_view, m_block);
        if (t == QAccessible::Description)
            return m_view->blockItem(m_block)->toolTip();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // mapFromScene answers in the viewport's coordinates, so the step to the screen goes
        // through the viewport too, not through the view with its frame.
        const QRect inView = m_view->mapFromScene(m_view->blockRect(m_block)).boundingRect();
        return QRect(m_view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        const bool chosen = m_view->selectedBlock() == m_block;
        s.selected = chosen;
        // A block never takes the keyboard focus itself: it counts as focused when it is the
        // chosen one and the plan has the focus, in step with focusChild.
        s.focused = chosen && m_view->hasFocus();
        const QRect shown = m_view->viewport()->rect();
        const QRect inView = m_view->mapFromScene(m_view->blockRect(m_block)).boundingRect();
        s.offscreen = !shown.intersects(inView);
        return s;
    }
    int block() const { return m_block; }
    PlanView* view() const { return m_view; }

private:
    QPointer<PlanView> m_view;
    int m_block;
};

QAccessibleInterface* PlanViewAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Registering hands the new object to the accessibility cache and gives back its id, so asking
    // again for the same index finds the same object.
    auto it = m_children.find(index);
    if (it == m_children.end())
        it = m_children
                 .emplace(index, QAccessible::registerAccessibleInterface(new BlockAccessible(view(), index)))
                 .first;
    return QAccessible::accessibleInterface(it->second);
}

int PlanViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // A null pointer, an object of another kind or a block of another plan all give -1.
    const auto* b = dynamic_cast<const BlockAccessible*>(child);
    return b && b->view() == view() ? b->block() : -1;
}

// Qt offers the class names of an object from its own up through its bases; null means "not mine"
// and lets the search go on. The name check is what makes the cast to PlanView sound.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className != QLatin1String("PlanView") || !object || !object->isWidgetType())
        return nullptr;
    auto* iface = new PlanViewAccessible(static_cast<PlanView*>(object));
    views().insert(object, iface);
    return iface;
}

} // namespace

namespace PlanAccessible {

void install() {
    // The static's initialiser runs once, so further calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

// The index must be valid, since nothing is checked here; BlockAccessible::text makes sure of it
// first. A nameless booking for one, without a time, on the unassigned row begins "Prenotazione
// senza nome, 1 persona, tavolo da assegnare, ora non indicata".
QString blockName(const PlanView& view, int block) {
    const PlanDay::Layout& layout = view.layout();
    const PlanDay::Block& b = layout.blocks[size_t(block)];
    const PlanDay::Booking& booking = layout.bookings[size_t(b.booking)];
    QStringList parts;
    parts << (booking.name.isEmpty() ? QStringLiteral("Prenotazione senza nome") : booking.name);
    parts << persons(booking.persons);
    const PlanDay::Row& row = layout.rows[size_t(b.row)];
    if (row.unassigned)
        parts << QStringLiteral("tavolo da assegnare");
    else if (b.joined)
        parts << QStringLiteral("tavolo %1, unito: tavoli %2").arg(row.name, booking.tablesText);
    else
        parts << QStringLiteral("tavolo %1").arg(row.name);
    // A negative arrival means no time was given; the block still has a place on the plan, but its
    // start and end are not read out as if they were booked.
    parts << (booking.arrival < 0 ? QStringLiteral("ora non indicata")
                                  : PlanDay::clock(b.start) + QChar(0x2013) + PlanDay::clock(b.end));
    if (booking.minutesLate > 0)
        parts << TablesNow::lateWords(booking.minutesLate);
    if (const QString s = statusWords(booking.status); !s.isEmpty())
        parts << s;
    if (b.conflict)
        parts << QStringLiteral("sovrapposta a un'altra prenotazione dello stesso tavolo");
    if (!booking.seatsProblem.isEmpty())
        parts << QStringLiteral("posti insufficienti");
    return parts.join(QStringLiteral(", "));
}

// The index travels in the events as the child number, which a reader turns into an object through
// child(), so it must be the block's place in the current layout.
void chosen(PlanView* view, int block) {
    if (!QAccessible::isActive() || block < 0 || !view->hasFocus())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(block);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(view, QAccessible::Selection);
    selection.setChild(block);
    QAccessible::updateAccessibility(&selection);
}

// To be called once the view has its new layout: childCount() reads it live, and that count
// decides which objects go.
void redrawn(PlanView* view) {
    // Made only once something asked for the plan's objects: then the blocks gone leave with it.
    if (PlanViewAccessible* iface = views().value(view))
        iface->forgetFrom(iface->childCount());
    // Checked only after the clearing above, so outdated objects go even while no reader is
    // listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent reorder(view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

} // namespace PlanAccessible
