#pragma once
#include "archive/TScheda.h"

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
struct BookingConflict {
    int position = 0;
    std::vector<qint64> tables; // the tables both cards hold; empty when only the customer is the same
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
};

// The check over cards handed to it one by one, as a scan reads them.
class ConflictCheck {
public:
    // ownPosition: the 1-based position the card is rewritten to, or 0 for a new card.
    ConflictCheck(const TScheda& card, int ownPosition);
    void consider(const TScheda& other, int position);
    const ConflictReport& report() const { return m_report; }

private:
    int m_own;
    QByteArray m_date, m_meal, m_name, m_phone;
    std::vector<qint64> m_tables;
    int m_minutes; // arrival time in minutes from midnight, -1 when it cannot be read
    ConflictReport m_report;
};

// One scan of the archive (throws ArchiveError). A missing archive holds no conflict and is not
// created; nor does a position past the end of the file, where the save cannot write.
ConflictReport FindConflicts(const QString& folder, const TScheda& card, int ownPosition);

// The question the save asks before writing, or an empty text when there is nothing to ask: at most
// five conflicts, one line each, then how many more, the covers of that date and meal, and
// "Salvare comunque la scheda?".
QString ConflictQuestion(const ConflictReport& report);
