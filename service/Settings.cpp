/*
 * Holds the rules each section of the settings must pass, the values used when nothing is saved,
 * and the lookups that read a stay's length or a closure from them. The section checks stop at the
 * first broken rule and return it as a Problem with the row and field to correct; check(All) runs
 * them in the order of Section and passes drawings, tags and events to their own modules. The
 * lookups and the overlap test lean on what the checks establish: bands in ascending order and
 * meal times within one day. Nothing here keeps state between calls.
 */
#include "service/Settings.h"

#include "messages/Reminder.h"
#include "service/RoomEdits.h"
#include "service/Events.h"
#include "service/Tags.h"

#include <QSet>

namespace Settings {

namespace {
QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name);
}

// Day first, for sentences the user reads; the file format writes its dates in ISO form instead.
// An invalid date would give an empty text, so the closures check tests validity before it calls
// this.
QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The first name found twice (compared without regard to case and outer spaces), with the index
// of its second use.
std::optional<std::pair<QString, int>> repeated(const QStringList& names) {
    // Holds the folded keys of the names already passed, so one pass finds the second use: for
    // "Sala", "Bar", " sala " it returns "sala" with index 2. Two blank names would count as a
    // repeat too, which is why the callers refuse blank names first.
    QSet<QString> seen;
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names[i].trimmed().toCaseFolded();
        if (seen.contains(key))
            return std::make_pair(names[i].trimmed(), i);
        seen.insert(key);
    }
    return std::nullopt;
}

// A meal's hours as a span of minutes; an end at or before the start is on the next day.
std::pair<int, int> span(const Meal& meal) {
    // Dinner from 19:00 to 02:00 is 1140 to 120, so its end becomes 120 + 1440 = 1560. Equal times
    // would become a whole day, but the meals check refuses those before any span is compared.
    const int end = meal.ends <= meal.starts ? meal.ends + 24 * 60 : meal.ends;
    return {meal.starts, end};
}

// Spans are half open: a meal that ends at 15:00 and one that starts at 15:00 do not overlap.
bool overlaps(const Meal& a, const Meal& b) {
    const auto [as, ae] = span(a);
    const auto [bs, be] = span(b);
    // Meals recur daily, so b is also tried a day earlier and a day later. With a from 19:00 to
    // 02:00 (1140 to 1560) and b from 01:00 to 03:00 (60 to 180), the unshifted spans are apart,
    // but b a day later is 1500 to 1620 and meets a. One day each way is enough while starts and
    // ends lie below 1440, since no span then reaches 2880.
    for (int shift : {-24 * 60, 0, 24 * 60})
        if (as < be + shift && bs + shift < ae)
            return true;
    return false;
}
} // namespace

QString sectionTitle(Section section) {
    // Without a default label a compiler can warn when a new Section has no title; the empty
    // return below serves only values outside the enumeration.
    switch (section) {
    case Section::Restaurant:
        return QStringLiteral("Il ristorante");
    case Section::Tables:
        return QStringLiteral("Sale e tavoli");
    case Section::Meals:
        return QStringLiteral("Pasti e orari");
    case Section::Closures:
        return QStringLiteral("Chiusure");
    case Section::Durations:
        return QStringLiteral("Durata");
    case Section::Deposits:
        return QStringLiteral("Caparre");
    case Section::Drawings:
        return QStringLiteral("Pianta");
    case Section::Tags:
        return QStringLiteral("Etichette");
    case Section::Events:
        return QStringLiteral("Serate");
    case Section::Messages:
        return QStringLiteral("Messaggi e lingue");
    case Section::Telephone:
        return QStringLiteral("Telefono");
    }
    return {};
}

// Pads both parts to two digits, so 450 gives "07:30". Hours are not wrapped at midnight: 1500
// would give "25:00", so callers pass the stored clock time and not the end that span() works out.
QString timeText(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int All::minutesFor(int persons) const {
    // The first band is the starting answer, so a party smaller than its fromPersons still gets a
    // length; 90 minutes stands in when there are no bands at all.
    int minutes = durations.empty() ? 90 : durations.front().minutes;
    // The last band that the party reaches wins, which is right only while the bands ascend, as
    // check() requires. With the default bands, 4 persons reach 1 and 3 but not 5, so the table is
    // held 120 minutes.
    for (const Duration& d : durations)
        if (persons >= d.fromPersons)
            minutes = d.minutes;
    return minutes;
}

// Both end days belong to the closure. Closures may overlap, since check() does not refuse it, and
// then the first in the list is returned. The pointer refers into closures, so it must not be kept
// after that list changes or the All is gone.
const Closure* All::closureOn(QDate date) const {
    for (const Closure& c : closures)
        if (c.first <= date && date <= c.last)
            return &c;
    return nullptr;
}

std::vector<Meal> defaultMeals() {
    // Leaves days and arrivalsPer15 at their defaults, so each of these meals is open all week
    // with no limit on covers or arrivals.
    const auto meal = [](const char* name, int starts, int ends) {
        Meal m;
        m.name = QString::fromUtf8(name);
        m.starts = starts;
        m.ends = ends;
        return m;
    };
    return {meal("Colazione", 7 * 60, 10 * 60 + 30), meal("Pranzo", 12 * 60, 15 * 60),
            meal("Cena", 19 * 60, 23 * 60 + 30)};
}

std::vector<Duration> defaultDurations() {
    // Parties of 1 or 2 hold a table 90 minutes, 3 or 4 for 120, 5 or 6 for 150, and 7 or more for
    // 180. The list must keep starting at 1 and ascending, or the defaults would fail their own
    // check.
    return {{1, 90}, {3, 120}, {5, 150}, {7, 180}};
}

All defaults() {
    // Tables and closures stay empty, while the reminder, the tags and the telephone take the
    // defaults declared with their members.
    All all;
    all.meals = defaultMeals();
    all.durations = defaultDurations();
    return all;
}

// Works on its own copy of the settings, so the caller's values stay as loaded and can still fill
// a form.
All inForce(All loaded, const Saved& saved) {
    // The section's number is the index, so the order of the Section enumerators and the layout of
    // Saved have to stay in step.
    const auto isSaved = [&](Section section) { return saved[size_t(section)]; };
    if (!isSaved(Section::Tables))
        loaded.tables = {};
    // Emptied rather than set to defaultMeals(): suggested hours that nobody saved must not turn a
    // booking away.
    if (!isSaved(Section::Meals))
        loaded.meals.clear();
    if (!isSaved(Section::Closures))
        loaded.closures.clear();
    // The one list that falls back to its defaults instead of to nothing, because a stay needs a
    // length even before the owner chooses one.
    if (!isSaved(Section::Durations))
        loaded.durations = defaultDurations();
    if (!isSaved(Section::Deposits))
        loaded.deposits = {};
    if (!isSaved(Section::Drawings))
        loaded.drawings = {};
    if (!isSaved(Section::Events))
        loaded.events.clear();
    return loaded;
}

QString defaultReminder() {
    return Reminder::defaultText();
}

// Every detail is free text and may stay blank; the reminder must read as a message.
std::optional<Problem> check(const Restaurant& restaurant) {
    // The name and telephone go along with the text because the reminder is judged together with
    // the values for its placeholders. An empty answer means there is no problem.
    const QString problem = Reminder::problem(restaurant.reminder, restaurant.name, restaurant.telephone);
    if (!problem.isEmpty())
        return Problem{Section::Restaurant, -1, QStringLiteral("reminder"), problem};
    return std::nullopt;
}

// Rooms come first, because each table's room is then looked up among them. For a Problem whose
// field is "rooms" the row counts rooms; for the other fields it counts tables.
std::optional<Problem> check(const Tables& t) {
    for (int i = 0; i < t.rooms.size(); ++i)
        if (t.rooms[i].trimmed().isEmpty())
            return Problem{Section::Tables, i, QStringLiteral("rooms"),
                           QStringLiteral("Una sala non ha nome: scrivete il nome della sala o toglietela.")};
    if (auto twice = repeated(t.rooms))
        return Problem{Section::Tables, twice->second, QStringLiteral("rooms"),
                       QStringLiteral("Il nome %1 è usato per due sale: date a ogni sala un nome diverso.")
                           .arg(quoted(twice->first))};
    // All the names are gathered before the loop, so a table may be joinable with one that comes
    // later in the list.
    QStringList names;
    for (const Table& table : t.tables)
        names << table.name;
    for (int i = 0; i < int(t.tables.size()); ++i) {
        const Table& table = t.tables[size_t(i)];
        const QString name = quoted(table.name.trimmed());
        if (table.name.trimmed().isEmpty())
            return Problem{Section::Tables, i, QStringLiteral("name"),
                           QStringLiteral("Il tavolo della riga %1 non ha nome: scrivete il nome che usa il "
                                          "personale (per esempio 5, 12A o Tavolo del camino).")
                               .arg(i + 1)};
        if (table.seatsMin < 1)
            return Problem{Section::Tables, i, QStringLiteral("seatsMin"),
                           QStringLiteral("Il tavolo %1 ha un minimo di %2 posti: indicate almeno 1 posto.")
                               .arg(name)
                               .arg(table.seatsMin)};
        if (table.seatsMax < 1)
            return Problem{Section::Tables, i, QStringLiteral("seatsMax"),
                           QStringLiteral("Il tavolo %1 ha un massimo di %2 posti: indicate almeno 1 posto.")
                               .arg(name)
                               .arg(table.seatsMax)};
        // Both numbers are known to be at least 1 here, so this message concerns only their order.
        // Equal values are allowed: a table with minimum 4 and maximum 4 takes exactly four.
        if (table.seatsMin > table.seatsMax)
            return Problem{Section::Tables, i, QStringLiteral("seatsMin"),
                           QStringLiteral("Il tavolo %1 ha un minimo di %2 posti e un massimo di %3: il minimo non "
                                          "può superare il massimo.")
                               .arg(name)
                               .arg(table.seatsMin)
                               .arg(table.seatsMax)};
        // An empty room is allowed and means the table stands in none. Otherwise the name must
        // match a listed room exactly, case and spaces included, unlike the comparison for
        // duplicate names.
        if (!table.room.isEmpty() && !t.rooms.contains(table.room))
            return Problem{Section::Tables, i, QStringLiteral("room"),
                           QStringLiteral("Il tavolo %1 è nella sala %2, che non è tra le sale: aggiungete la sala "
                                          "o scegliete un'altra sala.")
                               .arg(name, quoted(table.room))};
        // Only the existence of the other table is checked, not that it lists this one in return.
        for (const QString& other : table.joinable) {
            // Tested before the search below, where the table's own name is in names and would
            // pass as known.
            if (other.trimmed().compare(table.name.trimmed(), Qt::CaseInsensitive) == 0)
                return Problem{Section::Tables, i, QStringLiteral("joinable"),
                               QStringLiteral("Il tavolo %1 non può essere unito a sé stesso: toglietelo dai suoi "
                                              "tavoli unibili.")
                                   .arg(name)};
            bool known = false;
            for (const QString& n : names)
                known = known || n.trimmed().compare(other.trimmed(), Qt::CaseInsensitive) == 0;
            if (!known)
                return Problem{Section::Tables, i, QStringLiteral("joinable"),
                               QStringLiteral("Il tavolo %1 è unibile al tavolo %2, che non è nell'elenco: aggiungete "
                                              "il tavolo %2 o toglietelo dai tavoli unibili.")
                                   .arg(name, quoted(other.trimmed()))};
        }
    }
    // Comes after the loop so that blank names are already reported as missing, not as duplicates.
    // The row is that of the second table with the name.
    if (auto twice = repeated(names))
        return Problem{Section::Tables, twice->second, QStringLiteral("name"),
                       QStringLiteral("Il nome %1 è usato per due tavoli: date a ogni tavolo un nome diverso.")
                           .arg(quoted(twice->first))};
    return std::nullopt;
}

// Each meal is checked alone first, then the names against each other, then the hours, because the
// overlap test needs times already known to be in range.
std::optional<Problem> check(const std::vector<Meal>& meals) {
    QStringList names;
    for (int i = 0; i < int(meals.size()); ++i) {
        const Meal& meal = meals[size_t(i)];
        names << meal.name;
        if (meal.name.trimmed().isEmpty())
            return Problem{Section::Meals, i, QStringLiteral("name"),
                           QStringLiteral("Il pasto della riga %1 non ha nome: scrivete il nome del pasto (per "
                                          "esempio Pranzo).")
                               .arg(i + 1)};
        // Midnight as an end is 0, not 1440: a dinner from 19:00 to 00:00 passes here and span()
        // carries its end to the next day. A bad end is reported under "starts" as well, since one
        // message covers both times.
        if (meal.starts < 0 || meal.starts >= 24 * 60 || meal.ends < 0 || meal.ends >= 24 * 60)
            return Problem{Section::Meals, i, QStringLiteral("starts"),
                           QStringLiteral("Gli orari di %1 non sono validi: indicate ore e minuti tra 00:00 e 23:59.")
                               .arg(meal.name.trimmed())};
        // Refused because span() would read equal times as a meal of 24 hours.
        if (meal.starts == meal.ends)
            return Problem{Section::Meals, i, QStringLiteral("ends"),
                           QStringLiteral("%1 inizia e finisce alle %2: indicate un orario di fine diverso da quello "
                                          "di inizio.")
                               .arg(meal.name.trimmed(), timeText(meal.starts))};
        // No limit is an empty value and a day without service is open = false, so a limit of 0
        // has no meaning of its own and is refused.
        for (const MealDay& day : meal.days)
            if (day.coversLimit && *day.coversLimit < 1)
                return Problem{Section::Meals, i, QStringLiteral("coversLimit"),
                               QStringLiteral("Il limite di coperti di %1 deve essere almeno 1: lasciatelo vuoto per "
                                              "non avere limiti.")
                                   .arg(meal.name.trimmed())};
        if (meal.arrivalsPer15 && *meal.arrivalsPer15 < 1)
            return Problem{Section::Meals, i, QStringLiteral("arrivalsPer15"),
                           QStringLiteral("Il limite di arrivi ogni 15 minuti di %1 deve essere almeno 1: lasciatelo "
                                          "vuoto per non avere limiti.")
                               .arg(meal.name.trimmed())};
    }
    if (auto twice = repeated(names))
        return Problem{Section::Meals, twice->second, QStringLiteral("name"),
                       QStringLiteral("Il nome %1 è usato per due pasti: date a ogni pasto un nome diverso.")
                           .arg(quoted(twice->first))};
    // Each pair is compared once, and the row reported is the later meal of the two. The hours are
    // compared whatever days the meals are open, so two meals on different weekdays may not share
    // hours either.
    for (int i = 0; i < int(meals.size()); ++i)
        for (int j = 0; j < i; ++j)
            if (overlaps(meals[size_t(i)], meals[size_t(j)])) {
                const Meal& a = meals[size_t(j)];
                const Meal& b = meals[size_t(i)];
                return Problem{Section::Meals, i, QStringLiteral("starts"),
                               QStringLiteral("Gli orari di %1 (%2–%3) e di %4 (%5–%6) si sovrappongono: fate finire "
                                              "un pasto prima che cominci l'altro.")
                                   .arg(a.name.trimmed(), timeText(a.starts), timeText(a.ends), b.name.trimmed(),
                                        timeText(b.starts), timeText(b.ends))};
            }
    return std::nullopt;
}

std::optional<Problem> check(const std::vector<Closure>& closures) {
    for (int i = 0; i < int(closures.size()); ++i) {
        const Closure& c = closures[size_t(i)];
        if (!c.first.isValid() || !c.last.isValid())
            return Problem{Section::Closures, i, QStringLiteral("first"),
                           QStringLiteral("La chiusura della riga %1 non ha date valide: indicate il primo e l'ultimo "
                                          "giorno di chiusura.")
                               .arg(i + 1)};
        // Equal dates pass: they make a closure of a single day.
        if (c.last < c.first)
            return Problem{Section::Closures, i, QStringLiteral("last"),
                           QStringLiteral("La chiusura dal %1 al %2 finisce prima di cominciare: indicate un ultimo "
                                          "giorno uguale o successivo al primo.")
                               .arg(dateText(c.first), dateText(c.last))};
    }
    return std::nullopt;
}

std::optional<Problem> check(const std::vector<Duration>& durations) {
    if (durations.empty())
        return Problem{Section::Durations, -1, QStringLiteral("fromPersons"),
                       QStringLiteral("Indicate almeno una durata, a partire da 1 persona.")};
    // Together with the strictly rising order tested below, this gives every party of one or more
    // exactly one band, as minutesFor() expects.
    if (durations.front().fromPersons != 1)
        return Problem{Section::Durations, 0, QStringLiteral("fromPersons"),
                       QStringLiteral("La prima durata deve valere da 1 persona: cambiate %1 in 1.")
                           .arg(durations.front().fromPersons)};
    for (int i = 0; i < int(durations.size()); ++i) {
        const Duration& d = durations[size_t(i)];
        // Equal starts are refused too, since the earlier of two such bands could never apply. The
        // first row has no predecessor and is skipped.
        if (i > 0 && d.fromPersons <= durations[size_t(i - 1)].fromPersons)
            return Problem{Section::Durations, i, QStringLiteral("fromPersons"),
                           QStringLiteral("Le durate vanno in ordine di persone, ognuna da un numero diverso: la riga "
                                          "%1 parte da %2 persone, indicate più di %3.")
                               .arg(i + 1)
                               .arg(d.fromPersons)
                               .arg(durations[size_t(i - 1)].fromPersons)};
        if (d.minutes < 15 || d.minutes > 24 * 60)
            return Problem{Section::Durations, i, QStringLiteral("minutes"),
                           QStringLiteral("La durata della riga %1 è di %2 minuti: indicate tra 15 e 1440 minuti.")
                               .arg(i + 1)
                               .arg(d.minutes)};
    }
    return std::nullopt;
}

// The monitor needs a router to reach; the calls are kept at least a day and at most a year.
std::optional<Problem> check(const Telephone& t) {
    // The spaces around the address are ignored for the check only; the stored host is not changed
    // here.
    const QString host = t.host.trimmed();
    if (t.monitorOn && host.isEmpty())
        return Problem{Section::Telephone, -1, QStringLiteral("host"),
                       QStringLiteral("Indicate l'indirizzo del router (per esempio 192.168.1.1) o spegnete il "
                                      "collegamento al telefono.")};
    // Applies even while the monitor is off, so a malformed address cannot be saved for later. The
    // message quotes at most 60 characters, to stay readable.
    if (host.contains(QLatin1Char(' ')) || host.size() > 253)
        return Problem{Section::Telephone, -1, QStringLiteral("host"),
                       QStringLiteral("L'indirizzo del router \"%1\" non è valido: scrivete un indirizzo come "
                                      "192.168.1.1 o un nome senza spazi.")
                           .arg(host.left(60))};
    if (t.port < 1 || t.port > 65535)
        return Problem{Section::Telephone, -1, QStringLiteral("port"),
                       QStringLiteral("La porta %1 non esiste: indicate un numero tra 1 e 65535 (di solito 1012).")
                           .arg(t.port)};
    if (t.keepDays < 1 || t.keepDays > 365)
        return Problem{Section::Telephone, -1, QStringLiteral("keepDays"),
                       QStringLiteral("Le chiamate si tengono da 1 a 365 giorni: cambiate %1.").arg(t.keepDays)};
    return std::nullopt;
}

// The section of the first problem decides where the user is sent, so the order matters when
// several sections are wrong. Messages are given the whole settings because their texts are
// checked with the restaurant's name and telephone.
std::optional<Problem> check(const All& all) {
    if (auto p = check(all.restaurant))
        return p;
    if (auto p = check(all.tables))
        return p;
    if (auto p = check(all.meals))
        return p;
    if (auto p = check(all.closures))
        return p;
    if (auto p = check(all.durations))
        return p;
    if (auto p = check(all.deposits))
        return p;
    if (auto p = RoomEdits::check(all.drawings))
        return p;
    if (auto p = Tags::check(all.tags))
        return p;
    if (auto p = Events::check(all.events))
        return p;
    if (auto p = checkMessages(all))
        return p;
    return check(all.telephone);
}

} // namespace Settings
