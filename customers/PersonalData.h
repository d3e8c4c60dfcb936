#pragma once
#include "archive/Archivio.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// Erasing customers' personal data from the archive, card by card and in place: the name becomes
// "Cliente cancellato" and the telephone, e-mail, special requests and notes are blanked; every
// other field (date, time, meal, tables, persons, price, flag) stays for the figures, and no record
// moves or goes away.
namespace PersonalData {

inline constexpr const char* ErasedName = "Cliente cancellato";
inline constexpr int MinMonths = 6;
inline constexpr int MaxMonths = 120;
inline constexpr int DefaultMonths = 24;

// A card as it was when listed, and where it lies (1-based).
struct Listed {
    int position = 0;
    TScheda card;
};

// The card with its personal fields erased.
TScheda erased(const TScheda& card);
// False for a card already erased (or holding nothing personal): erasing it would change nothing.
bool holdsPersonalData(const TScheda& card);

// A booking still to come: dated after today, or today and not yet fulfilled.
bool isUpcoming(const TScheda& card, QDate today);

// The customer's cards: the same name as the customer index compares names (trimmed, letter case
// and runs of blanks ignored), holding personal data, in file order. Throws ArchiveError.
std::vector<Listed> ofCustomer(const QString& folder, QStringView name);

// The age rule: the arrival date is older than months before today, and the card is fulfilled or
// its date past. A card whose date cannot be read is never old.
bool isOld(const TScheda& card, QDate today, int months);
// The old cards holding personal data, in file order. Throws ArchiveError, and Backup::Cancelled
// when cancel becomes true.
std::vector<Listed> olderThan(const QString& folder, QDate today, int months,
                              const std::atomic<bool>* cancel = nullptr);

// What a run did, also when it stopped part-way.
struct Outcome {
    int erased = 0;
    int skipped = 0;                // changed or gone since they were listed: left as they are
    bool stopped = false;           // progress asked to stop before every listed card was handled
    std::vector<Listed> rewritten;  // the cards as now written, for the customer index (Keep::Cards)
    std::vector<int> erasedIndexes; // which of the listed cards were erased, in order (Keep::Indexes)
};

// What a run keeps of the cards it erased: the cards as written (a customer's few), or only which of
// the listed ones (anonymising, where the cards would take as much memory again as the list; each is
// erased(listed card)).
enum class Keep { Cards, Indexes };

// Told before each card how many listed cards were handled so far; false stops the run there. It is
// called with the archive locked, so it must only take note and return (another thread may read
// what it notes).
using Progress = std::function<bool(int handled)>;

// One hold of the archive's lock covers the listed cards within this many bytes of the first one.
inline constexpr qint64 BatchBytes = 4 << 20;

// Rewrites each listed card erased, in place, in batches (the store's rows about each erased card
// follow it, and the personal fields' old values in its history are blanked): under one hold of the archive's lock the
// batch's records are read again, those still as listed are erased and written, and the batch is
// flushed once; a record that no longer matches what was listed (or is gone) is skipped and counted.
// An ArchiveError stops the run and propagates; outcome then says what was done before it (the
// batch that failed is not counted). Everything counted as erased has been flushed.
void erase(const QString& folder, const std::vector<Listed>& listed, Outcome& outcome, const Progress& progress = {},
           Keep keep = Keep::Cards);

// The store beside the archive forgets the customer's profile (allergies, notes), tags and language.
// Nothing happens when there is no store; a store that cannot be written is left as it is (false).
bool forgetProfile(const QString& folder, QStringView name);

// The customer's values that the store keeps beyond the rows of their erased cards go too: rows set
// aside after a restore or a replaced card, and what other cards' histories remember of their name,
// telephones and e-mail addresses (History::forgetTraces), and the health tags of their bookings on
// rows set aside (CardTags::forgetHealthOf), the calls heard from them (CallLog::forget) and their
// booking requests (Requests::forget). erasedCards and kept: the customer's cards
// erased and those left as they are (bookings to come), whose own rows stay. Nothing happens when there
// is no store; one that cannot be written is left as it is (false).
bool forgetTraces(const QString& folder, QStringView name, const std::vector<Listed>& erasedCards,
                  const std::vector<Listed>& kept);
// Anonymising: the rows set aside with nothing recorded since `limit` forget their personal values
// (History::forgetSetAsideBefore), and so do the booking requests older than it
// (Requests::anonymiseBefore). As forgetTraces for a missing store or one that cannot be written.
bool forgetSetAsideBefore(const QString& folder, QDate limit);

// The backup an erase makes first could not be made; the message is the reason.
class BackupFailed : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// The same after a checked backup of the archive (Backup::make), which is made first: a failing
// backup throws BackupFailed before any card is touched. cancel stops the backup (Backup::Cancelled
// is thrown, nothing erased).
void eraseAfterBackup(const QString& folder, const std::vector<Listed>& listed, const QDateTime& now, Outcome& outcome,
                      const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr,
                      Keep keep = Keep::Cards);

} // namespace PersonalData
