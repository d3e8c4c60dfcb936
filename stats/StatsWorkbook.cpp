// The statistics as an Excel workbook.
#include "stats/StatsWorkbook.h"

#include "archive/SpreadsheetWriter.h"
#include "export/WorkbookOutput.h"
#include "stats/StatsCharts.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <list>
#include <memory>
#include <vector>

using namespace Statistics;

namespace StatsWorkbook {

namespace {
// Sheet names and titles stay in the memory the library points at until the workbook is closed.
class Book {
public:
    explicit Book(const QString& path) {
        // Temporary files go to the folder of the workbook itself. The bytes are held in a member
        // because tmpdir below is a bare pointer into them.
        m_folder = QFile::encodeName(QFileInfo(path).absolutePath());
        lxw_workbook_options options{};
        options.tmpdir = m_folder.data();
        m_output = std::make_unique<WorkbookOutput>(path, options);
        m_book = workbook_new_opt(m_output->libraryPath(), &options);
        // Thrown from the constructor, so the destructor does not run; the members already built,
        // m_output among them, are still destroyed.
        if (!m_book)
            throw SpreadsheetError(QStringLiteral("Il file non può essere creato."));
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_header = workbook_add_format(m_book);
        format_set_bold(m_header);
        format_set_bg_color(m_header, 0xDCE8F4);
        format_set_border(m_header, LXW_BORDER_THIN);
        m_percent = workbook_add_format(m_book);
        format_set_num_format(m_percent, "0.0%");
        m_decimal = workbook_add_format(m_book);
        format_set_num_format(m_decimal, "0.0");
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);
        format_set_font_color(m_title, 0x1D4A70);
    }
    ~Book() {
        // Null after close(), which keeps the workbook from being closed and freed twice.
        if (m_book)
            workbook_close(m_book); // given up part way: freed, the file is left to the caller
    }

    // Returns a UTF-8 pointer that stays good as long as the Book: a list does not move its
    // elements when it grows, so later calls leave earlier pointers intact.
    const char* keep(const QString& text) {
        m_texts.push_back(text.toUtf8());
        return m_texts.back().constData();
    }
    lxw_worksheet* sheet(const QString& name) { return workbook_add_worksheet(m_book, keep(name)); }
    // Rows and columns count from 0 here and in the library; a null format means the default one.
    void text(lxw_worksheet* ws, int row, int column, const QString& value, lxw_format* format = nullptr) {
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(column), keep(value), format);
    }
    void number(lxw_worksheet* ws, int row, int column, double value, lxw_format* format = nullptr) {
        worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(column), value, format);
    }
    // Writes row 0 and freezes it, so it stays in view while the data scrolls. The first column is
    // wider for the row names; with five names, columns 1 to 4 get the common width. Data
    // therefore starts at row 1 on the sheets that use this.
    void headers(lxw_worksheet* ws, const QStringList& names) {
        for (int c = 0; c < names.size(); ++c)
            text(ws, 0, c, names[c], m_header);
        worksheet_set_column(ws, 0, 0, 18, nullptr);
        worksheet_set_column(ws, 1, lxw_col_t(names.size() - 1), 14, nullptr);
        worksheet_freeze_panes(ws, 1, 0);
    }
    // A chart of the given type whose series take their values from columns of rows 2..rows+1 and
    // their names from the header row, categories from the first column; placed right of the table.
    lxw_chart* chart(lxw_worksheet* ws, const QString& sheetName, uint8_t type, int rows, std::vector<int> columns,
                     std::vector<uint32_t> colours, const QString& title, int anchorColumn, int anchorRow = 1) {
        lxw_chart* c = workbook_add_chart(m_book, type);
        const char* name = keep(sheetName);
        for (size_t i = 0; i < columns.size(); ++i) {
            // The series starts without ranges, which are then set by number. With 12 rows they
            // run from index 1 to 12, rows 2 to 13 as the spreadsheet shows them.
            lxw_chart_series* s = chart_add_series(c, nullptr, nullptr);
            chart_series_set_categories(s, name, 1, 0, lxw_row_t(rows), 0);
            chart_series_set_values(s, name, 1, lxw_col_t(columns[i]), lxw_row_t(rows), lxw_col_t(columns[i]));
            chart_series_set_name_range(s, name, 0, lxw_col_t(columns[i]));
            lxw_chart_fill fill{};
            // Colours are matched to the columns by position and start over when there are fewer
            // of them; the list must not be empty.
            fill.color = colours[i % colours.size()];
            chart_series_set_fill(s, &fill);
            // A line chart shows its colour through the line and not the fill, so it is set here
            // too.
            if (type == LXW_CHART_LINE) {
                lxw_chart_line line{};
                line.color = colours[i % colours.size()];
                line.width = 2.25;
                chart_series_set_line(s, &line);
            }
        }
        chart_title_set_name(c, keep(title));
        // A lone series is already named by the chart's title.
        if (columns.size() < 2)
            chart_legend_set_position(c, LXW_CHART_LEGEND_NONE);
        else
            chart_legend_set_position(c, LXW_CHART_LEGEND_BOTTOM);
        lxw_chart_options place{};
        place.x_scale = 1.6;
        place.y_scale = 1.3;
        worksheet_insert_chart_opt(ws, lxw_row_t(anchorRow), lxw_col_t(anchorColumn), c, &place);
        return c;
    }
    void close() {
        lxw_workbook* closing = m_book;
        // Cleared before the result is checked: workbook_close() frees the workbook even when it
        // fails, and the throw below would otherwise let the destructor close it again.
        m_book = nullptr;
        const lxw_error error = workbook_close(closing);
        if (error != LXW_NO_ERROR)
            throw SpreadsheetError(QString::fromUtf8(lxw_strerror(error)));
        // Reached only when the library has closed the workbook without an error.
        m_output->finish();
    }

    lxw_format* bold() const { return m_bold; }
    lxw_format* percent() const { return m_percent; }
    lxw_format* decimal() const { return m_decimal; }
    lxw_format* title() const { return m_title; }

private:
    QByteArray m_folder;
    std::unique_ptr<WorkbookOutput> m_output;
    lxw_workbook* m_book = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_header = nullptr;
    lxw_format* m_percent = nullptr;
    lxw_format* m_decimal = nullptr;
    lxw_format* m_title = nullptr;
    // Destroyed after the destructor's body has run, so the texts are still there when
    // workbook_close() is called from it.
    std::list<QByteArray> m_texts;
};

// Drops the alpha byte that QColor puts on top: 0xFF1D4A70 becomes 0x1D4A70, the form the library
// expects.
uint32_t rgb(const QColor& c) {
    return uint32_t(c.rgb() & 0xFFFFFF);
}

// A fraction, not a percentage: 3 of 12 is 0.25, which the percent format shows as 25.0%. An empty
// whole gives 0 instead of a division by zero.
double share(int part, int whole) {
    return whole ? double(part) / whole : 0.0;
}
} // namespace

// Writes the sheets in the order they will have in the workbook. An exception on the way leaves
// through Book's destructor, which frees the workbook without finishing the output.
void write(const QString& path, const Figures& f, const QString& restaurant) {
    Book book(path);

    // Summary: who, when, the totals.
    {
        lxw_worksheet* ws = book.sheet(QStringLiteral("Riepilogo"));
        worksheet_set_column(ws, 0, 0, 34, nullptr);
        worksheet_set_column(ws, 1, 2, 16, nullptr);
        // The next free row. The last write on a row carries the row++, so a line that is left out
        // leaves no gap. With a restaurant's name the column headings land on row 3, without it on
        // row 2.
        int row = 0;
        if (!restaurant.isEmpty())
            book.text(ws, row++, 0, restaurant, book.title());
        book.text(ws, row++, 0, QStringLiteral("Statistiche delle prenotazioni ") + periodText(f.from, f.to),
                  book.bold());
        ++row;
        book.text(ws, row, 1, QStringLiteral("Periodo"), book.bold());
        book.text(ws, row++, 2, QStringLiteral("Un anno prima"), book.bold());
        const Totals& t = f.totals;
        book.text(ws, row, 0, QStringLiteral("Prenotazioni"));
        book.number(ws, row, 1, t.bookings);
        book.number(ws, row++, 2, t.lastYearBookings);
        book.text(ws, row, 0, QStringLiteral("Coperti"));
        book.number(ws, row, 1, double(t.covers));
        book.number(ws, row++, 2, double(t.lastYearCovers));
        book.text(ws, row, 0, QStringLiteral("Media persone per prenotazione"));
        book.number(ws, row++, 1, t.averageParty(), book.decimal());
        if (f.outcomesKnown) {
            book.text(ws, row, 0, QStringLiteral("Non presentati"));
            book.number(ws, row++, 1, t.noShows);
            book.text(ws, row, 0, QStringLiteral("Quota non presentati"));
            book.number(ws, row++, 1, t.noShowRate(), book.percent());
            book.text(ws, row, 0, QStringLiteral("Annullate"));
            book.number(ws, row++, 1, t.cancelled);
            book.text(ws, row, 0, QStringLiteral("Quota annullate"));
            book.number(ws, row++, 1, t.cancelledRate(), book.percent());
        }
        // The change is optional, and its line is left out when there is none. It comes in percent
        // while the format multiplies by 100, so 12.5 is stored as 0.125 and shown as 12.5%.
        if (const auto change = t.bookingsChange()) {
            book.text(ws, row, 0, QStringLiteral("Prenotazioni rispetto all'anno prima"));
            book.number(ws, row++, 1, *change / 100.0, book.percent());
        }
        if (const auto change = t.coversChange()) {
            book.text(ws, row, 0, QStringLiteral("Coperti rispetto all'anno prima"));
            book.number(ws, row++, 1, *change / 100.0, book.percent());
        }
        if (t.withoutPersons) {
            ++row;
            book.text(ws, row++, 0, withoutPersonsLine(t.withoutPersons));
        }
    }

    // Covers and bookings by day, week or month, against the year before.
    {
        // The same name goes to the sheet and to the charts, whose ranges refer to the sheet by
        // it.
        const QString name = QStringLiteral("Andamento");
        lxw_worksheet* ws = book.sheet(name);
        // Only the headers are taken from the table; the cells are written below as numbers, so
        // that the spreadsheet can calculate and chart them. Their order has to follow the
        // headers.
        book.headers(ws, StatsCharts::seriesTable(f).headers);
        int row = 1;
        for (const Bucket& b : f.series) {
            book.text(ws, row, 0, bucketName(b, f.step));
            book.number(ws, row, 1, b.bookings);
            book.number(ws, row, 2, double(b.covers));
            book.number(ws, row, 3, b.lastYearBookings);
            book.number(ws, row, 4, double(b.lastYearCovers));
            ++row;
        }
        const int rows = int(f.series.size());
        // Column 4 before column 2 puts the year before on the left of each pair, as on paper; the
        // colours follow the same order. The anchor at column 6 leaves one empty column after the
        // five of the table.
        book.chart(ws, name, LXW_CHART_COLUMN, rows, {4, 2},
                   {rgb(StatsCharts::lastYear()), rgb(StatsCharts::thisYear())}, QStringLiteral("Coperti"), 6);
        book.chart(ws, name, LXW_CHART_LINE, rows, {3, 1},
                   {rgb(StatsCharts::bookingsLastYear()), rgb(StatsCharts::bookings())}, QStringLiteral("Prenotazioni"),
                   6, 22); // under the covers' chart
    }

    // Weekday by meal, average covers, tinted by the spreadsheet's colour scale.
    {
        lxw_worksheet* ws = book.sheet(QStringLiteral("Giorni e pasti"));
        book.headers(ws, StatsCharts::heatTable(f).headers);
        int row = 1;
        for (const MealRow& meal : f.meals) {
            book.text(ws, row, 0, meal.name);
            // A weekday with a zero in days stays blank instead of showing 0.0, and a blank cell
            // does not pull down the low end of the colour scale.
            for (int d = 0; d < 7; ++d)
                if (meal.days[size_t(d)])
                    book.number(ws, row, d + 1, meal.average(d), book.decimal());
            ++row;
        }
        // The scale covers the seven weekday columns and one row per meal, rows 1 to 3 for three
        // meals. Without meals the last row would come before the first.
        if (!f.meals.empty()) {
            lxw_conditional_format scale{};
            scale.type = LXW_CONDITIONAL_2_COLOR_SCALE;
            scale.min_color = 0xF2F7FB;
            scale.max_color = rgb(StatsCharts::thisYear());
            worksheet_conditional_format_range(ws, 1, 1, lxw_row_t(f.meals.size()), 7, &scale);
        }
    }

    // Party sizes.
    {
        const QString name = QStringLiteral("Persone");
        lxw_worksheet* ws = book.sheet(name);
        book.headers(ws, StatsCharts::sizesTable(f).headers);
        // The shares are taken of the bookings counted in the bands, so together they make 100%
        // when there are any.
        int all = 0;
        for (int n : f.sizes)
            all += n;
        for (int band = 0; band < SizeBands; ++band) {
            book.text(ws, band + 1, 0, sizeBandName(band));
            book.number(ws, band + 1, 1, f.sizes[size_t(band)]);
            book.number(ws, band + 1, 2, share(f.sizes[size_t(band)], all), book.percent());
        }
        book.chart(ws, name, LXW_CHART_COLUMN, SizeBands, {1}, {rgb(StatsCharts::thisYear())},
                   QStringLiteral("Persone per prenotazione"), 4);
    }

    // Outcomes by month, when the store records them.
    if (f.outcomesKnown) {
        const QString name = QStringLiteral("Esiti");
        lxw_worksheet* ws = book.sheet(name);
        book.headers(ws, StatsCharts::outcomesTable(f).headers);
        int row = 1;
        for (const MonthOutcomes& m : f.outcomes) {
            // A bucket made only to have the month named the same way as in the series.
            book.text(ws, row, 0, bucketName(Bucket{m.month, m.month}, Step::Month));
            book.number(ws, row, 1, m.bookings);
            book.number(ws, row, 2, m.noShows);
            book.number(ws, row, 3, m.cancelled);
            // Shares of that month's own bookings: 2 no-shows in 40 give 0.05, shown as 5.0%.
            // These two columns, not the counts, feed the chart.
            book.number(ws, row, 4, share(m.noShows, m.bookings), book.percent());
            book.number(ws, row, 5, share(m.cancelled, m.bookings), book.percent());
            ++row;
        }
        book.chart(ws, name, LXW_CHART_COLUMN, int(f.outcomes.size()), {4, 5},
                   {rgb(StatsCharts::noShows()), rgb(StatsCharts::cancelled())},
                   QStringLiteral("Non presentati e annullate"), 7);
    }

    // Lead times, for the cards that record their creation.
    {
        const QString name = QStringLiteral("Anticipo");
        lxw_worksheet* ws = book.sheet(name);
        book.headers(ws, StatsCharts::leadsTable(f).headers);
        for (int band = 0; band < LeadBands; ++band) {
            book.text(ws, band + 1, 0, leadBandName(band));
            book.number(ws, band + 1, 1, f.leads[size_t(band)]);
            // Measured against the bookings with a creation date, not all of them. With none,
            // share() gives 0 and the sheet is still written, while the printed pages leave the
            // figure out.
            book.number(ws, band + 1, 2, share(f.leads[size_t(band)], f.withCreation), book.percent());
        }
        book.chart(ws, name, LXW_CHART_COLUMN, LeadBands, {1}, {rgb(StatsCharts::thisYear())},
                   QStringLiteral("Anticipo della prenotazione"), 4);
    }

    // Occupancy, with tables configured.
    if (f.seats > 0) {
        const QString name = QStringLiteral("Occupazione");
        lxw_worksheet* ws = book.sheet(name);
        book.headers(ws, StatsCharts::occupancyTable(f).headers);
        for (int i = 0; i < int(f.meals.size()); ++i) {
            const MealRow& meal = f.meals[size_t(i)];
            book.text(ws, i + 1, 0, meal.name);
            book.number(ws, i + 1, 1, double(meal.totalCovers()));
            book.number(ws, i + 1, 2, meal.totalDays());
            book.number(ws, i + 1, 3, f.seats);
            // Looked up by the meal's index in f.meals; a meal without an occupancy is written as
            // 0.
            book.number(ws, i + 1, 4, f.occupancy(i).value_or(0.0), book.percent());
        }
        book.chart(ws, name, LXW_CHART_BAR, int(f.meals.size()), {4}, {rgb(StatsCharts::thisYear())},
                   QStringLiteral("Occupazione dei posti"), 6);
    }
    // Has to be called explicitly and last: the destructor would also close the workbook, but it
    // drops the library's error and does not finish the output.
    book.close();
}

} // namespace StatsWorkbook
