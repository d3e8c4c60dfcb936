/*
 * Each reader checks the JSON type before converting, because Qt's own toString or toBool would
 * return a default for a wrong type. A missing key arrives as undefined and throws Damaged too,
 * except in optionalInteger.
 */
#include "service/JsonFields.h"

#include <QTime>

namespace JsonFields {

QJsonObject object(const QJsonValue& v) {
    if (!v.isObject())
        throw Damaged{};
    return v.toObject();
}

QJsonArray array(const QJsonValue& v) {
    if (!v.isArray())
        throw Damaged{};
    return v.toArray();
}

QString string(const QJsonValue& v) {
    if (!v.isString())
        throw Damaged{};
    return v.toString();
}

bool boolean(const QJsonValue& v) {
    if (!v.isBool())
        throw Damaged{};
    return v.toBool();
}

qint64 integer(const QJsonValue& v, double largest) {
    if (!v.isDouble())
        throw Damaged{};
    const double d = v.toDouble();
    // JSON numbers are doubles: 2.5 comes back from the cast as 2, differs, and is refused.
    if (d != double(qint64(d)) || d < -largest || d > largest)
        throw Damaged{};
    return qint64(d);
}

std::optional<int> optionalInteger(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return int(integer(v, 1e6));
}

int minutes(const QJsonValue& v) {
    const QTime t = QTime::fromString(string(v), QStringLiteral("HH:mm"));
    if (!t.isValid())
        throw Damaged{};
    // "20:30" gives 20 * 60 + 30 = 1230.
    return t.hour() * 60 + t.minute();
}

QDate date(const QJsonValue& v) {
    const QDate d = QDate::fromString(string(v), Qt::ISODate);
    if (!d.isValid())
        throw Damaged{};
    return d;
}

// Writes null for none, which optionalInteger reads back as none.
QJsonValue optional(const std::optional<int>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace JsonFields
