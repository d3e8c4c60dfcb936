#pragma once
#include "archive/TScheda.h"
#include "service/DayIndex.h"
#include "service/Settings.h"

#include <QList>
#include <QString>

#include <vector>

// The double-booking check a save makes: which other cards of the same arrival date, not yet
// fulfilled, already hold one of the card's tables or the same customer.
//
// Same table: the meals are the same (trimmed, any letter case), or either meal is blank and the
// arrival times are less than two hours apart (a time that cannot be read counts as close); and
// the two "Tavoli assegnati" texts share a table number (see TableNumbers). Same customer: the
// same name or the same telephone number (see CustomerKey). The card's own record, at the position
// it is being rewritten to, is never compared with it.
//
// Given the restaurant's settings, the check knows time: two cards share a table when their
// "Tavoli assegnati" name a table in common (the configured names, or numbers as above when none
// are configured) and their stays overlap (arrival to arrival plus the party's length; a time that
// cannot be read overlaps every stay), whatever their meals. It also notes the covers of the
// card's meal over that weekday's limit (and the quarter of an hour's arrivals over theirs), the covers
// of the event the card belongs to over the event's limit, a party larger than its tables seat, and a
// day or hour when the restaurant is closed.
struct BookingConflict {
    int position = 0;
    std::vector<qint64> tables; // the tables both cards hold; empty when only the customer is the same
    QStringList tableNames;     // the same by name, when the check knows the restaurant
    bool sameCustomer = false;
    bool byPhoneOnly = false; // the same telephone number under another name
    // The other card, trimmed.
    QString customer, time, meal, persons;
};

struct ConflictReport {
    QString date, meal;               // of the card being saved, trimmed
    QList<BookingConflict> conflicts; // in file order
    // Persons of the other unfulfilled cards of the same date and meal, and with this card's added.
    qint64 coversBooked = 0;
    qint64 coversWithThis = 0;
    // What the restaurant's settings have to say: covers over a limit, seats, closures.
    QStringList notes;
};

// The check over cards handed to it one by one, as a scan reads them: each a card that holds its
// tables (DayLoad::holds; the caller leaves out the rest).
class ConflictCheck {
public:
    // ownPosition: the 1-based position the card is rewritten to, or 0 for a new card.
    // restaurant: the settings that make the check time-aware; none, the check as before them.
    ConflictCheck(const TScheda& card, int ownPosition, const Settings::All* restaurant = nullptr);
    void consider(const TScheda& other, int position);
    // Adds the notes that need every card seen; call once after the last consider().
    void finish();
    const ConflictReport& report() const { return m_report; }

private:
    int m_own;
    QByteArray m_date, m_meal, m_name, m_phone;
    std::vector<qint64> m_tables;
    int m_minutes; // arrival time in minutes from midnight, -1 when it cannot be read
    ConflictReport m_report;
    // With the restaurant's settings.
    const Settings::All* m_restaurant = nullptr;
    QDate m_day;
    QStringList m_tableNames;
    int m_stayMinutes = 0;
    int m_mealIndex = -1;
    qint64 m_persons = 0;
    qint64 m_mealCovers = 0; // this card's and the others' of the same meal
    qint64 m_slotCovers = 0; // the same, arriving in this card's quarter of an hour
    const Settings::Event* m_event = nullptr; // the event the card belongs to (service/Events)
    qint64 m_eventCovers = 0;                 // this card's and the others' of that event
};

// The check over the cards of the card's date that hold their tables (DayLoad::standingIn of what
// DayLoad::scanDay or the day index give, in ascending positions; cards of other dates are passed
// over): records is how many the archive holds.
ConflictReport CheckDay(const TScheda& card, int ownPosition, const std::vector<DayCard>& dayCards, int records,
                        const Settings::All* restaurant = nullptr);

// One scan of the archive (throws ArchiveError). A missing archive holds no conflict and is not
// created; nor does a position past the end of the file, where the save cannot write.
ConflictReport FindConflicts(const QString& folder, const TScheda& card, int ownPosition,
                             const Settings::All* restaurant = nullptr);

// The question the save asks before writing, or an empty text when there is nothing to ask: at most
// five lines (the conflicts, then the notes), then how many more, the covers of that date and meal,
// and "Salvare comunque la scheda?".
QString ConflictQuestion(const ConflictReport& report);
