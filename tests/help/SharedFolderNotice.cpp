// A data folder whose file system refuses locks (this program's flock answers ENOLCK, as some shares
// do): the startup strip and the information window say once that two computers must not write
// there at the same time, and the program still saves. An ordinary folder: both exactly as before.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/SharedFolder.h"
#include "help/Info.h"
#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/file.h>

namespace {
std::atomic<bool> g_refuseLocks{false};
} // namespace

// Stands in for the C library's flock in this test program; passes calls through until armed.
extern "C" int flock(int fd, int operation) {
    static const auto realFlock = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    if (g_refuseLocks) {
        errno = ENOLCK;
        return -1;
    }
    return realFlock(fd, operation);
}

namespace {

const QString kNotice = QStringLiteral(
    "La cartella dell'archivio (%1) non permette di bloccare i file mentre si scrive: due computer non devono "
    "scrivere nell'archivio nello stesso momento, perché le modifiche dell'uno potrebbero cancellare quelle "
    "dell'altro. Salvate da un computer alla volta, oppure spostate l'archivio in una cartella condivisa che "
    "gestisce i blocchi.");

QLabel* label(QWidget* window, const char* name) {
    auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
    if (!l)
        qFatal("no %s", name);
    return l;
}

} // namespace

class SharedFolderNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void toldWhereLocksAreRefused_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("locks refused") << true;
        QTest::newRow("ordinary folder") << false;
    }
    void toldWhereLocksAreRefused() {
        QFETCH(bool, refused);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        TfrmInfo before(frmAvvio); // the window as it is without a word to say
        const QString plain = label(&before, "lblDescrizione")->text();
        const int plainHeight = before.height();

        g_refuseLocks = refused;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        QLabel* strip = label(frmAvvio, "lblAvvisoCartella");
        QCOMPARE(strip->isVisible(), refused);
        QCOMPARE(Archivio::append(sandbox.folder(), TScheda()), 1); // saving goes on
        TfrmInfo info(frmAvvio);
        QLabel* text = label(&info, "lblDescrizione");
        if (refused) {
            QCOMPARE(strip->text(), QStringLiteral("Un computer alla volta"));
            const QString notice = strip->toolTip();
            QCOMPARE(notice, kNotice.arg(SharedFolder::check(sandbox.folder()).fileSystem));
            QCOMPARE(strip->accessibleDescription(), notice);
            QCOMPARE(text->text(), plain + QStringLiteral("\n\n") + notice);
            // The longer text is all there: the box and the window grew for it.
            const QRect wrapped =
                QFontMetrics(text->font())
                    .boundingRect(QRect(0, 0, text->width() - 28, 100000), Qt::TextWordWrap, text->text());
            QVERIFY2(text->height() >= wrapped.height() + 24, // inside the box's padding
                     qPrintable(QStringLiteral("%1 < %2").arg(text->height()).arg(wrapped.height() + 24)));
            QVERIFY(info.height() > plainHeight);
            const QWidget* folderLink = info.findChild<QWidget*>(QStringLiteral("lnkCartella"));
            QVERIFY(!text->geometry().intersects(folderLink->geometry()));
        } else {
            QVERIFY(strip->toolTip().isEmpty());
            QCOMPARE(text->text(), plain);
            QCOMPARE(info.height(), plainHeight);
        }
        g_refuseLocks = false;
        frmAvvio->hide();
    }
};

QTEST_MAIN(SharedFolderNoticeTest)
#include "SharedFolderNotice.moc"
