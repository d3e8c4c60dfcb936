// Fuzz target over the restaurant's settings as read from outside: a settings file brought from
// another computer (taken whole or refused, and what is taken writes back to the same settings),
// and the text of "Tavoli assegnati" read against configured tables and without them (every name
// found is a configured one, each once; the free tables offered seat the party and are free).
#include "service/Availability.h"
#include "service/SettingsJson.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

Settings::All restaurant() {
    Settings::All s;
    s.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
    const char* names[] = {"1", "2", "5", "8", "9", "10", "12A", "Tavolo del camino", "4-6"};
    int i = 0;
    for (const char* name : names) {
        Settings::Table t;
        t.name = QString::fromUtf8(name);
        t.room = s.tables.rooms[i % 2];
        t.seatsMin = 1 + i % 3;
        t.seatsMax = t.seatsMin + 1 + i % 4;
        ++i;
        s.tables.tables.push_back(t);
    }
    s.tables.tables[3].joinable = {QStringLiteral("9")};
    s.tables.tables[4].joinable = {QStringLiteral("8")};
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const SettingsJson::Read read = SettingsJson::read(bytes);
    check(read.ok == read.problem.isEmpty());
    if (read.ok) {
        const SettingsJson::Read again = SettingsJson::read(SettingsJson::write(read.settings));
        check(again.ok && again.settings == read.settings);
    }

    static const Settings::All configured = restaurant();
    const QString text = QString::fromUtf8(bytes);
    const QStringList named = Availability::tablesNamed(configured, text);
    QSet<QString> known;
    for (const Settings::Table& t : configured.tables.tables)
        known.insert(t.name);
    check(QSet<QString>(named.begin(), named.end()).size() == named.size());
    for (const QString& name : named)
        check(known.contains(name));
    const QStringList numbers = Availability::tablesNamed(Settings::All{}, text);
    check(QSet<QString>(numbers.begin(), numbers.end()).size() == numbers.size());

    // The first bytes as a party and an arrival, the rest of the text as another booking's tables.
    const qint64 persons = size > 0 ? data[0] % 16 : 0;
    const int arrival = size > 1 ? (data[1] * 7) % 1440 : -1;
    const Availability::Stay stay{arrival, configured.minutesFor(int(persons))};
    const std::vector<Availability::Held> held{{Availability::Stay{arrival, 90}, named}};
    for (const Availability::Offer& offer : Availability::freeTables(configured, persons, stay, held)) {
        check(offer.seats >= persons);
        for (const QString& part : offer.name.split(QLatin1Char('+')))
            check(known.contains(part) && !named.contains(part));
    }
    return 0;
}
