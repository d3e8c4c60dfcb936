// How the mailbox of the booking requests is reached, as the owner set it in Impostazioni → Richieste.
#pragma once
#include "inbox/MailboxCheck.h"
#include "store/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace MailboxSettings {

// The password is never here: the system's credential store keeps it, under passwordKey().
struct Mailbox {
    QString host;
    int port = 993;
    Imap::Security security = Imap::Security::Tls;
    QString user;
    QString folder = QStringLiteral("INBOX");
    QStringList senders;  // the sender filter, one address or domain each; empty: every sender
    int everyMinutes = 5; // how often it is looked at while the program runs
    QByteArray trusted;   // PEM: a server's own certificates, trusted beside the system's
    bool isSet() const { return !host.trimmed().isEmpty(); }
    friend bool operator==(const Mailbox&, const Mailbox&) = default;
};

// Unset until the owner saves it (host empty: the mailbox is never looked at). Throws StoreError.
Mailbox load(Sql::Database& db);
// Written whole in one transaction. Throws StoreError.
void save(Sql::Database& db, const Mailbox& mailbox);

// The first problem of the settings, in Italian, with the field it is about ("host", "port", "user",
// "folder", "senders", "everyMinutes"); none when they can be saved. A mailbox without a server is
// fine: nothing is looked at.
struct Problem {
    QString field;
    QString message;
};
std::optional<Problem> check(const Mailbox& mailbox);

// The check's options from the settings (the saved restaurant's settings go with them).
MailboxCheck::Options options(const Mailbox& mailbox);
// "utente@server:porta": what the password is kept under in the credential store.
QString passwordKey(const Mailbox& mailbox);
// "server:porta" (the server's name in small letters): what a trusted certificate is for.
QString serverKey(const Mailbox& mailbox);

} // namespace MailboxSettings
