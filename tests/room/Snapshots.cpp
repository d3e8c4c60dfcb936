// Pictures of the room's editor (Impostazioni → Pianta) and of Sala during a busy Saturday evening, at
// 100 % and 200 %, for the README and docs/: with MENSORIA_SNAPSHOT=<folder> set they are saved there
// as PNG files. Without it the test is skipped.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/Modal.h"
#include "room/PiantaPage.h"
#include "room/RoomEditorView.h"
#include "room/Sala.h"
#include "room/SalaView.h"
#include "settings/Impostazioni.h"
#include "store/Outcomes.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTabWidget>
#include <QTest>

namespace {

// Must be the same day as the "19/12/2026" that booking() writes as text; if only one of the two
// changes, Sala opens on a day with no bookings.
const QDate kSaturday(2026, 12, 19);

// The time has to be five characters, "HH:MM", because hours and minutes are cut out by position:
// "19:30" gives "19" and "30", while "9:30" would give "9:" and "0".
QByteArray booking(const char* time, const char* tables, const char* customer, const char* persons,
                   const char* tel = "333 1234567") {
    const QByteArray t(time);
    return Raw::record({{"Data", "19/12/2026"},
                        {"OreApp", t.left(2)},
                        {"MinutiApp", t.mid(3, 2)},
                        {"Ora", t},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// x and y are the middle of the table, not its corner, and turn is the last number of the
// placement; just table 11 passes one, 45.
RoomDrawing::PlacedTable table(const char* name, RoomDrawing::TableShape shape, int x, int y, int w, int d,
                               int turn = 0) {
    return {QString::fromLatin1(name), shape, {x, y, w, d, turn}};
}

// Tables and drawing are filled separately and meet by name: a table added here needs an entry in
// both its room's list and that room's drawing, spelled alike, and the rooms' names must agree
// too.
Settings::All restaurant() {
    using RoomDrawing::ShapeKind;
    using RoomDrawing::TableShape;
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria Da Gino");
    all.restaurant.telephone = QStringLiteral("0541 123456");
    all.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    // Two hours for a party, counted from the booked time: Rossi, booked at 19:30, holds table 1
    // until 21:30, so the table is still taken at 20:40.
    all.durations = {{1, 120}};
    const auto add = [&](const char* name, const char* room, int seats, QStringList joinable = {}) {
        all.tables.tables.push_back({QString::fromLatin1(name), QString::fromLatin1(room), 1, seats, joinable, true});
    };
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7"})
        add(name, "Sala", 4);
    // 8 and 9 name each other because Bianchi's booking is for "8+9". They are drawn touching: 80
    // wide with middles at 360 and 440, both reach x = 400.
    add("8", "Sala", 4, {QStringLiteral("9")});
    add("9", "Sala", 4, {QStringLiteral("8")});
    add("10", "Sala", 6);
    add("11", "Sala", 2);
    for (const char* name : {"V1", "V2", "V3", "V4"})
        add(name, "Veranda", 6);

    RoomDrawing::Room sala;
    sala.name = QStringLiteral("Sala");
    sala.frame = {1000, 700, 50};
    // The order counts: room() picks tables by their place in this list, where 9 is table 10 and
    // 10 is table 11.
    sala.tables = {
        table("1", TableShape::Square, 150, 150, 80, 80),     table("2", TableShape::Square, 400, 150, 80, 80),
        table("3", TableShape::Round, 650, 150, 90, 90),      table("4", TableShape::Square, 150, 350, 80, 80),
        table("5", TableShape::Square, 400, 350, 80, 80),     table("6", TableShape::Round, 650, 350, 90, 90),
        table("7", TableShape::Square, 150, 550, 80, 80),     table("8", TableShape::Square, 360, 550, 80, 80),
        table("9", TableShape::Square, 440, 550, 80, 80),     table("10", TableShape::Rectangle, 700, 580, 180, 80),
        table("11", TableShape::Square, 880, 150, 70, 70, 45)};
    // Shapes are placed by their middle as well: the first wall, at 500 and 1000 wide, runs from 0
    // to 1000 along the top edge, and the door, at 692 and 16 deep, ends at the frame's 700.
    sala.shapes = {{ShapeKind::Wall, {500, 8, 1000, 16, 0}, {}},
                   {ShapeKind::Wall, {8, 350, 16, 700, 0}, {}},
                   {ShapeKind::Bar, {900, 400, 80, 300, 0}, QStringLiteral("Bar")},
                   {ShapeKind::Door, {60, 692, 90, 16, 0}, {}},
                   {ShapeKind::Label, {500, 660, 220, 40, 0}, QStringLiteral("Ingresso")}};
    RoomDrawing::Room veranda;
    veranda.name = QStringLiteral("Veranda");
    veranda.frame = {600, 700, 50};
    veranda.tables = {
        table("V1", TableShape::Rectangle, 170, 150, 180, 80), table("V2", TableShape::Rectangle, 430, 150, 180, 80),
        table("V3", TableShape::Round, 170, 450, 120, 120), table("V4", TableShape::Round, 430, 450, 120, 120)};
    veranda.shapes = {{ShapeKind::Wall, {300, 692, 600, 16, 0}, {}},
                      {ShapeKind::Label, {300, 620, 300, 40, 0}, QStringLiteral("Vetrata sul giardino")}};
    all.drawings.rooms = {sala, veranda};
    return all;
}

// Saturday at 20:40: the room mostly seated, two parties late, three due soon.
const QByteArray kEvening = booking("19:30", "1", "Rossi Mario", "4") +                  // 1 arrived 19:35
                            booking("20:00", "2", "Esposito Anna", "3") +                // 2 arrived 20:05
                            booking("20:30", "3", "Costa Davide", "4") +                 // 3 due
                            booking("20:15", "4", "Ferrari Luca", "2") +                 // 4 late
                            booking("21:00", "5", "Gallo Marco", "2") +                  // 5 soon
                            booking("19:45", "6", "Conti Sara", "4") +                   // 6 arrived 19:50
                            booking("20:00", "8+9", "Bianchi Luca", "8") +               // 7 arrived 20:10
                            booking("21:30", "10", "Marino Elisa", "5") +                // 8 later
                            booking("20:20", "V1", "Romano Giulia", "5") +               // 9 arrived 20:22
                            booking("20:15", "V2", "Greco Paolo", "6", "347 765 4321") + // 10 late
                            booking("21:05", "V4", "Giordano Pietro", "4") +             // 11 soon
                            booking("13:00", "V2", "Lombardi Marta", "4");               // 12 lunch, arrived

} // namespace

class Snapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    // Writes two files for each name, "sala.png" and "sala-200.png" for example. A failed QVERIFY
    // leaves this function but not its caller, which goes on to the next picture with the failure
    // recorded.
    void save(QWidget* w, const QString& name) {
        // The wait runs the event loop, so layout and repainting still pending from the caller are
        // done before the picture is taken.
        QTest::qWait(150);
        QVERIFY(w->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
        QImage twice(w->size() * 2, QImage::Format_ARGB32);
        // Set before render(), so the window is drawn at twice the size: 800 by 600 fills 1600 by
        // 1200 pixels. Without it the window would take up just the top left quarter.
        twice.setDevicePixelRatio(2);
        w->render(&twice);
        QVERIFY(twice.save(QDir(m_folder).filePath(name + QStringLiteral("-200.png"))));
    }

private slots:
    // Qt Test runs this before room(), and a skip here skips room() too, so m_folder is never
    // empty there.
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    // Archive, settings and outcomes are written before the windows are created, so these start
    // from the finished evening.
    void room() {
        ProgramSandbox sandbox(kSaturday);
        QVERIFY(sandbox.writeArchive(kEvening));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        {
            Store store(sandbox.folder(), Store::Need::Write);
            // Positions count the records of kEvening from 1, so a booking inserted there shifts
            // the numbers here. The 12 is the lunch on V2.
            const std::pair<int, QTime> arrived[] = {{1, QTime(19, 35)}, {2, QTime(20, 5)},  {6, QTime(19, 50)},
                                                     {7, QTime(20, 10)}, {9, QTime(20, 22)}, {12, QTime(13, 5)}};
            for (const auto& [position, time] : arrived)
                Outcomes::set(store.db(), position, Archivio::readAt(sandbox.folder(), position), Outcome::Arrivata,
                              QString(), QDateTime(kSaturday, time));
        }
        // Declared after the sandbox, so it is destroyed first, while the sandbox still exists.
        WindowSetGuard windows;
        frmAvvio->show();

        // The editor of the room, a table chosen.
        {
            TfrmImpostazioni settings(frmAvvio);
            settings.show();
            auto* page = settings.findChild<PiantaPage*>();
            // The page must be the current tab, or the picture would show another section.
            settings.findChild<QTabWidget*>(QStringLiteral("tabSezioni"))->setCurrentWidget(page);
            // Table 11 taken off again, so the list shows a table to place.
            page->view()->setSelection({{RoomEdits::Item::Kind::Table, 10}});
            // The request acts on the selection made just before, so the order matters.
            emit page->view()->removeRequested();
            // Table 10 is still at place 9, since the one taken off came after it.
            page->view()->setSelection({{RoomEdits::Item::Kind::Table, 9}});
            save(&settings, QStringLiteral("pianta"));
        }

        // Fixed before Sala opens: at 20:40 the two parties of 20:15 not yet arrived are 25
        // minutes past their time, and Costa, due at 20:30, is 10.
        TfrmSala::setNow(QTime(20, 40));
        // Handed over before open(), which does not return while the dialog is up; the picture has
        // to be taken from inside this call.
        Modal::onNext([&](QDialog* shown) {
            // The cast is unchecked and holds because the next dialog shown is the one
            // TfrmSala::open() brings up; a message box coming first would break it.
            auto* sala = static_cast<TfrmSala*>(shown);
            sala->view()->setFocus();
            sala->view()->setCurrent(sala->view()->spotOf(QStringLiteral("V2")));
            save(sala, QStringLiteral("sala"));
        });
        TfrmSala::open(frmAvvio, kSaturday);
        // The fixed minute is static and would outlast this test; a null time takes it away.
        TfrmSala::setNow(QTime());
    }
};

QTEST_MAIN(Snapshots)
#include "Snapshots.moc"
