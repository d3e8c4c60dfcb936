// The one drawing of a room, for the room's editor and for Sala.
#include "room/RoomPainter.h"

#include "platform/Look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace RoomPainter {

using namespace RoomDrawing;

namespace {

// Takes an item's own coordinates, with the origin at its centre, to the room's centimetres. The
// turn acts first and the shift second, though written the other way round, as QTransform works.
// With the centre at (200, 100) and a turn of 90 degrees, the point (50, 0) lands on (200, 150): y
// grows downwards, so turns go clockwise.
QTransform turnAbout(const Box& box) {
    QTransform t;
    t.translate(box.x, box.y);
    t.rotate(box.rotation);
    return t;
}

// The box before its turn, centred on the origin as turnAbout expects. Dividing by 2.0 keeps the
// half centimetre: a width of 75 starts at -37.5.
QRectF upright(const Box& box) {
    return QRectF(-box.width / 2.0, -box.depth / 2.0, box.width, box.depth);
}

QColor shapeFill(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Wall:
        return QColor(0x5b, 0x64, 0x70);
    case ShapeKind::Bar:
        return QColor(0xc9, 0xa2, 0x72);
    case ShapeKind::Door:
        return QColor(0xf3, 0xea, 0xdb);
    case ShapeKind::Label:
        return Qt::transparent;
    }
    return Qt::transparent;
}

// The painter is already scaled to centimetres here, so whatever must keep a size in pixels is
// divided by scale: at 0.5 a 3-pixel edge is a pen 6 units wide. The save and restore pair keeps
// this shape's turn from reaching the next one.
void paintShape(QPainter& p, const Shape& shape, bool selected, double scale) {
    const QRectF r = upright(shape.box);
    p.save();
    // The true combines the turn with the room's own translation and scale. Without it they would
    // be replaced and the shape drawn at the widget's corner.
    p.setTransform(turnAbout(shape.box), true);
    const QPen edge(selected ? QColor(0x1d, 0x4a, 0x70) : shapeFill(shape.kind).darker(140),
                    (selected ? 3.0 : 1.0) / scale);
    switch (shape.kind) {
    case ShapeKind::Wall:
    case ShapeKind::Bar:
        p.setPen(edge);
        p.setBrush(shapeFill(shape.kind));
        p.drawRect(r);
        if (shape.kind == ShapeKind::Bar) {
            QFont f = Look::font(QStringLiteral("Tahoma"), 11, true);
            // At a scale of 0.5 this gives 22 units, 11 pixels on screen. The lower bound of 1 is
            // there because Qt wants a pixel size above zero.
            f.setPixelSize(std::max(1, int(std::lround(11 / scale))));
            p.setFont(f);
            p.setPen(QColor(0x5a, 0x3a, 0x14));
            const QString text = shape.text.isEmpty() ? QStringLiteral("Bancone") : shape.text;
            p.drawText(r, Qt::AlignCenter, QFontMetricsF(f).elidedText(text, Qt::ElideRight, r.width()));
        }
        break;
    case ShapeKind::Door: {
        p.setPen(edge);
        p.setBrush(shapeFill(shape.kind));
        p.drawRect(r);
        // The leaf and its swing, from the left post.
        QPen leaf(QColor(0x8a, 0x6a, 0x3a), 1.5 / scale);
        p.setPen(leaf);
        p.setBrush(Qt::NoBrush);
        const double w = r.width();
        p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.left(), r.bottom() - std::min(w, 400.0)));
        // The arc's square is centred on the left post with the opening as radius. Qt counts
        // angles in sixteenths of a degree, counter-clockwise from three o'clock, so the sweep
        // goes from the right post up to the point above the left one.
        p.drawArc(QRectF(r.left() - w, r.bottom() - w, 2 * w, 2 * w), 0, 90 * 16);
        break;
    }
    case ShapeKind::Label: {
        if (selected) {
            p.setPen(QPen(QColor(0x1d, 0x4a, 0x70), 1.5 / scale, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
        QFont f = Look::font(QStringLiteral("Tahoma"), 12, true);
        // As tall as the label's box allows, and never too small to read.
        f.setPixelSize(std::max(1, int(std::lround(std::max(11 / scale, std::min(r.height() * 0.6, 60.0))))));
        p.setFont(f);
        p.setPen(QColor(0x48, 0x3d, 0x8b));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, shape.text);
        break;
    }
    }
    p.restore();
}

// The table's words stay upright whatever its turn, centred on it, in pixels.
void paintWords(QPainter& p, const PlacedTable& table, const TableLook& look, const Placement& at) {
    const QPointF centre = at.toScreen(QPointF(table.box.x, table.box.y));
    const Extent e = extentOf(table.box, table.shape == TableShape::Round);
    // Small tables still get 100 pixels for their words, which may then run past the edge. With a
    // half width of 60 cm at a scale of 1 the room for words is 150 pixels; longer text is elided.
    const double width = std::max(100.0, 2 * e.halfWidth * at.scale + 30);
    QFont name = Look::font(QStringLiteral("Tahoma"), 12, true);
    // The name follows the zoom within limits: a scale of 0.5 gives 15 pixels, 0.2 gives 6 and is
    // raised to 10, 1 gives 30 and is cut to 18.
    name.setPixelSize(std::clamp(int(std::lround(at.scale * 30)), 10, 18));
    QFont small = Look::font(QStringLiteral("Tahoma"), 10);
    small.setPixelSize(std::clamp(int(std::lround(at.scale * 20)), 9, 13));
    const QFontMetricsF nm(name), sm(small);
    const double height = nm.height() + sm.height() * look.lines.size();
    double y = centre.y() - height / 2;
    p.setPen(look.text);
    p.setFont(name);
    p.drawText(QRectF(centre.x() - width / 2, y, width, nm.height()), Qt::AlignCenter,
               nm.elidedText(table.name, Qt::ElideRight, width));
    y += nm.height();
    p.setFont(small);
    for (const QString& line : look.lines) {
        p.drawText(QRectF(centre.x() - width / 2, y, width, sm.height()), Qt::AlignCenter,
                   sm.elidedText(line, Qt::ElideRight, width));
        y += sm.height();
    }
}

} // namespace

Placement fit(const Frame& frame, const QRectF& area) {
    // The tighter side decides: a room of 1000 by 600 in an area of 800 by 600 gets 0.8, not 1,
    // and is centred with 60 pixels above and below. The frame's sides must be above zero. The
    // floor of 0.01 keeps the scale positive for a tiny or negative area, since toRoom and the
    // pens divide by it.
    const double scale = std::max(0.01, std::min(area.width() / frame.width, area.height() / frame.depth));
    const QPointF size(frame.width * scale, frame.depth * scale);
    return {area.center() - size / 2, scale};
}

// The same path serves painting and tableAt, so a click hits what is seen. A round table takes its
// diameter from the width; its depth is not used.
QPainterPath outline(const PlacedTable& table) {
    QPainterPath path;
    if (table.shape == TableShape::Round)
        path.addEllipse(QPointF(0, 0), table.box.width / 2.0, table.box.width / 2.0);
    else
        path.addRoundedRect(upright(table.box), 4, 4);
    return turnAbout(table.box).map(path);
}

QPainterPath outline(const Shape& shape) {
    QPainterPath path;
    path.addRect(upright(shape.box));
    return turnAbout(shape.box).map(path);
}

int tableAt(const Room& room, QPointF cm) {
    // Backwards, because paint() draws by rising index and the last one drawn lies on top.
    for (int i = int(room.tables.size()) - 1; i >= 0; --i)
        if (outline(room.tables[size_t(i)]).contains(cm))
            return i;
    return -1;
}

int shapeAt(const Room& room, QPointF cm) {
    for (int i = int(room.shapes.size()) - 1; i >= 0; --i)
        if (outline(room.shapes[size_t(i)]).contains(cm))
            return i;
    return -1;
}

QColor freeColour() {
    return QColor(0xdf, 0xf3, 0xe4);
}
QColor soonColour() {
    return QColor(0xf8, 0xd9, 0x8c);
}
QColor seatedColour() {
    return QColor(0x8f, 0xb8, 0xde);
}
QColor lateColour() {
    return QColor(0xe0, 0x5a, 0x4a);
}

void paint(QPainter& p, const Scene& scene, const Placement& at) {
    if (!scene.room)
        return;
    const Room& room = *scene.room;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF floor(at.origin, QSizeF(room.frame.width * at.scale, room.frame.depth * at.scale));
    p.setPen(QPen(QColor(0x7f, 0xa7, 0xcb), 1));
    p.setBrush(QColor(0xfb, 0xfa, 0xf6));
    p.drawRect(floor);
    // Points closer than 4 pixels would merge into a grey haze: a grid of 10 shows at a scale of
    // 0.5 but not at 0.3. The test also shuts out a grid of zero, with which the loops below would
    // not end.
    if (scene.grid && room.frame.grid * at.scale >= 4) {
        p.setPen(QPen(QColor(0xc5, 0xcf, 0xda), 1.5));
        std::vector<QPointF> points;
        for (int x = room.frame.grid; x < room.frame.width; x += room.frame.grid)
            for (int y = room.frame.grid; y < room.frame.depth; y += room.frame.grid)
                points.push_back(at.toScreen(QPointF(x, y)));
        p.drawPoints(points.data(), int(points.size()));
    }

    // In centimetres from here: the room's own units.
    p.save();
    // The same mapping as Placement::toScreen, given to the painter: scale first, then origin. The
    // two must agree, or clicks would miss what is drawn.
    p.translate(at.origin);
    p.scale(at.scale, at.scale);
    const auto moved = [&](const std::vector<int>& list, int i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    };
    for (size_t i = 0; i < room.shapes.size(); ++i) {
        // A copy, so that the displacement is in the picture alone and the caller's room is
        // untouched.
        Shape shape = room.shapes[i];
        if (moved(scene.movingShapes, int(i))) {
            shape.box.x += int(std::lround(scene.moveBy.x()));
            shape.box.y += int(std::lround(scene.moveBy.y()));
        }
        paintShape(p, shape, i < scene.selectedShapes.size() && scene.selectedShapes[i], at.scale);
    }
    // Copied once with the displacement applied, because the bands, the outlines and the words
    // below must all follow the dragged table.
    std::vector<PlacedTable> tables = room.tables;
    for (size_t i = 0; i < tables.size(); ++i)
        if (moved(scene.movingTables, int(i))) {
            tables[i].box.x += int(std::lround(scene.moveBy.x()));
            tables[i].box.y += int(std::lround(scene.moveBy.y()));
        }
    // The list of looks may be shorter than the tables; those beyond its end get the plain look.
    const auto lookOf = [&](size_t i) { return i < scene.tables.size() ? scene.tables[i] : TableLook{}; };
    // Joined tables: a band through their centres, under them, in their colour.
    for (const std::vector<int>& group : scene.joined) {
        if (group.size() < 2)
            continue;
        QPainterPath band;
        for (size_t k = 0; k < group.size(); ++k) {
            const Box& b = tables[size_t(group[k])].box;
            k == 0 ? band.moveTo(b.x, b.y) : band.lineTo(b.x, b.y);
        }
        const QColor colour = lookOf(size_t(group.front())).fill;
        p.setBrush(Qt::NoBrush);
        // The width is in centimetres, not divided by the scale, so the band grows with the
        // tables: 46 cm are 23 pixels at a scale of 0.5.
        p.setPen(QPen(colour.darker(125), 46, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(band);
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableLook look = lookOf(i);
        const QPainterPath path = outline(tables[i]);
        p.setBrush(look.fill);
        p.setPen(QPen(look.selected ? QColor(0x10, 0x2a, 0x4c) : look.edge, (look.selected ? 4.0 : 1.6) / at.scale));
        p.drawPath(path);
        if (look.focused) {
            QPainterPathStroker stroker;
            // The stroke is 10 pixels wide and centred on the table's edge, so the dashes outside
            // run 5 pixels away from it at whatever scale.
            stroker.setWidth(10 / at.scale);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0x10, 0x2a, 0x4c), 1.6 / at.scale, Qt::DashLine));
            p.drawPath(stroker.createStroke(path).simplified());
        }
    }
    p.restore();

    // Last of all and back in widget pixels, so that no neighbouring table covers a name.
    for (size_t i = 0; i < tables.size(); ++i)
        paintWords(p, tables[i], lookOf(i), at);
    p.restore();
}

} // namespace RoomPainter
