#pragma once
#include "archive/Archivio.h"
#include "archive/TScheda.h"
#include "service/Settings.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// How the restaurant is doing over a period: every figure of the statistics window, gathered in one
// pass over the archive (the cards of the period and those of the same period a year earlier).
//
// Counting rules, the program's own:
// - a card belongs to the day its date names (as the calendar reads it); one whose date is not a date
//   counts nowhere;
// - every card of the period is a booking; a cancelled one or a no-show is counted apart and brings
//   no covers; the others bring their persons as covers;
// - persons that are not a whole number above 0 count as 0 covers, and such cards are counted
//   ("12 schede senza numero di persone"); they stay out of the party sizes and the average party;
// - the meal of a card is the configured meal its meal names, else the one whose hours hold its
//   arrival time; with no meals configured, "Pranzo" before 17:00 and "Cena" from 17:00, a card that
//   says either in its meal keeping it. A card that lands in none is under "Altro";
// - an average per weekday and meal is taken over the days on which that meal served covers, so
//   closed days, holidays and days still to come do not pull it down; occupancy likewise: covers ÷
//   (seats × those days), seats being the most each table in use takes.
namespace Statistics {

// How a booking ended, as far as the figures go.
enum class Fate { Kept, NoShow, Cancelled };

// What the store knows of a card: how it ended and when it was written down.
struct CardFacts {
    Fate fate = Fate::Kept;
    QDate created; // the day it was written down (local time); invalid: not recorded
};

// Looks up what the store knows of the card at a position (checked against the card); nothing when
// it knows nothing. An empty function: there is no store.
using FactsLookup = std::function<std::optional<CardFacts>(int position, const TScheda& card)>;

// The step of the covers series, chosen by the period's length: days up to 31 days, weeks up to a
// quarter (92 days), months beyond.
enum class Step { Day, Week, Month };
Step stepFor(QDate from, QDate to);

struct Bucket {
    QDate first; // the stretch of the period this bucket covers
    QDate last;
    int bookings = 0;
    qint64 covers = 0;
    int lastYearBookings = 0; // the same stretch one year earlier
    qint64 lastYearCovers = 0;
};

// A meal's covers on each weekday (Monday first) and the days it served them.
struct MealRow {
    QString name;
    std::array<qint64, 7> covers{};
    std::array<int, 7> days{};
    double average(int weekday) const { return days[weekday] ? double(covers[weekday]) / days[weekday] : 0.0; }
    qint64 totalCovers() const;
    int totalDays() const;
};

struct MonthOutcomes {
    QDate month; // its first day
    int bookings = 0;
    int noShows = 0;
    int cancelled = 0;
};

inline constexpr int SizeBands = 6; // 1, 2, 3–4, 5–6, 7–10, more
inline constexpr int LeadBands = 5; // same day, 1–2 days, 3–7, 8–30, more
QString sizeBandName(int band);
QString leadBandName(int band);
int sizeBandOf(qint64 persons); // persons >= 1
int leadBandOf(qint64 days);    // from creation to the day; 0 or less is the same day

struct Totals {
    int bookings = 0;
    qint64 covers = 0;
    int coveredBookings = 0; // kept bookings with a number of persons: the average party's divisor
    int noShows = 0;
    int cancelled = 0;
    int withoutPersons = 0;
    int lastYearBookings = 0;
    qint64 lastYearCovers = 0;
    double averageParty() const { return coveredBookings ? double(covers) / coveredBookings : 0.0; }
    double noShowRate() const { return bookings ? double(noShows) / bookings : 0.0; }
    double cancelledRate() const { return bookings ? double(cancelled) / bookings : 0.0; }
    // The change against the year before in %, none when the year before had none.
    std::optional<double> bookingsChange() const;
    std::optional<double> coversChange() const;
};

struct Figures {
    QDate from;
    QDate to;
    Step step = Step::Month;
    std::vector<Bucket> series;
    std::vector<MealRow> meals; // in the configured order, then "Altro" when any card landed there
    std::array<int, SizeBands> sizes{};
    std::vector<MonthOutcomes> outcomes;
    bool outcomesKnown = false; // the store was there to say
    std::array<int, LeadBands> leads{};
    int withCreation = 0;
    int seats = 0; // of the tables in use; 0: no tables configured
    Totals totals;

    bool empty() const { return totals.bookings == 0; }
    // Covers ÷ (seats × days served) of a meal row; none without tables or days.
    std::optional<double> occupancy(int meal) const;
};

// Gathers the figures one card at a time, so that one scan can feed it.
class Counter {
public:
    Counter(QDate from, QDate to, const Settings::All& settings, FactsLookup facts = {});
    void add(const TScheda& card, int position);
    Figures result() const;

private:
    struct MealName {
        QByteArray stored; // as the card stores it, trimmed
        int meal;          // the meal it names; -1: none, the time decides
    };
    int mealOf(const TScheda& card);
    int bucketOf(QDate date) const;

    QDate m_from, m_to, m_lastFrom, m_lastTo;
    qint64 m_fromDay = 0, m_toDay = 0, m_lastFromDay = 0, m_lastToDay = 0;
    Settings::All m_settings;
    FactsLookup m_facts;
    Figures m_figures;
    int m_otherRow = 0;                  // the row of "Altro"
    std::vector<unsigned char> m_served; // day of the period × meal row: served covers that day
    std::vector<MealName> m_mealNames;   // a small cache: most archives spell a few meals
};

// Hands each card of the folder's archive to add(card, position), looking at cancel every few
// thousand cards; false when it was set meanwhile. No archive: nothing is handed (and true). Throws ArchiveError
// when it cannot be read.
template <typename Add> bool eachCard(const QString& folder, const std::atomic<bool>* cancel, Add&& add) {
    struct Cancelled {};
    if (!QFileInfo::exists(Archivio::pathIn(folder)))
        return true;
    try {
        int sinceCheck = 0;
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (cancel && ++sinceCheck == 4096) {
                sinceCheck = 0;
                if (cancel->load(std::memory_order_relaxed))
                    throw Cancelled{};
            }
            add(card, position);
        });
    } catch (const Cancelled&) {
        return false;
    }
    return !(cancel && cancel->load());
}

// Reads the archive in the folder once and returns the figures of the period; nothing when cancel
// was set meanwhile. No archive: the figures of an empty book. Throws ArchiveError when it cannot
// be read.
std::optional<Figures> compute(const QString& folder, QDate from, QDate to, const Settings::All& settings,
                               const FactsLookup& facts = {}, const std::atomic<bool>* cancel = nullptr);

// "12 schede senza numero di persone", "1 scheda senza numero di persone".
QString withoutPersonsLine(int cards);
// "+12,5 %", "−3,0 %", "—" when there is nothing to compare with.
QString changeText(std::optional<double> change);
// "dal 01/03/2026 al 31/03/2026"
QString periodText(QDate from, QDate to);
// The bucket's name on the axis: "19/12", "sett. 51", "dic 2026".
QString bucketName(const Bucket& bucket, Step step);
// "Lun" … "Dom".
QString weekdayShort(int weekday);

} // namespace Statistics
