#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the staff must know at a glance about a party, and the special evenings: the tags (Etichette)
// and the events (Serate) of the settings. Their rules live in service/Tags and service/Events.
namespace Settings {

// A tag given to a customer (a regular, a coeliac) or to one booking (a birthday, a high chair).
struct Tag {
    QString name;
    QString colour = QStringLiteral("#808080"); // #rrggbb
    bool onCustomer = false;                    // on the customer, or on the booking
    bool printed = true;                        // shown on the printed sheets
    bool health = false;                        // health data: erased with the customer's data whatever else stays
    friend bool operator==(const Tag&, const Tag&) = default;
};

std::vector<Tag> defaultTags();

// One course of an event's set menu and the choices the guests have in it ("Secondo": carne, pesce).
struct Course {
    QString name;
    QStringList choices;
    friend bool operator==(const Course&, const Course&) = default;
};

// A special evening: one date and meal (one of the meals' names), with its own hours, a covers limit
// and a set menu at a price per person.
struct Event {
    QString name;
    QDate date;
    QString meal;
    int starts = 19 * 60 + 30; // minutes from midnight; an end at or before the start runs past midnight
    int ends = 23 * 60;
    std::optional<int> coversLimit; // none: the meal's own limit only
    std::vector<Course> menu;
    qint64 priceCents = 0; // per person, in euro cents; 0: no price said
    // The deposit rule that applies to its bookings, by name (the deposits' settings); empty: none.
    QString deposit;
    friend bool operator==(const Event&, const Event&) = default;
};

} // namespace Settings
