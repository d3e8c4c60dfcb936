// Prepared pages of a report, and printing them.
#include "platform/report/Prepared.h"

#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/NameCheck.h"
#include "platform/report/Paint.h"
#include "platform/report/Preview.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace Report {

QFont TextStyle::font() const {
    QFont f(family);
    f.setStyleHint(hint);
    // The style hint only guides the choice of a substitute family; asking for fixed pitch as well
    // keeps columns aligned when the named family is absent.
    if (hint == QFont::TypeWriter || hint == QFont::Monospace)
        f.setFixedPitch(true);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStrikeOut(strikeOut);
    // Sizes are in units of 1/96 inch and Qt wants points: 10.6667 becomes 8, and 12 becomes 9.
    f.setPointSizeF(size * 72.0 / 96.0);
    return f;
}

// The whole sheet, margins included, converted from millimetres to report units: A4 landscape, 297
// × 210 mm, gives about 1122.5 × 793.7.
QSizeF PreparedPage::paperSize() const {
    return layout.fullRect(QPageLayout::Millimeter).size() * (96.0 / 25.4);
}

// The first item of that name wins. The pointer leads into this page's own items, so it must not
// be kept beyond a change to them.
const PreparedItem* PreparedPage::find(const QString& name) const {
    for (const PreparedItem& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

const PlacedBand* PreparedPage::band(const QString& name) const {
    for (const PlacedBand& b : bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Pages count from 0 here, unlike the range given to paintOn(); a page out of range yields an
// empty list.
QStringList Prepared::texts(int page) const {
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const PreparedItem& item : pages[size_t(page)].items)
        if (item.kind == PreparedItem::Kind::Text)
            out += item.lines;
    return out;
}

QStringList Prepared::texts() const {
    QStringList out;
    for (int i = 0; i < pageCount(); ++i)
        out += texts(i);
    return out;
}

void Prepared::paintPage(QPainter& painter, int page) const {
    if (page >= 0 && page < pageCount())
        paintPreparedPage(painter, pages[size_t(page)]);
}

// The range counts from 1 and includes both ends, with 0 leaving an end open. Of 5 pages, a range
// of 2 to 9 gives first = 1 and last = 4, so pages 2 to 5 are painted.
bool Prepared::paintOn(QPagedPaintDevice* device, int fromPage, int toPage) const {
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, pageCount()) - 1 : pageCount() - 1;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    for (int i = first; i <= last; ++i) {
        // Beginning to paint already opens the first sheet. The test is against first, not 0, so
        // that a range starting at page 3 does not begin with a blank sheet.
        if (i > first)
            device->newPage();
        paintPage(painter, i);
    }
    return painter.end();
}

QImage Prepared::image(int page, double dpi) const {
    if (page < 0 || page >= pageCount())
        return {};
    const QSizeF paper = pages[size_t(page)].paperSize() * (dpi / 96.0);
    // Rounded up so that a fraction of a pixel at the right or bottom edge is not lost: A4
    // landscape at 96 dpi becomes 1123 × 794.
    QImage image(QSize(int(std::ceil(paper.width())), int(std::ceil(paper.height()))), QImage::Format_RGB32);
    // paintPreparedPage() takes its scale from the device's resolution, so this must be set before
    // the painter starts; otherwise the drawing would not match the image's size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds uninitialised pixels, and the page paints only its items, not the paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    return image;
}

namespace {
// The printers start from the page as designed: its paper and orientation, drawn from the paper's
// corner (the design's margins are in the pages already).
void setUpPrinter(QPrinter& printer, const Prepared& report, const QString& documentName) {
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Mensoria"));
    printer.setFullPage(true);
    // The first page's layout serves for the whole job; an empty report leaves the printer's own
    // layout in place.
    if (report.pageCount() > 0)
        printer.setPageLayout(report.pages.front().layout);
}
} // namespace

PrintResult Prepared::print(QWidget* owner, const QString& documentName) const {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, *this, documentName);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer, owner);
    // An empty report would otherwise offer the impossible range 1 to 0.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return PrintResult::Cancelled; // nothing printed, nothing said
    // Printed to a file: a name that Windows would refuse, refused here too.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        NameCheck::refused(owner, printer.outputFileName()))
        return PrintResult::Failed;
    // The design fixes the orientation; the paper is the one chosen.
    if (pageCount() > 0)
        printer.setPageOrientation(pages.front().layout.orientation());
    // The dialog's page numbers count only when a page range was chosen; any other choice passes 0
    // and 0, which paintOn() takes as the whole report.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!paintOn(&printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0)) {
        Dialogs::show(owner, Dialogs::Kind::Error,
                      QStringLiteral("Impossibile stampare: la stampante scelta non è disponibile."), Dialogs::Ok);
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

bool Prepared::exportPdf(const QString& fileName, const QString& documentName) const {
    // Returns before the writer exists, so an empty report does not touch the named file.
    if (pages.empty())
        return false;
    QPdfWriter writer(fileName);
    writer.setTitle(documentName);
    writer.setCreator(QStringLiteral("Mensoria"));
    // Set before painting starts, because the page is scaled by it: 1200 dpi makes 12.5 device
    // pixels to a report unit.
    writer.setResolution(1200);
    writer.setPageLayout(pages.front().layout);
    return paintOn(&writer);
}

void Prepared::preview(QWidget* owner, const QString& documentName, PreviewActions actions) const {
    PreviewWindow window(*this, documentName, actions, owner);
    // The flag is added to the present state rather than replacing it.
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    Modal::exec(&window);
}

} // namespace Report
