#pragma once
#include "archive/TScheda.h"
#include "service/DayIndex.h"
#include "service/Deposits.h"
#include "service/Settings.h"
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// Where each booking's deposit stands today: what the rules ask of it, what the store says was done,
// and whether it is late. What the editor's line, the plan's marks, the startup strip, the reminders'
// list and the save's question all read, so that no two of them disagree about one booking.
namespace DepositChase {

struct Standing {
    int position = 0;
    TScheda card;
    Deposits::Due due;
    Deposits::CardDeposit deposit; // Da richiedere when the store has no row for it
    Outcome outcome = Outcome::None;
    // Still to ask or to pay, its deadline passed, the booking neither closed nor over.
    bool overdue = false;
    // Still to ask or to pay, its deadline not passed yet but today or tomorrow.
    bool dueSoon = false;
    // Worth a word anywhere: asked by the rules, or given a state by hand.
    bool speaks() const { return due.due || deposit.state != Deposits::State::DaRichiedere; }
};

// Each card's standing at `now`. db: none when there is no store that can be read (then every
// deposit is still to ask, and no creation time is known). Throws StoreError.
std::vector<Standing> standings(Sql::Database* db, const std::vector<DayCard>& cards, const Settings::All& settings,
                                const QDateTime& now);
Standing standingOf(Sql::Database* db, int position, const TScheda& card, const Settings::All& settings,
                    const QDateTime& now);

// The deposits to chase among those cards: late ones, and those due today or tomorrow, the earliest
// deadline first. Throws StoreError.
std::vector<Standing> toChase(Sql::Database* db, const std::vector<DayCard>& cards, const Settings::All& settings,
                              const QDateTime& now);

// "Caparra 160 € non pagata: scaduta il 13/12 alle 20:30" / "Caparra da richiedere: scaduta il …";
// "Caparra 160 € da pagare entro domani alle 20:30" for one due soon; empty for one neither.
QString lateText(const Standing& standing, const QDateTime& now);

// The bookings of today and after, gathered in a pass over the archive: the ones whose deposit may
// still be chased.
class Collector {
public:
    explicit Collector(QDate today = {}) : m_today(today) {}
    void consider(const TScheda& card, int position);
    const std::vector<DayCard>& cards() const { return m_cards; }

private:
    QDate m_today;
    std::vector<DayCard> m_cards;
};

// For the save's question: the customer's other bookings whose deposit was kept, or asked and never
// paid by its deadline, one sentence each. Reads those cards in the archive folder (only the few the
// store has such a row for). Throws StoreError; a card that cannot be read is left out.
QStringList customerNotes(Sql::Database& db, const QString& folder, const TScheda& card, int ownPosition,
                          const Settings::All& settings, const QDateTime& now);

} // namespace DepositChase
