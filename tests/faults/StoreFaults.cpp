// Faults met by the settings file beside the archive while the user works in the windows that write
// it: a full disk, a read-only file system, an immutable file, a folder in its place, garbage or a
// file cut short, and write errors from the system. Where the user acted there is a clear message in
// Italian (never the database library's own English words), the cards go on being saved to the
// archive, and nothing already saved is lost: the archive's cards stay byte for byte, and the store's
// rows are there again once the fault is gone (or kept in the damaged file set aside).
//
// Runs in a private mount namespace of its own, so its mounts vanish with it.
#include "app/Avvio.h"
#include "settings/Impostazioni.h"
#include "waitlist/ListaAttesa.h"
#include "reminders/Promemoria.h"
#include "waitlist/SenzaPrenotazione.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/DatabaseSysCalls.h"
#include "support/RawRecord.h"
#include "support/RootOnly.h"
#include "support/TestSupport.h"
#include "support/UnwritableFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDate kToday(2026, 12, 16);

enum class Fault {
    FullDisk,
    ReadOnlyMount,
    Immutable,
    FolderInItsPlace,
    PipeInItsPlace,
    FolderForTheJournal,
    Garbage,
    CutShort,
    WriteErrors
};

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
    QApplication::processEvents();
}

QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

// The words the database library uses for its failures: none of them may reach the user.
bool speaksItalian(const QString& text) {
    static const QRegularExpression english(QStringLiteral("\\b(disk|database|unable|attempt|error|readonly|file "
                                                           "is not|I/O|malformed|locked)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !english.match(text).hasMatch();
}

// Every write the database library makes fails with an I/O error while armed.
void writesFail(bool fail) {
    DatabaseSysCalls::writeError = fail ? EIO : 0;
}

} // namespace

class StoreFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramSandbox> m_sandbox;
    QString m_folder;

    QString storePath() const { return Store::pathIn(m_folder); }

    void remount(const char* options, unsigned long flags = MS_REMOUNT) {
        QVERIFY(::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, flags, options) == 0);
    }

    // Fills the file system until not one more byte fits.
    static void fill(const QString& folder) {
        QFile filler(QDir(folder).filePath(QStringLiteral("riempitivo")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        while (filler.write("x", 1) == 1 && filler.flush()) {
        }
    }

private slots:
    void initTestCase() { DatabaseSysCalls::arm(); }
    void init() {
        m_sandbox = std::make_unique<ProgramSandbox>(kToday);
        m_folder = m_sandbox->folder() + QStringLiteral("/prog");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=1m") == 0);
        AppEnv::setProgramFolder(m_folder);
        Dialogs::clearShown();
        Store::forgetTellings();
    }
    void cleanup() {
        writesFail(false);
        AppEnv::setProgramFolder({});
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        m_sandbox.reset();
        TfrmSenzaPrenotazione::setClock({});
    }

    // A reminder marked, or a confirmation, that the store cannot take is told about the reminder or
    // the confirmation, in Italian: never as settings that were not saved.
    void reminderMarksTheStoreCannotTake() {
        QVERIFY(Raw::writeFile(Archivio::pathIn(m_folder), Raw::card("17/12/2026", "1", Raw::No)));
        Settings::All settings = Settings::defaults();
        settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
        QCOMPARE(SettingsStore::saveAllTo(m_folder, settings), QString());
        const QByteArray storeBefore = Raw::readFile(storePath());
        TfrmPromemoria::setNow(QDateTime(kToday, QTime(12, 5)));
        WindowSetGuard windows;
        {
            TfrmPromemoria w(nullptr, kToday.addDays(1));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            writesFail(true);
            click(&w, "cmdInviato");
            click(&w, "cmdConfermata");
            writesFail(false);
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 2);
            QVERIFY2(
                texts[0].startsWith(QStringLiteral("Il promemoria per Rossi Mario non è stato registrato. Motivo: ")),
                qPrintable(texts[0]));
            QVERIFY2(texts[1].startsWith(QStringLiteral("La conferma di Rossi Mario non è stata registrata. Motivo: ")),
                     qPrintable(texts[1]));
            for (const QString& text : texts) {
                QVERIFY2(speaksItalian(text), qPrintable(text));
                QVERIFY2(!text.contains(QStringLiteral("impostazioni")), qPrintable(text));
            }
            w.close();
        }
        TfrmPromemoria::setNow({});
        QCOMPARE(Raw::readFile(storePath()), storeBefore);
    }

    // The editor's outcome when the disk refuses the store's writes: the owner hears it, and the
    // control says why until the card is shown again.
    void editorOutcomeTheDiskRefuses() {
        QVERIFY(Raw::writeFile(Archivio::pathIn(m_folder), Raw::card("17/12/2026", "2", Raw::No)));
        QCOMPARE(SettingsStore::saveAllTo(m_folder, Settings::defaults()), QString());
        WindowSetGuard windows;
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(m_folder, 1), 1);
        auto* combo = child<QComboBox>(frmArchivio_Scadenze, "cboEsito");
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->toolTip(), QString());
        writesFail(true);
        combo->setCurrentIndex(1); // Confermata, as the list chooses it
        emit combo->activated(1);
        QApplication::processEvents();
        writesFail(false);
        const QStringList told = boxTexts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("L'esito non è stato registrato.")) && speaksItalian(told[0]),
                 qPrintable(told[0]));
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY2(combo->toolTip().startsWith(QStringLiteral("L'esito non si può registrare: ")),
                 qPrintable(combo->toolTip()));
        frmArchivio_Scadenze->hide();
    }

    void windowsThatWriteTheStore_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("setAside"); // a damaged file goes aside and a new store takes the writes
        QTest::newRow("full disk") << Fault::FullDisk << false;
        QTest::newRow("read-only file system") << Fault::ReadOnlyMount << false;
        QTest::newRow("immutable store") << Fault::Immutable << false;
        QTest::newRow("a folder in the store's place") << Fault::FolderInItsPlace << false;
        QTest::newRow("a pipe in the store's place") << Fault::PipeInItsPlace << false;
        QTest::newRow("a folder with the journal's name") << Fault::FolderForTheJournal << false;
        QTest::newRow("garbage bytes") << Fault::Garbage << true;
        QTest::newRow("cut short") << Fault::CutShort << true;
        QTest::newRow("write errors") << Fault::WriteErrors << false;
    }

    void windowsThatWriteTheStore() {
        QFETCH(Fault, fault);
        QFETCH(bool, setAside);
        // Before the fault: one card, settings and one entry on the waiting list.
        TScheda card;
        card.set(Campo::Data, QStringLiteral("16/12/2026"));
        card.set(Campo::Contatto, QStringLiteral("Rossi Mario"));
        card.set(Campo::Cel, QStringLiteral("2"));
        Archivio::append(m_folder, card);
        Settings::All settings = Settings::defaults();
        settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
        for (int i = 1; i <= 40; ++i) // a store of several pages; open today, for the walk-in
            settings.closures.push_back({kToday.addDays(7 * i), kToday.addDays(7 * i), QStringLiteral("Riposo")});
        QCOMPARE(SettingsStore::saveAllTo(m_folder, settings), QString());
        {
            WaitingList::Entry e;
            e.date = kToday.addDays(3);
            e.from = 20 * 60;
            e.to = 21 * 60;
            e.persons = 2;
            e.name = QStringLiteral("Neri Lia");
            e.taken = QDateTime(kToday, QTime(11, 0));
            Store store(m_folder, Store::Need::Write);
            WaitingList::add(store.db(), e);
        }
        const QByteArray archiveBefore = Raw::readFile(Archivio::pathIn(m_folder));
        const QByteArray storeBefore = Raw::readFile(storePath());

        std::unique_ptr<UnwritableFile> immutable;
        switch (fault) {
        case Fault::FullDisk:
            fill(m_folder);
            break;
        case Fault::ReadOnlyMount:
            remount(nullptr, MS_REMOUNT | MS_RDONLY);
            break;
        case Fault::Immutable:
            immutable = std::make_unique<UnwritableFile>(storePath());
            QVERIFY(immutable->ok());
            break;
        case Fault::FolderInItsPlace:
            QVERIFY(QFile::rename(storePath(), m_folder + QStringLiteral("/salvato.sqlite")));
            QVERIFY(QDir().mkdir(storePath()));
            break;
        case Fault::PipeInItsPlace:
            QVERIFY(QFile::rename(storePath(), m_folder + QStringLiteral("/salvato.sqlite")));
            QCOMPARE(::mkfifo(QFile::encodeName(storePath()).constData(), 0644), 0);
            break;
        case Fault::FolderForTheJournal:
            QVERIFY(QDir().mkdir(storePath() + QStringLiteral("-journal")));
            break;
        case Fault::Garbage:
            QVERIFY(Raw::writeFile(storePath(), QByteArray("\x01\xff rovinato ", 12).repeated(700)));
            break;
        case Fault::CutShort:
            QVERIFY(::truncate(QFile::encodeName(storePath()).constData(), storeBefore.size() / 2) == 0);
            break;
        case Fault::WriteErrors:
            writesFail(true);
            break;
        }
        const QByteArray damaged = setAside ? Raw::readFile(storePath()) : QByteArray();
        const bool archiveWritable = fault != Fault::FullDisk && fault != Fault::ReadOnlyMount;

        WindowSetGuard windows;
        frmAvvio->show(); // the startup screen shows, whatever the store's state
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        QStringList texts = boxTexts();

        // Impostazioni: the restaurant's name saved.
        bool ran = false;
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmImpostazioni*>(dialog);
            QVERIFY(w);
            ran = true;
            child<QLineEdit>(w, "txtNome")->setText(QStringLiteral("Osteria Nuova"));
            click(w, "cmdSalva");
            texts << boxTexts();
            click(w, "cmdEsci");
        });
        click(frmAvvio, "imgImpostazioni");
        QVERIFY(ran);
        texts << boxTexts();
        const QStringList settingsTexts = texts;

        // The waiting list: a new entry.
        {
            TfrmListaAttesa list(frmAvvio);
            list.show();
            child<QDateEdit>(&list, "txtData")->setDate(kToday.addDays(2));
            child<QTimeEdit>(&list, "txtDalle")->setTime(QTime(20, 0));
            child<QTimeEdit>(&list, "txtAlle")->setTime(QTime(21, 0));
            child<QSpinBox>(&list, "txtPersone")->setValue(3);
            child<QLineEdit>(&list, "txtCliente")->setText(QStringLiteral("Verdi Anna"));
            click(&list, "cmdAggiungi");
            list.close();
        }
        const QStringList listTexts = boxTexts();

        // A walk-in: the card to the archive, then its outcome.
        TfrmSenzaPrenotazione::setClock([] { return QDateTime(kToday, QTime(20, 15)); });
        int walkIn = 0;
        {
            TfrmSenzaPrenotazione w(frmAvvio);
            w.show();
            child<QComboBox>(&w, "txtTavolo")->setEditText(QStringLiteral("3"));
            child<QLineEdit>(&w, "txtCliente")->setText(QStringLiteral("Ferrari Paolo"));
            click(&w, "cmdSalva");
            walkIn = w.saved();
        }
        const QStringList walkInTexts = boxTexts();

        for (const QString& text : settingsTexts + listTexts + walkInTexts)
            QVERIFY2(speaksItalian(text), qPrintable(text));
        if (setAside) {
            // Told once that the file was set aside; after that the store takes every write.
            QVERIFY2(!settingsTexts.isEmpty() && settingsTexts.first().contains(QStringLiteral("conservato come")),
                     qPrintable(settingsTexts.join(QLatin1Char('|'))));
            QCOMPARE(listTexts, QStringList());
            QCOMPARE(walkIn, 2);
            const QStringList aside = QDir(m_folder).entryList({QStringLiteral("*danneggiato*.sqlite")});
            QCOMPARE(aside.size(), 1);
            QCOMPARE(Raw::readFile(QDir(m_folder).filePath(aside[0])), damaged);
            QCOMPARE(SettingsStore::loadFrom(m_folder).settings.restaurant.name, QStringLiteral("Osteria Nuova"));
        } else {
            // Each window said, in its own words, that nothing was written to the store.
            QVERIFY2(settingsTexts.size() >= 1 &&
                         settingsTexts.last().contains(QStringLiteral("le prenotazioni non sono toccate")),
                     qPrintable(settingsTexts.join(QLatin1Char('|'))));
            QCOMPARE(listTexts.size(), 1);
            QVERIFY2(listTexts[0].startsWith(QStringLiteral("Attenzione: la lista d'attesa non si può salvare")),
                     qPrintable(listTexts[0]));
            // The card is saved all the same (on a full disk when the archive's last block still has
            // room for it), and the outcome's failure is told; or the archive's own error is.
            QVERIFY(walkIn == 2 || !archiveWritable);
            if (walkIn == 2)
                QVERIFY2(walkInTexts.size() == 2 &&
                             walkInTexts[1].startsWith(QStringLiteral("La scheda n. 2 è in archivio, ma l'esito")),
                         qPrintable(walkInTexts.join(QLatin1Char('|'))));
            else
                QCOMPARE(walkInTexts, QStringList{Dialogs::archiveErrorText()});
        }
        frmAvvio->hide();

        // The fault gone: nothing saved before it is lost.
        writesFail(false);
        immutable.reset();
        switch (fault) {
        case Fault::FullDisk:
            QVERIFY(QFile::remove(QDir(m_folder).filePath(QStringLiteral("riempitivo"))));
            break;
        case Fault::ReadOnlyMount:
            remount(nullptr, MS_REMOUNT);
            break;
        case Fault::FolderInItsPlace:
            QVERIFY(QDir().rmdir(storePath()));
            QVERIFY(QFile::rename(m_folder + QStringLiteral("/salvato.sqlite"), storePath()));
            break;
        case Fault::PipeInItsPlace:
            QVERIFY(QFile::remove(storePath()));
            QVERIFY(QFile::rename(m_folder + QStringLiteral("/salvato.sqlite"), storePath()));
            break;
        case Fault::FolderForTheJournal:
            QVERIFY(QDir().rmdir(storePath() + QStringLiteral("-journal")));
            break;
        default:
            break;
        }
        QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)).left(archiveBefore.size()), archiveBefore);
        if (!setAside) {
            QCOMPARE(Raw::readFile(storePath()), storeBefore);
            const SettingsStore::Loaded loaded = SettingsStore::loadFrom(m_folder);
            QCOMPARE(loaded.problem, QString());
            QCOMPARE(loaded.settings, settings);
            // Said as what it is.
            const QString said = fault == Fault::FolderInItsPlace ? QStringLiteral("al suo posto c'è una cartella")
                                 : fault == Fault::PipeInItsPlace ? QStringLiteral("al suo posto c'è un file speciale")
                                 : fault == Fault::FolderForTheJournal
                                     ? QStringLiteral("accanto c'è una cartella di nome "
                                                      "Archivio_Prenotazioni.sqlite-journal")
                                     : QString();
            if (!said.isEmpty())
                QVERIFY2(settingsTexts.first().contains(said), qPrintable(settingsTexts.first()));
        }
    }
};

int main(int argc, char** argv) {
    if (const int code = RootOnly::exitCodeUnlessRoot("the store fault tests (private mounts)"))
        return code;
    // A private mount namespace before any thread exists; the mounts made here stay here.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::fprintf(stderr, "these tests need a private mount namespace\n");
        return 1;
    }
    QApplication app(argc, argv);
    StoreFaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "StoreFaults.moc"
