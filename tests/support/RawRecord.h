#pragma once
// Archive fixtures written by hand from the record's field table, independent of the code under test.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

namespace Raw {

constexpr int RecordSize = 1265;

// Offsets of the length bytes and capacities, copied from the documented field table.
struct Field {
    const char* name;
    int offset;
    int capacity;
};
inline constexpr Field Fields[] = {
    {"Data", 0, 10},        {"OreApp", 11, 2},      {"MinutiApp", 14, 2},   {"Ora", 17, 5},
    {"Avviso", 23, 3},      {"Tipologia", 27, 50},  {"Causale", 78, 250},   {"Dettagli", 329, 250},
    {"Contatto", 580, 50},  {"Tel", 631, 30},       {"Cel", 662, 30},       {"Email", 693, 50},
    {"Luogo", 744, 250},    {"Importo", 995, 15},   {"Note", 1011, 250},    {"Ottemperata", 1262, 2},
};

inline const Field& field(const char* name) {
    for (const Field& f : Fields)
        if (qstrcmp(f.name, name) == 0)
            return f;
    qFatal("unknown field %s", name);
}

// Puts latin-1/Windows-1252 bytes into a field: length byte, then the text.
inline void put(QByteArray& record, const char* name, const QByteArray& bytes, int lengthByte = -1) {
    const Field& f = field(name);
    record[f.offset] = char(lengthByte >= 0 ? lengthByte : bytes.size());
    for (int i = 0; i < bytes.size() && i < f.capacity; ++i)
        record[f.offset + 1 + i] = bytes[i];
}

using Values = std::initializer_list<std::pair<const char*, QByteArray>>;

// A record with the given fields; every other field empty, filler bytes 'x' so that readers that
// look past the length byte are caught.
inline QByteArray record(Values values) {
    QByteArray r(RecordSize, 'x');
    for (const Field& f : Fields)
        r[f.offset] = 0;
    for (const auto& [name, bytes] : values)
        put(r, name, bytes);
    return r;
}

// A complete card in the shape the editor writes.
inline QByteArray card(const QByteArray& data, const QByteArray& avviso, const QByteArray& flag,
                       const QByteArray& contatto = "Rossi Mario", const QByteArray& ore = "20",
                       const QByteArray& minuti = "30") {
    return record({{"Data", data},
                   {"OreApp", ore},
                   {"MinutiApp", minuti},
                   {"Ora", ore + ":" + minuti},
                   {"Avviso", avviso},
                   {"Tipologia", "Cena"},
                   {"Contatto", contatto},
                   {"Tel", "333 1234567"},
                   {"Cel", "4"},
                   {"Importo", "0,00"},
                   {"Ottemperata", flag}});
}

inline const QByteArray Si("S\xEC", 2);
inline const QByteArray No("No", 2);

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace Raw
