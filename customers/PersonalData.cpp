#include "customers/PersonalData.h"

#include "archive/Formats.h"
#include "archive/Rules.h"
#include "backup/Backup.h"
#include "customers/CustomerKey.h"
#include "phone/PhoneNumber.h"
#include "store/CallLog.h"
#include "store/CardLinks.h"
#include "store/CardTags.h"
#include "store/GuestFacts.h"
#include "store/History.h"
#include "store/Profiles.h"
#include "store/Requests.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <cstring>

namespace PersonalData {

namespace {
// The personal fields as an erase leaves them, each whole: its length byte and every byte after it
// (the name's text, then zeros). Erasing and testing byte by byte rather than through the texts:
// anonymising runs over hundreds of thousands of cards.
struct ErasedField {
    int offset;
    QByteArray bytes;
};
const std::vector<ErasedField>& erasedFields() {
    static const std::vector<ErasedField> fields = [] {
        TScheda blank;
        blank.set(Campo::Contatto, QString::fromLatin1(ErasedName));
        std::vector<ErasedField> out;
        for (Campo field : {Campo::Dettagli, Campo::Contatto, Campo::Tel, Campo::Email, Campo::Note}) {
            const FieldLayout& f = kFieldLayout[static_cast<int>(field)];
            out.push_back({f.offset, QByteArray(blank.bytes() + f.offset, f.capacity + 1)});
        }
        return out;
    }();
    return fields;
}

void eraseInPlace(TScheda& card) {
    for (const ErasedField& f : erasedFields())
        std::memcpy(card.bytes() + f.offset, f.bytes.constData(), size_t(f.bytes.size()));
}

// The age rule with its limit worked out once.
bool oldBefore(const TScheda& card, QDate limit, QDate today) {
    // The date as text: a plain ASCII date (every one the program writes) is decoded on the stack.
    const QByteArrayView raw = card.raw(Campo::Data);
    QChar ascii[16];
    bool plain = true;
    for (qsizetype i = 0; i < raw.size() && plain; ++i) {
        plain = static_cast<unsigned char>(raw[i]) < 0x80;
        ascii[i] = QChar(static_cast<unsigned char>(raw[i]));
    }
    const auto date =
        plain ? Formats::StrToDate(QStringView(ascii, raw.size())) : Formats::StrToDate(card.get(Campo::Data));
    if (!date || *date >= limit)
        return false;
    return Rules::fulfilled(card) || *date < today;
}
} // namespace

TScheda erased(const TScheda& card) {
    TScheda out = card;
    eraseInPlace(out);
    return out;
}

bool holdsPersonalData(const TScheda& card) {
    for (const ErasedField& f : erasedFields())
        if (std::memcmp(card.bytes() + f.offset, f.bytes.constData(), size_t(f.bytes.size())) != 0)
            return true;
    return false;
}

std::vector<Listed> ofCustomer(const QString& folder, QStringView name) {
    std::vector<Listed> out;
    const QByteArray key = CustomerKey::ofName(name);
    if (key.isEmpty())
        return out;
    Archivio::scan(folder, [&](const TScheda& card, int position) {
        if (CustomerKey::ofName(card.raw(Campo::Contatto)) == key && holdsPersonalData(card))
            out.push_back({position, card});
    });
    return out;
}

bool isOld(const TScheda& card, QDate today, int months) {
    return oldBefore(card, today.addMonths(-months), today);
}

bool isUpcoming(const TScheda& card, QDate today) {
    const auto date = Formats::StrToDate(card.get(Campo::Data));
    return date && (*date > today || (*date == today && !Rules::fulfilled(card)));
}

std::vector<Listed> olderThan(const QString& folder, QDate today, int months, const std::atomic<bool>* cancel) {
    std::vector<Listed> out;
    // Room for every record at once: only what is used is ever touched, and the list is not copied
    // as it grows.
    out.reserve(size_t(QFileInfo(Archivio::pathIn(folder)).size() / TScheda::Size));
    const QDate limit = today.addMonths(-months);
    Archivio::scan(folder, [&](const TScheda& card, int position) {
        if (cancel && position % 4096 == 0 && *cancel)
            throw Backup::Cancelled();
        if (oldBefore(card, limit, today) && holdsPersonalData(card))
            out.push_back({position, card});
    });
    return out;
}

namespace {
// The rows about the erased cards follow them, and what they remember of the personal fields goes.
void forgetInStore(const QString& folder, const std::vector<Listed>& listed, const Outcome& outcome,
                   size_t rewrittenFrom, size_t indexesFrom) noexcept {
    if (outcome.rewritten.size() == rewrittenFrom && outcome.erasedIndexes.size() == indexesFrom)
        return;
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return;
    try {
        Store store(folder, Store::Need::Read);
        if (!store.canWrite())
            return;
        std::vector<std::pair<int, const TScheda*>> cards; // as they were listed
        for (size_t i = indexesFrom; i < outcome.erasedIndexes.size(); ++i) {
            const Listed& l = listed[size_t(outcome.erasedIndexes[i])];
            cards.emplace_back(l.position, &l.card);
        }
        if (outcome.rewritten.size() > rewrittenFrom) {
            QHash<int, const TScheda*> byPosition;
            for (const Listed& l : listed)
                byPosition.insert(l.position, &l.card);
            for (size_t i = rewrittenFrom; i < outcome.rewritten.size(); ++i)
                if (const TScheda* card = byPosition.value(outcome.rewritten[i].position))
                    cards.emplace_back(outcome.rewritten[i].position, card);
        }
        History::forgetPersonal(store.db(), cards, &PersonalData::erased);
    } catch (...) {
        // The archive is erased; entries marked before the archive's writes follow their cards when
        // reconciled, the rows of any other erased card are set aside then.
    }
}
// The run is over: the marks of the cards it did not rewrite (a write that failed, a stop, a card
// changed since it was listed) go. One whose record cannot be read again keeps its mark: that only
// lets the rows go with an erased card of the same day and time at that position.
void unmarkUnwritten(const QString& folder, std::optional<StoreConnection>& marks, const std::vector<int>& marked,
                     const QSet<int>& rewritten, const std::vector<Listed>& listed) noexcept {
    if (!marks || marked.empty())
        return;
    try {
        std::vector<int> left;
        for (int position : marked)
            if (!rewritten.contains(position))
                left.push_back(position);
        if (left.empty())
            return;
        QHash<int, const TScheda*> byPosition;
        for (const Listed& l : listed)
            byPosition.insert(l.position, &l.card);
        Sql::Transaction transaction(marks->db());
        for (int position : left) {
            const TScheda* before = byPosition.value(position);
            const TScheda after = erased(*before);
            std::optional<TScheda> now;
            try {
                now = Archivio::readAt(folder, position);
            } catch (const ArchiveError&) {
            }
            if (now && CardLinks::checkOf(*now) != CardLinks::checkOf(after))
                CardLinks::unmark(marks->db(), position, *before, after);
        }
        transaction.commit();
    } catch (...) {
    }
}
} // namespace

namespace {
// Runs change on the folder's store: true once done, and when there is no store at all.
bool inStore(const QString& folder, const std::function<void(Sql::Database&)>& change) {
    if (!QFileInfo::exists(Store::pathIn(folder)))
        return true;
    try {
        Store store(folder, Store::Need::Read);
        if (!store.canWrite())
            return false;
        change(store.db());
        return true;
    } catch (const StoreError&) {
        return false;
    }
}
} // namespace

bool forgetProfile(const QString& folder, QStringView name) {
    return inStore(folder, [&](Sql::Database& db) {
        const QByteArray key = CustomerKey::ofName(name);
        Profiles::erase(db, key);
        CustomerTags::erase(db, key);
        CustomerLanguage::erase(db, key);
    });
}

bool forgetTraces(const QString& folder, QStringView name, const std::vector<Listed>& erasedCards,
                  const std::vector<Listed>& kept) {
    History::Traces traces;
    traces.name = CustomerKey::ofName(name);
    for (const std::vector<Listed>* cards : {&erasedCards, &kept})
        for (const Listed& l : *cards) {
            if (const QByteArray phone = CustomerKey::ofPhone(l.card.raw(Campo::Tel));
                !phone.isEmpty() && !traces.phones.contains(phone))
                traces.phones << phone;
            if (const QString email = l.card.get(Campo::Email).trimmed();
                !email.isEmpty() && !traces.emails.contains(email, Qt::CaseInsensitive))
                traces.emails << email;
        }
    return inStore(folder, [&](Sql::Database& db) {
        QList<qint64> keep;
        for (const Listed& l : kept)
            if (const auto id = CardLinks::find(db, l.position, l.card))
                keep << *id;
        History::forgetTraces(db, traces, keep);
        CardTags::forgetHealthOf(db, traces.name, keep);
        // The calls heard from the customer go as well, by name and by every number on their cards.
        QList<QByteArray> numbers;
        for (const std::vector<Listed>* cards : {&erasedCards, &kept})
            for (const Listed& l : *cards)
                for (const QByteArray& n : PhoneNumber::numbersIn(l.card.raw(Campo::Tel)))
                    if (!numbers.contains(n))
                        numbers << n;
        CallLog::forget(db, name, numbers);
        Requests::forget(db, traces.name, traces.phones, traces.emails);
    });
}

bool forgetSetAsideBefore(const QString& folder, QDate limit) {
    return inStore(folder,
                   [&](Sql::Database& db) {
                       History::forgetSetAsideBefore(db, QDateTime(limit, QTime(0, 0)));
                       Requests::anonymiseBefore(db, limit);
                   });
}

void erase(const QString& folder, const std::vector<Listed>& listed, Outcome& outcome, const Progress& progress,
           Keep keep) {
    // Before the first archive write, every listed card's entry is marked for the erased card and its
    // rows forget the personal data, in one write of the store: a program stopped, or a store
    // failing, between the archive's writes and forgetInStore leaves each entry matching its card,
    // erased or not yet. Best effort: without the store the erase goes on as it would without one.
    std::optional<StoreConnection> marks;
    std::vector<int> marked;
    try {
        marks = CardLinks::openForMarks(folder);
        if (marks) {
            std::vector<std::pair<int, const TScheda*>> cards;
            cards.reserve(listed.size());
            for (const Listed& l : listed)
                cards.emplace_back(l.position, &l.card);
            marked = History::forgetBeforeErase(marks->db(), cards, &PersonalData::erased);
        }
    } catch (const StoreError&) {
        marks.reset();
        marked.clear();
    }
    QSet<int> rewritten; // positions of the cards on the disk erased, for the marks left at the end
    const auto storeFollows =
        qScopeGuard([&, rewrittenFrom = outcome.rewritten.size(), indexesFrom = outcome.erasedIndexes.size()] {
            unmarkUnwritten(folder, marks, marked, rewritten, listed);
            forgetInStore(folder, listed, outcome, rewrittenFrom, indexesFrom);
        });
    int handled = 0;
    size_t next = 0;
    while (next < listed.size()) {
        // The batch: the cards after next whose records lie within BatchBytes of its first one.
        const size_t begin = next;
        const int first = listed[begin].position;
        size_t end = begin + 1;
        while (end < listed.size() && listed[end].position > listed[end - 1].position &&
               qint64(listed[end].position - first + 1) * TScheda::Size <= BatchBytes)
            ++end;
        int erasedHere = 0, skippedHere = 0;
        bool stop = false;
        std::vector<Listed> written;
        std::vector<int> writtenIndexes;
        std::vector<int> erasing; // the batch's cards about to be written
        Archivio::rewriteSpan(
            folder, first, listed[end - 1].position,
            [&](TScheda* records, int count, bool cutShort, std::vector<bool>& changed) {
                for (size_t i = begin; i < end; ++i) {
                    const Listed& item = listed[i];
                    const int at = item.position - first;
                    if (at >= count && cutShort)
                        break; // not read: the read error ends the run
                    if (progress && !progress(handled)) {
                        stop = true;
                        break;
                    }
                    ++handled;
                    ++next;
                    if (item.position < 1 || at >= count || !records[at].sameFields(item.card)) {
                        ++skippedHere; // changed or gone since it was listed
                        continue;
                    }
                    eraseInPlace(records[at]); // the same fields as listed
                    changed[size_t(at)] = true;
                    ++erasedHere;
                    erasing.push_back(item.position);
                    if (keep == Keep::Cards)
                        written.push_back({item.position, records[at]});
                    else
                        writtenIndexes.push_back(int(i));
                }
            },
            [&] { // counted once the batch is on the disk
                outcome.erased += erasedHere;
                outcome.skipped += skippedHere;
                outcome.rewritten.insert(outcome.rewritten.end(), std::make_move_iterator(written.begin()),
                                         std::make_move_iterator(written.end()));
                outcome.erasedIndexes.insert(outcome.erasedIndexes.end(), writtenIndexes.begin(), writtenIndexes.end());
                for (int position : erasing)
                    rewritten.insert(position);
            });
        if (stop) {
            outcome.stopped = true;
            return;
        }
    }
}

void eraseAfterBackup(const QString& folder, const std::vector<Listed>& listed, const QDateTime& now, Outcome& outcome,
                      const Progress& progress, const std::atomic<bool>* cancel, Keep keep) {
    if (listed.empty())
        return;
    try {
        Backup::make(folder, now, cancel);
    } catch (const ArchiveError& e) {
        throw BackupFailed(e.message());
    }
    erase(folder, listed, outcome, progress, keep);
}

} // namespace PersonalData
