// The files an export writes: the .xls page, CSV and xlsx.
#include "export/SheetFiles.h"

#include "archive/Formats.h"
#include "archive/Text.h"
#include "export/ExportGridModel.h"
#include "export/WorkbookOutput.h"
#include "system/Durable.h"
#include "system/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kProgressEvery = 512; // rows between two progress calls

void reportRows(const SheetProgress& progress, int rows) {
    if (progress && rows % kProgressEvery == 0 && !progress(rows))
        throw SheetCancelled();
}

void put(QIODevice& out, const QByteArray& bytes) {
    if (out.write(bytes) != bytes.size())
        throw SpreadsheetError(out.errorString());
}

// A CSV field: quoted when it holds the separator, a quote or a line break, its quotes doubled. A
// text that a spreadsheet would take for a formula (it starts with =, +, - or @) is written after an
// apostrophe, so that it opens as the text it is; a plain number ("-12,50") is left as it is.
void appendCsvField(QByteArray& line, const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (!utf8.isEmpty() && (utf8[0] == '=' || utf8[0] == '+' || utf8[0] == '-' || utf8[0] == '@') &&
        !SheetFiles::priceValue(text))
        utf8.prepend('\'');
    if (utf8.contains(';') || utf8.contains('"') || utf8.contains('\r') || utf8.contains('\n')) {
        line += '"';
        for (const char c : utf8) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    } else {
        line += utf8;
    }
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

namespace SheetFiles {

QString cellText(const ExportGridModel& grid, int row, int column) {
    return Trimmed(grid.cell(row, column));
}

std::optional<double> priceValue(QStringView text) {
    // Digits, then at most one decimal comma followed by digits; a sign in front is allowed.
    qsizetype at = 0;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        ++at;
    const qsizetype digitsFrom = at;
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128)
        ++at;
    const qsizetype wholeDigits = at - digitsFrom;
    qsizetype fractionDigits = 0;
    if (at < text.size() && text[at] == Formats::decimalSeparator()) {
        ++at;
        const qsizetype from = at;
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128)
            ++at;
        fractionDigits = at - from;
        if (fractionDigits == 0)
            return std::nullopt;
    }
    if (at != text.size() || wholeDigits == 0 || wholeDigits > 12)
        return std::nullopt;
    QString plain = text.toString();
    plain.replace(Formats::decimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void writeXls(QIODevice& out, const SheetContent& sheet, const SheetProgress& progress) {
    SpreadsheetWriter writer(out);
    QList<SpreadsheetWriter::Column> columns;
    for (int c = ExportColumns::Data; c <= sheet.lastColumn; ++c)
        columns.append({ExportColumns::header(c), ExportColumns::fileWidth(c)});
    writer.begin(sheet.sheetName, columns);
    const int rows = sheet.grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        reportRows(progress, r);
        writer.beginRow();
        for (int c = ExportColumns::Data; c <= sheet.lastColumn; ++c) {
            if (const auto bytes = sheet.grid.unchangedBytes(r, c))
                writer.cellBytes(*bytes);
            else
                writer.cell(sheet.grid.cell(r, c));
        }
        writer.endRow();
    }
    writer.finish();
}

void writeCsv(QIODevice& out, const SheetContent& sheet, const SheetProgress& progress) {
    QByteArray line("\xEF\xBB\xBF");
    for (int c = ExportColumns::Data; c <= sheet.lastColumn; ++c) {
        if (c > ExportColumns::Data)
            line += ';';
        appendCsvField(line, ExportColumns::header(c));
    }
    line += "\r\n";
    put(out, line);
    const int rows = sheet.grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        reportRows(progress, r);
        line.clear();
        for (int c = ExportColumns::Data; c <= sheet.lastColumn; ++c) {
            if (c > ExportColumns::Data)
                line += ';';
            appendCsvField(line, cellText(sheet.grid, r, c));
        }
        line += "\r\n";
        put(out, line);
    }
}

void writeXlsx(const QString& path, const SheetContent& sheet, const SheetProgress& progress,
               const std::function<void(const std::function<void()>&)>& finish) {
    // Rows go to a scratch file as they are written (constant memory), which the library opens in
    // the target's folder and unlinks at once: a disk that fills up fails here and not elsewhere.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.constData());
    WorkbookOutput output(path, options);
    lxw_workbook* book = workbook_new_opt(output.libraryPath(), &options);
    if (!book)
        throw SpreadsheetError(QStringLiteral("workbook"));
    lxw_worksheet* ws = nullptr;
    // A workbook given up part way is freed; the library leaves its row scratch file open then.
    struct Guard {
        lxw_workbook*& book;
        lxw_worksheet*& ws;
        ~Guard() {
            if (!book)
                return;
            if (ws && ws->optimize_tmpfile) {
                std::fclose(ws->optimize_tmpfile);
                ws->optimize_tmpfile = nullptr;
            }
            lxw_workbook_free(book);
        }
    } guard{book, ws};

    auto check = [](lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw SpreadsheetError(QString::fromUtf8(lxw_strerror(error)));
    };
    ws = workbook_add_worksheet(book, sheet.sheetName.toUtf8().constData());
    if (!ws)
        throw SpreadsheetError(QStringLiteral("worksheet"));
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* price = workbook_add_format(book);
    format_set_num_format(price, "0.00");

    for (int c = ExportColumns::Data; c <= sheet.lastColumn; ++c) {
        const lxw_col_t col = lxw_col_t(c - ExportColumns::Data);
        check(worksheet_set_column_pixels(ws, col, col, ExportColumns::fileWidth(c), nullptr));
        check(worksheet_write_string(ws, 0, col, ExportColumns::header(c).toUtf8().constData(), bold));
    }
    worksheet_freeze_panes(ws, 1, 0);

    const int rows = sheet.grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        reportRows(progress, r);
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = ExportColumns::Data; c <= sheet.lastColumn; ++c) {
            const lxw_col_t col = lxw_col_t(c - ExportColumns::Data);
            const QString text = cellText(sheet.grid, r, c);
            if (text.isEmpty())
                continue;
            if (c == ExportColumns::Data) {
                if (const auto day = Formats::StrToDate(text); day && day->year() > 1900 && day->year() <= 9999) {
                    lxw_datetime when{day->year(), day->month(), day->day(), 0, 0, 0};
                    check(worksheet_write_datetime(ws, row, col, &when, date));
                    continue;
                }
            } else if (c == ExportColumns::Cel) {
                if (const auto persons = Formats::StrToInt(text)) {
                    check(worksheet_write_number(ws, row, col, double(*persons), nullptr));
                    continue;
                }
            } else if (c == ExportColumns::Importo) {
                if (const auto amount = priceValue(text)) {
                    check(worksheet_write_number(ws, row, col, *amount, price));
                    continue;
                }
            }
            // Always a text cell, whatever its first character: never a formula. A line break is the
            // spreadsheets' own (LF); a CR would reach them as a code, not as a break.
            QString shown = text;
            if (shown.contains(QLatin1Char('\r')))
                shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            check(worksheet_write_string(ws, row, col, shown.toUtf8().constData(), nullptr));
        }
    }
    if (progress && !progress(rows))
        throw SheetCancelled();
    // The library does not look at what its scratch file's writes returned: a full disk shows here.
    if (ws->optimize_tmpfile && (std::fflush(ws->optimize_tmpfile) != 0 || std::ferror(ws->optimize_tmpfile)))
        throw SpreadsheetError(systemError(errno));

    lxw_error closed = LXW_NO_ERROR;
    lxw_workbook* const closing = book;
    book = nullptr; // workbook_close frees it, whatever its result
    const auto close = [&] { closed = workbook_close(closing); };
    if (finish)
        finish(close);
    else
        close();
    check(closed);
    output.finish();
}

} // namespace SheetFiles

// --- FileReplacement ---------------------------------------------------------------------------------

namespace {
// The file a path leads to, past every symbolic link (also when the last one leads nowhere yet).
QString pastLinks(const QString& path) {
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return at;
        if (info.exists())
            return info.canonicalFilePath();
        at = info.symLinkTarget(); // absolute, from the link's folder
    }
    throw SpreadsheetError(systemError(ELOOP));
}
} // namespace

FileReplacement::FileReplacement(const QString& target) : m_target(pastLinks(target)) {
    if (const std::optional<Sys::Info> existing = Sys::infoAt(m_target)) {
        // Renaming over a file takes no account of its own permissions: they are asked here.
        const bool regular = existing->kind == Sys::Kind::Regular;
        if (!regular || (existing->permissions & 0222) == 0 || !Sys::mayWrite(m_target))
            throw TargetNotWritable(systemError(regular ? EACCES : EISDIR));
        m_mode = int(existing->permissions);
    } else if (errno != ENOENT) {
        throw SpreadsheetError(systemError(errno));
    }
    const QFileInfo info(m_target);
    // Hidden, and named for its target, so a file left by a power cut says where it came from.
    for (int attempt = 0; attempt < 16 && m_temporary.isEmpty(); ++attempt) {
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(info.fileName())
                                 .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        QFile file(info.dir().filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_temporary = file.fileName();
        else if (file.exists())
            continue;
        else
            throw SpreadsheetError(file.errorString());
    }
    if (m_temporary.isEmpty())
        throw SpreadsheetError(QStringLiteral("no temporary name"));
}

FileReplacement::~FileReplacement() {
    if (!m_committed)
        QFile::remove(m_temporary);
}

void FileReplacement::write(const std::function<void(QIODevice&)>& content) {
    QFile out(m_temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SpreadsheetError(out.errorString());
    content(out);
    if (!out.flush())
        throw SpreadsheetError(out.errorString());
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw SpreadsheetError(out.errorString());
}

void FileReplacement::commit() {
    // Opened for writing: Windows flushes a file only through a handle that may write it.
    const int fd = Sys::open(m_temporary, Sys::ReadWrite);
    if (fd < 0)
        throw SpreadsheetError(systemError(errno));
    // The file replaced keeps its permissions (the owner is the one writing it: the check asked).
    if (m_mode >= 0 && !Sys::setPermissions(fd, unsigned(m_mode))) {
        const int chmodError = errno;
        Sys::close(fd);
        throw SpreadsheetError(systemError(chmodError));
    }
    const bool synced = Sys::flushAll(fd);
    const int syncError = errno;
    Sys::close(fd);
    if (!synced)
        throw SpreadsheetError(systemError(syncError));
    if (!Sys::rename(m_temporary, m_target))
        throw SpreadsheetError(systemError(errno));
    m_committed = true;
    // The folder's entry on the disk too; a folder that cannot be synced changes nothing for the user.
    Sys::syncFolder(QFileInfo(m_target).absolutePath());
}
