/*
 * Works out changes to the room drawings, applies and reverses them, and tests drawings against
 * the rules and against the configured tables. An editing function takes the drawings as const and
 * gives back a Result holding either an edit, or a sentence for the user saying why not, or
 * neither when nothing would change. It first asks missing whether the room and items exist, then
 * brings each new box inside the frame, then records what stood before and what stands after. Only
 * redo and undo alter the drawings they are given. Edits name rooms and items by their place in
 * the lists, so they must be applied to drawings in the state they were worked out from.
 */
#include "service/RoomEdits.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace RoomEdits {

using namespace RoomDrawing;

namespace {

constexpr double kGive = 0.5; // as inside(): a turned box's corners are not whole centimetres

QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name);
}

// Names of rooms and tables are compared in this form, so " t1" and "T1" count as the same name.
// Names are shown and stored in their own spelling, not in this one.
QString folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// How a room is named in a sentence: "«Veranda»"; the drawing of the tables of no room has a title.
QString roomTitle(const QString& room) {
    return quoted(room.trimmed().isEmpty() ? QStringLiteral("Tavoli senza sala") : room.trimmed());
}

// "il muro", "la porta", "l'etichetta"; indefinite: "un muro", "una porta", "un'etichetta".
QString kindNamed(ShapeKind kind, bool definite) {
    switch (kind) {
    case ShapeKind::Wall:
        return definite ? QStringLiteral("il muro") : QStringLiteral("un muro");
    case ShapeKind::Bar:
        return definite ? QStringLiteral("il bancone") : QStringLiteral("un bancone");
    case ShapeKind::Door:
        return definite ? QStringLiteral("la porta") : QStringLiteral("una porta");
    case ShapeKind::Label:
        return definite ? QStringLiteral("l'etichetta") : QStringLiteral("un'etichetta");
    }
    // Reached only by a kind that has no case above; the sentence then lacks its noun.
    return {};
}

// The first table whose folded name matches, or null. The pointer leads into the given settings,
// so it must not outlive them.
const Settings::Table* configured(const Settings::Tables& tables, const QString& name) {
    for (const Settings::Table& t : tables.tables)
        if (folded(t.name) == folded(name))
            return &t;
    return nullptr;
}

// The room a configured table is drawn in: its own, or the drawing of no room.
QString roomOfTable(const Settings::Table& table) {
    return table.room.trimmed();
}

// Looks through all the rooms, because a table may stand only once in the whole drawing, not once
// in each room.
bool placedAnywhere(const Drawings& drawings, const QString& name) {
    for (const Room& room : drawings.rooms)
        for (const PlacedTable& t : room.tables)
            if (folded(t.name) == folded(name))
                return true;
    return false;
}

// The index is used without a test: callers have passed the item through missing first. The
// reference leads into the room and is good only while its lists stay as they are.
const Box& boxOf(const Room& room, Item item) {
    return item.kind == Item::Kind::Table ? room.tables[size_t(item.index)].box : room.shapes[size_t(item.index)].box;
}
// Only tables can be round; shapes are measured as boxes.
bool isRound(const Room& room, Item item) {
    return item.kind == Item::Kind::Table && room.tables[size_t(item.index)].shape == TableShape::Round;
}
// Begins with a small letter so that it fits inside a sentence; where it opens one, capitalised is
// put around it. A label that has text is named by that text, the other shapes by their kind.
QString itemName(const Room& room, Item item) {
    if (item.kind == Item::Kind::Table)
        return QStringLiteral("il tavolo %1").arg(quoted(room.tables[size_t(item.index)].name));
    const Shape& s = room.shapes[size_t(item.index)];
    if (s.kind == ShapeKind::Label && !s.text.trimmed().isEmpty())
        return QStringLiteral("l'etichetta %1").arg(quoted(s.text.trimmed()));
    return kindNamed(s.kind, true);
}

// The shifts along one axis that keep a thing of this half size inside [0, side].
std::pair<int, int> shifts(int at, double half, int side) {
    // The position is the centre, so the half size must fit on both sides of it. With centre 30,
    // half 40 and side 500, the shifts run from 10 to 430, that is, centres from 40 to 460. kGive
    // lets a turned box with half 40.3 stay at centre 40 instead of being pushed to 41. When the
    // thing is larger than the side, the first value comes out above the second.
    return {int(std::ceil(half - at - kGive)), int(std::floor(side + kGive - half - at))};
}

// The box moved in as far as needed to lie inside the frame; none when it is larger than the frame.
std::optional<Box> movedInside(Box box, bool round, const Frame& frame) {
    const Extent e = extentOf(box, round);
    const auto [xlo, xhi] = shifts(box.x, e.halfWidth, frame.width);
    const auto [ylo, yhi] = shifts(box.y, e.halfDepth, frame.depth);
    if (xlo > xhi || ylo > yhi)
        return std::nullopt;
    // Clamping 0 gives the smallest shift that will do: nothing for a box already inside, 10 when
    // the allowed shifts are 10 to 430. The test above must come first, since std::clamp needs its
    // low bound not to exceed its high one.
    box.x += std::clamp(0, xlo, xhi);
    box.y += std::clamp(0, ylo, yhi);
    return box;
}

// The shift within [lo, hi] nearest to want; with a grid, one that puts `at` on it when any does.
int chosenShift(int want, int lo, int hi, int at, int grid) {
    // Needs lo <= hi. This is also the answer when no grid line can be reached, so staying in the
    // room counts for more than lying on the grid.
    const int plain = std::clamp(want, lo, hi);
    if (grid <= 0)
        return plain;
    // Dividing as double gives the nearest line instead of cutting off: with a grid of 10, 43 goes
    // to 40 and 47 to 50.
    const auto onGrid = [&](double v) { return int(std::lround(v / grid)) * grid; };
    int best = plain;
    bool found = false;
    for (int target : {onGrid(at + want), onGrid(at + want) - grid, onGrid(at + want) + grid,
                       int(std::ceil(double(at + lo) / grid)) * grid, int(std::floor(double(at + hi) / grid)) * grid}) {
        const int shift = target - at;
        if (shift < lo || shift > hi)
            continue;
        // The first line found replaces the plain shift even when it is farther from the wish;
        // after that only a nearer one does.
        if (!found || std::abs(shift - want) < std::abs(best - want)) {
            best = shift;
            found = true;
        }
    }
    return best;
}

// The items as given, each once and all in the room; none when one is not.
bool valid(const Room& room, const std::vector<Item>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const size_t count = item.kind == Item::Kind::Table ? room.tables.size() : room.shapes.size();
        if (item.index < 0 || size_t(item.index) >= count)
            return false;
        // An item named twice would give two changes with one index, and a removal would then
        // erase index 2 twice, taking away the neighbour that had moved up into its place.
        for (size_t j = 0; j < i; ++j)
            if (items[j] == item)
                return false;
    }
    return true;
}

Result refused(const QString& problem) {
    return Result{{}, problem};
}

const QString kNoRoom = QStringLiteral("Questa sala non è nella pianta: apritela di nuovo.");
const QString kNoItem = QStringLiteral("Quello che avete scelto non è più nella pianta: sceglietelo di nuovo.");

// Why an edit of these items of that room cannot be worked out (the window's view is behind the
// drawings); empty when the room is there and holds each item, each named once.
QString missing(const Drawings& drawings, int room, const std::vector<Item>& items = {}) {
    if (room < 0 || size_t(room) >= drawings.rooms.size())
        return kNoRoom;
    // The room number has to be tested before this, because the items are looked up in that room.
    return valid(drawings.rooms[size_t(room)], items) ? QString() : kNoItem;
}

// Brings any angle into 0 to 359, the range check accepts. The second step is for negative angles,
// whose remainder in C++ is negative: -90 becomes 270, and 450 becomes 90.
int turned(int degrees) {
    return (degrees % 360 + 360) % 360;
}

// An edit that changes the given items' boxes in place.
Edit boxesChanged(const Room& room, int roomIndex, const std::vector<Item>& items, const std::vector<Box>& boxes,
                  const QString& text) {
    // Boxes run parallel to items, one for each in the same order. Whole tables and shapes are
    // recorded, not just their boxes, so that apply can put either side back as it stands.
    Edit edit;
    edit.text = text;
    edit.room = roomIndex;
    for (size_t i = 0; i < items.size(); ++i) {
        // Items that stay where they are leave no change behind. When none moves, the edit is
        // empty, without even its text, and so can be told from a real one.
        if (boxes[i] == boxOf(room, items[i]))
            continue;
        if (items[i].kind == Item::Kind::Table) {
            PlacedTable after = room.tables[size_t(items[i].index)];
            after.box = boxes[i];
            edit.tables.push_back({items[i].index, room.tables[size_t(items[i].index)], after});
        } else {
            Shape after = room.shapes[size_t(items[i].index)];
            after.box = boxes[i];
            edit.shapes.push_back({items[i].index, room.shapes[size_t(items[i].index)], after});
        }
    }
    if (edit.isEmpty())
        return {};
    return edit;
}

// The verb is read as Latin-1. The count is that of the items chosen, including those that end up
// unchanged.
QString countText(const char* verb, size_t count) {
    return count == 1 ? QStringLiteral("%1 1 elemento").arg(QLatin1String(verb))
                      : QStringLiteral("%1 %2 elementi").arg(QLatin1String(verb)).arg(count);
}

// Carries out the changes on one list, forwards or backwards. A change with nothing before is an
// addition, one with nothing after a removal, and one with both a replacement. Going back swaps
// the two sides, so undoing a removal is an addition at the old index.
template <typename T> void apply(std::vector<T>& list, const std::vector<Change<T>>& changes, bool forward) {
    const auto from = [&](const Change<T>& c) -> const std::optional<T>& { return forward ? c.before : c.after; };
    const auto to = [&](const Change<T>& c) -> const std::optional<T>& { return forward ? c.after : c.before; };
    std::vector<int> gone;
    std::vector<const Change<T>*> added;
    for (const Change<T>& c : changes) {
        if (from(c) && !to(c))
            gone.push_back(c.index);
        else if (!from(c) && to(c))
            added.push_back(&c);
        else if (to(c) && c.index >= 0 && size_t(c.index) < list.size())
            list[size_t(c.index)] = *to(c);
    }
    // Erased from the highest index down, so that an erasure does not shift those still to come.
    // Removing 1 and 3 from A B C D E takes D and then B, leaving A C E.
    std::sort(gone.begin(), gone.end(), std::greater<>());
    for (int i : gone)
        if (i >= 0 && size_t(i) < list.size())
            list.erase(list.begin() + i);
    // Inserted from the lowest index up, since each index counts the items before it as already
    // back. Undoing the removal above puts B at 1, giving A B C E, and then D at 3, giving A B C D
    // E. The clamp allows an index equal to the length, which appends.
    std::sort(added.begin(), added.end(), [](auto a, auto b) { return a->index < b->index; });
    for (const Change<T>* c : added)
        list.insert(list.begin() + std::clamp<qsizetype>(c->index, 0, qsizetype(list.size())), *to(*c));
}

// An edit for a room that does not exist changes nothing. The frame is a pair of old and new,
// present only when the edit changes it.
void applyEdit(Drawings& drawings, const Edit& edit, bool forward) {
    if (edit.room < 0 || size_t(edit.room) >= drawings.rooms.size())
        return;
    Room& room = drawings.rooms[size_t(edit.room)];
    apply(room.tables, edit.tables, forward);
    apply(room.shapes, edit.shapes, forward);
    if (edit.frame)
        room.frame = forward ? edit.frame->second : edit.frame->first;
}

// What is wrong with a table's or a shape's size, as the window says it; empty when right.
QString tableSizeProblem(const PlacedTable& t) {
    if (t.box.width < kTableMin || t.box.width > kTableMax || t.box.depth < kTableMin || t.box.depth > kTableMax)
        return QStringLiteral("Le misure del tavolo %1 vanno da %2 a %3 cm.")
            .arg(quoted(t.name))
            .arg(kTableMin)
            .arg(kTableMax);
    if (t.shape != TableShape::Rectangle && t.box.width != t.box.depth)
        return QStringLiteral("Il tavolo %1 è %2: larghezza e profondità devono essere uguali.")
            .arg(quoted(t.name), shapeWord(t.shape));
    return {};
}

// The length of the text is tested for every kind of shape, but only a label must have one. Blanks
// alone count as no text.
QString shapeProblem(const Shape& s) {
    if (s.box.width < kShapeMin || s.box.width > kRoomMax || s.box.depth < kShapeMin || s.box.depth > kRoomMax)
        return QStringLiteral("Le misure di %1 vanno da %2 a %3 cm.")
            .arg(kindNamed(s.kind, false))
            .arg(kShapeMin)
            .arg(kRoomMax);
    if (s.kind == ShapeKind::Label && s.text.trimmed().isEmpty())
        return QStringLiteral("L'etichetta non ha testo: scrivete che cosa deve dire.");
    if (s.text.size() > kLongestText)
        return QStringLiteral("Il testo dell'etichetta è troppo lungo: al massimo %1 caratteri.").arg(kLongestText);
    return {};
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Both places are filled by one call of arg, so a table name that contains "%2" is not itself
// taken for a place to fill.
QString outside(const QString& what) {
    return capitalised(QStringLiteral("%1 non sta nella sala: ingrandite la sala o rimpicciolite %2.").arg(what, what));
}

} // namespace

// A newly worked out edit takes effect through here as well, since the editing functions leave the
// drawings alone.
void redo(Drawings& drawings, const Edit& edit) {
    applyEdit(drawings, edit, true);
}

// Edits made one after another have to be undone last first, because each one's indexes refer to
// the lists as the edits before it left them.
void undo(Drawings& drawings, const Edit& edit) {
    applyEdit(drawings, edit, false);
}

// The place of the room with this name, or -1. An empty name finds the drawing of the tables of no
// room, if there is one.
int roomIndex(const Drawings& drawings, const QString& room) {
    for (size_t i = 0; i < drawings.rooms.size(); ++i)
        if (folded(drawings.rooms[i].name) == folded(room))
            return int(i);
    return -1;
}

// Puts a configured table into its own room with its centre at x, y, or as near as the frame
// allows. The tests run from the table itself to the room, so the sentence names the first
// obstacle: unknown table, already placed, belonging to another room, room full.
Result place(const Drawings& drawings, const Settings::Tables& tables, int roomIndex, const QString& name, int x,
             int y) {
    if (const QString problem = missing(drawings, roomIndex); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    const Settings::Table* table = configured(tables, name);
    if (!table)
        return refused(QStringLiteral("Il tavolo %1 non è tra i tavoli: aggiungetelo in «Sale e tavoli».")
                           .arg(quoted(name.trimmed())));
    if (placedAnywhere(drawings, name))
        return refused(QStringLiteral("Il tavolo %1 è già nella pianta.").arg(quoted(table->name)));
    if (folded(roomOfTable(*table)) != folded(room.name))
        return refused(QStringLiteral("Il tavolo %1 è nella sala %2: mettetelo nella sua pianta.")
                           .arg(quoted(table->name), quoted(table->room.trimmed())));
    if (room.tables.size() >= size_t(kMostTables))
        return refused(QStringLiteral("In una sala stanno al massimo %1 tavoli.").arg(kMostTables));
    PlacedTable placed;
    // The name is stored as the settings spell it, not as the caller gave it. Shape and size
    // follow from the largest number of seats.
    placed.name = table->name;
    placed.shape = shapeFor(table->seatsMax);
    placed.box = sizeFor(placed.shape, table->seatsMax);
    placed.box.x = x;
    placed.box.y = y;
    // With half a width of 40, a table put down at x 5 ends at 40. The grid plays no part here.
    const std::optional<Box> box = movedInside(placed.box, placed.shape == TableShape::Round, room.frame);
    if (!box)
        return refused(outside(QStringLiteral("il tavolo %1").arg(quoted(table->name))));
    placed.box = *box;
    Edit edit;
    edit.text = QStringLiteral("Metti il tavolo %1").arg(table->name);
    edit.room = roomIndex;
    // The index is the present length of the list, so the table is added at the end.
    edit.tables.push_back({int(room.tables.size()), std::nullopt, placed});
    return {edit, {}};
}

// Shifts all the items by the same amount, so they keep their places relative to each other. The
// limits of each item are narrowed into one range: if one may go from -30 to 200 and another from
// -10 to 50, a wish of 80 moves both by 50.
Result move(const Drawings& drawings, int roomIndex, const std::vector<Item>& items, int dx, int dy, bool snap) {
    if (const QString problem = missing(drawings, roomIndex, items); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    // With no items the limits below would stay at the ends of int, and there would be no first
    // item to take as anchor.
    if (items.empty())
        return {};
    int xlo = INT_MIN, xhi = INT_MAX, ylo = INT_MIN, yhi = INT_MAX;
    for (const Item& item : items) {
        const Box& b = boxOf(room, item);
        const Extent e = extentOf(b, isRound(room, item));
        const auto [l, h] = shifts(b.x, e.halfWidth, room.frame.width);
        const auto [t, d] = shifts(b.y, e.halfDepth, room.frame.depth);
        xlo = std::max(xlo, l);
        xhi = std::min(xhi, h);
        ylo = std::max(ylo, t);
        yhi = std::min(yhi, d);
    }
    // Happens when one item alone is too large, or when the items pull apart: one that must go
    // right by at least 20 and one that must go left by at least 5 have no shift in common.
    if (xlo > xhi || ylo > yhi)
        return refused(QStringLiteral("Quello che avete scelto non sta nella sala: ingrandite la sala."));
    // Something already outside (a drawing read from elsewhere) may only come nearer.
    xlo = std::min(xlo, 0), xhi = std::max(xhi, 0), ylo = std::min(ylo, 0), yhi = std::max(yhi, 0);
    // Only the first item is fitted to the grid. The others take the same shift and may lie off
    // it, which keeps the group together; snap is the one that aligns each by itself.
    const Box& anchor = boxOf(room, items.front());
    const int grid = snap ? room.frame.grid : 0;
    const int sx = chosenShift(dx, xlo, xhi, anchor.x, grid);
    const int sy = chosenShift(dy, ylo, yhi, anchor.y, grid);
    std::vector<Box> boxes;
    for (const Item& item : items) {
        Box b = boxOf(room, item);
        b.x += sx;
        b.y += sy;
        boxes.push_back(b);
    }
    return {boxesChanged(room, roomIndex, items, boxes, countText("Sposta", items.size())), {}};
}

// Puts each item's centre on the nearest grid line it can reach, each apart from the others, so
// distances between them may change.
Result snap(const Drawings& drawings, int roomIndex, const std::vector<Item>& items) {
    if (const QString problem = missing(drawings, roomIndex, items); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    std::vector<Box> boxes;
    for (const Item& item : items) {
        Box b = boxOf(room, item);
        const Extent e = extentOf(b, isRound(room, item));
        const auto [xlo, xhi] = shifts(b.x, e.halfWidth, room.frame.width);
        const auto [ylo, yhi] = shifts(b.y, e.halfDepth, room.frame.depth);
        // An item too large for the room along one axis is left as it is on that axis and can
        // still be aligned on the other. The range is widened to hold 0, so an item already
        // outside need not be brought wholly in.
        if (xlo <= xhi)
            b.x += chosenShift(0, std::min(xlo, 0), std::max(xhi, 0), b.x, room.frame.grid);
        if (ylo <= yhi)
            b.y += chosenShift(0, std::min(ylo, 0), std::max(yhi, 0), b.y, room.frame.grid);
        boxes.push_back(b);
    }
    return {boxesChanged(room, roomIndex, items, boxes, countText("Allinea alla griglia", items.size())), {}};
}

// Turns each item about its own centre, not the group about a common one, and then moves it in if
// its corners now stick out. If one does not fit, the whole edit is refused and none is turned.
Result rotate(const Drawings& drawings, int roomIndex, const std::vector<Item>& items, int degrees) {
    if (const QString problem = missing(drawings, roomIndex, items); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    std::vector<Box> boxes;
    for (const Item& item : items) {
        Box b = boxOf(room, item);
        b.rotation = turned(b.rotation + degrees);
        const std::optional<Box> in = movedInside(b, isRound(room, item), room.frame);
        if (!in)
            return refused(QStringLiteral("Girato così, %1 non sta nella sala.").arg(itemName(room, item)));
        boxes.push_back(*in);
    }
    return {boxesChanged(room, roomIndex, items, boxes, countText("Ruota", items.size())), {}};
}

Result resize(const Drawings& drawings, int roomIndex, Item item, int width, int depth) {
    if (const QString problem = missing(drawings, roomIndex, {item}); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    Box b = boxOf(room, item);
    b.width = width;
    b.depth = depth;
    if (item.kind == Item::Kind::Table) {
        PlacedTable t = room.tables[size_t(item.index)];
        // Round and square tables take the width for both measures, so a request for 90 by 60
        // gives 90 by 90 and passes the test for equal sides.
        if (t.shape != TableShape::Rectangle)
            b.depth = b.width;
        t.box = b;
        if (const QString problem = tableSizeProblem(t); !problem.isEmpty())
            return refused(problem);
    } else {
        Shape s = room.shapes[size_t(item.index)];
        s.box = b;
        if (const QString problem = shapeProblem(s); !problem.isEmpty())
            return refused(problem);
    }
    // A thing resized near a wall grows about its centre and is then moved inwards; it is refused
    // only when it is larger than the room.
    const std::optional<Box> in = movedInside(b, isRound(room, item), room.frame);
    if (!in)
        return refused(outside(itemName(room, item)));
    return {boxesChanged(room, roomIndex, {item}, {*in}, QStringLiteral("Cambia le misure")), {}};
}

Result reshape(const Drawings& drawings, const Settings::Tables& tables, int roomIndex, int table, TableShape shape) {
    if (const QString problem = missing(drawings, roomIndex, {{Item::Kind::Table, table}}); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    const PlacedTable& before = room.tables[size_t(table)];
    const Settings::Table* config = configured(tables, before.name);
    PlacedTable after = before;
    after.shape = shape;
    // The new shape brings its usual size for the seats, so measures set by hand are lost, while
    // centre and rotation stay. A table no longer among the configured ones is sized as for 4
    // seats.
    const Box size = sizeFor(shape, config ? config->seatsMax : 4);
    after.box.width = size.width;
    after.box.depth = size.depth;
    // Roundness is taken from the new shape, because the room still holds the old one and isRound
    // would answer for that.
    const std::optional<Box> in = movedInside(after.box, shape == TableShape::Round, room.frame);
    if (!in)
        return refused(outside(QStringLiteral("il tavolo %1").arg(quoted(before.name))));
    after.box = *in;
    if (after == before)
        return {};
    Edit edit;
    edit.text = QStringLiteral("Cambia la forma del tavolo %1").arg(before.name);
    edit.room = roomIndex;
    edit.tables.push_back({table, before, after});
    return {edit, {}};
}

Result remove(const Drawings& drawings, int roomIndex, const std::vector<Item>& items) {
    if (const QString problem = missing(drawings, roomIndex, items); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    Edit edit;
    edit.text = countText("Togli", items.size());
    edit.room = roomIndex;
    for (const Item& item : items) {
        // The indexes are those of the lists before anything is removed; apply sees to the order.
        // The whole item is kept as the before side, which is what undo puts back.
        if (item.kind == Item::Kind::Table)
            edit.tables.push_back({item.index, room.tables[size_t(item.index)], std::nullopt});
        else
            edit.shapes.push_back({item.index, room.shapes[size_t(item.index)], std::nullopt});
    }
    if (edit.isEmpty())
        return {};
    return {edit, {}};
}

namespace {
// A shape added at index (nothing before) or changed there, as the rules allow and moved inside.
Result shapeChange(const Room& room, int roomIndex, int index, const std::optional<Shape>& before, Shape after,
                   const char* verb) {
    // Comes first, so that the fit is measured, and the shape stored, with an angle from 0 to 359.
    after.box.rotation = turned(after.box.rotation);
    if (const QString problem = shapeProblem(after); !problem.isEmpty())
        return refused(problem);
    const std::optional<Box> in = movedInside(after.box, false, room.frame);
    if (!in)
        return refused(outside(kindNamed(after.kind, true)));
    after.box = *in;
    // Compared after turning and moving in, so a shape that differs only by 360 degrees, or by a
    // place that is corrected back, counts as unchanged. An addition has nothing to compare with.
    if (before && after == *before)
        return {};
    Edit edit;
    edit.text = capitalised(QStringLiteral("%1 %2").arg(QLatin1String(verb), kindNamed(after.kind, true)));
    edit.room = roomIndex;
    edit.shapes.push_back({index, before, after});
    return {edit, {}};
}
} // namespace

Result addShape(const Drawings& drawings, int roomIndex, const Shape& shape) {
    if (const QString problem = missing(drawings, roomIndex); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    if (room.shapes.size() >= size_t(kMostShapes))
        return refused(QStringLiteral("In una sala stanno al massimo %1 forme.").arg(kMostShapes));
    return shapeChange(room, roomIndex, int(room.shapes.size()), std::nullopt, shape, "aggiungi");
}

// The edited shape replaces the old one as a whole, kind and text included, but keeps its index in
// the list.
Result editShape(const Drawings& drawings, int roomIndex, int shape, const Shape& edited) {
    if (const QString problem = missing(drawings, roomIndex, {{Item::Kind::Shape, shape}}); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    return shapeChange(room, roomIndex, shape, room.shapes[size_t(shape)], edited, "modifica");
}

Result setFrame(const Drawings& drawings, int roomIndex, const Frame& frame) {
    if (const QString problem = missing(drawings, roomIndex); !problem.isEmpty())
        return refused(problem);
    const Room& room = drawings.rooms[size_t(roomIndex)];
    if (frame.width < kRoomMin || frame.width > kRoomMax || frame.depth < kRoomMin || frame.depth > kRoomMax)
        return refused(QStringLiteral("Le misure della sala vanno da %1 a %2 cm.").arg(kRoomMin).arg(kRoomMax));
    if (frame.grid < kGridMin || frame.grid > kGridMax)
        return refused(QStringLiteral("Il passo della griglia va da %1 a %2 cm.").arg(kGridMin).arg(kGridMax));
    // A smaller frame does not push things inwards: the first table, or failing that the first
    // shape, that would be left outside stops the change and is named.
    for (int i = 0; i < int(room.tables.size()); ++i)
        if (!inside(room.tables[size_t(i)].box, room.tables[size_t(i)].shape == TableShape::Round, frame))
            return refused(QStringLiteral("%1 resterebbe fuori dalla sala: spostatelo prima.")
                               .arg(capitalised(itemName(room, {Item::Kind::Table, i}))));
    for (int i = 0; i < int(room.shapes.size()); ++i)
        if (!inside(room.shapes[size_t(i)].box, false, frame))
            return refused(QStringLiteral("%1 resterebbe fuori dalla sala: spostatelo prima.")
                               .arg(capitalised(itemName(room, {Item::Kind::Shape, i}))));
    if (frame == room.frame)
        return {};
    Edit edit;
    edit.text = QStringLiteral("Cambia le misure della sala");
    edit.room = roomIndex;
    edit.frame = std::make_pair(room.frame, frame);
    return {edit, {}};
}

// Gives the first problem met, or nothing when the drawings keep all the rules. It changes and
// repairs nothing.
std::optional<Settings::Problem> check(const Drawings& drawings) {
    using Settings::Problem;
    using Settings::Section;
    // The row is the index of the room at fault, or -1 when the problem concerns the drawings as a
    // whole.
    const auto problem = [](int row, const char* field, const QString& message) {
        return Problem{Section::Drawings, row, QString::fromLatin1(field), message};
    };
    if (drawings.lateMinutes < kLateMin || drawings.lateMinutes > kLateMax)
        return problem(-1, "lateMinutes",
                       QStringLiteral("Il ritardo va indicato tra %1 e %2 minuti.").arg(kLateMin).arg(kLateMax));
    if (drawings.rooms.size() > size_t(kMostRooms))
        return problem(-1, "rooms", QStringLiteral("La pianta ha più di %1 sale.").arg(kMostRooms));
    // Both sets live across the loop over the rooms, so a table standing in two different rooms is
    // found just like one standing twice in the same room. The folded empty name counts too, which
    // allows one drawing for the tables of no room.
    QSet<QString> rooms, tables;
    for (int r = 0; r < int(drawings.rooms.size()); ++r) {
        const Room& room = drawings.rooms[size_t(r)];
        const QString title = roomTitle(room.name);
        if (room.name.size() > kLongestText || rooms.contains(folded(room.name)))
            return problem(r, "rooms", QStringLiteral("La sala %1 ha due piante: ne va tenuta una.").arg(title));
        rooms.insert(folded(room.name));
        const Frame& f = room.frame;
        if (f.width < kRoomMin || f.width > kRoomMax || f.depth < kRoomMin || f.depth > kRoomMax)
            return problem(
                r, "frame",
                QStringLiteral("Le misure della sala %1 vanno da %2 a %3 cm.").arg(title).arg(kRoomMin).arg(kRoomMax));
        if (f.grid < kGridMin || f.grid > kGridMax)
            return problem(r, "grid",
                           QStringLiteral("Il passo della griglia va da %1 a %2 cm.").arg(kGridMin).arg(kGridMax));
        if (room.tables.size() > size_t(kMostTables) || room.shapes.size() > size_t(kMostShapes))
            return problem(r, "table",
                           QStringLiteral("In una sala stanno al massimo %1 tavoli e %2 forme.")
                               .arg(kMostTables)
                               .arg(kMostShapes));
        for (const PlacedTable& t : room.tables) {
            if (t.name.trimmed().isEmpty() || t.name.size() > kLongestText)
                return problem(r, "table", QStringLiteral("Un tavolo della sala %1 non ha un nome valido.").arg(title));
            if (tables.contains(folded(t.name)))
                return problem(r, "table",
                               QStringLiteral("Il tavolo %1 è nella pianta due volte.").arg(quoted(t.name)));
            tables.insert(folded(t.name));
            if (const QString p = tableSizeProblem(t); !p.isEmpty())
                return problem(r, "table", p);
            if (t.box.rotation < 0 || t.box.rotation > 359)
                return problem(r, "table",
                               QStringLiteral("Il tavolo %1 è girato di %2 gradi: da 0 a 359.")
                                   .arg(quoted(t.name))
                                   .arg(t.box.rotation));
            if (!inside(t.box, t.shape == TableShape::Round, f))
                return problem(r, "table",
                               QStringLiteral("Il tavolo %1 esce dalla sala %2.").arg(quoted(t.name), title));
        }
        for (const Shape& s : room.shapes) {
            if (const QString p = shapeProblem(s); !p.isEmpty())
                return problem(r, "shape", p);
            if (s.box.rotation < 0 || s.box.rotation > 359 || !inside(s.box, false, f))
                return problem(
                    r, "shape",
                    capitalised(QStringLiteral("%1 esce dalla sala %2.").arg(kindNamed(s.kind, false), title)));
        }
    }
    return std::nullopt;
}

// Builds new drawings that follow the settings: one for each configured room, in the settings'
// order, with the stored tables and shapes where there are any. What has to be dropped is told in
// notes, sentences for the user; the drawings passed in stay as they were.
Reconciled reconcile(const Drawings& drawings, const Settings::Tables& tables) {
    Reconciled out;
    out.drawings.lateMinutes = drawings.lateMinutes;
    QStringList rooms;
    for (const QString& r : tables.rooms)
        rooms << r.trimmed();
    bool roomless = false;
    for (const Settings::Table& t : tables.tables)
        roomless = roomless || roomOfTable(t).isEmpty();
    // The drawing of no room exists only while some table has no room, and comes last.
    if (roomless)
        rooms << QString();
    // Shared by all the rooms, so of a table stored twice the first one kept stays and later ones
    // go.
    QSet<QString> taken;
    for (const QString& name : rooms) {
        const int stored = roomIndex(drawings, name);
        Room room;
        // A room without a stored drawing keeps the default one and just gets its name.
        if (stored >= 0)
            room = drawings.rooms[size_t(stored)];
        room.name = name;
        std::erase_if(room.tables, [&](PlacedTable& t) {
            const Settings::Table* table = configured(tables, t.name);
            QString why;
            if (!table)
                why = QStringLiteral("Il tavolo %1 non è più tra i tavoli: è tolto dalla pianta di %2.")
                          .arg(quoted(t.name.trimmed()), roomTitle(name));
            else if (folded(roomOfTable(*table)) != folded(name))
                why = QStringLiteral("Il tavolo %1 ora è nella sala %2: è tolto dalla pianta di %3 e va messo "
                                     "nella sua.")
                          .arg(quoted(table->name), roomTitle(table->room), roomTitle(name));
            else if (taken.contains(folded(t.name)))
                why = QStringLiteral("Il tavolo %1 era nella pianta due volte: resta una volta sola.")
                          .arg(quoted(table->name));
            // A table that is not configured has been given a reason above, so beyond this point
            // the pointer is not null.
            if (!why.isEmpty()) {
                out.notes << why;
                return true;
            }
            t.name = table->name; // as configured now, letter case and all
            taken.insert(folded(t.name));
            return false;
        });
        out.drawings.rooms.push_back(std::move(room));
    }
    // Runs once the new drawings are complete. A stored room that is no longer configured gets a
    // note only if it held something; an empty one goes without a word.
    for (const Room& room : drawings.rooms)
        if (roomIndex(out.drawings, room.name) < 0 && (!room.tables.empty() || !room.shapes.empty()))
            out.notes
                << QStringLiteral("La pianta di %1 è tolta: la sala non è più tra le sale.").arg(roomTitle(room.name));
    return out;
}

// The tables still waiting to be put into this room, in the settings' order: in use, belonging to
// it, and not standing in any drawing. An unknown room number gives an empty list.
QStringList notPlaced(const Drawings& drawings, const Settings::Tables& tables, int room) {
    QStringList out;
    if (room < 0 || size_t(room) >= drawings.rooms.size())
        return out;
    const QString name = folded(drawings.rooms[size_t(room)].name);
    for (const Settings::Table& t : tables.tables)
        if (t.inUse && folded(roomOfTable(t)) == name && !placedAnywhere(drawings, t.name))
            out << t.name;
    return out;
}

} // namespace RoomEdits
