// The room drawings: placing, moving (several at once, held inside the room, onto the grid),
// turning, sizing and taking off tables and shapes, each edit undone and made again; the rules a
// drawing keeps; the drawing read against tables changed since; its JSON and its section of the
// settings (the file, the store, the guard against another computer's save).
#include "service/RoomDrawingJson.h"
#include "service/RoomEdits.h"
#include "service/SettingsJson.h"
#include "store/ByHand.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace RoomDrawing;
using namespace RoomEdits;
using Kind = Item::Kind;

namespace {

// Filled by position, so the arguments must stay in the order of the members of Settings::Table;
// the fifth member is left empty. Names and rooms are taken as UTF-8.
Settings::Table table(const char* name, const char* room, int seatsMin, int seatsMax, bool inUse = true) {
    return {QString::fromUtf8(name), QString::fromUtf8(room), seatsMin, seatsMax, {}, inUse};
}

// Sala: 1 (4 seats), 2 (6), 3 (2), 9 (not in use); Veranda: 5; no room: 8 (8 seats).
Settings::Tables tables() {
    Settings::Tables t;
    // The order here fixes the room indexes used in all the tests below: 0 is Sala, 1 is Veranda,
    // and the drawing of the tables without a room follows as 2.
    t.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    // The order counts too: the expected lists of tables still to place follow it, and
    // savedInTheStore takes the last one, 9, off the end.
    t.tables = {table("1", "Sala", 2, 4),    table("2", "Sala", 2, 6), table("3", "Sala", 1, 2),
                table("5", "Veranda", 1, 4), table("8", "", 2, 8),     table("9", "Sala", 2, 4, false)};
    return t;
}

// x and y are the centre of the box, not its corner, and the rotation is in degrees. A table of
// 180 by 80 pushed into the corner at 0, 0 therefore ends at 90, 40, half its size from each wall.
Box box(int x, int y, int width, int depth, int rotation = 0) {
    return {x, y, width, depth, rotation};
}

// Works out an edit, makes it and keeps it for undoing.
struct Session {
    Drawings drawings;
    std::vector<Edit> done;
    // A failed check returns from make alone: the drawing and the list of edits stay as they were,
    // and the calling test still runs its next line. An edit that changes nothing also fails here,
    // so tests expecting an empty edit call the edit function directly.
    void make(const Result& result) {
        QVERIFY2(result.ok(), qPrintable(result.problem));
        QVERIFY(!result.edit.isEmpty());
        // The first making goes through redo as well, so an edit made now and one made again after
        // an undo take the same path.
        redo(drawings, result.edit);
        done.push_back(result.edit);
    }
    // The reference reads the drawing as it stands at the call; the tests ask for it anew after
    // each edit. It needs at least one room.
    const Room& sala() const { return drawings.rooms[0]; }
};

// Reading an empty drawing against the configured tables adds the missing rooms, so this is the
// state of a restaurant that has drawn nothing yet.
Drawings start() {
    return reconcile({}, tables()).drawings;
}

// A drawing that keeps every rule: two tables and a wall in Sala, a label in Veranda.
Drawings drawn() {
    // The tests start from this and compare with a fresh copy after undoing. Moving an item here
    // changes the numbers expected in shapesAndSizes, refused, rules and the store tests.
    Drawings d = start();
    d.rooms[0].tables = {{QStringLiteral("1"), TableShape::Square, box(200, 200, 80, 80)},
                         {QStringLiteral("2"), TableShape::Rectangle, box(500, 400, 180, 80, 90)}};
    // The wall fills the room's whole width of 1000 and touches the top edge, 5 being half its
    // depth of 10. Any growth in depth has to push it down.
    d.rooms[0].shapes = {{ShapeKind::Wall, box(500, 5, 1000, 10), QString()}};
    d.rooms[1].shapes = {{ShapeKind::Label, box(300, 300, 200, 40), QStringLiteral("Ingresso")}};
    return d;
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the one named
// before the ending. The drawings are rebuilt in each test; the folder in m_dir lives as long as
// the object and is used by savedInTheStore alone.
class RoomDrawingTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // A room for each configured room and one for the tables of no room; the tables in use still to place.
    void startsFromTheConfiguredRooms() {
        const Drawings d = start();
        QCOMPARE(d.rooms.size(), size_t(3));
        QCOMPARE(d.rooms[0].name, QStringLiteral("Sala"));
        QCOMPARE(d.rooms[1].name, QStringLiteral("Veranda"));
        QCOMPARE(d.rooms[2].name, QString());
        QVERIFY(d.rooms[0].frame == (Frame{1000, 800, 50}));
        QCOMPARE(d.lateMinutes, 15);
        // Table 9 belongs to Sala but is not in use, so it is not offered for placing.
        QCOMPARE(notPlaced(d, tables(), 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(notPlaced(d, tables(), 2), QStringList{"8"});
    }

    // Place, move together (held inside, onto the grid), turn at a wall: undone back to the start, made
    // again to the same end.
    void editsUndoAndRedo() {
        Session s{start(), {}};
        // The shape and size come from the seats: up to 4 gives a square of 80, up to 6 a
        // rectangle of 180 by 80, up to 2 a square of 70.
        s.make(place(s.drawings, tables(), 0, QStringLiteral("1"), 200, 200));
        QVERIFY(s.sala().tables[0] == (PlacedTable{QStringLiteral("1"), TableShape::Square, box(200, 200, 80, 80)}));
        // Dropped in the corner: moved in until it lies inside.
        s.make(place(s.drawings, tables(), 0, QStringLiteral("2"), 0, 0));
        QVERIFY(s.sala().tables[1].box == box(90, 40, 180, 80));
        QCOMPARE(notPlaced(s.drawings, tables(), 0), QStringList{"3"});

        // Items are a kind and a position in that kind's list, so they stay good only while no
        // table is added before them or taken off.
        const std::vector<Item> both{{Kind::Table, 0}, {Kind::Table, 1}};
        // Table 2 already touches the left wall: the pair goes down only.
        s.make(move(s.drawings, 0, both, -500, 300));
        // Both go down by the full 300: 200 becomes 500 and 40 becomes 340. The step to the left
        // is dropped for the pair, though table 1 alone had 160 cm free, because the tables must
        // keep their distance from each other.
        QVERIFY(s.sala().tables[0].box == box(200, 500, 80, 80));
        QVERIFY(s.sala().tables[1].box == box(90, 340, 180, 80));
        // Nothing can move further left, so the result is an edit without content rather than a
        // problem. It would fail in make, hence the direct call.
        QVERIFY(move(s.drawings, 0, both, -50, 0).edit.isEmpty());
        // The first lands on the grid (233 to 250, 507 to 500), the other keeps its place beside it.
        s.make(move(s.drawings, 0, both, 33, 7, true));
        QVERIFY(s.sala().tables[0].box == box(250, 500, 80, 80));
        // The grid correction is worked out on the first item and shared: table 1 went from 200 to
        // 250, so table 2 goes from 90 to 140, which is not itself on the grid of 50.
        QVERIFY(s.sala().tables[1].box == box(140, 340, 180, 80));

        s.make(rotate(s.drawings, 0, {{Kind::Table, 1}}, 90));
        // Width and depth stay those of the unturned table; only the angle changes. Turned, it
        // reaches 40 to each side and 90 up and down, so at 140, 340 it need not move.
        QVERIFY(s.sala().tables[1].box == box(140, 340, 180, 80, 90));
        s.make(rotate(s.drawings, 0, {{Kind::Table, 1}}, -180));
        // 90 less 180 is -90, kept as 270: angles stay from 0 to 359, as the rule on a full circle
        // in rules_data requires.
        QCOMPARE(s.sala().tables[1].box.rotation, 270);
        // Turned by 45° in the corner, a square of 70 reaches 49.5 cm each way: moved in to 49.
        s.make(place(s.drawings, tables(), 0, QStringLiteral("3"), 0, 0));
        QVERIFY(s.sala().tables[2].box == box(35, 35, 70, 70));
        s.make(rotate(s.drawings, 0, {{Kind::Table, 2}}, 45));
        // Positions are whole centimetres. At 49 the corner passes the wall by less than half a
        // centimetre, which is accepted.
        QVERIFY(s.sala().tables[2].box == box(49, 49, 70, 70, 45));
        s.make(snap(s.drawings, 0, {{Kind::Table, 2}}));
        // The centre goes to the nearest grid point, from 49 to 50, and the angle is kept.
        QVERIFY(s.sala().tables[2].box == box(50, 50, 70, 70, 45));

        const Drawings end = s.drawings;
        // Last edit first: each was worked out on the drawing left by the ones before it, so
        // another order would meet positions and lists it was not made for.
        for (auto e = s.done.rbegin(); e != s.done.rend(); ++e)
            undo(s.drawings, *e);
        QVERIFY(s.drawings == start());
        for (const Edit& e : s.done)
            redo(s.drawings, e);
        QVERIFY(s.drawings == end);
    }

    // Shape and size: round and square keep equal sides, the size follows the seats again on a new shape.
    void shapesAndSizes() {
        Session s{drawn(), {}};
        s.make(reshape(s.drawings, tables(), 0, 1, TableShape::Round)); // 6 seats: 115 cm rounded up
        // The centre and the angle survive a change of shape; the size is worked out anew from the
        // seats.
        QVERIFY(s.sala().tables[1] ==
                (PlacedTable{QStringLiteral("2"), TableShape::Round, box(500, 400, 120, 120, 90)}));
        s.make(resize(s.drawings, 0, {Kind::Table, 1}, 150, 60));
        // Asked for 150 by 60, a round table becomes 150 by 150.
        QVERIFY(s.sala().tables[1].box == box(500, 400, 150, 150, 90));
        s.make(reshape(s.drawings, tables(), 0, 0, TableShape::Rectangle)); // 4 seats
        QVERIFY(s.sala().tables[0].box == box(200, 200, 120, 80));
        s.make(resize(s.drawings, 0, {Kind::Table, 0}, 300, 100));
        // A rectangle keeps the two sides apart. With its centre at 200 and a width of 300 it
        // starts at 50, so it is not moved.
        QVERIFY(s.sala().tables[0].box == box(200, 200, 300, 100));
        // Grown against the wall: moved in.
        s.make(resize(s.drawings, 0, {Kind::Shape, 0}, 1000, 30));
        // Half of the new depth is 15, so the centre goes down from 5 to 15. Across, the wall
        // already fills the room and stays at 500.
        QVERIFY(s.sala().shapes[0].box == box(500, 15, 1000, 30));
        for (auto e = s.done.rbegin(); e != s.done.rend(); ++e)
            undo(s.drawings, *e);
        QVERIFY(s.drawings == drawn());
    }

    // Taking off and adding: the order comes back as it was.
    void removeAndAdd() {
        Session s{drawn(), {}};
        // Put in directly and not through make, so it is part of the starting state and not among
        // the edits to undo; the copy for comparison is taken after it.
        s.drawings.rooms[0].tables.push_back({QStringLiteral("3"), TableShape::Square, box(700, 600, 70, 70)});
        const Drawings before = s.drawings;
        // The positions all refer to the drawing before the edit, and are given out of order on
        // purpose: taking off table 0 must not shift what position 2 means, and the undo has to
        // put each item back in its old place.
        s.make(remove(s.drawings, 0, {{Kind::Table, 2}, {Kind::Shape, 0}, {Kind::Table, 0}}));
        QCOMPARE(s.sala().tables.size(), size_t(1));
        QCOMPARE(s.sala().tables[0].name, QStringLiteral("2"));
        QVERIFY(s.sala().shapes.empty());
        // Tables taken off are to be placed again, listed in the order of the settings and not in
        // that of their removal.
        QCOMPARE(notPlaced(s.drawings, tables(), 0), (QStringList{"1", "3"}));
        s.make(addShape(s.drawings, 0, {ShapeKind::Door, box(0, 400, 90, 10), QString()}));
        // Half the door's width is 45, so a centre at 0 is moved in to 45. The list of shapes was
        // empty, so the door is shape 0 and the label added next is shape 1.
        QVERIFY(s.sala().shapes[0].box == box(45, 400, 90, 10));
        s.make(addShape(s.drawings, 0, {ShapeKind::Label, box(500, 500, 200, 40), QStringLiteral("Bar")}));
        // editShape takes a whole shape in place of the old one, so the change starts from a copy
        // that keeps the kind and the box.
        Shape label = s.sala().shapes[1];
        label.text = QStringLiteral("Cassa");
        s.make(editShape(s.drawings, 0, 1, label));
        QCOMPARE(s.sala().shapes[1].text, QStringLiteral("Cassa"));
        for (auto e = s.done.rbegin(); e != s.done.rend(); ++e)
            undo(s.drawings, *e);
        QVERIFY(s.drawings == before);
    }

    // Each row is an edit to try on a fresh drawn() and a part of the message expected. A part is
    // enough because refused looks for it inside the problem's text.
    void refused_data() {
        QTest::addColumn<std::function<Result(const Drawings&)>>("edit");
        QTest::addColumn<QString>("says");
        const auto add = [](const char* name, std::function<Result(const Drawings&)> edit, const char* says) {
            QTest::newRow(name) << edit << QString::fromUtf8(says);
        };
        add(
            "table not configured", [](const Drawings& d) { return place(d, tables(), 0, QStringLiteral("77"), 1, 1); },
            "Il tavolo «77» non è tra i tavoli");
        // Table 1 belongs to Sala and is asked for in Veranda, so two rules are broken; the
        // message must be the one about being placed already.
        add(
            "placed already", [](const Drawings& d) { return place(d, tables(), 1, QStringLiteral("1"), 1, 1); },
            "Il tavolo «1» è già nella pianta.");
        add(
            "table of another room", [](const Drawings& d) { return place(d, tables(), 0, QStringLiteral("5"), 1, 1); },
            "Il tavolo «5» è nella sala «Veranda»: mettetelo nella sua pianta.");
        // The room is shrunk on a copy, as the row receives the drawing read-only. Moving inside
        // cannot help a table larger than the room, so placing is refused.
        add(
            "larger than the room",
            [](const Drawings& d) {
                Drawings small = d;
                small.rooms[2].frame = {200, 200, 50};
                return place(small, tables(), 2, QStringLiteral("8"), 100, 100);
            },
            "Il tavolo «8» non sta nella sala");
        // One centimetre under the smallest size; the next row goes one over the largest.
        add(
            "too small",
            [](const Drawings& d) {
                return resize(d, 0, {Kind::Table, 0}, 29, 29);
            },
            "Le misure del tavolo «1» vanno da 30 a 1000 cm.");
        // 1001 is also wider than the room's 1000, but the message is the one about the range of
        // sizes.
        add(
            "too large",
            [](const Drawings& d) {
                return resize(d, 0, {Kind::Table, 0}, 1001, 80);
            },
            "vanno da 30 a 1000 cm");
        // A single blank counts as no words.
        add(
            "label without words",
            [](const Drawings& d) {
                return addShape(d, 1, {ShapeKind::Label, box(50, 50, 80, 20), QStringLiteral(" ")});
            },
            "L'etichetta non ha testo");
        // Table 2 is turned and reaches 540 in x, past the new width of 450, while table 1 ends at
        // 240. A smaller room is refused and its tables are not moved in.
        add(
            "room made smaller than its tables",
            [](const Drawings& d) {
                return setFrame(d, 0, {450, 800, 50});
            },
            "Il tavolo «2» resterebbe fuori dalla sala");
        add(
            "grid too fine",
            [](const Drawings& d) {
                return setFrame(d, 0, {1000, 800, 4});
            },
            "Il passo della griglia va da 5 a 200 cm.");
        // Sala has one shape, at position 0, so position 1 stands for an item taken off since it
        // was chosen.
        add(
            "an item gone meanwhile",
            [](const Drawings& d) {
                return move(d, 0, {{Kind::Shape, 1}}, 10, 10);
            },
            "non è più nella pianta");
        // An item listed twice would be moved twice, so the list is refused with the same message
        // as a missing item.
        add(
            "the same item twice",
            [](const Drawings& d) {
                return move(d, 0, {{Kind::Table, 0}, {Kind::Table, 0}}, 10, 10);
            },
            "non è più nella pianta");
    }
    void refused() {
        QFETCH(std::function<Result(const Drawings&)>, edit);
        QFETCH(QString, says);
        const Result result = edit(drawn());
        QVERIFY2(result.problem.contains(says), qPrintable(result.problem));
        // A refusal carries no edit, so there is nothing that could be applied or undone by
        // mistake.
        QVERIFY(result.edit.isEmpty());
    }

    // These changes are written straight into the drawing, past the edit functions, as a file or
    // the store could bring them. The row expected is the room's position, or -1 for a value of
    // the whole drawing; field names what is wrong there.
    void rules_data() {
        QTest::addColumn<std::function<void(Drawings&)>>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        const auto add = [](const char* name, std::function<void(Drawings&)> change, int row, const char* field,
                            const char* says) {
            QTest::newRow(name) << change << row << QString::fromLatin1(field) << QString::fromUtf8(says);
        };
        add(
            "late minutes", [](Drawings& d) { d.lateMinutes = 0; }, -1, "lateMinutes",
            "Il ritardo va indicato tra 1 e 120 minuti.");
        // Half of 80 is 40, so a centre at 961 reaches 1001, one centimetre past the room's 1000;
        // at 960 it would still fit.
        add(
            "table across the wall", [](Drawings& d) { d.rooms[0].tables[0].box.x = 961; }, 0, "table",
            "Il tavolo «1» esce dalla sala «Sala».");
        add(
            "square with unequal sides", [](Drawings& d) { d.rooms[0].tables[0].box.depth = 90; }, 0, "table",
            "larghezza e profondità devono essere uguali");
        // The copy lands in Veranda, and the problem is reported at room 1, where the table is met
        // the second time. check receives no configured tables, so it cannot say that table 1
        // belongs to Sala.
        add(
            "table placed twice", [](Drawings& d) { d.rooms[1].tables.push_back(d.rooms[0].tables[0]); }, 1, "table",
            "Il tavolo «1» è nella pianta due volte.");
        // The turning edits wrap the angle, but check does not: 360 is refused and not read as 0.
        add(
            "turned a full circle", [](Drawings& d) { d.rooms[0].tables[0].box.rotation = 360; }, 0, "table",
            "girato di 360 gradi");
        add(
            "label without words", [](Drawings& d) { d.rooms[1].shapes[0].text.clear(); }, 1, "shape",
            "L'etichetta non ha testo");
        // Names are compared without regard to capitals and outer blanks, so "sala " is Sala
        // again; the later of the two rooms is reported.
        add(
            "room drawn twice", [](Drawings& d) { d.rooms[2].name = QStringLiteral("sala "); }, 2, "rooms",
            "La sala «sala» ha due piante");
        // The room without a name needs a title of its own in the messages, "Tavoli senza sala".
        add(
            "room too small", [](Drawings& d) { d.rooms[2].frame.width = 99; }, 2, "frame",
            "Le misure della sala «Tavoli senza sala» vanno da 100 a 10000 cm.");
        add(
            "grid too coarse", [](Drawings& d) { d.rooms[0].frame.grid = 201; }, 0, "grid",
            "Il passo della griglia va da 5 a 200 cm.");
    }
    void rules() {
        QFETCH(std::function<void(Drawings&)>, change);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, says);
        Drawings d = drawn();
        // The drawing must pass before the change, so that the problem found afterwards can come
        // from the change alone.
        QVERIFY(!check(d));
        change(d);
        const auto problem = check(d);
        QVERIFY(problem);
        QCOMPARE(problem->section, Settings::Section::Drawings);
        QCOMPARE(problem->row, row);
        QCOMPARE(problem->field, field);
        QVERIFY2(problem->message.contains(says), qPrintable(problem->message));
    }

    // Tables taken away, moved to another room or added since, and a room no longer listed.
    void readAgainstChangedTables() {
        Drawings stored = drawn();
        stored.rooms[0].tables.push_back({QStringLiteral("77"), TableShape::Square, box(800, 200, 80, 80)});
        stored.rooms[0].tables.push_back({QStringLiteral("5"), TableShape::Square, box(800, 600, 80, 80)});
        Room terrace;
        terrace.name = QStringLiteral("Terrazza");
        terrace.shapes = {{ShapeKind::Bar, box(100, 100, 100, 50), QString()}};
        // Put first, the room no longer listed shifts all the others by one; rooms have to be
        // found by name and not by position.
        stored.rooms.insert(stored.rooms.begin(), terrace);
        Settings::Tables now = tables();
        now.tables.push_back(table("4", "Sala", 2, 4));
        const Reconciled r = reconcile(stored, now);
        QCOMPARE(r.drawings.rooms.size(), size_t(3));
        // Sala is back at position 0, in the order of the settings, with its two good tables and
        // its wall untouched and the two strays gone.
        QVERIFY(r.drawings.rooms[0] == drawn().rooms[0]);
        // The notes on single tables come before the one on the room taken away, although that
        // room stood first in the stored drawing.
        QCOMPARE(r.notes, (QStringList{
                              QStringLiteral("Il tavolo «77» non è più tra i tavoli: è tolto dalla pianta di «Sala»."),
                              QStringLiteral("Il tavolo «5» ora è nella sala «Veranda»: è tolto dalla pianta di «Sala» "
                                             "e va messo nella sua."),
                              QStringLiteral("La pianta di «Terrazza» è tolta: la sala non è più tra le sale."),
                          }));
        QCOMPARE(notPlaced(r.drawings, now, 0), (QStringList{"3", "4"}));
        // Taken off the wrong room, table 5 is offered for placing in its own.
        QCOMPARE(notPlaced(r.drawings, now, 1), QStringList{"5"});
        // Every table gone: the drawing still reads, with nothing on it.
        const Reconciled empty = reconcile(stored, {});
        // With no tables at all, even the room for tables of no room is left out.
        QVERIFY(empty.drawings.rooms.empty());
        QCOMPARE(empty.notes.size(), 3);
    }

    void jsonRoundTrip() {
        const Drawings d = drawn();
        const auto back = RoomDrawingJson::read(RoomDrawingJson::write(d));
        QVERIFY(back && *back == d);
    }

    // Each row changes the JSON of a good drawing in one place. These are faults of form, refused
    // by the reading itself, while rules_data covers values that read well but break a rule.
    void jsonRefused_data() {
        QTest::addColumn<std::function<void(QJsonObject&)>>("change");
        // Builds a change that sets one key of the first table in the first room. The key is kept
        // as a bare pointer, which holds because the callers pass literals.
        const auto onTable = [](const char* key, QJsonValue value) {
            return std::function<void(QJsonObject&)>([=](QJsonObject& root) {
                // Qt's JSON arrays and objects are values: each level taken out is a copy, so the
                // changed table has to be written back into its list, the list into the room, and
                // so on up to the root.
                QJsonArray rooms = root[QStringLiteral("sale")].toArray();
                QJsonObject room = rooms[0].toObject();
                QJsonArray tables = room[QStringLiteral("tavoli")].toArray();
                QJsonObject t = tables[0].toObject();
                t[QLatin1String(key)] = value;
                tables[0] = t;
                room[QStringLiteral("tavoli")] = tables;
                rooms[0] = room;
                root[QStringLiteral("sale")] = rooms;
            });
        };
        QTest::newRow("newer version") << std::function<void(QJsonObject&)>(
            [](QJsonObject& root) { root[QStringLiteral("versione")] = RoomDrawingJson::Version + 1; });
        QTest::newRow("rooms not a list")
            << std::function<void(QJsonObject&)>([](QJsonObject& root) { root[QStringLiteral("sale")] = 3; });
        QTest::newRow("more rooms than the limit") << std::function<void(QJsonObject&)>([](QJsonObject& root) {
            QJsonArray rooms;
            // Counting from 0 up to and including the limit gives one room more than allowed.
            for (int i = 0; i <= kMostRooms; ++i)
                rooms.append(root[QStringLiteral("sale")].toArray()[2]);
            root[QStringLiteral("sale")] = rooms;
        });
        QTest::newRow("half a centimetre") << onTable("x", 1.5);
        QTest::newRow("far beyond any room") << onTable("x", 1e7);
        QTest::newRow("a number as text") << onTable("x", QStringLiteral("100"));
        QTest::newRow("unknown shape") << onTable("forma", QStringLiteral("ovale"));
        QTest::newRow("name longer than any") << onTable("nome", QString(kLongestText + 1, QLatin1Char('x')));
        // A default QJsonValue is null: the key stays in the table, with no text in it.
        QTest::newRow("no name") << onTable("nome", QJsonValue());
    }
    void jsonRefused() {
        QFETCH(std::function<void(QJsonObject&)>, change);
        QJsonObject root = RoomDrawingJson::toJson(drawn());
        // Reading the unchanged object first shows that the refusal below is due to the change.
        QVERIFY(RoomDrawingJson::fromJson(root));
        change(root);
        // Both ways in must refuse it: the object, as met inside the settings, and the bytes of a
        // drawing on its own.
        QVERIFY(!RoomDrawingJson::fromJson(root));
        QVERIFY(!RoomDrawingJson::read(QJsonDocument(root).toJson()));
    }

    // Exported with the settings and read back; a file from before the drawing reads with nothing drawn;
    // a drawing that breaks a rule refuses the file.
    void settingsFile() {
        Settings::All all = Settings::defaults();
        all.tables = tables();
        all.drawings = drawn();
        const SettingsJson::Read back = SettingsJson::read(SettingsJson::write(all));
        QVERIFY2(back.ok, qPrintable(back.problem));
        QVERIFY(back.settings == all);

        QJsonObject root = QJsonDocument::fromJson(SettingsJson::write(all)).object();
        root.remove(QStringLiteral("pianta"));
        const SettingsJson::Read old = SettingsJson::read(QJsonDocument(root).toJson());
        QVERIFY2(old.ok, qPrintable(old.problem));
        // An absent section gives the empty drawing, without even the configured rooms; those come
        // from reconcile.
        QVERIFY(old.settings.drawings == Drawings{});
        QVERIFY(old.settings.tables == all.tables);

        // A centre at 990 reaches 1030 in a room of 1000. Writing does not stop at the broken
        // rule, so the check under test is the one made on reading.
        all.drawings.rooms[0].tables[0].box.x = 990;
        const SettingsJson::Read broken = SettingsJson::read(SettingsJson::write(all));
        QVERIFY(!broken.ok);
        QVERIFY2(broken.problem.contains(QStringLiteral("(Pianta): Il tavolo «1» esce dalla sala «Sala».")),
                 qPrintable(broken.problem));

        root = QJsonDocument::fromJson(SettingsJson::write(Settings::defaults())).object();
        // A section that is there but is text is treated as damage, unlike a section that is
        // absent.
        root[QStringLiteral("pianta")] = QStringLiteral("disegno");
        QVERIFY(SettingsJson::read(QJsonDocument(root).toJson()).problem.contains(QStringLiteral("danneggiato")));
    }

    // Saved as its own section: read back, left alone by the other sections' saves, guarded against
    // another computer's save, imported with the rest; never saved, nothing is drawn.
    void savedInTheStore() {
        const QString folder = m_dir.path();
        Settings::All all = Settings::defaults();
        all.tables = tables();
        // The folder starts empty and each step below builds on what the one before it saved, so
        // their order matters.
        QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Tables, all), QString());
        QVERIFY(SettingsStore::loadFrom(folder).inForce().drawings == Drawings{});
        QVERIFY(!SettingsStore::loadFrom(folder).saved[size_t(Settings::Section::Drawings)]);

        all.drawings = drawn();
        QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Drawings, all), QString());
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder);
        QCOMPARE(loaded.problem, QString());
        QVERIFY(loaded.saved[size_t(Settings::Section::Drawings)]);
        QVERIFY(loaded.inForce().drawings == drawn());

        Settings::All tablesChanged = loaded.settings;
        tablesChanged.tables.tables.pop_back();
        // The drawing is emptied in memory only. Saving the Tables section must leave the stored
        // drawing as it is, which the next load confirms.
        tablesChanged.drawings = {};
        QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Tables, tablesChanged), QString());
        QVERIFY(SettingsStore::loadFrom(folder).settings.drawings == drawn());

        // The other computer moves a table meanwhile: ours is not written, theirs comes back.
        const Settings::All shown = SettingsStore::loadFrom(folder).settings;
        Settings::All theirs = shown;
        theirs.drawings.rooms[0].tables[0].box.x = 300;
        QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Drawings, theirs), QString());
        Settings::All mine = shown;
        mine.drawings.lateMinutes = 20;
        const SettingsStore::Guarded guarded =
            SettingsStore::saveToIfUnchanged(folder, Settings::Section::Drawings, mine, shown);
        // A conflict is not a failure: the failure text stays empty and the other computer's
        // settings come back in theirs.
        QCOMPARE(guarded.failure, QString());
        QVERIFY(guarded.theirs && guarded.theirs->drawings == theirs.drawings);
        QVERIFY(SettingsStore::loadFrom(folder).settings.drawings == theirs.drawings);
        // Given their version as the base, the store matches and the save goes through. The
        // section is written whole, so the table they moved to 300 returns to 200 along with the
        // new late minutes.
        QVERIFY(!SettingsStore::saveToIfUnchanged(folder, Settings::Section::Drawings, mine, theirs).theirs);
        QCOMPARE(SettingsStore::loadFrom(folder).settings.drawings.lateMinutes, 20);

        // Exported to a file and imported on a second computer's folder.
        const QString file = QDir(folder).filePath(QStringLiteral("impostazioni.json"));
        const Settings::All exported = SettingsStore::loadFrom(folder).settings;
        QCOMPARE(SettingsJson::writeFile(file, exported), QString());
        // A second, empty folder, so that what is loaded from it can only have come through the
        // exported file.
        QTemporaryDir other;
        const SettingsJson::Read read = SettingsJson::readFile(file);
        QVERIFY2(read.ok, qPrintable(read.problem));
        QCOMPARE(SettingsStore::saveAllTo(other.path(), read.settings), QString());
        QVERIFY(SettingsStore::loadFrom(other.path()).inForce().drawings == exported.drawings);
    }

    // A row written by something else reads as nothing drawn; the rest of the settings still read.
    void damagedRowReadsAsNothingDrawn() {
        // A folder of its own, apart from the m_dir that savedInTheStore fills.
        QTemporaryDir dir;
        Settings::All all = Settings::defaults();
        all.tables = tables();
        all.drawings = drawn();
        QCOMPARE(SettingsStore::saveAllTo(dir.path(), all), QString());
        {
            // The inner block closes the connection before the settings are loaded again.
            Sql::Database db(Store::pathIn(dir.path()), Sql::Database::Mode::ReadWrite);
            // The text breaks off inside the list of rooms, so it is not valid JSON at all.
            db.exec("UPDATE room_drawings SET drawing = '{\"versione\": 1, \"sale\": ['");
        }
        const SettingsStore::Loaded loaded = SettingsStore::loadFrom(dir.path());
        // The damage is not reported as a problem of the load: one unreadable drawing must not
        // keep the tables and the other settings from being used.
        QCOMPARE(loaded.problem, QString());
        QVERIFY(loaded.settings.drawings == Drawings{});
        QVERIFY(loaded.settings.tables == all.tables);
    }
};

// Runs the tests without a graphical application, as nothing here draws on screen. The class is
// declared in a source file, so the generated code included below it is needed for its slots to be
// found.
QTEST_GUILESS_MAIN(RoomDrawingTest)
#include "RoomDrawing.moc"
