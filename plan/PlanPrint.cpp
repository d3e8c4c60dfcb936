// The plan on paper.
#include "plan/PlanPrint.h"

#include "plan/PlanLegend.h"
#include "plan/PlanView.h"
#include "platform/PrintHeading.h"

#include <QLocale>

namespace PlanPrint {

namespace {
using namespace Report;

const QColor kInk(0xFF1F3A5Fu);
const QColor kRule(0xFFB8C0CCu);
const QColor kHourRule(0xFF7F8FA6u);
const QColor kDim(0xFF5A6270u);
const QColor kConflict(0xFFC62828u);
const QColor kShort(0xFFF57C00u);

// A4 landscape with 10 mm margins.
const double kWidth = mm(277);
const double kLabel = mm(30);
const double kRow = mm(7.2);
const double kHeader = mm(6);
const double kLane = mm(4.6); // each further lane of overlapping bookings

// The base for the memos made here: left aligned and centred in height. A caller that wants
// another alignment changes its own copy.
TextStyle style(double points, bool bold = false, QColor colour = Qt::black) {
    TextStyle s;
    s.family = QStringLiteral("Arial");
    s.hint = QFont::SansSerif;
    s.size = pt(points);
    s.bold = bold;
    s.colour = colour;
    s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return s;
}
} // namespace

QString title(QDate date) {
    return PrintHeading::title(QStringLiteral("Piano di sala"), date);
}

// Works in three passes: rows are cut into pieces no taller than a page, pieces are gathered into
// pages, and each page is drawn with the same time scale. prepare() runs once all pages are
// filled.
std::unique_ptr<Template> make(const PlanDay::Layout& layout, const Settings::All& settings) {
    auto report = std::make_unique<Template>(QStringLiteral("Piano di sala"));
    // A row as printed: all its lanes, or, for a row with more overlapping bookings than one page
    // holds, as many lanes as fit, the others on the following pages.
    struct Piece {
        // row is an index into layout.rows; the piece shows lanes firstLane up to, but not
        // including, firstLane + lanes.
        int row, firstLane, lanes;
    };
    // The first lane costs a whole row and each further one kLane: 20 * 7.2 / 4.6 is 31.3, so 32
    // lanes fit, 149.8 mm of the 151.2 that 21 rows take.
    const int lanesPerPage = 1 + int((kRowsPerPage - 1) * kRow / kLane);
    std::vector<Piece> pieces;
    // A row of 40 lanes becomes two pieces, lanes 0 to 31 and 32 to 39. The max with 1 gives a row
    // without lanes a piece as well.
    for (int r = 0; r < int(layout.rows.size()); ++r)
        for (int lane = 0, lanes = std::max(1, layout.rows[size_t(r)].lanes); lane < lanes; lane += lanesPerPage)
            pieces.push_back({r, lane, std::min(lanesPerPage, lanes - lane)});
    const int count = int(pieces.size());
    // Takes an index into pieces, not into layout.rows.
    const auto heightOf = [&](int i) { return kRow + (pieces[size_t(i)].lanes - 1) * kLane; };
    // Rows page by page, as many as fit: kRowsPerPage single-lane rows fill one.
    std::vector<std::pair<int, int>> spans;
    for (int r = 0; r < count;) {
        int last = r;
        double used = heightOf(r);
        // The 0.01 absorbs rounding in the summed heights, so that 21 single-lane rows still count
        // as fitting. The first piece of a page is taken without a test, so the outer loop moves
        // on each time.
        while (last + 1 < count && used + heightOf(last + 1) <= kRowsPerPage * kRow + 0.01)
            used += heightOf(++last);
        spans.push_back({r, last});
        r = last + 1;
    }
    const int pages = int(spans.size());
    // Across the page, the hours that hold bookings (whole hours), not the whole of the day's meals:
    // the blocks get the width.
    int first = layout.last, last = layout.first;
    for (const PlanDay::Block& b : layout.blocks) {
        // The start goes down to its whole hour, 19:35 to 19:00, and a block counts for at least
        // one step even when its end is not after its start.
        first = std::min(first, b.start - b.start % 60);
        last = std::max(last, std::max(b.end, b.start + PlanDay::kStep));
    }
    // With no blocks, first and last keep their crossed starting values, and the whole of the
    // layout's hours is printed instead.
    if (first >= last) {
        first = layout.first;
        last = layout.last;
    }
    // Up to the next whole hour, so the last hour has the width of its name.
    first = std::max(first, layout.first);
    // 22:30 is 1350, with 30 minutes over the hour, so it becomes 1380, 23:00; a whole hour stays
    // as it is.
    last = last % 60 ? last + 60 - last % 60 : last;
    // At least one column, since the width is divided by it. From 19:00 to 23:00 in quarter-hour
    // steps there are 16 columns of about 15.4 mm.
    const int columns = std::max(1, (last - first) / PlanDay::kStep);
    const double slot = (kWidth - kLabel) / columns;
    const auto xOf = [&](int minute) { return kLabel + double(minute - first) / PlanDay::kStep * slot; };

    for (int p = 0; p < pages; ++p) {
        // Despite the names, both are indexes into pieces, and lastRow is included.
        const auto [firstRow, lastRow] = spans[size_t(p)];
        // Where the rows of this page start, one below the other.
        std::vector<double> tops;
        double y = kHeader;
        for (int r = firstRow; r <= lastRow; ++r) {
            // tops[k] belongs to piece firstRow + k, so every lookup below subtracts firstRow.
            tops.push_back(y);
            y += heightOf(r);
        }
        const double bottom = y;
        Page& page = report->addPage(QStringLiteral("Page%1").arg(p + 1), QPageSize::A4, QPageLayout::Landscape, 10);

        Band& head = PrintHeading::addTo(page, mm(17), QRectF(0, 0, kWidth, mm(9)), 14, title(layout.date));
        TextStyle sub = style(10, true, kInk);
        head.addMemo(QStringLiteral("txtRistorante"), QRectF(0, mm(10), kWidth * 0.6, mm(6)), sub)
            .setText(settings.restaurant.name.trimmed());
        TextStyle pageNo = style(9, false, kDim);
        pageNo.alignment = Qt::AlignRight | Qt::AlignVCenter;
        head.addMemo(QStringLiteral("txtPagina"), QRectF(kWidth * 0.6, mm(10), kWidth * 0.4, mm(6)), pageNo)
            .setText(pages > 1 ? QStringLiteral("Foglio %1 di %2").arg(p + 1).arg(pages) : QString());

        // One band holds the hours and all the page's rows. It must not split, because the rows
        // were already shared out to fit the page.
        Band& body = page.addBand(BandKind::MasterData, QStringLiteral("MasterData"), bottom + mm(1));
        body.setAllowSplit(false);
        // The hours across the top, and their lines down the rows.
        body.addShape(QStringLiteral("shpOre"), QRectF(0, 0, kWidth, kHeader), QColor(0xFF4682B4u));
        // The line at last closes the grid, but no hour is written there: its text starts at the
        // line and would run past the right edge.
        for (int m = first; m <= last; m += PlanDay::kStep) {
            const bool hour = m % 60 == 0;
            body.addLine(QStringLiteral("linQuarto"), QPointF(xOf(m), kHeader), QPointF(xOf(m), bottom),
                         hour ? kHourRule : kRule, hour ? 0.8 : 0.3);
            if (hour && m < last) {
                TextStyle h = style(8, true, Qt::white);
                body.addMemo(QStringLiteral("txtOra"), QRectF(xOf(m), 0, slot * 4, kHeader), h)
                    .setText(PlanDay::clock(m));
            }
        }
        // The rows, their tables' names at the left.
        for (int r = firstRow; r <= lastRow; ++r) {
            const double top = tops[size_t(r - firstRow)];
            const PlanDay::Row& row = layout.rows[size_t(pieces[size_t(r)].row)];
            const double height = heightOf(r);
            // The tint covers only the label column. It alternates by place on the page, so each
            // page starts plain, and the unassigned row has its own colour wherever it falls.
            if ((r - firstRow) % 2 || row.unassigned)
                body.addShape(QStringLiteral("shpRiga"), QRectF(0, top, kLabel, height),
                              row.unassigned ? QColor(0xFFFFF6E0u) : QColor(0xFFF1F4F8u));
            TextStyle label = style(9, true, row.unassigned ? QColor(0xFF8F4F0Cu) : kInk);
            QString text = row.name;
            if (!row.room.isEmpty())
                text += QStringLiteral("  (") + row.room + QLatin1Char(')');
            if (pieces[size_t(r)].firstLane > 0)
                text += QStringLiteral("\n(segue)"); // under the name: the label column is narrow
            body.addMemo(QStringLiteral("txtTavolo"), QRectF(0, top, kLabel, height), label).setText(text);
            body.addLine(QStringLiteral("linRiga"), QPointF(0, top + height), QPointF(kWidth, top + height), kRule,
                         0.4);
        }
        // The blocks of these rows.
        for (const PlanDay::Block& b : layout.blocks) {
            // Looks for the piece on this page that holds the block's row and lane; a block
            // without one here is drawn with the page that has it. Lane 35 of a 40-lane row falls
            // in the piece starting at 32, as its fourth lane.
            int at = firstRow;
            while (at <= lastRow && (pieces[size_t(at)].row != b.row || b.lane < pieces[size_t(at)].firstLane ||
                                     b.lane >= pieces[size_t(at)].firstLane + pieces[size_t(at)].lanes))
                ++at;
            if (at > lastRow)
                continue;
            const PlanDay::Booking& booking = layout.bookings[size_t(b.booking)];
            const int lanes = pieces[size_t(at)].lanes;
            // 0.8 mm stays free above and below. Two lanes make a row of 11.8 mm, so each gets
            // 5.1, of which the box fills 4.7.
            const double lane = (heightOf(at) - mm(1.6)) / lanes;
            const double top = tops[size_t(at - firstRow)] + mm(0.8) + (b.lane - pieces[size_t(at)].firstLane) * lane;
            // A short booking still gets one slot of width, and the box below is cut at the right
            // edge of the page.
            const double left = xOf(b.start), right = std::max(xOf(b.end), left + slot);
            const QRectF box(left, top, std::min(right, kWidth) - left, lane - (lanes > 1 ? mm(0.4) : 0));
            const QColor fill = b.conflict ? QColor(0xFFF6D5D5u) : planBlockColour(booking);
            const bool small = !booking.seatsProblem.isEmpty();
            // A conflict outranks a seats problem in the frame's colour; either one thickens the
            // frame.
            body.addShape(QStringLiteral("shpBlocco"), box, fill,
                          b.conflict ? kConflict
                          : small    ? kShort
                                     : fill.darker(140),
                          b.conflict || small ? 1.5 : 0.6);
            const bool dark = !b.conflict && booking.status == PlanDay::Status::Open;
            TextStyle t = style(7, true, dark ? Qt::white : kInk);
            // One arg call takes all three values, so a name that itself contains a mark like %2
            // is printed unchanged.
            QString text = QStringLiteral("%1 · %2 · %3")
                               .arg(booking.name, QString::number(booking.persons),
                                    booking.timeText.isEmpty() ? QStringLiteral("?") : booking.timeText);
            if (b.conflict)
                text = QStringLiteral("! ") + text;
            // Added after the conflict's mark, so a block with both problems starts with the
            // warning sign, then the exclamation mark.
            if (small)
                text = QStringLiteral("\u26A0 ") + text;
            if (b.joined)
                text += QStringLiteral(" (") + booking.tablesText + QLatin1Char(')');
            body.addMemo(QStringLiteral("txtBlocco"), box, t).setText(text);
        }

        Band& foot = page.addBand(BandKind::Footer, QStringLiteral("Footer"), mm(12));
        // What the colours mean: the day's meals, then the outcomes and the marks.
        TextStyle key = style(7, false, kInk);
        double x = 0;
        for (const PlanLegend::Meal& meal : PlanLegend::meals(settings, layout)) {
            foot.addShape(QStringLiteral("shpLegenda"), QRectF(x, mm(2.8), mm(3), mm(3)), meal.colour,
                          meal.colour.darker(140), 0.6);
            foot.addMemo(QStringLiteral("txtLegenda"), QRectF(x + mm(3.5), mm(2), mm(30), mm(4.5)), key)
                .setText(meal.name);
            // The step is estimated from the name's length, not measured: a name of four letters
            // moves the next meal 12 mm along.
            x += mm(6) + mm(1.5) * meal.name.size();
        }
        // The outcomes follow the last meal on the same line, and their width shrinks by what the
        // meals took; the marks get a line of their own below.
        foot.addMemo(QStringLiteral("txtLegendaEsiti"), QRectF(x + mm(2), mm(2), kWidth * 0.75 - x, mm(4.5)), key)
            .setText(PlanLegend::outcomeLines().join(QStringLiteral(" · ")));
        foot.addMemo(QStringLiteral("txtLegendaSegni"), QRectF(0, mm(6.5), kWidth * 0.75, mm(4.5)), key)
            .setText(PlanLegend::markLines().join(QStringLiteral(" · ")));
        TextStyle small = style(8, false, kDim);
        small.alignment = Qt::AlignRight | Qt::AlignVCenter;
        Memo& printed =
            foot.addMemo(QStringLiteral("txtStampa"), QRectF(kWidth * 0.75, mm(2), kWidth * 0.25, mm(5)), small);
        printed.setText(QStringLiteral("Stampa eseguita in data [DATE]"));
        // Switched on for this memo alone, the one whose text carries a bracketed expression.
        printed.setExpressions(true);
    }
    report->prepare();
    return report;
}

} // namespace PlanPrint
