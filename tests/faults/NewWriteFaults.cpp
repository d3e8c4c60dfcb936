// The store's newer writes when the disk answers badly: a request stored and made into a card, a call
// logged, a deposit changed, the room's drawing and an event saved, a booking's tags given. With every
// write of the database library failing (an I/O error, then a full disk), each write fails as a
// StoreError whose words are Italian, the store still passes its check and holds what it held, the
// archive keeps its cards byte for byte; once the fault is gone the same write lands. A read failing
// in the opening's check never sets the store aside.
#include "archive/Archivio.h"
#include "editor/CardSave.h"
#include "service/Settings.h"
#include "store/CallLog.h"
#include "store/CardTags.h"
#include "store/DepositStore.h"
#include "store/Requests.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "support/DatabaseSysCalls.h"
#include "support/RawRecord.h"
#include "tests/store/ByHand.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using DatabaseSysCalls::readsFailed;
using DatabaseSysCalls::readsToFailAt;
using DatabaseSysCalls::writeError;

bool speaksItalian(const QString& text) {
    static const QRegularExpression english(QStringLiteral("\\b(disk|database|unable|attempt|error|readonly|file "
                                                           "is not|I/O|malformed|locked|no such|table|full)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !english.match(text).hasMatch();
}

TScheda booking(const QString& name) {
    TScheda card;
    card.set(Campo::Data, QStringLiteral("15/01/2030"));
    card.set(Campo::OreApp, QStringLiteral("20"));
    card.set(Campo::MinutiApp, QStringLiteral("30"));
    card.set(Campo::Ora, QStringLiteral("20:30"));
    card.set(Campo::Avviso, QStringLiteral("0"));
    card.set(Campo::Contatto, name);
    card.set(Campo::Causale, QStringLiteral("T1"));
    card.set(Campo::Cel, QStringLiteral("4"));
    card.set(Campo::Importo, QStringLiteral("0,00"));
    card.set(Campo::Ottemperata, QStringLiteral("No"));
    return card;
}

const QDateTime kWhen(QDate(2030, 1, 10), QTime(11, 0));

enum class Write { RequestStored, RequestMadeACard, CallLogged, DepositChanged, DrawingSaved, TagsGiven, EventSaved };

// What the store holds of every kind of row the writes touch, in words, for before and after.
QString contents(const QString& folder) {
    Store store(folder, Store::Need::Read);
    if (!store.canRead())
        return QStringLiteral("(unreadable: %1)").arg(store.problem());
    Sql::Database& db = store.db();
    QStringList out;
    out << store.db().text("PRAGMA integrity_check");
    for (const Requests::Entry& e : Requests::all(db))
        out << QStringLiteral("request %1 %2 %3").arg(e.senderName, Requests::stateName(e.state)).arg(e.cardPosition);
    for (const CallLog::Call& c : CallLog::ofDay(db, kWhen.date()))
        out << QStringLiteral("call %1 %2 %3").arg(c.shownNumber).arg(c.answered).arg(int(c.mark));
    const TScheda first = Archivio::readAt(folder, 1);
    out << QStringLiteral("deposit ") + Deposits::stateText(DepositStore::get(db, 1, first));
    out << QStringLiteral("tags ") + CardTags::get(db, 1, first).join(QLatin1Char(','));
    const Settings::All s = SettingsStore::load(store);
    out << QStringLiteral("late %1").arg(s.drawings.lateMinutes);
    for (const Settings::Event& e : s.events)
        out << QStringLiteral("event %1").arg(e.name);
    return out.join(QLatin1Char('\n'));
}

// Does the write through the functions the windows call; a StoreError's message, or the settings'
// failure text, when it fails; empty when it lands.
QString attempt(Write write, const QString& folder) {
    const TScheda first = Archivio::readAt(folder, 1);
    try {
        switch (write) {
        case Write::RequestStored: {
            Requests::Entry e;
            e.source = Requests::Source::Message;
            e.arrived = kWhen;
            e.senderName = QStringLiteral("Bianchi Anna");
            e.text = QStringLiteral("Un tavolo per 3 sabato alle 20, grazie");
            Store store(folder, Store::Need::Write);
            if (!store.canWrite())
                return store.problem();
            Requests::add(store.db(), e);
            return {};
        }
        case Write::RequestMadeACard: {
            // The card first, as the requests window saves it; then the request linked to it.
            Store store(folder, Store::Need::Write);
            if (!store.canWrite())
                return store.problem();
            const qint64 id = Requests::all(store.db()).front().id;
            const TScheda card = booking(QStringLiteral("Verdi Carla"));
            const int p = Archivio::append(folder, card);
            if (!Requests::accept(store.db(), id, p, card))
                return QStringLiteral("(not accepted)");
            return {};
        }
        case Write::CallLogged: {
            Store store(folder, Store::Need::Write);
            if (!store.canWrite())
                return store.problem();
            CallLog::Call call;
            call.connection = 0;
            call.started = kWhen.addSecs(60);
            call.number = "+393331234567";
            call.shownNumber = QStringLiteral("3331234567");
            CallLog::add(store.db(), call);
            return {};
        }
        case Write::DepositChanged: {
            Store store(folder, Store::Need::Write);
            if (!store.canWrite())
                return store.problem();
            Deposits::CardDeposit d;
            d.state = Deposits::State::Pagata;
            d.amount = Amount::ofCents(4000);
            d.asked = kWhen;
            d.paid = kWhen.addDays(1);
            d.time = kWhen.addDays(1);
            DepositStore::set(store.db(), 1, first, d);
            return {};
        }
        case Write::TagsGiven: {
            Store store(folder, Store::Need::Write);
            if (!store.canWrite())
                return store.problem();
            CardTags::set(store.db(), 1, first, {QStringLiteral("compleanno"), QStringLiteral("celiaco")},
                          Settings::defaultTags());
            return {};
        }
        case Write::DrawingSaved:
        case Write::EventSaved: {
            Settings::All s = SettingsStore::loadFrom(folder).settings;
            if (write == Write::DrawingSaved) {
                s.drawings.lateMinutes = 25;
                return SettingsStore::saveTo(folder, Settings::Section::Drawings, s);
            }
            Settings::Event e;
            e.name = QStringLiteral("Serata del tartufo");
            e.date = QDate(2030, 2, 14);
            e.meal = QStringLiteral("Cena");
            e.coversLimit = 40;
            s.events = {e};
            return SettingsStore::saveTo(folder, Settings::Section::Events, s);
        }
        }
    } catch (const StoreError& e) {
        return Store::failureText(e);
    }
    return {};
}

} // namespace

class NewWriteFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

private slots:
    void initTestCase() { DatabaseSysCalls::arm(); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        Store::forgetTellings();
        // Before the fault: a card with its entry, a request to accept, settings of several pages.
        const TScheda card = booking(QStringLiteral("Rossi Mario"));
        QCOMPARE(Archivio::append(folder(), card), 1);
        CardSave::recordInStore(folder(), 1, std::nullopt, card);
        Settings::All all = Settings::defaults();
        for (int i = 0; i < 60; ++i)
            all.closures.push_back({QDate(2030, 1, 1).addDays(7 * i), QDate(2030, 1, 1).addDays(7 * i),
                                    QStringLiteral("Riposo settimanale")});
        QCOMPARE(SettingsStore::saveAllTo(folder(), all), QString());
        QCOMPARE(attempt(Write::RequestStored, folder()), QString());
    }
    void cleanup() {
        writeError = 0;
        readsToFailAt = 0;
    }

    void eachNewWriteFailsWholeAndLandsAfter_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<int>("error");
        const std::pair<const char*, Write> writes[] = {
            {"request stored", Write::RequestStored}, {"request made a card", Write::RequestMadeACard},
            {"call logged", Write::CallLogged},       {"deposit changed", Write::DepositChanged},
            {"drawing saved", Write::DrawingSaved},   {"tags given", Write::TagsGiven},
            {"event saved", Write::EventSaved}};
        for (const auto& [name, write] : writes) {
            QTest::addRow("%s, I/O error", name) << write << EIO;
            QTest::addRow("%s, full disk", name) << write << ENOSPC;
        }
    }
    void eachNewWriteFailsWholeAndLandsAfter() {
        QFETCH(Write, write);
        QFETCH(int, error);
        const QString before = contents(folder());
        QVERIFY2(before.startsWith(QStringLiteral("ok\n")), qPrintable(before));
        const QByteArray archive = Raw::readFile(Archivio::pathIn(folder()));

        writeError = error;
        const QString told = attempt(write, folder());
        writeError = 0;
        QVERIFY2(!told.isEmpty(), "the write was told done though every write of the disk failed");
        QVERIFY2(speaksItalian(told), qPrintable(told));
        QVERIFY2(told.contains(error == ENOSPC ? QStringLiteral("pieno") : QStringLiteral("disco")), qPrintable(told));
        QCOMPARE(contents(folder()), before);
        QVERIFY(QDir(folder()).entryList({QStringLiteral("*danneggiato*")}).isEmpty());
        if (write == Write::RequestMadeACard) {
            // The card went to the archive before the store failed: it stays, and the request stays to
            // be read, so that nothing points at a card it did not become.
            QCOMPARE(QFileInfo(Archivio::pathIn(folder())).size(), 2 * Raw::RecordSize);
            QVERIFY(before.contains(QStringLiteral("request Bianchi Anna Da leggere 0")));
        } else {
            QCOMPARE(Raw::readFile(Archivio::pathIn(folder())), archive);
        }

        // The fault gone, the write lands.
        QCOMPARE(attempt(write, folder()), QString());
        const QString after = contents(folder());
        QVERIFY(after.startsWith(QStringLiteral("ok\n")));
        QVERIFY(after != before);
    }

    // A read failing anywhere in the opening's check, with every kind of newer row in the store: the
    // store stays where it is, and the next opening reads each row back.
    void aReadErrorAtTheCheckKeepsTheStore() {
        for (const Write w : {Write::RequestMadeACard, Write::CallLogged, Write::DepositChanged, Write::DrawingSaved,
                              Write::TagsGiven, Write::EventSaved})
            QCOMPARE(attempt(w, folder()), QString());
        const QString before = contents(folder());
        readsFailed = 0;
        for (int n = 1; n <= 40; ++n) {
            readsToFailAt = n;
            QString problem;
            {
                Store store(folder(), Store::Need::Write);
                problem = store.problem();
                QVERIFY2(store.setAsidePath().isEmpty(), qPrintable(QStringLiteral("read %1: %2").arg(n).arg(problem)));
            }
            readsToFailAt = 0;
            if (!problem.isEmpty())
                QVERIFY2(speaksItalian(problem), qPrintable(problem));
            QVERIFY(QDir(folder()).entryList({QStringLiteral("*danneggiato*")}).isEmpty());
            QCOMPARE(contents(folder()), before);
        }
        QVERIFY2(readsFailed > 5, qPrintable(QString::number(readsFailed)));
    }
};

QTEST_GUILESS_MAIN(NewWriteFaults)
#include "NewWriteFaults.moc"
