// The one drawing of a room, for the room's editor and for Sala.
#pragma once
#include "service/RoomDrawing.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <vector>

class QPainter;

// Draws a room as RoomDrawing holds it: the floor with its grid, walls, the bar, doors and labels
// under the tables, each table in its shape, size and turn with its name upright on it. What a table
// means at the moment (its fill, the lines under its name, a frame) is the caller's to say; joined
// tables are drawn bound together by a band of their colour.
namespace RoomPainter {

// Where the room lies on the widget: the room's top-left corner and the pixels a centimetre takes.
struct Placement {
    QPointF origin;
    double scale = 0.5;
    QPointF toScreen(QPointF cm) const { return origin + cm * scale; }
    QPointF toRoom(QPointF px) const { return (px - origin) / scale; }
};
// The room as large as it fits in the area, centred in it.
Placement fit(const RoomDrawing::Frame& frame, const QRectF& area);

struct TableLook {
    QColor fill = QColor(0xff, 0xff, 0xff);
    QColor edge = QColor(0x1d, 0x4a, 0x70);
    QColor text = QColor(0x1f, 0x2a, 0x38);
    QStringList lines;     // under the name, smaller
    bool selected = false; // a thick navy frame
    bool focused = false;  // a dashed frame outside it: the keyboard is on it
};

struct Scene {
    const RoomDrawing::Room* room = nullptr;
    std::vector<TableLook> tables;        // by room->tables' index; missing ones look plain
    std::vector<std::vector<int>> joined; // groups of room->tables' indices drawn bound together
    std::vector<bool> selectedShapes;     // by room->shapes' index
    bool grid = false;                    // the editor's grid of points
    // Items drawn displaced by this much (cm) while they are dragged: tables and shapes by index.
    std::vector<int> movingTables, movingShapes;
    QPointF moveBy;
};

void paint(QPainter& painter, const Scene& scene, const Placement& placement);

// Outlines in the room's centimetres, turned as they stand.
QPainterPath outline(const RoomDrawing::PlacedTable& table);
QPainterPath outline(const RoomDrawing::Shape& shape);

// The topmost table (or shape) under a point of the room, in centimetres; -1 when none.
int tableAt(const RoomDrawing::Room& room, QPointF cm);
int shapeAt(const RoomDrawing::Room& room, QPointF cm);

// The colours of what a table is now, the same in every window and in the guide's legend.
QColor freeColour();
QColor soonColour();
QColor seatedColour();
QColor lateColour();

} // namespace RoomPainter
