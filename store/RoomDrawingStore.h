#pragma once
#include "service/RoomDrawing.h"
#include "store/Connection.h"

// The room drawings' section in the store, inside the caller's transaction (SettingsStore's).
namespace RoomDrawingStore {
// A row that does not read (written by hand, or damaged) reads as nothing drawn. Throws StoreError.
RoomDrawing::Drawings load(Sql::Database& db);
void write(Sql::Database& db, const RoomDrawing::Drawings& drawings);
} // namespace RoomDrawingStore
