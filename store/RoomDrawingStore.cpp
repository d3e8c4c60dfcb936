/*
 * Keeps the room drawings as one JSON text in a single row, which load parses and write replaces
 * whole.
 */
#include "store/RoomDrawingStore.h"

#include "service/RoomDrawingJson.h"
#include "store/Sqlite.h"

namespace RoomDrawingStore {

RoomDrawing::Drawings load(Sql::Database& db) {
    Sql::Statement s = db.prepare("SELECT drawing FROM room_drawings WHERE id = 1");
    if (!s.step())
        return {};
    return RoomDrawingJson::read(s.text(0).toUtf8()).value_or(RoomDrawing::Drawings{});
}

void write(Sql::Database& db, const RoomDrawing::Drawings& drawings) {
    // The fixed id 1 makes a second saving replace the first row instead of adding another.
    db.prepare("INSERT OR REPLACE INTO room_drawings (id, drawing) VALUES (1, ?1)")
        .bind(1, QString::fromUtf8(RoomDrawingJson::write(drawings)))
        .run();
}

} // namespace RoomDrawingStore
