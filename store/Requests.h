#pragma once
#include "archive/TScheda.h"
#include "inbox/RequestText.h"
#include "store/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Booking requests as they arrived (a mail, a pasted message, the website's form), kept whole with
// the fields read from them, and the mailboxes' place: which mails of each folder have been read.
namespace Requests {

enum class Source { Email = 1, Message = 2, Website = 3 };
enum class State { ToRead = 0, Accepted = 1, Refused = 2, AlreadyBooked = 3 };

struct Entry {
    qint64 id = 0; // 0: not stored yet
    Source source = Source::Email;
    QDateTime arrived;
    QString senderName;
    QString senderAddress;
    QString subject;
    QString text;                 // the request's whole text
    RequestText::Request fields;  // what was read from it, with where each came from (warnings not kept)
    QStringList problems;         // what could not be read of the message
    State state = State::ToRead;
    int cardPosition = 0;         // the card it became, while that card is unchanged; 0 otherwise
    QString mailKey;              // a mail's Message-ID or hash; empty for a pasted message
};

// "Da leggere", "Accettata", "Rifiutata", "Già prenotata"; "e-mail", "messaggio", "sito".
QString stateName(State state);
QString sourceName(Source source);

// Where a mailbox's folder is, as its place is kept: "user@host:port/folder".
struct Mailbox {
    qint64 uidValidity = 0; // 0: never read
    qint64 lastUid = 0;     // every mail up to this one has been read
    friend bool operator==(const Mailbox&, const Mailbox&) = default;
};

// Every call below throws StoreError when the store cannot be read or written.

// Stores a request; its id. A mail already stored (the same mailKey) is not stored again: 0.
qint64 add(Sql::Database& db, const Entry& entry);
std::optional<Entry> find(Sql::Database& db, qint64 id);
// Newest first.
std::vector<Entry> all(Sql::Database& db);
int toReadCount(Sql::Database& db);

// The state changes only while it is still `from` (another copy of the program may have answered the
// request meanwhile); false otherwise, and nothing is written.
bool setState(Sql::Database& db, qint64 id, State from, State to);
// Accepted as the card at this position (opens its own transaction): false when the request is gone
// or no longer to read.
bool accept(Sql::Database& db, qint64 id, int position, const TScheda& card);

// Drops a request that is no booking (spam, a message sent by mistake): it is gone from the store with
// all it said, and its mail is never stored again (however the mailbox is read anew). An accepted
// request is a booking and is not dropped: false, as for a request already gone.
bool drop(Sql::Database& db, qint64 id);

Mailbox mailbox(Sql::Database& db, const QString& key);
// The mails read from a mailbox since its last place, and its new place, in one transaction: either
// all of them are there afterwards with the place moved on, or none and the place as it was. Returns
// how many were new (a mail stored before, under another UIDVALIDITY, is not stored twice).
int storeMails(Sql::Database& db, const QString& key, const std::vector<Entry>& mails, const Mailbox& place);

// Dati personali: every request of the customer (their name's key, a telephone's key or an e-mail
// address as the request holds it) loses what identifies them — sender, subject, its whole text,
// name, telephone, e-mail and notes; day, time, persons and state stay for the figures, and the mail's
// key stays so that the mailbox never brings it back. Returns how many requests were blanked.
int forget(Sql::Database& db, const QByteArray& nameKey, const QList<QByteArray>& phoneKeys, const QStringList& emails);
// Anonymising: the same for every request that arrived before `limit` and asks for no day from it on
// (nothing about it is newer than the limit). Returns how many were blanked.
int anonymiseBefore(Sql::Database& db, QDate limit);

} // namespace Requests
