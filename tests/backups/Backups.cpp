// The backups on the real windows (offscreen): the copy made when the startup screen shows, the
// window "Copie di sicurezza" opened from its icon (list, Crea ora, Ripristina answered No and Yes,
// Copia su…, Apri cartella, F1, Esc), a damaged copy, odd files named like copies, the restore
// question's default, and the notices of a start-of-day copy that failed and of a clock set back.
#include "app/AutoBackup.h"
#include "app/Avvio.h"
#include "backups/Copie.h"
#include "app/Windows.h"
#include "backup/Backup.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/FolderChoice.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/SettingsStore.h"
#include "support/RealMessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray cards(int n, const QByteArray& who) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes += Raw::card("20/12/2021", "3", Raw::No, who + QByteArray::number(i));
    return bytes;
}

QByteArray gunzip(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), path});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void showStartupScreen() {
    frmAvvio->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
    frmAvvio->backups()->waitForIdle();
}

QStringList column(QTreeWidget* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

// Opens the backups window from the startup screen's icon and hands it to work.
void inBackupsWindow(const std::function<void(TfrmCopie*)>& work) {
    bool ran = false;
    Modal::onNext([&](QDialog* dialog) {
        auto* window = qobject_cast<TfrmCopie*>(dialog);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral(" Copie di sicurezza"));
        window->waitForChecks();
        work(window);
        ran = true;
        QTest::mouseClick(child(window, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    });
    QTest::mouseClick(child(frmAvvio, "imgCopie"), Qt::LeftButton);
    QVERIFY(ran);
}

// The moment a listed copy stands for, as the question and the messages write it: with its seconds
// when another listed copy has the same minute.
QString dayAndHour(QTreeWidget* list, int row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    bool shared = false;
    for (int other = 0; other < list->topLevelItemCount(); ++other) {
        const QTreeWidgetItem* o = list->topLevelItem(other);
        shared |= other != row && o->text(0) == item->text(0) && o->text(1).left(5) == item->text(1).left(5);
    }
    return item->text(0) + QStringLiteral(" ore ") + (shared ? item->text(1) : item->text(1).left(5));
}

void saveName(const QString& dataFolder, const QString& name) {
    Settings::All all = Settings::defaults();
    all.restaurant.name = name;
    QCOMPARE(SettingsStore::saveTo(dataFolder, Settings::Section::Restaurant, all), QString());
}

QString nameIn(const QString& dataFolder) {
    return SettingsStore::loadFrom(dataFolder).settings.restaurant.name;
}

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class BackupsTest : public QObject {
    Q_OBJECT
private slots:
    void listCreateRestoreAndCopy() {
        ProgramSandbox sandbox;
        const QByteArray morning = cards(3, "Mattina ");
        QVERIFY(sandbox.writeArchive(morning));
        WindowSetGuard windows;
        showStartupScreen(); // the start-of-day copy
        const QString backups = Backup::folderIn(sandbox.folder());
        QCOMPARE(QDir(backups).entryList({"*.pro.gz"}).size(), 1);

        const QByteArray wrong = cards(1234, "Errore ");
        // "1.234" as Qt 6.4's Italian writes it; newer Qt (6.8, the Windows build) groups only from
        // five digits on and writes "1234".
        const QString many = QLocale(QLocale::Italian, QLocale::Italy).toString(1234);
        QVERIFY(many == "1.234" || many == "1234");
        QVERIFY(sandbox.writeArchive(wrong));
        QTemporaryDir stick;
        inBackupsWindow([&](TfrmCopie* window) {
            auto* list = child<QTreeWidget>(window, "lstCopie");
            QCOMPARE(column(list, 0), QStringList{"15/12/2021"});
            QCOMPARE(column(list, 2), QStringList{"3"});
            QCOMPARE(column(list, 4), QStringList{"verificata"});

            QTest::mouseClick(child(window, "cmdCreaOra"), Qt::LeftButton);
            QVERIFY(!child(window, "cmdEsci")->isEnabled()); // on its worker thread meanwhile
            window->waitForWork();
            QVERIFY(child(window, "cmdEsci")->isEnabled());
            QCOMPARE(boxTexts(), QStringList{QStringLiteral("Copia di sicurezza creata: %1 schede, verificata.").arg(many)});
            QCOMPARE(column(list, 2), (QStringList{many, "3"})); // newest first; today's both kept

            // Ripristina the morning's copy, answered No: nothing changes.
            list->setCurrentItem(list->topLevelItem(1));
            const QString question =
                QStringLiteral("L'archivio attuale (%1 schede) sarà sostituito dalla copia del %2 (3 "
                               "schede). Prima del ripristino l'archivio attuale viene salvato in una nuova "
                               "copia. Procedere?")
                    .arg(many, dayAndHour(list, 1));
            Dialogs::queueAnswer(Dialogs::No);
            QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Confirmation);
            QCOMPARE(boxTexts(), QStringList{question});
            QCOMPARE(sandbox.archiveBytes(), wrong);
            QCOMPARE(list->topLevelItemCount(), 2);

            // Answered Yes: the archive is the morning's again, and what it held is in a new copy.
            const QString when = dayAndHour(list, 1);
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
            window->waitForWork();
            QCOMPARE(boxTexts(), (QStringList{question, QStringLiteral("Ripristino eseguito: l'archivio contiene ora "
                                                                       "le 3 schede della copia del %1.")
                                                            .arg(when)}));
            QCOMPARE(sandbox.archiveBytes(), morning);
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(gunzip(list->topLevelItem(0)->data(0, Qt::UserRole).toString()), wrong);

            // Copia su…: a fresh checked copy in the chosen folder; cancelled, nothing.
            FolderChoice::setNextAnswer(stick.path());
            QTest::mouseClick(child(window, "cmdCopiaSu"), Qt::LeftButton);
            window->waitForWork();
            const QStringList onStick = QDir(stick.path()).entryList(QDir::Files | QDir::Hidden);
            QCOMPARE(onStick.size(), 1);
            QCOMPARE(gunzip(QDir(stick.path()).filePath(onStick.first())), morning);
            QCOMPARE(boxTexts().size(), 1);
            FolderChoice::setNextAnswer(QString());
            QTest::mouseClick(child(window, "cmdCopiaSu"), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList());
            // A folder that is gone (the stick pulled out): the reason, in an error box.
            const QString gone = stick.filePath("tolta");
            FolderChoice::setNextAnswer(gone);
            QTest::mouseClick(child(window, "cmdCopiaSu"), Qt::LeftButton);
            window->waitForWork();
            QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Error);
            QCOMPARE(boxTexts(), QStringList{QStringLiteral("Non è stato possibile scrivere la copia in %1.\nLa "
                                                            "cartella %1 non esiste.")
                                                 .arg(QDir::toNativeSeparators(gone))});

            QString opened;
            TMisc::setOpener([&](const QString& target) { opened = target; });
            QTest::mouseClick(child(window, "cmdApriCartella"), Qt::LeftButton);
            TMisc::setOpener({});
            QCOMPARE(opened, backups);
        });
    }

    // A pipe and a link named like copies: the start-of-day copy, the window, Crea ora and the end of
    // the program all go through without waiting on them, and the list shows only the real copies.
    void oddFilesNamedLikeCopiesHangNothing() {
#ifdef Q_OS_WIN
        QSKIP("named pipes in a folder and symbolic links made by anyone are POSIX's");
#else
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(cards(2, "Neri ")));
        const QString backups = Backup::folderIn(sandbox.folder());
        QVERIFY(QDir().mkpath(backups));
        const QString fifo = QDir(backups).filePath("Archivio_Prenotazioni-2021-12-14-200000.pro.gz");
        const QString link = QDir(backups).filePath("Archivio_Prenotazioni-2021-12-13-200000.pro.gz");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0666) == 0);
        QVERIFY(::symlink(QFile::encodeName(fifo).constData(), QFile::encodeName(link).constData()) == 0);
        {
            WindowSetGuard windows;
            showStartupScreen(); // the day's copy is made
            inBackupsWindow([&](TfrmCopie* window) {
                auto* list = child<QTreeWidget>(window, "lstCopie");
                QCOMPARE(column(list, 0), QStringList{"15/12/2021"});
                QCOMPARE(column(list, 4), QStringList{"verificata"});
                QTest::mouseClick(child(window, "cmdCreaOra"), Qt::LeftButton);
                window->waitForWork();
                QCOMPARE(boxTexts(), QStringList{"Copia di sicurezza creata: 2 schede, verificata."});
                QCOMPARE(list->topLevelItemCount(), 2);
            });
        } // the program ends
        QVERIFY(QFileInfo::exists(fifo));
        QVERIFY(QFileInfo(link).isSymLink());
#endif
    }

    // Two copies of one minute (this morning's: the day's copy is made already): the question tells
    // them apart by the seconds, and it defaults to No, so Enter leaves the archive alone.
    void theRestoreQuestionDefaultsToNoAndShowsTheSeconds() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(cards(3, "Prima ")));
        Backup::make(sandbox.folder(), at("2021-12-15 07:00:10"));
        QVERIFY(sandbox.writeArchive(cards(4, "Dopo ")));
        Backup::make(sandbox.folder(), at("2021-12-15 07:00:50"));
        const QByteArray current = cards(5, "Ora ");
        QVERIFY(sandbox.writeArchive(current));
        WindowSetGuard windows;
        showStartupScreen();
        inBackupsWindow([&](TfrmCopie* window) {
            auto* list = child<QTreeWidget>(window, "lstCopie");
            QCOMPARE(list->topLevelItemCount(), 2);
            list->setCurrentItem(list->topLevelItem(1));
            const QString question = QStringLiteral(
                "L'archivio attuale (5 schede) sarà sostituito dalla copia del 15/12/2021 ore 07:00:10 (3 "
                "schede). Prima del ripristino l'archivio attuale viene salvato in una nuova copia. "
                "Procedere?");
            {
                RealMessageBoxes enter(Qt::Key_Return); // the box as the user sees it, answered with Enter
                QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
                window->waitForWork();
                QCOMPARE(enter.answered(), 1);
            }
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().defaultButton, Dialogs::No);
            QCOMPARE(boxTexts(), QStringList{question});
            QCOMPARE(sandbox.archiveBytes(), current);

            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
            window->waitForWork();
            QCOMPARE(boxTexts(),
                     (QStringList{question, "Ripristino eseguito: l'archivio contiene ora le 3 schede della "
                                            "copia del 15/12/2021 ore 07:00:10."}));
            QCOMPARE(sandbox.archiveBytes(), cards(3, "Prima "));
        });
    }

    // F1 opens the window's help, Esc leaves as Esci does.
    void f1AndEscInTheBackupsWindow() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        showStartupScreen();
        QString help;
        QPointer<QDialog> backupsWindow;
        Modal::onNext([&](QDialog* dialog) {
            backupsWindow = dialog;
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QWidget* list = child(dialog, "lstCopie");
            QCOMPARE(QApplication::focusWidget(), list);
            Modal::onNext(
                [&](QDialog* h) { help = h->windowTitle() + QString::fromLatin1(h->metaObject()->className()); });
            QTest::keyClick(list, Qt::Key_F1);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(list, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(child(frmAvvio, "imgCopie"), Qt::LeftButton);
        QVERIFY2(help.endsWith(QStringLiteral("TfrmGuida")), qPrintable(help));
        QVERIFY(!backupsWindow);
    }

    // Copies dated after today (the computer's clock set back): the startup strip says once that the
    // date seems behind, and the day's copy is made all the same.
    void aClockBehindTheCopiesIsToldOnce() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(cards(2, "Futuro ")));
        Backup::make(sandbox.folder(), at("2022-03-01 12:00:00"));
        QVERIFY(sandbox.writeArchive(cards(3, "Oggi ")));
        WindowSetGuard windows;
        showStartupScreen();
        auto* notice = child<QLabel>(frmAvvio, "lblAvvisoCopie");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Data del computer da verificare"));
        QCOMPARE(notice->toolTip(), QStringLiteral("La data del computer sembra indietro: l'ultima copia di sicurezza "
                                                   "è del 01/03/2022. Controllare la data e l'ora del computer."));
        QCOMPARE(child<ClickablePicture>(frmAvvio, "imgCopie")->toolTip(), QStringLiteral("Copie di sicurezza"));
        QCOMPARE(QDir(Backup::folderIn(sandbox.folder())).entryList({"*.pro.gz"}).size(), 2);
        QCOMPARE(boxTexts(), QStringList());
        frmAvvio->hide();
        showStartupScreen(); // said once
        QVERIFY(!notice->isVisible());
    }

    void aDamagedCopyIsMarkedAndNeverRestored() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(cards(2, "Rossi ")));
        const QString backups = Backup::folderIn(sandbox.folder());
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(Raw::writeFile(QDir(backups).filePath("Archivio_Prenotazioni-2021-12-14-200000.pro.gz"),
                               cards(2, "Rossi "))); // not compressed at all
        WindowSetGuard windows;
        showStartupScreen(); // the damaged one does not count: today's copy is made
        inBackupsWindow([&](TfrmCopie* window) {
            auto* list = child<QTreeWidget>(window, "lstCopie");
            QCOMPARE(list->topLevelItemCount(), 2);
            QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("verificata"));
            QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("⚠ DANNEGGIATA: non è un file gzip"));
            list->setCurrentItem(list->topLevelItem(1));
            QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{"La copia del 14/12/2021 ore 20:00 è danneggiata (non è un file gzip) e "
                                             "non può essere ripristinata."});
            QCOMPARE(sandbox.archiveBytes(), cards(2, "Rossi "));
        });
    }

    // The settings travel with the copies: the day's copy carries them, Ripristina puts them back,
    // and a copy whose settings are damaged is marked so and never restored.
    void theSettingsTravelWithTheCopies() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(cards(3, "Mattina ")));
        saveName(sandbox.folder(), QStringLiteral("Da Gino"));
        WindowSetGuard windows;
        showStartupScreen(); // the start-of-day copy, settings included
        const QString backups = Backup::folderIn(sandbox.folder());
        const QStringList stores = QDir(backups).entryList({"*.sqlite"});
        QCOMPARE(stores.size(), 1);
        QCOMPARE(QDir(backups).entryList({"*.pro.gz"}),
                 QStringList{QString(stores.first()).replace(".sqlite", ".pro.gz")});

        QVERIFY(sandbox.writeArchive(cards(5, "Sera ")));
        saveName(sandbox.folder(), QStringLiteral("Da Pino"));
        inBackupsWindow([&](TfrmCopie* window) {
            auto* list = child<QTreeWidget>(window, "lstCopie");
            QCOMPARE(column(list, 4), QStringList{"verificata"}); // the settings' file is no row of its own
            list->setCurrentItem(list->topLevelItem(0));
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
            window->waitForWork();
            QCOMPARE(boxTexts().size(), 2);
            QCOMPARE(sandbox.archiveBytes(), cards(3, "Mattina "));
            QCOMPARE(nameIn(sandbox.folder()), QStringLiteral("Da Gino"));
        });

        QVERIFY(Raw::writeFile(QDir(backups).filePath(stores.first()), QByteArray(4096, 'x')));
        saveName(sandbox.folder(), QStringLiteral("Da Pino"));
        inBackupsWindow([&](TfrmCopie* window) {
            auto* list = child<QTreeWidget>(window, "lstCopie");
            QCOMPARE(column(list, 4),
                     (QStringList{"verificata", "⚠ DANNEGGIATA: la copia delle impostazioni è danneggiata"}));
            list->setCurrentItem(list->topLevelItem(1));
            QTest::mouseClick(child(window, "cmdRipristina"), Qt::LeftButton);
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().contains("è danneggiata (la copia delle impostazioni è danneggiata)"),
                     qPrintable(texts.first()));
            QCOMPARE(nameIn(sandbox.folder()), QStringLiteral("Da Pino"));
            QCOMPARE(sandbox.archiveBytes(), cards(3, "Mattina "));
        });
    }

    // The program closed while the day's copy is being written: whatever stands under a final name
    // afterwards is a whole copy, and nothing half-written is left behind.
    void closingWhileCopyingLeavesNoHalfCopy() {
        ProgramSandbox sandbox;
        QByteArray many;
        for (int i = 0; i < 8000; ++i)
            many += Raw::card("20/12/2021", "3", Raw::No, "Cliente " + QByteArray::number(i * 7919));
        QVERIFY(sandbox.writeArchive(many));
        {
            WindowSetGuard windows;
            frmAvvio->show();
            QVERIFY(frmAvvio->backups()->running());
        } // the windows go, as at the program's end
        const QString backups = Backup::folderIn(sandbox.folder());
        const QStringList made = QDir(backups).entryList({"*.pro.gz"}, QDir::Files);
        qInfo("the copy was %s", made.isEmpty() ? "stopped" : "finished first");
        for (const QString& name : made)
            QCOMPARE(gunzip(QDir(backups).filePath(name)), many);
        QCOMPARE(QDir(backups).entryList({".*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A start-of-day copy that fails: the screen works as usual, says so once that day in its bottom
    // strip, and the backups window gives the reason.
    void aFailedStartOfDayCopyIsToldOnceADay() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(cards(2, "Verdi ")));
        const QString backups = Backup::folderIn(sandbox.folder());
        QVERIFY(Raw::writeFile(backups, "a file where the folder should be"));
        WindowSetGuard windows;
        showStartupScreen();
        auto* notice = child<QLabel>(frmAvvio, "lblAvvisoCopie");
        auto* icon = child<ClickablePicture>(frmAvvio, "imgCopie");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Copia di sicurezza non riuscita"));
        QVERIFY(icon->toolTip().contains(QStringLiteral("non è una cartella ma un file")));
        QCOMPARE(boxTexts(), QStringList()); // no box
        QCOMPARE(child<QWidget>(frmAvvio, "lstRecords")->isEnabled(), true);

        inBackupsWindow([&](TfrmCopie* window) {
            QVERIFY(
                child<QLabel>(window, "lblEsito")->text().contains(QStringLiteral("non è una cartella ma un file")));
            QCOMPARE(child<QTreeWidget>(window, "lstCopie")->topLevelItemCount(), 0);
        });
        QVERIFY(!notice->isVisible()); // read: gone

        // Shown again the same day: still failing, not told again.
        frmAvvio->hide();
        showStartupScreen();
        QVERIFY(!notice->isVisible());
        // The next day it is told again.
        frmAvvio->hide();
        AppEnv::setToday(QDate(2021, 12, 16));
        showStartupScreen();
        QVERIFY(notice->isVisible());
        // Put right: the copy is made, the notice and the mark go.
        QVERIFY(QFile::remove(backups));
        frmAvvio->hide();
        showStartupScreen();
        QVERIFY(!notice->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Copie di sicurezza"));
        QCOMPARE(QDir(backups).entryList({"*.pro.gz"}).size(), 1);
    }
};

QTEST_MAIN(BackupsTest)
#include "Backups.moc"
