// Gathers the benchmark result lines into a Markdown table and a plot of time against N.
//
// Usage: bench_report RESULTS.tsv TABLE.md PLOT.png
//   RESULTS.tsv holds the lines the benchmarks print (key, label, N, ms, raw-read ms, peak MB,
//   note), from any number of rounds; for each operation and N the fastest line is kept, with the
//   raw read and peak memory of that same run. A line "# note: TEXT" (a size skipped, a
//   measurement not allowed) is listed under the table.
//
// A new benchmark needs nothing here: its key gets a row of its own, after the rows named below,
// in the order its lines first appear. Naming it in kOrder places it among them.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// The figures of one run, replaced only as a whole: ms, rawMs and peakMb belong together, because
// writeTable divides ms by the raw read of that same run.
struct Result {
    QString label;
    double ms = 0;
    double rawMs = 0;
    // -1 stands for a "-" in the results; writeTable leaves the memory out of the cell for it.
    int peakMb = -1;
    QString note;
};

// The rows of the table, in this order; keys missing from the results are left out, keys not named
// here follow.
const char* const kOrder[] = {
    "raw",
    "core-scan",
    "core-imminent",
    "core-pending-lines",
    "core-all-lines",
    "core-save-check",
    "core-day-index",
    "core-day-save-check",
    "core-day-offers",
    "core-customer-index",
    "core-customer-index-update",
    "core-customer-index-distinct",
    "core-fresh-memory",
    "core-customer-index-distinct-again",
    "reminder-text-braces",
    "reminder-text-empty",
    "reminder-text-joined",
    "inbox-request-text",
    "inbox-request-mail",
    "startup-list",
    "startup-show",
    "startup-show-backup",
    "lookup-direct",
    "lookup-scan",
    "summary-pending",
    "summary-pending-worst",
    "summary-expired",
    "summary-fulfilled",
    "search-two",
    "search-none",
    "list-collect",
    "list-sort",
    "export-archive",
    "export-imminent",
    "export-day",
    "export-month",
    "export-file",
    "plain-write",
    "backup-copy",
    "backup-check",
    "launch-empty",
    "launch-archive",
    "launch-archive-pending",
    "raw-cold",
    "launch-cold",
};

// The operations drawn in the plot, with their colours and short names for the legend.
struct Series {
    // Looked up in the table as it stands; a key without results gets neither a line nor a legend
    // row.
    const char* key;
    QColor colour;
    const char* name;
};
// The order here is both the legend's order and the painting order, so a later series covers an
// earlier one where they cross.
const Series kPlotted[] = {
    {"raw", QColor(0x55, 0x55, 0x55), "raw read of the file (floor)"},
    {"startup-show", QColor(0x1f, 0x77, 0xb4), "startup screen: list and alert"},
    {"lookup-scan", QColor(0x2c, 0xa0, 0x2c), "chosen card by the whole scan"},
    {"search-two", QColor(0x17, 0xbe, 0xcf), "search, two criteria"},
    {"summary-pending-worst", QColor(0xd6, 0x27, 0x28), "pending summary, none fulfilled"},
    {"search-none", QColor(0x94, 0x67, 0xbd), "search, every card"},
    {"export-archive", QColor(0xff, 0x7f, 0x0e), "whole-archive export window"},
    {"export-file", QColor(0x8c, 0x56, 0x4b), "its spreadsheet file written"},
};

using Table = QMap<QString, QMap<int, Result>>; // key -> N -> best result

struct Results {
    // QMap iterates in key order, so the last entry of a row is its largest N; writeTable relies
    // on that.
    Table table;
    // Each key here has a row in table with at least one entry, which lets writeTable use the
    // looked-up row without checking it.
    QStringList keys;  // the table's rows, in order
    QStringList notes; // the "# note:" lines, once each
};

// One pass fills the table and remembers the keys as they are met; the row order is settled
// afterwards. A file that can't be opened gives empty results, from which writeTable still writes
// its heading.
Results readResults(const QString& path) {
    Results results;
    Table& table = results.table;
    QStringList seen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return results;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The prefix is seven characters long, hence mid(7) below.
        if (line.startsWith(QLatin1String("# note:"))) {
            const QString note = line.mid(7).trimmed();
            // Several rounds print the same note again, so the trimmed text is compared before it
            // is added.
            if (!results.notes.contains(note))
                results.notes << note;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        // The note is the optional seventh field, so six are enough; a line with fewer is passed
        // over.
        if (f.size() < 6)
            continue;
        bool ok = false;
        const int n = f[2].toInt(&ok);
        if (!ok)
            continue;
        // value(6) gives an empty note when the field is missing, where f[6] would be out of
        // range. A time that doesn't parse becomes 0.
        Result r{f[1], f[3].toDouble(), f[4].toDouble(), f[5] == QLatin1String("-") ? -1 : f[5].toInt(), f.value(6)};
        // operator[] creates the row, so it comes after the checks: a rejected line must not leave
        // an empty one behind.
        auto& byN = table[f[0]];
        // On a tie the earlier line stays: of 12.0, 11.5 and 11.5 ms the second is kept.
        if (!byN.contains(n) || r.ms < byN[n].ms)
            byN[n] = r;
        if (!seen.contains(f[0]))
            seen << f[0];
    }
    for (const char* key : kOrder)
        if (table.contains(QString::fromLatin1(key)))
            results.keys << QString::fromLatin1(key);
    for (const QString& key : seen)
        if (!results.keys.contains(key))
            results.keys << key;
    return results;
}

// Two significant figures: the machine is shared, and the runs differ by more than that.
QString twoFigures(double v) {
    // The logarithm below has no value for zero or less.
    if (v <= 0)
        return QStringLiteral("0");
    // The power of ten of the first figure. 1234 gives 3, a scale of 100 and the text 1200; 0.0456
    // gives -2, a scale of 0.001 and, with three decimals, 0.046.
    const int digits = int(std::floor(std::log10(v)));
    const double scale = std::pow(10.0, digits - 1);
    const double rounded = std::round(v / scale) * scale;
    return QString::number(rounded, 'f', std::max(0, 1 - digits));
}

// 850 becomes "850 ms" and 2345 becomes "2.3 s".
QString timeText(double ms) {
    return ms >= 1000 ? twoFigures(ms / 1000) + QStringLiteral(" s") : twoFigures(ms) + QStringLiteral(" ms");
}

QString withThousands(int n) {
    QString s = QString::number(n);
    // Works from the right, so a comma put in doesn't shift the places still to come: 1000000
    // becomes 1000,000 and then 1,000,000. Stopping above 0 keeps a comma from the front of 100.
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

// Columns follow the order of sizes, and each row must fill all of them, with an empty cell where
// that size was not measured.
void writeTable(const Results& results, const QList<int>& sizes, const QString& path) {
    const Table& table = results.table;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "| operation |";
    for (int n : sizes)
        out << " N = " << withThousands(n) << " |";
    out << " note (largest N) |\n|---|";
    // The separator row needs as many cells as the heading: the operation, each size and the note.
    for (int i = 0; i < sizes.size(); ++i)
        out << "---|";
    out << "---|\n";
    for (const QString& key : results.keys) {
        const auto row = table.constFind(key);
        QString label;
        QString note;
        // Runs through ascending N and overwrites, so the label and note left at the end are those
        // of the largest N, as the heading says.
        for (auto it = row->constBegin(); it != row->constEnd(); ++it) {
            label = it->label;
            note = it->note;
        }
        out << "| " << label << " |";
        for (int n : sizes) {
            const auto r = row->constFind(n);
            if (r == row->constEnd()) {
                out << " |";
                continue;
            }
            out << " " << timeText(r->ms);
            // The raw rows are themselves the measure, so they get no ratio. Elsewhere 90 ms
            // against a raw read of 20 ms shows as (4.5×).
            if (r->rawMs > 0 && key != QLatin1String("raw") && key != QLatin1String("raw-cold"))
                out << " (" << twoFigures(r->ms / r->rawMs) << "×)";
            if (key == QLatin1String("launch-archive") || key == QLatin1String("launch-archive-pending")) {
                const QMap<int, Result> empty = table.value(QStringLiteral("launch-empty"));
                // The launch's cost beyond an empty one at the same N: 340 ms against 300 shows
                // (+40 ms). Both are best times from separate runs, so the difference can fall
                // below zero, and it is then shown as 0.
                if (empty.contains(n))
                    out << " (+" << timeText(std::max(0.0, r->ms - empty[n].ms)) << ")";
            }
            if (r->peakMb >= 0)
                out << ", " << r->peakMb << " MB";
            out << " |";
        }
        out << " " << note << " |\n";
    }
    // The blank line ends the Markdown table; without it the first note would be taken for another
    // row.
    if (!results.notes.isEmpty())
        out << "\n";
    for (const QString& note : results.notes)
        out << "- " << note << "\n";
}

// Needs sizes in ascending order: the last one chooses the width of the N axis, and the points are
// joined in the order given.
void drawPlot(const Table& table, const QList<int>& sizes, const QString& path) {
    const QSize size(900, 540);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    p.setFont(font);

    // Axes: N and milliseconds, both logarithmic, whole decades around the data.
    double lo = 1e300, hi = 0;
    // Only the plotted series set the range, so a slow operation that appears in the table alone
    // doesn't squeeze the lines.
    for (const Series& s : kPlotted)
        for (const Result& r : table.value(QString::fromLatin1(s.key))) {
            lo = std::min(lo, r.ms);
            hi = std::max(hi, r.ms);
        }
    // Leaves before the logarithms and sizes.last(), which need data. Nothing is saved then, so an
    // image already at path stays as it was.
    if (hi <= 0 || sizes.isEmpty())
        return;
    // Times from 3.2 to 4500 ms give an axis from 1 to 10,000.
    const double yMin = std::pow(10.0, std::floor(std::log10(lo)));
    const double yMax = std::pow(10.0, std::ceil(std::log10(hi)));
    const double xMin = 5000, xMax = sizes.last() > 500000 ? 2000000 : 500000;
    const QRectF area(80, 50, 520, 420);
    // Equal ratios of N take equal widths: with the axis ending at 500,000, N = 50,000 is ten
    // times xMin out of a hundred, so it lies halfway, at x = 340.
    auto xAt = [&](double n) { return area.left() + area.width() * std::log(n / xMin) / std::log(xMax / xMin); };
    // Subtracted from the bottom because y grows downwards in the image.
    auto yAt = [&](double ms) { return area.bottom() - area.height() * std::log(ms / yMin) / std::log(yMax / yMin); };

    p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
    // The small margin keeps the top line when repeated multiplying by ten lands a hair above
    // yMax.
    for (double v = yMin; v <= yMax * 1.001; v *= 10)
        p.drawLine(QPointF(area.left(), yAt(v)), QPointF(area.right(), yAt(v)));
    for (int n : sizes)
        p.drawLine(QPointF(xAt(n), area.top()), QPointF(xAt(n), area.bottom()));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(area);
    for (double v = yMin; v <= yMax * 1.001; v *= 10)
        p.drawText(QRectF(0, yAt(v) - 10, area.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter, timeText(v));
    for (int n : sizes)
        p.drawText(QRectF(xAt(n) - 50, area.bottom() + 6, 100, 20), Qt::AlignCenter, withThousands(n));
    p.drawText(QRectF(area.left(), area.bottom() + 26, area.width(), 20), Qt::AlignCenter,
               QStringLiteral("cards in the archive (N)"));
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(15);
    p.setFont(bold);
    p.drawText(QRectF(0, 12, size.width(), 24), Qt::AlignCenter,
               QStringLiteral("Time against archive size (best of several runs, both axes logarithmic)"));
    p.setFont(font);

    int legendRow = 0;
    for (const Series& s : kPlotted) {
        const auto byN = table.value(QString::fromLatin1(s.key));
        if (byN.isEmpty())
            continue;
        QPainterPath line;
        bool first = true;
        const QString label = QString::fromUtf8(s.name);
        p.setPen(QPen(s.colour, 2));
        p.setBrush(s.colour);
        for (int n : sizes) {
            // A size this series lacks is skipped, and the line joins the points on either side of
            // it.
            if (!byN.contains(n))
                continue;
            const QPointF at(xAt(n), yAt(byN[n].ms));
            if (first)
                line.moveTo(at);
            else
                line.lineTo(at);
            first = false;
            p.drawEllipse(at, 3.5, 3.5);
        }
        // The brush filled the dots; left on, drawPath would also fill the area enclosed by the
        // line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        const QPointF key(area.right() + 24, area.top() + 12 + legendRow * 24);
        p.drawLine(key, key + QPointF(22, 0));
        p.setPen(Qt::black);
        p.drawText(QRectF(key.x() + 28, key.y() - 10, size.width() - key.x() - 30, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, label);
        // Counted only for series drawn, so the legend has no gaps.
        ++legendRow;
    }
    p.end();
    image.save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is built, which loads the platform plugin. It lets
    // the plot's text be drawn without a display; a platform already chosen is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_report RESULTS.tsv TABLE.md PLOT.png\n");
        return 2;
    }
    const Results results = readResults(args[1]);
    const Table& table = results.table;
    QList<int> sizes;
    // Gathers the sizes of all operations, so one measured by a single operation still gets a
    // column. Zero and below are left out, having no place on a logarithmic axis.
    for (const auto& byN : table)
        for (auto it = byN.constBegin(); it != byN.constEnd(); ++it)
            if (it.key() > 0 && !sizes.contains(it.key()))
                sizes.append(it.key());
    // Collected key by key, the sizes come in mixed order, while the table's columns and the plot
    // need them ascending.
    std::sort(sizes.begin(), sizes.end());
    writeTable(results, sizes, args[2]);
    drawPlot(table, sizes, args[3]);
    return 0;
}
