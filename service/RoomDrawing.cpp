/*
 * Holds the geometry and the words of the room drawings: a starting size for a table from its
 * seats, the space a turned box takes up, and whether that space lies within the room. The words
 * also serve as file values that RoomDrawingJson matches on reading, so each must stay distinct
 * and unchanged.
 */
#include "service/RoomDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RoomDrawing {

namespace {
int upTo10(double cm) {
    // The tiny subtraction absorbs floating-point error: 120.0000000001 stays 120, while 121
    // becomes 130.
    return int(std::ceil(cm / 10.0 - 1e-9)) * 10;
}
} // namespace

Box sizeFor(TableShape shape, int seats) {
    seats = std::clamp(seats, 1, 1000);
    Box box;
    switch (shape) {
    // Six seats need 360 cm of rim, about 114.6 across, drawn as 120. Up to three seats the
    // minimum of 70 applies.
    case TableShape::Round:
        // 60 cm of the rim a person.
        box.width = box.depth = std::max(70, upTo10(seats * 60.0 / std::numbers::pi));
        break;
    case TableShape::Square:
        // One more person a side adds 80 cm: 4 seats give 80, 5 already give 160.
        box.width = box.depth = seats <= 2 ? 70 : 80 * ((seats + 3) / 4);
        break;
    // An odd seat takes a full place: 5 seats give 3 a side, so 180.
    case TableShape::Rectangle:
        // Seated along the two long sides.
        box.width = std::max(120, 60 * ((seats + 1) / 2));
        box.depth = 80;
        break;
    }
    box.width = std::min(box.width, kTableMax);
    box.depth = std::min(box.depth, kTableMax);
    return box;
}

TableShape shapeFor(int seats) {
    return seats <= 4 ? TableShape::Square : TableShape::Rectangle;
}

Extent extentOf(const Box& box, bool round) {
    if (round)
        return {box.width / 2.0, box.width / 2.0};
    // A 100 by 60 box turned by 90 degrees has half sides of 30 and 50.
    const double a = box.rotation * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    return {(box.width * c + box.depth * s) / 2.0, (box.width * s + box.depth * c) / 2.0};
}

bool inside(const Box& box, bool round, const Frame& frame) {
    // Half a centimetre of give: a turned box's corners are not whole centimetres.
    constexpr double give = 0.5;
    const Extent e = extentOf(box, round);
    return box.x - e.halfWidth >= -give && box.y - e.halfDepth >= -give && box.x + e.halfWidth <= frame.width + give &&
           box.y + e.halfDepth <= frame.depth + give;
}

QString shapeWord(TableShape shape) {
    switch (shape) {
    case TableShape::Round:
        return QStringLiteral("tondo");
    case TableShape::Square:
        return QStringLiteral("quadrato");
    case TableShape::Rectangle:
        return QStringLiteral("rettangolare");
    }
    return {};
}

QString kindWord(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Wall:
        return QStringLiteral("muro");
    case ShapeKind::Bar:
        return QStringLiteral("bancone");
    case ShapeKind::Door:
        return QStringLiteral("porta");
    case ShapeKind::Label:
        return QStringLiteral("etichetta");
    }
    return {};
}

} // namespace RoomDrawing
