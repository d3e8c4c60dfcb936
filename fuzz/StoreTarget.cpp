// Fuzz target over the store as it is read back: a file beside the archive that another program, a
// hand edit, a bad copy or a damaged disk may have changed. Two kinds of input:
// - any bytes as the store's file, opened as the program opens it;
// - a store this program made, with rows of any values written into its tables (constraints off,
//   as in a file edited by hand), read through the store's own opening or straight, as a store too
//   large for the whole check at every opening is.
// Then every reader of the store runs over a few cards: the store is refused or read, never a crash,
// and no row ever reaches a card unless the card's entry names that card's position and check; the
// look-ups of many cards at once agree with those of one card.
#include "customers/CustomerKey.h"
#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Reminders.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "tests/store/ByHand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Reads the input a piece at a time; past its end every piece is zero.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    qint64 integer() {
        quint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | byte();
        return qint64(v);
    }
    QByteArray piece() {
        const size_t n = std::min<size_t>(byte(), m_size - std::min(m_at, m_size));
        QByteArray out(reinterpret_cast<const char*>(m_data + m_at), qsizetype(n));
        m_at += n;
        return out;
    }
    QByteArray rest() {
        QByteArray out(reinterpret_cast<const char*>(m_data + std::min(m_at, m_size)),
                       qsizetype(m_size - std::min(m_at, m_size)));
        m_at = m_size;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

TScheda cardOf(const char* date, const char* hours, const char* minutes, const char* name) {
    TScheda card;
    card.set(Campo::Data, QString::fromLatin1(date));
    card.set(Campo::OreApp, QString::fromLatin1(hours));
    card.set(Campo::MinutiApp, QString::fromLatin1(minutes));
    card.set(Campo::Contatto, QString::fromLatin1(name));
    return card;
}

struct Table {
    QByteArray name;
    int columns;
};

struct Setup {
    QTemporaryDir dir;
    QString folder;
    QByteArray fresh; // a new, empty store as this program makes it
    std::vector<Table> tables;
    // Two sets of cards at the same positions: rows of one must never reach the other.
    std::vector<TScheda> cards;
    std::vector<int> positions;
    QStringList names;

    Setup() {
        folder = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(folder);
        {
            Store store(folder, Store::Need::Write);
            check(store.canWrite());
            Sql::Statement s = store.db().prepare("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
            while (s.step())
                tables.push_back({s.text(0).toUtf8(), 0});
            for (Table& t : tables)
                t.columns =
                    int(store.db().scalar(("SELECT count(*) FROM pragma_table_info('" + t.name + "')").constData()));
        }
        QFile file(Store::pathIn(folder));
        check(file.open(QIODevice::ReadOnly));
        fresh = file.readAll();
        names = {QStringLiteral("Rossi Mario"), QStringLiteral("Verdi Anna"), QStringLiteral("Bianchi"),
                 QStringLiteral("rossi  MARIO")};
        const int at[] = {1, 2, 3, std::numeric_limits<int>::max()};
        for (int i = 0; i < 4; ++i) {
            cards.push_back(cardOf("18/12/2026", "20", "30", names[i].toLatin1().constData()));
            positions.push_back(at[i]);
        }
        for (int i = 0; i < 4; ++i) {
            cards.push_back(cardOf("19/12/2026", "13", "00", names[(i + 1) % 4].toLatin1().constData()));
            positions.push_back(at[i]);
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Positions that an entry may name: the cards', and those just outside what a card can have.
constexpr qint64 kPositions[] = {1,
                                 2,
                                 3,
                                 std::numeric_limits<int>::max(),
                                 (qint64(1) << 32) + 1,
                                 (qint64(1) << 32) + 2,
                                 -1,
                                 0,
                                 qint64(std::numeric_limits<int>::max()) + 1};

void bindValue(Sql::Statement& s, int index, Bytes& in) {
    Setup& su = setup();
    switch (in.byte() % 9) {
    case 0:
        s.bindNull(index);
        break;
    case 1:
        s.bind(index, qint64(int8_t(in.byte())));
        break;
    case 2:
        s.bind(index, in.integer());
        break;
    case 3:
        s.bind(index, QString::fromUtf8(in.piece()));
        break;
    case 4:
        s.bind(index, in.piece());
        break;
    case 5:
        s.bind(index, CardLinks::checkOf(su.cards[in.byte() % su.cards.size()]));
        break;
    case 6:
        s.bind(index, kPositions[in.byte() % std::size(kPositions)]);
        break;
    case 7:
        s.bind(index, CustomerKey::ofName(QStringView(su.names[in.byte() % su.names.size()])));
        break;
    default: {
        static const char* const texts[] = {"2026-12-18", "2026-12-19", "2026-12-18T20:00:00", "", "Cena", "x"};
        s.bind(index, QString::fromLatin1(texts[in.byte() % std::size(texts)]));
        break;
    }
    }
}

// Writes rows of any values into the store's tables (constraints not enforced).
void writeRows(const QString& path, Bytes& in) {
    Sql::Database db(path, Sql::Database::Mode::ReadWrite);
    // One transaction and no waiting for the disk: the rows only have to be there for the readers.
    db.exec("PRAGMA ignore_check_constraints = ON; PRAGMA synchronous = OFF");
    Sql::Transaction transaction(db);
    Setup& su = setup();
    for (int n = 0; n < 64 && !in.empty(); ++n) {
        const Table& t = su.tables[in.byte() % su.tables.size()];
        QByteArray sql = "INSERT OR REPLACE INTO " + t.name + " VALUES (";
        for (int c = 0; c < t.columns; ++c)
            sql += c == 0 ? "?" : ", ?";
        sql += ")";
        try {
            Sql::Statement s = db.prepare(sql.constData());
            for (int c = 1; c <= t.columns; ++c)
                bindValue(s, c, in);
            s.run();
        } catch (const StoreError&) {
            // a NOT NULL without a default: that row is not written
        }
    }
    transaction.commit();
}

// True when the store holds an entry in use for exactly this position and this card's check (as last
// written, or as a rewrite under way marked it).
bool entryOf(Sql::Database& db, int position, const TScheda& card) {
    Sql::Statement s = db.prepare("SELECT count(*) FROM cards WHERE position = ?1 AND set_aside = 0 AND "
                                  "typeof(position) = 'integer' AND "
                                  "((card_check = ?2 AND typeof(card_check) = 'integer') OR "
                                  "(next_check = ?2 AND typeof(next_check) = 'integer'))");
    s.bind(1, position).bind(2, CardLinks::checkOf(card));
    s.step();
    return s.integer(0) > 0;
}

void readCards(Sql::Database& db, size_t first) {
    Setup& su = setup();
    std::vector<Outcomes::CardRef> refs;
    for (size_t i = first; i < first + 4; ++i)
        refs.emplace_back(su.positions[i], CardLinks::checkOf(su.cards[i]));
    const QHash<int, CardOutcome> outcomes = Outcomes::of(db, refs);
    const QHash<int, ReminderSent> reminders = Reminders::of(db, refs);
    const QHash<int, QDateTime> created = History::createdOf(db, refs);
    const Outcomes::All all = Outcomes::All::load(db);
    const Outcomes::LeftOut leftOut = Outcomes::LeftOut::load(db);
    for (size_t i = first; i < first + 4; ++i) {
        const int position = su.positions[i];
        const TScheda& card = su.cards[i];
        const bool linked = entryOf(db, position, card);
        check(CardLinks::find(db, position, card).has_value() == linked);

        const CardOutcome outcome = Outcomes::get(db, position, card);
        const std::optional<ReminderSent> reminder = Reminders::get(db, position, card);
        const std::vector<History::Entry> history = History::of(db, position, card);
        const std::optional<QDateTime> createdAt = History::createdOf(db, position, card);
        if (!linked) {
            check(outcome == CardOutcome{});
            check(!reminder && history.empty() && !createdAt);
        }
        check(outcomes.value(position) == outcome);
        check(reminders.value(position) == reminder.value_or(ReminderSent{}));
        check(reminders.contains(position) == reminder.has_value());
        check(created.value(position) == createdAt.value_or(QDateTime()));
        check(all.of(position, card) == outcome.outcome);
        check(leftOut.counts(position, card) == countsInCovers(outcome.outcome));
        check(leftOut.outcomeOf(position, card) == (countsInCovers(outcome.outcome) ? Outcome::None : outcome.outcome));
    }
}

// store: none when the file is read straight, without the opening's checks.
void readAll(Sql::Database& db, Store* store) {
    Setup& su = setup();
    readCards(db, 0);
    readCards(db, 4);
    for (const QString& name : su.names) {
        Profiles::get(db, CustomerKey::ofName(QStringView(name)));
        check(Outcomes::customerWarnings(db, name, QDate(2026, 12, 18)).size() <= 2);
        const Outcomes::NoShows noShows =
            Outcomes::noShowsOf(db, CustomerKey::ofName(QStringView(name)), QDate(2026, 1, 1));
        check(noShows.since <= noShows.total);
    }
    const QDate from(2026, 12, 18), to(2026, 12, 20);
    // A day written by hand that is no date reads as an invalid one, which no calendar day shows.
    for (const WaitingList::Entry& e : WaitingList::between(db, from, to)) {
        check(!e.date.isValid() || (e.date >= from && e.date <= to));
        const std::optional<WaitingList::Entry> again = WaitingList::find(db, e.id);
        check(again && *again == e);
    }
    for (const WaitingList::Entry& e : WaitingList::on(db, from, true))
        check(e.date == from && e.isOpen());
    const QHash<QDate, int> counts = WaitingList::openCountsFrom(db, from);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        check((!it.key().isValid() || it.key() >= from) && *it >= 1);
    CardLinks::setAsideCount(db);
    if (store)
        SettingsStore::load(*store);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup& su = setup();
    Bytes in(data, size);
    const uint8_t mode = in.byte();
    QDir folder(su.folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    const QString path = Store::pathIn(su.folder);
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly));
        file.write(mode % 2 == 0 ? in.rest() : su.fresh);
    }
    Store::forgetTellings();
    try {
        if (mode % 2 == 1)
            writeRows(path, in);
        if (mode % 4 == 3) {
            Sql::Database db(path, Sql::Database::Mode::ReadOnly);
            readAll(db, nullptr);
            return 0;
        }
        Store store(su.folder, Store::Need::Read);
        if (!store.canRead()) {
            check(!store.problem().isEmpty() || store.state() == Store::State::Absent);
            return 0;
        }
        readAll(store.db(), &store);
    } catch (const StoreError&) {
        // refused while reading: the windows tell it as a store that cannot be read
    }
    return 0;
}
