// The program's window set on a real (offscreen) display: the startup screen is the main window,
// the first showing creates the archive, and the editor and the startup screen replace each other.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Formats.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Picture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

class WindowSetTest : public QObject {
    Q_OBJECT
private slots:
    void startsOnTheStartupScreenAndSwitchesToTheEditor() {
        ProgramSandbox sandbox;
        QVERIFY(!QFileInfo::exists(sandbox.archivePath()));
        WindowSetGuard windows;
        QCOMPARE(frmAvvio->windowTitle(), QStringLiteral(" Mensoria"));
        QCOMPARE(frmArchivio_Scadenze->windowTitle(), QStringLiteral(" Mensoria - Archivio Prenotazioni"));
        QCOMPARE(frmAvvio->size(), QSize(988, 660));
        QCOMPARE(frmAvvio->minimumSize(), frmAvvio->maximumSize()); // fixed border

        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        QVERIFY(QFileInfo::exists(sandbox.archivePath()));
        QCOMPARE(QFileInfo(sandbox.archivePath()).size(), 0);

        auto* archivio = frmAvvio->findChild<ClickablePicture*>(QStringLiteral("btnArchivio"));
        QVERIFY(archivio);
        QTest::mouseClick(archivio, Qt::LeftButton);
        QVERIFY(frmArchivio_Scadenze->isVisible());
        QVERIFY(!frmAvvio->isVisible());

        frmArchivio_Scadenze->close(); // the title bar's close box
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmArchivio_Scadenze->isVisible());
        QVERIFY(frmArchivio_Scadenze); // the editor object lives on

        QTest::mouseClick(frmAvvio->findChild<ClickablePicture*>(QStringLiteral("appApriArchivio")), Qt::LeftButton);
        QVERIFY(frmArchivio_Scadenze->isVisible());
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdEsci")),
                          Qt::LeftButton);
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmArchivio_Scadenze->isVisible());
    }

    void formatsHoldWhateverTheHostSays() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QCOMPARE(Formats::DateToStr(QDate(2022, 3, 5)), QStringLiteral("05/03/2022"));
        QCOMPARE(Formats::decimalSeparator(), QLatin1Char(','));
    }

    void closingTheStartupScreenEndsTheProgram() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        bool quit = false;
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quit = true; });
        QTimer::singleShot(0, frmAvvio, [] { frmAvvio->close(); });
        QApplication::exec(); // returns once the close has ended the event loop
        QVERIFY(quit);
    }
};

QTEST_MAIN(WindowSetTest)
#include "WindowSet.moc"
