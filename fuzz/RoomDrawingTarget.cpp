// Fuzz target over the room drawings as read from outside (the settings file's part, the store's
// row): what is taken writes back to the same drawing, reads against the configured tables with
// each of them at most once and in its own room, and then takes a run of edits chosen by the same
// bytes. An edit that is made keeps a drawing that kept the rules within them, and undoing every
// edit in turn gives back the drawing they started from.
#include "service/RoomDrawingJson.h"
#include "service/RoomEdits.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

using namespace RoomDrawing;
using namespace RoomEdits;

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

Settings::Tables restaurant() {
    Settings::Tables t;
    t.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    const char* names[] = {"1", "2", "5", "8", "12A", "Tavolo del camino", "20", "21"};
    int i = 0;
    for (const char* name : names) {
        Settings::Table table;
        table.name = QString::fromUtf8(name);
        table.room = i < 6 ? t.rooms[i % 2] : QString();
        table.seatsMin = 1;
        table.seatsMax = 1 + (i * 5) % 13;
        table.inUse = i != 3;
        ++i;
        t.tables.push_back(table);
    }
    return t;
}

// The input's bytes again, one at a time, as the choices of the edits.
struct Choices {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    int next() { return at < size ? data[at++] : 0; }
    int signedCm() { return (next() - 128) * 9; }
};

std::vector<Item> itemsOf(const Room& room, Choices& c) {
    std::vector<Item> items;
    const int count = c.next() % 4;
    for (int i = 0; i < count; ++i) {
        const bool table = c.next() % 2 == 0;
        const size_t size = table ? room.tables.size() : room.shapes.size();
        if (size > 0)
            items.push_back({table ? Item::Kind::Table : Item::Kind::Shape, int(size_t(c.next()) % size)});
    }
    return items;
}

Result edit(const Drawings& d, const Settings::Tables& tables, Choices& c) {
    const int room = c.next() % int(d.rooms.size() + 1); // one past the end: a room that is not there
    const Room empty;
    const Room& r = size_t(room) < d.rooms.size() ? d.rooms[size_t(room)] : empty;
    const Box box{c.signedCm() + 500, c.signedCm() + 400, c.next() * 4, c.next() * 4, c.next() * 3};
    switch (c.next() % 10) {
    case 0:
        return place(d, tables, room, tables.tables[size_t(c.next()) % tables.tables.size()].name, box.x, box.y);
    case 1:
        return move(d, room, itemsOf(r, c), c.signedCm(), c.signedCm(), c.next() % 2);
    case 2:
        return snap(d, room, itemsOf(r, c));
    case 3:
        return rotate(d, room, itemsOf(r, c), c.next() * 7 - 900);
    case 4: {
        const std::vector<Item> items = itemsOf(r, c);
        return items.empty() ? Result{} : resize(d, room, items.front(), box.width, box.depth);
    }
    case 5:
        return reshape(d, tables, room, c.next() % 8, TableShape(c.next() % 3));
    case 6:
        return remove(d, room, itemsOf(r, c));
    case 7:
        return addShape(d, room, {ShapeKind(c.next() % 4), box, c.next() % 3 ? QStringLiteral("Bar") : QString()});
    case 8:
        return editShape(d, room, c.next() % 4, {ShapeKind(c.next() % 4), box, QStringLiteral("Cassa")});
    default:
        return setFrame(d, room, {c.next() * 40, c.next() * 40, c.next()});
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Drawings> read = RoomDrawingJson::read(bytes);
    if (read) {
        const std::optional<Drawings> again = RoomDrawingJson::read(RoomDrawingJson::write(*read));
        check(again && *again == *read);
        check(RoomDrawingJson::fromJson(RoomDrawingJson::toJson(*read)) == read);
    }
    (void)RoomEdits::check(read.value_or(Drawings{}));

    static const Settings::Tables tables = restaurant();
    const Reconciled r = reconcile(read.value_or(Drawings{}), tables);
    QSet<QString> placed;
    for (size_t i = 0; i < r.drawings.rooms.size(); ++i) {
        for (const PlacedTable& t : r.drawings.rooms[i].tables) {
            check(!placed.contains(t.name));
            placed.insert(t.name);
            bool configured = false;
            for (const Settings::Table& c : tables.tables)
                configured = configured || (c.name == t.name && c.room == r.drawings.rooms[i].name);
            check(configured);
        }
        for (const QString& name : notPlaced(r.drawings, tables, int(i)))
            check(!placed.contains(name));
    }

    // The edits, on the drawing as read against the tables.
    const bool kept = !RoomEdits::check(r.drawings);
    Drawings d = r.drawings;
    std::vector<Edit> done;
    Choices choices{data, size};
    for (int n = 0; n < 64 && choices.more(); ++n) {
        const Result result = edit(d, tables, choices);
        check(result.ok() || result.edit.isEmpty());
        if (result.edit.isEmpty())
            continue;
        redo(d, result.edit);
        done.push_back(result.edit);
        check(!kept || !RoomEdits::check(d));
    }
    for (auto e = done.rbegin(); e != done.rend(); ++e)
        undo(d, *e);
    check(d == r.drawings);
    return 0;
}
