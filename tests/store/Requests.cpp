// Booking requests in the store: they come back as written with every field and its source, a mail is
// stored once whatever its UID, a batch of mails and the folder's place go in together or not at all,
// answers are guarded against another copy's, and an accepted request follows its card only while the
// card is the same.
#include "store/CardLinks.h"
#include "store/Requests.h"
#include "store/Store.h"
#include "store/Sqlite.h"
#include "store/StoreError.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Requests::Entry;

Entry request(const QString& key, int persons = 4) {
    Entry e;
    e.source = Requests::Source::Website;
    e.arrived = QDateTime(QDate(2026, 3, 10), QTime(18, 42, 7));
    e.senderName = QStringLiteral("Giulia Verdi");
    e.senderAddress = QStringLiteral("giulia.verdi@example.com");
    e.subject = QStringLiteral("Prenotazione sabato");
    e.text = QStringLiteral("Giorno: 14/03/2026\nOra: 20:30\nPersone: 4");
    e.fields.day = QDate(2026, 3, 14);
    e.fields.time = QTime(20, 30);
    e.fields.persons = persons;
    e.fields.children = 1;
    e.fields.name = QStringLiteral("Giulia Verdi");
    e.fields.notes = QStringLiteral("celiaco");
    e.fields.sources = {RequestText::Source::Form, RequestText::Source::Form, RequestText::Source::Form,
                        RequestText::Source::Sender, RequestText::Source::NotFound, RequestText::Source::NotFound,
                        RequestText::Source::Text};
    e.problems = {QStringLiteral("Una parte della mail non è stata letta.")};
    e.mailKey = key;
    return e;
}

TScheda card(const QByteArray& name) {
    return TScheda::fromBytes(Raw::record({{"Data", "14/03/2026"},
                                           {"OreApp", "20"},
                                           {"MinutiApp", "30"},
                                           {"Contatto", name},
                                           {"Cel", "4"},
                                           {"Ottemperata", Raw::No}})
                                  .constData());
}

} // namespace

class TestRequests : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Store> m_store;
    Sql::Database& db() { return m_store->db(); }

private slots:
    void init() {
        m_store.reset();
        QFile::remove(Store::pathIn(m_dir.path()));
        m_store = std::make_unique<Store>(m_dir.path(), Store::Need::Write);
        QVERIFY(m_store->canWrite());
    }

    void comesBackAsWritten() {
        const qint64 id = Requests::add(db(), request(QStringLiteral("id:<a1@example.com>")));
        QVERIFY(id > 0);
        Entry pasted;
        pasted.source = Requests::Source::Message;
        pasted.arrived = QDateTime(QDate(2026, 3, 11), QTime(9, 0));
        pasted.text = QStringLiteral("Ciao, siamo in 6 stasera?");
        const qint64 second = Requests::add(db(), pasted);
        QVERIFY(second > id);

        const std::optional<Entry> back = Requests::find(db(), id);
        QVERIFY(back);
        Entry expected = request(QStringLiteral("id:<a1@example.com>"));
        expected.id = id;
        QCOMPARE(back->source, expected.source);
        QCOMPARE(back->arrived, expected.arrived);
        QCOMPARE(back->senderName, expected.senderName);
        QCOMPARE(back->senderAddress, expected.senderAddress);
        QCOMPARE(back->subject, expected.subject);
        QCOMPARE(back->text, expected.text);
        QCOMPARE(back->fields.day, expected.fields.day);
        QCOMPARE(back->fields.time, expected.fields.time);
        QCOMPARE(back->fields.persons, expected.fields.persons);
        QCOMPARE(back->fields.children, expected.fields.children);
        QCOMPARE(back->fields.name, expected.fields.name);
        QCOMPARE(back->fields.telephone, std::optional<QString>());
        QCOMPARE(back->fields.notes, expected.fields.notes);
        QVERIFY(back->fields.sources == expected.fields.sources);
        QCOMPARE(back->problems, expected.problems);
        QCOMPARE(back->state, Requests::State::ToRead);
        QCOMPARE(back->mailKey, expected.mailKey);

        // Newest first; a pasted message has no mail key and finds nothing.
        const std::vector<Entry> all = Requests::all(db());
        QCOMPARE(all.size(), size_t(2));
        QCOMPARE(all[0].id, second);
        QVERIFY(!all[0].fields.day);
        QVERIFY(!all[0].fields.found(RequestText::Field::Day));
        QCOMPARE(Requests::toReadCount(db()), 2);
    }

    // The same mail under another UID (a renumbered folder) is not a second request.
    void aMailIsStoredOnce() {
        // A count no reading gives is not stored as one, and does not hold the mail back.
        QVERIFY(Requests::add(db(), request(QStringLiteral("id:zero"), 0)) > 0);
        QCOMPARE(Requests::all(db()).front().fields.persons, std::optional<int>());
        init();
        QVERIFY(Requests::add(db(), request(QStringLiteral("id:<a1@example.com>"))) > 0);
        QCOMPARE(Requests::add(db(), request(QStringLiteral("id:<a1@example.com>"))), qint64(0));
        QCOMPARE(Requests::storeMails(db(), QStringLiteral("m"), {request(QStringLiteral("id:<a1@example.com>")),
                                                                  request(QStringLiteral("sha256:ff"))},
                                      {5, 9}),
                 1);
        QCOMPARE(Requests::all(db()).size(), size_t(2));
        QCOMPARE(Requests::mailbox(db(), QStringLiteral("m")), (Requests::Mailbox{5, 9}));
    }

    // A batch one of whose mails cannot be written leaves neither the others nor the new place.
    void aBatchGoesInWholeOrNotAtAll() {
        Requests::storeMails(db(), QStringLiteral("m"), {request(QStringLiteral("id:1"))}, {5, 1});
        // The disk fills at the batch's second mail.
        db().exec("CREATE TEMP TRIGGER full BEFORE INSERT ON requests WHEN NEW.mail_key = 'id:3' "
                  "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        QVERIFY_THROWS_EXCEPTION(StoreError, Requests::storeMails(db(), QStringLiteral("m"),
                                                                  {request(QStringLiteral("id:2")),
                                                                   request(QStringLiteral("id:3"))},
                                                                  {5, 3}));
        QCOMPARE(Requests::all(db()).size(), size_t(1));
        QCOMPARE(Requests::mailbox(db(), QStringLiteral("m")), (Requests::Mailbox{5, 1}));
        QCOMPARE(Requests::mailbox(db(), QStringLiteral("other")), Requests::Mailbox{});
    }

    // Answers change a request only from the state the window saw; an accepted request shows its card
    // while the card at that position is the same one.
    void answersAreGuarded() {
        const qint64 a = Requests::add(db(), request(QStringLiteral("id:a")));
        const qint64 b = Requests::add(db(), request(QStringLiteral("id:b")));
        QVERIFY(Requests::setState(db(), a, Requests::State::ToRead, Requests::State::Refused));
        QVERIFY(!Requests::setState(db(), a, Requests::State::ToRead, Requests::State::AlreadyBooked));
        QCOMPARE(Requests::find(db(), a)->state, Requests::State::Refused);
        QVERIFY(!Requests::accept(db(), a, 3, card("VERDI GIULIA")));

        QVERIFY(Requests::accept(db(), b, 3, card("VERDI GIULIA")));
        QCOMPARE(Requests::find(db(), b)->state, Requests::State::Accepted);
        QCOMPARE(Requests::find(db(), b)->cardPosition, 3);
        QCOMPARE(Requests::toReadCount(db()), 0);
        CardLinks::attach(db(), 3, card("ROSSI MARIO")); // another card now at that position
        QCOMPARE(Requests::find(db(), b)->cardPosition, 0);
    }
};

QTEST_GUILESS_MAIN(TestRequests)
#include "Requests.moc"
