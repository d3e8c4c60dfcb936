// The statistics on paper.
#include "stats/StatsPrint.h"

#include "platform/report/Template.h"
#include "stats/StatsCharts.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

using namespace Statistics;
using Report::PreparedItem;
using Report::PreparedPage;

namespace StatsPrint {

namespace {
// The page geometry, in the report's own units: A4 is 210 mm wide, and 15 mm of margin on both
// sides leave 180 mm as kWidth. Titles, charts and the grid below are placed from kMargin and
// kWidth, so a change here moves them together.
constexpr double kPaperWidth = Report::mm(210);
constexpr double kMargin = Report::mm(15);
constexpr double kWidth = kPaperWidth - 2 * kMargin;
const QColor kInk(0x1D, 0x4A, 0x70);
const QColor kAxis(0x99, 0x99, 0x99);

// Padding is zeroed so that text begins at the edge of its rectangle, in line with the bars and
// rules placed at the same coordinates.
Report::TextStyle style(double size, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                        QColor colour = QColor(Qt::black)) {
    Report::TextStyle s;
    s.family = QStringLiteral("Arial");
    s.hint = QFont::SansSerif;
    s.size = size;
    s.bold = bold;
    s.alignment = alignment;
    s.colour = colour;
    s.padding = 0;
    return s;
}

// Appends drawing items to one page in the order of the calls. It holds a reference, so the page
// must outlive the writer; prepare() therefore closes the writer's block before it moves the page
// into the report.
class PageWriter {
public:
    explicit PageWriter(PreparedPage& page) : m_page(page) {}

    void text(const QString& name, const QRectF& rect, const QString& line, const Report::TextStyle& s) {
        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        item.name = name;
        item.rect = rect;
        // Handed over as one line without wrapping; longer text goes through paragraph().
        item.lines = QStringList{line};
        item.style = s;
        m_page.items.push_back(item);
    }
    // Wrapped to the width; returns the height taken.
    double paragraph(const QString& name, double top, const QString& content, const Report::TextStyle& s) {
        const QStringList lines = Report::wrapLines(content, s, kWidth - 24); // room for the printer's rounding
        // The height follows from the wrapped lines, so two lines take twice the pitch. The caller
        // adds the returned value to its own y to place what comes next.
        const double height = Report::linePitch(s) * lines.size();
        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        item.name = name;
        item.rect = QRectF(kMargin, top, kWidth, height);
        item.lines = lines;
        item.style = s;
        m_page.items.push_back(item);
        return height;
    }
    void rect(const QString& name, const QRectF& rect, const QColor& fill, const QColor& pen = QColor(),
              double penWidth = 0) {
        PreparedItem item;
        item.kind = PreparedItem::Kind::Rect;
        item.name = name;
        item.rect = rect;
        item.fill = fill;
        item.pen = pen;
        item.penWidth = penWidth;
        m_page.items.push_back(item);
    }
    void line(const QString& name, QPointF from, QPointF to, const QColor& pen, double width = 1) {
        PreparedItem item;
        item.kind = PreparedItem::Kind::Line;
        item.name = name;
        // The two ends become opposite corners of the rectangle, so a horizontal line is a
        // rectangle of zero height.
        item.rect = QRectF(from, to);
        item.pen = pen;
        item.penWidth = width;
        m_page.items.push_back(item);
    }

private:
    PreparedPage& m_page;
};

// One series of a bar chart. Values and labels are matched to the categories by index; either list
// may be shorter, since barChart() takes a lacking value as 0 and writes nothing for a lacking
// label.
struct BarSet {
    QString name;
    QColor colour;
    QList<double> values;
    QStringList labels; // written above the bars when there is room
};

// A bar chart in the box: a title, the sets side by side in each category, a legend when there are
// two sets, the categories' names under the axis (every few when they are many). Returns its height.
double barChart(PageWriter& w, const QString& name, double top, double height, const QString& title,
                const QStringList& categories, const QList<BarSet>& sets) {
    w.text(name + QStringLiteral("Titolo"), QRectF(kMargin, top, kWidth, 18), title,
           style(14, true, Qt::AlignLeft, kInk));
    double y = top + 22;
    // A legend entry is a swatch of 10 units and a name that starts at 14 and is 200 wide, so it
    // ends at 214, short of the next one at 220. The legend takes 20 units from the plot, not from
    // the space below the chart.
    if (sets.size() > 1) {
        double x = kMargin;
        for (const BarSet& set : sets) {
            w.rect(name + QStringLiteral("Legenda"), QRectF(x, y + 3, 10, 10), set.colour);
            w.text(name + QStringLiteral("Legenda"), QRectF(x + 14, y, 200, 16), set.name, style(10.5));
            x += 220;
        }
        y += 20;
    }
    const double labelsHeight = 16;
    // The gap of 12 above the plot gives the figure over the tallest bar its place. With a height
    // of 200 and one set, the plot runs from top + 34 to top + 184, which is 150 units for the
    // largest value.
    const double plotTop = y + 12, plotBottom = top + height - labelsHeight;
    const double plotLeft = kMargin + 4, plotWidth = kWidth - 8;
    // One maximum for all the sets, so that bars of different sets can be compared. It starts at
    // 0, and stays there when there are no values or all are zero; the height below checks for
    // that before dividing.
    double largest = 0;
    for (const BarSet& set : sets)
        for (double v : set.values)
            largest = std::max(largest, v);
    const int n = int(categories.size());
    w.line(name + QStringLiteral("Asse"), QPointF(plotLeft, plotBottom), QPointF(plotLeft + plotWidth, plotBottom),
           kAxis);
    // Leaves before the division by n. The title and the axis are already drawn, and the full
    // height is still returned, so the figures below keep their place.
    if (n == 0)
        return height;
    const double slot = plotWidth / n;
    // The sets share 80% of the slot, up to 40 units a bar: a slot of 50 with two sets gives bars
    // of 20, a slot of 200 with one set gives 40 instead of 160.
    const double bar = std::min(40.0, slot * 0.8 / std::max<qsizetype>(1, sets.size()));
    // With a plot 680 units wide, 20 names need exactly 680 and all are written; 31 need 1054, and
    // 1.55 rounded up means every second name.
    const int every = std::max(1, int(std::ceil(n * 34.0 / plotWidth))); // names at least 34 units apart
    for (int i = 0; i < n; ++i) {
        const double centre = plotLeft + slot * (i + 0.5);
        // Centres the group on the slot: two bars of 20 start 20 units left of the centre.
        double x = centre - bar * sets.size() / 2;
        for (const BarSet& set : sets) {
            const double v = i < set.values.size() ? set.values[i] : 0;
            const double h = largest > 0 ? (plotBottom - plotTop) * v / largest : 0;
            // A zero draws no bar, but its label is still written below, just above the axis,
            // because h is 0 there.
            if (h > 0)
                w.rect(name + QStringLiteral("Barra"), QRectF(x, plotBottom - h, bar, h), set.colour);
            // Narrow bars go without figures. The field reaches 10 units past the bar on both
            // sides, so the narrowest labelled bar, 14 wide, has 34 units for its text.
            if (i < set.labels.size() && bar >= 14)
                w.text(name + QStringLiteral("Valore"), QRectF(x - 10, plotBottom - h - 13, bar + 20, 12),
                       set.labels[i], style(9, false, Qt::AlignHCenter | Qt::AlignBottom));
            x += bar;
        }
        // The name's field is as wide as the slots it stands for, centred on its own slot. With
        // slots of 22 and every second name written, fields of 44 lie 44 apart and touch without
        // overlapping.
        if (i % every == 0)
            w.text(name + QStringLiteral("Categoria"),
                   QRectF(centre - slot * every / 2, plotBottom + 2, slot * every, 14), categories[i],
                   style(9.5, false, Qt::AlignHCenter | Qt::AlignTop));
    }
    return height;
}

// The tinted grid: a row per meal, a column per weekday, the average covers in each cell.
double heatGrid(PageWriter& w, double top, const Figures& f) {
    // The cells' texts come from this table, while the tints are computed from f.meals. The two
    // must list the meals in the same order; column 0 of the table is the name, hence the d + 1
    // below.
    const StatsCharts::Table t = StatsCharts::heatTable(f);
    w.text(QStringLiteral("SettimanaTitolo"), QRectF(kMargin, top, kWidth, 18),
           QStringLiteral("Coperti medi per giorno e pasto"), style(14, true, Qt::AlignLeft, kInk));
    double y = top + 24;
    const double nameWidth = 110, cellWidth = (kWidth - nameWidth) / 7, cellHeight = 24;
    for (int d = 0; d < 7; ++d)
        w.text(QStringLiteral("SettimanaGiorno"), QRectF(kMargin + nameWidth + d * cellWidth, y, cellWidth, 16),
               t.headers[d + 1], style(10.5, true, Qt::AlignCenter));
    y += 18;
    // The highest average in the whole grid, not in one row, so the same tint means the same
    // covers for any meal.
    double largest = 0;
    for (const MealRow& meal : f.meals)
        for (int d = 0; d < 7; ++d)
            largest = std::max(largest, meal.average(d));
    for (int r = 0; r < int(f.meals.size()); ++r) {
        w.text(QStringLiteral("SettimanaPasto"), QRectF(kMargin, y, nameWidth - 6, cellHeight), f.meals[size_t(r)].name,
               style(10.5, true));
        for (int d = 0; d < 7; ++d) {
            // With a highest average of 40, a cell of 30 has a share of 0.75 and gets white
            // figures, and one of 20 has 0.5 and keeps the dark ink. The limit of 0.55 has to suit
            // the tints of heatTint().
            const double share = largest > 0 ? f.meals[size_t(r)].average(d) / largest : 0;
            // Two units short of the column and the row, which leaves a gap between neighbouring
            // cells.
            const QRectF cell(kMargin + nameWidth + d * cellWidth, y, cellWidth - 2, cellHeight - 2);
            w.rect(QStringLiteral("SettimanaCella"), cell, StatsCharts::heatTint(share));
            w.text(QStringLiteral("SettimanaValore"), cell, t.rows[r][d + 1],
                   style(11, true, Qt::AlignCenter, share > 0.55 ? QColor(Qt::white) : kInk));
        }
        y += cellHeight;
    }
    // Includes the title and the weekday names: three meals take 24 + 18 + 3 * 24 = 114 units.
    return y - top;
}

// The page's heading: the restaurant, the title and the period.
double heading(PageWriter& w, const Figures& f, const QString& restaurant) {
    // Returns the y where the page's content may start: kMargin + 60 with a restaurant's name,
    // kMargin + 34 without, as the title then moves up.
    double y = kMargin;
    if (!restaurant.isEmpty()) {
        w.text(QStringLiteral("Ristorante"), QRectF(kMargin, y, kWidth, 24), restaurant, style(18, true));
        y += 26;
    }
    w.text(QStringLiteral("Titolo"), QRectF(kMargin, y, kWidth, 20),
           QStringLiteral("Statistiche delle prenotazioni ") + periodText(f.from, f.to),
           style(14, false, Qt::AlignLeft, kInk));
    y += 24;
    w.line(QStringLiteral("Filetto"), QPointF(kMargin, y), QPointF(kMargin + kWidth, y), kInk, 1.5);
    return y + 10;
}

// Reads a column of a table back from its Italian text. The percent sign and the dots of the
// thousands are removed and the locale reads the decimal comma, so "1.234,5 %" becomes 1234.5.
// Text that is no number gives 0, and each row must have the column.
QList<double> numbers(const StatsCharts::Table& t, int column) {
    QList<double> out;
    for (const QStringList& row : t.rows)
        out << QLocale(QLocale::Italian)
                   .toDouble(QString(row[column]).remove(QLatin1String(" %")).remove(QLatin1Char('.')));
    return out;
}
} // namespace

// Builds both pages from top to bottom with a running y: a figure's returned height and a gap move
// it on, so a figure left out on the second page leaves no hole.
Report::Prepared prepare(const Figures& f, const QString& restaurant) {
    Report::Prepared report;
    // The layout has no margins of its own because the items' coordinates already include kMargin.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

    PreparedPage first;
    first.layout = a4;
    {
        PageWriter w(first);
        double y = heading(w, f, restaurant);
        y += w.paragraph(QStringLiteral("Totali"), y, StatsCharts::totalsLine(f), style(12, true));
        if (f.totals.withoutPersons)
            y += w.paragraph(QStringLiteral("SenzaPersone"), y + 2, withoutPersonsLine(f.totals.withoutPersons),
                             style(11));
        y += 14;
        QStringList names;
        BarSet now{QStringLiteral("Coperti"), StatsCharts::thisYear(), {}, {}};
        BarSet before{QStringLiteral("Coperti un anno prima"), StatsCharts::lastYear(), {}, {}};
        // Names, values and labels grow together, one entry for each bucket, which keeps their
        // indexes aligned. The year before gets no labels, so the figures over the bars are those
        // of the period itself.
        for (const Bucket& b : f.series) {
            names << bucketName(b, f.step);
            now.values << double(b.covers);
            now.labels << StatsCharts::whole(b.covers);
            before.values << double(b.lastYearCovers);
        }
        y += barChart(w, QStringLiteral("Andamento"), y, 330,
                      QStringLiteral("Coperti per ") + (f.step == Step::Day    ? QStringLiteral("giorno")
                                                        : f.step == Step::Week ? QStringLiteral("settimana")
                                                                               : QStringLiteral("mese")),
                      names, {before, now});
        y += 24;
        heatGrid(w, y, f);
    }
    // Moved only here, after the block has ended the writer that refers to it.
    report.pages.push_back(std::move(first));

    PreparedPage second;
    second.layout = a4;
    {
        PageWriter w(second);
        double y = heading(w, f, restaurant);
        // Column 1 serves twice: read back as a number for the bar's height, and as it stands for
        // the label, which so matches the table exactly. The empty name is not drawn, as a lone
        // set has no legend.
        const auto single = [](const StatsCharts::Table& t, const QColor& colour) {
            BarSet set{QString(), colour, {}, {}};
            set.values = numbers(t, 1);
            for (const QStringList& row : t.rows)
                set.labels << row[1];
            return set;
        };
        const auto categories = [](const StatsCharts::Table& t) {
            QStringList names;
            for (const QStringList& row : t.rows)
                names << row[0];
            return names;
        };
        const StatsCharts::Table sizes = StatsCharts::sizesTable(f);
        y += barChart(w, QStringLiteral("Comitive"), y, 200, QStringLiteral("Persone per prenotazione"),
                      categories(sizes), {single(sizes, StatsCharts::thisYear())});
        y += 18;
        // Columns 4 and 5 are the shares of the month's bookings, as on the workbook's sheet with
        // the same headers, so the bars compare rates and not counts.
        if (f.outcomesKnown) {
            const StatsCharts::Table outcomes = StatsCharts::outcomesTable(f);
            BarSet noShow{QStringLiteral("Non presentati"), StatsCharts::noShows(), numbers(outcomes, 4), {}};
            BarSet cancel{QStringLiteral("Annullate"), StatsCharts::cancelled(), numbers(outcomes, 5), {}};
            for (const QStringList& row : outcomes.rows) {
                noShow.labels << row[4];
                cancel.labels << row[5];
            }
            y += barChart(w, QStringLiteral("Esiti"), y, 210, QStringLiteral("Non presentati e annullate per mese"),
                          categories(outcomes), {noShow, cancel});
            y += 18;
        }
        if (f.withCreation > 0) {
            const StatsCharts::Table leads = StatsCharts::leadsTable(f);
            // With 120 bookings of which 100 have a creation date, the title says that 20 are not
            // counted; at 0 the short title is used.
            const int unknown = f.totals.bookings - f.withCreation;
            const QString title = unknown > 0 ? QStringLiteral("Anticipo della prenotazione (%1 senza data di "
                                                               "registrazione, non contate)")
                                                    .arg(QLocale(QLocale::Italian, QLocale::Italy).toString(unknown))
                                              : QStringLiteral("Anticipo della prenotazione");
            y += barChart(w, QStringLiteral("Anticipo"), y, 190, title, categories(leads),
                          {single(leads, StatsCharts::thisYear())});
            y += 18;
        }
        // Without seats there is nothing to measure the covers against. This is the page's last
        // figure, so its height is not needed.
        if (f.seats > 0) {
            const StatsCharts::Table occupancy = StatsCharts::occupancyTable(f);
            BarSet set{QString(), StatsCharts::thisYear(), numbers(occupancy, 4), {}};
            for (const QStringList& row : occupancy.rows)
                set.labels << row[4];
            barChart(w, QStringLiteral("Occupazione"), y, 190,
                     QStringLiteral("Occupazione dei posti per pasto (%1 posti)").arg(f.seats), categories(occupancy),
                     {set});
        }
    }
    report.pages.push_back(std::move(second));
    return report;
}

} // namespace StatsPrint
