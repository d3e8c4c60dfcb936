// The mailbox's password in the system's credential store.
#pragma once
#include <QHash>
#include <QString>

#include <functional>

class QObject;

// The mailbox's password, kept by the system's credential store (the desktop's keyring, the Windows
// credential manager) and never in the store or any other file of ours. The calls answer later, on
// the caller's thread, while context lives. Where the system offers no credential store, the answer
// says so in words and nothing is kept anywhere.
namespace Credentials {

struct Answer {
    bool ok = false;          // read or written; a password never kept reads as ok with an empty one
    QString password;         // read
    QString problem;          // Italian, for the user, when not ok
    bool unavailable = false; // the system has no credential store the program can reach
};
using Done = std::function<void(const Answer&)>;

void read(QObject* context, const QString& key, Done done);
// An empty password removes what is kept under the key.
void write(QObject* context, const QString& key, const QString& password, Done done);

// --- for tests, where no secret service runs: a keychain of their own (nullptr: the system's again).
struct Double {
    QHash<QString, QString> secrets;
    bool available = true;
};
void useDouble(Double* keychain);

} // namespace Credentials
