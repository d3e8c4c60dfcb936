#pragma once
#include "service/DepositRules.h"
#include "service/RoomDrawing.h"
#include "messages/MessageTexts.h"
#include "service/Occasions.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// What the program knows of the restaurant itself: its details, rooms and tables, meals and hours,
// closures and how long a table is held. Kept in the store beside the archive; with nothing saved,
// defaults() is what every feature sees. Each section is saved whole.
namespace Settings {

enum class Section { Restaurant, Tables, Meals, Closures, Durations, Deposits, Drawings, Tags, Events, Messages, Telephone };
inline constexpr int SectionCount = 11;
// The section's title as the window shows it.
QString sectionTitle(Section section);

QString defaultReminder();

struct Restaurant {
    QString name;
    QString address;
    QString telephone;
    QString email;
    QString website;
    // The reminder sent the day before, with its placeholders (messages/Reminder).
    QString reminder = defaultReminder();
    friend bool operator==(const Restaurant&, const Restaurant&) = default;
};

struct Table {
    QString name; // as the staff say it: "5", "12A", "Tavolo del camino"
    QString room; // one of the rooms' names, or empty
    int seatsMin = 1;
    int seatsMax = 4;
    QStringList joinable; // names of the tables it can be joined with
    bool inUse = true;
    friend bool operator==(const Table&, const Table&) = default;
};

struct Tables {
    QStringList rooms;
    std::vector<Table> tables;
    friend bool operator==(const Tables&, const Tables&) = default;
};

struct MealDay {
    bool open = true;
    std::optional<int> coversLimit; // none: no limit
    friend bool operator==(const MealDay&, const MealDay&) = default;
};

struct Meal {
    QString name;
    int starts = 0;                   // minutes from midnight
    int ends = 0;                     // an end at or before the start runs past midnight
    std::array<MealDay, 7> days{};    // Monday first
    std::optional<int> arrivalsPer15; // covers arriving in one quarter of an hour; none: no limit
    friend bool operator==(const Meal&, const Meal&) = default;
};

struct Closure {
    QDate first;
    QDate last;
    QString note;
    friend bool operator==(const Closure&, const Closure&) = default;
};

// From fromPersons up to the next band's start (the last band: and more), a table is held minutes.
struct Duration {
    int fromPersons = 1;
    int minutes = 90;
    friend bool operator==(const Duration&, const Duration&) = default;
};

// Where calls come from: the router's call monitor (off until the owner sets it), and how long the
// calls are kept (they are personal data).
struct Telephone {
    bool monitorOn = false;
    QString host; // the router's address or name
    int port = 1012;
    int keepDays = 30;
    friend bool operator==(const Telephone&, const Telephone&) = default;
};

struct All {
    Restaurant restaurant;
    Tables tables;
    std::vector<Meal> meals;
    std::vector<Closure> closures;
    std::vector<Duration> durations;
    Deposits::Rules deposits;
    RoomDrawing::Drawings drawings; // the rooms drawn (RoomEdits), read against the tables
    std::vector<Tag> tags = defaultTags(); // service/Tags
    std::vector<Event> events;             // service/Events
    Messages::Texts messages;              // messages/MessageTexts
    Telephone telephone;
    friend bool operator==(const All&, const All&) = default;

    // How long a party of this size holds its table.
    int minutesFor(int persons) const;
    // The closure that holds the date, if any.
    const Closure* closureOn(QDate date) const;
};

std::vector<Meal> defaultMeals();
std::vector<Duration> defaultDurations();
All defaults();

// Which sections the owner has saved, by Section.
using Saved = std::array<bool, SectionCount>;
// What the checks go by: the sections the owner has saved, as saved. A section never saved is what a
// form starts from, not something the owner said: it brings no meals (so no hours, no meal closed on a
// weekday, no covers limit), no tables, no closures and no events. Only the lengths of a stay always hold, the
// default ones until the owner saves others.
All inForce(All loaded, const Saved& saved);

// A rule that bad input breaks: where (section, row of its list, which field) and what to change.
struct Problem {
    Section section;
    int row = -1;    // index in the section's list (tables, meals, closures, durations); -1: the section
    QString field;   // "name", "reminder", "seatsMin", "seatsMax", "joinable", "room", "starts", "ends", "first",
                     // "last", "fromPersons", "minutes", "coversLimit", "arrivalsPer15", "rooms", "host", "port",
                     // "keepDays" (the deposits' own: service/DepositRules.cpp; for the tags, events and
                     // messages see Tags::check, Events::check and Messages::check)
    QString message; // Italian, for the user
};

// Each returns the first problem of its section, or none. The checks are pure: the window calls them
// before saving, the import before taking a file.
std::optional<Problem> check(const Restaurant& restaurant);
std::optional<Problem> check(const Tables& tables);
std::optional<Problem> check(const std::vector<Meal>& meals);
std::optional<Problem> check(const std::vector<Closure>& closures);
std::optional<Problem> check(const std::vector<Duration>& durations);
std::optional<Problem> check(const Deposits::Rules& deposits); // service/DepositRules.cpp
// The message texts (Messages::check) with the restaurant's name and telephone as saved with them: row
// is the message's kind (int(Messages::Kind); -1: the languages offered), field its language's code.
std::optional<Problem> checkMessages(const All& all);
std::optional<Problem> check(const Telephone& telephone);
std::optional<Problem> check(const All& all);

QString timeText(int minutes); // "07:00"

} // namespace Settings
