// The tables field's list of free tables.
#pragma once
#include "service/Availability.h"
#include "service/BookingPause.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class DropDownList;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

// The tables field's help once the restaurant's tables are configured: with the date, the time and
// the persons filled, a list under the field offers the tables free for the whole stay that seat
// the party (best fit first, then joinable pairs; arrows and Enter or a click choose, Esc closes
// it, typing on narrows it or ignores it). Without configured tables, or with settings that cannot
// be read, it offers nothing and the field behaves as ever. While bookings are paused for the
// card's meal (BookingPause) it offers no table and its one line says why.
class TableOffers : public QObject {
public:
    struct Fields {
        QLineEdit* date;
        QComboBox* hours;
        QComboBox* minutes;
        QLineEdit* persons;
        QLineEdit* tables;
        QComboBox* meal = nullptr; // the card's meal, which a pause in taking bookings is looked up by
    };
    // position: the 1-based position of the card on screen (0: a new card), whose own record holds
    // no table against it.
    TableOffers(const Fields& fields, std::function<int()> position, QWidget* window);

    void closeList();
    QListWidget* list() const;

private:
    void offer();
    void narrow();
    void choose(int row);

    Fields m_fields;
    std::function<int()> m_position;
    DropDownList* m_list;
    std::vector<Availability::Offer> m_free;    // free for the stay on screen
    std::vector<Availability::Offer> m_offered; // those shown, as the typed text narrows them
    std::optional<BookingPause::Pause> m_paused; // why nothing is offered, while bookings are paused
};
