// The printed summary of a list window.
#include "platform/SummaryPrint.h"

namespace SummaryPrint {

namespace {
// One line of the 8-point body font, in report units.
constexpr double LineHeight = 12.822;

const QColor SlateGray(0xFF708090u);

// Built on first use and handed out by reference, so the report print() stores here is the one
// lastReport() sees; it stays null until print() has run.
std::unique_ptr<Report::Template>& last() {
    static std::unique_ptr<Report::Template> report;
    return report;
}
} // namespace

std::unique_ptr<Report::Template> makeTemplate() {
    using namespace Report;
    auto report = std::make_unique<Template>(QStringLiteral("Riepilogo dati"));
    Page& page = report->addPage(QStringLiteral("Page"), QPageSize::A4, QPageLayout::Landscape, 10);

    TextStyle bar;
    bar.family = QStringLiteral("Verdana");
    bar.hint = QFont::SansSerif;
    bar.bold = true;
    bar.colour = Qt::white;
    bar.fill = SlateGray;
    bar.alignment = Qt::AlignCenter;

    Band& title = page.addBand(BandKind::ReportTitle, QStringLiteral("ReportTitle"), 30.23624);
    TextStyle titleStyle = bar;
    titleStyle.size = 12;
    title.addMemo(QStringLiteral("txtTitolo"), QRectF(7.55906, 3.77953, 1031.81169, 18.89765), titleStyle)
        .setText(QStringLiteral("Riepilogo"));

    // Both heights here are starting values: fill() replaces them once it knows the number of
    // lines.
    Band& body = page.addBand(BandKind::MasterData, QStringLiteral("MasterData"), 105.82684);
    TextStyle lines;
    lines.family = QStringLiteral("Courier New");
    lines.hint = QFont::TypeWriter;
    lines.size = 10.6667;
    // Painting steps down the page by this pitch and fill() sizes the memo by the same constant;
    // if the two differed, the last lines would be cut off or leave a gap.
    lines.linePitch = LineHeight;
    body.addMemo(QStringLiteral("txtRiepilogo"), QRectF(11.33859, 0, 1031.81169, 102.04731), lines);

    Band& footer = page.addBand(BandKind::Footer, QStringLiteral("Footer"), 30.23624);
    TextStyle footerStyle = bar;
    footerStyle.size = 10.6667;
    Memo& date =
        footer.addMemo(QStringLiteral("txtPagina"), QRectF(11.33859, 7.55906, 1028.03216, 18.89765), footerStyle);
    date.setText(QStringLiteral("Stampa eseguita in data [DATE]"));
    date.setExpressions(true);
    return report;
}

// The report must carry the memo and band names given in makeTemplate(): they are looked up by
// those strings and the results used directly.
void fill(Report::Template& report, const QString& title, const QStringList& lines) {
    report.findMemo(QStringLiteral("txtTitolo"))->setText(title);
    Report::Memo* body = report.findMemo(QStringLiteral("txtRiepilogo"));
    // print() reuses one template from call to call, so the lines of the previous print-out have
    // to go first.
    body->clearLines();
    for (const QString& line : lines)
        body->addLine(line);
    Report::Band* band = report.findBand(QStringLiteral("MasterData"));
    // For 40 lines the memo becomes 512.88 units high and the band 522.88; with no lines the band
    // keeps just its 10.
    body->setHeight(body->lineCount() * LineHeight);
    band->setHeight(body->height() + 10);
    report.prepare();
}

void print(QWidget* owner, const QString& title, const QStringList& lines) {
    auto& report = last();
    if (!report)
        report = makeTemplate();
    fill(*report, title, lines);
    report->print(owner);
}

const Report::Template* lastReport() {
    return last().get();
}

} // namespace SummaryPrint
