// The cards of each date: what the one scan finds, how a save moves a card between days, the
// records read back, and the build off the calling thread.
#include "service/DayIndex.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "service/DayBook.h"

#include "support/RawRecord.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray record(const QByteArray& date, const QByteArray& customer) {
    return Raw::record({{"Data", date}, {"Contatto", customer}, {"Cel", "2"}, {"Ottemperata", Raw::No}});
}

TScheda cardOf(const QByteArray& date, const QByteArray& customer) {
    return TScheda::fromBytes(record(date, customer).constData());
}

// Positions 1 to 8.
const QList<std::pair<QByteArray, QByteArray>> kCards = {
    {"19/12/2026", "Rossi"}, {"20/12/2026", "Bianchi"}, {"19/12/26", "Verdi"}, // the date written short
    {"31/02/2026", "Neri"},  {" 19/12/26 ", "Gialli"},                         // no such day; blanks around
    {"", "Bruni"},           {"20/12/2026", "Russo"},   {"19/12/2026", "Ferrari"},
};

void writeArchive(const QString& folder) {
    QByteArray bytes;
    for (const auto& [date, customer] : kCards)
        bytes += record(date, customer);
    QVERIFY(Raw::writeFile(Archivio::pathIn(folder), bytes));
}

QStringList customersOf(const std::vector<DayCard>& cards) {
    QStringList out;
    for (const DayCard& c : cards)
        out << QStringLiteral("%1 %2").arg(c.position).arg(c.card.get(Campo::Contatto));
    return out;
}

const QDate k19(2026, 12, 19), k20(2026, 12, 20), k21(2026, 12, 21);
} // namespace

class DayIndexTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Formats::applyProgramFormats(); }

    void cardsByDate() {
        QTemporaryDir dir;
        writeArchive(dir.path());
        const auto index = DayIndex::build(dir.path());
        QVERIFY(index);
        QCOMPARE(index->positionsOn(k19), (std::vector<int>{1, 3, 5, 8}));
        QCOMPARE(index->positionsOn(k20), (std::vector<int>{2, 7}));
        QCOMPARE(index->positionsOn(QDate()), (std::vector<int>{4, 6})); // dates that cannot be read
        QVERIFY(index->positionsOn(k21).empty());
        QCOMPARE(index->records(), 8);
        QCOMPARE(index->dayCount(), 2);

        // Read back as they lie, a position past the end of the file left out.
        QCOMPARE(customersOf(DayIndex::cardsOn(dir.path(), {2, 7, 9, 400})), (QStringList{"2 Bianchi", "7 Russo"}));
    }

    // A save moves its card to the day it names now, in order among the others; a new card joins its
    // day; a day left without cards is empty.
    void savesMoveCards() {
        QTemporaryDir dir;
        writeArchive(dir.path());
        auto index = DayIndex::build(dir.path());
        QVERIFY(index);
        index->update(3, cardOf("21/12/2026", "Verdi"));
        index->update(2, cardOf("19/12/2026", "Bianchi"));
        index->update(9, cardOf("20/12/2026", "Costa"));
        index->update(8, cardOf("19/12/2026", "Ferrari e amici")); // the same day: stays
        index->update(4, cardOf("20/12/2026", "Neri"));            // its date mended
        QCOMPARE(index->positionsOn(k19), (std::vector<int>{1, 2, 5, 8}));
        QCOMPARE(index->positionsOn(k20), (std::vector<int>{4, 7, 9}));
        QCOMPARE(index->positionsOn(k21), (std::vector<int>{3}));
        QCOMPARE(index->positionsOn(QDate()), (std::vector<int>{6}));
        index->update(3, cardOf("xx", "Verdi"));
        QVERIFY(index->positionsOn(k21).empty());
        QCOMPARE(index->positionsOn(QDate()), (std::vector<int>{3, 6}));
        QCOMPARE(index->records(), 9);
        QCOMPARE(index->dayCount(), 2);

        // Saves into an index that has not read the archive (a position far beyond the others).
        DayIndex fresh;
        fresh.update(5, cardOf("19/12/2026", "A"));
        fresh.update(2, cardOf("19/12/2026", "B"));
        fresh.update(0, cardOf("19/12/2026", "no position"));
        QCOMPARE(fresh.positionsOn(k19), (std::vector<int>{2, 5}));
    }

    // No archive: an empty index, and nothing created. A folder in the archive's place: the error.
    void missingOrUnreadable() {
        QTemporaryDir dir;
        const auto empty = DayIndex::build(dir.path());
        QVERIFY(empty && empty->records() == 0);
        QVERIFY(DayIndex::cardsOn(dir.path(), {1, 2}).empty());
        QVERIFY(!QFile::exists(Archivio::pathIn(dir.path())));

        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(Archivio::FileName)));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, DayIndex::build(dir.path()));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, DayIndex::cardsOn(dir.path(), {1}));

        std::atomic<bool> cancel{true};
        QTemporaryDir full;
        writeArchive(full.path());
        QVERIFY(!DayIndex::build(full.path(), &cancel));
    }

    // Built on another thread: a save made meanwhile is in the new index; not ready before the first
    // build ends, nor after one that could not read the archive.
    void builtOffThread() {
        QTemporaryDir dir;
        writeArchive(dir.path());
        DayBook book;
        QSignalSpy ready(&book, &DayBook::ready);
        QSignalSpy changed(&book, &DayBook::changed);
        book.rebuild(dir.path());
        QVERIFY(book.building());
        QVERIFY(!book.isReady());
        QVERIFY(!book.cardsOn(k19));
        book.cardSaved(1, cardOf("21/12/2026", "Rossi"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(ready.wait(10000));
        QVERIFY(book.isReady());
        QCOMPARE(book.index().positionsOn(k19), (std::vector<int>{3, 5, 8}));
        QCOMPARE(book.index().positionsOn(k21), (std::vector<int>{1}));
        // Read from the file: position 1 still holds the card as written (the save above was not).
        QCOMPARE(customersOf(*book.cardsOn(k20)), (QStringList{"2 Bianchi", "7 Russo"}));

        // Written by another program: the index is no longer trusted; the day is read from the file
        // (the card appended is there) and the index made anew.
        QVERIFY(book.upToDate());
        QFile file(Archivio::pathIn(dir.path()));
        QVERIFY(file.open(QIODevice::Append));
        file.write(record("20/12/2026", "Costa"));
        file.close();
        QVERIFY(!book.upToDate());
        int records = 0;
        QCOMPARE(customersOf(DayBook::cardsDated(&book, dir.path(), "20/12/2026", &records)),
                 (QStringList{"2 Bianchi", "7 Russo", "9 Costa"}));
        QCOMPARE(records, 9);
        QVERIFY(book.building());
        QVERIFY(ready.wait(10000));
        QVERIFY(book.upToDate());
        QCOMPARE(book.index().positionsOn(k20), (std::vector<int>{2, 7, 9}));
        // This program's own save, told to the book, keeps it trusted.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(9 * Raw::RecordSize);
        file.write(record("21/12/2026", "Marino"));
        file.close();
        book.cardSaved(10, cardOf("21/12/2026", "Marino"));
        QVERIFY(book.upToDate());
        QCOMPARE(customersOf(DayBook::cardsDated(&book, dir.path(), "21/12/2026")), (QStringList{"10 Marino"}));
        QVERIFY(!book.building());

        QTemporaryDir broken;
        QVERIFY(QDir(broken.path()).mkdir(QString::fromLatin1(Archivio::FileName)));
        book.rebuild(broken.path());
        QVERIFY(ready.wait(10000));
        QVERIFY(!book.isReady());
    }
};

QTEST_GUILESS_MAIN(DayIndexTest)
#include "DayIndex.moc"
