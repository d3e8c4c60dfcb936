#include "store/CardLinks.h"

#include "archive/Archivio.h"
#include "store/Sqlite.h"

#include <QFileInfo>
#include <QHash>

#include <limits>

namespace CardLinks {

qint64 checkOf(const TScheda& card) {
    // FNV-1a over each field's length and bytes: stable across runs and builds, unlike qHash.
    quint64 hash = 14695981039346656037ull;
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (Campo field : {Campo::Data, Campo::OreApp, Campo::MinutiApp, Campo::Contatto}) {
        const QByteArrayView bytes = card.raw(field);
        add(static_cast<unsigned char>(bytes.size()));
        for (char c : bytes)
            add(static_cast<unsigned char>(c));
    }
    return qint64(hash);
}

std::optional<int> positionOf(qint64 stored) {
    if (stored < 1 || stored > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(stored);
}

namespace {
struct Entry {
    qint64 id;
    Checks checks;
};

std::optional<Entry> inUse(Sql::Database& db, int position) {
    Sql::Statement s = db.prepare("SELECT id, card_check, coalesce(next_check, card_check) FROM cards "
                                  "WHERE position = ?1 AND set_aside = 0");
    s.bind(1, position);
    if (!s.step())
        return std::nullopt;
    return Entry{s.integer(0), {s.integer(1), s.integer(2)}};
}

void setAside(Sql::Database& db, qint64 id) {
    db.prepare("UPDATE cards SET set_aside = 1 WHERE id = ?1").bind(1, id).run();
}

// The entry is the card's with this check from now on, and no rewrite is under way.
void follow(Sql::Database& db, qint64 id, qint64 check) {
    db.prepare("UPDATE cards SET card_check = ?2, next_check = NULL WHERE id = ?1").bind(1, id).bind(2, check).run();
}
} // namespace

std::optional<qint64> find(Sql::Database& db, int position, const TScheda& card) {
    const auto entry = inUse(db, position);
    if (!entry || !entry->checks.match(checkOf(card)))
        return std::nullopt;
    return entry->id;
}

qint64 attach(Sql::Database& db, int position, const TScheda& card) {
    const qint64 check = checkOf(card);
    if (const auto entry = inUse(db, position)) {
        if (entry->checks.current == check)
            return entry->id;
        if (entry->checks.next == check) { // a rewrite stopped after the archive's write: the card's own
            follow(db, entry->id, check);
            return entry->id;
        }
        setAside(db, entry->id);
    }
    db.prepare("INSERT INTO cards (position, card_check) VALUES (?1, ?2)").bind(1, position).bind(2, check).run();
    return db.lastInsertId();
}

void rewritten(Sql::Database& db, int position, const TScheda& before, const TScheda& after) {
    const auto entry = inUse(db, position);
    if (!entry)
        return;
    // Already following `after`: adopted meanwhile (reconcile, another window) after the mark.
    if (!entry->checks.match(checkOf(before)) && entry->checks.current != checkOf(after)) {
        setAside(db, entry->id); // it belonged to a card this one had already replaced
        return;
    }
    follow(db, entry->id, checkOf(after));
}

bool mark(Sql::Database& db, int position, const TScheda& before, const TScheda& after) {
    const qint64 from = checkOf(before);
    const qint64 to = checkOf(after);
    if (from == to)
        return false; // the entry matches the card before and after alike
    // One statement: what it compares is what it writes, whoever else writes the store. An entry still
    // marked by an earlier rewrite, whose card is not yet `before`, is left as it is: whether that
    // rewrite landed is for the archive to say (reconcile, rewritten), not for this one to guess.
    db.prepare("UPDATE cards SET next_check = ?3 WHERE position = ?1 AND set_aside = 0 AND card_check = ?2")
        .bind(1, position)
        .bind(2, from)
        .bind(3, to)
        .run();
    return db.changes() > 0;
}

void unmark(Sql::Database& db, int position, const TScheda& before, const TScheda& after) {
    db.prepare("UPDATE cards SET next_check = NULL "
               "WHERE position = ?1 AND set_aside = 0 AND card_check = ?2 AND next_check = ?3")
        .bind(1, position)
        .bind(2, checkOf(before))
        .bind(3, checkOf(after))
        .run();
}

QString positionList(const std::vector<std::pair<int, qint64>>& cards) {
    QString list;
    list.reserve(qsizetype(cards.size()) * 8 + 2);
    list += u'[';
    for (const auto& card : cards) {
        if (list.size() > 1)
            list += u',';
        list += QString::number(card.first);
    }
    list += u']';
    return list;
}

void eachCurrent(Sql::Database& db, const std::vector<std::pair<int, qint64>>& cards, const char* query,
                 const std::function<void(int position, Sql::Statement& row)>& row) {
    if (cards.empty())
        return;
    QHash<int, qint64> checks;
    checks.reserve(qsizetype(cards.size()));
    for (const auto& [position, check] : cards)
        checks.insert(position, check);
    Sql::Statement s = db.prepare(query);
    s.bind(1, positionList(cards));
    while (s.step()) {
        const int position = int(s.integer(0));
        const auto check = checks.constFind(position);
        if (check != checks.cend() && Checks{s.integer(1), s.integer(2)}.match(*check))
            row(position, s);
    }
}

int reconcile(Sql::Database& db, const QString& dataFolder) {
    QHash<int, Entry> entries;
    std::vector<qint64> strays; // entries naming a position no card can have
    {
        Sql::Statement s = db.prepare(
            "SELECT id, position, card_check, coalesce(next_check, card_check) FROM cards WHERE set_aside = 0");
        while (s.step()) {
            if (const auto position = positionOf(s.integer(1)))
                entries.insert(*position, Entry{s.integer(0), {s.integer(2), s.integer(3)}});
            else
                strays.push_back(s.integer(0));
        }
    }
    // No archive here (yet): nothing to compare with, and reading must not create one.
    if ((entries.isEmpty() && strays.empty()) || !QFileInfo::exists(Archivio::pathIn(dataFolder)))
        return 0;
    QHash<int, qint64> found; // position -> check of the card there now
    Archivio::scan(dataFolder, [&](const TScheda& card, int position) {
        if (entries.contains(position))
            found.insert(position, checkOf(card));
    });
    Sql::Transaction transaction(db);
    for (qint64 id : strays)
        setAside(db, id);
    int count = int(strays.size());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const auto there = found.constFind(it.key());
        if (there == found.cend() || !it->checks.match(*there)) {
            setAside(db, it->id);
            ++count;
        } else if (*there != it->checks.current) {
            follow(db, it->id, *there); // a rewrite stopped after the archive's write: the card's own
        }
    }
    transaction.commit();
    return count;
}

int setAsideCount(Sql::Database& db) {
    return int(db.scalar("SELECT count(*) FROM cards WHERE set_aside = 1"));
}

} // namespace CardLinks

#include "store/Store.h"

// The mark's own connection. The store's full opening (its integrity check reads the whole of a small
// file, its schema brought forward) is the step after the archive's write; this one only writes to a
// store already of this version, so a save opens the store fully once, as it did before the mark.
// None when there is no store, or it is of another version or cannot be written.
std::optional<StoreConnection> CardLinks::openForMarks(const QString& dataFolder) {
    const QString path = Store::pathIn(dataFolder);
    if (!QFileInfo(path).isFile())
        return std::nullopt; // nothing kept about cards yet
    Sql::Database db(path, Sql::Database::Mode::ReadWrite);
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(Store::BusyTimeoutMs).toLatin1().constData());
    db.exec("PRAGMA synchronous = FULL");
    if (db.readOnly() || db.scalar("PRAGMA user_version") != Store::Version)
        return std::nullopt;
    return StoreConnection(std::move(db));
}

bool CardLinks::markRewrite(const QString& dataFolder, int position, const TScheda& before, const TScheda& after) {
    if (checkOf(before) == checkOf(after))
        return false; // most saves (covers, tables, notes): the store is not even opened
    try {
        auto db = openForMarks(dataFolder);
        return db && mark(db->db(), position, before, after);
    } catch (const Sql::Error&) {
        return false;
    }
}

void CardLinks::unmarkRewrite(const QString& dataFolder, int position, const TScheda& before, const TScheda& after) {
    try {
        if (auto db = openForMarks(dataFolder))
            unmark(db->db(), position, before, after);
    } catch (const Sql::Error&) {
    }
}

std::optional<CardLinks::Elsewhere> CardLinks::whileFiled(const QString& dataFolder, int position,
                                                          const TScheda& card, const std::function<void()>& write) {
    if (position < 1)
        return Elsewhere{};
    std::optional<Elsewhere> other;
    bool unread = false;
    // A span of one record with nothing changed in it: the lock is held while the store is written.
    Archivio::rewriteSpan(
        dataFolder, position, position,
        [&](TScheda* records, int count, bool cutShort, std::vector<bool>&) {
            if (count < 1 && cutShort)
                unread = true; // the read error is thrown once the span is done: nothing is written
            else if (count < 1)
                other = Elsewhere{};
            else if (!records[0].sameFields(card))
                other = Elsewhere{records[0]};
        },
        [&] {
            if (!other && !unread)
                write();
        });
    return other;
}

int CardLinks::setAsideIn(const QString& dataFolder) {
    Store store(dataFolder, Store::Need::Read);
    if (!store.canRead())
        return 0;
    try {
        if (store.canWrite())
            reconcile(store.db(), dataFolder);
        return setAsideCount(store.db());
    } catch (const Sql::Error&) {
        return 0;
    } catch (const ArchiveError&) {
        return setAsideCount(store.db());
    }
}
