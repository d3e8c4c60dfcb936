// The newer writes that touch the archive, when the archive's disk answers badly: a request accepted
// into a card from Richieste, a walk-in seated at a free table of Sala, a booking dragged to another
// table, Arrivata and Non presentata marked in Sala. With every write or flush of the archive failing
// (an I/O error, a full disk) and with the archive's file system really full, the window shows the
// archive's error box, no request is linked to a card that was not written, no outcome is stored for
// a card not ticked, the archive keeps its whole records; once the fault is gone the same action lands.
//
// Runs in a private mount namespace of its own (made before the toolkit starts any thread).
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "room/Sala.h"
#include "room/SalaView.h"
#include "store/Outcomes.h"
#include "store/Requests.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/ArchiveFd.h"
#include "support/RootOnly.h"
#include "support/TestSupport.h"
#include "waitlist/SenzaPrenotazione.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The archive's writes and flushes fail with this error while it is armed; every other file, the
// store's among them, is written as ever.
std::atomic<int> writeError{0};
// Armed apart from writeError, so a test can let the bytes through and refuse only the flush after
// them. Zero means pass through; any other value is the errno the hook reports. Both are atomic
// because the hooks below serve the whole process, whichever thread calls them.
std::atomic<int> flushError{0};

// RTLD_NEXT looks past this executable for the next definition of the symbol, the C library's own.
// A plain call by name from inside a hook would come back to the hook and recurse.
template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Shared body of both pwrite hooks; name tells which real function to pass on to when no error is
// due.
ssize_t failingWrite(const char* name, int fd, const void* buf, size_t count, off_t offset) {
    using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
    // The error is read once into e, so the value tested is also the value put in errno, even if
    // the fault is disarmed in between.
    if (const int e = writeError; e && isArchiveFd(fd)) {
        // A refused write follows the system call's contract, errno set and -1 returned, and not
        // one byte reaches the file.
        errno = e;
        return -1;
    }
    return real<Pwrite>(name)(fd, buf, count, offset);
}

} // namespace

// Defined with C linkage in the executable, these take the place of the C library's functions for
// the whole process, the toolkit included. Both names are hooked because code built for 64-bit
// file offsets may call pwrite64 instead of pwrite.
extern "C" ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    return failingWrite("pwrite", fd, buf, count, offset);
}
extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return failingWrite("pwrite64", fd, buf, count, offset);
}
// Unlike a refused write, this failure can come when the new bytes are already in the file. That
// is why the tests compare the file's contents afterwards and do not stop at the error box.
extern "C" int fdatasync(int fd) {
    // Looked up on the first call and kept for the later ones.
    static const auto realFdatasync = real<int (*)(int)>("fdatasync");
    if (const int e = flushError; e && isArchiveFd(fd)) {
        errno = e;
        return -1;
    }
    return realFdatasync(fd);
}

namespace {

// booking() writes this same day as text, 19/12/2026, so the two must change together or Sala
// would open on a day without bookings.
const QDate kSaturday(2026, 12, 19);

// Stops the whole run with the missing name rather than returning null, so callers use the result
// without a check.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Pending events are run before returning, so that what the click queued has happened when the
// caller looks at the result.
void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
    QApplication::processEvents();
}

// One raw record for the evening, not yet ticked. Ora is put together from the two parts, so "20"
// and "45" give "20:45" and the three fields cannot disagree.
QByteArray booking(const QByteArray& ore, const QByteArray& minuti, const QByteArray& tables, const QByteArray& customer,
                   const QByteArray& persons) {
    return Raw::record({{"Data", "19/12/2026"},
                        {"OreApp", ore},
                        {"MinutiApp", minuti},
                        {"Ora", ore + ":" + minuti},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Verdi at table 2 due at 20:00 (Sala opens at 20:30: late), Bianchi at 3 due at 20:45, Neri at 6
// at 22:00; 5 is free. Three records end part way into a page, so a full disk takes a fragment of
// the next one.
const QByteArray kEvening =
    booking("20", "00", "2", "Verdi Anna", "2") + booking("20", "45", "3", "Bianchi Luca", "4") +
    booking("22", "00", "6", "Neri Sara", "2");

// One room, six tables in a row; dinner from 18:00 to 23:00, each party holding its table two hours.
Settings::All restaurant() {
    // Starts from the defaults and replaces only what the tests lean on: the meal, the tables, the
    // durations and the drawing.
    Settings::All all = Settings::defaults();
    Settings::Meal dinner;
    dinner.name = QStringLiteral("Cena");
    // Minutes from midnight: 18 * 60 is 1080 and 23 * 60 is 1380.
    dinner.starts = 18 * 60;
    dinner.ends = 23 * 60;
    all.meals = {dinner};
    all.tables.rooms = {QStringLiteral("Sala")};
    all.durations = {{1, 120}};
    RoomDrawing::Room sala;
    sala.name = QStringLiteral("Sala");
    sala.frame = {1200, 400, 50};
    // Each table goes in twice under the same number, once in the settings and once in the
    // drawing. The drawn positions step by 200: 100 for table 1, 500 for table 3, 1100 for table
    // 6, all within the frame's 1200.
    for (int i = 1; i <= 6; ++i) {
        all.tables.tables.push_back({QString::number(i), QStringLiteral("Sala"), 1, 4, {}, true});
        sala.tables.push_back({QString::number(i), RoomDrawing::TableShape::Square, {i * 200 - 100, 200, 80, 80, 0}});
    }
    all.drawings.rooms = {sala};
    return all;
}

// Stores a request whose fields agree with its text and returns its id. It names no table, so the
// test has to type one before saving the card.
qint64 addRequest(const QString& folder) {
    Requests::Entry e;
    e.source = Requests::Source::Email;
    e.arrived = QDateTime(kSaturday, QTime(11, 40));
    e.senderName = QStringLiteral("Ferrari Paolo");
    e.senderAddress = QStringLiteral("paolo@esempio.it");
    e.text = QStringLiteral("Per 3 stasera alle 21:30, Paolo");
    auto& f = e.fields;
    f.day = kSaturday;
    f.time = QTime(21, 30);
    f.persons = 3;
    f.name = e.senderName;
    for (const auto field : {RequestText::Field::Day, RequestText::Field::Time, RequestText::Field::Persons,
                             RequestText::Field::Name})
        f.sources[size_t(field)] = RequestText::Source::Text;
    e.mailKey = QStringLiteral("<ferrari@test>");
    // A local store, gone when the function returns, so it is not held open while the windows use
    // theirs.
    Store store(folder, Store::Need::Write);
    return Requests::add(store.db(), e);
}

// Takes the boxes shown since the last call and forgets them. Each comparison therefore covers
// just the steps before it, and an empty list means that no box appeared.
QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

// Reads the card as it stands in the archive now and looks up the outcome for that card at that
// position. Positions count from 1.
CardOutcome outcomeOf(const QString& folder, int position) {
    Store store(folder, Store::Need::Read);
    return Outcomes::get(store.db(), position, Archivio::readAt(folder, position));
}

// Both travel through the test table as plain ints and are cast back in eachWrite().
enum class Action { Request, WalkIn, Drag, Arrived, NoShow };
enum class Fault { WriteEio, FlushEio, WriteEnospc, FullDisk };

} // namespace

class ArchiveNewWriteFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramSandbox> m_sandbox;
    // Mount point of the test's own tmpfs, inside the sandbox's folder. Set by init() before
    // anything else here needs it.
    QString m_folder;

    // Fills the file system until not one more byte fits.
    void fill() {
        // Whole blocks first for speed, then single bytes to use up what a block no longer fits.
        // Each write is flushed because QFile buffers: without it the full disk would show up
        // later than the write that met it.
        QFile filler(QDir(m_folder).filePath(QStringLiteral("riempitivo")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        while (filler.write("x", 1) == 1 && filler.flush()) {
        }
    }
    // Called as late as possible, right before the action under test, since the steps that prepare
    // it must still be able to write.
    void arm(Fault fault) {
        switch (fault) {
        case Fault::WriteEio:
            writeError = EIO;
            break;
        case Fault::FlushEio:
            flushError = EIO;
            break;
        case Fault::WriteEnospc:
            writeError = ENOSPC;
            break;
        case Fault::FullDisk:
            fill();
            break;
        }
    }
    // Clears every kind of fault, whichever was armed. When the disk was not filled there is no
    // filler file and the removal merely returns false.
    void disarm() {
        writeError = 0;
        flushError = 0;
        QFile::remove(QDir(m_folder).filePath(QStringLiteral("riempitivo")));
    }

    // The archive after a refused write: the records it had, whole, and at most a fragment after them
    // that no reader counts.
    void checkKept(const QByteArray& before) {
        const QByteArray after = Raw::readFile(Archivio::pathIn(m_folder));
        QCOMPARE(after.left(before.size()), before);
        // Whole division drops a fragment: three records and part of a fourth still count 3. The
        // comparison above would not notice a complete extra record; this one does.
        QCOMPARE(after.size() / Raw::RecordSize, before.size() / Raw::RecordSize);
    }

    // Sala on the day at 20:30, with the given table chosen; run runs while it is open.
    void inSala(const char* table, const std::function<void(TfrmSala&)>& run) {
        // The window lives on this stack frame, so run must finish its work with it before
        // returning.
        TfrmSala sala(frmAvvio, kSaturday);
        sala.show();
        QApplication::setActiveWindow(&sala);
        QVERIFY(QTest::qWaitForWindowActive(&sala));
        SalaView* view = sala.view();
        // The table's place is asked of the view rather than computed from the drawing, so the
        // click lands on it at whatever scale the room is shown.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rectOf(view->spotOf(QString::fromLatin1(table))).center());
        run(sala);
    }

    void drag(TfrmSala& sala, const char* fromTable, const char* toTable) {
        SalaView* view = sala.view();
        const QPoint from = view->rectOf(view->spotOf(QString::fromLatin1(fromTable))).center();
        const QPoint to = view->rectOf(view->spotOf(QString::fromLatin1(toTable))).center();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // A short first move away from the press, longer than Qt's default start-drag distance of
        // 10 pixels, so that the gesture begins as a drag before it jumps to the target.
        QTest::mouseMove(view, from + QPoint(12, 0));
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }

private slots:
    void init() {
        m_sandbox = std::make_unique<ProgramSandbox>(kSaturday);
        m_folder = m_sandbox->folder() + QStringLiteral("/prog");
        QVERIFY(QDir().mkpath(m_folder));
        // Mounted before the archive and the settings are written: files put in the folder earlier
        // would be hidden under the mount. It is small so that fill() can really fill it, and new
        // for each row, so no row sees another's records.
        QVERIFY(::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=2m") == 0);
        AppEnv::setProgramFolder(m_folder);
        QVERIFY(Raw::writeFile(Archivio::pathIn(m_folder), kEvening));
        // An empty string is the answer when the settings were saved without error.
        QCOMPARE(SettingsStore::saveAllTo(m_folder, restaurant()), QString());
        TfrmSala::setNow(QTime(20, 30));
        TfrmSenzaPrenotazione::setClock([] { return QDateTime(kSaturday, QTime(20, 30)); });
        Dialogs::clearShown();
    }
    // Runs after a failed row too, where disarm() may never have been reached, so the faults are
    // cleared here again before anything else.
    void cleanup() {
        writeError = 0;
        flushError = 0;
        Modal::clear();
        TfrmSala::setNow(QTime());
        TfrmSenzaPrenotazione::setClock({});
        AppEnv::setProgramFolder({});
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        m_folder.clear();
        // Released after the unmount, because m_folder lies inside the sandbox's folder.
        m_sandbox.reset();
    }

    // Five actions by four faults make 20 rows; the full disk is left out for the three rewrites,
    // which leaves 17.
    void eachWrite_data() {
        QTest::addColumn<int>("actionRow");
        QTest::addColumn<int>("faultRow");
        const std::pair<const char*, Action> actions[] = {{"richiesta accettata", Action::Request},
                                                          {"senza prenotazione", Action::WalkIn},
                                                          {"spostata col mouse", Action::Drag},
                                                          {"arrivata", Action::Arrived},
                                                          {"non presentata", Action::NoShow}};
        const std::pair<const char*, Fault> faults[] = {
            {"EIO in scrittura", Fault::WriteEio},
            {"EIO nel flush", Fault::FlushEio},
            {"ENOSPC in scrittura", Fault::WriteEnospc},
            {"disco pieno", Fault::FullDisk},
        };
        for (const auto& [an, a] : actions)
            for (const auto& [fn, f] : faults) {
                // A rewrite in place needs no room: a really full disk refuses only the appends.
                if (f == Fault::FullDisk && a != Action::Request && a != Action::WalkIn)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(an), QLatin1String(fn))))
                    << int(a) << int(f);
            }
    }

    void eachWrite() {
        QFETCH(int, actionRow);
        QFETCH(int, faultRow);
        const auto action = Action(actionRow);
        const auto fault = Fault(faultRow);
        WindowSetGuard windows;
        const QString archiveError = Dialogs::archiveErrorText();
        switch (action) {
        case Action::Request: {
            const qint64 id = addRequest(m_folder);
            frmAvvio->show();
            // Set before the click, since it is the click on btnRichieste that brings up the
            // dialog this handler answers.
            Modal::onNext([&](QDialog* dialog) { click(dialog, "cmdAccetta"); });
            click(frmAvvio, "btnRichieste");
            QTRY_VERIFY(frmArchivio_Scadenze->isVisible());
            child<QLineEdit>(frmArchivio_Scadenze, "txtCausale")->setText(QStringLiteral("5"));
            // An opener that does nothing stands in while the card is saved; the empty one set at
            // the end of the case takes it away.
            TMisc::setOpener([](const QString&) {});
            // Discards any box shown while getting here, so the next comparison sees the save's
            // alone.
            boxTexts();
            arm(fault);
            click(frmArchivio_Scadenze, "cmdSalva");
            QCOMPARE(boxTexts(), QStringList{archiveError});
            checkKept(kEvening);
            // No position: the editor still holds a new card, which is what lets the second click
            // add it.
            QCOMPARE(child<QLabel>(frmArchivio_Scadenze, "lblPosizione")->text(), QString());
            {
                Store store(m_folder, Store::Need::Read);
                const auto r = Requests::find(store.db(), id);
                QVERIFY(r->state != Requests::State::Accepted);
                QCOMPARE(r->cardPosition, 0);
            }
            disarm();
            click(frmArchivio_Scadenze, "cmdSalva");
            QCOMPARE(boxTexts(), QStringList{QString::fromUtf8("La scheda corrente è stata inserita in archivio.")});
            // Three records were there, so the new card is the fourth. After a full disk this also
            // shows that a fragment left behind was not counted as a card.
            QCOMPARE(child<QLabel>(frmArchivio_Scadenze, "lblPosizione")->text(), QStringLiteral("4"));
            Store store(m_folder, Store::Need::Read);
            const auto r = Requests::find(store.db(), id);
            QCOMPARE(r->state, Requests::State::Accepted);
            QCOMPARE(r->cardPosition, 4);
            TMisc::setOpener({});
            frmArchivio_Scadenze->close();
            break;
        }
        case Action::WalkIn: {
            // Stays -1 if the handler below never runs, which the final comparison tells apart
            // from the 0 of a card not saved.
            int saved = -1;
            inSala("5", [&](TfrmSala& sala) {
                Modal::onNext([&](QDialog* shown) {
                    auto* w = static_cast<TfrmSenzaPrenotazione*>(shown);
                    // The table chosen in Sala arrives already selected.
                    QCOMPARE(child<QComboBox>(w, "txtTavolo")->currentText(), QStringLiteral("5"));
                    child<QSpinBox>(w, "txtPersone")->setValue(2);
                    child<QLineEdit>(w, "txtCliente")->setText(QStringLiteral("Gialli Piero"));
                    arm(fault);
                    click(w, "cmdSalva");
                    QCOMPARE(boxTexts(), QStringList{archiveError});
                    QCOMPARE(w->saved(), 0);
                    QVERIFY(w->isVisible()); // what was typed stays for another try
                    checkKept(kEvening);
                    disarm();
                    click(w, "cmdSalva");
                    // Copied out while the window is still at hand; the checks on it come after
                    // Sala has closed.
                    saved = w->saved();
                });
                click(&sala, "cmdSenzaPrenotazione");
            });
            QCOMPARE(boxTexts(), QStringList{QString::fromUtf8("La scheda corrente è stata inserita in archivio.")});
            QCOMPARE(saved, 4);
            const TScheda card = Archivio::readAt(m_folder, 4);
            QCOMPARE(card.get(Campo::Causale), QStringLiteral("5"));
            QCOMPARE(card.get(Campo::Contatto), QStringLiteral("Gialli Piero"));
            // A walk-in is at the table already, so saving the card also stores the outcome
            // Arrivata.
            QCOMPARE(outcomeOf(m_folder, 4).outcome, Outcome::Arrivata);
            break;
        }
        case Action::Drag: {
            inSala("3", [&](TfrmSala& sala) {
                arm(fault);
                drag(sala, "3", "5");
                QCOMPARE(boxTexts(), QStringList{archiveError});
                checkKept(kEvening);
                // Stricter than checkKept(): a refused rewrite may not leave even a fragment, and
                // after a failed flush the old bytes must be what the file holds.
                QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)), kEvening);
                disarm();
                // Starting from table 3 again also shows that the refused move left the booking
                // there.
                drag(sala, "3", "5");
                QCOMPARE(boxTexts(), QStringList());
            });
            QCOMPARE(Archivio::readAt(m_folder, 2).get(Campo::Causale), QStringLiteral("5"));
            QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)).left(Raw::RecordSize), kEvening.left(Raw::RecordSize));
            break;
        }
        // One path for both commands: they tick the card in the same way and differ only in the
        // outcome stored beside it.
        case Action::Arrived:
        case Action::NoShow: {
            const Outcome marked = action == Action::Arrived ? Outcome::Arrivata : Outcome::NonPresentata;
            const char* command = action == Action::Arrived ? "cmdArrivata" : "cmdNonPresentata";
            inSala("2", [&](TfrmSala& sala) {
                arm(fault);
                click(&sala, command);
                QCOMPARE(boxTexts(), QStringList{archiveError});
                QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)), kEvening);
                QCOMPARE(outcomeOf(m_folder, 1).outcome, Outcome::None);
                disarm();
                click(&sala, command);
                QCOMPARE(boxTexts(), QStringList());
            });
            // The tick reads Sì for a no-show as well; only the stored outcome tells the two
            // apart.
            QCOMPARE(Archivio::readAt(m_folder, 1).get(Campo::Ottemperata), QString::fromUtf8("Sì"));
            QCOMPARE(outcomeOf(m_folder, 1).outcome, marked);
            // Everything after the first record is unchanged, so the rewrite stayed within its own
            // card.
            QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)).mid(Raw::RecordSize), kEvening.mid(Raw::RecordSize));
            break;
        }
        }
    }
};

int main(int argc, char** argv) {
    if (const int code = RootOnly::exitCodeUnlessRoot("the archive's fault tests on the newer writes (private mounts)"))
        return code;
    // A private mount namespace before any thread exists; the mounts made here stay here.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::fprintf(stderr, "these tests need a private mount namespace\n");
        return 1;
    }
    // Created after unshare() because the new namespace belongs to the calling thread and those it
    // starts later; a thread already running would not see the tmpfs mounts.
    QApplication app(argc, argv);
    ArchiveNewWriteFaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "ArchiveNewWriteFaults.moc"
