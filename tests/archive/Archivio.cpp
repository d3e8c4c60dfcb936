// The archive file: record layout, text encoding, positions, and what happens when the file
// system says no. Fixture bytes are written by hand from the field table (support/RawRecord.h).
#include "archive/Archivio.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

// The cases on failing system calls stand in for the C library's and fork a second process: POSIX only.
#ifndef Q_OS_WIN
#include "support/SysFaults.h"
#include "support/UnwritableFile.h"

#include <sys/wait.h>
#include <unistd.h>
#endif

// Checks the archive by comparing what Archivio does with bytes built or read back through the Raw
// helpers, so an error shared by its reader and writer cannot cancel itself out. The cases use one
// temporary folder and the single archive path in it; init() clears that path before each case,
// and each case then lays down the file it needs. Most cases go through the static calls, which
// take the folder and a position counted from 1, while one drives an Archivio object by hand with
// an index counted from 0. Failures are expected as ArchiveError, usually followed by a look at
// what is left in the file.
class ArchivioTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Asks Archivio itself for the path, so the fixtures and the code under test work on the same
    // file.
    QString path() const { return Archivio::pathIn(m_dir.path()); }

private slots:
    // Qt Test runs this before each test function. The folder outlives the single case, so without
    // it the records of one case would be counted by the next. The result is ignored because the
    // file is often not there yet.
    void init() { QFile::remove(path()); }

    void readsEveryFieldAtItsOffset() {
        QByteArray r = Raw::record({{"Data", "24/12/2021"},
                                    {"OreApp", "20"},
                                    {"MinutiApp", "30"},
                                    {"Ora", "20:30"},
                                    {"Avviso", "3"},
                                    {"Tipologia", "Cena"},
                                    {"Causale", "Tavolo 4"},
                                    {"Dettagli", "Seggiolone"},
                                    {"Contatto", "Bianchi Lucia"},
                                    {"Tel", "06 1234"},
                                    {"Cel", "6"},
                                    {"Email", "l@b.it"},
                                    {"Luogo", "Menu pesce"},
                                    {"Importo", "120,50"},
                                    {"Note", "Caff\xE8 \x80"},
                                    {"Ottemperata", Raw::Si}});
        QVERIFY(Raw::writeFile(path(), r));
        const TScheda card = Archivio::readAt(m_dir.path(), 1);
        // The texts stand in the order of Campo and there must be CampoCount of them, because the
        // loop below uses the field's number as the index. The bytes 0xE8 and 0x80 of the note
        // must come back as è and €, their Windows-1252 meaning.
        const QStringList expected = {"24/12/2021",
                                      "20",
                                      "30",
                                      "20:30",
                                      "3",
                                      "Cena",
                                      "Tavolo 4",
                                      "Seggiolone",
                                      "Bianchi Lucia",
                                      "06 1234",
                                      "6",
                                      "l@b.it",
                                      "Menu pesce",
                                      "120,50",
                                      QString::fromUtf8("Caffè €"),
                                      QString::fromUtf8("Sì")};
        for (int f = 0; f < CampoCount; ++f)
            QCOMPARE(card.get(Campo(f)), expected[f]);
    }

    void writesTrimmedWindows1252CutToCapacity() {
        TScheda card;
        // 62 characters go in: the two blanks are trimmed and the 60 letters are cut to the
        // field's 50.
        card.set(Campo::Contatto, QString(60, QLatin1Char('a')) + QStringLiteral("  "));
        // Characters that Windows-1252 lacks become question marks, one for each character and not
        // for each UTF-16 unit: the emoji is a surrogate pair and still gives a single one.
        card.set(Campo::Note, QString::fromUtf8("  più 日本 😀 €  "));
        card.set(Campo::Ottemperata, QString::fromUtf8("Sì"));
        card.set(Campo::Data, QStringLiteral("01/02/2022"));
        QCOMPARE(Archivio::append(m_dir.path(), card), 1);

        const QByteArray bytes = Raw::readFile(path());
        QCOMPARE(bytes.size(), Raw::RecordSize);
        const Raw::Field& contatto = Raw::field("Contatto");
        // A field is stored as a length byte followed by its text, so the text starts one byte
        // after the offset. The cast through uchar keeps lengths above 127 from turning negative.
        QCOMPARE(int(uchar(bytes[contatto.offset])), 50);
        QCOMPARE(bytes.mid(contatto.offset + 1, 50), QByteArray(50, 'a'));
        const Raw::Field& note = Raw::field("Note");
        // Ten bytes once the outer blanks are gone; the blanks inside stay.
        const QByteArray noteText("pi\xF9 ?? ? \x80");
        QCOMPARE(int(uchar(bytes[note.offset])), noteText.size());
        QCOMPARE(bytes.mid(note.offset + 1, noteText.size()), noteText);
        QCOMPARE(bytes.mid(Raw::field("Ottemperata").offset, 3), QByteArray("\x02S\xEC", 3));
        // Data is the first field: length 10, then ten characters, 11 bytes in all. The literal is
        // split because a hex escape takes in all the hex digits that follow, and would swallow
        // the start of the date.
        QCOMPARE(bytes.mid(0, 11), QByteArray("\x0A"
                                              "01/02/2022"));
        // and back
        QCOMPARE(Archivio::readAt(m_dir.path(), 1).get(Campo::Note), QString::fromUtf8("più ?? ? €"));
    }

    void lengthByteOverCapacityYieldsCapacity() {
        QByteArray r = Raw::record({});
        // The last argument is the length byte, here 200 for a field of ten characters. Trusting
        // it would run the text on into the fields behind; the reading must stop at the capacity.
        Raw::put(r, "Data", "0123456789", 200);
        Raw::put(r, "Ottemperata", "No", 255);
        QVERIFY(Raw::writeFile(path(), r));
        const TScheda card = Archivio::readAt(m_dir.path(), 1);
        QCOMPARE(card.get(Campo::Data), QStringLiteral("0123456789"));
        QCOMPARE(card.get(Campo::Ottemperata), QStringLiteral("No"));
    }

    void trailingFragmentIsNotARecordAndIsOverwritten() {
        QByteArray bytes;
        for (const char* name : {"Uno", "Due", "Tre"})
            bytes += Raw::card("01/01/2022", "0", Raw::No, name);
        // 100 bytes are less than a record, so the file holds 3 × 1265 + 100 = 3895 bytes but
        // counts three records.
        bytes += QByteArray(100, 'z');
        QVERIFY(Raw::writeFile(path(), bytes));

        QList<int> positions;
        QStringList names;
        Archivio::scan(m_dir.path(), [&](const TScheda& card, int position) {
            positions << position;
            names << card.get(Campo::Contatto);
        });
        QCOMPARE(positions, (QList<int>{1, 2, 3}));
        QCOMPARE(names, (QStringList{"Uno", "Due", "Tre"}));

        TScheda fourth;
        fourth.set(Campo::Contatto, QStringLiteral("Quattro"));
        // The new record takes position 4, at byte 3795 where the fragment starts. Going by the
        // raw file size instead would put it at 3895 and shift it off the record grid.
        QCOMPARE(Archivio::append(m_dir.path(), fourth), 4);
        const QByteArray after = Raw::readFile(path());
        // Exactly four records: the fragment was covered, not kept in front of or behind the new
        // one.
        QCOMPARE(after.size(), 4 * Raw::RecordSize);
        QCOMPARE(after.left(3 * Raw::RecordSize), bytes.left(3 * Raw::RecordSize));
        QCOMPARE(after.mid(3 * Raw::RecordSize, Raw::RecordSize), QByteArray(fourth.bytes(), TScheda::Size));
    }

    void rewriteTouchesOnlyItsRecord() {
        QByteArray bytes = Raw::card("01/01/2022", "0", Raw::No, "Uno") + Raw::card("02/01/2022", "0", Raw::No, "Due") +
                           Raw::card("03/01/2022", "0", Raw::No, "Tre");
        QVERIFY(Raw::writeFile(path(), bytes));
        TScheda changed = Archivio::readAt(m_dir.path(), 2);
        changed.set(Campo::Contatto, QStringLiteral("Cambiato"));
        QCOMPARE(Archivio::rewriteAt(m_dir.path(), 2, changed), 2);
        const QByteArray after = Raw::readFile(path());
        // The sizes are written as plain numbers here, so a change of the record length shows up:
        // 3 × 1265 = 3795. Record 2 covers bytes 1265 to 2529, and what lies on either side must
        // stay the same.
        QCOMPARE(after.size(), 3795);
        QCOMPARE(after.left(1265), bytes.left(1265));
        QCOMPARE(after.mid(2530), bytes.mid(2530));
        QCOMPARE(after.mid(1265, 1265), QByteArray(changed.bytes(), TScheda::Size));
    }

    // A file cut short behind the program's back: a rewrite past its end must not invent records.
    void rewritePastTheEndIsRefused() {
        const QByteArray one = Raw::card("01/01/2022", "0", Raw::No, "Uno");
        QVERIFY(Raw::writeFile(path(), one + QByteArray(100, 'z')));
        // One whole record is there, so position 2 is the next free one and position 3 would leave
        // a gap.
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Archivio::rewriteAt(m_dir.path(), 3, TScheda()));
        // The refusal comes before anything is written: even the fragment is still in place.
        QCOMPARE(Raw::readFile(path()), one + QByteArray(100, 'z'));
        QCOMPARE(Archivio::rewriteAt(m_dir.path(), 2, TScheda()), 2); // right after the last record: fine
        QCOMPARE(QFileInfo(path()).size(), 2 * Raw::RecordSize);
    }

    void lowLevelOperationsKeepTheCurrentIndex() {
        QVERIFY(Raw::writeFile(path(), Raw::card("01/01/2022", "0", Raw::No, "Uno") +
                                           Raw::card("02/01/2022", "0", Raw::No, "Due")));
        Archivio a(m_dir.path());
        a.open();
        QCOMPARE(a.count(), 2);
        QVERIFY(!a.atEnd());
        // The index counts from 0, unlike the position given to readAt: index 1 is the second
        // record. Reading moves it on by one, hence position 2, which equals the count and is
        // therefore the end.
        a.seek(1);
        QCOMPARE(a.read().get(Campo::Contatto), QStringLiteral("Due"));
        QCOMPARE(a.position(), 2);
        QVERIFY(a.atEnd());
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.read()); // past the end
        a.close();
    }

    void createsWhenMissingButNeverTruncates() {
        Archivio::openOnly(m_dir.path());
        QVERIFY(QFile::exists(path()));
        QCOMPARE(QFileInfo(path()).size(), 0);

        const QByteArray bytes = Raw::card("01/01/2022", "0", Raw::No);
        QVERIFY(Raw::writeFile(path(), bytes));
#ifndef Q_OS_WIN
        {
            // The inner block ends the life of this object before the last openOnly, which has to
            // succeed again.
            UnwritableFile locked(path());
            QVERIFY(locked.ok());
            QVERIFY_THROWS_EXCEPTION(ArchiveError, Archivio::openOnly(m_dir.path()));
            QVERIFY_THROWS_EXCEPTION(ArchiveError, Archivio::append(m_dir.path(), TScheda()));
            // The scan must fail as a whole, before its callback has run even once; an empty but
            // successful scan would look like an archive without cards.
            bool scanned = false;
            QVERIFY_THROWS_EXCEPTION(ArchiveError,
                                     Archivio::scan(m_dir.path(), [&](const TScheda&, int) { scanned = true; }));
            QVERIFY(!scanned);
        }
#endif
        Archivio::openOnly(m_dir.path()); // an existing file is never truncated
        QCOMPARE(Raw::readFile(path()), bytes);
    }

    // A read error part way through a scan: every whole record read before it is handed on, then the
    // error ends the scan; a record cut by the error is not one.
    void readErrorInAScanKeepsTheRecordsBeforeIt() {
#ifdef Q_OS_WIN
        QSKIP("not on Windows: the read error comes from a stand-in for the C library's pread");
#else
        QByteArray bytes;
        for (int i = 1; i <= 5; ++i)
            bytes += Raw::card("01/01/2022", "0", Raw::No, "Cliente " + QByteArray::number(i));
        QVERIFY(Raw::writeFile(path(), bytes));
        SysFaults::Guard guard;
        // The error falls 100 bytes into the fourth of five records, so three whole ones can be
        // handed on.
        SysFaults::readableBytes = 3 * Raw::RecordSize + 100;
        QStringList seen;
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Archivio::scan(m_dir.path(), [&](const TScheda& card, int position) {
                                     seen << QStringLiteral("%1 %2").arg(position).arg(card.get(Campo::Contatto));
                                 }));
        QCOMPARE(seen, QStringList({"1 Cliente 1", "2 Cliente 2", "3 Cliente 3"}));
        // An error before any whole record still ends the scan at once.
        SysFaults::readableBytes = 100;
        seen.clear();
        QVERIFY_THROWS_EXCEPTION(ArchiveError, Archivio::scan(m_dir.path(), [&](const TScheda&, int) { seen << ""; }));
        QVERIFY(seen.isEmpty());
#endif
    }

    // Once a write has reached the device the card is saved: a failing close does not undo that. A
    // failure before the flush still fails the save.
    void closeErrorAfterTheFlushIsNoFailure() {
#ifdef Q_OS_WIN
        QSKIP("not on Windows: the close error comes from a stand-in for the C library's close");
#else
        SysFaults::Guard guard;
        TScheda card;
        card.set(Campo::Contatto, QStringLiteral("Uno"));
        // One close is set to fail for each save. The counter is checked afterwards, since a save
        // that never met the fault would prove nothing.
        SysFaults::closesToFail = 1;
        QCOMPARE(Archivio::append(m_dir.path(), card), 1);
        QCOMPARE(int(SysFaults::closesToFail), 0); // the failing close did happen
        // A different name, so the final reading shows that the rewrite took effect and not just
        // the append before it.
        card.set(Campo::Contatto, QStringLiteral("Due"));
        SysFaults::closesToFail = 1;
        QCOMPARE(Archivio::rewriteAt(m_dir.path(), 1, card), 1);
        QCOMPARE(int(SysFaults::closesToFail), 0);
        // Still one record: the rewrite replaced the card, and no save was repeated because of its
        // failing close.
        QCOMPARE(QFileInfo(path()).size(), Raw::RecordSize);
        QCOMPARE(Archivio::readAt(m_dir.path(), 1).get(Campo::Contatto), QStringLiteral("Due"));
#endif
    }

    void errorsCarryTheSystemReason() {
        // This works only because init() has removed any archive file of the same name.
        QVERIFY(QDir(m_dir.path()).mkdir(QString::fromLatin1(Archivio::FileName))); // a folder in its place
        try {
            Archivio::openOnly(m_dir.path());
            QFAIL("opening a folder as the archive must fail");
        } catch (const ArchiveError& e) {
            QVERIFY2(e.message().contains(QString::fromLatin1(Archivio::FileName)), qPrintable(e.message()));
        }
        // The folder has to go here: init() removes files, not folders, and the later cases need
        // the path free.
        QVERIFY(QDir(m_dir.path()).rmdir(QString::fromLatin1(Archivio::FileName)));
    }

    void twoProcessesAppendingKeepEveryRecord() {
#ifdef Q_OS_WIN
        QSKIP("not on Windows: the two appending processes are forked");
#else
        // Creates the file before the fork, so both processes start from the same empty archive.
        Archivio::openOnly(m_dir.path());
        constexpr int perProcess = 150;
        auto appender = [&](const char* who) {
            // The name is copied because it is a parameter of the outer lambda, which has already
            // returned when the inner one runs.
            return [&, who]() -> int {
                for (int i = 0; i < perProcess; ++i) {
                    TScheda card;
                    card.set(Campo::Contatto, QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i));
                    Archivio::append(m_dir.path(), card);
                }
                return 0;
            };
        };
        // Each child leaves through _exit as soon as its appends are done; otherwise it would
        // carry on with the rest of the test as a second copy of the parent.
        pid_t a = ::fork();
        if (a == 0)
            ::_exit(appender("A")());
        pid_t b = ::fork();
        if (b == 0)
            ::_exit(appender("B")());
        // Both children must have ended before the file is measured.
        int sa = 0, sb = 0;
        ::waitpid(a, &sa, 0);
        ::waitpid(b, &sb, 0);
        // 300 records are expected. Two processes choosing the same position would overwrite each
        // other and leave fewer.
        QCOMPARE(QFileInfo(path()).size(), qint64(2 * perProcess * Raw::RecordSize));
        QSet<QString> names;
        Archivio::scan(m_dir.path(), [&](const TScheda& card, int) { names.insert(card.get(Campo::Contatto)); });
        // The names "A 0" to "B 149" all differ, so a card lost or written twice shows here even
        // if the size is right.
        QCOMPARE(names.size(), 2 * perProcess);
#endif
    }
};

// A core application without a GUI is enough. The moc output is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ArchivioTest)
#include "Archivio.moc"
