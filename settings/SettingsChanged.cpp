// The question when a section was saved on another computer after this window read it.
#include "settings/SettingsChanged.h"

#include "editor/RowQuestion.h"

#include <QList>
#include <QPair>

namespace SettingsChanged {

namespace {
using Settings::Section;
using Rows = QList<QPair<QString, QString>>; // what, its value as one line

// No value means no limit; a limit of 0 is shown as "0".
QString limit(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("nessun limite");
}

QString day(QDate date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Indexed like Meal::days, so 0 is Monday.
const char* const kWeekdays[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};

// The section as rows named the way the window shows them; a row missing on one side is "(vuoto)".
Rows rowsOf(Section section, const Settings::All& s) {
    // The first of each pair is the key by which differences() matches the two sides, the second
    // what it compares. Whatever stands in the first is the row's identity: a table renamed, or a
    // closure with another first day, appears as one row gone and one new, not as a row changed.
    Rows rows;
    switch (section) {
    case Section::Restaurant:
        rows << qMakePair(QStringLiteral("Nome del ristorante"), s.restaurant.name)
             << qMakePair(QStringLiteral("Indirizzo"), s.restaurant.address)
             << qMakePair(QStringLiteral("Telefono"), s.restaurant.telephone)
             << qMakePair(QStringLiteral("E-mail"), s.restaurant.email)
             << qMakePair(QStringLiteral("Sito web"), s.restaurant.website)
             << qMakePair(QStringLiteral("Testo del promemoria"), s.restaurant.reminder);
        break;
    case Section::Tables:
        rows << qMakePair(QStringLiteral("Sale"), s.tables.rooms.join(QStringLiteral(", ")));
        // Room, joinable tables and "non in uso" are added just when they say something, so a
        // plain table reads "2-4 posti".
        for (const Settings::Table& t : s.tables.tables) {
            QStringList parts{QStringLiteral("%1-%2 posti").arg(t.seatsMin).arg(t.seatsMax)};
            if (!t.room.isEmpty())
                parts << t.room;
            if (!t.joinable.isEmpty())
                parts << QStringLiteral("unibile con %1").arg(t.joinable.join(QStringLiteral(", ")));
            if (!t.inUse)
                parts << QStringLiteral("non in uso");
            rows << qMakePair(QStringLiteral("Tavolo %1").arg(t.name), parts.join(QStringLiteral(", ")));
        }
        break;
    case Section::Meals:
        for (const Settings::Meal& m : s.meals) {
            QStringList parts{Settings::timeText(m.starts) + QString::fromUtf8("–") + Settings::timeText(m.ends)};
            QStringList days;
            // Lists the days the meal is served, each followed by its covers limit if it has one:
            // open on Monday with 40 covers and on Tuesday without a limit gives "Lun 40 Mar". A
            // meal with no open day says "mai servito" instead of leaving a hole in the line.
            for (int d = 0; d < 7; ++d) {
                const Settings::MealDay& md = m.days[size_t(d)];
                if (md.open)
                    days << (md.coversLimit
                                 ? QStringLiteral("%1 %2").arg(QLatin1String(kWeekdays[d])).arg(*md.coversLimit)
                                 : QLatin1String(kWeekdays[d]));
            }
            parts << (days.isEmpty() ? QStringLiteral("mai servito") : days.join(QLatin1Char(' ')));
            parts << QStringLiteral("arrivi ogni 15 min: %1").arg(limit(m.arrivalsPer15));
            rows << qMakePair(QStringLiteral("Pasto %1").arg(m.name), parts.join(QStringLiteral(", ")));
        }
        break;
    case Section::Closures:
        // The first day is in the name and the rest in the value, for example "Chiusura dal
        // 24/12/2026" with "al 26/12/2026, Natale". Both values go into one arg() call, so a "%1"
        // typed in the note is not taken for a placeholder.
        for (const Settings::Closure& c : s.closures)
            rows << qMakePair(QStringLiteral("Chiusura dal %1").arg(day(c.first)),
                              QStringLiteral("al %1%2").arg(
                                  day(c.last), c.note.isEmpty() ? QString() : QStringLiteral(", ") + c.note));
        break;
    case Section::Durations:
        // Keyed by the number of persons, so other minutes for the same group size appear as a
        // change to one row.
        for (const Settings::Duration& d : s.durations)
            rows << qMakePair(QStringLiteral("Da %1 persone").arg(d.fromPersons),
                              QStringLiteral("%1 minuti").arg(d.minutes));
        break;
    case Section::Telephone:
        rows << qMakePair(QStringLiteral("Monitor delle chiamate"),
                          s.telephone.monitorOn ? QStringLiteral("acceso") : QStringLiteral("spento"))
             << qMakePair(QStringLiteral("Indirizzo del router"), s.telephone.host)
             << qMakePair(QStringLiteral("Porta"), QString::number(s.telephone.port))
             << qMakePair(QStringLiteral("Giorni di chiamate da tenere"), QString::number(s.telephone.keepDays));
        break;
    // These sections give no rows, so differences() has nothing to list for them and ask() puts
    // the question without details.
    case Section::Tags: // no page of their own in this window yet
    case Section::Events:
    case Section::Messages:
    case Section::Deposits:
    case Section::Drawings: // told by the drawing's own window
        break;
    }
    return rows;
}

// The first row of that name gives the value. A name not found gives an empty string, so a missing
// row and a row with an empty value look the same to the caller.
QString valueOf(const Rows& rows, const QString& what) {
    for (const auto& [name, value] : rows)
        if (name == what)
            return value;
    return {};
}
} // namespace

QStringList differences(Section section, const Settings::All& theirs, const Settings::All& yours) {
    // The most lines the question shows, the closing count included.
    constexpr int kMost = 12;
    const Rows their = rowsOf(section, theirs);
    const Rows your = rowsOf(section, yours);
    // Theirs in their order, then what only yours has.
    QStringList names;
    // Collects each name once, theirs first. A row that only one side has still gets its line,
    // because the names come from both.
    for (const Rows* rows : {&their, &your})
        for (const auto& row : *rows)
            if (!names.contains(row.first))
                names << row.first;
    QStringList lines;
    for (const QString& name : names)
        RowQuestion::addLine(lines, name, valueOf(their, name), valueOf(your, name));
    if (lines.size() > kMost) {
        // The last of the kMost lines is taken by the count, so one line fewer is kept. With 15
        // differences, more is 15 - 11 = 4: eleven lines stay and the twelfth says that 4 others
        // follow.
        const int more = int(lines.size()) - (kMost - 1);
        lines = lines.mid(0, kMost - 1);
        lines << QStringLiteral("… e altre %1 differenze").arg(more);
    }
    return lines;
}

// Theirs comes first and yours second, as in differences(); swapped, the question would show each
// change the wrong way round.
SaveGuard::StaleChoice ask(QWidget* parent, Section section, const Settings::All& theirs, const Settings::All& yours) {
    return RowQuestion::ask(parent,
                            QString::fromUtf8("La sezione \"%1\" delle impostazioni è stata modificata su un altro "
                                              "computer dopo che l'avete aperta.")
                                .arg(Settings::sectionTitle(section)),
                            differences(section, theirs, yours));
}

} // namespace SettingsChanged
