#pragma once
#include "service/RoomDrawing.h"
#include "service/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Every change to the room drawings, each worked out against the drawings as they are and handed
// back as an Edit that holds what it changes and what was there before: redo() makes it, undo()
// takes it back, so the window wraps each in an undo command of its own. An operation that would
// break a rule is refused with the reason and no edit; nothing changes until redo().
namespace RoomEdits {

// One drawn thing of a room: a placed table or a shape, by its place in the room's list.
struct Item {
    enum class Kind { Table, Shape };
    Kind kind = Kind::Table;
    int index = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

// One entry of a room's list before and after: nothing before is an addition, nothing after a removal.
template <typename T> struct Change {
    int index = 0;
    std::optional<T> before;
    std::optional<T> after;
    friend bool operator==(const Change&, const Change&) = default;
};

// An edit of one room. It only adds, only removes or only changes in place, so the indices it
// holds are right both ways; and it is undone only from the drawings it made (the undo stack's order).
struct Edit {
    QString text; // what it does, for the undo list: "Sposta 3 elementi"
    int room = -1;
    std::vector<Change<RoomDrawing::PlacedTable>> tables;
    std::vector<Change<RoomDrawing::Shape>> shapes;
    std::optional<std::pair<RoomDrawing::Frame, RoomDrawing::Frame>> frame; // before, after
    bool isEmpty() const { return tables.empty() && shapes.empty() && !frame; }
    friend bool operator==(const Edit&, const Edit&) = default;
};

struct Result {
    Edit edit;       // empty when there is nothing to change, or when refused
    QString problem; // why it is refused, for the user; empty when it may be made
    bool ok() const { return problem.isEmpty(); }
};

void redo(RoomDrawing::Drawings& drawings, const Edit& edit);
void undo(RoomDrawing::Drawings& drawings, const Edit& edit);

// A configured table not yet placed, at (x, y) of the room (moved in as far as needed to lie inside
// it), drawn as its seats suggest. Refused for a table that is not configured, is already placed,
// or stands in another room.
Result place(const RoomDrawing::Drawings& drawings, const Settings::Tables& tables, int room, const QString& table,
             int x, int y);
// The items moved together by (dx, dy), no further than keeps every one of them inside the room;
// with snap the first of them lands on the grid and the others keep their places beside it.
Result move(const RoomDrawing::Drawings& drawings, int room, const std::vector<Item>& items, int dx, int dy,
            bool snap = false);
// Each item's centre to the nearest point of the grid that keeps it inside.
Result snap(const RoomDrawing::Drawings& drawings, int room, const std::vector<Item>& items);
// Each item turned by degrees (clockwise) about its own centre, moved in when its corners would leave.
Result rotate(const RoomDrawing::Drawings& drawings, int room, const std::vector<Item>& items, int degrees);
// An item's size; a round or square table keeps its sides equal (the width counts).
Result resize(const RoomDrawing::Drawings& drawings, int room, Item item, int width, int depth);
// A table's shape, its size following its seats again.
Result reshape(const RoomDrawing::Drawings& drawings, const Settings::Tables& tables, int room, int table,
               RoomDrawing::TableShape shape);
// The items taken off the drawing: tables go back among those not yet placed.
Result remove(const RoomDrawing::Drawings& drawings, int room, const std::vector<Item>& items);
Result addShape(const RoomDrawing::Drawings& drawings, int room, const RoomDrawing::Shape& shape);
Result editShape(const RoomDrawing::Drawings& drawings, int room, int shape, const RoomDrawing::Shape& edited);
// The room's size and grid; refused while something would be left outside.
Result setFrame(const RoomDrawing::Drawings& drawings, int room, const RoomDrawing::Frame& frame);

// The first rule the drawings break, or none: the late minutes, each room's size and grid, each
// table's and shape's size, turn and place inside its room, a label's text, a table placed once,
// a room drawn once, no more than the limits. Which tables are configured is not asked here: a
// drawing saved before a table was taken away still reads (see reconcile).
std::optional<Settings::Problem> check(const RoomDrawing::Drawings& drawings);

// The drawings as they stand against the configured tables: a room for each configured room in
// its order (and one for the tables of no room, when there are any), as drawn or still empty; a
// placed table that is no longer configured, or now stands in another room, is dropped and so is
// the drawing of a room no longer listed, each with a sentence saying so.
struct Reconciled {
    RoomDrawing::Drawings drawings;
    QStringList notes;
};
Reconciled reconcile(const RoomDrawing::Drawings& drawings, const Settings::Tables& tables);

// The configured tables in use that stand in this room and are placed in no room, in the
// configured order.
QStringList notPlaced(const RoomDrawing::Drawings& drawings, const Settings::Tables& tables, int room);

// The room drawn under this name (compared as the settings compare rooms), or -1.
int roomIndex(const RoomDrawing::Drawings& drawings, const QString& room);

} // namespace RoomEdits
