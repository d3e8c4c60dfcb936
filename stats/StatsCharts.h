// The statistics' figures as charts and as tables.
#pragma once
#include "service/Statistics.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QChart;
class QTableWidget;

// The statistics' figures as charts and as tables, the same figures in both. The window, the print
// and the workbook read the tables from here, so the three never disagree.
namespace StatsCharts {

// A figure as rows of text: its column headers and one row per bucket, band or meal.
struct Table {
    QStringList headers;
    QList<QStringList> rows;
};

Table seriesTable(const Statistics::Figures& f);
Table heatTable(const Statistics::Figures& f); // average covers, meals by weekday
Table sizesTable(const Statistics::Figures& f);
Table outcomesTable(const Statistics::Figures& f);
Table leadsTable(const Statistics::Figures& f);
// "1.917 prenotazioni su 6.117 non sono contate: …", the bookings without a known creation time
// that the lead-time chart leaves out; empty when it leaves none out (or has nothing to show).
QString leadsLeftOut(const Statistics::Figures& f);
Table occupancyTable(const Statistics::Figures& f);

QChart* seriesChart(const Statistics::Figures& f);
QChart* sizesChart(const Statistics::Figures& f);
QChart* outcomesChart(const Statistics::Figures& f);
QChart* leadsChart(const Statistics::Figures& f);
QChart* occupancyChart(const Statistics::Figures& f);
// The tinted grid: a meal per row, a weekday per column, the average covers in each cell.
void fillHeatGrid(QTableWidget* grid, const Statistics::Figures& f);
// The tint of a cell whose value is `share` of the grid's largest (0 to 1).
QColor heatTint(double share);

// The line of totals: "Prenotazioni 124 · Coperti 410 · …".
QString totalsLine(const Statistics::Figures& f);

// Numbers as the window writes them: "1.234", "3,7", "12,5 %".
QString whole(qint64 n);
QString decimal(double x, int digits = 1);
QString percent(double share); // share 0..1

// The colours: this period, the year before (lighter), bookings, no-shows, cancellations.
inline QColor thisYear() {
    return QColor(0x46, 0x82, 0xB4);
}
inline QColor lastYear() {
    return QColor(0xB9, 0xD0, 0xE6);
}
inline QColor bookings() {
    return QColor(0xC0, 0x6B, 0x12);
}
inline QColor bookingsLastYear() {
    return QColor(0xF0, 0xC8, 0x90);
}
inline QColor noShows() {
    return QColor(0xC0, 0x39, 0x2B);
}
inline QColor cancelled() {
    return QColor(0xF0, 0xA4, 0x3A);
}

} // namespace StatsCharts
