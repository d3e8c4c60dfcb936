#pragma once
#include "archive/Archivio.h"
#include "archive/TScheda.h"
#include "store/Connection.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Sql {
class Statement;
}

// Rows about one card hang on the card's entry in the store: its position in the archive and a
// check of the card (its date, time and name as this program last wrote them). A row never attaches
// to a different card: when the card at that position no longer matches (a restored older archive,
// a hand-copied file, another program's edit), its entry is set aside — kept, never shown — and
// counted for the information window.
namespace CardLinks {

// The check of a card: a 64-bit hash of its date, hours, minutes and name as stored.
qint64 checkOf(const TScheda& card);

// A position as an entry stores it, when a card can be there (1 up to the largest int). An entry of
// a damaged or hand-edited store that names one outside is no card's: it is never cut down to fit
// another card's position.
std::optional<int> positionOf(qint64 stored);

// An entry's two checks as a query reads them: the card as this program last wrote it, and the card
// a rewrite under way (or stopped half-way) is putting in its place — the same as the first when no
// rewrite is. A query selects them side by side as "card_check, coalesce(next_check, card_check)".
struct Checks {
    qint64 current = 0;
    qint64 next = 0;
    // Whether the entry is the card's with this check.
    bool match(qint64 check) const { return check == current || check == next; }
};

// The entry of the card at this position, when it matches the card; none otherwise.
std::optional<qint64> find(Sql::Database& db, int position, const TScheda& card);
// The entry of the card, made when there is none. An entry there that does not match is set aside
// first, so the new card starts clean.
qint64 attach(Sql::Database& db, int position, const TScheda& card);
// The card at position is being rewritten by this program from `before` to `after`: its entry
// follows it (call in the same transaction as the rows it carries).
void rewritten(Sql::Database& db, int position, const TScheda& before, const TScheda& after);

// Before the card at position is rewritten in the archive from `before` to `after`: its entry takes
// the check of `after` beside its own, in a write of its own, so that should the program stop (or the
// store fail) between the archive's write and rewritten(), the rows are still the card's. True when
// the entry was marked (there is one, its card_check is `before`'s, and the rewrite changes it).
bool mark(Sql::Database& db, int position, const TScheda& before, const TScheda& after);
// The rewrite did not happen: the mark goes.
void unmark(Sql::Database& db, int position, const TScheda& before, const TScheda& after);

// The positions of cards as a JSON array, for a query joining json_each(?) with the entries: the
// rows of many cards in one statement.
QString positionList(const std::vector<std::pair<int, qint64>>& cards);

// The rows about many cards in one statement, each only while its entry is still the card's with the
// check given. `query` selects from `json_each(?1) AS p JOIN cards AS c ON c.position = p.value AND
// c.set_aside = 0` (and whatever it joins further) c.position, c.card_check and
// coalesce(c.next_check, c.card_check) first; `row` reads its own columns from the fourth on.
void eachCurrent(Sql::Database& db, const std::vector<std::pair<int, qint64>>& cards, const char* query,
                 const std::function<void(int position, Sql::Statement& row)>& row);

// Compares every entry in use with the archive in the folder and sets aside those whose card no
// longer matches (or is gone). Returns how many were set aside now. Throws ArchiveError when the
// archive cannot be read, StoreError when the store cannot be written.
int reconcile(Sql::Database& db, const QString& dataFolder);
// Entries set aside so far.
int setAsideCount(Sql::Database& db);

} // namespace CardLinks

namespace CardLinks {
// mark() and unmark() on the store in the folder, for the windows that rewrite a card: best effort.
// No store, one that cannot be written or is busy past its timeout, or a failing write leave things
// as they are (the rewrite goes on; only the rows' safety net is missing). True when marked.
bool markRewrite(const QString& dataFolder, int position, const TScheda& before, const TScheda& after);
void unmarkRewrite(const QString& dataFolder, int position, const TScheda& before, const TScheda& after);
// The connection markRewrite writes through, for a run that marks many cards (erasing personal data,
// batch by batch). None when there is no store, or it is of another version or cannot be written.
// Throws StoreError.
std::optional<StoreConnection> openForMarks(const QString& dataFolder);

// Every write in the store about a card a window shows (its outcome, a reminder sent) runs through
// here: write() runs while the archive in the folder is held under its exclusive lock and still has,
// at position, the card as the window read it (field by field). Another copy that moved the card,
// renamed it or put another card there meanwhile would have the rows follow a card that is not there
// any more, setting aside the real card's history and hanging them on none. Then nothing runs, and
// what the archive holds there now comes back for the window to ask. Throws ArchiveError (nothing
// written), and whatever write() throws.
struct Elsewhere {
    std::optional<TScheda> now; // the record at the position now; none: the archive ends before it
};
std::optional<Elsewhere> whileFiled(const QString& dataFolder, int position, const TScheda& card,
                                    const std::function<void()>& write);

// For the information window: the rows of the folder's store set aside, after comparing them with
// the archive. 0 when there is no store or it cannot be read.
int setAsideIn(const QString& dataFolder);
} // namespace CardLinks
