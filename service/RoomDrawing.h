#pragma once
#include <QString>

#include <vector>

// The dining rooms drawn as they stand: per room a rectangle measured in centimetres, a grid to
// snap to, the configured tables placed on it (by name) and plain shapes (walls, the bar, doors,
// labels). Data only: the edits are in RoomEdits, the file form in RoomDrawingJson. Saved as one
// section of the settings.
namespace RoomDrawing {

enum class TableShape { Round, Square, Rectangle };
enum class ShapeKind { Wall, Bar, Door, Label };

// What every drawn thing has: its centre (centimetres from the room's top-left corner), its size
// before turning, and how far it is turned, clockwise in whole degrees.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int depth = 0;
    int rotation = 0; // 0 … 359
    friend bool operator==(const Box&, const Box&) = default;
};

struct PlacedTable {
    QString name; // as configured
    TableShape shape = TableShape::Square;
    Box box; // a round table's diameter is its width, and its depth the same
    friend bool operator==(const PlacedTable&, const PlacedTable&) = default;
};

struct Shape {
    ShapeKind kind = ShapeKind::Wall;
    Box box;
    QString text; // a label's words; other shapes keep none
    friend bool operator==(const Shape&, const Shape&) = default;
};

// A room's outline and grid.
struct Frame {
    int width = 1000;
    int depth = 800;
    int grid = 50;
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct Room {
    QString name; // one of the configured rooms; empty: the tables that stand in no room
    Frame frame;
    std::vector<PlacedTable> tables; // in drawing order, the last on top
    std::vector<Shape> shapes;       // drawn under the tables, in order
    friend bool operator==(const Room&, const Room&) = default;
};

struct Drawings {
    std::vector<Room> rooms;
    int lateMinutes = 15; // a booking this long past its time without Arrivata is late
    friend bool operator==(const Drawings&, const Drawings&) = default;
};

// The limits every check and every file reading keeps to.
inline constexpr int kRoomMin = 100, kRoomMax = 10000;     // a room's sides, cm
inline constexpr int kGridMin = 5, kGridMax = 200;         // the grid's step, cm
inline constexpr int kTableMin = 30, kTableMax = 1000;     // a table's sides, cm
inline constexpr int kShapeMin = 1;                        // a shape's sides, cm (at most the room's)
inline constexpr int kLateMin = 1, kLateMax = 120;         // minutes
inline constexpr int kMostRooms = 100, kMostTables = 1000; // per drawing, per room
inline constexpr int kMostShapes = 2000;                   // per room
inline constexpr int kLongestText = 500;                   // a name or a label, characters

// The size a table of these seats is drawn at: about 60 cm of edge a person, rounded up to 10 cm.
Box sizeFor(TableShape shape, int seats);
// Up to four seats a square table, more a long one.
TableShape shapeFor(int seats);

// Half the width and half the depth of the upright rectangle that holds the box as turned (a
// round table: its radius both ways).
struct Extent {
    double halfWidth = 0;
    double halfDepth = 0;
};
Extent extentOf(const Box& box, bool round);
// The box, turned as it is, lies wholly inside the frame.
bool inside(const Box& box, bool round, const Frame& frame);

// "tondo", "quadrato", "rettangolare"; "muro", "bancone", "porta", "etichetta": the words the file
// uses and the window shows.
QString shapeWord(TableShape shape);
QString kindWord(ShapeKind kind);

} // namespace RoomDrawing
