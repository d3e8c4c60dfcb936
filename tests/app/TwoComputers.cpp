// Two copies of the program on one folder, each a real process, as at the desk and at the bar: a
// customer's data erased from "Dati personali" while the other copy keeps taking bookings and
// changing cards, and a backup restored on one while the other has a card open in the editor.
// Every card the other copy was told saved is in the archive byte for byte, the erased customer does
// not come back, and nothing is written at a place that now holds another card.
#include "app/Avvio.h"
#include "privacy/Dati.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "backup/Backup.h"
#include "customers/CustomerBook.h"
#include "customers/PersonalData.h"
#include "editor/EditorHarness.h"
#include "platform/FolderWatch.h"
#include "service/DayBook.h"
#include "support/ChildProcess.h"
#include "support/OwnProgram.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray booking(const QByteArray& date, const QByteArray& customer, const QByteArray& tel,
                   const QByteArray& covers = "4", const QByteArray& note = "") {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Dettagli", "senza glutine"},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", covers},
                        {"Email", "cliente@example.org"},
                        {"Importo", "0,00"},
                        {"Note", note},
                        {"Ottemperata", Raw::Si}});
}

// The same card as the editor writes it: each field's text, zeros after.
QByteArray asTheEditorSaves(const QByteArray& date, const QByteArray& customer, const QByteArray& tel,
                            const QByteArray& note) {
    QByteArray r(Raw::RecordSize, '\0');
    for (const auto& [name, value] : {std::pair<const char*, QByteArray>{"Data", date},
                                      {"OreApp", "20"},
                                      {"MinutiApp", "30"},
                                      {"Ora", "20:30"},
                                      {"Avviso", "1"},
                                      {"Tipologia", "Cena"},
                                      {"Dettagli", "senza glutine"},
                                      {"Contatto", customer},
                                      {"Tel", tel},
                                      {"Cel", "4"},
                                      {"Email", "cliente@example.org"},
                                      {"Importo", "0,00"},
                                      {"Note", note},
                                      {"Ottemperata", Raw::Si}})
        Raw::put(r, name, value);
    return r;
}

TScheda card(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

QByteArray record(const QByteArray& archive, int position) {
    return archive.mid((position - 1) * Raw::RecordSize, Raw::RecordSize);
}

// Erased as the window must leave it, from the field table: the name replaced, the telephone, e-mail,
// requests and notes blank to their last byte.
QByteArray erased(QByteArray record) {
    for (const char* name : {"Contatto", "Tel", "Email", "Dettagli", "Note"}) {
        const Raw::Field& f = Raw::field(name);
        record.replace(f.offset, f.capacity + 1, QByteArray(f.capacity + 1, '\0'));
    }
    Raw::put(record, "Contatto", "Cliente cancellato");
    return record;
}

// The other copy's new bookings and its change to the other customers' cards.
QByteArray newBooking(int i) {
    return booking("20/01/2022", "Nuovo " + QByteArray::number(i), "347 0000000");
}
QByteArray changedCovers(const QByteArray& record) {
    QByteArray r = record;
    Raw::put(r, "Cel", "9");
    return r;
}

// The card whose covers the other copy changes at its i-th step (each another customer's card, each
// once), 0 for none at that step.
constexpr int kCards = 12000;
int editedBy(int i) {
    if (i > kCards - 2)
        return 0;
    const int at = 2 + (i * 7) % (kCards - 2);
    return at % 4 == 1 ? 0 : at;
}

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

bool readAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

// The other computer, as the test's own program started again (never a fork of this one, whose
// threads may hold a lock the child would wait on for ever): restores FOLDER from COPY.
MENSORIA_ROLE(restores) {
    return Backup::restore(arguments[0], arguments[1], QDateTime(QDate(2021, 12, 15), QTime(12, 0))).good ? 0 : 1;
}
// Saves card 2 of FOLDER as THEIRS (a record in hex) over the card it reads.
MENSORIA_ROLE(rewritesIfUnchanged) {
    const QString& folder = arguments[0];
    const TScheda theirs = TScheda::fromBytes(QByteArray::fromHex(arguments[1].toLatin1()).constData());
    return Archivio::rewriteIfUnchanged(folder, 2, Archivio::readAt(folder, 2), theirs).outcome ==
                   Archivio::Rewrite::Outcome::Written
               ? 0
               : 1;
}

class TwoComputersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Formats::applyProgramFormats(); }

    // Every fourth card is Rossi Mario's, in batches the erase takes one at a time under the lock;
    // the other copy, from before the erase starts to after it ends, appends new bookings and
    // changes the covers of the other customers' cards, each saved as the editor saves (compared
    // with what it read). Then it saves a card of Rossi Mario it still shows as it was.
    void eraseWhileTheOtherCopySaves() {
        ProgramSandbox sandbox;
        const int cards = kCards;
        QByteArray archive;
        archive.reserve(qsizetype(cards) * Raw::RecordSize);
        for (int i = 1; i <= cards; ++i)
            archive += i % 4 == 1 ? booking("10/10/2020", "Rossi Mario", "333 1234567")
                                  : booking("11/10/2020", "Cliente " + QByteArray::number(i), "0541 999999");
        QVERIFY(sandbox.writeArchive(archive));
        const QString folder = sandbox.folder();

        int go[2], stop[2], told[2];
        QVERIFY(::pipe(go) == 0 && ::pipe(stop) == 0 && ::pipe(told) == 0);
        ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
        // Each step of the other copy: one new booking, and another customer's card changed as read.
        const pid_t other = startChild([&] {
            int saved = 0, failed = 0;
            char c = 0;
            if (!readAll(go[0], &c, 1))
                return 10;
            for (int i = 1; i <= 20000; ++i) {
                if (Archivio::append(folder, card(newBooking(i))) != cards + i)
                    ++failed;
                if (const int at = editedBy(i); at > 0) {
                    const QByteArray read = record(archive, at);
                    if (Archivio::rewriteIfUnchanged(folder, at, card(read), card(changedCovers(read))).outcome !=
                        Archivio::Rewrite::Outcome::Written)
                        ++failed;
                }
                saved = i;
                if (::read(stop[0], &c, 1) == 1)
                    break;
            }
            // After the erase: Rossi Mario's first card saved again as the other copy still shows it.
            const QByteArray rossi = record(archive, 1);
            QByteArray withNote = rossi;
            Raw::put(withNote, "Note", "cliente abituale");
            const bool refused = Archivio::rewriteIfUnchanged(folder, 1, card(rossi), card(withNote)).outcome ==
                                 Archivio::Rewrite::Outcome::Changed;
            const int report[3] = {saved, failed, refused ? 1 : 0};
            return ::write(told[1], report, sizeof report) == ssize_t(sizeof report) ? 0 : 11;
        });

        WindowSetGuard windows;
        int erasedCount = -1;
        TfrmDati window(frmAvvio);
        Modal::onNext([&](QDialog*) {
            QTRY_VERIFY_WITH_TIMEOUT(!window.customers()->building(), 30000);
            child<QLineEdit>(&window, "txtCliente")->setText(QStringLiteral("Rossi Mario"));
            QTest::mouseClick(child(&window, "cmdCerca"), Qt::LeftButton);
            erasedCount = child<QTreeWidget>(&window, "lstSchede")->topLevelItemCount();
            Dialogs::clearShown();
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::Ok);
            QCOMPARE(::write(go[1], "G", 1), ssize_t(1)); // the other copy saves from now on, as fast as it can
            QTest::mouseClick(child(&window, "cmdCancella"), Qt::LeftButton);
            window.close();
        });
        Modal::exec(&window);
        QCOMPARE(::write(go[1], "G", 1), ssize_t(1)); // in case the window failed before the erase
        QCOMPARE(::write(stop[1], "X", 1), ssize_t(1));
        int report[3] = {0, 0, 0};
        QVERIFY(readAll(told[0], report, sizeof report));
        int status = -1;
        ::waitpid(other, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const auto [saved, failed, refused] = report;
        qInfo("the other copy saved %d new bookings", saved);
        QCOMPARE(erasedCount, cards / 4);
        QCOMPARE(failed, 0);
        QCOMPARE(refused, 1);
        const QStringList boxes = Editor::boxes();
        QVERIFY2(boxes.size() == 2 && boxes[1].startsWith(QStringLiteral("information|")) &&
                     !boxes[1].contains(QStringLiteral("non è stata toccata")),
                 qPrintable(boxes.join('\n')));

        // Byte for byte: Rossi Mario erased everywhere, each change and each new booking there.
        QByteArray expected = archive;
        for (int i = 1; i <= saved; ++i) {
            if (const int at = editedBy(i); at > 0)
                expected.replace((at - 1) * Raw::RecordSize, Raw::RecordSize, changedCovers(record(archive, at)));
            expected += newBooking(i);
        }
        for (int at = 1; at <= cards; at += 4)
            expected.replace((at - 1) * Raw::RecordSize, Raw::RecordSize, erased(record(archive, at)));
        const QByteArray now = sandbox.archiveBytes();
        QCOMPARE(now.size(), expected.size());
        for (int at = 1; at <= cards + saved; ++at)
            if (record(now, at) != record(expected, at))
                QFAIL(qPrintable(QStringLiteral("card %1 is not as saved (%2 new bookings)").arg(at).arg(saved)));
        QVERIFY(!now.contains("333 1234567"));
    }

    // The other computer restores a backup while this one shows card 2 in the editor. The line tells
    // it at once; a save asks when the restored file holds another card at that place (and writes
    // nothing unless told to), and saves in place as ever when the card there is the one it shows.
    void restoreWhileACardIsOpen_data() {
        QTest::addColumn<bool>("sameCardThere");
        QTest::newRow("another card at its place") << false;
        QTest::newRow("the same card at its place") << true;
    }
    void restoreWhileACardIsOpen() {
        QFETCH(bool, sameCardThere);
        Editor editor;
        const QString folder = editor.sandbox.folder();
        const QByteArray uno = booking("20/12/2021", "Uno", "0541 1"),
                         rossi = booking("20/12/2021", "Rossi Mario", "333 1"),
                         bianchi = booking("20/12/2021", "Bianchi Luca", "333 2"),
                         tre = booking("20/12/2021", "Tre", "0541 3");
        // The backup: taken when card 2 was Bianchi Luca's (or already Rossi Mario's, with card 3 older).
        const QByteArray older =
            uno + (sameCardThere ? rossi : bianchi) + (sameCardThere ? booking("19/12/2021", "Tre", "0541 3") : tre);
        QVERIFY(editor.sandbox.writeArchive(older));
        const Backup::Entry copy = Backup::make(folder, QDateTime(QDate(2021, 12, 15), QTime(8, 0)));
        QVERIFY(copy.good);
        QVERIFY(editor.sandbox.writeArchive(uno + rossi + tre));
        editor.window()->MostraScheda(Archivio::readAt(folder, 2), 2);
        editor.focus("txtNote");
        QSignalSpy spy(FolderWatch::forDataFolder(), &FolderWatch::archiveChanged);

        QCOMPARE(OwnProgram::run(QStringLiteral("restores"), {folder, copy.path}), 0);
        QCOMPARE(editor.sandbox.archiveBytes(), older);
        QVERIFY(!spy.isEmpty() || spy.wait(5000));
        QCOMPARE(editor.label("lblModificataAltrove")->isVisible(), !sameCardThere);
        QCOMPARE(editor.focused(), QStringLiteral("txtNote"));
        QVERIFY(Dialogs::shown().isEmpty());

        editor.setText("txtNote", QStringLiteral("tavolo rotondo"));
        editor.click("cmdSalva"); // no answer queued: the question's default
        const QStringList boxes = Editor::boxes();
        QCOMPARE(boxes.size(), 1);
        if (sameCardThere) {
            QCOMPARE(boxes[0], kSavedInPlace);
            QCOMPARE(editor.sandbox.archiveBytes(),
                     uno + asTheEditorSaves("20/12/2021", "Rossi Mario", "333 1", "tavolo rotondo") + record(older, 3));
        } else {
            QVERIFY2(boxes[0].startsWith(QStringLiteral("warning|La scheda è stata modificata su un altro computer")),
                     qPrintable(boxes[0]));
            QVERIFY2(boxes[0].contains(QStringLiteral("Cognome e nome: Bianchi Luca \u2192 Rossi Mario\n")),
                     qPrintable(boxes[0]));
            QCOMPARE(editor.sandbox.archiveBytes(), older);
        }
    }

    // The cards by date know every card the archive holds: the other copy appends a booking of the
    // same day while this one's save waits in its question (the card it shows was changed there), and
    // the day's cards, asked after the save, list both.
    void appendedWhileTheSaveAsks() {
        Editor editor;
        const QString folder = editor.sandbox.folder();
        QVERIFY(editor.sandbox.writeArchive(booking("20/12/2021", "Uno", "0541 1") +
                                            booking("21/12/2021", "Rossi Mario", "333 1")));
        editor.window()->MostraScheda(Archivio::readAt(folder, 2), 2);
        const TScheda theirs = card(booking("21/12/2021", "Rossi Mario", "333 1", "6"));
        QCOMPARE(OwnProgram::run(QStringLiteral("rewritesIfUnchanged"),
                                 {folder, QString::fromLatin1(QByteArray(theirs.bytes(), Raw::RecordSize).toHex())}),
                 0);
        // The index made meanwhile (a window shown, a day's cards asked) knows theirs.
        QSignalSpy ready(dayBook, &DayBook::ready);
        dayBook->rebuild(folder);
        QVERIFY(ready.wait(10000));
        QVERIFY(dayBook->upToDate());
        WaitingChild other([&] { return Archivio::append(folder, card(booking("21/12/2021", "Bianchi", "333 2"))); });

        // The real boxes: the question gets the other copy's booking, then Sovrascrivi; the rest Enter.
        Dialogs::setScripted(false);
        int asked = 0, appendedAt = 0;
        QTimer poll;
        QPointer<QMessageBox> last;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last)
                return;
            last = box;
            if (box->text().startsWith(QStringLiteral("La scheda è stata modificata su un altro computer"))) {
                ++asked;
                appendedAt = other.go();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QLatin1String("Sovrascrivi"))
                        b->click();
            } else {
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        poll.start(10);
        editor.setText("txtNote", QStringLiteral("tavolo rotondo"));
        editor.click("cmdSalva");
        poll.stop();
        Dialogs::setScripted(true);
        QCOMPARE(asked, 1);
        QCOMPARE(appendedAt, 3);
        QCOMPARE(Archivio::readAt(folder, 2).get(Campo::Note).trimmed(), QStringLiteral("tavolo rotondo"));
        QStringList day;
        for (const DayCard& c : DayBook::cardsDated(dayBook, folder, "21/12/2021"))
            day << QStringLiteral("%1 %2").arg(c.position).arg(c.card.get(Campo::Contatto).trimmed());
        QCOMPARE(day, (QStringList{"2 Rossi Mario", "3 Bianchi"}));
    }
};

MENSORIA_MAIN_WITH_ROLES(TwoComputersTest)
#include "TwoComputers.moc"
