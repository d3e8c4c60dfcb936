// The mailbox's password through Qt Keychain.
#include "requests/Credentials.h"

#ifndef MENSORIA_NO_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace Credentials {
namespace {
// Keeps one secret per key under a single service name, through Qt Keychain jobs or, once a test
// has set one, an in-memory double. Each call looks at the double first, and both routes hand
// their result to the same callback in an Answer, later, from the event loop. A build with
// MENSORIA_NO_KEYCHAIN and no double answers that no store can be reached.
const QString Service = QStringLiteral("Mensoria");
Double* testKeychain = nullptr;

const QString Unavailable =
    QStringLiteral("Il sistema non offre un archivio delle credenziali raggiungibile: la password della casella non "
                   "si può conservare, e il programma non la scrive in nessun file.");

#ifndef MENSORIA_NO_KEYCHAIN
// Only these two errors mean that there is no store at all; another one leaves unavailable false
// and passes on the job's own text.
Answer failed(const QKeychain::Job* job) {
    Answer a;
    a.unavailable = job->error() == QKeychain::NoBackendAvailable || job->error() == QKeychain::NotImplemented;
    a.problem =
        a.unavailable
            ? Unavailable
            : QStringLiteral("L'archivio delle credenziali del sistema non ha risposto: %1.").arg(job->errorString());
    return a;
}
#endif

// A build without a credential store to reach (the Windows build until it has one): said in words.
[[maybe_unused]] Answer unavailable() {
    Answer a;
    a.unavailable = true;
    a.problem = Unavailable;
    return a;
}

// The double answers as the system's does: later, from the event loop.
void answerLater(QObject* context, Answer answer, Done done) {
    // A zero timer waits for the event loop, so done never runs inside the caller's own call. If
    // context is destroyed first, the answer is dropped.
    QTimer::singleShot(0, context, [answer = std::move(answer), done = std::move(done)] { done(answer); });
}
} // namespace

void useDouble(Double* keychain) {
    // Only the pointer is kept: the double must live until another one, or nullptr, is set.
    testKeychain = keychain;
}

void read(QObject* context, const QString& key, Done done) {
    if (testKeychain) {
        Answer a;
        a.ok = testKeychain->available;
        a.unavailable = !testKeychain->available;
        a.problem = a.ok ? QString() : Unavailable;
        if (a.ok)
            a.password = testKeychain->secrets.value(key);
        answerLater(context, a, std::move(done));
        return;
    }
#ifdef MENSORIA_NO_KEYCHAIN
    answerLater(context, unavailable(), std::move(done));
#else
    auto* job = new QKeychain::ReadPasswordJob(Service);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* finished) {
        // A key that was never kept is no failure: it reads as ok with an empty password.
        if (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound) {
            Answer a;
            a.ok = true;
            if (finished->error() == QKeychain::NoError)
                a.password = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
            done(a);
        } else {
            done(failed(finished));
        }
    });
    job->start();
#endif
}

void write(QObject* context, const QString& key, const QString& password, Done done) {
    if (testKeychain) {
        Answer a;
        a.ok = testKeychain->available;
        a.unavailable = !testKeychain->available;
        a.problem = a.ok ? QString() : Unavailable;
        if (a.ok) {
            if (password.isEmpty())
                testKeychain->secrets.remove(key);
            else
                testKeychain->secrets.insert(key, password);
        }
        answerLater(context, a, std::move(done));
        return;
    }
#ifdef MENSORIA_NO_KEYCHAIN
    Q_UNUSED(password);
    answerLater(context, unavailable(), std::move(done));
#else
    QKeychain::Job* job = nullptr;
    // Both kinds of job end in the same handler, so only the setup differs.
    if (password.isEmpty()) {
        auto* remove = new QKeychain::DeletePasswordJob(Service);
        remove->setKey(key);
        job = remove;
    } else {
        auto* keep = new QKeychain::WritePasswordJob(Service);
        keep->setKey(key);
        keep->setTextData(password);
        job = keep;
    }
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* finished) {
        // Removing a key that is not there already has the wanted result, so EntryNotFound counts
        // as ok.
        if (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound) {
            Answer a;
            a.ok = true;
            done(a);
        } else {
            done(failed(finished));
        }
    });
    job->start();
#endif
}

} // namespace Credentials
