// Two copies of the program on one archive, each a real process: a card saved back in place is
// written only over the record it was read from, under the archive's lock, also while the other
// copy replaces the whole file (as a restore does) or erases personal data in batches.
#include "archive/Archivio.h"
#include "customers/PersonalData.h"
#include "support/ChildProcess.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Outcome = Archivio::Rewrite::Outcome;

QByteArray named(const QByteArray& name, const QByteArray& covers = "4") {
    return Raw::record({{"Data", "20/12/2021"},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", name},
                        {"Tel", "333 1234567"},
                        {"Cel", covers},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

TScheda card(const QByteArray& record) {
    return TScheda::fromBytes(record.constData());
}

QByteArray bytesOf(const TScheda& card) {
    return QByteArray(card.bytes(), TScheda::Size);
}

// The record written by the code under test for a changed card: the fields set, zeros past them.
TScheda edited(const QByteArray& record, Campo field, const QString& text) {
    TScheda c = card(record);
    c.set(field, text);
    return c;
}

// In a child process: takes the archive's lock, says so on ready, waits a moment (long enough for the
// parent to be waiting for the lock), then puts `bytes` in the archive's place as a restore does (a
// new file renamed over the name) and only then lets the lock go.
int replaceUnderTheLock(const QString& folder, const QByteArray& bytes, int ready) {
    const QByteArray path = QFile::encodeName(Archivio::pathIn(folder));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 10;
    if (::write(ready, "L", 1) != 1)
        return 11;
    ::usleep(300 * 1000);
    const QString temp = folder + QStringLiteral("/.restore");
    if (!Raw::writeFile(temp, bytes))
        return 12;
    if (::rename(QFile::encodeName(temp).constData(), path.constData()) != 0)
        return 13;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return 0;
}

} // namespace

class TwoCopiesTest : public QObject {
    Q_OBJECT

private slots:
    // The guarded save alone: what it writes, and what it refuses to write over.
    void rewriteIfUnchanged_data() {
        QTest::addColumn<QByteArray>("onDisk"); // the second record now
        QTest::addColumn<int>("records");       // records in the file now
        QTest::addColumn<int>("outcome");
        QTest::newRow("unchanged") << named("Rossi Mario") << 3 << int(Outcome::Written);
        QTest::newRow("only the bytes past a field's text differ")
            << QByteArray(named("Rossi Mario")).replace(600, 5, "zzzzz") << 3 << int(Outcome::Written);
        QTest::newRow("another copy changed the covers") << named("Rossi Mario", "6") << 3 << int(Outcome::Changed);
        QTest::newRow("another card at the position") << named("Bianchi Nuovo") << 3 << int(Outcome::Changed);
        QTest::newRow("the archive is shorter now") << QByteArray() << 1 << int(Outcome::Gone);
    }
    void rewriteIfUnchanged() {
        QFETCH(QByteArray, onDisk);
        QFETCH(int, records);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QByteArray loaded = named("Rossi Mario");
        QByteArray file = named("Uno");
        if (records == 3)
            file += onDisk + named("Tre");
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), file));
        const TScheda mine = edited(loaded, Campo::Note, QStringLiteral("finestra"));

        const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(dir.path(), 2, card(loaded), mine);

        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.count, records);
        const QByteArray after = Raw::readFile(Archivio::pathIn(dir.path()));
        if (outcome == int(Outcome::Written)) {
            QCOMPARE(after, file.left(Raw::RecordSize) + bytesOf(mine) + file.mid(2 * Raw::RecordSize));
        } else {
            QCOMPARE(after, file); // nothing written, not even past the end
            if (outcome == int(Outcome::Changed))
                QCOMPARE(bytesOf(r.found), onDisk);
        }
    }

    // A save waiting for the lock while another copy restores a copy of the archive: the card lands in
    // the file now under the name or is refused, never in the file the restore took away.
    void rewriteWhileTheArchiveIsReplaced_data() {
        QTest::addColumn<QByteArray>("restored");
        QTest::addColumn<int>("outcome");
        QTest::newRow("the same card there") << named("Uno") + named("Rossi Mario") << int(Outcome::Written);
        QTest::newRow("another card there") << named("Uno") + named("Verdi Anna") << int(Outcome::Changed);
        QTest::newRow("shorter") << named("Uno") << int(Outcome::Gone);
    }
    void rewriteWhileTheArchiveIsReplaced() {
        QFETCH(QByteArray, restored);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QByteArray before = named("Uno") + named("Rossi Mario") + named("Tre");
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), before));
        const TScheda mine = edited(named("Rossi Mario"), Campo::Cel, QStringLiteral("8"));

        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t restorer = ::fork();
        if (restorer == 0)
            ::_exit(replaceUnderTheLock(dir.path(), restored, ready[1]));
        ::close(ready[1]);
        char locked = 0;
        QCOMPARE(::read(ready[0], &locked, 1), ssize_t(1)); // the other copy holds the lock now
        ::close(ready[0]);

        const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(dir.path(), 2, card(named("Rossi Mario")), mine);

        int status = -1;
        ::waitpid(restorer, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(int(r.outcome), outcome);
        const QByteArray now = Raw::readFile(Archivio::pathIn(dir.path()));
        if (outcome == int(Outcome::Written))
            QCOMPARE(now, named("Uno") + bytesOf(mine));
        else
            QCOMPARE(now, restored);
    }

    // Anonymising holds the lock from its re-read to its write: another copy saving a card it still
    // shows waits, then finds the card erased and is told so; nothing it was told saved is lost.
    void anonymiseAndASaveInAnotherCopy() {
        QTemporaryDir dir;
        const QByteArray old1 = named("Rossi Mario"), old2 = named("Bianchi Luca"), old3 = named("Verdi Anna");
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), old1 + old2 + old3));
        std::vector<PersonalData::Listed> listed = {{1, card(old1)}, {2, card(old2)}, {3, card(old3)}};
        const TScheda theirs = edited(old3, Campo::Cel, QStringLiteral("9")); // the other copy's covers

        int go[2], told[2];
        QVERIFY(::pipe(go) == 0 && ::pipe(told) == 0);
        const pid_t other = ::fork();
        if (other == 0) {
            char c = 0;
            if (::read(go[0], &c, 1) != 1)
                ::_exit(10);
            const Archivio::Rewrite r = Archivio::rewriteIfUnchanged(dir.path(), 3, card(old3), theirs);
            const char outcome = char('0' + int(r.outcome));
            ::_exit(::write(told[1], &outcome, 1) == 1 ? 0 : 11);
        }
        ::close(go[0]);
        ::close(told[1]);

        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), listed, outcome, [&](int handled) {
            if (handled == 1) { // the batch is read; the other copy saves card 3 now
                if (::write(go[1], "G", 1) != 1)
                    return false;
                QTest::qSleep(300);
            }
            return true;
        });

        char theirOutcome = 0;
        QCOMPARE(::read(told[0], &theirOutcome, 1), ssize_t(1));
        int status = -1;
        ::waitpid(other, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QByteArray now = Raw::readFile(Archivio::pathIn(dir.path()));
        const QByteArray third = now.mid(2 * Raw::RecordSize);
        if (theirOutcome == '0' + int(Outcome::Written)) // told saved: it must be there
            QCOMPARE(third, bytesOf(theirs));
        QCOMPARE(theirOutcome, char('0' + int(Outcome::Changed)));
        QCOMPARE(third, bytesOf(PersonalData::erased(card(old3))));
        QCOMPARE(outcome.erased, 3);
    }

    // Batches of about 4 MB, each read, written and flushed under one hold of the lock; Annulla
    // (progress answering false) stops between two cards with what was done written and counted.
    void eraseInBatchesAndStop() {
        QTemporaryDir dir;
        const int perBatch = int(PersonalData::BatchBytes / TScheda::Size);
        const int n = 2 * perBatch + 10;
        QByteArray file;
        std::vector<PersonalData::Listed> listed;
        for (int i = 1; i <= n; ++i) {
            const QByteArray r = named("Cliente " + QByteArray::number(i));
            file += r;
            listed.push_back({i, card(r)});
        }
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), file));
        // Changed since they were listed: one in the first batch, one in the last.
        QByteArray changed = file;
        changed.replace(4 * Raw::RecordSize, Raw::RecordSize, named("Cliente 5", "7"));
        changed.replace((n - 1) * Raw::RecordSize, Raw::RecordSize, named("Cliente n", "7"));
        QVERIFY(Raw::writeFile(Archivio::pathIn(dir.path()), changed));

        const int stopAt = perBatch + 3; // in the second batch
        QList<int> seen;
        PersonalData::Outcome outcome;
        PersonalData::erase(dir.path(), listed, outcome, [&](int handled) {
            seen << handled;
            return handled < stopAt;
        });
        QVERIFY(outcome.stopped);
        QCOMPARE(seen.size(), stopAt + 1);
        QCOMPARE(seen.last(), stopAt);
        QCOMPARE(outcome.erased, stopAt - 1);
        QCOMPARE(outcome.skipped, 1);
        const QByteArray now = Raw::readFile(Archivio::pathIn(dir.path()));
        for (int i = 1; i <= n; ++i) {
            const QByteArray r = now.mid((i - 1) * Raw::RecordSize, Raw::RecordSize);
            const QByteArray was = changed.mid((i - 1) * Raw::RecordSize, Raw::RecordSize);
            if (i <= stopAt && i != 5)
                QCOMPARE(r, bytesOf(PersonalData::erased(card(was))));
            else
                QCOMPARE(r, was);
        }

        // The rest, in a run of its own: the changed last card is skipped, every other one erased.
        PersonalData::Outcome rest;
        std::vector<PersonalData::Listed> left(listed.begin() + stopAt, listed.end());
        PersonalData::erase(dir.path(), left, rest);
        QVERIFY(!rest.stopped);
        QCOMPARE(rest.erased, n - stopAt - 1);
        QCOMPARE(rest.skipped, 1);
        QCOMPARE(int(rest.rewritten.size()), rest.erased);
    }
};

QTEST_GUILESS_MAIN(TwoCopiesTest)
#include "TwoCopies.moc"
