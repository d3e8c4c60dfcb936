// The statistics' figures as charts and as tables.
#include "stats/StatsCharts.h"

#include "platform/Look.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Statistics;

namespace StatsCharts {

namespace {
// Built once on first use and then shared, so numbers get Italian separators whatever the system's
// locale.
const QLocale& italian() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// The cast keeps the division from being an integer one: 3 of 8 gives "37,5 %". A whole of 0 gives
// a dash instead of a division by zero.
QString share(int part, int whole) {
    return whole ? percent(double(part) / whole) : QStringLiteral("—");
}

QFont chartFont(int size = 11, bool bold = false) {
    return Look::font(QStringLiteral("Tahoma"), size, bold);
}

// Animation is off so that a chart drawn right after it is built already shows its full bars. The
// caller owns the result until a chart view takes it.
QChart* newChart() {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(chartFont());
    return chart;
}

// The border is the fill with its brightness divided by 1.25, so it follows whatever colour is
// passed.
QBarSet* barSet(const QString& name, const QColor& colour) {
    auto* set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(colour.darker(125));
    return set;
}

// The names must differ from each other: Qt's category axis doesn't take a name twice, and a
// dropped one would shift the labels after it. Nine names or more get the smaller font, and
// fifteen or more are also turned upright.
QBarCategoryAxis* categoryAxis(const QStringList& names) {
    auto* axis = new QBarCategoryAxis;
    axis->append(names);
    axis->setLabelsFont(chartFont(names.size() > 8 ? 9 : 10));
    if (names.size() > 14)
        axis->setLabelsAngle(-90);
    return axis;
}

// A value axis from 0 to a round figure above the largest value, with whole-number labels.
QValueAxis* valueAxis(double largest, const QString& format = QStringLiteral("%d")) {
    auto* axis = new QValueAxis;
    // The floor of 1 keeps the range from collapsing to nothing when all the values are 0.
    axis->setRange(0, std::max(1.0, largest));
    // Widens the range just set to round ends and picks the ticks, so it has to follow setRange.
    axis->applyNiceNumbers();
    axis->setLabelFormat(format);
    axis->setLabelsFont(chartFont(10));
    return axis;
}

// "gen", or "gen 26" when the period runs over two years.
QString shortMonth(QDate month, bool oneYear) {
    // The bucket starts and ends on the same date because only its month name is wanted, and that
    // name is cut to three letters. The year added for longer periods keeps January 2025 and
    // January 2026 apart on a category axis.
    const QString name = bucketName(Bucket{month, month}, Step::Month).left(3);
    return oneYear ? name : name + QStringLiteral(" ") + month.toString(QStringLiteral("yy"));
}

// Reaches only axes already added to the chart, so call it after addAxis.
void axisTitle(QChart* chart, const QString& title) {
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
        axis->setTitleText(title);
        axis->setTitleFont(chartFont(10));
    }
}

// One set of bars over the named categories.
QChart* bars(const QStringList& names, const QList<qreal>& values, const QString& setName, const QColor& colour,
             const QString& format = QStringLiteral("%d")) {
    QChart* chart = newChart();
    auto* series = new QBarSeries;
    QBarSet* set = barSet(setName, colour);
    set->append(values);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // The bars' labels use Qt's "@value" placeholder while the axis uses a printf format, so the
    // one is derived from the other. The match is on the exact text "%d %%"; any other format
    // gives bare values.
    series->setLabelsFormat(format == QLatin1String("%d %%") ? QStringLiteral("@value %") : QStringLiteral("@value"));
    // Six significant digits write counts up to 999999 in full.
    series->setLabelsPrecision(6);
    set->setLabelColor(QColor(0x33, 0x33, 0x33));
    set->setLabelFont(chartFont(10));
    // The series and each axis must belong to the chart before attachAxis can join them, hence the
    // order add series, add axis, attach.
    chart->addSeries(series);
    QBarCategoryAxis* x = categoryAxis(names);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // max_element on an empty list returns its end, which must not be read.
    const double largest = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // The 15 % of headroom leaves space for the labels above the bars: a largest value of 40 asks
    // for an axis up to 46 before rounding.
    QValueAxis* y = valueAxis(largest * 1.15, format);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // With a single set, the legend would only repeat what the figure is about.
    chart->legend()->hide();
    return chart;
}
} // namespace

QString whole(qint64 n) {
    return italian().toString(n);
}

QString decimal(double x, int digits) {
    return italian().toString(x, 'f', digits);
}

// Takes a fraction, not a percentage, and doesn't clamp it: 1.2 gives "120,0 %".
QString percent(double share) {
    return decimal(share * 100.0) + QStringLiteral(" %");
}

// Cells are matched to headers by position alone, so a new column needs its header and its cell at
// the same place.
Table seriesTable(const Figures& f) {
    Table t{{QStringLiteral("Periodo"), QStringLiteral("Prenotazioni"), QStringLiteral("Coperti"),
             QStringLiteral("Prenotazioni un anno prima"), QStringLiteral("Coperti un anno prima")},
            {}};
    for (const Bucket& b : f.series)
        t.rows << QStringList{bucketName(b, f.step), whole(b.bookings), whole(b.covers), whole(b.lastYearBookings),
                              whole(b.lastYearCovers)};
    return t;
}

// The meal's name is in column 0 and weekday d in column d + 1. fillHeatGrid reads the cells by
// these positions, so the layout can't change here alone.
Table heatTable(const Figures& f) {
    Table t{{QStringLiteral("Pasto")}, {}};
    for (int d = 0; d < 7; ++d)
        t.headers << weekdayShort(d);
    for (const MealRow& meal : f.meals) {
        QStringList row{meal.name};
        // A weekday with no days counted gets a dash, which tells it from one that was counted and
        // averages "0,0".
        for (int d = 0; d < 7; ++d)
            row << (meal.days[size_t(d)] ? decimal(meal.average(d)) : QStringLiteral("—"));
        t.rows << row;
    }
    return t;
}

Table sizesTable(const Figures& f) {
    Table t{{QStringLiteral("Persone"), QStringLiteral("Prenotazioni"), QStringLiteral("Quota")}, {}};
    // The bands are summed first because each row's share needs the whole. If every band is 0, the
    // shares are dashes.
    int all = 0;
    for (int n : f.sizes)
        all += n;
    for (int band = 0; band < SizeBands; ++band)
        t.rows << QStringList{sizeBandName(band), whole(f.sizes[size_t(band)]), share(f.sizes[size_t(band)], all)};
    return t;
}

// Both rates are taken of the month's own bookings: 40 bookings with 3 no-shows and 5 cancelled
// give "7,5 %" and "12,5 %".
Table outcomesTable(const Figures& f) {
    Table t{{QStringLiteral("Mese"), QStringLiteral("Prenotazioni"), QStringLiteral("Non presentati"),
             QStringLiteral("Annullate"), QStringLiteral("Quota non presentati"), QStringLiteral("Quota annullate")},
            {}};
    for (const MonthOutcomes& m : f.outcomes)
        t.rows << QStringList{bucketName(Bucket{m.month, m.month}, Step::Month),
                              whole(m.bookings),
                              whole(m.noShows),
                              whole(m.cancelled),
                              share(m.noShows, m.bookings),
                              share(m.cancelled, m.bookings)};
    return t;
}

QString leadsLeftOut(const Figures& f) {
    // With 6117 bookings, 4200 of them with a known creation time, 1917 are left out and the
    // plural sentence is used. A difference of exactly 1 takes the singular one.
    const int unknown = f.totals.bookings - f.withCreation;
    if (f.withCreation == 0 || unknown <= 0)
        return {};
    // Inside this function the variable hides the helper function of the same name.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return unknown == 1 ? QStringLiteral("1 prenotazione su %1 non è contata: registrata prima che il programma ne "
                                         "annotasse la data.")
                              .arg(italian.toString(f.totals.bookings))
                        : QStringLiteral("%1 prenotazioni su %2 non sono contate: registrate prima che il programma "
                                         "ne annotasse la data.")
                              .arg(italian.toString(unknown), italian.toString(f.totals.bookings));
}

// Shares are of the bookings with a known creation time, not of all of them: with 100 bookings, 80
// of them known, a band of 20 reads "25,0 %". The rest are told by leadsLeftOut.
Table leadsTable(const Figures& f) {
    Table t{{QStringLiteral("Anticipo"), QStringLiteral("Prenotazioni"), QStringLiteral("Quota")}, {}};
    for (int band = 0; band < LeadBands; ++band)
        t.rows << QStringList{leadBandName(band), whole(f.leads[size_t(band)]),
                              share(f.leads[size_t(band)], f.withCreation)};
    return t;
}

Table occupancyTable(const Figures& f) {
    Table t{{QStringLiteral("Pasto"), QStringLiteral("Coperti"), QStringLiteral("Giorni serviti"),
             QStringLiteral("Posti"), QStringLiteral("Occupazione")},
            {}};
    // Goes by index because occupancy() takes the meal's position. When it has no value the cell
    // is a dash.
    for (int i = 0; i < int(f.meals.size()); ++i) {
        const MealRow& meal = f.meals[size_t(i)];
        const auto occupancy = f.occupancy(i);
        t.rows << QStringList{meal.name, whole(meal.totalCovers()), whole(meal.totalDays()), whole(f.seats),
                              occupancy ? percent(*occupancy) : QStringLiteral("—")};
    }
    return t;
}

// Covers are bars read on the left axis, bookings are lines read on the right one. Each axis has
// its own maximum, so the smaller of the two figures isn't flattened by the larger.
QChart* seriesChart(const Figures& f) {
    QChart* chart = newChart();
    QStringList names;
    auto* covers = new QBarSeries;
    QBarSet* now = barSet(QStringLiteral("Coperti"), thisYear());
    QBarSet* before = barSet(QStringLiteral("Coperti un anno prima"), lastYear());
    auto* booked = new QLineSeries;
    booked->setName(QStringLiteral("Prenotazioni"));
    booked->setPen(QPen(bookings(), 2));
    auto* bookedBefore = new QLineSeries;
    bookedBefore->setName(QStringLiteral("Prenotazioni un anno prima"));
    bookedBefore->setPen(QPen(bookingsLastYear(), 2, Qt::DashLine));
    double mostCovers = 0, mostBookings = 0;
    for (int i = 0; i < int(f.series.size()); ++i) {
        const Bucket& b = f.series[size_t(i)];
        names << bucketName(b, f.step);
        *now << qreal(b.covers);
        *before << qreal(b.lastYearCovers);
        // Qt centres category i of a bar chart at x = i, so using the index as x puts each point
        // over the middle of its group of bars.
        booked->append(i, b.bookings);
        bookedBefore->append(i, b.lastYearBookings);
        mostCovers = std::max({mostCovers, double(b.covers), double(b.lastYearCovers)});
        mostBookings = std::max({mostBookings, double(b.bookings), double(b.lastYearBookings)});
    }
    // Sets stand side by side in the order they are appended, so the year before is on the left of
    // the present one.
    covers->append(before);
    covers->append(now);
    chart->addSeries(covers);
    chart->addSeries(bookedBefore);
    chart->addSeries(booked);
    QBarCategoryAxis* x = categoryAxis(names);
    chart->addAxis(x, Qt::AlignBottom);
    QValueAxis* left = valueAxis(mostCovers);
    left->setTitleText(QStringLiteral("Coperti"));
    left->setTitleFont(chartFont(10));
    chart->addAxis(left, Qt::AlignLeft);
    QValueAxis* right = valueAxis(mostBookings);
    right->setTitleText(QStringLiteral("Prenotazioni"));
    right->setTitleFont(chartFont(10));
    chart->addAxis(right, Qt::AlignRight);
    covers->attachAxis(x);
    covers->attachAxis(left);
    // The lines share the bars' category axis but must be attached to the right axis, or they
    // would be drawn to the wrong scale.
    for (QLineSeries* line : {bookedBefore, booked}) {
        line->attachAxis(x);
        line->attachAxis(right);
    }
    return chart;
}

QChart* sizesChart(const Figures& f) {
    QStringList names;
    QList<qreal> values;
    for (int band = 0; band < SizeBands; ++band) {
        // The last band gets a short label to fit under its bar; the table keeps the full name
        // from sizeBandName.
        names << (band == SizeBands - 1 ? QStringLiteral("11+") : sizeBandName(band));
        values << f.sizes[size_t(band)];
    }
    QChart* chart = bars(names, values, QStringLiteral("Prenotazioni"), thisYear());
    axisTitle(chart, QStringLiteral("persone"));
    return chart;
}

// Draws rates, not counts, so that busy and quiet months compare.
QChart* outcomesChart(const Figures& f) {
    QChart* chart = newChart();
    auto* series = new QBarSeries;
    QBarSet* noShow = barSet(QStringLiteral("Non presentati"), noShows());
    QBarSet* cancel = barSet(QStringLiteral("Annullate"), cancelled());
    QStringList names;
    double largest = 0;
    // Decides whether the labels carry the year. Within one year the month names alone are already
    // distinct.
    const bool oneYear = f.from.year() == f.to.year();
    for (const MonthOutcomes& m : f.outcomes) {
        names << shortMonth(m.month, oneYear);
        // Starting from 100.0 makes the sum floating: 3 of 40 gives 7.5. A month without bookings
        // is drawn as 0, where the table has a dash.
        const double a = m.bookings ? 100.0 * m.noShows / m.bookings : 0;
        const double b = m.bookings ? 100.0 * m.cancelled / m.bookings : 0;
        *noShow << a;
        *cancel << b;
        largest = std::max({largest, a, b});
    }
    series->append(noShow);
    series->append(cancel);
    chart->addSeries(series);
    QBarCategoryAxis* x = categoryAxis(names);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // The axis reaches at least 5 %, so a month with a rate of 1 % doesn't look like a full bar.
    QValueAxis* y = valueAxis(std::max(5.0, largest), QStringLiteral("%d %%"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

QChart* leadsChart(const Figures& f) {
    QStringList names;
    QList<qreal> values;
    // The labels follow the order of f.leads. The array is sized by LeadBands, so raising that
    // constant without adding a label leaves a null pointer here and an empty name on the axis.
    // The dashes aren't ASCII, hence fromUtf8.
    static const char* const kShort[LeadBands] = {"0", "1–2", "3–7", "8–30", "31+"};
    for (int band = 0; band < LeadBands; ++band) {
        names << QString::fromUtf8(kShort[band]);
        values << f.leads[size_t(band)];
    }
    QChart* chart = bars(names, values, QStringLiteral("Prenotazioni"), thisYear());
    axisTitle(chart, QStringLiteral("giorni di anticipo"));
    return chart;
}

// A meal whose occupancy isn't known gets a bar of 0, while occupancyTable writes a dash for it.
QChart* occupancyChart(const Figures& f) {
    QStringList names;
    QList<qreal> values;
    for (int i = 0; i < int(f.meals.size()); ++i) {
        names << f.meals[size_t(i)].name;
        values << std::round(100.0 * f.occupancy(i).value_or(0.0)); // whole percents on the bars
    }
    return bars(names, values, QStringLiteral("Occupazione"), thisYear(), QStringLiteral("%d %%"));
}

QColor heatTint(double share) {
    // From near white to the window's steel blue.
    const QColor low(0xF2, 0xF7, 0xFB), high = thisYear();
    // Outside 0 to 1 the mix could leave the 0 to 255 range of a colour channel. A share of 0.5
    // gives red 156, green 189, blue 216, halfway between the two ends.
    share = std::clamp(share, 0.0, 1.0);
    return QColor(int(std::lround(low.red() + (high.red() - low.red()) * share)),
                  int(std::lround(low.green() + (high.green() - low.green()) * share)),
                  int(std::lround(low.blue() + (high.blue() - low.blue()) * share)));
}

// The texts come from heatTable, so grid and table show the same figures; the tints are worked out
// from the unrounded averages.
void fillHeatGrid(QTableWidget* grid, const Figures& f) {
    const Table t = heatTable(f);
    // Clears cells and headers but keeps the grid's size. The counts are set next, before the
    // labels, because labels beyond the current count are ignored.
    grid->clear();
    grid->setColumnCount(7);
    grid->setRowCount(int(f.meals.size()));
    QStringList days = t.headers.mid(1);
    grid->setHorizontalHeaderLabels(days);
    QStringList meals;
    for (const MealRow& meal : f.meals)
        meals << meal.name;
    grid->setVerticalHeaderLabels(meals);
    // One maximum for the whole grid, not one per meal, so equal tints mean equal averages in any
    // row.
    double largest = 0;
    for (const MealRow& meal : f.meals)
        for (int d = 0; d < 7; ++d)
            largest = std::max(largest, meal.average(d));
    for (int r = 0; r < int(f.meals.size()); ++r)
        for (int d = 0; d < 7; ++d) {
            const double value = f.meals[size_t(r)].average(d);
            // With every average at 0 the cells keep the palest tint instead of dividing by zero.
            const double part = largest > 0 ? value / largest : 0;
            auto* cell = new QTableWidgetItem(t.rows[r][d + 1]);
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setBackground(heatTint(part));
            // Past 0.55 the tint is too dark for the blue text. With a largest average of 40, a
            // cell of 30 (0.75) is written in white and one of 20 (0.5) in blue.
            cell->setForeground(part > 0.55 ? QColor(Qt::white) : QColor(0x1D, 0x4A, 0x70));
            cell->setToolTip(QStringLiteral("%1, %2: %3 coperti in media").arg(meals[r], days[d], t.rows[r][d + 1]));
            // The grid takes ownership of the item.
            grid->setItem(r, d, cell);
        }
}

QString totalsLine(const Figures& f) {
    const Totals& t = f.totals;
    QStringList parts{QStringLiteral("Prenotazioni %1").arg(whole(t.bookings)),
                      QStringLiteral("Coperti %1").arg(whole(t.covers)),
                      QStringLiteral("Media per prenotazione %1").arg(decimal(t.averageParty()))};
    // Without known outcomes both rates are left out, since a figure here would read as a measured
    // one.
    if (f.outcomesKnown) {
        parts << QStringLiteral("Non presentati %1").arg(percent(t.noShowRate()));
        parts << QStringLiteral("Annullate %1").arg(percent(t.cancelledRate()));
    }
    parts << QStringLiteral("Rispetto all'anno prima: prenotazioni %1, coperti %2")
                 .arg(changeText(t.bookingsChange()), changeText(t.coversChange()));
    return parts.join(QStringLiteral(" · "));
}

} // namespace StatsCharts
