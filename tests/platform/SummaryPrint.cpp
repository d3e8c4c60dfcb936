// The printed summary, inspected on its prepared pages without a printer; then the real way out:
// the print dialog (confirmed onto a PDF file, or cancelled) and a PDF file read back as text.
#include "platform/SummaryPrint.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTest>

using Report::PlacedBand;
using Report::PreparedPage;

namespace {
// Heights in report units of the two bands whose size does not depend on the list. Only the body
// between them grows, by 12.822 units a line plus 10 of padding.
constexpr double TitleHeight = 30.23624;
constexpr double FooterHeight = 30.23624;

// Makes n distinct lines in ascending order. The code ends in i / 60 and a two-digit i % 60, like
// an hour and its minutes: i = 59 gives 059 and i = 60 gives 100. The running number at the end
// starts from 1, so a lost, repeated or swapped line shows up when lists are compared.
QStringList summaryLines(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("Cod. 2021121%1%2  Data: 15/12/2021  Ora: 20:30  Cena                       "
                                "  Cliente: Cliente numero %3")
                     .arg(i / 60)
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(i + 1);
    return lines;
}

// Runs the external pdftotext, which must be installed, and takes the text from its standard
// output (the final "-"). The result is empty if the program cannot start or takes longer than 30
// seconds, and the callers' checks for expected text then fail.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compares within a fixed 0.001 units, enough to absorb the rounding of the decimal constants used
// here yet far less than any real shift in the layout.
bool near(double a, double b) {
    return std::abs(a - b) < 0.001;
}
} // namespace

// Most tests stop at the prepared pages, which need neither printer nor dialog. Those that print
// register a Modal::onNext handler before calling print(), since the dialog has to be answered
// while it is open. The default sandbox date is what makes 15/12/2021 appear in the expected
// texts.
class SummaryPrintTest : public QObject {
    Q_OBJECT
private slots:
    void threeLinesSetTheHeightsAndFillThePage() {
        ProgramSandbox sandbox;
        auto report = SummaryPrint::makeTemplate();
        const QStringList lines = summaryLines(3);
        // fill() sets the texts, sizes memo and body to the list and also prepares the pages, so
        // prepared() can be read right after it without a call to prepare().
        SummaryPrint::fill(*report, QStringLiteral("Riepilogo prenotazioni imminenti"), lines);

        // Three lines of 12.822 units make 38.466, and the body adds its 10 units of padding to
        // reach 48.466.
        QVERIFY(near(report->findMemo(QStringLiteral("txtRiepilogo"))->height(), 38.466));
        QVERIFY(near(report->findBand(QStringLiteral("MasterData"))->height(), 48.466));

        const Report::Prepared& prepared = report->prepared();
        QCOMPARE(prepared.pageCount(), 1);
        const PreparedPage& page = prepared.pages[0];
        QCOMPARE(page.layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(page.layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(page.find(QStringLiteral("txtTitolo"))->lines, QStringList{"Riepilogo prenotazioni imminenti"});
        QCOMPARE(page.find(QStringLiteral("txtRiepilogo"))->lines, lines);
        // Despite its name, txtPagina carries the date line, already evaluated on the prepared
        // page.
        QCOMPARE(page.find(QStringLiteral("txtPagina"))->lines, QStringList{"Stampa eseguita in data 15/12/2021"});

        // Bands stack from the top margin (10 mm): title, body, and the date line right below.
        const double top = 10 * Report::UnitsPerMm;
        QVERIFY(near(page.band(QStringLiteral("ReportTitle"))->rect.top(), top));
        QVERIFY(near(page.band(QStringLiteral("MasterData"))->rect.top(), top + TitleHeight));
        QVERIFY(near(page.band(QStringLiteral("MasterData"))->rect.height(), 48.466));
        QVERIFY(near(page.band(QStringLiteral("Footer"))->rect.top(), top + TitleHeight + 48.466));
        // The memos at their designed places within their bands.
        QVERIFY(near(page.find(QStringLiteral("txtTitolo"))->rect.left(), top + 7.55906));
        // The page has the same 10 mm margin on the left as at the top, so top also serves here as
        // the horizontal starting point.
        QVERIFY(near(page.find(QStringLiteral("txtRiepilogo"))->rect.left(), top + 11.33859));
        QVERIFY(near(page.find(QStringLiteral("txtPagina"))->rect.top(), top + TitleHeight + 48.466 + 7.55906));
    }

    void emptyListPrintsTitleTenUnitBodyAndDateLine() {
        ProgramSandbox sandbox;
        auto report = SummaryPrint::makeTemplate();
        // With no lines the memo takes no height and the body shrinks to its padding of 10 units.
        // The report still comes out, with no message to the user.
        SummaryPrint::fill(*report, QStringLiteral("Riepilogo impegni assolti"), {});
        const Report::Prepared& prepared = report->prepared();
        QCOMPARE(prepared.pageCount(), 1);
        const PreparedPage& page = prepared.pages[0];
        QVERIFY(page.find(QStringLiteral("txtRiepilogo"))->lines.isEmpty());
        QVERIFY(near(page.band(QStringLiteral("MasterData"))->rect.height(), 10));
        QVERIFY(near(page.band(QStringLiteral("Footer"))->rect.top(),
                     page.band(QStringLiteral("MasterData"))->rect.bottom()));
        // An empty memo adds no entry to texts(), so only the title and the date line remain.
        QCOMPARE(prepared.texts(), QStringList({"Riepilogo impegni assolti", "Stampa eseguita in data 15/12/2021"}));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // However long the list, every line is printed once and in order, each part stays inside the
    // printable area, the title heads only the first page, and the date line follows the last part
    // (at the top of the next page when there is no room left under it).
    void longListsSplitAcrossPages_data() {
        // The page counts follow from the printable height of A4 landscape, 210 - 20 = 190 mm or
        // about 718.1 units. The title leaves room for at most 53 lines on the first page, and a
        // page without it holds at most 56.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        // 30.2 for the title, 651.1 for the body and 30.2 for the date line make 711.6 units,
        // which still fits.
        QTest::newRow("50 lines, one page") << 50 << 1;
        // Title and body reach 707.0 units, so the body fits but the 30.2 of the date line do not.
        QTest::newRow("52 lines, date line alone on page 2") << 52 << 2;
        // The text ends at about 709.8 units and fits, but the 10 units of padding take the body
        // to 719.8, just past the limit.
        QTest::newRow("53 lines, body spills its padding") << 53 << 2;
        // Two pages hold at most 53 + 56 = 109 lines, so a third is needed.
        QTest::newRow("130 lines, three pages") << 130 << 3;
        // Seven pages hold at most 53 + 6 * 56 = 389 lines, so the last ones need an eighth.
        QTest::newRow("400 lines") << 400 << 8;
    }
    void longListsSplitAcrossPages() {
        QFETCH(int, count);
        QFETCH(int, pages);
        ProgramSandbox sandbox;
        auto report = SummaryPrint::makeTemplate();
        const QStringList lines = summaryLines(count);
        SummaryPrint::fill(*report, QStringLiteral("Riepilogo impegni da assolvere"), lines);
        const Report::Prepared& prepared = report->prepared();
        QCOMPARE(prepared.pageCount(), pages);

        const QRectF printable = report->pages().front()->printableRect();
        QStringList printed;
        // Points into the prepared pages, so it is valid only as long as the report is not filled
        // or prepared again.
        const PlacedBand* lastBody = nullptr;
        int lastBodyPage = -1;
        for (int i = 0; i < prepared.pageCount(); ++i) {
            const PreparedPage& page = prepared.pages[size_t(i)];
            QCOMPARE(page.band(QStringLiteral("ReportTitle")) != nullptr, i == 0);
            for (const PlacedBand& band : page.bands)
                QVERIFY2(band.rect.bottom() <= printable.bottom() + 0.001, qPrintable(band.name));
            for (const Report::PreparedItem& item : page.items) {
                if (item.name == QLatin1String("txtRiepilogo")) {
                    printed += item.lines;
                    QVERIFY(item.rect.bottom() <= printable.bottom() + 0.001);
                    // The part on each page must be exactly as tall as the lines it holds, so a
                    // split never falls inside a line or leaves a gap under the text.
                    QVERIFY(near(item.rect.height(), item.lines.size() * 12.822));
                }
            }
            if (const PlacedBand* body = page.band(QStringLiteral("MasterData"))) {
                lastBody = body;
                lastBodyPage = i;
            }
        }
        // Comparing the joined parts with the whole list shows at once that no line was lost at a
        // page break, printed twice or moved.
        QCOMPARE(printed, lines);

        const PreparedPage& last = prepared.pages.back();
        const PlacedBand* footer = last.band(QStringLiteral("Footer"));
        QVERIFY(footer);
        QVERIFY(near(footer->rect.height(), FooterHeight));
        // Both outcomes occur in the rows above: with 50 lines the body ends on the last page and
        // the date line touches it, while with 52 the body ends on page 1 and the date line opens
        // page 2.
        if (lastBodyPage == prepared.pageCount() - 1)
            QVERIFY(near(footer->rect.top(), lastBody->rect.bottom()));
        else
            QVERIFY(near(footer->rect.top(), printable.top()));
        for (int i = 0; i + 1 < prepared.pageCount(); ++i)
            QVERIFY(!prepared.pages[size_t(i)].band(QStringLiteral("Footer")));
    }

    void preparingAgainDiscardsTheEarlierPages() {
        ProgramSandbox sandbox;
        auto report = SummaryPrint::makeTemplate();
        SummaryPrint::fill(*report, QStringLiteral("Primo"), summaryLines(130));
        // The second filling must replace both the pages and the memo's lines. If lines were added
        // to the earlier ones, the memo would hold 132 and the report would still run to several
        // pages.
        SummaryPrint::fill(*report, QStringLiteral("Secondo"), summaryLines(2));
        QCOMPARE(report->prepared().pageCount(), 1);
        QCOMPARE(report->prepared().texts().first(), QStringLiteral("Secondo"));
        QCOMPARE(report->findMemo(QStringLiteral("txtRiepilogo"))->lineCount(), 2);
    }

    void pdfCarriesTitleLinesAndDate() {
        ProgramSandbox sandbox;
        auto report = SummaryPrint::makeTemplate();
        const QStringList lines = summaryLines(130);
        SummaryPrint::fill(*report, QStringLiteral("Riepilogo prenotazioni imminenti"), lines);
        const QString pdf = sandbox.folder() + QStringLiteral("/riepilogo.pdf");
        QVERIFY(report->exportPdf(pdf));
        const QString raw = pdfText(pdf);
        // pdftotext ends each page with a form feed, so counting them counts the pages.
        QCOMPARE(raw.count(QLatin1Char('\f')), 3); // three pages
        // The text tool guesses the width of blank runs, so compare with blanks collapsed.
        const QString text = raw.simplified();
        QVERIFY2(text.contains(QStringLiteral("Riepilogo prenotazioni imminenti")), qPrintable(raw.left(500)));
        QVERIFY(text.contains(lines.first().simplified()));
        QVERIFY(text.contains(lines.last().simplified()));
        QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 15/12/2021")));
    }

    void printingGoesThroughTheDialog() {
        ProgramSandbox sandbox;
        QWidget owner;
        const QString pdf = sandbox.folder() + QStringLiteral("/stampa.pdf");
        bool sawDialog = false;
        Modal::onNext([&](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            QVERIFY(dialog);
            sawDialog = true;
            // These values are read before the handler changes the printer, so they show what
            // print() itself had set up for the user.
            QCOMPARE(dialog->printer()->copyCount(), 1);
            QCOMPARE(dialog->printer()->printRange(), QPrinter::AllPages);
            QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
            // Confirm onto a file, as choosing "print to file" would.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            dialog->done(QDialog::Accepted);
        });
        SummaryPrint::print(&owner, QStringLiteral("Riepilogo impegni scaduti e non assolti"), summaryLines(3));
        QVERIFY(sawDialog);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Riepilogo impegni scaduti e non assolti")));
        QVERIFY(Dialogs::shown().isEmpty());
        // The title, three lines and the date line make five texts.
        QCOMPARE(SummaryPrint::lastReport()->prepared().texts().size(), 5);
    }

    void cancellingPrintsNothingAndSaysNothing() {
        ProgramSandbox sandbox;
        QWidget owner;
        const QString pdf = sandbox.folder() + QStringLiteral("/annullato.pdf");
        Modal::onNext([&](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            // The file is named before the dialog is rejected, so a print that went ahead
            // regardless would leave a file at this path for the check below to find.
            dialog->printer()->setOutputFileName(pdf);
            dialog->reject();
        });
        SummaryPrint::print(&owner, QStringLiteral("Riepilogo"), summaryLines(3));
        // No handler left waiting means the dialog did open and was answered; without this check,
        // a print() that did nothing at all would also pass.
        QVERIFY(!Modal::hasPending());
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void unusablePrinterIsReported() {
        ProgramSandbox sandbox;
        QWidget owner;
        Modal::onNext([&](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            // The folder does not exist, so the output file cannot be created and printing fails
            // only after the user has confirmed.
            dialog->printer()->setOutputFileName(sandbox.folder() + QStringLiteral("/no/such/folder/x.pdf"));
            dialog->done(QDialog::Accepted);
        });
        // The pattern matches any text, because the wording belongs to Qt. It covers a single
        // warning and also demands it: Qt Test fails the test if an announced message never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        SummaryPrint::print(&owner, QStringLiteral("Riepilogo"), summaryLines(1));
        // The failure must reach the user as exactly one error message, and print() must return
        // normally.
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Error);
    }
};

QTEST_MAIN(SummaryPrintTest)
#include "SummaryPrint.moc"
