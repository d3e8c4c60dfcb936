// The banded report engine's templates, filled by name and prepared into pages.
#pragma once
// The banded report engine: templates are plain data (pages, bands, named objects), filled by name,
// prepared into pages, then printed, previewed or written to a PDF file.
//
// Lengths are in report units of 1/96 inch (1 mm = 3.77953 units), the unit the designs are drawn
// in. Object places are relative to their band, or, for objects placed directly on the page, to the
// printable area (the paper inside the margins).
//
//     Report::Template report(QStringLiteral("Riepilogo dati"));
//     Report::Page& page = report.addPage(QStringLiteral("Page"), QPageSize::A4, QPageLayout::Landscape, 10);
//     Report::Band& title = page.addBand(Report::BandKind::ReportTitle, QStringLiteral("ReportTitle"), 30.23624);
//     title.addMemo(QStringLiteral("txtTitolo"), {7.55906, 3.77953, 1031.81169, 18.89765}, style);
//     ...
//     report.findMemo(QStringLiteral("txtTitolo"))->setText(title);
//     report.prepare();               // report.prepared() now holds the pages
//     report.print(owner);            // print dialog, then the printer
//     report.preview(owner, Report::Prepared::PreviewPrint | Report::Prepared::PreviewZoom);
#include "platform/report/Prepared.h"

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace Report {

constexpr double UnitsPerMm = 96.0 / 25.4; // 3.7795275...
inline constexpr double mm(double millimetres) {
    return millimetres * UnitsPerMm;
}
// A font size in points as report units (9 pt = 12 units).
inline constexpr double pt(double points) {
    return points * 96.0 / 72.0;
}

class Band;
class Memo;

// Anything of a template that has a name and a place.
class Object {
public:
    enum class Type { Band, Memo, Shape, Line };
    Object(Type type, QString name, QRectF geometry) : m_type(type), m_name(std::move(name)), m_geometry(geometry) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Type type() const { return m_type; }
    const QString& name() const { return m_name; }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(QRectF geometry) { m_geometry = geometry; }
    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }
    void setHeight(double height) { m_geometry.setHeight(height); }

private:
    Type m_type;
    QString m_name;
    QRectF m_geometry;
};

// A text box. Its text is a list of lines, printed one under the other, each on one line: a line
// longer than the box is cut at its right edge (there is no word wrap; wrapLines() makes the lines
// that fit, for a box that grows to hold them).
class Memo : public Object {
public:
    Memo(QString name, QRectF geometry, TextStyle style)
        : Object(Type::Memo, std::move(name), geometry), m_style(std::move(style)) {}

    const TextStyle& style() const { return m_style; }
    TextStyle& style() { return m_style; }

    // The text, lines joined by "\n"; setText splits at CR LF, LF or CR.
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    void setText(const QString& text);
    const QStringList& lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }
    void addLine(const QString& line) { m_lines << line; }
    int lineCount() const { return int(m_lines.size()); }

    // When on, [DATE] and [TIME] in the text are replaced at preparation by the date (short date
    // format) and time of the moment; any other bracketed text stays as written. Off by default:
    // the text prints literally.
    bool expressions() const { return m_expressions; }
    void setExpressions(bool on) { m_expressions = on; }

private:
    TextStyle m_style;
    QStringList m_lines;
    bool m_expressions = false;
};

// The text in lines that each fit the width of a box of this style (its padding left out), broken
// between words, and inside a word only when the word alone is wider than the box. A line broken
// between words ends with that space, so that the lines joined give the text back, every character
// in its place. An empty text gives no line.
QStringList wrapLines(const QString& text, const TextStyle& style, double boxWidth);
// The distance between two lines of a memo of this style, in report units.
double linePitch(const TextStyle& style);

// A rectangle: fill (none when invalid) and frame (none when the width is 0).
class Shape : public Object {
public:
    Shape(QString name, QRectF geometry, QColor fill, QColor frame, double frameWidth)
        : Object(Type::Shape, std::move(name), geometry), m_fill(fill), m_frame(frame), m_frameWidth(frameWidth) {}
    QColor fill() const { return m_fill; }
    QColor frame() const { return m_frame; }
    double frameWidth() const { return m_frameWidth; }

private:
    QColor m_fill, m_frame;
    double m_frameWidth;
};

// A straight line from the top-left of its geometry to the bottom-right: a zero width makes it
// vertical, a zero height horizontal.
class Line : public Object {
public:
    Line(QString name, QRectF geometry, QColor colour, double width)
        : Object(Type::Line, std::move(name), geometry), m_colour(colour), m_width(width) {}
    QColor colour() const { return m_colour; }
    double penWidth() const { return m_width; }

private:
    QColor m_colour;
    double m_width;
};

// Objects held by a band or placed on a page.
class ObjectList {
public:
    Memo& addMemo(const QString& name, QRectF geometry, const TextStyle& style);
    Shape& addShape(const QString& name, QRectF geometry, QColor fill, QColor frame = {}, double frameWidth = 0);
    Line& addLine(const QString& name, QPointF from, QPointF to, QColor colour = Qt::black, double width = 1);
    const std::vector<std::unique_ptr<Object>>& objects() const { return m_objects; }

protected:
    std::vector<std::unique_ptr<Object>> m_objects;
};

enum class BandKind {
    ReportTitle, // once, at the top of the first page
    MasterData,  // once (one row, no data set); may be split across pages
    Footer,      // once, right after the master data (not at the bottom of the page)
};

class Band : public Object, public ObjectList {
public:
    Band(BandKind kind, QString name, double height)
        : Object(Type::Band, std::move(name), QRectF(0, 0, 0, height)), m_kind(kind),
          m_allowSplit(kind == BandKind::MasterData) {}
    BandKind kind() const { return m_kind; }
    // Whether a band taller than the room left on a page is split there (between memo lines), or
    // moved whole to the next page. Master data bands split, the others do not.
    bool allowSplit() const { return m_allowSplit; }
    void setAllowSplit(bool allow) { m_allowSplit = allow; }

private:
    BandKind m_kind;
    bool m_allowSplit;
};

class Page : public ObjectList {
public:
    Page(QString name, QPageSize size, QPageLayout::Orientation orientation, QMarginsF marginsMm);

    const QString& name() const { return m_name; }
    QPageSize pageSize() const { return m_size; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QMarginsF marginsMm() const { return m_margins; }
    QPageLayout layout() const;
    // The paper and the printable area, in report units.
    QSizeF paperSize() const;
    QRectF printableRect() const;

    Band& addBand(BandKind kind, const QString& name, double height);
    const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }

private:
    QString m_name;
    QPageSize m_size;
    QPageLayout::Orientation m_orientation;
    QMarginsF m_margins;
    std::vector<std::unique_ptr<Band>> m_bands;
};

class Template {
public:
    explicit Template(QString name = {});
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const QString& name() const { return m_name; }
    Page& addPage(const QString& name, QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
                  double marginMm);
    const std::vector<std::unique_ptr<Page>>& pages() const { return m_pages; }

    // Any object by name (pages are found by findPage); nullptr when there is none.
    Object* find(const QString& name) const;
    Memo* findMemo(const QString& name) const;
    Band* findBand(const QString& name) const;
    Page* findPage(const QString& name) const;

    // Builds the pages afresh from the template as it stands, discarding those prepared before.
    void prepare();
    const Prepared& prepared() const { return m_prepared; }

    // Shows the print dialog (the system's default printer preselected, one copy, all pages,
    // collated) and prints the prepared pages on the printer chosen. Cancelling prints nothing and
    // says nothing; a printer that cannot be used is reported in a message box (Failed).
    PrintResult print(QWidget* owner) const { return m_prepared.print(owner, m_name); }
    // Shows the prepared pages in the preview window, modal and maximised, offering the commands
    // given; the user may print from there.
    void preview(QWidget* owner, Prepared::PreviewActions actions = Prepared::PreviewAll) const {
        m_prepared.preview(owner, m_name, actions);
    }
    // Writes the prepared pages to a PDF file; false when the file cannot be written.
    bool exportPdf(const QString& fileName) const { return m_prepared.exportPdf(fileName, m_name); }

private:
    QString m_name;
    std::vector<std::unique_ptr<Page>> m_pages;
    Prepared m_prepared;
};

} // namespace Report
