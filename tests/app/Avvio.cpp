// The startup screen on a real (offscreen) window, with a fixed today (15/12/2021) and a temporary
// program folder: the imminent list, the two picture pairs, the alert sound, the return from the
// editor, and the commands that open other windows or print.
#include "app/Avvio.h"
#include "app/AutoBackup.h"
#include "app/AvvioScan.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "customers/CustomerBook.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AlertPlayer.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/SummaryList.h"
#include "platform/SummaryPrint.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
enum class State { NoImminent, SomeImminent, Mixed };

template <typename T = QWidget> T* child(const char* name) {
    T* w = frmAvvio->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s on the startup screen", name);
    return w;
}

SummaryList* list() {
    return child<SummaryList>("lstRecords");
}
AlertPlayer* player() {
    return frmAvvio->findChild<AlertPlayer*>(QStringLiteral("MediaPlayer"));
}

State state() {
    const bool none = child("imgAssenti")->isVisibleTo(frmAvvio) && child("imgPrenotazioniNO")->isVisibleTo(frmAvvio);
    const bool some = child("imgPresenti")->isVisibleTo(frmAvvio) && child("imgPrenotazioniSI")->isVisibleTo(frmAvvio);
    if (none && !child("imgPresenti")->isVisibleTo(frmAvvio) && !child("imgPrenotazioniSI")->isVisibleTo(frmAvvio))
        return State::NoImminent;
    if (some && !child("imgAssenti")->isVisibleTo(frmAvvio) && !child("imgPrenotazioniNO")->isVisibleTo(frmAvvio))
        return State::SomeImminent;
    return State::Mixed;
}

// The program's own alert sound, put in the program folder as the build does.
void installSound(const ProgramSandbox& sandbox) {
    const QString source =
        QDir::cleanPath(qEnvironmentVariable("TESTDATA") + QStringLiteral("/../../resources/Avviso.mp3"));
    QVERIFY2(QFile::copy(source, QDir(sandbox.folder()).filePath(QStringLiteral("Avviso.mp3"))), qPrintable(source));
}

void showStartupScreen() {
    frmAvvio->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
}

void click(const char* name) {
    QTest::mouseClick(child(name), Qt::LeftButton);
}

// What this process has read through read() and its kin so far (the kernel's rchar; on Windows the
// process's read transfer count, which Wine does not keep: there the tests that count skip).
qint64 bytesReadSoFar() {
#ifdef Q_OS_WIN
    IO_COUNTERS counters{};
    return GetProcessIoCounters(GetCurrentProcess(), &counters) ? qint64(counters.ReadTransferCount) : 0;
#endif
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/io");
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    qFatal("no rchar in /proc/self/io");
}

// 4,000 cards, one in ten imminent on the tests' today.
QByteArray fourThousandCardsOneInTenImminent() {
    QByteArray archive;
    for (int i = 0; i < 4000; ++i)
        archive += Raw::card(i % 10 == 0 ? "16/12/2021" : "20/01/2022", "1", Raw::No);
    return archive;
}

// A first showing, so that what is read once per process and the day's copy are behind.
void warmUp() {
    WindowSetGuard windows;
    showStartupScreen();
    frmAvvio->backups()->waitForIdle();
}
} // namespace

Q_DECLARE_METATYPE(State)

class AvvioTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesTheArchiveAndStaysQuiet() {
        ProgramSandbox sandbox;
        installSound(sandbox);
        WindowSetGuard windows;
        QCOMPARE(state(), State::NoImminent); // the design state
        QCOMPARE(frmAvvio->selectedDate(), QDate(2021, 12, 15));
        QVERIFY(!child("btnCaricaLista")->isVisibleTo(frmAvvio));

        showStartupScreen();
        QVERIFY(QFileInfo::exists(sandbox.archivePath()));
        QCOMPARE(QFileInfo(sandbox.archivePath()).size(), 0);
        QCOMPARE(list()->count(), 0);
        QVERIFY(list()->isWidened());
        QCOMPARE(state(), State::NoImminent);
        QCOMPARE(player()->timesStarted(), 0);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void listPicturesAndSound_data() {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<State>("expected");
        QTest::newRow("dated today, no notice")
            << Raw::card("15/12/2021", "0", Raw::No) << QStringList{"202112152030"} << State::SomeImminent;
        QTest::newRow("fulfilled") << Raw::card("15/12/2021", "0", Raw::Si) << QStringList{} << State::NoImminent;
        QTest::newRow("not yet due") << Raw::card("17/12/2021", "1", Raw::No) << QStringList{} << State::NoImminent;
        QTest::newRow("bad date and notice among good cards")
            << Raw::card("16/12/2021", "1", Raw::No, "Primo", "12", "00") + Raw::card("31/02/2021", "0", Raw::No) +
                   Raw::card("15/12/2021", "x", Raw::No) + Raw::card("10/12/2021", "0", Raw::No, "Secondo", "13", "15")
            << QStringList{"202112101315", "202112161200"} << State::SomeImminent;
        QTest::newRow("stored out of order") << Raw::card("24/12/2021", "10", Raw::No, "Dopo", "20", "00") +
                                                    Raw::card("16/12/2021", "1", Raw::No, "Prima", "19", "30")
                                             << QStringList{"202112161930", "202112242000"} << State::SomeImminent;
    }
    void listPicturesAndSound() {
        QFETCH(QByteArray, archive);
        QFETCH(QStringList, codes);
        QFETCH(State, expected);
        ProgramSandbox sandbox;
        installSound(sandbox);
        QVERIFY(sandbox.writeArchive(archive));
        WindowSetGuard windows;
        showStartupScreen();

        QStringList shown;
        for (const QString& line : list()->lines())
            shown << line.mid(5, 12);
        QCOMPARE(shown, codes);
        QCOMPARE(list()->selectedRow(), -1);
        QCOMPARE(state(), expected);
        if (expected == State::SomeImminent) {
            QCOMPARE(player()->timesStarted(), 1);
            QCOMPARE(QFileInfo(player()->fileName()), QFileInfo(QDir(sandbox.folder()).filePath("Avviso.mp3")));
        } else {
            QCOMPARE(player()->timesStarted(), 0);
        }
        QCOMPARE(QFileInfo(sandbox.archivePath()).size(), archive.size()); // read, never written
    }

    void eachLineIsTheCardsSummaryLine() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No, "Rossi Mario")));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(list()->lines(), QStringList{SummaryLine(Archivio::readAt(sandbox.folder(), 1))});
        QVERIFY(list()->lines().first().startsWith(QStringLiteral("Cod. 202112152030  Data: 15/12/2021  Ora: 20:30")));
        QCOMPARE(list()->position(0), 1);
        QCOMPARE(list()->lineFontSize(), 14);
    }

    void missingSoundFileIsSilent() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(state(), State::SomeImminent);
        QCOMPARE(player()->timesStarted(), 0);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void comingBackFromTheEditorRebuildsListPicturesAndSound() {
        ProgramSandbox sandbox;
        installSound(sandbox);
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(state(), State::SomeImminent);
        QCOMPARE(player()->timesStarted(), 1);
        child<QCalendarWidget>("calAppuntamenti")->setSelectedDate(QDate(2022, 3, 15));

        // Back with the card still imminent: the alert sounds again.
        frmAvvio->appApriArchivioClick();
        QVERIFY(frmArchivio_Scadenze->isVisible());
        QVERIFY(!frmAvvio->isVisible());
        frmArchivio_Scadenze->close();
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(list()->count(), 1);
        QCOMPARE(player()->timesStarted(), 2);

        // The card is fulfilled while the editor is open: both pairs switch back, no sound.
        click("btnArchivio");
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::Si)));
        frmArchivio_Scadenze->close();
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(list()->count(), 0);
        QCOMPARE(state(), State::NoImminent);
        QCOMPARE(player()->timesStarted(), 2);
        QCOMPARE(frmAvvio->selectedDate(), QDate(2022, 3, 15)); // the calendar keeps the user's date
    }

    void archiveErrorKeepsPicturesAndPlaysNothing() {
        ProgramSandbox sandbox;
        installSound(sandbox);
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(state(), State::SomeImminent);
        const QStringList lines = list()->lines();
        QCOMPARE(lines.size(), 1);

        frmAvvio->appApriArchivioClick();
        // The editor's customer index is read on a worker, which would make the archive anew if it
        // opened it between the removal and the folder.
        auto* book = frmArchivio_Scadenze->findChild<CustomerBook*>();
        QVERIFY(book);
        QTRY_VERIFY(!book->building());
        QVERIFY(QFile::remove(sandbox.archivePath()));
        QVERIFY(QDir().mkdir(sandbox.archivePath())); // a folder where the archive should be: it cannot be opened
        frmArchivio_Scadenze->close();
        QCOMPARE(list()->lines(), lines); // opened before emptying: the list keeps what it showed
        QCOMPARE(state(), State::SomeImminent);
        QCOMPARE(player()->timesStarted(), 1);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // The list, the calendar's figures and the alert's count come from one reading of the archive:
    // showing the screen reads the file about once, not once for the list and again for the count.
    void showingReadsTheArchiveOnce() {
        if (bytesReadSoFar() == 0)
            QSKIP("this system counts no bytes read by the process");
        ProgramSandbox sandbox;
        installSound(sandbox);
        const QByteArray archive = fourThousandCardsOneInTenImminent();
        QVERIFY(sandbox.writeArchive(archive));
        // Fonts, pictures and sound are read once per process, and the day's first start makes the
        // day's copy of the archive: neither is counted.
        warmUp();
        WindowSetGuard windows;
        const qint64 before = bytesReadSoFar();
        showStartupScreen();
        const qint64 read = bytesReadSoFar() - before;
        frmAvvio->backups()->waitForIdle();
        QCOMPARE(list()->count(), 400);
        QCOMPARE(state(), State::SomeImminent);
        QCOMPARE(player()->timesStarted(), 1);
        QVERIFY2(read >= archive.size() && read < archive.size() * 3 / 2,
                 qPrintable(QStringLiteral("read %1 bytes of a %2-byte archive").arg(read).arg(archive.size())));
    }

    // At launch the pass is made ahead while the windows are built: the first showing takes it
    // rather than reading again, and the archive is read once in all.
    void theLaunchsPassMadeAheadServesTheFirstShowing() {
        if (bytesReadSoFar() == 0)
            QSKIP("this system counts no bytes read by the process");
        ProgramSandbox sandbox;
        installSound(sandbox);
        const QByteArray archive = fourThousandCardsOneInTenImminent();
        QVERIFY(sandbox.writeArchive(archive));
        warmUp(); // as in showingReadsTheArchiveOnce
        const qint64 before = bytesReadSoFar();
        AvvioScan::readAhead(sandbox.folder(), QDate(2021, 12, 15));
        WindowSetGuard windows;
        showStartupScreen();
        const qint64 read = bytesReadSoFar() - before;
        frmAvvio->backups()->waitForIdle();
        QCOMPARE(list()->count(), 400);
        QCOMPARE(state(), State::SomeImminent);
        QCOMPARE(player()->timesStarted(), 1);
        QVERIFY2(read >= archive.size() && read < archive.size() * 3 / 2,
                 qPrintable(QStringLiteral("read %1 bytes of a %2-byte archive").arg(read).arg(archive.size())));
    }

    // What changed between the pass made ahead and the showing is shown: a card added by another
    // computer, a booking cancelled there, another day.
    void aPassMadeAheadOfAChangeIsNotUsed_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("lines");
        QTest::newRow("a card appended") << QStringLiteral("append") << 3;
        QTest::newRow("a card rewritten in place") << QStringLiteral("rewrite") << 1;
        QTest::newRow("a booking cancelled in the store") << QStringLiteral("cancel") << 1;
        QTest::newRow("made for another day") << QStringLiteral("day") << 2;
    }
    void aPassMadeAheadOfAChangeIsNotUsed() {
        QFETCH(QString, change);
        QFETCH(int, lines);
        ProgramSandbox sandbox;
        installSound(sandbox);
        QVERIFY(sandbox.writeArchive(Raw::card("16/12/2021", "1", Raw::No, "Primo", "20", "00") +
                                     Raw::card("17/12/2021", "2", Raw::No, "Secondo", "20", "00")));
        if (change == QStringLiteral("cancel")) // a store to change, made before the pass
            Store(sandbox.folder(), Store::Need::Write);
        // Both cards are imminent today (15/12: notices of 1 and 2 days); on 10/12 neither was.
        AvvioScan::readAhead(sandbox.folder(),
                             change == QStringLiteral("day") ? QDate(2021, 12, 10) : QDate(2021, 12, 15));
        AvvioScan::waitAhead();
        if (change == QStringLiteral("append")) {
            Archivio::append(sandbox.folder(),
                             TScheda::fromBytes(Raw::card("15/12/2021", "0", Raw::No, "Terzo").constData()));
        } else if (change == QStringLiteral("rewrite")) {
            TScheda card = Archivio::readAt(sandbox.folder(), 2);
            card.set(Campo::Ottemperata, QStringLiteral("Sì"));
            Archivio::rewriteAt(sandbox.folder(), 2, card);
        } else if (change == QStringLiteral("cancel")) {
            Store store(sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), 2, Archivio::readAt(sandbox.folder(), 2), Outcome::Annullata, QString(),
                          QDateTime(QDate(2021, 12, 15), QTime(10, 0)));
        }
        WindowSetGuard windows;
        showStartupScreen();
        frmAvvio->backups()->waitForIdle();
        QCOMPARE(list()->count(), lines);
    }

    void closingTheWindowStopsTheSound() {
        ProgramSandbox sandbox;
        installSound(sandbox);
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        WindowSetGuard windows;
        showStartupScreen();
        QCOMPARE(player()->timesStarted(), 1);
        frmAvvio->close();
        QCOMPARE(player()->timesStopped(), 1);
        QVERIFY(!player()->isPlaying());
    }

    void commandsOpenTheirWindowsModally_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QByteArray>("windowClass");
        QTest::newRow("day") << QByteArray("btnGiorno") << QByteArray("TfrmExpGiornaliere");
        QTest::newRow("month") << QByteArray("btnMese") << QByteArray("TfrmExpMensili");
        QTest::newRow("imminent export") << QByteArray("btnExcel") << QByteArray("TfrmExpImminenti");
        QTest::newRow("help") << QByteArray("imgGuida") << QByteArray("TfrmGuida");
        QTest::newRow("information") << QByteArray("imgInfo") << QByteArray("TfrmInfo");
        QTest::newRow("credits") << QByteArray("imgCopyright") << QByteArray("TfrmSplash");
    }
    void commandsOpenTheirWindowsModally() {
        QFETCH(QByteArray, control);
        QFETCH(QByteArray, windowClass);
        ProgramSandbox sandbox;
        installSound(sandbox);
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        WindowSetGuard windows;
        showStartupScreen();
        QByteArray opened;
        QWidget* owner = nullptr;
        Modal::onNext([&](QDialog* d) {
            opened = d->metaObject()->className();
            owner = d->parentWidget();
            QVERIFY(d->isVisible());
        });
        click(control.constData());
        QCOMPARE(opened, windowClass);
        QCOMPARE(owner, frmAvvio);
        QVERIFY(frmAvvio->isVisible());
        QCOMPARE(player()->timesStarted(), 1); // not refreshed when the window closes
    }

    void printingTakesTheListInItsOrder() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(Raw::card("24/12/2021", "10", Raw::No, "Dopo", "20", "00") +
                                     Raw::card("16/12/2021", "1", Raw::No, "Prima", "19", "30")));
        WindowSetGuard windows;
        showStartupScreen();
        bool asked = false;
        Modal::onNext([&](QDialog* d) {
            asked = qobject_cast<QPrintDialog*>(d) != nullptr;
            d->reject(); // the user cancels: nothing printed, nothing said
        });
        click("btnStampa");
        QVERIFY(asked);
        QVERIFY(Dialogs::shown().isEmpty());
        const Report::Template* report = SummaryPrint::lastReport();
        QVERIFY(report);
        const Report::PreparedPage& page = report->prepared().pages.front();
        QCOMPARE(page.find(QStringLiteral("txtTitolo"))->lines, QStringList{"Riepilogo prenotazioni imminenti"});
        QCOMPARE(page.find(QStringLiteral("txtRiepilogo"))->lines, list()->lines());
        QVERIFY(list()->lines().first().contains(QStringLiteral("Prima")));
    }

    void picturesCanBeReachedByName() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        for (ClickablePicture* p : frmAvvio->findChildren<ClickablePicture*>()) {
            QVERIFY2(!p->accessibleName().isEmpty(), qPrintable(p->objectName()));
            QVERIFY2(!p->picture().isEmpty(), qPrintable(p->objectName()));
        }
        QCOMPARE(child<ClickablePicture>("btnStampa")->accessibleName(), QStringLiteral("Stampa riepilogo"));
    }
};

QTEST_MAIN(AvvioTest)
#include "Avvio.moc"
