// The startup screen's one pass over the archive.
#pragma once
#include "app/SenzaEsito.h"
#include "platform/SummaryList.h"
#include "service/DayFigures.h"
#include "service/DayIndex.h"
#include "store/DepositChase.h"
#include "store/Outcomes.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TScheda;

// The startup screen's one pass over the archive: its imminent list and their count, the
// calendar's figures, the last days' bookings still to be marked and tomorrow's cards for the
// reminders' note, the cancelled and no-show cards left out of all of it.
//
// At launch (main) the pass is made ahead on a worker thread while the windows are built, so that
// on a large archive the screen does not wait for the whole read after them. The first showing takes it
// only when it was made for the same folder, day and cancelled cards and the archive file is still
// the one it read (same file, size and times); otherwise the showing reads as it always does.
namespace AvvioScan {

class Pass {
public:
    explicit Pass(QDate today);
    // A card of the archive at its position, its summary line (when imminent) going into lines.
    void consider(const TScheda& card, int position, const Outcomes::LeftOut& leftOut, SummaryList::Lines& lines);

    int imminent = 0;    // the lines given
    int readRecords = 0; // the position of the last card considered
    DayFigures figures;
    AfterService::Collector afterService;
    std::vector<DayCard> tomorrow;
    DepositChase::Collector coming; // today's bookings and later ones, for the deposits' notice
    std::vector<DayCard> today; // for the parties late (LateNotice)

private:
    QDate m_today;
    QByteArray m_tomorrow; // dd/MM/yyyy as the program writes it
    QByteArray m_todayText;
};

// A whole pass made ahead, with the lines it gathered.
struct Ahead {
    Pass pass;
    SummaryList::Lines lines;
};

// The cancelled and no-show cards used when the store cannot be read (none): the startup screen's
// and the pass's, the same object, so that a pass made ahead is known to have used them.
const std::shared_ptr<const Outcomes::LeftOut>& noneLeftOut();

// Starts the pass on a worker thread (a pass made ahead and not taken is dropped first).
void readAhead(const QString& folder, QDate today);
// Waits until a pass under way is made (for tests: what they change afterwards it has not seen).
void waitAhead();
// The pass made ahead, waiting for it if it is still under way, when it fits the showing: the same
// folder and day, the same cancelled cards (the very set leftOut), every card read and the archive
// file unchanged since. Given once; nothing otherwise.
std::optional<Ahead> take(const QString& folder, QDate today, const std::shared_ptr<const Outcomes::LeftOut>& leftOut);

} // namespace AvvioScan
