// The editor's pictures: each one loads and draws. With MENSORIA_SNAPSHOT=<folder> set, the editor
// holding a full card and the date dialog are also saved there as PNG files (for the docs).
#include "EditorHarness.h"

#include "editor/Calendario.h"

#include <QDir>
#include <QImage>
#include <QSvgRenderer>

// The checks look at pixels grabbed from the widgets and compare them with each other or with
// simple thresholds, so there are no reference images to keep up to date.
class Artwork : public QObject {
    Q_OBJECT

    static bool drawsSomething(QWidget* w) {
        // One pixel that is not fully transparent is enough, and the search stops there. An image
        // of zero size skips both loops and counts as drawing nothing.
        const QImage image = w->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
        return false;
    }

private slots:
    void everyPictureLoadsAndDraws() {
        Editor editor;
        const QList<Picture*> pictures = editor.window()->findChildren<Picture*>();
        // Without a minimum, here 26, an empty search would let the loop below pass without
        // checking a single picture.
        QVERIFY(pictures.size() >= 16 + 2 + 8);
        for (Picture* p : pictures) {
            QVERIFY2(p->picture().startsWith(QLatin1String(":/art/editor/")), qPrintable(p->objectName()));
            QVERIFY2(QSvgRenderer(p->picture()).isValid(), qPrintable(p->objectName()));
            // Checked apart from the renderer, because a valid SVG can still leave its widget
            // blank. The object name in each message tells which picture failed.
            QVERIFY2(drawsSomething(p), qPrintable(p->objectName()));
        }
        // A picture has no text of its own, so a clickable one needs an accessible name for screen
        // readers to announce.
        for (ClickablePicture* c : editor.window()->findChildren<ClickablePicture*>())
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }

    // A command shows the mouse over it and the button held down; the keyboard's focus adds a frame.
    void commandsShowHoverPressAndFocus() {
        Editor editor;
        auto* command = editor.get<ClickablePicture>("cmdSalva");
        // The reference for every comparison below, so it has to be taken before any event reaches
        // the command.
        const QImage plain = command->grab().toImage();
        // The enter event is made by hand and sent directly, so the hover look does not depend on
        // where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), command->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(command, &enter);
        const QImage lit = command->grab().toImage();
        QVERIFY(lit != plain);
        QTest::mousePress(command, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage held = command->grab().toImage();
        QVERIFY(held != plain && held != lit);
        QTest::mouseRelease(command, Qt::LeftButton, {}, QPoint(5, 5));
        Editor::boxes();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(command, &leave);
        // Equality with the first image shows that neither the hover nor the pressed look remains,
        // and that the click left no focus frame behind.
        QCOMPARE(command->grab().toImage(), plain);
        command->setFocus(Qt::TabFocusReason);
        // Checked before the image, so that a window which never received the focus fails here and
        // not as a missing frame.
        QVERIFY(command->hasFocus());
        QVERIFY(command->grab().toImage() != plain);
    }

    // The green tick beside "Impegno assolto" follows the box: in colour only while it is ticked.
    void tickBadgeFollowsTheBox() {
        Editor editor;
        auto* badge = editor.get<Picture>("icoEffettuata");
        auto greenPixels = [&] {
            const QImage image = badge->grab().toImage();
            int green = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Green must exceed red by more than 40, which leaves out greys: at 120, 120,
                    // 120 the test is 120 > 160 and fails.
                    if (c.alpha() > 0 && c.green() > c.red() + 40)
                        ++green;
                }
            return green;
        };
        QVERIFY(!editor.check()->isChecked());
        QCOMPARE(greenPixels(), 0);
        QVERIFY(drawsSomething(badge)); // muted, not gone
        // The click lands 8 pixels from the left edge at half height, to hit the box itself.
        QTest::mouseClick(editor.check(), Qt::LeftButton, {}, QPoint(8, editor.check()->height() / 2));
        QVERIFY(editor.check()->isChecked());
        // A loose bound, since the exact count varies with the size and smoothing of the drawing.
        QVERIFY(greenPixels() > 50);
        TScheda notDone;
        notDone.set(Campo::Ottemperata, QStringLiteral("No"));
        // Showing a card that is not fulfilled changes the box without a click, and the badge must
        // follow that as well.
        editor.window()->MostraScheda(notDone, 1);
        QCOMPARE(greenPixels(), 0);
    }

    void snapshot() {
        const QString folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        // Skipped unless the variable is set, so an ordinary run writes no pictures.
        if (folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("12/06/2025", "2", Raw::No) +
                                            Raw::card("13/06/2025", "2", Raw::No) +
                                            Raw::card("14/06/2025", "2", Raw::No)));
        editor.window()->MostraScheda(TScheda(), 3);
        const std::pair<const char*, const char*> card[] = {
            {"txtData", "14/06/2025"},
            {"txtOreApp", "20"},
            {"txtMinutiApp", "30"},
            {"txtAvviso", "3"},
            {"txtTipologia", "Cena"},
            {"txtCausale", "Tavoli 4 e 5, sala interna vicino alla finestra"},
            {"txtDettagli", "Un seggiolone; torta di compleanno da servire alle 22:00"},
            {"txtContatto", "Bianchi Luca"},
            {"txtTel", "0541 123456"},
            {"txtCel", "8"},
            {"txtEmail", "luca.bianchi@example.org"},
            {"txtLuogo", "Menu degustazione di pesce con vini abbinati"},
            {"txtImporto", "280,00"},
            {"txtNote", "Cliente abituale: confermare il giorno prima"}};
        for (const auto& [name, text] : card)
            editor.setText(name, QString::fromUtf8(text));
        editor.check()->setChecked(false);
        QTest::mouseMove(editor.get<QWidget>("cmdSalva"), QPoint(20, 20));
        editor.focus("txtContatto");
        // 12 is the length of "Bianchi Luca", so the cursor stands at the end of the name.
        editor.edit("txtContatto")->setCursorPosition(12);
        // Lets the event loop run, so that pending hover, focus and paint events are handled
        // before the picture is taken.
        QTest::qWait(200);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(editor.window()->grab().save(QDir(folder).filePath(QStringLiteral("editor.png"))));

        // The dialog has the window as parent but lives on the stack. Being declared after the
        // editor, it is destroyed first and leaves the parent's children, so it is not deleted
        // twice. It is opened with show, which returns at once and lets the test go on.
        TfrmCalendario dialog(editor.window());
        dialog.show();
        QTest::qWait(200);
        QVERIFY(dialog.grab().save(QDir(folder).filePath(QStringLiteral("calendario-dialogo.png"))));
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(Artwork)
#include "Artwork.moc"
