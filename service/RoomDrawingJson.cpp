/*
 * Turns room drawings into JSON and back, as a value inside a larger document or as bytes of their
 * own. Reading goes through small helpers that check one value each and throw NotOurs at the first
 * that doesn't suit; fromJson catches it, so a caller gets a whole drawing or nothing and never
 * sees the exception. Objects for tables and shapes carry their box fields beside their own, which
 * is why boxOf reads from the same object as the name or kind.
 */
#include "service/RoomDrawingJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>

namespace RoomDrawingJson {

using namespace RoomDrawing;

namespace {

// Thrown while reading what was not written by toJson.
struct NotOurs {};

constexpr double kFarthest = 1e6; // centimetres or minutes: beyond any room, small enough to add safely

// These lists are what reading accepts. A new enum value needs its word in shapeWord or kindWord
// and a place here too, or drawings using it would be saved but refused when read.
constexpr std::array kShapes{TableShape::Round, TableShape::Square, TableShape::Rectangle};
constexpr std::array kKinds{ShapeKind::Wall, ShapeKind::Bar, ShapeKind::Door, ShapeKind::Label};

// A missing key comes back from QJsonObject as an undefined value, which fails this test and those
// of the other helpers. So every field is required, and the writer must put in all of them, even
// when empty.
QJsonObject object(const QJsonValue& v) {
    if (!v.isObject())
        throw NotOurs{};
    return v.toObject();
}
QJsonArray array(const QJsonValue& v, int most) {
    // The count is checked before any element is read, so an overlong list is refused as a whole
    // and not cut short.
    if (!v.isArray() || v.toArray().size() > most)
        throw NotOurs{};
    return v.toArray();
}
QString string(const QJsonValue& v) {
    if (!v.isString() || v.toString().size() > kLongestText)
        throw NotOurs{};
    return v.toString();
}
int integer(const QJsonValue& v) {
    if (!v.isDouble())
        throw NotOurs{};
    const double d = v.toDouble();
    // The comparison is written as a negated range so that NaN, for which every comparison is
    // false, is refused too. It must come before the cast, since converting a double outside
    // qint64's range is undefined. The second half refuses fractions: 12.5 becomes 12 and no
    // longer matches.
    if (!(d >= -kFarthest && d <= kFarthest) || d != double(qint64(d)))
        throw NotOurs{};
    return int(d);
}
// Reading finds a word by asking the function that wrote it, so no second table has to be kept in
// step. The match is exact, capitals included.
template <typename E, size_t N> E word(const QJsonValue& v, const std::array<E, N>& values, QString (*name)(E)) {
    const QString text = string(v);
    for (E e : values)
        if (name(e) == text)
            return e;
    throw NotOurs{};
}

QJsonObject boxJson(const Box& b) {
    return {{QStringLiteral("x"), b.x},
            {QStringLiteral("y"), b.y},
            {QStringLiteral("larghezza"), b.width},
            {QStringLiteral("profondita"), b.depth},
            {QStringLiteral("rotazione"), b.rotation}};
}
Box boxOf(const QJsonObject& o) {
    // Values go to Box's fields by position, and all five are ints: reordering the struct would
    // compile and silently swap them.
    return {integer(o.value(QStringLiteral("x"))), integer(o.value(QStringLiteral("y"))),
            integer(o.value(QStringLiteral("larghezza"))), integer(o.value(QStringLiteral("profondita"))),
            integer(o.value(QStringLiteral("rotazione")))};
}

} // namespace

QJsonObject toJson(const Drawings& drawings) {
    QJsonArray rooms;
    for (const Room& room : drawings.rooms) {
        // The order within both arrays is the drawing order, so it must survive saving: the last
        // table lies on top.
        QJsonArray tables, shapes;
        for (const PlacedTable& t : room.tables) {
            QJsonObject o = boxJson(t.box);
            o.insert(QStringLiteral("nome"), t.name);
            o.insert(QStringLiteral("forma"), shapeWord(t.shape));
            tables.append(o);
        }
        for (const Shape& s : room.shapes) {
            QJsonObject o = boxJson(s.box);
            o.insert(QStringLiteral("tipo"), kindWord(s.kind));
            o.insert(QStringLiteral("testo"), s.text);
            shapes.append(o);
        }
        rooms.append(QJsonObject{{QStringLiteral("sala"), room.name},
                                 {QStringLiteral("larghezza"), room.frame.width},
                                 {QStringLiteral("profondita"), room.frame.depth},
                                 {QStringLiteral("griglia"), room.frame.grid},
                                 {QStringLiteral("tavoli"), tables},
                                 {QStringLiteral("forme"), shapes}});
    }
    return {{QStringLiteral("versione"), Version},
            {QStringLiteral("ritardoMinuti"), drawings.lateMinutes},
            {QStringLiteral("sale"), rooms}};
}

std::optional<Drawings> fromJson(const QJsonValue& value) {
    try {
        const QJsonObject root = object(value);
        const int version = integer(root.value(QStringLiteral("versione")));
        // A version above the current one is refused, as its fields may mean something this code
        // doesn't know. Older ones, from 1 up, are read with the same fields, so a newly required
        // field would need a case for them.
        if (version < 1 || version > Version)
            return std::nullopt;
        Drawings drawings;
        drawings.lateMinutes = integer(root.value(QStringLiteral("ritardoMinuti")));
        for (const QJsonValue& r : array(root.value(QStringLiteral("sale")), kMostRooms)) {
            const QJsonObject o = object(r);
            Room room;
            room.name = string(o.value(QStringLiteral("sala")));
            room.frame = {integer(o.value(QStringLiteral("larghezza"))), integer(o.value(QStringLiteral("profondita"))),
                          integer(o.value(QStringLiteral("griglia")))};
            for (const QJsonValue& t : array(o.value(QStringLiteral("tavoli")), kMostTables)) {
                const QJsonObject to = object(t);
                room.tables.push_back({string(to.value(QStringLiteral("nome"))),
                                       word(to.value(QStringLiteral("forma")), kShapes, &shapeWord), boxOf(to)});
            }
            for (const QJsonValue& s : array(o.value(QStringLiteral("forme")), kMostShapes)) {
                const QJsonObject so = object(s);
                // Kind, box and text follow the order of Shape's fields. The text is required for
                // walls, bars and doors as well, where it is normally an empty string.
                room.shapes.push_back({word(so.value(QStringLiteral("tipo")), kKinds, &kindWord), boxOf(so),
                                       string(so.value(QStringLiteral("testo")))});
            }
            drawings.rooms.push_back(std::move(room));
        }
        return drawings;
    } catch (const NotOurs&) {
        return std::nullopt;
    }
}

QByteArray write(const Drawings& drawings) {
    return QJsonDocument(toJson(drawings)).toJson(QJsonDocument::Compact);
}

std::optional<Drawings> read(const QByteArray& bytes) {
    // The size is checked before parsing, so oversized input is turned down without the cost of
    // building a document.
    if (bytes.size() > kLargest)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // The root must be an object: valid JSON with an array at the top is turned down here as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

} // namespace RoomDrawingJson
