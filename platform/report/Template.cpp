// The banded report engine's templates, filled by name and prepared into pages.
#include "platform/report/Template.h"

#include "archive/Formats.h"
#include "platform/AppEnv.h"
#include "platform/report/Paint.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace Report {

// --- the template -------------------------------------------------------------------------------

void Memo::setText(const QString& text) {
    // CR LF comes first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
    // not three.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    // Splitting an empty text would give one empty line, so that case is handled apart to leave
    // the memo with no lines.
    m_lines = text.isEmpty() ? QStringList() : text.split(breaks);
}

// Fills each line greedily, word by word, and starts a new one when the next word no longer fits.
// A box 100 wide with padding 2 leaves (100 - 4) * 0.96 = 92.16 units for the letters.
QStringList wrapLines(const QString& text, const TextStyle& style, double boxWidth) {
    const QFont font = style.font();
    // A little room to spare: a printer's resolution measures the letters a little differently.
    const double room = (boxWidth - 2 * style.padding) * 0.96;
    auto fits = [&](const QString& line) { return measuredWidth(font, line) <= room; };
    QStringList out;
    for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            // The line is empty here when the first word of a paragraph is already too wide;
            // without the test a line holding just a space would come out.
            if (!line.isEmpty())
                out << line + QLatin1Char(' '); // the space stays: the lines joined give the text back
            line = word;
            // A word wider than the box goes on in pieces, as many letters as fit on each line.
            while (!fits(line) && line.size() > 1) {
                // The whole line is known not to fit, so the search starts one letter shorter. It
                // stops at one letter even if that does not fit, so every pass takes something off
                // and the loop ends. With seven letters and room for three, "abcdefg" gives "abc",
                // then "def", and "g" is left.
                qsizetype n = line.size() - 1;
                while (n > 1 && !fits(line.left(n)))
                    --n;
                out << line.left(n);
                // The rest stays the current line, so the next word can still join it.
                line = line.mid(n);
            }
        }
        // Done even for an empty line, which keeps blank paragraphs: "a\n\nb" gives three lines.
        out << line;
    }
    // An empty text gives no lines here, just as in Memo::setText.
    if (out.size() == 1 && out.first().isEmpty())
        return {};
    return out;
}

Memo& ObjectList::addMemo(const QString& name, QRectF geometry, const TextStyle& style) {
    // The list owns the object through a pointer, so the returned reference stays valid when later
    // additions make the vector grow.
    m_objects.push_back(std::make_unique<Memo>(name, geometry, style));
    return static_cast<Memo&>(*m_objects.back());
}

Shape& ObjectList::addShape(const QString& name, QRectF geometry, QColor fill, QColor frame, double frameWidth) {
    m_objects.push_back(std::make_unique<Shape>(name, geometry, fill, frame, frameWidth));
    return static_cast<Shape&>(*m_objects.back());
}

Line& ObjectList::addLine(const QString& name, QPointF from, QPointF to, QColor colour, double width) {
    // The points are taken as the two corners without sorting them, so a line drawn upwards has a
    // negative height.
    m_objects.push_back(std::make_unique<Line>(name, QRectF(from, to), colour, width));
    return static_cast<Line&>(*m_objects.back());
}

Page::Page(QString name, QPageSize size, QPageLayout::Orientation orientation, QMarginsF marginsMm)
    : m_name(std::move(name)), m_size(std::move(size)), m_orientation(orientation), m_margins(marginsMm) {}

QPageLayout Page::layout() const {
    // The layout carries zero margins because the template's margins are already in the item
    // positions: PageBuilder adds the top-left of printableRect() to each of them. Setting them
    // here as well would count them twice.
    return QPageLayout(m_size, m_orientation, QMarginsF(), QPageLayout::Millimeter);
}

QSizeF Page::paperSize() const {
    // QPageSize gives A4 as 210 x 297 mm whatever the orientation, so landscape swaps the sides:
    // 297 x 210 mm, about 1122.5 x 793.7 units.
    QSizeF s = m_size.size(QPageSize::Millimeter);
    if (m_orientation == QPageLayout::Landscape)
        s.transpose();
    return s * UnitsPerMm;
}

QRectF Page::printableRect() const {
    // A4 landscape with 10 mm margins leaves 277 x 190 mm, about 1046.9 x 718.1 units.
    const QSizeF paper = paperSize();
    return QRectF(QPointF(mm(m_margins.left()), mm(m_margins.top())),
                  QPointF(paper.width() - mm(m_margins.right()), paper.height() - mm(m_margins.bottom())));
}

Band& Page::addBand(BandKind kind, const QString& name, double height) {
    // Bands are printed in the order they are added, whatever their kind.
    m_bands.push_back(std::make_unique<Band>(kind, name, height));
    return *m_bands.back();
}

Template::Template(QString name) : m_name(std::move(name)) {}
Template::~Template() = default;

Page& Template::addPage(const QString& name, QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
                        double marginMm) {
    m_pages.push_back(
        std::make_unique<Page>(name, QPageSize(size), orientation, QMarginsF(marginMm, marginMm, marginMm, marginMm)));
    return *m_pages.back();
}

// Searches page by page: first the objects placed on the page, then each band followed by its own
// objects. The first match wins, so a repeated name hides the later ones. The template keeps
// ownership of the result.
Object* Template::find(const QString& name) const {
    auto inList = [&](const ObjectList& list) -> Object* {
        for (const auto& o : list.objects())
            if (o->name() == name)
                return o.get();
        return nullptr;
    };
    for (const auto& page : m_pages) {
        if (Object* o = inList(*page))
            return o;
        for (const auto& band : page->bands()) {
            if (band->name() == name)
                return band.get();
            if (Object* o = inList(*band))
                return o;
        }
    }
    return nullptr;
}

Memo* Template::findMemo(const QString& name) const {
    // The type is tested on the first object of that name only; if that is a shape, the result is
    // null even when a later memo has the same name.
    Object* o = find(name);
    return o && o->type() == Object::Type::Memo ? static_cast<Memo*>(o) : nullptr;
}

Band* Template::findBand(const QString& name) const {
    Object* o = find(name);
    return o && o->type() == Object::Type::Band ? static_cast<Band*>(o) : nullptr;
}

Page* Template::findPage(const QString& name) const {
    for (const auto& page : m_pages)
        if (page->name() == name)
            return page.get();
    return nullptr;
}

// --- preparing ------------------------------------------------------------------------------------

namespace {

// Tolerance in report units for comparing positions, so that rounding left by repeated additions
// and subtractions does not push a band that just fits onto another page.
constexpr double Epsilon = 1e-6;

// A memo's distance between lines in report units: its own pitch, or its font's line spacing.
double pitchOf(const TextStyle& style) {
    if (style.linePitch > 0)
        return style.linePitch;
    return measuredLineSpacing(style.font());
}

QString expanded(const QString& line) {
    if (!line.contains(QLatin1Char('[')))
        return line;
    QString out = line;
    // Date and time are read anew for each line, so two lines expanded in one run can show
    // different seconds.
    out.replace(QLatin1String("[DATE]"), Formats::DateToStr(AppEnv::today()));
    out.replace(QLatin1String("[TIME]"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    return out;
}

// An object of a band on its way onto the pages: where it stands in the part of the band still to
// be placed, and (for memos) the lines still to be printed.
struct Piece {
    // Points into the template, which must stay unchanged while the pages are being built.
    const Object* object;
    QRectF rect;
    QStringList lines; // all of the memo's lines; those from first on are still to be printed
    // An index is advanced instead of removing printed lines, so the parts of a long memo can
    // share one list.
    qsizetype first = 0;
};

PreparedItem itemFor(const Piece& piece, QPointF origin) {
    PreparedItem item;
    item.name = piece.object->name();
    item.rect = piece.rect.translated(origin);
    switch (piece.object->type()) {
    case Object::Type::Memo: {
        item.kind = PreparedItem::Kind::Text;
        item.style = static_cast<const Memo*>(piece.object)->style();
        // An uncut memo passes its list on as it is; a tail passes only the lines from first on.
        item.lines = piece.first == 0 ? piece.lines : piece.lines.mid(piece.first);
        break;
    }
    case Object::Type::Shape: {
        auto* shape = static_cast<const Shape*>(piece.object);
        item.kind = PreparedItem::Kind::Rect;
        item.fill = shape->fill();
        item.pen = shape->frame();
        item.penWidth = shape->frameWidth();
        break;
    }
    case Object::Type::Line: {
        auto* line = static_cast<const Line*>(piece.object);
        item.kind = PreparedItem::Kind::Line;
        item.pen = line->colour();
        item.penWidth = line->penWidth();
        break;
    }
    // Present for the sake of the switch: the add functions of ObjectList put only memos, shapes
    // and lines in the list.
    case Object::Type::Band:
        break;
    }
    return item;
}

std::vector<Piece> piecesOf(const ObjectList& list) {
    std::vector<Piece> pieces;
    for (const auto& o : list.objects()) {
        Piece piece{o.get(), o->geometry(), {}, 0};
        if (o->type() == Object::Type::Memo) {
            auto* memo = static_cast<const Memo*>(o.get());
            // Expansion works on this copy, so the template keeps its [DATE] and [TIME] for the
            // next preparation. It happens before any cutting, so the parts of a split band agree
            // on the moment.
            piece.lines = memo->lines();
            if (memo->expressions())
                for (QString& l : piece.lines)
                    l = expanded(l);
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Lays the bands of one template page out on as many prepared pages as they need.
class PageBuilder {
public:
    PageBuilder(const Page& page, std::vector<PreparedPage>& out) : m_page(page), m_out(out) {
        // The area and the background are worked out once and serve every page this builder adds.
        m_area = page.printableRect();
        m_background = piecesOf(page);
    }

    void run() {
        // Comes before any band because emitPart() writes to the last page of the output. A
        // template page without bands therefore still gives one page.
        newPage();
        for (const auto& band : m_page.bands())
            place(*band);
    }

private:
    void newPage() {
        PreparedPage p;
        p.layout = m_page.layout();
        // The page's own objects are repeated on each page and come before the band items in the
        // list.
        for (const Piece& piece : m_background)
            p.items.push_back(itemFor(piece, m_area.topLeft()));
        m_out.push_back(std::move(p));
        m_y = 0;
    }

    void emitPart(const QString& name, const std::vector<Piece>& pieces, double height) {
        PreparedPage& page = m_out.back();
        const QPointF origin = m_area.topLeft() + QPointF(0, m_y);
        page.bands.push_back({name, QRectF(origin, QSizeF(m_area.width(), height))});
        for (const Piece& piece : pieces)
            page.items.push_back(itemFor(piece, origin));
        // Moves the next band to just below this part.
        m_y += height;
    }

    // Where to cut a band part so that no memo line and no other object is cut through; at most
    // room, and 0 when nothing of the band fits.
    static double cutFor(const std::vector<Piece>& pieces, double room) {
        // Lowering the cut for one object can make it run through another, so the pass repeats
        // until nothing moves. With room 100, a memo from 4 to 200 at pitch 15 allows six lines,
        // cut 94; a shape from 90 to 98 is now crossed, cut 90; the memo then allows five lines,
        // cut 79.
        double cut = room;
        for (bool changed = true; changed;) {
            changed = false;
            for (const Piece& piece : pieces) {
                const QRectF& r = piece.rect;
                if (!(r.top() < cut - Epsilon && r.bottom() > cut + Epsilon))
                    continue; // not straddling the cut
                double allowed = r.top();
                if (piece.object->type() == Object::Type::Memo) {
                    const double pitch = pitchOf(static_cast<const Memo*>(piece.object)->style());
                    // Epsilon keeps a line that fits exactly from being lost to rounding.
                    const double fit = std::floor((cut - r.top()) / pitch + Epsilon);
                    allowed = r.top() + std::max(0.0, fit) * pitch;
                }
                if (allowed < cut - Epsilon) {
                    cut = allowed;
                    changed = true;
                }
            }
        }
        return cut;
    }

    void place(const Band& band) {
        std::vector<Piece> pieces = piecesOf(band);
        double height = band.height();
        const double pageHeight = m_area.height();
        for (;;) {
            const double room = pageHeight - m_y;
            // A band, or what is left of one, that fits is printed and ends the loop.
            if (height <= room + Epsilon) {
                emitPart(band.name(), pieces, height);
                return;
            }
            double cut = band.allowSplit() ? cutFor(pieces, room) : 0;
            if (cut <= Epsilon) {
                // newPage() sets m_y to 0, so this retry happens at most once before each cut. A
                // band 1000 high that may not split, met at m_y 100 on a page of 718.1, moves to a
                // fresh page, is cut at 718.1 and leaves 281.9 for the page after.
                if (m_y > Epsilon) { // try again on a fresh page
                    newPage();
                    continue;
                }
                // Taller than a whole page and impossible to cut cleanly: cut where the page ends.
                cut = room;
            }
            splitAt(band.name(), pieces, cut);
            height -= cut;
            newPage();
        }
    }

    // Prints the part of the band above cut, and leaves in pieces what remains below it.
    void splitAt(const QString& name, std::vector<Piece>& pieces, double cut) {
        std::vector<Piece> now, later;
        for (Piece& piece : pieces) {
            // A copy, because the piece may be shifted or moved from below while r is still
            // needed.
            const QRectF r = piece.rect;
            if (r.bottom() <= cut + Epsilon) {
                now.push_back(piece);
            } else if (r.top() >= cut - Epsilon) {
                // Places in the remainder count from its new top, which is the cut.
                piece.rect.translate(0, -cut);
                later.push_back(piece);
            } else if (piece.object->type() == Object::Type::Memo) {
                const double pitch = pitchOf(static_cast<const Memo*>(piece.object)->style());
                // Counts whole lines only, so one the cut would run through goes to the next part.
                // A memo from 4 to 200 at pitch 15, cut at 79, prints five lines and leaves a tail
                // 121 high.
                const int fit = int(std::max(0.0, std::floor((cut - r.top()) / pitch + Epsilon)));
                // Only the lines printed here are copied; the rest stays shared with the tail.
                Piece head{piece.object, r, piece.lines.mid(piece.first, fit), 0};
                head.rect.setBottom(cut);
                now.push_back(std::move(head));
                Piece tail = std::move(piece);
                // A box can be taller than its text: with two lines left and room for five, first
                // stops at the end of the list and the tail goes on as an empty box.
                tail.first = std::min(tail.first + fit, tail.lines.size());
                tail.rect = QRectF(r.left(), 0, r.width(), r.bottom() - cut);
                later.push_back(std::move(tail));
            } else {
                // Reached only when place() forces the cut at the page end, since cutFor() never
                // leaves a shape or line across its cut.
                piece.rect.moveTop(0); // whole, at the top of the next part
                later.push_back(piece);
            }
        }
        emitPart(name, now, cut);
        pieces = std::move(later);
    }

    const Page& m_page;
    std::vector<PreparedPage>& m_out;
    QRectF m_area;
    std::vector<Piece> m_background;
    double m_y = 0;
};

} // namespace

void Template::prepare() {
    // Starting from an empty result keeps a second call from adding to the earlier pages.
    m_prepared = Prepared();
    for (const auto& page : m_pages)
        PageBuilder(*page, m_prepared.pages).run();
}

double linePitch(const TextStyle& style) {
    // Gives callers the same pitch that page cutting uses, so a box sized by its line count agrees
    // with where its lines are cut.
    return pitchOf(style);
}

} // namespace Report
