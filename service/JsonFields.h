#pragma once
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Reading the settings file's values: each throws Damaged when the value is not as the program writes
// it, and the file is then taken as damaged, whole.
namespace JsonFields {

struct Damaged {};

QJsonObject object(const QJsonValue& v);
QJsonArray array(const QJsonValue& v);
QString string(const QJsonValue& v);
bool boolean(const QJsonValue& v);
// A whole number between -largest and largest.
qint64 integer(const QJsonValue& v, double largest);
// The same within a million, or none for null or a missing value.
std::optional<int> optionalInteger(const QJsonValue& v);
// "HH:mm" as minutes from midnight.
int minutes(const QJsonValue& v);
// yyyy-MM-dd
QDate date(const QJsonValue& v);
// A value that may be missing: none for null or undefined.
QJsonValue optional(const std::optional<int>& value);

} // namespace JsonFields
