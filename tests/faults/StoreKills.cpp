// A process killed with SIGKILL at random moments while it writes the store beside the archive, one
// kind of write per row, each through the functions the windows call. The child says on a pipe which
// write it starts and which it finished; after each kill both files must open, the store must pass
// its integrity check with no row set aside, every write told finished must be there, and the write
// cut short may have landed or not, field by field, but nothing else may have changed. Short form:
// 25 kills a row; long form: MENSORIA_KILLS=N kills a row.
#include "archive/Archivio.h"
#include "archive/Text.h"
#include "backup/Backup.h"
#include "customers/CustomerKey.h"
#include "customers/PersonalData.h"
#include "editor/CardSave.h"
#include "store/CallLog.h"
#include "store/CardLinks.h"
#include "store/CardTags.h"
#include "store/DepositStore.h"
#include "store/History.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Reminders.h"
#include "store/Requests.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/DatabaseSysCalls.h"
#include "support/RawRecord.h"
#include "support/RootOnly.h"
#include "tests/store/ByHand.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the files hold, as keys and values: a key absent is a row or card absent.
using Snapshot = QMap<QString, QString>;

const QDateTime kBase(QDate(2030, 1, 10), QTime(9, 0));

enum class Kind {
    Settings,
    Outcome,
    Profile,
    PlanMove,
    Reminder,
    Waiting,
    WalkIn,
    BackupRestore,
    Erase,
    Request,
    Call,
    Deposit,
    Drawing,
    Tags,
    Event
};

TScheda booking(const QString& name, int hours) {
    TScheda card;
    card.set(Campo::Data, QStringLiteral("15/01/2030"));
    card.set(Campo::OreApp, QStringLiteral("%1").arg(hours, 2, 10, QLatin1Char('0')));
    card.set(Campo::MinutiApp, QStringLiteral("30"));
    card.set(Campo::Ora, QStringLiteral("%1:30").arg(hours, 2, 10, QLatin1Char('0')));
    card.set(Campo::Avviso, QStringLiteral("0"));
    card.set(Campo::Contatto, name);
    card.set(Campo::Causale, QStringLiteral("T1"));
    card.set(Campo::Cel, QStringLiteral("4"));
    card.set(Campo::Importo, QStringLiteral("0,00"));
    card.set(Campo::Ottemperata, QStringLiteral("No"));
    return card;
}

constexpr int kCards = 20;

Outcome outcomeFor(int n) {
    static const Outcome cycle[] = {Outcome::Confermata, Outcome::Arrivata, Outcome::NonPresentata, Outcome::Annullata};
    return cycle[n % 4];
}

QString reasonFor(int n) {
    return outcomeFor(n) == Outcome::Annullata ? QStringLiteral("motivo %1").arg(n) : QString();
}

// The positions of the fixed cards the writes go to: the write n goes to card n % kCards + 1.
int positionOf(int n) {
    return n % kCards + 1;
}

// The hour a move puts its card at: another one at each move of the same card, so that every move
// changes what the card's entry in the store is checked against.
int hourOf(int n) {
    return 18 + n / kCards % 4;
}

void fail(const char* what) {
    throw std::runtime_error(what);
}

// Erasing: the write n erases the personal data of card n % kCards + 1 or, when it is erased
// already, gives it its name back as the editor would; which of the two, the card's name says.
QString nameOf(int p) {
    return QStringLiteral("Cliente %1").arg(p);
}


// The deposit the write n gives its card: a state each time, with the sums and days it keeps.
Deposits::CardDeposit depositFor(int n) {
    static const Deposits::State cycle[] = {Deposits::State::Richiesta, Deposits::State::Pagata,
                                            Deposits::State::Trattenuta, Deposits::State::NonRichiesta};
    Deposits::CardDeposit d;
    d.state = cycle[n % 4];
    if (d.state != Deposits::State::NonRichiesta)
        d.amount = Amount::ofCents(1000 + n);
    d.asked = kBase.addSecs(n);
    if (d.state == Deposits::State::Pagata || d.state == Deposits::State::Trattenuta)
        d.paid = kBase.addSecs(n + 1);
    if (d.state == Deposits::State::NonRichiesta)
        d.reason = QStringLiteral("motivo %1").arg(n);
    d.time = kBase.addSecs(n);
    return d;
}

QString depositText(const Deposits::CardDeposit& d) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(Deposits::stateLabel(d.state))
        .arg(d.amount.cents())
        .arg(d.asked.toString(Qt::ISODate), d.paid.toString(Qt::ISODate), d.reason);
}

QStringList tagsFor(int n) {
    static const QStringList names = {QStringLiteral("compleanno"), QStringLiteral("seggiolone"),
                                      QStringLiteral("celiaco"), QStringLiteral("lavoro")};
    QStringList tags;
    for (int i = 0; i <= n % 3; ++i)
        tags << names[(n + i) % names.size()];
    return tags;
}

// In the parent, the first opening after each kill has one of its reads fail with an I/O error, as a
// disk may answer once after a crash. The store must stay where it is.
using DatabaseSysCalls::readsFailed;
using DatabaseSysCalls::readsToFailAt;

// --- the writes, in the child ---------------------------------------------------------------------

struct Child {
    QString folder;
    QStringList copies; // the backups this child made, oldest first
};

// The copy the write n puts back (backups only): the one before this child's newest, every fifth
// write; empty when the write n is no restore.
QString restoreTarget(const Child& c, int n) {
    return n % 5 == 4 && c.copies.size() >= 2 ? c.copies[c.copies.size() - 2] : QString();
}

// Does the write n; returns what the parent must know of it (a backup's path), or empty.
QString write(Kind kind, Child& c, int n) {
    const QString& folder = c.folder;
    switch (kind) {
    case Kind::Settings: {
        Settings::All s = SettingsStore::loadFrom(folder).settings;
        s.restaurant.name = QStringLiteral("Trattoria %1").arg(n);
        const QString failure = SettingsStore::saveTo(folder, Settings::Section::Restaurant, s);
        if (!failure.isEmpty())
            fail("settings not saved");
        return {};
    }
    case Kind::Outcome: {
        Store store(folder, Store::Need::Write);
        const int p = positionOf(n);
        Outcomes::set(store.db(), p, Archivio::readAt(folder, p), outcomeFor(n), reasonFor(n), kBase.addSecs(n));
        return {};
    }
    case Kind::Profile: {
        Store store(folder, Store::Need::Write);
        CustomerProfile profile;
        profile.allergies = QStringLiteral("allergia %1").arg(n);
        profile.vip = n % 2;
        Profiles::set(store.db(), CustomerKey::ofName(QStringLiteral("Cliente %1").arg(positionOf(n))), profile);
        return {};
    }
    case Kind::PlanMove: {
        // As the dining room plan moves a booking: another table (never T1, where the cards start, so
        // every move changes it) and another hour (hourOf).
        const int p = positionOf(n);
        const TScheda stored = Archivio::readAt(folder, p);
        const TScheda moved = CardSave::asEditorWrites(stored, {{Campo::Causale, QStringLiteral("T%1").arg(n + 100)},
                                                                {Campo::OreApp, QStringLiteral("%1").arg(hourOf(n))},
                                                                {Campo::MinutiApp, QStringLiteral("30")}});
        bool appended = false;
        std::optional<TScheda> overwritten;
        if (CardSave::inPlace(nullptr, folder, p, stored, moved, CardSave::editorCaptions(), appended, {},
                              &overwritten) != p)
            fail("move not written");
        CardSave::recordInStore(folder, p, overwritten, moved);
        return {};
    }
    case Kind::Reminder: {
        Store store(folder, Store::Need::Write);
        const int p = positionOf(n);
        Reminders::record(store.db(), p, Archivio::readAt(folder, p), ReminderChannel(n % 3 + 1), kBase.addSecs(n));
        return {};
    }
    case Kind::Waiting: {
        Store store(folder, Store::Need::Write);
        WaitingList::Entry e;
        e.date = kBase.date().addDays(n % 30);
        e.meal = QStringLiteral("Cena");
        e.from = 20 * 60;
        e.to = 21 * 60;
        e.persons = n % 8 + 1;
        e.name = QStringLiteral("Attesa %1").arg(n);
        e.telephone = QStringLiteral("333 %1").arg(n);
        e.taken = kBase;
        WaitingList::add(store.db(), e);
        return {};
    }
    case Kind::WalkIn: {
        // As the walk-in window: the card saved as a new card, then Arrivata.
        TScheda card = booking(QStringLiteral("Passante %1").arg(n), 20);
        card.set(Campo::Ottemperata, QString::fromUtf8("Sì"));
        const int p = Archivio::append(folder, card);
        CardSave::recordInStore(folder, p, std::nullopt, card);
        Store store(folder, Store::Need::Write);
        Outcomes::set(store.db(), p, Archivio::readAt(folder, p), Outcome::Arrivata, QString(), kBase.addSecs(n));
        return {};
    }
    case Kind::Erase: {
        const int p = positionOf(n);
        const TScheda stored = Archivio::readAt(folder, p);
        if (PersonalData::holdsPersonalData(stored)) {
            PersonalData::Outcome outcome;
            PersonalData::erase(folder, {{p, stored}}, outcome);
            if (outcome.erased != 1)
                fail("card not erased");
            return {};
        }
        const TScheda named = CardSave::asEditorWrites(stored, {{Campo::Contatto, nameOf(p)}});
        bool appended = false;
        std::optional<TScheda> overwritten;
        if (CardSave::inPlace(nullptr, folder, p, stored, named, CardSave::editorCaptions(), appended, {},
                              &overwritten) != p)
            fail("name not written");
        CardSave::recordInStore(folder, p, overwritten, named);
        return {};
    }
    case Kind::Request: {
        // As the requests window, one step a write: a request pasted in (even writes), then accepted
        // as a new card linked to it (odd writes; nothing when the request did not land).
        const int k = n / 2;
        const QString sender = QStringLiteral("Richiesta %1").arg(k);
        if (n % 2 == 0) {
            Requests::Entry e;
            e.source = Requests::Source::Message;
            e.arrived = kBase.addSecs(k);
            e.senderName = sender;
            e.text = QStringLiteral("Buongiorno, un tavolo per %1 sabato alle 20").arg(k % 8 + 1);
            Store store(folder, Store::Need::Write);
            Requests::add(store.db(), e);
            return {};
        }
        qint64 id = 0;
        {
            Store store(folder, Store::Need::Write);
            for (const Requests::Entry& e : Requests::all(store.db()))
                if (e.senderName == sender && e.state == Requests::State::ToRead)
                    id = e.id;
        }
        if (id == 0)
            return {};
        const TScheda card = booking(sender, 20);
        const int p = Archivio::append(folder, card);
        CardSave::recordInStore(folder, p, std::nullopt, card);
        Store store(folder, Store::Need::Write);
        if (!Requests::accept(store.db(), id, p, card))
            fail("request not accepted");
        return {};
    }
    case Kind::Call: {
        // As the call monitor, one step a write: the ring logged, then the call answered or not and
        // over, then an unanswered one marked to call back (nothing when the ring did not land).
        const int k = n / 3;
        Store store(folder, Store::Need::Write);
        CallLog::Call call;
        const QString shown = QStringLiteral("333%1").arg(1000000 + k);
        if (n % 3 == 0) {
            call.connection = k % 4;
            call.started = kBase.addSecs(k);
            call.number = QByteArray("+39333") + QByteArray::number(1000000 + k);
            call.shownNumber = shown;
            call.name = QStringLiteral("Cliente %1").arg(positionOf(k));
            CallLog::add(store.db(), call);
            return {};
        }
        const std::vector<CallLog::Call> calls = CallLog::ofDay(store.db(), kBase.date());
        const auto found = std::find_if(calls.begin(), calls.end(),
                                        [&](const CallLog::Call& c) { return c.shownNumber == shown; });
        if (found == calls.end())
            return {};
        call = *found;
        if (n % 3 == 1) {
            call.answered = k % 2 == 0;
            call.over = true;
            CallLog::update(store.db(), call);
        } else if (!call.answered) {
            CallLog::setMark(store.db(), call.id, CallLog::Mark::ToCallBack);
        }
        return {};
    }
    case Kind::Deposit: {
        Store store(folder, Store::Need::Write);
        const int p = positionOf(n);
        DepositStore::set(store.db(), p, Archivio::readAt(folder, p), depositFor(n));
        return {};
    }
    case Kind::Drawing:
    case Kind::Event: {
        Settings::All s = SettingsStore::loadFrom(folder).settings;
        if (kind == Kind::Drawing) {
            s.drawings.lateMinutes = n % RoomDrawing::kLateMax + 1;
        } else {
            Settings::Event event;
            event.name = QStringLiteral("Serata %1").arg(n);
            event.date = kBase.date().addDays(n % 300);
            event.meal = QStringLiteral("Cena");
            event.coversLimit = n % 90 + 10;
            s.events = {event};
        }
        const QString failure =
            SettingsStore::saveTo(folder, kind == Kind::Drawing ? Settings::Section::Drawings : Settings::Section::Events, s);
        if (!failure.isEmpty())
            fail("section not saved");
        return {};
    }
    case Kind::Tags: {
        Store store(folder, Store::Need::Write);
        const int p = positionOf(n);
        CardTags::set(store.db(), p, Archivio::readAt(folder, p), tagsFor(n), Settings::defaultTags());
        return {};
    }
    case Kind::BackupRestore: {
        // A card and its outcome and the settings change; a copy; now and then back to an older copy.
        const QDateTime now = kBase.addSecs(n);
        if (n % 5 == 1 || n % 5 == 3) {
            const Backup::Entry made = Backup::make(folder, now);
            c.copies << made.path;
            return made.path;
        }
        if (const QString older = restoreTarget(c, n); !older.isEmpty()) {
            Backup::restore(folder, older, now);
            return older;
        }
        const TScheda card = booking(QStringLiteral("Cliente %1").arg(n), 19);
        const int p = Archivio::append(folder, card);
        CardSave::recordInStore(folder, p, std::nullopt, card);
        {
            Store store(folder, Store::Need::Write);
            Outcomes::set(store.db(), p, card, outcomeFor(n), reasonFor(n), now);
        }
        Settings::All s = SettingsStore::loadFrom(folder).settings;
        s.restaurant.name = QStringLiteral("Stato %1").arg(n);
        if (!SettingsStore::saveTo(folder, Settings::Section::Restaurant, s).isEmpty())
            fail("settings not saved");
        return {};
    }
    }
    return {};
}

// --- what the files hold, in the parent -----------------------------------------------------------

QString historyTo(const std::vector<History::Entry>& history, int field) {
    QString to;
    for (const History::Entry& e : history)
        if (e.field == field)
            to = e.to;
    return to;
}

Snapshot read(Kind kind, const QString& folder) {
    Snapshot s;
    Store store(folder, Store::Need::Read);
    if (store.state() != Store::State::Ready || !store.setAsidePath().isEmpty())
        fail("the store does not open for writing");
    if (store.db().text("PRAGMA integrity_check") != QStringLiteral("ok"))
        fail("the store fails its integrity check");
    Sql::Database& db = store.db();
    std::vector<std::pair<int, TScheda>> cards;
    Archivio::scan(folder, [&](const TScheda& card, int position) { cards.emplace_back(position, card); });
    switch (kind) {
    case Kind::Settings:
        s[QStringLiteral("name")] = SettingsStore::load(store).restaurant.name;
        break;
    case Kind::Outcome:
        for (const auto& [p, card] : cards) {
            const CardOutcome o = Outcomes::get(db, p, card);
            if (o.outcome != Outcome::None)
                s[QStringLiteral("outcome %1").arg(p)] = outcomeLabel(o.outcome) + QLatin1Char('/') + o.reason;
            // Each change appends to the card's history in the same transaction.
            const QString last = historyTo(History::of(db, p, card), History::OutcomeField);
            if (!last.isEmpty())
                s[QStringLiteral("history %1").arg(p)] = last + QLatin1Char('/') + o.reason;
        }
        break;
    case Kind::Profile:
        for (int p = 1; p <= kCards; ++p) {
            const CustomerProfile profile = Profiles::get(db, CustomerKey::ofName(QStringLiteral("Cliente %1").arg(p)));
            if (!profile.isEmpty())
                s[QStringLiteral("profile %1").arg(p)] =
                    profile.allergies + (profile.vip ? QStringLiteral(" vip") : QString());
        }
        break;
    case Kind::PlanMove:
        for (const auto& [p, card] : cards) {
            s[QStringLiteral("card %1").arg(p)] =
                Trimmed(card.get(Campo::Causale)) + QLatin1Char(' ') + Trimmed(card.get(Campo::Ora));
            const CardOutcome o = Outcomes::get(db, p, card);
            if (o.outcome != Outcome::None)
                s[QStringLiteral("outcome %1").arg(p)] = outcomeLabel(o.outcome);
            const QString table = historyTo(History::of(db, p, card), int(Campo::Causale));
            if (!table.isEmpty())
                s[QStringLiteral("history %1").arg(p)] = table;
        }
        break;
    case Kind::Reminder: {
        for (const auto& [p, card] : cards)
            if (const auto sent = Reminders::get(db, p, card))
                s[QStringLiteral("reminder %1").arg(p)] =
                    sent->when.toString(Qt::ISODate) + QLatin1Char(' ') + Reminders::channelLabel(sent->channel);
        break;
    }
    case Kind::Erase:
        // The card's name, its outcome with the reason, and the name its history last recorded.
        for (const auto& [p, card] : cards) {
            s[QStringLiteral("card %1").arg(p)] = Trimmed(card.get(Campo::Contatto));
            const CardOutcome o = Outcomes::get(db, p, card);
            if (o.outcome != Outcome::None)
                s[QStringLiteral("outcome %1").arg(p)] = outcomeLabel(o.outcome) + QLatin1Char('/') + o.reason;
            s[QStringLiteral("history %1").arg(p)] = historyTo(History::of(db, p, card), int(Campo::Contatto));
        }
        break;
    case Kind::Request:
        for (const Requests::Entry& e : Requests::all(db)) {
            QString card;
            if (e.cardPosition > 0)
                for (const auto& [p, c] : cards)
                    if (p == e.cardPosition)
                        card = Trimmed(c.get(Campo::Contatto));
            s[e.senderName] = Requests::stateName(e.state) + QLatin1Char('/') + card;
        }
        for (const auto& [p, card] : cards)
            s[QStringLiteral("card ") + Trimmed(card.get(Campo::Contatto))] = QStringLiteral("1");
        break;
    case Kind::Call:
        for (const CallLog::Call& call : CallLog::ofDay(db, kBase.date()))
            s[call.shownNumber] = QStringLiteral("%1 %2 %3 %4 %5")
                                          .arg(call.name)
                                          .arg(call.answered)
                                          .arg(call.over)
                                          .arg(int(call.mark))
                                          .arg(call.started.toString(Qt::ISODate));
        break;
    case Kind::Deposit:
        for (const auto& [p, card] : cards) {
            const Deposits::CardDeposit d = DepositStore::get(db, p, card);
            if (d.state != Deposits::State::DaRichiedere)
                s[QStringLiteral("deposit %1").arg(p)] = depositText(d);
        }
        break;
    case Kind::Drawing:
        s[QStringLiteral("late")] = QString::number(SettingsStore::load(store).drawings.lateMinutes);
        break;
    case Kind::Event:
        for (const Settings::Event& e : SettingsStore::load(store).events)
            s[QStringLiteral("event")] += QStringLiteral("%1 %2 %3 %4")
                                              .arg(e.name, e.date.toString(Qt::ISODate), e.meal)
                                              .arg(e.coversLimit.value_or(-1));
        break;
    case Kind::Tags:
        for (const auto& [p, card] : cards) {
            const QStringList tags = CardTags::get(db, p, card);
            if (!tags.isEmpty())
                s[QStringLiteral("tags %1").arg(p)] = tags.join(QLatin1Char(','));
        }
        break;
    case Kind::Waiting:
        for (const WaitingList::Entry& e : WaitingList::between(db, kBase.date(), {}))
            s[e.name] = QStringLiteral("%1 %2 %3").arg(e.date.toString(Qt::ISODate)).arg(e.persons).arg(e.telephone);
        break;
    case Kind::WalkIn:
    case Kind::BackupRestore: {
        QStringList names;
        for (const auto& [p, card] : cards) {
            const QString name = Trimmed(card.get(Campo::Contatto));
            names << name;
            const CardOutcome o = Outcomes::get(db, p, card);
            if (o.outcome != Outcome::None)
                s[QStringLiteral("outcome ") + name] = outcomeLabel(o.outcome) + QLatin1Char('/') + o.reason;
        }
        if (kind == Kind::WalkIn) {
            for (const QString& name : names)
                s[QStringLiteral("card ") + name] = QStringLiteral("1");
        } else {
            s[QStringLiteral("archive")] = names.join(QLatin1Char(','));
            s[QStringLiteral("settings")] = SettingsStore::load(store).restaurant.name;
        }
        break;
    }
    }
    return s;
}

// What the files hold after the write n on top of `before` (the backups' copies: by path).
Snapshot after(Kind kind, const Snapshot& before, int n, const QString& told, const QHash<QString, Snapshot>& copies) {
    Snapshot s = before;
    const int p = positionOf(n);
    switch (kind) {
    case Kind::Settings:
        s[QStringLiteral("name")] = QStringLiteral("Trattoria %1").arg(n);
        break;
    case Kind::Outcome:
        s[QStringLiteral("outcome %1").arg(p)] = outcomeLabel(outcomeFor(n)) + QLatin1Char('/') + reasonFor(n);
        s[QStringLiteral("history %1").arg(p)] = outcomeLabel(outcomeFor(n)) + QLatin1Char('/') + reasonFor(n);
        break;
    case Kind::Profile:
        s[QStringLiteral("profile %1").arg(p)] =
            QStringLiteral("allergia %1").arg(n) + (n % 2 ? QStringLiteral(" vip") : QString());
        break;
    case Kind::PlanMove:
        s[QStringLiteral("card %1").arg(p)] = QStringLiteral("T%1 %2:30").arg(n + 100).arg(hourOf(n));
        s[QStringLiteral("history %1").arg(p)] = QStringLiteral("T%1").arg(n + 100);
        break;
    case Kind::Reminder: {
        static const QStringList channels = {QStringLiteral("WhatsApp"), QStringLiteral("E-mail"),
                                             QStringLiteral("Segnato come inviato")};
        s[QStringLiteral("reminder %1").arg(p)] = kBase.addSecs(n).toString(Qt::ISODate) + QLatin1Char(' ') +
                                                  Reminders::channelLabel(ReminderChannel(n % 3 + 1));
        break;
    }
    case Kind::Erase: {
        QString& card = s[QStringLiteral("card %1").arg(p)];
        if (card == QLatin1String(PersonalData::ErasedName)) {
            card = nameOf(p);
            s[QStringLiteral("history %1").arg(p)] = nameOf(p);
        } else { // the rows stay with the card, without what was erased
            card = QLatin1String(PersonalData::ErasedName);
            s[QStringLiteral("history %1").arg(p)] = QString();
            s[QStringLiteral("outcome %1").arg(p)] = outcomeLabel(Outcome::Annullata) + QLatin1Char('/');
        }
        break;
    }
    case Kind::Request: {
        const QString sender = QStringLiteral("Richiesta %1").arg(n / 2);
        if (n % 2 == 0) {
            s[sender] = Requests::stateName(Requests::State::ToRead) + QLatin1Char('/');
        } else if (s.value(sender) == Requests::stateName(Requests::State::ToRead) + QLatin1Char('/')) {
            s[sender] = Requests::stateName(Requests::State::Accepted) + QLatin1Char('/') + sender;
            s[QStringLiteral("card ") + sender] = QStringLiteral("1");
        }
        break;
    }
    case Kind::Call: {
        const int k = n / 3;
        const QString key = QStringLiteral("333%1").arg(1000000 + k);
        const QString started = kBase.addSecs(k).toString(Qt::ISODate);
        const QString name = QStringLiteral("Cliente %1").arg(positionOf(k));
        const int answered = k % 2 == 0;
        if (n % 3 == 0) {
            s[key] = QStringLiteral("%1 0 0 0 %2").arg(name, started);
        } else if (s.contains(key) && n % 3 == 1) {
            s[key] = QStringLiteral("%1 %2 1 0 %3").arg(name).arg(answered).arg(started);
        } else if (s.contains(key)) { // marked when the call as it is now was not answered
            QStringList f = s[key].split(QLatin1Char(' '));
            if (f.size() == 6 && f[2] == QLatin1String("0"))
                f[4] = QString::number(int(CallLog::Mark::ToCallBack));
            s[key] = f.join(QLatin1Char(' '));
        }
        break;
    }
    case Kind::Deposit:
        s[QStringLiteral("deposit %1").arg(p)] = depositText(depositFor(n));
        break;
    case Kind::Drawing:
        s[QStringLiteral("late")] = QString::number(n % RoomDrawing::kLateMax + 1);
        break;
    case Kind::Event:
        s[QStringLiteral("event")] = QStringLiteral("Serata %1 %2 Cena %3")
                                         .arg(n)
                                         .arg(kBase.date().addDays(n % 300).toString(Qt::ISODate))
                                         .arg(n % 90 + 10);
        break;
    case Kind::Tags:
        s[QStringLiteral("tags %1").arg(p)] = tagsFor(n).join(QLatin1Char(','));
        break;
    case Kind::Waiting:
        s[QStringLiteral("Attesa %1").arg(n)] = QStringLiteral("%1 %2 333 %3")
                                                    .arg(kBase.date().addDays(n % 30).toString(Qt::ISODate))
                                                    .arg(n % 8 + 1)
                                                    .arg(n);
        break;
    case Kind::WalkIn:
        s[QStringLiteral("card Passante %1").arg(n)] = QStringLiteral("1");
        s[QStringLiteral("outcome Passante %1").arg(n)] = QStringLiteral("Arrivata/");
        break;
    case Kind::BackupRestore:
        if (n % 5 == 4 && !told.isEmpty())
            return copies.value(told); // back to that copy
        if (n % 5 == 1 || n % 5 == 3)
            break; // a copy changes nothing here
        {
            QString& archive = s[QStringLiteral("archive")];
            archive += (archive.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("Cliente %1").arg(n);
            s[QStringLiteral("outcome Cliente %1").arg(n)] =
                outcomeLabel(outcomeFor(n)) + QLatin1Char('/') + reasonFor(n);
            s[QStringLiteral("settings")] = QStringLiteral("Stato %1").arg(n);
        }
        break;
    }
    return s;
}

void setUp(Kind kind, const QString& folder) {
    {
        Store store(folder, Store::Need::Write);
        if (!store.canWrite())
            fail("no store");
    }
    if (kind == Kind::Settings || kind == Kind::Waiting || kind == Kind::WalkIn || kind == Kind::Request ||
        kind == Kind::Drawing || kind == Kind::Event)
        return;
    for (int p = 1; p <= kCards; ++p) {
        TScheda card = booking(QStringLiteral("Cliente %1").arg(p), 19);
        if (kind == Kind::Erase) // fulfilled, so that the editor's saves keep its outcome
            card.set(Campo::Ottemperata, QString::fromUtf8("Sì"));
        Archivio::append(folder, card);
        CardSave::recordInStore(folder, p, std::nullopt, card);
        if (kind == Kind::PlanMove || kind == Kind::BackupRestore) {
            Store store(folder, Store::Need::Write);
            Outcomes::set(store.db(), p, card, Outcome::Confermata, QString(), kBase);
        }
        if (kind == Kind::Erase) {
            Store store(folder, Store::Need::Write);
            Outcomes::set(store.db(), p, card, Outcome::Annullata, QStringLiteral("motivo %1").arg(p), kBase);
        }
    }
}

// One line on the pipe: "S n" a write starts, "D n" it is done, with what the parent must know of it.
void tell(int fd, char what, int n, const QString& told = {}) {
    const QByteArray line = QByteArray(1, what) + ' ' + QByteArray::number(n) + ' ' + told.toUtf8() + '\n';
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        ::_exit(1);
}

} // namespace

class StoreKillsTest : public QObject {
    Q_OBJECT

private slots:
    void killedWhileWritingLosesNothingReported_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("settings saved") << Kind::Settings;
        QTest::newRow("outcome set") << Kind::Outcome;
        QTest::newRow("profile edited") << Kind::Profile;
        QTest::newRow("plan move: card rewritten, history appended") << Kind::PlanMove;
        QTest::newRow("reminder marked") << Kind::Reminder;
        QTest::newRow("waiting list entry") << Kind::Waiting;
        QTest::newRow("walk-in: card and outcome") << Kind::WalkIn;
        QTest::newRow("backup and restore of archive and store") << Kind::BackupRestore;
        QTest::newRow("personal data erased, name given back") << Kind::Erase;
        QTest::newRow("request stored, then a card made of it") << Kind::Request;
        QTest::newRow("call logged, answered or marked") << Kind::Call;
        QTest::newRow("deposit changed") << Kind::Deposit;
        QTest::newRow("room drawing saved") << Kind::Drawing;
        QTest::newRow("booking tags given") << Kind::Tags;
        QTest::newRow("event saved") << Kind::Event;
    }

    void initTestCase() { DatabaseSysCalls::arm(); }

    void killedWhileWritingLosesNothingReported() {
        QFETCH(Kind, kind);
        const QString folder = QStringLiteral("/dev/shm/mensoria-storekill-%1").arg(::getpid());
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        auto cleanup = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        const int kills =
            qEnvironmentVariableIntValue("MENSORIA_KILLS") > 0 ? qEnvironmentVariableIntValue("MENSORIA_KILLS") : 25;
        setUp(kind, folder);
        Snapshot model = read(kind, folder);
        QHash<QString, Snapshot> copies; // each backup told done: what it holds
        int next = 0, done = 0, landed = 0, between = 0;
        for (int round = 0; round < kills; ++round) {
            int pipeFd[2];
            QVERIFY(::pipe(pipeFd) == 0);
            const int first = next;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(pipeFd[0]);
                Child child{folder, {}};
                try {
                    for (int n = first;; ++n) {
                        tell(pipeFd[1], 'S', n, restoreTarget(child, n));
                        tell(pipeFd[1], 'D', n, write(kind, child, n));
                    }
                } catch (...) {
                    ::_exit(2);
                }
            }
            ::close(pipeFd[1]);
            QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 150)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            QVERIFY2(WIFSIGNALED(status), "the writing child stopped by itself: a write failed");
            {
                // The first opening after the kill: one of its reads fails; nothing is set aside.
                readsToFailAt = int(QRandomGenerator::global()->bounded(1, 30));
                Store store(folder, Store::Need::Write);
                readsToFailAt = 0;
                QVERIFY2(store.setAsidePath().isEmpty(), qPrintable(store.problem()));
            }
            QFile pipe;
            QVERIFY(pipe.open(pipeFd[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
            int cut = -1, last = first - 1; // the write cut short, if any; the last write the pipe named
            QString cutTold;
            for (const QByteArray& line : pipe.readAll().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() < 3)
                    continue;
                const int n = f[1].toInt();
                const QString told = QString::fromUtf8(f[2]);
                last = n;
                if (f[0] == "S") {
                    cut = n;
                    cutTold = told;
                } else {
                    model = after(kind, model, n, told, copies);
                    if (kind == Kind::BackupRestore && (n % 5 == 1 || n % 5 == 3))
                        copies.insert(told, model);
                    cut = -1;
                    ++done;
                }
            }
            // Every copy under a final name is whole, with its store.
            for (const Backup::Entry& copy : Backup::list(Backup::folderIn(folder)))
                QVERIFY2(copy.good, qPrintable(copy.path + QStringLiteral(": ") + copy.problem));
            Snapshot found;
            try {
                found = read(kind, folder);
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(e.what()))));
            }
            // Field by field: as before the write cut short, or as after it.
            const Snapshot whole = cut >= 0 ? after(kind, model, cut, cutTold, copies) : model;
            QSet<QString> keys;
            for (const Snapshot* s : std::initializer_list<const Snapshot*>{&model, &whole, &found})
                for (auto it = s->cbegin(); it != s->cend(); ++it)
                    keys.insert(it.key());
            bool changed = false;
            for (const QString& key : keys) {
                const QString value = found.value(key, QStringLiteral("(none)"));
                const QString was = model.value(key, QStringLiteral("(none)"));
                const QString would = whole.value(key, QStringLiteral("(none)"));
                QVERIFY2(value == was || value == would,
                         qPrintable(QStringLiteral("round %1, write %2 cut short: %3 is %4, was %5, would be %6")
                                        .arg(round)
                                        .arg(cut)
                                        .arg(key, value, was, would)));
                changed |= value != was;
            }
            landed += changed;
            // A move cut short after the card was rewritten, before its history followed: the card's
            // entry must still be found (its outcome above) and nothing may be set aside below.
            if (kind == Kind::PlanMove && cut >= 0) {
                const QString card = QStringLiteral("card %1").arg(positionOf(cut));
                const QString history = QStringLiteral("history %1").arg(positionOf(cut));
                between += found.value(card) != model.value(card) && found.value(history) == model.value(history);
            }
            {
                // No row attached to a card that is not its own, and no card's rows set aside.
                Store store(folder, Store::Need::Write);
                QCOMPARE(CardLinks::reconcile(store.db(), folder), 0);
            }
            model = found;
            // On from the write after the last one named (killed between one write's end and the next's
            // start, no write is cut short: none may be done twice).
            next = last + 1;
        }
        // The archive: whole records only, and the next append lands on a record boundary.
        Archivio::append(folder, booking(QStringLiteral("Ultima"), 20));
        QCOMPARE(QFileInfo(Archivio::pathIn(folder)).size() % Raw::RecordSize, 0);
        qInfo("%d kills, %d writes told done, %d writes cut short that had landed, %d moves cut short between the "
              "card and its history, %d openings after a kill with a read failed",
              kills, done, landed, between, int(readsFailed));
        QVERIFY(readsFailed > 0);
        readsFailed = 0;
    }
};

int main(int argc, char** argv) {
    if (const int code = RootOnly::exitCodeUnlessRoot("the store kill tests (kills in /dev/shm)"))
        return code;
    QCoreApplication app(argc, argv);
    StoreKillsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "StoreKills.moc"
