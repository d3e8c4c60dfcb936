// The program's window set on a real (offscreen) display: the startup screen is the main window,
// the first showing creates the archive, and the editor and the startup screen replace each other.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "editor/Calendario.h"
#include "platform/AppEnv.h"
#include "platform/Picture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>

class WindowSetTest : public QObject {
    Q_OBJECT
private slots:
    void startsOnTheStartupScreenAndSwitchesToTheEditor() {
        ProgramSandbox sandbox;
        // Taken before any window exists, so that the file found after show() must have been
        // created in between.
        QVERIFY(!QFileInfo::exists(sandbox.archivePath()));
        WindowSetGuard windows;
        QCOMPARE(frmAvvio->windowTitle(), QStringLiteral(" Mensoria"));
        QCOMPARE(frmArchivio_Scadenze->windowTitle(), QStringLiteral(" Mensoria - Archivio Prenotazioni"));
        QCOMPARE(frmAvvio->size(), QSize(988, 660));
        QCOMPARE(frmAvvio->minimumSize(), frmAvvio->maximumSize()); // fixed border

        frmAvvio->show();
        // show() can return before the window is on the display, so this waits for it, up to a
        // time limit, before the clicks start.
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        QVERIFY(QFileInfo::exists(sandbox.archivePath()));
        // Creating the archive writes no header or first record: the file starts with zero bytes.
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

        // The same round trip again through the other pair of controls: a second way into the
        // editor, and its own exit button instead of the close box.
        QTest::mouseClick(frmAvvio->findChild<ClickablePicture*>(QStringLiteral("appApriArchivio")), Qt::LeftButton);
        QVERIFY(frmArchivio_Scadenze->isVisible());
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdEsci")),
                          Qt::LeftButton);
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(!frmArchivio_Scadenze->isVisible());
    }

    // The two month calendars, the startup screen's and the date dialog's, have one look, and speak
    // Italian from Monday whatever language the machine is set to.
    void calendarsShareOneItalianLook() {
        const QLocale host;
        // The default locale belongs to the whole process. The guard puts it back even when a
        // failed check returns early, so later tests don't run in English.
        auto restore = qScopeGuard([&] { QLocale::setDefault(host); });
        // Set before the windows are built. A calendar that merely followed the default would then
        // speak English and start its week on Sunday, and fail the checks below.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // Declared after the window guard, so it is destroyed first. A dialog on the stack must go
        // before its parent, which would otherwise try to delete it.
        TfrmCalendario dialog(frmArchivio_Scadenze);
        auto* startup = frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
        // Both calendars carry the same object name, so each is looked up inside its own window.
        auto* picker = dialog.findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
        for (QCalendarWidget* cal : {startup, picker}) {
            QCOMPARE(cal->locale().language(), QLocale::Italian);
            QCOMPARE(cal->firstDayOfWeek(), Qt::Monday);
            QCOMPARE(cal->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        }
        QCOMPARE(picker->styleSheet(), startup->styleSheet());
        // Monday stands in for the working days beside the two weekend days.
        for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday, Qt::Monday})
            QCOMPARE(picker->weekdayTextFormat(day).foreground(), startup->weekdayTextFormat(day).foreground());
        QCOMPARE(picker->weekdayTextFormat(Qt::Saturday).foreground(),
                 picker->weekdayTextFormat(Qt::Sunday).foreground());
        QCOMPARE(picker->headerTextFormat().foreground(), startup->headerTextFormat().foreground());
        // These are the names QCalendarWidget gives its own month buttons.
        for (const char* arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto* a = startup->findChild<QToolButton*>(QLatin1String(arrow));
            auto* b = picker->findChild<QToolButton*>(QLatin1String(arrow));
            QCOMPARE(b->text(), a->text());
        }
    }

    void closingTheStartupScreenEndsTheProgram() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        frmAvvio->show();
        bool quit = false;
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quit = true; });
        // The close is queued so that it happens inside exec(). Called directly, it would come
        // before the event loop had started, and there would be nothing for it to end.
        QTimer::singleShot(0, frmAvvio, [] { frmAvvio->close(); });
        QApplication::exec(); // returns once the close has ended the event loop
        QVERIFY(quit);
    }
};

QTEST_MAIN(WindowSetTest)
#include "WindowSet.moc"
