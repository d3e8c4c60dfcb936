// Prepared pages of a report, and printing them.
#pragma once
// Prepared pages of a report: what will be printed, object by object, in report units of 1/96 inch
// measured from the top-left corner of the paper. Tests read them without a printer; printing,
// the PDF file and the preview all draw them the same way.
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace Report {

// How a memo looks. Sizes are in report units: a size of 12 is a 9-point font.
struct TextStyle {
    QString family;
    double size = 13.3333; // font height (10 pt)
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    QColor colour = QColor(0xFF000000u);
    QFont::StyleHint hint = QFont::AnyStyle; // what to fall back on when the family is missing
    QColor fill;                             // invalid: no fill
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double linePitch = 0; // distance between lines; 0: the font's own line spacing
    double padding = 2;   // left and right inner gap

    // The font at its size (in points, so each device scales it to its own resolution).
    QFont font() const;
};

struct PreparedItem {
    enum class Kind { Text, Rect, Line };
    Kind kind = Kind::Text;
    QString name;        // the template object it comes from
    QRectF rect;         // on the paper, in report units
    QStringList lines;   // Text: the lines printed in this rect (a split memo has some on each page)
    TextStyle style;     // Text
    QColor fill;         // Rect (invalid: none)
    QColor pen;          // Rect frame / Line colour
    double penWidth = 0; // Rect frame / Line; 0: none
};

// Where a band (or a part of a split band) landed on a page.
struct PlacedBand {
    QString name;
    QRectF rect; // on the paper, in report units
};

struct PreparedPage {
    QPageLayout layout; // paper and orientation (margins are in the items already)
    std::vector<PreparedItem> items;
    std::vector<PlacedBand> bands;

    QSizeF paperSize() const; // report units
    // The first item made from the named object, nullptr when none is on this page.
    const PreparedItem* find(const QString& name) const;
    const PlacedBand* band(const QString& name) const;
};

// How a print ended: on paper, cancelled in the print dialog, or with a printer that could not be used.
enum class PrintResult { Printed, Cancelled, Failed };

class Prepared {
public:
    enum PreviewAction {
        PreviewPrint = 0x01,
        PreviewZoom = 0x02,
        PreviewFullScreen = 0x04,
        PreviewThumbnails = 0x08,
        PreviewClose = 0x10,
        PreviewNavigation = 0x20, // first, previous, next, last page
        PreviewAll = 0x3F,
    };
    Q_DECLARE_FLAGS(PreviewActions, PreviewAction)

    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text line of a page (or of all pages), in drawing order: handy for tests.
    QStringList texts(int page) const;
    QStringList texts() const;

    // Draws one page with the painter; the painter's device gives the resolution.
    void paintPage(QPainter& painter, int page) const;
    // Draws pages onto a paged device that is already set up (printer, PDF writer), one after the
    // other. fromPage/toPage are 1-based, 0 meaning all. Returns false when the device could not be
    // started.
    bool paintOn(QPagedPaintDevice* device, int fromPage = 0, int toPage = 0) const;
    // One page as a picture at the given resolution.
    QImage image(int page, double dpi) const;

    // Print dialog, then the chosen printer. Cancelled quietly; Failed when the printer could not be
    // used (after a message box owned by owner).
    PrintResult print(QWidget* owner, const QString& documentName) const;
    bool exportPdf(const QString& fileName, const QString& documentName) const;
    // The preview window, modal and maximised, with the given commands.
    void preview(QWidget* owner, const QString& documentName, PreviewActions actions = PreviewAll) const;
};

} // namespace Report

Q_DECLARE_OPERATORS_FOR_FLAGS(Report::Prepared::PreviewActions)
