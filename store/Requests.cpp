/*
 * Keeps booking requests from arrival to their answer, with the fields read from their text and
 * the keys that find a customer's requests again. New mails are stored together with the place
 * reached in the mailbox, and a mail's key stops it from being added twice. State changes name the
 * state they start from, so two windows cannot both answer the same request. When a customer is
 * erased or a request grows old, the row stays and only the personal details are emptied.
 */
#include "store/Requests.h"

#include "customers/CustomerKey.h"
#include "store/CardLinks.h"
#include "store/Sqlite.h"

namespace Requests {

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

// read() takes these columns by number, so a new one belongs at the end, and any move must be made
// there as well.
constexpr const char* kColumns =
    "r.id, r.source, r.arrived, r.sender_name, r.sender_address, r.subject, r.body, r.day, r.minute, r.persons, "
    "r.children, r.name, r.telephone, r.email, r.notes, r.sources, r.problems, r.state, c.position, r.mail_key";
// The card a request became counts only while the card is unchanged (its entry not set aside).
constexpr const char* kFrom = " FROM requests r LEFT JOIN cards c ON c.id = r.card_id AND c.set_aside = 0 ";

// One digit per field: RequestText::Source's value.
QString sourcesText(const RequestText::Request& fields) {
    // The digits stand in the order of the fields, so the position in the text says which field
    // each belongs to.
    QString out;
    for (RequestText::Source s : fields.sources)
        out.append(QChar(u'0' + int(s)));
    return out;
}

void readSources(RequestText::Request& fields, QStringView text) {
    // A shorter text leaves the remaining fields at their defaults, and a character outside the
    // known values is skipped without shifting the others.
    for (int i = 0; i < RequestText::FieldCount && i < text.size(); ++i) {
        const int v = text[i].unicode() - u'0';
        if (v >= int(RequestText::Source::NotFound) && v <= int(RequestText::Source::Sender))
            fields.sources[size_t(i)] = RequestText::Source(v);
    }
}

template <typename T> void bindOptional(Sql::Statement& s, int index, const std::optional<T>& value) {
    if (value)
        s.bind(index, *value);
    else
        s.bindNull(index);
}

std::optional<QString> optionalText(const Sql::Statement& s, int column) {
    return s.isNull(column) ? std::nullopt : std::optional<QString>(s.text(column));
}

Entry read(const Sql::Statement& s) {
    Entry e;
    e.id = s.integer(0);
    // A number outside the enum is pulled to its nearest end, so a stored 9 reads as 3 and the
    // cast gives a known value.
    e.source = Source(std::clamp<qint64>(s.integer(1), 1, 3));
    e.arrived = QDateTime::fromString(s.text(2), Qt::ISODateWithMs);
    e.senderName = s.text(3);
    e.senderAddress = s.text(4);
    e.subject = s.text(5);
    e.text = s.text(6);
    RequestText::Request& f = e.fields;
    if (!s.isNull(7))
        f.day = QDate::fromString(s.text(7), kDay);
    // Minutes since midnight: 1230 gives 20 and 30, so 20:30.
    if (const std::optional<int> minute = s.optionalInt(8))
        f.time = QTime(*minute / 60, *minute % 60);
    f.persons = s.optionalInt(9);
    f.children = s.optionalInt(10);
    f.name = optionalText(s, 11);
    f.telephone = optionalText(s, 12);
    f.email = optionalText(s, 13);
    f.notes = optionalText(s, 14);
    readSources(f, s.text(15));
    const QString problems = s.text(16);
    // Splitting an empty text would give a list with one empty problem, hence the separate case.
    e.problems = problems.isEmpty() ? QStringList() : problems.split(u'\n');
    e.state = State(std::clamp<qint64>(s.integer(17), 0, 3));
    // 0 means no card: none was linked, its entry was set aside, or its position is not a valid
    // one.
    e.cardPosition = s.isNull(18) ? 0 : CardLinks::positionOf(s.integer(18)).value_or(0);
    e.mailKey = s.text(19);
    return e;
}

QString keyText(const QByteArray& key) {
    return QString::fromLatin1(key);
}

} // namespace

QString stateName(State state) {
    switch (state) {
    case State::ToRead:
        return QStringLiteral("Da leggere");
    case State::Accepted:
        return QStringLiteral("Accettata");
    case State::Refused:
        return QStringLiteral("Rifiutata");
    case State::AlreadyBooked:
        return QStringLiteral("Già prenotata");
    }
    return {};
}

QString sourceName(Source source) {
    switch (source) {
    case Source::Email:
        return QStringLiteral("e-mail");
    case Source::Message:
        return QStringLiteral("messaggio");
    case Source::Website:
        return QStringLiteral("sito");
    }
    return {};
}

qint64 add(Sql::Database& db, const Entry& e) {
    // A request without a mail key has null here. Null equals nothing, so neither the dropped
    // mails nor the conflict rule holds it back, and the same text can be added again.
    Sql::Statement s = db.prepare(
        "INSERT INTO requests (source, arrived, sender_name, sender_address, subject, body, day, minute, "
        "persons, children, name, telephone, email, notes, sources, problems, state, mail_key, name_key, phone_key) "
        "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20 "
        // A mail the owner dropped never comes back.
        "WHERE NOT EXISTS (SELECT 1 FROM dropped_mails WHERE mail_key = ?18) "
        // Only a mail already there is passed over: any other failure is the caller's to know.
        "ON CONFLICT (mail_key) WHERE mail_key IS NOT NULL DO NOTHING");
    const RequestText::Request& f = e.fields;
    s.bind(1, int(e.source))
        .bind(2, e.arrived.toString(Qt::ISODateWithMs))
        .bind(3, e.senderName)
        .bind(4, e.senderAddress)
        .bind(5, e.subject)
        .bind(6, e.text);
    // A day that was read but is not a real date is stored as null, like one never found.
    if (f.day && f.day->isValid())
        s.bind(7, f.day->toString(kDay));
    else
        s.bindNull(7);
    bindOptional(s, 8, f.time ? std::optional<int>(f.time->hour() * 60 + f.time->minute()) : std::nullopt);
    // Counts no reading gives are not stored as counts (the table refuses them, and one refused row
    // would hold back every mail after it).
    bindOptional(s, 9, f.persons && *f.persons >= 1 ? f.persons : std::nullopt);
    bindOptional(s, 10, f.children && *f.children >= 0 ? f.children : std::nullopt);
    bindOptional(s, 11, f.name);
    bindOptional(s, 12, f.telephone);
    bindOptional(s, 13, f.email);
    bindOptional(s, 14, f.notes);
    s.bind(15, sourcesText(f)).bind(16, e.problems.join(u'\n')).bind(17, int(e.state));
    // Null rather than empty: two empty keys would count as the same mail, and the second request
    // would be passed over.
    if (e.mailKey.isEmpty())
        s.bindNull(18);
    else
        s.bind(18, e.mailKey);
    // The name found in the text comes before the sender's, since forget() should find the person
    // the booking is for.
    const QString name = f.name.value_or(e.senderName);
    s.bind(19, keyText(CustomerKey::ofName(QStringView(name))))
        .bind(20, keyText(CustomerKey::ofPhone(QStringView(f.telephone.value_or(QString())))));
    s.run();
    // 0 tells the caller that the mail was already there or had been dropped; the last id would
    // then belong to an earlier insert.
    return db.changes() > 0 ? db.lastInsertId() : 0;
}

std::optional<Entry> find(Sql::Database& db, qint64 id) {
    Sql::Statement s = db.prepare((QByteArray("SELECT ") + kColumns + kFrom + "WHERE r.id = ?1").constData());
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return read(s);
}

std::vector<Entry> all(Sql::Database& db) {
    // The id settles the order of requests that arrived at the same moment, newest first.
    Sql::Statement s = db.prepare((QByteArray("SELECT ") + kColumns + kFrom + "ORDER BY r.arrived DESC, r.id DESC").constData());
    std::vector<Entry> out;
    while (s.step())
        out.push_back(read(s));
    return out;
}

int toReadCount(Sql::Database& db) {
    return int(db.scalar("SELECT count(*) FROM requests WHERE state = 0"));
}

bool setState(Sql::Database& db, qint64 id, State from, State to) {
    // The old state is part of the condition, so the check and the change are one step. False
    // means that the request is gone or somebody has already moved it on.
    db.prepare("UPDATE requests SET state = ?3 WHERE id = ?1 AND state = ?2")
        .bind(1, id)
        .bind(2, int(from))
        .bind(3, int(to))
        .run();
    return db.changes() > 0;
}

bool accept(Sql::Database& db, qint64 id, int position, const TScheda& card) {
    Sql::Transaction t(db);
    // The card's entry is needed first, because the request stores its id and not the position.
    const qint64 cardId = CardLinks::attach(db, position, card);
    db.prepare("UPDATE requests SET state = 1, card_id = ?2 WHERE id = ?1 AND state = 0").bind(1, id).bind(2, cardId).run();
    // Read before the commit, while the update is still the last statement that changed rows.
    const bool done = db.changes() > 0;
    t.commit();
    return done;
}

bool drop(Sql::Database& db, qint64 id) {
    Sql::Transaction t(db);
    // The key is copied out of the request's row, so this must run before the deletion. Both
    // statements pass over state 1, so an accepted request stays and its mail is not listed as
    // dropped.
    db.prepare("INSERT OR IGNORE INTO dropped_mails (mail_key) SELECT mail_key FROM requests "
               "WHERE id = ?1 AND state <> 1 AND mail_key IS NOT NULL")
        .bind(1, id)
        .run();
    db.prepare("DELETE FROM requests WHERE id = ?1 AND state <> 1").bind(1, id).run();
    const bool done = db.changes() > 0;
    t.commit();
    return done;
}

Mailbox mailbox(Sql::Database& db, const QString& key) {
    Sql::Statement s = db.prepare("SELECT uid_validity, last_uid FROM mailboxes WHERE mailbox = ?1");
    s.bind(1, key);
    // A mailbox not seen before gives a default Mailbox.
    if (!s.step())
        return {};
    return {s.integer(0), s.integer(1)};
}

int storeMails(Sql::Database& db, const QString& key, const std::vector<Entry>& mails, const Mailbox& place) {
    // Mails and place are committed together. If one mail fails, the place does not move past it,
    // and the next attempt meets the same mails again.
    Sql::Transaction t(db);
    int added = 0;
    for (const Entry& e : mails)
        added += add(db, e) > 0 ? 1 : 0;
    db.prepare("INSERT INTO mailboxes (mailbox, uid_validity, last_uid) VALUES (?1, ?2, ?3) ON CONFLICT (mailbox) DO "
               "UPDATE SET uid_validity = excluded.uid_validity, last_uid = excluded.last_uid")
        .bind(1, key)
        .bind(2, place.uidValidity)
        .bind(3, place.lastUid)
        .run();
    t.commit();
    return added;
}

namespace {
// What identifies the customer goes; day, time, persons, state and the mail's key stay.
void blank(Sql::Database& db, const QList<qint64>& ids) {
    // The sender's columns, subject, body and keys become empty texts, the others null.
    // anonymiseBefore() tests for exactly that, so an emptied row is not picked again.
    Sql::Statement s = db.prepare(
        "UPDATE requests SET sender_name = '', sender_address = '', subject = '', body = '', name = NULL, "
        "telephone = NULL, email = NULL, notes = NULL, name_key = '', phone_key = '' "
        "WHERE id = ?1");
    for (const qint64 id : ids)
        s.bind(1, id).run();
}
} // namespace

int anonymiseBefore(Sql::Database& db, QDate limit) {
    Sql::Transaction t(db); // one write however many: years of requests may go at once
    // The arrival text has a time after the date, so it sorts after the bare date: a request that
    // arrived on the limit day itself stays. One whose booking day is the limit or later stays
    // too, however long ago it arrived.
    Sql::Statement s = db.prepare(
        "SELECT id FROM requests WHERE arrived < ?1 AND (day IS NULL OR day < ?1) AND (sender_name <> '' OR "
        "sender_address <> '' OR subject <> '' OR body <> '' OR name IS NOT NULL OR telephone IS NOT NULL OR "
        "email IS NOT NULL OR notes IS NOT NULL)");
    s.bind(1, limit.toString(kDay));
    // The ids are gathered first, so the rows are not changed while the query is still walking
    // through them.
    QList<qint64> old;
    while (s.step())
        old << s.integer(0);
    blank(db, old);
    t.commit();
    return int(old.size());
}

int forget(Sql::Database& db, const QByteArray& nameKey, const QList<QByteArray>& phoneKeys, const QStringList& emails) {
    // Every request is walked through because addresses are compared trimmed and without regard to
    // case, which is done here and not in the query.
    Sql::Statement each = db.prepare("SELECT id, name_key, phone_key, sender_address, email FROM requests");
    QList<qint64> theirs;
    while (each.step()) {
        const QString name = each.text(1), phone = each.text(2);
        const QString sender = each.text(3), email = each.isNull(4) ? QString() : each.text(4);
        const auto mailIsTheirs = [&](const QString& address) {
            return !address.isEmpty() && emails.contains(address.trimmed(), Qt::CaseInsensitive);
        };
        // Any one match is enough. Empty keys and addresses are ruled out first, or a customer
        // without a name key would match every request already emptied.
        if ((!nameKey.isEmpty() && name == keyText(nameKey)) ||
            (!phone.isEmpty() && phoneKeys.contains(phone.toLatin1())) || mailIsTheirs(sender) || mailIsTheirs(email))
            theirs << each.integer(0);
    }
    blank(db, theirs);
    return int(theirs.size());
}

} // namespace Requests
