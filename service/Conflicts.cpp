/*
 * Finds the bookings of the same date that clash with a card about to be saved, and words the
 * question put to the user. ConflictCheck reduces the card to comparable keys once, consider()
 * tests one other card at a time while adding up covers, and finish() holds the totals against the
 * restaurant's limits, so it must come after the last card. CheckDay keeps that order and
 * FindConflicts feeds it from a scan of the archive. ConflictQuestion then turns the report into
 * text. Without settings, meals and table numbers decide a clash; with them, overlapping stays and
 * configured table names do.
 */
#include "service/Conflicts.h"

#include "archive/Archivio.h"
#include "archive/CardReading.h"
#include "archive/RawField.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"
#include "customers/CustomerKey.h"
#include "service/Availability.h"
#include "service/DayLoad.h"
#include "service/Events.h"
#include "service/Tables.h"

#include <QStringList>

#include <cstdlib>

namespace {

QString text(const TScheda& card, Campo field) {
    return Cp1252::decode(TrimmedRaw(card, field));
}

// Times that cannot be read might be any: they count as close.
bool lessThanTwoHoursApart(int a, int b) {
    // Exactly two hours is far enough: 19:00 and 21:00 differ by 120 and do not count as close.
    return a < 0 || b < 0 || std::abs(a - b) < 120;
}

using Availability::inSentence;
using DayLoad::personsOf;

// Needs at least one table, as does namesText below with its names; callers test for that before
// asking.
QString tablesText(const std::vector<qint64>& tables) {
    QStringList numbers;
    for (qint64 t : tables)
        numbers << QString::number(t);
    if (numbers.size() == 1)
        return numbers.first();
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// "(ore 20:30, 4 persone)" from whichever of the pieces the card has.
QString details(const QStringList& pieces) {
    QStringList present;
    for (const QString& p : pieces)
        if (!p.isEmpty())
            present << p;
    return present.isEmpty() ? QString() : QStringLiteral(" (") + present.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString timePiece(const BookingConflict& c) {
    // consider() puts a colon between hour and minutes even when both are blank, so a lone ":"
    // means no time.
    return c.time == QLatin1String(":") || c.time.isEmpty() ? QString() : QStringLiteral("ore ") + c.time;
}

QString personsPiece(const BookingConflict& c) {
    if (c.persons.isEmpty())
        return {};
    return c.persons + (c.persons == QLatin1String("1") ? QStringLiteral(" persona") : QStringLiteral(" persone"));
}

QString namesText(const QStringList& names) {
    if (names.size() == 1)
        return names.first();
    QStringList head = names;
    const QString last = head.takeLast();
    return head.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// Names take precedence over numbers, because a table such as "12A" appears only among the names.
// The line starts in lower case since it may follow "Attenzione: ".
QString tableLine(const BookingConflict& c, const QString& date) {
    const bool byName = !c.tableNames.isEmpty();
    const bool one = byName ? c.tableNames.size() == 1 : c.tables.size() == 1;
    QString line = (one ? QStringLiteral("il tavolo ") : QStringLiteral("i tavoli ")) +
                   (byName ? namesText(c.tableNames) : tablesText(c.tables)) +
                   (one ? QString::fromUtf8(" risulta già prenotato") : QString::fromUtf8(" risultano già prenotati"));
    if (!c.meal.isEmpty())
        line += QStringLiteral(" per ") + inSentence(c.meal);
    line += QStringLiteral(" il ") + date + QStringLiteral(" da ") + c.customer;
    return line + details({timePiece(c), personsPiece(c)}) + QLatin1Char('.');
}

QString customerLine(const BookingConflict& c, const QString& date) {
    QString line = c.customer;
    if (c.byPhoneOnly)
        line += QStringLiteral(" (stesso numero di telefono)");
    line += QString::fromUtf8(" ha già una prenotazione il ") + date;
    QString tables;
    if (!c.tableNames.isEmpty())
        tables = (c.tableNames.size() == 1 ? QStringLiteral("tavolo ") : QStringLiteral("tavoli ")) +
                 namesText(c.tableNames);
    else if (!c.tables.empty())
        tables = (c.tables.size() == 1 ? QStringLiteral("tavolo ") : QStringLiteral("tavoli ")) + tablesText(c.tables);
    // A blank meal or an empty table text is dropped by details(), so the brackets hold only what
    // is known.
    return line + details({timePiece(c), inSentence(c.meal), tables}) + QLatin1Char('.');
}

} // namespace

// The card's keys are worked out here once, so that consider() has only the other card to read.
// Position 0, a new card, equals no 1-based position and so excludes nothing.
ConflictCheck::ConflictCheck(const TScheda& card, int ownPosition, const Settings::All* restaurant)
    : m_own(ownPosition), m_date(TrimmedRaw(card, Campo::Data).toByteArray()),
      m_meal(CustomerKey::ofName(card.raw(Campo::Tipologia))),
      m_name(CustomerKey::ofCustomer(card.raw(Campo::Contatto))), m_phone(CustomerKey::ofPhone(card.raw(Campo::Tel))),
      m_tables(TableNumbers(TablesOf(card))), m_minutes(ArrivalOf(card)) {
    m_report.date = text(card, Campo::Data);
    m_report.meal = text(card, Campo::Tipologia);
    m_report.coversWithThis = personsOf(card);
    if (!restaurant)
        return;
    // The settings are kept by pointer, so they must outlive the check and stay unchanged while it
    // runs.
    m_restaurant = restaurant;
    m_day = QDate::fromString(m_report.date, QStringLiteral("dd/MM/yyyy"));
    // The second form accepts days and months without a leading zero, such as 5/3/2027. If neither
    // fits, m_day stays invalid and finish() adds no notes.
    if (!m_day.isValid())
        m_day = QDate::fromString(m_report.date, QStringLiteral("d/M/yyyy"));
    m_persons = personsOf(card);
    m_tableNames = Availability::tablesNamed(*restaurant, TablesOf(card));
    // The cap keeps a huge count within the range of int before the conversion.
    m_stayMinutes = restaurant->minutesFor(int(std::min<qint64>(m_persons, 1'000'000)));
    m_mealIndex = Availability::mealOf(*restaurant, card.raw(Campo::Tipologia), m_minutes);
    // From here the report carries the meal's configured name, even where the card left it blank
    // and the hour decided.
    if (m_mealIndex >= 0)
        m_report.meal = restaurant->meals[m_mealIndex].name;
    // The totals start from this card's own party, so the limits are tested as if it were already
    // saved.
    m_mealCovers = m_slotCovers = m_persons;
    m_event = Events::eventOf(*restaurant, m_day, card.raw(Campo::Tipologia), m_minutes);
    m_eventCovers = m_persons;
}

void ConflictCheck::consider(const TScheda& other, int position) {
    // The date first: it rules out nearly every card of a long archive, byte for byte.
    if (position == m_own || m_date.isEmpty() || TrimmedRaw(other, Campo::Data) != QByteArrayView(m_date))
        return;
    const QByteArray meal = CustomerKey::ofName(other.raw(Campo::Tipologia));
    // Knowing the meals, the covers are those of the card's meal however it is written.
    if (m_mealIndex < 0 && meal == m_meal) {
        const qint64 persons = personsOf(other);
        // Both totals grow by the same amount; their difference remains this card's own party.
        m_report.coversBooked += persons;
        m_report.coversWithThis += persons;
    }

    BookingConflict c;
    c.position = position;
    if (m_restaurant) {
        // The stays decide, whatever the meals are called.
        const int minutes = ArrivalOf(other);
        const qint64 persons = personsOf(other);
        const int mealIndex = Availability::mealOf(*m_restaurant, other.raw(Campo::Tipologia), minutes);
        // Comparing indexes counts a card with a blank meal at 20:30 together with one marked as
        // dinner, if that hour belongs to dinner.
        if (m_mealIndex >= 0 && mealIndex == m_mealIndex) {
            m_mealCovers += persons;
            m_report.coversBooked += persons;
            m_report.coversWithThis += persons;
            // Whole division numbers the quarters: 20:30 is 1230 and 20:44 is 1244, both in
            // quarter 82, while 20:45 starts 83. Unreadable times belong to no quarter.
            if (m_minutes >= 0 && minutes >= 0 && minutes / 15 == m_minutes / 15)
                m_slotCovers += persons;
        }
        // The other card's date has already matched, so m_day serves for both. Events are compared
        // by address, which works because both are looked up in the same settings.
        if (m_event && Events::eventOf(*m_restaurant, m_day, other.raw(Campo::Tipologia), minutes) == m_event)
            m_eventCovers += persons;
        // With no table on this card there is nothing to share, and the other card's text need not
        // be read.
        if (!m_tableNames.isEmpty()) {
            const Availability::Stay mine{m_minutes, m_stayMinutes};
            const Availability::Stay theirs{minutes,
                                            m_restaurant->minutesFor(int(std::min<qint64>(persons, 1'000'000)))};
            if (Availability::overlaps(mine, theirs)) {
                const QStringList others = Availability::tablesNamed(*m_restaurant, TablesOf(other));
                for (const QString& name : m_tableNames)
                    if (others.contains(name))
                        c.tableNames << name;
                // Numeric names also go into c.tables; "12A" does not, so later tests for a shared
                // table look at both lists.
                for (const QString& name : c.tableNames) {
                    bool ok = false;
                    const qint64 n = name.toLongLong(&ok);
                    if (ok)
                        c.tables.push_back(n);
                }
            }
        }
    } else {
        // A blank meal says nothing of the sitting: the arrival times decide.
        const bool blankMeal = meal.isEmpty() || m_meal.isEmpty();
        // Two filled-in meals are compared by name alone, so lunch and dinner never clash here
        // even when the times are close.
        const bool sameSitting = blankMeal ? lessThanTwoHoursApart(ArrivalOf(other), m_minutes) : meal == m_meal;
        if (sameSitting && !m_tables.empty())
            c.tables = SharedTables(m_tables, TableNumbers(TablesOf(other)));
    }
    // An empty key matches nothing: two cards that both lack a telephone number are not taken for
    // the same customer.
    const bool sameName = !m_name.isEmpty() && CustomerKey::ofName(other.raw(Campo::Contatto)) == m_name;
    const bool samePhone = !m_phone.isEmpty() && CustomerKey::ofPhone(other.raw(Campo::Tel)) == m_phone;
    c.sameCustomer = sameName || samePhone;
    c.byPhoneOnly = samePhone && !sameName;
    // A card without a clash leaves no entry, but its covers have already been counted above.
    if (c.tables.empty() && c.tableNames.isEmpty() && !c.sameCustomer)
        return;
    c.customer = text(other, Campo::Contatto);
    c.time = text(other, Campo::OreApp) + QLatin1Char(':') + text(other, Campo::MinutiApp);
    c.meal = text(other, Campo::Tipologia);
    // The written count is shown only when it reads as a number other than zero.
    c.persons = PersonsOf(other) ? text(other, Campo::Cel) : QString();
    m_report.conflicts.append(std::move(c));
}

// Notes go in by order of weight given here, from closures to seats, and ConflictQuestion shows
// only the first few lines.
void ConflictCheck::finish() {
    if (!m_restaurant || !m_day.isValid())
        return;
    const Settings::All& r = *m_restaurant;
    if (const QString closed = Availability::closedLine(r, m_day, m_minutes, m_mealIndex); !closed.isEmpty())
        m_report.notes << closed;
    if (m_mealIndex >= 0) {
        const Settings::Meal& meal = r.meals[m_mealIndex];
        // The week's entries start with Monday at 0, while dayOfWeek() starts at 1. An unset limit
        // means none, and reaching it exactly is allowed: with 80, the note comes at 81.
        const auto& limit = meal.days[m_day.dayOfWeek() - 1].coversLimit;
        if (limit && m_mealCovers > *limit)
            m_report.notes << Availability::coversLine(r, m_mealIndex, m_day, m_mealCovers, *limit);
        // Taking off the remainder gives the start of the quarter: 20:40 is 1240, less 10 is 1230,
        // or 20:30.
        if (meal.arrivalsPer15 && m_minutes >= 0 && m_slotCovers > *meal.arrivalsPer15)
            m_report.notes << Availability::slotLine(r, m_mealIndex, m_day, m_minutes - m_minutes % 15, m_slotCovers,
                                                     *meal.arrivalsPer15);
    }
    if (m_event && m_event->coversLimit && m_eventCovers > *m_event->coversLimit)
        m_report.notes << Availability::eventLine(*m_event, m_eventCovers, *m_event->coversLimit);
    if (const QString seats = Availability::seatsLine(r, m_tableNames, m_persons); !seats.isEmpty())
        m_report.notes << seats;
}

// Position records + 1 is still accepted, being the place just after the last card. Beyond it the
// report comes back without conflicts or notes, as no card is considered.
ConflictReport CheckDay(const TScheda& card, int ownPosition, const std::vector<DayCard>& dayCards, int records,
                        const Settings::All* restaurant) {
    // A card whose position lies past the end of the file (cut short by someone else) cannot be
    // rewritten there: the save will refuse it, so there is nothing to ask.
    if (ownPosition > records + 1)
        return ConflictCheck(card, ownPosition).report();
    ConflictCheck check(card, ownPosition, restaurant);
    for (const DayCard& other : dayCards)
        check.consider(other.card, other.position);
    check.finish();
    return check.report();
}

ConflictReport FindConflicts(const QString& folder, const TScheda& card, int ownPosition,
                             const Settings::All* restaurant) {
    int records = 0;
    // The scan also fills in records, so it has to run before CheckDay uses the count.
    const std::vector<DayCard> day =
        DayLoad::standingIn(folder, DayLoad::scanDay(folder, TrimmedRaw(card, Campo::Data), &records));
    return CheckDay(card, ownPosition, day, records, restaurant);
}

QString ConflictQuestion(const ConflictReport& report) {
    if (report.conflicts.isEmpty() && report.notes.isEmpty())
        return {};
    // The taken tables first, then the customers booked twice, each in file order.
    QStringList lines;
    // A card that shares both table and customer is left to the next loop, whose line names the
    // tables too, so each conflict gives one line.
    for (const BookingConflict& c : report.conflicts)
        if ((!c.tables.empty() || !c.tableNames.isEmpty()) && !c.sameCustomer)
            lines << tableLine(c, report.date);
    for (const BookingConflict& c : report.conflicts)
        if (c.sameCustomer)
            lines << customerLine(c, report.date);
    // Notes come after the conflicts, so when space runs out they are the first to be cut.
    lines << report.notes;
    constexpr int kShown = 5;
    const qsizetype more = lines.size() - kShown;
    // Seven lines leave more at 2: five are kept and a sixth says "…e altre 2."
    if (more > 0) {
        lines.resize(kShown);
        lines << QString::fromUtf8("…e altre %1.").arg(more);
    }
    // The first line follows the warning's colon; every other starts with a capital, so that a line
    // the box wraps never reads as the start of the next.
    for (qsizetype i = 1; i < lines.size(); ++i)
        lines[i][0] = lines[i][0].toUpper();
    // Added after the loop above, which skips the first line so that it keeps its own case behind
    // the colon.
    lines.first() = QStringLiteral("Attenzione: ") + lines.first();
    QString covers = QStringLiteral("Coperti già prenotati");
    if (!report.meal.isEmpty())
        covers += QStringLiteral(" per ") + inSentence(report.meal);
    // The covers and the closing question are added after the cut, so they appear however many
    // lines were dropped.
    lines << covers + QStringLiteral(" il %1: %2 (con questa scheda %3).")
                          .arg(report.date)
                          .arg(report.coversBooked)
                          .arg(report.coversWithThis);
    lines << QStringLiteral("Salvare comunque la scheda?");
    return lines.join(QLatin1Char('\n'));
}
