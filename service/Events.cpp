/*
 * Ties bookings to the special evenings and counts what their guests will eat. eventOf picks the
 * evening by date, then by meal or, when the booking names no configured meal, also by the arrival
 * time through holds. kitchenTotals runs each booking's note through countChoices, which cuts it
 * into pieces and lets choiceNamed find the menu entry, then adds up course by course. check
 * refuses settings that would make this matching ambiguous, such as a choice named twice in one
 * menu or two evenings on the same date and meal. Meals and choices are compared by their
 * CustomerKey keys, not as typed.
 */
#include "service/Events.h"

#include "archive/CardReading.h"
#include "archive/Formats.h"
#include "customers/CustomerKey.h"

#include <QRegularExpression>
#include <QSet>

namespace Events {

namespace {
// Minutes in a day, 1440: a time of day runs from 0 to 1439.
constexpr int kDay = 24 * 60;

QString quoted(const QString& name) {
    return QStringLiteral("«%1»").arg(name);
}

// The key must come from CustomerKey::ofName as well, since it is compared with the meals' keys
// made that way.
bool namesMeal(const Settings::All& settings, const QByteArray& key) {
    for (const Settings::Meal& m : settings.meals)
        if (CustomerKey::ofName(QStringView(m.name)) == key)
            return true;
    return false;
}

// The choice a piece of a note names: the same words, or the first letters of one choice only.
std::optional<std::pair<int, int>> choiceNamed(const Settings::Event& event, const QString& name) {
    const QByteArray wanted = CustomerKey::forMatching(QStringView(name));
    if (wanted.isEmpty())
        return std::nullopt;
    std::optional<std::pair<int, int>> byStart;
    int starts = 0;
    for (int c = 0; c < int(event.menu.size()); ++c)
        for (int k = 0; k < int(event.menu[size_t(c)].choices.size()); ++k) {
            const QByteArray choice = CustomerKey::forMatching(QStringView(event.menu[size_t(c)].choices[k]));
            if (choice == wanted)
                return std::pair{c, k};
            // A key shorter than three bytes is too little to go by. A start is only remembered,
            // as an exact match may still follow: with "Pollo fritto" listed before "Pollo", the
            // note "pollo" still means the second.
            if (wanted.size() >= 3 && choice.startsWith(wanted)) {
                byStart = std::pair{c, k};
                ++starts;
            }
        }
    // With Carne and Carpaccio on the menu, "car" starts both, so starts is 2 and none is
    // returned: the piece is then shown to the staff instead of being guessed.
    return starts == 1 ? byStart : std::nullopt;
}
} // namespace

bool holds(const Settings::Event& event, int minutes) {
    // Without this, -60 would pass the second test below as 23:00.
    if (minutes < 0)
        return false;
    // An end not after the start lies on the next day. From 20:00 to 01:00 is 1200 to 60, so ends
    // becomes 1500; an arrival at 00:30 is 30, fails the first test, and passes the second as
    // 1470. The end itself is outside.
    const int ends = event.ends <= event.starts ? event.ends + kDay : event.ends;
    return (event.starts <= minutes && minutes < ends) || (event.starts <= minutes + kDay && minutes + kDay < ends);
}

// The pointer leads into settings.events, so it holds only while settings lives and its events are
// not changed.
const Settings::Event* eventOf(const Settings::All& settings, QDate date, QByteArrayView storedMeal, int minutes) {
    if (!date.isValid())
        return nullptr;
    const QByteArray meal = CustomerKey::ofName(storedMeal);
    const bool namedMeal = !meal.isEmpty() && namesMeal(settings, meal);
    for (const Settings::Event& e : settings.events) {
        if (e.date != date)
            continue;
        if (!meal.isEmpty() && CustomerKey::ofName(QStringView(e.meal)) == meal)
            return &e;
        // A configured meal rules the hours out: a lunch booking does not join a dinner event
        // because its time happens to fit. For other bookings, the first event in the list that
        // fits by meal or by hours is taken.
        if (!namedMeal && holds(e, minutes))
            return &e;
    }
    return nullptr;
}

const Settings::Event* eventOf(const Settings::All& settings, const TScheda& card) {
    if (settings.events.empty())
        return nullptr; // most evenings: nothing to read
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    return date ? eventOf(settings, *date, card.raw(Campo::Tipologia), ArrivalOf(card)) : nullptr;
}

Counted countChoices(const Settings::Event& event, QStringView note) {
    Counted counted;
    // Every course gets its row of zeros even for an empty note, so kitchenTotals can index the
    // result just like its own sums.
    counted.perCourse.resize(event.menu.size());
    for (size_t c = 0; c < event.menu.size(); ++c)
        counted.perCourse[c].assign(size_t(event.menu[c].choices.size()), 0);
    // An " e " parts the note only before a digit: "3 carne e 1 pesce" gives two pieces, while a
    // choice called "riso e piselli" stays whole.
    static const QRegularExpression parts(QStringLiteral("[,;\\n]|\\s+e\\s+(?=\\d)"));
    // The x counts as a sign only with a blank after it: "2 x carne" gives 2 and "carne", but "2
    // xeres" keeps its x. Four digits at most keep toInt within range.
    static const QRegularExpression before(QStringLiteral("^(\\d{1,4})\\s*(?:[x×]\\s+)?(.+)$"));
    // The name is matched as short as possible, so in "pesce x 2" the x goes with the number and
    // not with the name.
    static const QRegularExpression after(QStringLiteral("^(.+?)\\s+(?:[x×]\\s*)?(\\d{1,4})$"));
    for (const QString& raw : note.toString().split(parts, Qt::SkipEmptyParts)) {
        const QString piece = raw.simplified();
        if (piece.isEmpty())
            continue;
        int count = 1;
        QString name = piece;
        if (const auto m = before.match(piece); m.hasMatch()) {
            count = m.captured(1).toInt();
            name = m.captured(2);
        } else if (const auto m2 = after.match(piece); m2.hasMatch()) {
            count = m2.captured(2).toInt();
            name = m2.captured(1);
        }
        // Adding, not setting, lets "2 carne, 1 carne" come to 3.
        if (const auto choice = choiceNamed(event, name.trimmed()))
            counted.perCourse[size_t(choice->first)][size_t(choice->second)] += count;
        else
            counted.unknown << piece;
    }
    return counted;
}

KitchenTotals kitchenTotals(const Settings::Event& event, const std::vector<Booking>& bookings) {
    KitchenTotals totals;
    std::vector<std::vector<qint64>> sums(event.menu.size());
    for (size_t c = 0; c < event.menu.size(); ++c)
        sums[c].assign(size_t(event.menu[c].choices.size()), 0);
    std::vector<qint64> unstated(event.menu.size(), 0);
    for (const auto& [persons, note] : bookings) {
        totals.covers += persons;
        const Counted counted = countChoices(event, note);
        totals.unknown << counted.unknown;
        for (size_t c = 0; c < event.menu.size(); ++c) {
            // A course with one choice needs nothing noted: everybody has it.
            if (sums[c].size() == 1) {
                // What the note says of this course is left out: adding it to the persons would
                // count those covers twice.
                sums[c][0] += persons;
                continue;
            }
            qint64 noted = 0;
            for (size_t k = 0; k < sums[c].size(); ++k) {
                sums[c][k] += counted.perCourse[c][k];
                noted += counted.perCourse[c][k];
            }
            // Four persons with "2 carne, 1 pesce" leave 1 unstated. A booking with more choices
            // than persons adds nothing, rather than a negative number that would hide another
            // booking's gap. A course without choices leaves all its persons unstated.
            if (noted < persons)
                unstated[c] += persons - noted;
        }
    }
    for (size_t c = 0; c < event.menu.size(); ++c) {
        CourseTotals course;
        course.course = event.menu[c].name;
        for (size_t k = 0; k < sums[c].size(); ++k)
            course.choices.emplace_back(event.menu[c].choices[qsizetype(k)], int(sums[c][k]));
        course.unstated = unstated[c];
        totals.courses.push_back(std::move(course));
    }
    return totals;
}

std::optional<Settings::Problem> check(const std::vector<Settings::Event>& events) {
    using Settings::Problem;
    using Settings::Section;
    const auto problem = [](int row, const char* field, const QString& message) {
        return Problem{Section::Events, row, QString::fromLatin1(field), message};
    };
    // The row reported is the place in the list from 0; the message for a nameless event shows it
    // from 1.
    for (int i = 0; i < int(events.size()); ++i) {
        const Settings::Event& e = events[size_t(i)];
        const QString name = quoted(e.name.simplified());
        if (e.name.trimmed().isEmpty())
            return problem(i, "name",
                           QStringLiteral("La serata della riga %1 non ha nome: scrivete come la chiamate (per esempio "
                                          "San Valentino).")
                               .arg(i + 1));
        if (!e.date.isValid())
            return problem(
                i, "date",
                QStringLiteral("La serata %1 non ha una data valida: indicate il giorno della serata.").arg(name));
        if (e.meal.trimmed().isEmpty())
            return problem(i, "meal",
                           QStringLiteral("La serata %1 non ha il pasto: indicate a quale pasto appartiene (per "
                                          "esempio Cena).")
                               .arg(name));
        // An end earlier than the start passes, since holds reads it as past midnight.
        if (e.starts < 0 || e.starts >= kDay || e.ends < 0 || e.ends >= kDay)
            return problem(i, "starts",
                           QStringLiteral("Gli orari della serata %1 non sono validi: indicate ore e minuti tra 00:00 "
                                          "e 23:59.")
                               .arg(name));
        // holds would take equal times as a full day, from 20:00 to 20:00 of the next.
        if (e.starts == e.ends)
            return problem(i, "ends",
                           QStringLiteral("La serata %1 inizia e finisce alle %2: indicate un orario di fine diverso "
                                          "da quello di inizio.")
                               .arg(name, Settings::timeText(e.starts)));
        if (e.coversLimit && *e.coversLimit < 1)
            return problem(i, "coversLimit",
                           QStringLiteral("Il limite di coperti della serata %1 deve essere almeno 1: lasciatelo vuoto "
                                          "per non avere limiti.")
                               .arg(name));
        if (e.priceCents < 0)
            return problem(i, "priceCents",
                           QStringLiteral("Il prezzo a persona della serata %1 non può essere negativo: indicate il "
                                          "prezzo in euro o lasciatelo a 0.")
                               .arg(name));
        // One set for the whole menu, not one for each course: a note does not say the course, and
        // choiceNamed would give both to the first.
        QSet<QByteArray> choices;
        for (const Settings::Course& course : e.menu) {
            if (course.name.trimmed().isEmpty())
                return problem(
                    i, "menu",
                    QStringLiteral("Una portata del menu della serata %1 non ha nome: scrivete il nome della "
                                   "portata (per esempio Secondo) o toglietela.")
                        .arg(name));
            for (const QString& choice : course.choices) {
                const QString shown = choice.simplified();
                if (shown.isEmpty())
                    return problem(i, "menu",
                                   QStringLiteral("Una scelta della portata %1 della serata %2 non ha nome: scrivetelo "
                                                  "o toglietela.")
                                       .arg(quoted(course.name.simplified()), name));
                static const QRegularExpression counting(QStringLiteral("[,;\\d]"));
                // countChoices cuts notes at commas and semicolons and reads digits as numbers, so
                // such a name would be torn apart.
                if (shown.contains(counting))
                    return problem(i, "menu",
                                   QStringLiteral("La scelta %1 della serata %2 contiene virgole, punti e virgola o "
                                                  "cifre: servono a contare le scelte di ogni prenotazione (per "
                                                  "esempio 3 carne, 1 pesce), scrivete il nome con sole lettere.")
                                       .arg(quoted(shown), name));
                // The same key choiceNamed compares, so two spellings it cannot tell apart count
                // as one name.
                const QByteArray key = CustomerKey::forMatching(QStringView(shown));
                if (choices.contains(key))
                    return problem(
                        i, "menu",
                        QStringLiteral("La scelta %1 compare due volte nel menu della serata %2: date a ogni "
                                       "scelta un nome diverso.")
                            .arg(quoted(shown), name));
                choices.insert(key);
            }
        }
        // Looking only at earlier rows meets each pair once and reports the later event. eventOf
        // stops at the first match, so the second would lose its bookings to it.
        for (int j = 0; j < i; ++j) {
            const Settings::Event& other = events[size_t(j)];
            if (other.date == e.date &&
                CustomerKey::ofName(QStringView(other.meal)) == CustomerKey::ofName(QStringView(e.meal)))
                return problem(i, "date",
                               QStringLiteral("Le serate %1 e %2 sono lo stesso giorno allo stesso pasto: una "
                                              "prenotazione può appartenere a una serata sola.")
                                   .arg(quoted(other.name.simplified()), name));
        }
    }
    return std::nullopt;
}

} // namespace Events
