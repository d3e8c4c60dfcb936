#pragma once
#include "service/RoomDrawing.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The room drawings as JSON: the "pianta" part of the settings file, and the store's copy of the
// section. Reading takes what was written or nothing: wrong kinds of value, numbers that are not
// whole or lie far outside any room, more rooms, tables or shapes than the limits, texts longer
// than a name, or a version this program does not know. Whether the drawing keeps the rules is
// RoomEdits::check's to say.
namespace RoomDrawingJson {

inline constexpr int Version = 1;
inline constexpr qint64 kLargest = 8 * 1024 * 1024; // far beyond the limits' worth of drawing

QJsonObject toJson(const RoomDrawing::Drawings& drawings);
std::optional<RoomDrawing::Drawings> fromJson(const QJsonValue& value);

QByteArray write(const RoomDrawing::Drawings& drawings); // compact
std::optional<RoomDrawing::Drawings> read(const QByteArray& bytes);

} // namespace RoomDrawingJson
