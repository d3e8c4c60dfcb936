// Real file-system faults met by the real windows: a read-only file system, an immutable archive,
// a program folder that cannot be written, and an archive deleted, replaced by a folder or cut
// short while the program runs. Each window reacts as it should (a box where one is due, silence
// elsewhere), the file keeps its bytes, and the program works again once the fault is gone.
//
// Runs in a private mount namespace of its own (made before the toolkit starts any thread), so its
// mounts vanish with it.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "export/ExpScadenzario.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/SummaryList.h"
#include "support/RootOnly.h"
#include "support/TestSupport.h"
#include "support/UnwritableFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const QDate kToday(2021, 12, 15);

QByteArray threeCards() {
    return Raw::card("15/12/2021", "0", Raw::No, "Primo") + Raw::card("20/12/2021", "9", Raw::No, "Secondo") +
           Raw::card("10/12/2021", "0", Raw::Si, "Terzo");
}

int startupLines() {
    return frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"))->count();
}

void click(QWidget* window, const char* picture) {
    auto* p = window->findChild<ClickablePicture*>(QString::fromLatin1(picture));
    QVERIFY2(p, picture);
    QTest::mouseClick(p, Qt::LeftButton);
    QApplication::processEvents();
}

QString editorField(const char* name) {
    if (auto* e = frmArchivio_Scadenze->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return e->text();
    return frmArchivio_Scadenze->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// The rows of the whole-archive export window, opened from the editor.
int exportRows() {
    int rows = -1;
    Modal::onNext([&](QDialog* d) {
        rows = d->findChild<QAbstractItemView*>(QStringLiteral("grdRecords"))->model()->rowCount();
        click(d, "cmdEsci");
    });
    click(frmArchivio_Scadenze, "cmdEsporta");
    return rows;
}

// The lines of a status summary opened from the editor (cmdDaAssolvere, cmdScaduti, cmdAssolti).
int summaryLines(const char* command) {
    int lines = -1;
    Modal::onNext([&](QDialog* d) { lines = d->findChild<SummaryList*>(QStringLiteral("lstRecords"))->count(); });
    click(frmArchivio_Scadenze, command);
    return lines;
}

// The search window opened from the editor, searching with every criterion empty.
void searchAll() {
    Modal::onNext(
        [&](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCerca")), Qt::LeftButton); });
    click(frmArchivio_Scadenze, "cmdTrova");
}

QStringList boxTexts() {
    QStringList out;
    for (const Dialogs::Shown& s : Dialogs::shown())
        out << s.text;
    Dialogs::clearShown();
    return out;
}

} // namespace

class GuiFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramSandbox> m_sandbox;
    QString m_folder;

    // A tmpfs of our own as the program folder, holding bytes.
    void mountFolder(const QByteArray& bytes, const char* options = "size=4m") {
        m_folder = m_sandbox->folder() + QStringLiteral("/prog");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options) == 0);
        if (!bytes.isNull())
            QVERIFY(Raw::writeFile(Archivio::pathIn(m_folder), bytes));
        AppEnv::setProgramFolder(m_folder);
    }
    void remount(bool readOnly) {
        QVERIFY(::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr,
                        MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0);
    }

    // The startup list, the editor's first card, a save and the export grid, all while the archive
    // cannot be opened for writing.
    void checkEverythingRefused(const QByteArray& bytes) {
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(startupLines(), 0);
        QCOMPARE(boxTexts(), QStringList());

        frmAvvio->appApriArchivioClick();
        click(frmArchivio_Scadenze, "cmdPrimo");
        QCOMPARE(boxTexts(), QStringList{Dialogs::archiveErrorText()});
        QCOMPARE(editorField("lblPosizione"), QString());
        QCOMPARE(exportRows(), 0);
        for (const char* summary : {"cmdDaAssolvere", "cmdScaduti", "cmdAssolti"})
            QCOMPARE(summaryLines(summary), 0);
        QCOMPARE(boxTexts(), QStringList());
        searchAll();
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Plain);
        QCOMPARE(boxTexts(), QStringList{Dialogs::archiveErrorText()});
        QCOMPARE(Raw::readFile(Archivio::pathIn(AppEnv::programFolder())), bytes);
        frmArchivio_Scadenze->close();
    }

    // Once the fault is gone the same windows work again.
    void checkEverythingWorks(int cards, int imminent) {
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(startupLines(), imminent);
        frmAvvio->appApriArchivioClick();
        click(frmArchivio_Scadenze, "cmdUltimo");
        QCOMPARE(editorField("lblPosizione"), cards ? QString::number(cards) : QString());
        QCOMPARE(boxTexts(),
                 cards ? QStringList() : QStringList{QStringLiteral("L'archivio non contiene nessuna scheda.")});
        QCOMPARE(exportRows(), cards);
        QCOMPARE(summaryLines("cmdDaAssolvere"), cards ? 2 : 0);
        searchAll();
        QCOMPARE(boxTexts(), QStringList());
        frmArchivio_Scadenze->close();
    }

private slots:
    void init() {
        m_sandbox = std::make_unique<ProgramSandbox>(kToday);
        QDir().mkpath(m_sandbox->folder());
    }
    void cleanup() {
        if (!m_folder.isEmpty())
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        m_folder.clear();
        m_sandbox.reset();
    }

    void readOnlyFileSystem() {
        const QByteArray bytes = threeCards();
        mountFolder(bytes);
        remount(true);
        checkEverythingRefused(bytes);
        remount(false);
        checkEverythingWorks(3, 2);
    }

    void immutableArchive() {
        // On the disk itself: tmpfs has no immutable flag.
        const QByteArray bytes = threeCards();
        QVERIFY(m_sandbox->writeArchive(bytes));
        {
            UnwritableFile locked(m_sandbox->archivePath());
            QVERIFY(locked.ok());
            checkEverythingRefused(bytes);
        }
        checkEverythingWorks(3, 2);
    }

    void folderNotWritableAndNoArchive() {
        mountFolder(QByteArray());
        remount(true);
        {
            WindowSetGuard windows;
            frmAvvio->show();
            QCOMPARE(startupLines(), 0);
            QCOMPARE(boxTexts(), QStringList());
            QVERIFY(QDir(m_folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        }
        remount(false);
        checkEverythingWorks(0, 0);
        QVERIFY(QFileInfo::exists(Archivio::pathIn(m_folder)));
    }

    void fullDiskWhileSaving() {
        // Room for the three cards and a little more, but not for a fourth record.
        QByteArray bytes = threeCards();
        mountFolder(bytes, "size=8k");
        QByteArray filler(4096 - bytes.size() % 4096, 'f');
        QFile pad(m_folder + QStringLiteral("/pad"));
        QVERIFY(pad.open(QIODevice::WriteOnly));
        while (pad.write(filler) == filler.size() && pad.flush()) {
        }
        pad.close();
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(startupLines(), 2); // reading needs no room
        frmAvvio->appApriArchivioClick();
        click(frmArchivio_Scadenze, "cmdNuovo");
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtData"))->setText(QStringLiteral("24/12/2021"));
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtAvviso"))->setText(QStringLiteral("1"));
        frmArchivio_Scadenze->findChild<QComboBox*>(QStringLiteral("txtTipologia"))
            ->setEditText(QStringLiteral("Cena"));
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtContatto"))->setText(QStringLiteral("Quarto"));
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtCel"))->setText(QStringLiteral("2"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(boxTexts(), QStringList{Dialogs::archiveErrorText()});
        QCOMPARE(editorField("lblPosizione"), QString()); // still a new card
        const QByteArray after = Raw::readFile(Archivio::pathIn(m_folder));
        QCOMPARE(after.left(bytes.size()), bytes);
        QVERIFY(after.size() < bytes.size() + Raw::RecordSize); // at most a fragment

        // A rewrite in place needs no room: card 2 loaded, changed and saved. The unsaved new card
        // is dropped when asked.
        Dialogs::queueAnswer(Dialogs::No);
        click(frmArchivio_Scadenze, "cmdPrimo");
        click(frmArchivio_Scadenze, "cmdAvanti");
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtTel"))->setText(QStringLiteral("06 999"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(editorField("lblPosizione"), QStringLiteral("2"));
        QVERIFY(!boxTexts().contains(Dialogs::archiveErrorText()));
        const QByteArray rewritten = Raw::readFile(Archivio::pathIn(m_folder));
        QCOMPARE(rewritten.left(Raw::RecordSize), bytes.left(Raw::RecordSize));
        QCOMPARE(rewritten.mid(2 * Raw::RecordSize, Raw::RecordSize), bytes.mid(2 * Raw::RecordSize, Raw::RecordSize));

        // Room again: the new card goes in as the fourth.
        QVERIFY(QFile::remove(m_folder + QStringLiteral("/pad")));
        click(frmArchivio_Scadenze, "cmdNuovo");
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtData"))->setText(QStringLiteral("24/12/2021"));
        frmArchivio_Scadenze->findChild<QComboBox*>(QStringLiteral("txtTipologia"))
            ->setEditText(QStringLiteral("Cena"));
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtContatto"))->setText(QStringLiteral("Quarto"));
        frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtCel"))->setText(QStringLiteral("2"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(editorField("lblPosizione"), QStringLiteral("4"));
        QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)).size(), 4 * Raw::RecordSize);
        frmArchivio_Scadenze->close();
    }

    void archiveChangedWhileRunning() {
        const QByteArray bytes = threeCards();
        mountFolder(bytes);
        WindowSetGuard windows;
        frmAvvio->show();
        QCOMPARE(startupLines(), 2);
        frmAvvio->appApriArchivioClick();
        click(frmArchivio_Scadenze, "cmdUltimo");
        QCOMPARE(editorField("lblPosizione"), QStringLiteral("3"));

        // Replaced by a folder: every command says it cannot reach the archive; nothing is created.
        QVERIFY(QFile::remove(Archivio::pathIn(m_folder)));
        QVERIFY(QDir().mkdir(Archivio::pathIn(m_folder)));
        click(frmArchivio_Scadenze, "cmdPrimo");
        QCOMPARE(boxTexts(), QStringList{Dialogs::archiveErrorText()});
        QCOMPARE(editorField("lblPosizione"), QStringLiteral("3"));
        frmArchivio_Scadenze->close();
        QCOMPARE(startupLines(), 2); // the archive cannot be opened: the list keeps what it showed
        QCOMPARE(boxTexts(), QStringList());

        // Cut to one card and a fragment: a save of card 3 would land past the end, so it is refused
        // and no record is invented; the fragment is never listed.
        QVERIFY(QDir().rmdir(Archivio::pathIn(m_folder)));
        QVERIFY(Raw::writeFile(Archivio::pathIn(m_folder), bytes.left(Raw::RecordSize + 100)));
        frmAvvio->appApriArchivioClick();
        click(frmArchivio_Scadenze, "cmdUltimo");
        QCOMPARE(editorField("lblPosizione"), QStringLiteral("1"));
        frmArchivio_Scadenze->findChild<QLabel*>(QStringLiteral("lblPosizione"))->setText(QStringLiteral("3"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(boxTexts(), QStringList{Dialogs::archiveErrorText()});
        QCOMPARE(Raw::readFile(Archivio::pathIn(m_folder)), bytes.left(Raw::RecordSize + 100));

        // Deleted: the next command starts an empty archive.
        QVERIFY(QFile::remove(Archivio::pathIn(m_folder)));
        click(frmArchivio_Scadenze, "cmdPrimo");
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("L'archivio non contiene nessuna scheda.")});
        QCOMPARE(QFileInfo(Archivio::pathIn(m_folder)).size(), 0);
        frmArchivio_Scadenze->close();
    }
};

int main(int argc, char** argv) {
    if (const int code = RootOnly::exitCodeUnlessRoot("the window fault tests (private mounts)"))
        return code;
    // A private mount namespace before any thread exists; the mounts made here stay here.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::fprintf(stderr, "these tests need a private mount namespace\n");
        return 1;
    }
    QApplication app(argc, argv);
    GuiFaults test;
    return QTest::qExec(&test, argc, argv);
}
#include "GuiFaults.moc"
