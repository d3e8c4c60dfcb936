// Erasing customers' personal data in place: which cards, which bytes, the age rule, a card changed
// by someone else meanwhile, a failure part-way, the backup first, and the customer index after.
#include "customers/PersonalData.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "backup/Backup.h"
#include "customers/CustomerIndex.h"
#include "store/Requests.h"
#include "store/Store.h"
#include "support/RawRecord.h"
#ifndef Q_OS_WIN
#include "support/SysFaults.h" // stands in for the C library's pread: POSIX only
#endif

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every field gets some text, so a field that erasing blanks can be told from one that was empty
// to begin with. Only customer, date and flag vary: all cards share one telephone and one e-mail,
// and the lookups by number and the matching of requests further down count on that.
QByteArray card(const QByteArray& customer, const QByteArray& date, const QByteArray& flag = Raw::No) {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", "T4 T5"},
                        {"Dettagli", "celiaco, niente glutine"},
                        {"Contatto", customer},
                        {"Tel", "333 1234567"},
                        {"Cel", "4"},
                        {"Email", "cliente@example.org"},
                        {"Luogo", "Menu degustazione"},
                        {"Importo", "120,00"},
                        {"Note", "allergia alle noci"},
                        {"Ottemperata", flag}});
}

// The record as erasing must leave it, written out field by field from the field table: the name
// replaced, four fields blanked to their last byte, everything else as it was.
QByteArray erasedByHand(QByteArray record) {
    // A field occupies capacity + 1 bytes. Putting back exactly as many zeros keeps the record's
    // length, so the fields after it stay at their offsets and the result can be compared with the
    // file byte for byte.
    for (const char* name : {"Dettagli", "Tel", "Email", "Note"}) {
        const Raw::Field& f = Raw::field(name);
        record.replace(f.offset, f.capacity + 1, QByteArray(f.capacity + 1, '\0'));
    }
    const Raw::Field& c = Raw::field("Contatto");
    // The whole name field is zeroed before the new name goes in, so the expected record holds no
    // tail of a longer old name, whatever put does with the bytes after its text.
    record.replace(c.offset, c.capacity + 1, QByteArray(c.capacity + 1, '\0'));
    Raw::put(record, "Contatto", "Cliente cancellato");
    return record;
}

// Keeps the order of the listing, so comparing with {1, 3, 6} checks the order as well as the
// choice. Positions count from 1.
QList<int> positions(const std::vector<PersonalData::Listed>& listed) {
    QList<int> out;
    for (const auto& l : listed)
        out << l.position;
    return out;
}

} // namespace

// Each test that needs an archive writes its own in a temporary folder, so none depends on what
// another left behind. Expected bytes come from erasedByHand, never from the code under test, so a
// mistake there cannot confirm itself.
class PersonalDataTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test, so all of them run with the program's
    // formats in force.
    void initTestCase() { Formats::applyProgramFormats(); }

    // The name must match whole, ignoring case and extra spaces: "  ROSSI   mario " is the
    // customer's, while "Rossini Mario" and "De Rossi Mario" only contain similar text. Card 6 has
    // an impossible date and is still listed, because the date plays no part in a search by
    // customer.
    void erasesExactlyTheCustomersCards() {
        QTemporaryDir dir;
        const QList<QByteArray> cards = {
            card("Rossi Mario", "10/10/2020"),
            card("Rossini Mario", "10/10/2020"),
            card("  ROSSI   mario ", "11/10/2020", Raw::Si),
            card("De Rossi Mario", "12/10/2020"),
            card("Bianchi Luca", "12/10/2020"),
            card("rossi mario", "31/02/2020"),
        };
        // The 100 bytes at the end belong to no card. They stand for an incomplete record, which
        // erasing must neither trim nor overwrite.
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), cards.join() + QByteArray(100, 'z')));

        // The name asked for has a double space and a trailing one, so it must be normalized in
        // the same way as the names on the cards.
        const auto listed = PersonalData::ofCustomer(dir.path(), u"Rossi  Mario ");
        QCOMPARE(positions(listed), (QList<int>{1, 3, 6}));

        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), listed, outcome);
        QCOMPARE(outcome.erased, 3);
        QCOMPARE(outcome.skipped, 0);
        QList<QByteArray> expected = cards;
        // Positions count from 1 and the list from 0, hence p - 1: position 6 is cards[5].
        for (int p : {1, 3, 6})
            expected[p - 1] = erasedByHand(cards[p - 1]);
        // Every byte of the file compared, the trailing fragment too.
        QCOMPARE(Raw::readFile(Archivio::pathIn(dir.path())), expected.join() + QByteArray(100, 'z'));

        // Nothing left to erase: an erased card is not listed again, not even under its new name.
        QVERIFY(PersonalData::ofCustomer(dir.path(), u"rossi mario").empty());
        QVERIFY(PersonalData::ofCustomer(dir.path(), u"Cliente cancellato").empty());
        // A name made only of spaces is no customer and must list nothing.
        QVERIFY(PersonalData::ofCustomer(dir.path(), u"   ").empty());
    }

    // The booking requests are personal data too: the customer's (by the name read, the telephone or
    // the e-mail) lose what identifies them; day, time and persons stay; another's are untouched.
    void theCustomersRequestsForgetThem() {
        // Three requests belong to the customer, each by a different trace of the card: the first
        // by name, the second by a telephone written with +39 and other spacing, the third by
        // e-mail. The fourth shares none of them and must come through whole.
        QTemporaryDir dir;
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), card("Rossi Mario", "10/10/2020")));
        const auto request = [](const char* name, const char* telephone, const char* email, const char* key) {
            Requests::Entry e;
            e.source = Requests::Source::Email;
            e.arrived = QDateTime(QDate(2020, 10, 1), QTime(9, 0));
            e.senderName = QString::fromUtf8(name);
            e.senderAddress = QString::fromUtf8(email);
            e.subject = QStringLiteral("Prenotazione");
            e.text = QStringLiteral("Un tavolo per 4, sono allergico alle noci");
            e.fields.day = QDate(2020, 10, 10);
            e.fields.persons = 4;
            // An empty argument leaves the telephone as a new Entry has it instead of setting an
            // empty string, so such a request can be matched only by its name or e-mail.
            if (*telephone)
                e.fields.telephone = QString::fromUtf8(telephone);
            e.fields.notes = QStringLiteral("allergia alle noci");
            e.mailKey = QString::fromUtf8(key);
            return e;
        };
        {
            // The inner scope closes the writing store before erase and forgetTraces work on the
            // same folder.
            Store store(dir.path(), Store::Need::Write);
            Requests::add(store.db(), request("Rossi Mario", "", "altro@example.org", "<a@x>"));
            Requests::add(store.db(), request("M. Rossi", "+39 333 123 4567", "", "<b@x>"));
            Requests::add(store.db(), request("Marco", "", "cliente@example.org", "<c@x>"));
            Requests::add(store.db(), request("Bianchi Luca", "340 9999999", "luca@example.org", "<d@x>"));
        }
        // The listing must be taken before erasing. It still holds the telephone and e-mail that
        // forgetTraces needs to recognize the second and third requests; afterwards the card no
        // longer has them.
        const auto listed = PersonalData::ofCustomer(dir.path(), u"Rossi Mario");
        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), listed, outcome);
        QCOMPARE(outcome.erased, 1);
        QVERIFY(PersonalData::forgetTraces(dir.path(), u"Rossi Mario", listed, {})); // as Dati personali does
        Store store(dir.path(), Store::Need::Read);
        for (const Requests::Entry& e : Requests::all(store.db())) {
            // The mail key tells the requests apart whatever order they are returned in; the
            // sender's name cannot serve, since it is one of the things being blanked.
            const bool theirs = e.mailKey != QLatin1String("<d@x>");
            QCOMPARE(e.senderName.isEmpty(), theirs);
            QCOMPARE(e.text.isEmpty(), theirs);
            QCOMPARE(e.fields.notes.has_value(), !theirs);
            QCOMPARE(e.fields.persons, std::optional<int>(4));
            QCOMPARE(e.fields.day, std::optional<QDate>(QDate(2020, 10, 10)));
        }
        // Requests are emptied, not deleted. Without this count the loop above would also pass
        // over an empty list.
        QCOMPARE(Requests::all(store.db()).size(), size_t(4));
    }

    // The rows sit in pairs around the limit: a card is old only when its date comes strictly
    // before today less the months, so 14/12/2019 is old at 24 months and 15/12/2019 is not.
    void ageRule_data() {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("old");
        // Today is 15/12/2021; 24 months back is 15/12/2019.
        QTest::newRow("fulfilled, older") << QByteArray("14/12/2019") << Raw::Si << 24 << true;
        // A booking still marked as pending gets no exemption: once its date is past the limit it
        // counts as old, like a fulfilled one.
        QTest::newRow("pending but past, older") << QByteArray("14/12/2019") << Raw::No << 24 << true;
        QTest::newRow("on the limit day") << QByteArray("15/12/2019") << Raw::Si << 24 << false;
        QTest::newRow("younger") << QByteArray("01/06/2021") << Raw::Si << 24 << false;
        QTest::newRow("six months") << QByteArray("14/06/2021") << Raw::Si << 6 << true;
        // Six months before 15/12/2021 is 15/06/2021, and the limit day itself is still kept.
        QTest::newRow("six months, the limit day") << QByteArray("15/06/2021") << Raw::No << 6 << false;
        QTest::newRow("future") << QByteArray("01/01/2022") << Raw::No << 6 << false;
        // 31 February is no day, so the card has no age to measure and is not old, although its
        // year alone would put it far past the limit.
        QTest::newRow("unconvertible date") << QByteArray("31/02/2010") << Raw::Si << 6 << false;
        QTest::newRow("no date") << QByteArray("") << Raw::Si << 6 << false;
        // The flag is neither of the two known values, yet the date decides by itself: 120 months
        // back is 15/12/2011, and 01/01/2010 comes before it.
        QTest::newRow("unknown flag, older") << QByteArray("01/01/2010") << QByteArray("?") << 120 << true;
        // One day after the limit of 15/12/2011, so not old.
        QTest::newRow("120 months") << QByteArray("16/12/2011") << Raw::Si << 120 << false;
    }
    void ageRule() {
        QFETCH(QByteArray, date);
        QFETCH(QByteArray, flag);
        QFETCH(int, months);
        // The card goes through its raw bytes, so the rule is tried on what would be read from an
        // archive. Today is passed as an argument, which keeps the rows valid whatever the clock
        // says.
        QTEST(PersonalData::isOld(TScheda::fromBytes(card("Rossi Mario", date, flag).constData()), QDate(2021, 12, 15),
                                  months),
              "old");
    }

    void olderThanListsOnlyOldCardsWithData() {
        QTemporaryDir dir;
        // Old by its date but already erased: with no personal data left it must not be offered
        // again.
        const QByteArray gone = erasedByHand(card("Verdi Anna", "01/01/2015", Raw::Si));
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()),
                               card("A", "01/01/2015", Raw::Si) + card("B", "01/01/2021", Raw::Si) + gone +
                                   card("C", "xx/01/2015", Raw::Si) + card("D", "01/01/2015")));
        // The limit is 15/12/2019. Cards 1 and 5 are older, the fifth although pending; card 2 is
        // younger, card 3 is already erased and card 4 has a date that cannot be read.
        QCOMPARE(positions(PersonalData::olderThan(dir.path(), QDate(2021, 12, 15), 24)), (QList<int>{1, 5}));
    }

    void aCardChangedMeanwhileIsSkipped() {
        QTemporaryDir dir;
        const QString path = Archivio::pathIn(dir.path());
        QVERIFY(Raw::writeFile(path, card("Rossi Mario", "01/01/2020") + card("Rossi Mario", "02/01/2020") +
                                         card("Rossi Mario", "03/01/2020")));
        // This listing goes stale on purpose: the file is rewritten before erase receives it.
        const auto listed = PersonalData::ofCustomer(dir.path(), u"Rossi Mario");
        QCOMPARE(listed.size(), size_t(3));
        // Another copy of the program changes the second card's telephone, and the file loses its last.
        const QByteArray changed = card("Rossi Mario", "02/01/2020").replace("333 1234567", "333 7654321");
        // Two records now stand where three were listed. The new telephone is as long as the old
        // one, so card 2 differs in content and not in size.
        QVERIFY(Raw::writeFile(path, card("Rossi Mario", "01/01/2020") + changed));

        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), listed, outcome);
        QCOMPARE(outcome.erased, 1);
        // The changed card and the vanished one are both counted as skipped; neither raises an
        // error nor stops the rest.
        QCOMPARE(outcome.skipped, 2);
        QCOMPARE(Raw::readFile(path), erasedByHand(card("Rossi Mario", "01/01/2020")) + changed);
    }

    void aFailurePartWayLeavesAConsistentFile() {
#ifdef Q_OS_WIN
        QSKIP("not on Windows: the read error comes from a stand-in for the C library's pread");
#else
        QTemporaryDir dir;
        const QString path = Archivio::pathIn(dir.path());
        QList<QByteArray> cards;
        // The five cards carry different days, 11/01 to 15/01, so a record written in the wrong
        // place would show in the comparison.
        for (int i = 1; i <= 5; ++i)
            cards << card("Rossi Mario", QByteArray::number(10 + i) + "/01/2020");
        QVERIFY(Raw::writeFile(path, cards.join()));
        // Listed before the fault is set up, so that the failure strikes erase and not the search.
        const auto listed = PersonalData::ofCustomer(dir.path(), u"Rossi Mario");
        PersonalData::Outcome outcome;
        {
            // The guard's scope ends before the file is read back and before the second run, so
            // the fault touches this call alone.
            SysFaults::Guard guard;
            SysFaults::readableBytes = 3LL * Raw::RecordSize; // the fourth record cannot be read again
            QVERIFY_THROWS_EXCEPTION(ArchiveError, PersonalData::erase(dir.path(), listed, outcome));
        }
        // The outcome is filled in as the cards are rewritten, not returned at the end, so it
        // still tells how many were done after the exception.
        QCOMPARE(outcome.erased, 3);
        QList<QByteArray> expected = cards;
        for (int i = 0; i < 3; ++i)
            expected[i] = erasedByHand(cards[i]);
        QCOMPARE(Raw::readFile(path), expected.join());
        // A second run finishes the job.
        PersonalData::Outcome again;
        // A new listing is needed: in the old one the first three entries no longer match the
        // file. The new one finds only the two cards left.
        PersonalData::erase(dir.path(), PersonalData::ofCustomer(dir.path(), u"Rossi Mario"), again);
        QCOMPARE(again.erased, 2);
#endif
    }

    void theBackupComesFirst() {
        QTemporaryDir dir;
        const QString path = Archivio::pathIn(dir.path());
        const QByteArray before = card("Rossi Mario", "01/01/2020") + card("Bianchi Luca", "01/01/2020");
        QVERIFY(Raw::writeFile(path, before));
        PersonalData::Outcome outcome;
        // The time of the backup is given by the caller, so the test does not depend on the clock.
        PersonalData::eraseAfterBackup(dir.path(), PersonalData::ofCustomer(dir.path(), u"Rossi Mario"),
                                       QDateTime(QDate(2021, 12, 15), QTime(10, 0)), outcome);
        QCOMPARE(outcome.erased, 1);
        const QStringList copies = QDir(Backup::folderIn(dir.path())).entryList({"*.pro.gz"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
#ifndef Q_OS_WIN // read back with the system's gzip, which Windows has not
        QProcess gunzip;
        // With -dc gzip writes the unpacked archive to standard output and leaves the copy where
        // it is.
        gunzip.start("gzip", {"-dc", Backup::folderIn(dir.path()) + "/" + copies[0]});
        QVERIFY(gunzip.waitForFinished());
        QCOMPARE(gunzip.readAllStandardOutput(), before); // the archive as it was before any rewrite
#endif

        // A backup that cannot be made touches no card.
        QVERIFY(Raw::writeFile(path, before));
        // rmdir removes only an empty folder. The copy made above is still inside, so it is the
        // second call that clears the path.
        QVERIFY(QDir(dir.path()).rmdir("Backup") || QDir(Backup::folderIn(dir.path())).removeRecursively());
        // An ordinary file in the folder's place makes the backup fail without relying on
        // permissions, which some users can override.
        QVERIFY(Raw::writeFile(Backup::folderIn(dir.path()), "a file where the folder goes"));
        PersonalData::Outcome none;
        QVERIFY_THROWS_EXCEPTION(ArchiveError, PersonalData::eraseAfterBackup(
                                                   dir.path(), PersonalData::ofCustomer(dir.path(), u"Rossi Mario"),
                                                   QDateTime(QDate(2021, 12, 15), QTime(11, 0)), none));
        // Both the count and the bytes are checked: the backup's failure must come before the
        // first rewrite.
        QCOMPARE(none.erased, 0);
        QCOMPARE(Raw::readFile(path), before);
    }

    void theIndexNoLongerOffersAnErasedName() {
        QTemporaryDir dir;
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), card("Rossi Mario", "01/01/2020") +
                                                                 card("Rossini Carla", "01/01/2020") +
                                                                 card("Rossi Mario", "01/01/2021")));
        auto index = CustomerIndex::build(dir.path());
        QVERIFY(index);
        // The index counts customers, not cards: the two Rossi Mario cards make one entry, Rossini
        // Carla the other.
        QCOMPARE(index->startingWith(u"ros").size(), 2);
        // Only the digits count: "(333) 12-3" becomes 333123, the beginning of 3331234567, the
        // number both customers have.
        QCOMPARE(index->withTelephone(u"(333) 12-3").size(), 2);
        QCOMPARE(index->withTelephone(u"33").size(), 0); // too few digits to mean a number
        QCOMPARE(index->withTelephone(u"999 12").size(), 0);
        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), PersonalData::ofCustomer(dir.path(), u"Rossi Mario"), outcome);
        // The index does not follow the file by itself, so each rewritten card is handed to it
        // with its position. Rossi Mario has two cards, and both must be replaced before the name
        // can disappear.
        for (const auto& r : outcome.rewritten)
            index->update(r.position, r.card);
        QCOMPARE(index->startingWith(u"ros").size(), 1);
        QCOMPARE(index->startingWith(u"ros").first().name, QStringLiteral("Rossini Carla"));
        QVERIFY(!index->find(u"Rossi Mario"));
        // The same number gave two customers before; now only Rossini Carla still has it.
        QCOMPARE(index->withTelephone(u"333 12").size(), 1);
        QVERIFY(index->startingWith(u"cliente").isEmpty());
        // A build from the file agrees: an erased card belongs to no customer.
        auto fresh = CustomerIndex::build(dir.path());
        // Three cards are in the file, but two are erased, so a single customer remains.
        QCOMPARE(fresh->customers(), 1);
        QVERIFY(fresh->startingWith(u"cliente").isEmpty());
    }
};

// No widgets are used here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(PersonalDataTest)
#include "PersonalData.moc"
