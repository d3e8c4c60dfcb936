#pragma once
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Reading a settings file's values, each of the type it was written as: anything else is a damaged
// file (Damaged is thrown, and the reader gives the file up whole).
namespace JsonRead {

// Thrown while reading a file that is not as written: its reason is not shown, the file is damaged.
struct Damaged {};

inline QJsonObject object(const QJsonValue& v) {
    if (!v.isObject())
        throw Damaged{};
    return v.toObject();
}
inline QJsonArray array(const QJsonValue& v) {
    if (!v.isArray())
        throw Damaged{};
    return v.toArray();
}
inline QString string(const QJsonValue& v) {
    if (!v.isString())
        throw Damaged{};
    return v.toString();
}
inline bool boolean(const QJsonValue& v) {
    if (!v.isBool())
        throw Damaged{};
    return v.toBool();
}
// A whole number from least to most.
inline qint64 whole(const QJsonValue& v, qint64 least, qint64 most) {
    if (!v.isDouble())
        throw Damaged{};
    const double d = v.toDouble();
    if (d != double(qint64(d)) || d < double(least) || d > double(most))
        throw Damaged{};
    return qint64(d);
}
// A whole number within a million either way: a count, minutes, hours.
inline int integer(const QJsonValue& v) {
    return int(whole(v, -1'000'000, 1'000'000));
}
inline QDate date(const QJsonValue& v) {
    const QDate d = QDate::fromString(string(v), Qt::ISODate);
    if (!d.isValid())
        throw Damaged{};
    return d;
}

} // namespace JsonRead
