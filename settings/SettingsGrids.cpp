// The settings window's lists and grids, filled and read back.
#include "settings/SettingsGrids.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>

namespace SettingsGrids {

namespace {
using Settings::Problem;
using Settings::Section;

// The form in which dates are written into the grid; date() reads this one and several others.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The item has no owner until setItem gives it to the grid, which then deletes it.
QTableWidgetItem* textItem(const QString& text, bool editable = true) {
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The text stays editable beside the box. A day of a meal uses both in one cell: the box says
// whether it is served, the text how many covers it may have.
QTableWidgetItem* checkItem(bool checked, const QString& text = QString()) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A cell that was never given an item reads as blank, and checked() below takes it as not ticked.
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

bool checked(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

// The counterpart of number(): no value is written as a blank cell and a blank cell is read as no
// value, so "no limit" survives filling and reading back, and stays distinct from 0.
QString optionalText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

// A whole number as typed; none for a blank cell; false when it is no number.
bool number(const QString& text, std::optional<int>& value) {
    value.reset();
    // A blank cell succeeds without a value. Callers that need a number must test the value as
    // well as the result.
    if (text.isEmpty())
        return true;
    // At most six digits, so toInt can't overflow. A minus sign is accepted: "-5" is read as -5,
    // and ranges are not checked here.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        return false;
    value = text.toInt();
    return true;
}

// "19:30", "19.30", "1930" or "19".
std::optional<int> minutes(const QString& text) {
    // The separator is optional and minutes need two digits. In "930" the hour first takes "93",
    // which leaves one digit too few, so it falls back to "9" and "30": 9 * 60 + 30 = 570. "19" is
    // 19:00, or 1140, while "7:5" and "24:00" give nothing.
    static const QRegularExpression time(QStringLiteral("^([0-9]{1,2})(?:[:.,]?([0-9]{2}))?$"));
    const auto m = time.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (h > 23 || min > 59)
        return std::nullopt;
    return h * 60 + min;
}

QDate date(const QString& text) {
    // The formats are tried in turn and the first that yields a valid date wins. When none does,
    // the caller gets an invalid QDate to test with isValid().
    for (const char* format : {"d/M/yyyy", "d/M/yy", "d.M.yyyy", "d-M-yyyy"}) {
        QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid()) {
            if (d.year() < 100)
                d = d.addYears(2000 - 1900);
            return d;
        }
    }
    return {};
}

// The field names given here are the keys by which cellOf() finds the column again, so a name
// changed in one place must change in the other.
Problem at(Section section, int row, const char* field, const QString& message) {
    return Problem{section, row, QString::fromLatin1(field), message};
}

// Rows count from 0 in the code and from 1 for the user: a table without a name in row 2 is "Il
// tavolo della riga 3".
QString named(const QString& what, const QString& name, int row) {
    return name.isEmpty() ? QStringLiteral("%1 della riga %2").arg(what).arg(row + 1)
                          : QStringLiteral("%1 «%2»").arg(what, name);
}
} // namespace

// Lets code outside this namespace read a time, and with typedDate() a date, by the same rules as
// the grids.
std::optional<int> typedMinutes(const QString& text) {
    return minutes(text);
}

QDate typedDate(const QString& text) {
    return date(text);
}

void fillRooms(QListWidget* list, const QStringList& rooms) {
    // Filling is no edit: unblocked, the list would signal itemChanged when an item's flags are
    // set.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& room : rooms) {
        // Constructed with the list as its parent, the item appends itself and belongs to the
        // list.
        auto* item = new QListWidgetItem(room, list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

// Blank and repeated names are returned as they are, so an index in the result is also the row in
// the list.
QStringList readRooms(const QListWidget* list) {
    QStringList rooms;
    for (int i = 0; i < list->count(); ++i)
        rooms << list->item(i)->text().trimmed();
    return rooms;
}

// seatsBlank leaves both seat cells empty, and readTables() then refuses the row until numbers are
// typed. The append functions do not block the grid's signals; the fill functions do so around
// them, and any other caller has to decide for itself.
void appendTable(QTableWidget* grid, const Settings::Table& t, bool seatsBlank) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, Column::TableName, textItem(t.name));
    grid->setItem(row, Column::TableRoom, textItem(t.room));
    grid->setItem(row, Column::SeatsMin, textItem(seatsBlank ? QString() : QString::number(t.seatsMin)));
    grid->setItem(row, Column::SeatsMax, textItem(seatsBlank ? QString() : QString::number(t.seatsMax)));
    grid->setItem(row, Column::Joinable, textItem(t.joinable.join(QStringLiteral(", "))));
    grid->setItem(row, Column::InUse, checkItem(t.inUse));
}

void fillTables(QTableWidget* grid, const std::vector<Settings::Table>& tables) {
    const QSignalBlocker quiet(grid);
    // Removes the old rows with their items, so the appended ones start at row 0.
    grid->setRowCount(0);
    for (const Settings::Table& t : tables)
        appendTable(grid, t);
}

// Stops at the first problem, and tables then holds just the rows before it, so use it only when
// no problem comes back. No row is skipped, which keeps a table's index equal to its grid row.
// Whether the values make sense together, such as minimum against maximum, is not checked here.
std::optional<Problem> readTables(const QTableWidget* grid, std::vector<Settings::Table>& tables) {
    tables.clear();
    for (int row = 0; row < grid->rowCount(); ++row) {
        Settings::Table t;
        t.name = cell(grid, row, Column::TableName);
        t.room = cell(grid, row, Column::TableRoom);
        const QString what = named(QStringLiteral("Il tavolo"), t.name, row);
        std::optional<int> seatsMin, seatsMax;
        // Both tests are needed: number() returns false for text that is no number, but true
        // without a value for a blank cell, and the seats are required.
        if (!number(cell(grid, row, Column::SeatsMin), seatsMin) || !seatsMin)
            return at(Section::Tables, row, "seatsMin",
                      QStringLiteral("%1 non ha un numero di posti minimo: scrivete quante persone deve avere almeno "
                                     "(per esempio 2).")
                          .arg(what));
        if (!number(cell(grid, row, Column::SeatsMax), seatsMax) || !seatsMax)
            return at(Section::Tables, row, "seatsMax",
                      QStringLiteral("%1 non ha un numero di posti massimo: scrivete quante persone può ospitare "
                                     "(per esempio 4).")
                          .arg(what));
        t.seatsMin = *seatsMin;
        t.seatsMax = *seatsMax;
        // Commas and semicolons both separate names: "2, 3;4" gives 2, 3 and 4. Pieces that are
        // empty or just blanks, as after a final comma, are dropped.
        for (const QString& other :
             cell(grid, row, Column::Joinable).split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
            if (!other.trimmed().isEmpty())
                t.joinable << other.trimmed();
        t.inUse = checked(grid, row, Column::InUse);
        tables.push_back(t);
    }
    return std::nullopt;
}

void appendMeal(QTableWidget* grid, const Settings::Meal& m) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, Column::MealName, textItem(m.name));
    grid->setItem(row, Column::Starts, textItem(Settings::timeText(m.starts)));
    grid->setItem(row, Column::Ends, textItem(Settings::timeText(m.ends)));
    // Seven columns from FirstDay on, one for each day in the order of Meal::days; readMeals()
    // counts them the same way.
    for (int d = 0; d < 7; ++d)
        grid->setItem(row, Column::FirstDay + d,
                      checkItem(m.days[size_t(d)].open, optionalText(m.days[size_t(d)].coversLimit)));
    grid->setItem(row, Column::ArrivalsPer15, textItem(optionalText(m.arrivalsPer15)));
}

void fillMeals(QTableWidget* grid, const std::vector<Settings::Meal>& meals) {
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    for (const Settings::Meal& m : meals)
        appendMeal(grid, m);
}

// Works like readTables(): the first problem ends the reading, with meals filled up to the row
// before. Start and end are not compared with each other here.
std::optional<Problem> readMeals(const QTableWidget* grid, std::vector<Settings::Meal>& meals) {
    meals.clear();
    for (int row = 0; row < grid->rowCount(); ++row) {
        Settings::Meal m;
        m.name = cell(grid, row, Column::MealName);
        // A meal without a name is called by its row, so the sentences below can still say which
        // one they mean.
        const QString what = m.name.isEmpty() ? QStringLiteral("il pasto della riga %1").arg(row + 1) : m.name;
        const auto starts = minutes(cell(grid, row, Column::Starts));
        if (!starts)
            return at(Section::Meals, row, "starts",
                      QStringLiteral("L'ora d'inizio di %1 non è un'ora: scrivetela come 12:00.").arg(what));
        const auto ends = minutes(cell(grid, row, Column::Ends));
        if (!ends)
            return at(Section::Meals, row, "ends",
                      QStringLiteral("L'ora di fine di %1 non è un'ora: scrivetela come 15:00.").arg(what));
        m.starts = *starts;
        m.ends = *ends;
        for (int d = 0; d < 7; ++d) {
            // The limit is read whether or not the day is ticked, so a day switched off keeps its
            // number, and a wrong entry in it is still refused.
            m.days[size_t(d)].open = checked(grid, row, Column::FirstDay + d);
            if (!number(cell(grid, row, Column::FirstDay + d), m.days[size_t(d)].coversLimit))
                return Problem{Section::Meals, row, QStringLiteral("coversLimit%1").arg(d),
                               QStringLiteral("Il limite di coperti di %1 non è un numero: scrivete quanti coperti al "
                                              "massimo, o lasciate vuoto per non avere limiti.")
                                   .arg(what)};
        }
        // Blank is allowed here and means no limit on arrivals.
        if (!number(cell(grid, row, Column::ArrivalsPer15), m.arrivalsPer15))
            return at(Section::Meals, row, "arrivalsPer15",
                      QStringLiteral("Gli arrivi ogni 15 minuti di %1 non sono un numero: scrivete quanti coperti "
                                     "possono arrivare nello stesso quarto d'ora, o lasciate vuoto.")
                          .arg(what));
        meals.push_back(m);
    }
    return std::nullopt;
}

void appendClosure(QTableWidget* grid, const Settings::Closure& c) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    // An invalid date becomes an empty string, so a closure without dates shows blank cells.
    grid->setItem(row, Column::First, textItem(c.first.toString(kDateFormat)));
    grid->setItem(row, Column::Last, textItem(c.last.toString(kDateFormat)));
    grid->setItem(row, Column::Note, textItem(c.note));
}

void fillClosures(QTableWidget* grid, const std::vector<Settings::Closure>& closures) {
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    for (const Settings::Closure& c : closures)
        appendClosure(grid, c);
}

std::optional<Problem> readClosures(const QTableWidget* grid, std::vector<Settings::Closure>& closures) {
    closures.clear();
    for (int row = 0; row < grid->rowCount(); ++row) {
        Settings::Closure c;
        c.first = date(cell(grid, row, Column::First));
        // A blank last day means a closure of one day: 24/12/2026 with nothing after it runs from
        // the 24th to the 24th. If the first day is no date, the copy is invalid too, but the
        // first day is tested first, so the problem points to the cell that has to change.
        c.last = cell(grid, row, Column::Last).isEmpty() ? c.first : date(cell(grid, row, Column::Last));
        c.note = cell(grid, row, Column::Note);
        if (!c.first.isValid())
            return at(Section::Closures, row, "first",
                      QStringLiteral("Il primo giorno della chiusura della riga %1 non è una data: scrivetelo come "
                                     "24/12/2026.")
                          .arg(row + 1));
        if (!c.last.isValid())
            return at(Section::Closures, row, "last",
                      QStringLiteral("L'ultimo giorno della chiusura della riga %1 non è una data: scrivetelo come "
                                     "26/12/2026, o lasciatelo vuoto per un giorno solo.")
                          .arg(row + 1));
        closures.push_back(c);
    }
    return std::nullopt;
}

void appendDuration(QTableWidget* grid, const Settings::Duration& d) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, Column::FromPersons, textItem(QString::number(d.fromPersons)));
    // Not editable, because this column is worked out from the next row by updateDurationEnds().
    grid->setItem(row, Column::ToPersons, textItem(QString(), false));
    grid->setItem(row, Column::Minutes, textItem(QString::number(d.minutes)));
}

void fillDurations(QTableWidget* grid, const std::vector<Settings::Duration>& durations) {
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    for (const Settings::Duration& d : durations)
        appendDuration(grid, d);
    // Comes after all the rows are in, since each end depends on the row that follows.
    updateDurationEnds(grid);
}

// Shows where each group size ends: one less than where the next row begins, and "e più" on the
// last row. Rows from 1, 3 and 5 persons end at 2, 4 and "e più". Call it again whenever a first
// number changes or a row comes or goes. The signals are blocked because setText would otherwise
// report itemChanged as if the user had typed.
void updateDurationEnds(QTableWidget* grid) {
    const QSignalBlocker quiet(grid);
    for (int row = 0; row < grid->rowCount(); ++row) {
        QString to = QStringLiteral("e più");
        if (row + 1 < grid->rowCount()) {
            // While the next row's number is blank or no number, the end stays blank rather than
            // showing a wrong one.
            bool ok = false;
            const int next = cell(grid, row + 1, Column::FromPersons).toInt(&ok);
            to = ok ? QString::number(next - 1) : QString();
        }
        // A row just inserted may have no item in this column yet.
        if (QTableWidgetItem* item = grid->item(row, Column::ToPersons))
            item->setText(to);
    }
}

// The "to" column is not read, as it follows from the other rows. Both remaining cells are
// required, so a blank one is refused like a wrong one.
std::optional<Problem> readDurations(const QTableWidget* grid, std::vector<Settings::Duration>& durations) {
    durations.clear();
    for (int row = 0; row < grid->rowCount(); ++row) {
        std::optional<int> from, minutes;
        if (!number(cell(grid, row, Column::FromPersons), from) || !from)
            return at(Section::Durations, row, "fromPersons",
                      QStringLiteral("La riga %1 non dice da quante persone vale: scrivete un numero.").arg(row + 1));
        if (!number(cell(grid, row, Column::Minutes), minutes) || !minutes)
            return at(Section::Durations, row, "minutes",
                      QStringLiteral("La riga %1 non dice per quanti minuti: scrivete un numero (per esempio 90).")
                          .arg(row + 1));
        durations.push_back({*from, *minutes});
    }
    return std::nullopt;
}

// Turns a problem into the row and column of the grid cell to go to; {-1, -1} means that it has no
// cell. In a section with a grid, a field name not listed falls to that grid's first choice, such
// as the name, so the row is still found.
std::pair<int, int> cellOf(const Problem& p) {
    if (p.row < 0)
        return {-1, -1};
    const QString& f = p.field;
    switch (p.section) {
    case Section::Tables:
        // The rooms are in a list of their own, not in the tables grid, even when the problem has
        // a row.
        if (f == QLatin1String("rooms"))
            return {-1, -1};
        return {p.row, f == QLatin1String("room")       ? Column::TableRoom
                       : f == QLatin1String("seatsMin") ? Column::SeatsMin
                       : f == QLatin1String("seatsMax") ? Column::SeatsMax
                       : f == QLatin1String("joinable") ? Column::Joinable
                                                        : Column::TableName};
    case Section::Meals:
        if (f.startsWith(QLatin1String("coversLimit")))
            return {p.row, Column::FirstDay + qMax(0, f.mid(11).toInt())};
        return {p.row, f == QLatin1String("starts")          ? Column::Starts
                       : f == QLatin1String("ends")          ? Column::Ends
                       : f == QLatin1String("arrivalsPer15") ? Column::ArrivalsPer15
                                                             : Column::MealName};
    case Section::Closures:
        return {p.row, f == QLatin1String("last") ? Column::Last : Column::First};
    case Section::Durations:
        return {p.row, f == QLatin1String("minutes") ? Column::Minutes : Column::FromPersons};
    // These sections have no grid here, so their problems lead to no cell.
    case Section::Restaurant:
    case Section::Deposits:
    case Section::Drawings:
        break;
    case Section::Tags: // no page of their own in this window yet
    case Section::Events:
    case Section::Messages:
    case Section::Telephone:
        break;
    }
    return {-1, -1};
}

} // namespace SettingsGrids
