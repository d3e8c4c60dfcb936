// The report engine on a page without bands (the shape of a one-sheet card): objects placed from
// the margins, literal text unless expressions are asked for, one-line text cut at the box's edge,
// find-by-name, and the preview window with the commands its caller allows.
#include "platform/AppEnv.h"
#include "platform/Modal.h"
#include "platform/report/Preview.h"
#include "platform/report/Template.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolBar>

using namespace Report;

namespace {
// Each call builds a new, unprepared template, so a test may turn the page or rewrite a memo
// without touching another test's report. Positions are in millimetres from the 10 mm margins, not
// from the paper's edge. The widest shapes end at 1 + 188 = 189 mm, which still fits the 190 mm a
// portrait A4 sheet leaves between its margins, so turning the page keeps them inside.
std::unique_ptr<Template> cardLike() {
    auto report = std::make_unique<Template>(QStringLiteral("Scheda"));
    Page& page = report->addPage(QStringLiteral("Page1"), QPageSize::A4, QPageLayout::Landscape, 10);
    TextStyle text;
    text.family = QStringLiteral("Arial");
    text.hint = QFont::SansSerif;
    text.size = pt(7);
    page.addShape(QStringLiteral("Shape1"), QRectF(mm(1), mm(1), mm(188), mm(5.8)), QColor(0xFFB0C4DEu));
    // The fill is a 32-bit ARGB value with full alpha; the first test looks for the same colour in
    // the prepared item.
    page.addShape(QStringLiteral("Row1"), QRectF(mm(1), mm(7), mm(188), mm(4.6)), QColor(), Qt::black, 1);
    // Both ends share x = 42 mm, so the line is vertical and its prepared rectangle must be
    // exactly 64.6 mm high.
    page.addLine(QStringLiteral("Line2"), QPointF(mm(42), mm(7)), QPointF(mm(42), mm(7 + 64.6)));
    page.addMemo(QStringLiteral("txtNote"), QRectF(mm(44), mm(7.5), mm(40), mm(3.5)), text);
    page.addMemo(QStringLiteral("txtCalce"), QRectF(mm(2), mm(77), mm(185.8), mm(4.2)), text);
    return report;
}

// Whether any pixel of the area is darker than light grey.
bool inked(const QImage& image, QRect area) {
    // Clipping keeps pixel() within the image, where its coordinates have to be. An area wholly
    // off the page becomes empty and gives false, so a caller checking for blank paper must pick
    // an area that lies on the page.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}
} // namespace

// Each test declares its ProgramSandbox first, so it is destroyed last, after the report and any
// window. prepare() must run before prepared() is read, and after the last change to the template
// that the test wants to see.
class ReportTest : public QObject {
    Q_OBJECT
private slots:
    void findByNameAndPageObjectsFromTheMargins() {
        ProgramSandbox sandbox;
        auto report = cardLike();
        QVERIFY(report->findMemo(QStringLiteral("txtNote")));
        // findMemo() gives null for an object of another kind even when the name exists, while
        // find() accepts an object of any kind.
        QVERIFY(!report->findMemo(QStringLiteral("Shape1"))); // not a memo
        QVERIFY(report->find(QStringLiteral("Shape1")));
        QVERIFY(!report->find(QStringLiteral("nothing")));
        Page* page = report->findPage(QStringLiteral("Page1"));
        // The page was built landscape. Turning it before prepare() must reach the prepared page:
        // the paper becomes 210 mm wide instead of 297, and the objects keep their distances from
        // the margins.
        page->setOrientation(QPageLayout::Portrait);

        // The square brackets are the expression syntax, used here in ordinary prose: a memo that
        // has not asked for expressions must print them as typed.
        report->findMemo(QStringLiteral("txtNote"))->setText(QStringLiteral("Tavolo [Data] vicino alla finestra"));
        report->prepare();
        const Prepared& prepared = report->prepared();
        QCOMPARE(prepared.pageCount(), 1);
        const PreparedPage& p = prepared.pages[0];
        QCOMPARE(p.layout.orientation(), QPageLayout::Portrait);
        QVERIFY(std::abs(p.paperSize().width() - mm(210)) < 0.01);
        const PreparedItem* note = p.find(QStringLiteral("txtNote"));
        QCOMPARE(note->lines, QStringList{"Tavolo [Data] vicino alla finestra"}); // literal
        // Prepared rectangles are measured from the paper's corner, so the margin is added: 10 +
        // 44 = 54 mm across and 10 + 7.5 = 17.5 mm down.
        QVERIFY(std::abs(note->rect.left() - mm(10 + 44)) < 0.001);
        QVERIFY(std::abs(note->rect.top() - mm(10 + 7.5)) < 0.001);
        const PreparedItem* line = p.find(QStringLiteral("Line2"));
        QCOMPARE(line->kind, PreparedItem::Kind::Line);
        QVERIFY(std::abs(line->rect.height() - mm(64.6)) < 0.001);
        QCOMPARE(p.find(QStringLiteral("Shape1"))->fill, QColor(0xFFB0C4DEu));
    }

    void expressionsOnlyWhereAskedFor() {
        // The sandbox's date is fixed because [DATE] prints the program's current day: 5 March
        // 2024 must come out as 05/03/2024.
        ProgramSandbox sandbox(QDate(2024, 3, 5));
        auto report = cardLike();
        Memo* footer = report->findMemo(QStringLiteral("txtCalce"));
        // One known name and one unknown: [DATE] is replaced, [Altro] stays in the text with its
        // brackets.
        footer->setText(QStringLiteral("Stampa eseguita in data [DATE] [Altro]"));
        footer->setExpressions(true);
        // The same placeholder in a memo without setExpressions(true) shows that the choice
        // belongs to each memo, not to the whole report.
        report->findMemo(QStringLiteral("txtNote"))->setText(QStringLiteral("[DATE]"));
        report->prepare();
        const PreparedPage& p = report->prepared().pages[0];
        QCOMPARE(p.find(QStringLiteral("txtCalce"))->lines, QStringList{"Stampa eseguita in data 05/03/2024 [Altro]"});
        QCOMPARE(p.find(QStringLiteral("txtNote"))->lines, QStringList{"[DATE]"});
        QCOMPARE(footer->text(), QStringLiteral("Stampa eseguita in data [DATE] [Altro]")); // the template keeps it
    }

    void longTextStaysOnOneLineAndIsCutAtTheEdge() {
        ProgramSandbox sandbox;
        auto report = cardLike();
        // 250 wide letters are far more than the 40 mm box can hold, so the text would run on to
        // the right if it were not cut.
        report->findMemo(QStringLiteral("txtNote"))->setText(QString(250, QLatin1Char('M')));
        report->prepare();
        const double dpi = 192;
        const QImage page = report->prepared().image(0, dpi);
        const QRectF box = report->prepared().pages[0].find(QStringLiteral("txtNote"))->rect;
        // Prepared rectangles are in units of 1/96 inch, so at 192 dpi each unit is two pixels.
        const double s = dpi / 96;
        // Two pixels are left out at either side, so ink found here belongs to the text inside the
        // box and not to its edges.
        const QRect inside(int(box.left() * s) + 2, int(box.top() * s), int(box.width() * s) - 4,
                           int(box.height() * s));
        QVERIFY(inked(page, inside));
        QCOMPARE(report->prepared().pages[0].find(QStringLiteral("txtNote"))->lines.size(), 1);
        // Nothing right of the box on its line.
        QVERIFY(!inked(page, QRect(int(box.right() * s) + 2, int(box.top() * s), 200, int(box.height() * s))));
    }

    void previewOffersTheCommandsAllowed_data() {
        QTest::addColumn<int>("actions");
        QTest::addColumn<QStringList>("offered");
        // Five flags give eight commands, because PreviewZoom alone brings zoom in, zoom out, fit
        // width and fit page. The set leaves out the four page-turning commands, which a one-sheet
        // card does not need.
        const int card = Prepared::PreviewPrint | Prepared::PreviewZoom | Prepared::PreviewFullScreen |
                         Prepared::PreviewThumbnails | Prepared::PreviewClose;
        QTest::newRow("print, zoom, full screen, thumbnails, close")
            << card << QStringList{"actPrint",   "actZoomIn",     "actZoomOut",    "actFitWidth",
                                   "actFitPage", "actFullScreen", "actThumbnails", "actClose"};
        QTest::newRow("everything") << int(Prepared::PreviewAll)
                                    << QStringList{"actPrint",    "actZoomIn",     "actZoomOut",      "actFitWidth",
                                                   "actFitPage",  "actFirstPage",  "actPreviousPage", "actNextPage",
                                                   "actLastPage", "actFullScreen", "actThumbnails",   "actClose"};
    }
    void previewOffersTheCommandsAllowed() {
        QFETCH(int, actions);
        QFETCH(QStringList, offered);
        ProgramSandbox sandbox;
        auto report = cardLike();
        report->prepare();
        PreviewWindow window(report->prepared(), report->name(), Prepared::PreviewActions(actions));
        QStringList names;
        // The names are collected in the order offered and compared as a list, so a command in the
        // wrong place fails as well as a missing or extra one.
        for (QAction* a : window.offeredActions()) {
            names << a->objectName();
            QVERIFY2(!a->icon().pixmap(24, 24).isNull(), qPrintable(a->objectName())); // each with its icon
        }
        QCOMPARE(names, offered);
        // The page number is always in the tool bar; the zoom level wherever the zoom can change.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Pagina 1 di 1"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblZoom")) != nullptr, offered.contains("actZoomIn"));
    }

    // Every command stays on the bar in a narrow window (icons alone), words under them in a wide one.
    void previewToolBarFitsItsWindow() {
        ProgramSandbox sandbox;
        auto report = cardLike();
        report->prepare();
        PreviewWindow window(report->prepared(), report->name(), Prepared::PreviewAll);
        window.show();
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("toolBar"));
        // One width on each side of the 1000 pixels at which the button style is expected to
        // change.
        for (const int width : {800, 1400}) {
            window.resize(width, 600);
            // Runs the event loop briefly so that the resize and the new layout take effect before
            // the bar is examined.
            QTest::qWait(20);
            QCOMPARE(bar->toolButtonStyle(), width < 1000 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
            // A tool bar that is too narrow hides the buttons that do not fit behind its extension
            // arrow, so a visible button means the command really has room.
            for (QAction* a : window.offeredActions())
                QVERIFY2(bar->widgetForAction(a)->isVisible(), qPrintable(a->objectName()));
        }
    }

    void previewIsModalMaximisedAndShowsEveryPage() {
        ProgramSandbox sandbox;
        auto report = std::make_unique<Template>(QStringLiteral("Lungo"));
        Page& page = report->addPage(QStringLiteral("Page"), QPageSize::A4, QPageLayout::Portrait, 10);
        TextStyle style;
        style.family = QStringLiteral("Courier New");
        style.linePitch = 20;
        // The band is 120 × 20 = 2400 units high, taller than a page, so it has to be split: 52
        // lines take 1040 of the 1047 units and a 53rd would not fit. The pages hold 52, 52 and 16
        // lines.
        Band& body = page.addBand(BandKind::MasterData, QStringLiteral("MasterData"), 120 * 20);
        Memo& memo = body.addMemo(QStringLiteral("txtRighe"), QRectF(0, 0, 500, 120 * 20), style);
        for (int i = 0; i < 120; ++i)
            memo.addLine(QString::number(i));
        report->prepare();
        QCOMPARE(report->prepared().pageCount(), 3); // 1047 units a page: 52 lines each

        QWidget owner;
        // A failed check inside the handler leaves only the handler, and a handler that is not
        // called checks nothing. The flag is set at its very end, so the final check catches both
        // cases.
        bool handled = false;
        // The handler must be registered before preview() is called, since it acts on the next
        // dialog to open.
        Modal::onNext([&](QDialog* d) {
            auto* window = qobject_cast<PreviewWindow*>(d);
            QVERIFY(window);
            QVERIFY(window->isModal());
            QVERIFY(window->windowState() & Qt::WindowMaximized);
            QCOMPARE(window->previewWidget()->pageCount(), 3);
            window->findChild<QAction*>(QStringLiteral("actThumbnails"))->trigger();
            QVERIFY(window->thumbnails()->isVisible());
            QCOMPARE(window->thumbnails()->count(), 3);
            // List rows count from 0 and preview pages from 1, so row 2 must show page 3.
            window->thumbnails()->setCurrentRow(2);
            QCOMPARE(window->previewWidget()->currentPage(), 3);
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Pagina 3 di 3"));
            window->findChild<QAction*>(QStringLiteral("actPreviousPage"))->trigger();
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Pagina 2 di 3"));
            auto* zoom = window->findChild<QLabel*>(QStringLiteral("lblZoom"));
            const auto percent = [&] { return zoom->text().chopped(1).toInt(); };
            // Checked before the zoom is used: a label without a number reads as 0, and 0 × 1.25
            // would satisfy the comparison below without any zooming.
            QVERIFY2(zoom->text().endsWith(QLatin1Char('%')) && percent() > 0, qPrintable(zoom->text()));
            const int before = percent();
            window->findChild<QAction*>(QStringLiteral("actZoomIn"))->trigger();
            // One step multiplies the zoom by 1.25, so 80% becomes 100%. The label shows whole
            // percents: from 67% the exact result is 83.75, which it can only round, hence the
            // tolerance of one.
            QVERIFY2(qAbs(percent() - before * 1.25) <= 1, qPrintable(zoom->text()));
            window->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
            QVERIFY(!window->isVisible());
            handled = true;
        });
        // No set of commands is passed, so the default one applies; it has to include the
        // thumbnails, previous page, zoom and close commands that the handler triggers.
        report->prepared().preview(&owner, report->name());
        QVERIFY(handled);
    }
};

// Creates the QApplication that the fonts, images and windows need, then runs the private slots in
// the order they are declared.
QTEST_MAIN(ReportTest)
#include "Report.moc"
