/*
 * Reads the mails that arrived in a mailbox folder since the last check and stores them as
 * requests. run opens the store first, then the connection, compares the folder with the place
 * recorded for it, and works through the later UIDs in batches: fetch, filter by sender, parse,
 * store. The place is handed to the store together with each batch, so an interrupted run leaves
 * the unfinished batch for the next one. MailboxWorker puts a run on its own thread, shares the
 * stop flag with it and passes on progress and result as signals.
 */
#include "inbox/MailboxCheck.h"

#include "inbox/Mime.h"
#include "inbox/RequestText.h"
#include "store/Requests.h"
#include "store/Store.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLocale>
#include <QThread>

#include <algorithm>

namespace MailboxCheck {

namespace {

// A megabyte is 1 << 20 bytes here: 5767168 gives "5,5", with the Italian decimal comma.
QString megabytes(qint64 bytes) {
    return QLocale(QLocale::Italian).toString(double(bytes) / (1 << 20), 'f', 1);
}

QString when(const QDateTime& arrived) {
    return arrived.isValid() ? arrived.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("?");
}

QString tooLarge(const Imap::MailInfo& info, qint64 limit) {
    return QStringLiteral("La mail arrivata il %1 (%2 MB) supera il limite di %3 MB: lasciata sulla casella senza leggerla.")
        .arg(when(info.arrived), megabytes(info.size), megabytes(limit));
}

Requests::Entry entryOf(const Imap::Mail& mail, const Mime::Message& m, const Options& options) {
    Requests::Entry e;
    e.source = Requests::Source::Email;
    // The server's arrival time comes first, then the mail's own date, then the present moment, so
    // an entry always has a date.
    e.arrived = mail.info.arrived.isValid() ? mail.info.arrived
                : m.date.isValid()          ? m.date
                                            : QDateTime::currentDateTime();
    // Converted before its day is taken below: 23:30 UTC on 1 July is already 2 July on a system
    // set to Italian summer time.
    e.arrived = e.arrived.toLocalTime();
    e.senderName = m.fromName;
    e.senderAddress = m.fromAddress;
    e.subject = m.subject;
    e.text = m.body;
    RequestText::Context context;
    context.arrived = e.arrived.date();
    context.today = QDate::currentDate();
    // A forwarded mail's customer is who wrote it, not who forwarded it.
    const bool forwarded = !m.forwardedFromAddress.isEmpty() || !m.forwardedFromName.isEmpty();
    // Name and address come from the same person: if forwarding gave only one of them, the other
    // stays empty and is not filled with the forwarder's. The entry itself keeps the forwarder as
    // its sender.
    context.senderName = forwarded ? m.forwardedFromName : m.fromName;
    context.senderAddress = forwarded ? m.forwardedFromAddress : m.fromAddress;
    context.settings = options.settings ? &*options.settings : nullptr;
    e.fields = RequestText::read(e.text, context);
    e.fields.warnings.clear(); // they depend on the day they are read: said again when shown
    // One field read from a form is enough to count the whole mail as a website request.
    const bool fromForm = std::any_of(e.fields.sources.begin(), e.fields.sources.end(),
                                      [](RequestText::Source s) { return s == RequestText::Source::Form; });
    if (fromForm)
        e.source = Requests::Source::Website;
    e.problems = m.problems;
    e.mailKey = mailKey(mail.raw);
    return e;
}

QString doneText(int added) {
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    if (added == 0)
        return QStringLiteral("Casella controllata alle %1: nessuna richiesta nuova.").arg(time);
    if (added == 1)
        return QStringLiteral("Casella controllata alle %1: 1 richiesta nuova.").arg(time);
    return QStringLiteral("Casella controllata alle %1: %2 richieste nuove.").arg(time).arg(added);
}

} // namespace

QString mailboxKey(const Imap::Account& a) {
    return QStringLiteral("%1@%2:%3/%4").arg(a.user, a.host.toLower()).arg(a.port).arg(a.folder);
}

bool senderCounts(const QStringList& senders, QStringView address) {
    // An empty list sets no filter. A list of blank entries is not empty and lets no address
    // through.
    if (senders.isEmpty())
        return true;
    const QString a = address.trimmed().toString().toLower();
    const qsizetype at = a.lastIndexOf(u'@');
    // Refuses an address with no @ or with nothing before it.
    if (at <= 0)
        return false;
    const QStringView domain = QStringView(a).sliced(at + 1);
    for (const QString& s : senders) {
        QString wanted = s.trimmed().toLower();
        if (wanted.isEmpty())
            continue;
        // "@esempio.it" means the same as "esempio.it". An entry with text before its @ is a full
        // address and must match exactly. Subdomains are compared with a dot in front, so
        // "altroesempio.it" does not pass for "esempio.it".
        if (wanted.startsWith(u'@'))
            wanted.remove(0, 1);
        else if (wanted.contains(u'@')) {
            if (a == wanted)
                return true;
            continue;
        }
        // A domain: the address's own, or one of its subdomains (mail.esempio.it under esempio.it).
        if (domain == wanted || domain.endsWith(QString(u'.' + wanted)))
            return true;
    }
    return false;
}

// Gives a mail the same key whenever it is read again, even under a new UID: its Message-ID, or a
// hash of all its bytes. The prefixes keep the two kinds of key apart.
QString mailKey(QByteArrayView raw) {
    // The header block: up to the first empty line. Folded lines continue with a blank.
    qsizetype pos = 0;
    QByteArray id;
    bool inId = false;
    while (pos < raw.size()) {
        qsizetype end = raw.indexOf('\n', pos);
        if (end < 0)
            end = raw.size();
        QByteArrayView line = raw.sliced(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        if (line.isEmpty())
            break;
        // A folded line belongs to the header before it, so it adds to the id only when that
        // header was the Message-ID.
        if (line.front() == ' ' || line.front() == '\t') {
            if (inId)
                id += line.trimmed();
            continue;
        }
        // The first Message-ID with a value wins, and the rest of the header is not read.
        if (!id.isEmpty())
            break;
        inId = line.size() > 11 && line.first(11).compare("Message-ID:", Qt::CaseInsensitive) == 0;
        if (inId)
            id = line.sliced(11).trimmed().toByteArray();
    }
    id = id.trimmed();
    // An empty or overlong id falls through to the hash, which matches only a mail that is
    // identical byte for byte.
    if (!id.isEmpty() && id.size() <= 998)
        return QStringLiteral("id:") + QString::fromLatin1(id);
    return QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex());
}

Report run(const Options& options, const QString& password, const QString& dataFolder, const std::atomic_bool* stop,
           const std::function<void(int, int)>& progress) {
    Report report;
    // Checked before connecting: without a store to write to, there is no point in logging in.
    Store store(dataFolder, Store::Need::Write);
    if (!store.canWrite()) {
        report.status = QStringLiteral("Le richieste non possono essere salvate: %1").arg(store.problem());
        return report;
    }
    const QString key = mailboxKey(options.account);
    Imap::Limits limits = options.limits;
    // A mail over the limit is read past even when the server said it was smaller; the headroom is
    // for the other items of its answer.
    limits.maxLiteralBytes = options.maxMailBytes + 64 * 1024;
    Imap::Client client(options.account, options.timeouts, limits, stop);
    try {
        Requests::Mailbox place = Requests::mailbox(store.db(), key);
        client.open(password);
        const Imap::FolderState folder = client.examine(options.account.folder);
        // UIDs hold only under one UIDVALIDITY; when it changes, the last UID recorded says
        // nothing about the folder.
        const bool anew = place.uidValidity != folder.uidValidity;
        if (anew) {
            // Zero means that no place was recorded yet, so a first check gives no note about
            // renumbering.
            if (place.uidValidity != 0)
                report.notes.append(QStringLiteral("La cartella \"%1\" è stata rinumerata dal server: è stata riletta "
                                                   "per intero, senza ripetere le richieste già salvate.")
                                        .arg(options.account.folder));
            place = {folder.uidValidity, 0};
        }
        const QList<Imap::MailInfo> infos = client.infos(client.uidsFrom(place.lastUid + 1));
        // With no mails no batch would store the place, and the next check would find the folder
        // changed all over again.
        if (infos.isEmpty() && anew)
            Requests::storeMails(store.db(), key, {}, place);
        int done = 0;
        for (qsizetype first = 0; first < infos.size();) {
            // A batch: whole mails, stored in one transaction with the folder's place after them.
            qsizetype last = first;
            qint64 bytes = 0;
            QList<qint64> wanted;
            // Fills a batch up to a count and a total size. Mails over the limit use up the count
            // but are not fetched. batchMails must be at least 1, or the batch would not advance.
            for (; last < infos.size() && last - first < options.batchMails; ++last) {
                const Imap::MailInfo& info = infos[last];
                if (info.size > options.maxMailBytes) {
                    report.notes.append(tooLarge(info, options.maxMailBytes));
                    ++report.leftOut;
                    continue;
                }
                // The first wanted mail is taken whatever its size, so the loop always moves on.
                // With batchBytes at 20 MB, mails of 12 and 6 go together and a next one of 5
                // waits, since 23 is over.
                if (!wanted.isEmpty() && bytes + info.size > options.batchBytes)
                    break;
                bytes += info.size;
                wanted.append(info.uid);
            }
            QHash<qint64, Imap::MailInfo> known;
            for (qsizetype i = first; i < last; ++i)
                known.insert(infos[i].uid, infos[i]);
            std::vector<Requests::Entry> entries;
            client.fetch(wanted, [&](Imap::Mail&& mail) {
                ++report.mailsRead;
                // What the server said of the mail before, where its answer now leaves it out.
                const Imap::MailInfo before = known.value(mail.info.uid);
                if (!mail.info.arrived.isValid())
                    mail.info.arrived = before.arrived;
                // The larger size wins, which also covers an answer that leaves the size at 0.
                mail.info.size = std::max(mail.info.size, before.size);
                if (mail.dropped) {
                    report.notes.append(tooLarge(mail.info, options.maxMailBytes));
                    ++report.leftOut;
                    return;
                }
                const Mime::Message m = Mime::read(mail.raw);
                // The filter looks at who sent the mail to this mailbox, even when it was
                // forwarded for someone else.
                if (!senderCounts(options.senders, m.fromAddress)) {
                    ++report.leftOut;
                    return;
                }
                entries.push_back(entryOf(mail, m, options));
            });
            // Moves past the whole batch, left-out mails included, so that they are not looked at
            // again. This relies on the UIDs being in ascending order. A failure in fetch skips
            // these lines, and the batch is read again next time.
            place.lastUid = infos[last - 1].uid;
            report.newRequests += Requests::storeMails(store.db(), key, entries, place);
            // Left-out mails count too, so progress ends at the total.
            done += int(last - first);
            first = last;
            if (progress)
                progress(done, int(infos.size()));
        }
        report.ok = true;
        report.status = doneText(report.newRequests);
    } catch (const Imap::Failure& f) {
        // ok stays false, but newRequests still counts what earlier batches stored.
        report.failure = f.kind();
        report.status = f.text();
        report.untrusted = f.untrusted();
    } catch (const StoreError& e) {
        report.status = QStringLiteral("Le richieste non possono essere salvate: %1").arg(Store::failureText(e));
    }
    client.close();
    // A failure to count must not overturn the outcome above, so it is dropped and toRead keeps
    // its initial value.
    try {
        report.toRead = Requests::toReadCount(store.db());
    } catch (const StoreError&) {
    }
    return report;
}

} // namespace MailboxCheck

MailboxWorker::MailboxWorker(QObject* parent) : QObject(parent) {}

MailboxWorker::~MailboxWorker() {
    // The thread uses this object's flag and signals, so it has to end before the object does.
    stop();
}

bool MailboxWorker::running() const {
    return m_thread && m_thread->isRunning();
}

bool MailboxWorker::start(const MailboxCheck::Options& options, const QString& password, const QString& dataFolder) {
    if (running())
        return false;
    // Its work is over, but the thread itself must have ended before the object is replaced.
    if (m_thread)
        m_thread->wait();
    m_stop = false;
    // Options, password and folder are copied into the thread, so the caller's may go away. The
    // signals are emitted from that thread; receivers living in another get them queued under Qt's
    // default connection type.
    m_thread.reset(QThread::create([this, options, password, dataFolder] {
        const MailboxCheck::Report report = MailboxCheck::run(options, password, dataFolder, &m_stop,
                                                              [this](int done, int total) { emit progress(done, total); });
        emit finished(report);
    }));
    m_thread->start();
    return true;
}

void MailboxWorker::stop() {
    if (!m_thread)
        return;
    // The flag goes up before the wait, or the wait would last for the whole check. The caller
    // blocks until run returns, and finished is emitted even for a stopped run.
    m_stop = true;
    m_thread->wait();
    m_thread.reset();
    m_stop = false;
}
