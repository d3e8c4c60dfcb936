/*
 * Keeps the requests for a table in waiting_list and gives them back as Entry values. Queries that
 * return entries share one column list and one join, which read decodes by column number.
 * updateIfUnchanged and removeIfUnchanged compare the row with the version loaded earlier before
 * they call update or remove. Erasing takes two steps: a SELECT picks the ids, then blank
 * overwrites the personal values and leaves day, meal, times and persons. Functions that open a
 * Transaction must be called with none open on that connection, because SQLite does not nest
 * BEGIN.
 */
#include "store/WaitingList.h"

#include "customers/CustomerKey.h"
#include "customers/PersonalData.h"
#include "store/CardLinks.h"
#include "store/Sqlite.h"

namespace WaitingList {

namespace {

// Year first and zero-padded, so comparing the texts in SQL compares the dates: "2024-09-30" sorts
// before "2024-10-01".
const QString kDay = QStringLiteral("yyyy-MM-dd");

QString dayText(QDate date) {
    return date.toString(kDay);
}

QString stamp(const QDateTime& when) {
    return when.isValid() ? when.toString(Qt::ISODate) : QString();
}

// Minutes since midnight as hours and minutes: 1170 gives 19 and 30, "19:30"; 65 gives "01:05".
QString clock(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// read takes these columns by number, from w.id at 0 to c.position at 11, so a change of order
// here must be made there too.
constexpr const char* kColumns = "w.id, w.day, w.meal, w.from_minute, w.to_minute, w.persons, w.name, w.telephone, "
                                 "w.note, w.taken_at, w.closed_at, c.position";
// The card an entry was closed by counts only while the card is unchanged (its row not set aside).
constexpr const char* kFrom = " FROM waiting_list w LEFT JOIN cards c ON c.id = w.closed_card AND c.set_aside = 0 ";

Entry read(const Sql::Statement& s) {
    Entry e;
    e.id = s.integer(0);
    e.date = QDate::fromString(s.text(1), kDay);
    e.meal = s.text(2);
    e.from = int(s.integer(3));
    e.to = int(s.integer(4));
    e.persons = int(s.integer(5));
    e.name = s.text(6);
    e.telephone = s.text(7);
    e.note = s.text(8);
    e.taken = QDateTime::fromString(s.text(9), Qt::ISODate);
    if (!s.isNull(10))
        e.closed = QDateTime::fromString(s.text(10), Qt::ISODate);
    // The join gives NULL when the entry has no closing card or its card was set aside; 0 then
    // stands for no position.
    e.closedPosition = s.isNull(11) ? 0 : CardLinks::positionOf(s.integer(11)).value_or(0);
    return e;
}

std::vector<Entry> all(Sql::Statement& s) {
    std::vector<Entry> out;
    while (s.step())
        out.push_back(read(s));
    return out;
}

// Keys are kept as text (their bytes as Latin-1), so that they compare with '' and with each other.
QString keyText(const QByteArray& key) {
    return QString::fromLatin1(key);
}

// The keys the personal-data erase finds a customer's entries by.
void bindPersonal(Sql::Statement& s, const Entry& e, int first) {
    // Fills five parameters in a row: name, telephone, note, name key, phone key. The SQL must
    // number them in that order from first: add passes 6 for ?6 to ?10, update 7 for ?7 to ?11.
    // The keys are worked out again at each write, so they follow a corrected name or number.
    s.bind(first, e.name.trimmed())
        .bind(first + 1, e.telephone.trimmed())
        .bind(first + 2, e.note.trimmed())
        .bind(first + 3, keyText(CustomerKey::ofName(QStringView(e.name))))
        .bind(first + 4, keyText(CustomerKey::ofPhone(QStringView(e.telephone))));
}

// Personal values blanked are overwritten on the pages too, not only unlinked.
void secureDelete(Sql::Database& db) {
    // Has to run before the rows are changed, and stays on for the connection afterwards.
    db.exec("PRAGMA secure_delete = ON");
}

// The SELECT must give the id as its first column. Ids are gathered before the first UPDATE, so
// the query is not walking rows while they change. With no ids, no write lock is taken.
int blank(Sql::Database& db, Sql::Statement& select) {
    std::vector<qint64> ids;
    while (select.step())
        ids.push_back(select.integer(0));
    if (ids.empty())
        return 0;
    Sql::Transaction t(db);
    Sql::Statement u = db.prepare("UPDATE waiting_list SET name = ?2, telephone = '', note = '', name_key = '', "
                                  "phone_key = '' WHERE id = ?1");
    for (qint64 id : ids) {
        u.bind(1, id).bind(2, QString::fromLatin1(PersonalData::ErasedName));
        u.run();
    }
    t.commit();
    return int(ids.size());
}

} // namespace

// Gives the first problem found, or nothing when the entry is acceptable. add and update do not
// call it, so callers check beforehand. Today itself is accepted.
std::optional<QString> check(const Entry& e, QDate today) {
    if (!e.date.isValid())
        return QStringLiteral("Indicare il giorno per cui il cliente chiede un tavolo.");
    if (e.date < today)
        return QString::fromUtf8("Il giorno %1 è già passato: la lista d'attesa accoglie richieste da oggi in poi.")
            .arg(e.date.toString(QStringLiteral("dd/MM/yyyy")));
    if (e.name.trimmed().isEmpty())
        return QStringLiteral("Indicare il nome del cliente in attesa.");
    if (e.persons < 1)
        return QStringLiteral("Indicare per quante persone è la richiesta: almeno 1.");
    // The last valid minute is 1439, 23:59. The next test also rules out a window across midnight:
    // from 1380 to 30 is refused.
    if (e.from < 0 || e.from >= 24 * 60 || e.to < 0 || e.to >= 24 * 60)
        return QStringLiteral("Indicare l'orario di arrivo, dalle … alle ….");
    if (e.to <= e.from)
        return QStringLiteral("L'orario \"alle\" (%1) deve venire dopo l'orario \"dalle\" (%2).")
            .arg(clock(e.to), clock(e.from));
    return std::nullopt;
}

QString window(const Entry& e) {
    return clock(e.from) + QString::fromUtf8("–") + clock(e.to);
}

QString describe(const Entry& e) {
    const QString persons = e.persons == 1 ? QStringLiteral("1 persona") : QStringLiteral("%1 persone").arg(e.persons);
    return QStringLiteral("%1, %2, %3").arg(e.name.trimmed(), persons, window(e));
}

qint64 add(Sql::Database& db, const Entry& e) {
    Sql::Statement s = db.prepare("INSERT INTO waiting_list (day, meal, from_minute, to_minute, persons, name, "
                                  "telephone, note, name_key, phone_key, taken_at) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    s.bind(1, dayText(e.date)).bind(2, e.meal.trimmed()).bind(3, e.from).bind(4, e.to).bind(5, e.persons);
    bindPersonal(s, e, 6);
    s.bind(11, stamp(e.taken));
    s.run();
    return db.lastInsertId();
}

// Leaves taken_at, closed_at and closed_card alone, so an edit neither reopens an entry nor
// changes when it was taken. False means that no row has this id.
bool update(Sql::Database& db, const Entry& e) {
    Sql::Statement s = db.prepare("UPDATE waiting_list SET day = ?2, meal = ?3, from_minute = ?4, to_minute = ?5, "
                                  "persons = ?6, name = ?7, telephone = ?8, note = ?9, name_key = ?10, "
                                  "phone_key = ?11 WHERE id = ?1");
    s.bind(1, e.id).bind(2, dayText(e.date)).bind(3, e.meal.trimmed()).bind(4, e.from).bind(5, e.to).bind(6, e.persons);
    bindPersonal(s, e, 7);
    s.run();
    return db.changes() > 0;
}

bool remove(Sql::Database& db, qint64 id) {
    secureDelete(db);
    db.prepare("DELETE FROM waiting_list WHERE id = ?1").bind(1, id).run();
    return db.changes() > 0;
}

std::optional<Entry> find(Sql::Database& db, qint64 id) {
    Sql::Statement s = db.prepare((QByteArray("SELECT ") + kColumns + kFrom + "WHERE w.id = ?1").constData());
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return read(s);
}

std::optional<Stale> updateIfUnchanged(Sql::Database& db, const Entry& entry, const Entry& loaded) {
    // The write lock is held from here, so no other connection can change the row between the
    // comparison and the update. Returning without commit rolls back.
    Sql::Transaction t(db);
    const std::optional<Entry> now = find(db, loaded.id);
    // The result carries the row as it stands now, or nothing inside it when the row has been
    // deleted.
    if (!now || *now != loaded)
        return Stale{now};
    Entry written = entry;
    // The row written must be the one just compared, whatever id entry carries.
    written.id = loaded.id;
    update(db, written);
    t.commit();
    return std::nullopt;
}

std::optional<Stale> removeIfUnchanged(Sql::Database& db, const Entry& loaded) {
    Sql::Transaction t(db);
    const std::optional<Entry> now = find(db, loaded.id);
    // A row already gone is what the caller wanted, so this counts as success, unlike in
    // updateIfUnchanged.
    if (!now)
        return std::nullopt;
    if (*now != loaded)
        return Stale{now};
    remove(db, loaded.id);
    t.commit();
    return std::nullopt;
}

// Both ends are included; an invalid to leaves the range without an end. The id comes last in the
// ordering, so entries with equal times keep a fixed order.
std::vector<Entry> between(Sql::Database& db, QDate from, QDate to, bool openOnly) {
    QByteArray sql = QByteArray("SELECT ") + kColumns + kFrom + "WHERE w.day >= ?1";
    if (to.isValid())
        sql += " AND w.day <= ?2";
    if (openOnly)
        sql += " AND w.closed_at IS NULL";
    sql += " ORDER BY w.day, w.from_minute, w.to_minute, w.id";
    Sql::Statement s = db.prepare(sql.constData());
    s.bind(1, dayText(from));
    // Bound only when the SQL has a ?2, since SQLite refuses a parameter number the statement
    // lacks.
    if (to.isValid())
        s.bind(2, dayText(to));
    return all(s);
}

std::vector<Entry> on(Sql::Database& db, QDate date, bool openOnly) {
    return between(db, date, date, openOnly);
}

// Days without open entries are missing from the result, not present with 0.
QHash<QDate, int> openCountsFrom(Sql::Database& db, QDate from) {
    QHash<QDate, int> out;
    Sql::Statement s =
        db.prepare("SELECT day, count(*) FROM waiting_list WHERE day >= ?1 AND closed_at IS NULL GROUP BY day");
    s.bind(1, dayText(from));
    while (s.step())
        out.insert(QDate::fromString(s.text(0), kDay), int(s.integer(1)));
    return out;
}

// The card link and the closure share one transaction, so a failure leaves neither. An entry
// already closed keeps its first card and time, and the result is false.
bool close(Sql::Database& db, qint64 id, int position, const TScheda& card, const QDateTime& when) {
    Sql::Transaction t(db);
    const qint64 cardId = CardLinks::attach(db, position, card);
    db.prepare("UPDATE waiting_list SET closed_at = ?2, closed_card = ?3 WHERE id = ?1 AND closed_at IS NULL")
        .bind(1, id)
        .bind(2, stamp(when))
        .bind(3, cardId)
        .run();
    const bool done = db.changes() > 0;
    t.commit();
    return done;
}

int eraseCustomer(Sql::Database& db, QStringView name, const QList<QByteArray>& phoneKeys, QDate onlyBefore) {
    secureDelete(db);
    const QString key = keyText(CustomerKey::ofName(name));
    // The tests against '' keep a customer without a name or phone key from matching rows whose
    // keys are empty, such as those already blanked.
    QByteArray sql = "SELECT id FROM waiting_list WHERE ((name_key = ?1 AND ?1 <> '')";
    for (int i = 0; i < phoneKeys.size(); ++i)
        sql += " OR (phone_key = ?" + QByteArray::number(i + 2) + " AND phone_key <> '')";
    // The day limit takes the number after the phone keys: with two phones they are ?2 and ?3, and
    // the day is ?4.
    sql += ") AND day < ?" + QByteArray::number(phoneKeys.size() + 2);
    Sql::Statement s = db.prepare(sql.constData());
    s.bind(1, key);
    // Without a valid limit, this text sorts after the days of four-digit years, so none of them
    // is held back.
    s.bind(int(phoneKeys.size()) + 2, onlyBefore.isValid() ? dayText(onlyBefore) : QStringLiteral("9999-99-99"));
    for (int i = 0; i < phoneKeys.size(); ++i)
        s.bind(i + 2, keyText(phoneKeys[i]));
    return blank(db, s);
}

int anonymiseBefore(Sql::Database& db, QDate before) {
    secureDelete(db);
    // Tests name_key and not name, because blank writes a fixed text into name: a test on name
    // would pick erased rows again at every run and count them anew.
    Sql::Statement s = db.prepare("SELECT id FROM waiting_list WHERE day < ?1 AND (name_key <> '' OR telephone <> '' "
                                  "OR note <> '')");
    s.bind(1, dayText(before));
    return blank(db, s);
}

} // namespace WaitingList
