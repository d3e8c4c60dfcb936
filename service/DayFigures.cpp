/*
 * Adds up bookings and covers day by day and words those totals in Italian. Each card given to
 * add() is placed by its date, then goes either to the table of served bookings or to the table of
 * open ones, where it is also split by meal. Both tables are keyed by Julian day, and the lookups
 * and describe() read nothing else. Cards are not remembered, so one added twice counts twice.
 */
#include "service/DayFigures.h"

#include "archive/Formats.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"
#include "customers/CustomerKey.h"

#include <algorithm>

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The card's date: the common dd/mm/yyyy read straight from the bytes, anything else through the
// program's own date reading.
std::optional<QDate> dateOf(QByteArrayView text) {
    // Only ten bytes with slashes in the third and sixth places, such as "19/12/2026", are worked
    // out here, and only while the program's own date separator is a slash; otherwise the general
    // reading decides.
    if (text.size() == 10 && text[2] == '/' && text[5] == '/') {
        const char* s = text.data();
        if (isDigit(s[0]) && isDigit(s[1]) && isDigit(s[3]) && isDigit(s[4]) && isDigit(s[6]) && isDigit(s[7]) &&
            isDigit(s[8]) && isDigit(s[9]) && Formats::dateSeparator() == QLatin1Char('/')) {
            const QDate date((s[6] - '0') * 1000 + (s[7] - '0') * 100 + (s[8] - '0') * 10 + (s[9] - '0'),
                             (s[3] - '0') * 10 + (s[4] - '0'), (s[0] - '0') * 10 + (s[1] - '0'));
            // A text of the right shape that names no real day, such as "31/02/2026", ends here as
            // no date and does not get a second try below.
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        }
    }
    return Formats::StrToDate(Cp1252::decode(text));
}

// The meal as the double-booking check folds it; the field holds at most 50 bytes.
QByteArrayView mealKey(QByteArrayView meal, char (&buffer)[64]) {
    // The result is a view into the caller's buffer, so it is good only as long as that buffer is;
    // whoever keeps the key must copy it.
    return QByteArrayView(buffer, CustomerKey::ofName(meal.first(std::min<qsizetype>(meal.size(), 64)), buffer));
}

int rank(const QString& meal) {
    if (meal.isEmpty())
        return 4;
    static const QString kFixed[] = {QStringLiteral("colazione"), QStringLiteral("pranzo"), QStringLiteral("cena")};
    for (int i = 0; i < 3; ++i)
        if (meal.compare(kFixed[i], Qt::CaseInsensitive) == 0)
            return i;
    return 3;
}
} // namespace

namespace MealOrder {
bool before(const QString& a, const QString& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb;
    // Only two meals of rank 3 are compared by name. Equal fixed meals, or two empty ones, are
    // neither before the other, as a strict ordering needs.
    return ra == 3 && a.compare(b, Qt::CaseInsensitive) < 0;
}
QString noMeal() {
    return QStringLiteral("Senza pasto indicato");
}
} // namespace MealOrder

std::optional<QDate> DayOfCard(const TScheda& card) {
    return dateOf(TrimmedBytes(card.raw(Campo::Data)));
}

// Spellings are compared byte for byte, so "Cena" and "cena" are counted apart here although they
// belong to one meal.
void MealSpellings::add(QByteArrayView spelling) {
    for (auto& [text, count] : m_counts) {
        if (text == spelling) {
            ++count;
            return;
        }
    }
    m_counts.append({spelling.toByteArray(), 1});
}

QByteArray MealSpellings::shown() const {
    const std::pair<QByteArray, int>* most = nullptr;
    // The strict comparison keeps the earlier entry on a tie: with "Cena" 2 and "cena" 2,
    // whichever came first stays.
    for (const auto& c : m_counts)
        if (!most || c.second > most->second)
            most = &c;
    return most ? most->first : QByteArray();
}

void DayFigures::add(const TScheda& card) {
    const auto date = DayOfCard(card);
    if (!date)
        return;
    const int covers = CoversOf(card);
    if (Rules::fulfilled(card)) {
        Served& served = m_served[date->toJulianDay()];
        ++served.bookings;
        served.covers += covers;
        return;
    }
    // The entry is made on first use and gets a booking at once, so a day present in this table
    // has at least one booking and one meal.
    Day& day = m_days[date->toJulianDay()];
    ++day.bookings;
    day.covers += covers;
    const QByteArrayView meal = TrimmedBytes(card.raw(Campo::Tipologia));
    char buffer[64];
    const QByteArrayView key = mealKey(meal, buffer);
    for (Meal& m : day.meals) {
        if (m.key == key) {
            ++m.bookings;
            m.covers += covers;
            m.spellings.add(meal);
            // The count just added may have put another spelling in the lead, so the name is
            // chosen again each time.
            m.name = m.spellings.shown();
            return;
        }
    }
    // A meal new to this day goes in its place in the order, which the folded meal decides whatever
    // the spelling shown.
    const QString folded = Cp1252::decode(key);
    // Finds the first meal the new one must precede, or the end, so the list stays sorted without
    // a later sort: colazione joining pranzo and cena lands in front.
    auto at = std::find_if(day.meals.begin(), day.meals.end(),
                           [&](const Meal& m) { return MealOrder::before(folded, Cp1252::decode(m.key)); });
    // The key is copied because it still points into the local buffer, which ends with this call.
    Meal added{meal.toByteArray(), 1, covers, key.toByteArray(), {}};
    added.spellings.add(meal);
    day.meals.insert(at, std::move(added));
}

// The pointer leads into the table itself: a later add() or clear() may invalidate it, so it
// should be used before either.
const DayFigures::Day* DayFigures::at(QDate date) const {
    auto it = m_days.constFind(date.toJulianDay());
    return it == m_days.constEnd() ? nullptr : &*it;
}

const DayFigures::Served* DayFigures::servedOn(QDate date) const {
    auto it = m_served.constFind(date.toJulianDay());
    return it == m_served.constEnd() ? nullptr : &*it;
}

QString DayFigures::counts(int bookings, int covers) {
    auto counted = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    return counted(bookings, "prenotazione", "prenotazioni") + QStringLiteral(", ") +
           counted(covers, "coperto", "coperti");
}

QString DayFigures::describe(const Day* day) {
    if (!day)
        return QStringLiteral("Nessuna prenotazione");
    const QString text = counts(day->bookings, day->covers);
    QStringList meals;
    for (const Meal& m : day->meals) {
        // The number after each meal is its covers, not its bookings.
        const QString name = m.name.isEmpty() ? QStringLiteral("senza pasto") : Cp1252::decode(m.name).toLower();
        meals << QStringLiteral("%1 %2").arg(name).arg(m.covers);
    }
    return text + QStringLiteral(" — ") + meals.join(QStringLiteral(", "));
}

QString DayFigures::describe(QDate date, QDate today) const {
    const Day* open = at(date);
    // Served bookings are looked up only for past days; from today on, a day whose cards are all
    // fulfilled reads as having no bookings.
    const Served* served = date < today ? servedOn(date) : nullptr;
    if (!served)
        return describe(open);
    QString text = QStringLiteral("%1 %2, %3 %4")
                       .arg(served->bookings)
                       .arg(QLatin1String(served->bookings == 1 ? "prenotazione servita" : "prenotazioni servite"))
                       .arg(served->covers)
                       .arg(QLatin1String(served->covers == 1 ? "coperto" : "coperti"));
    if (open)
        text += QStringLiteral("; da assolvere: ") + describe(open);
    return text;
}
