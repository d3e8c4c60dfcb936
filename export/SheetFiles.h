// The files an export writes.
#pragma once
#include "archive/SpreadsheetWriter.h"

#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class ExportGridModel;

// What an export writes: the grid's rows as they stand (edits, current order), columns 1 to
// lastColumn, under the window's worksheet name.
struct SheetContent {
    const ExportGridModel& grid;
    QString sheetName;
    int lastColumn;
};

// Called after every few hundred rows with the number written so far; false stops the writing
// (SheetCancelled is thrown).
using SheetProgress = std::function<bool(int rowsWritten)>;

// The user stopped a long write; the file is not finished.
class SheetCancelled : public std::exception {};

namespace SheetFiles {
// The Office HTML page named .xls, exactly as the export command writes it.
void writeXls(QIODevice& out, const SheetContent& sheet, const SheetProgress& progress = {});
// UTF-8 with a byte-order mark, fields separated by ";", CRLF line ends, quoted where a field holds a
// separator, a quote or a line break (its quotes doubled).
void writeCsv(QIODevice& out, const SheetContent& sheet, const SheetProgress& progress = {});
// An Excel workbook of one worksheet: bold header row frozen at the top, the file's column widths,
// the arrival date as a date, persons and price as numbers where their text is one, every other cell
// as a text cell (a line break in it as the spreadsheets' own, LF). libxlsxwriter writes it to path; its scratch files
// go in the same folder and are gone when it returns. `finish` runs the compression at the end (a long step for a large
// sheet).
void writeXlsx(const QString& path, const SheetContent& sheet, const SheetProgress& progress = {},
               const std::function<void(const std::function<void()>&)>& finish = {});

// The cell of the written file: the grid's text, trimmed as the export trims it.
QString cellText(const ExportGridModel& grid, int row, int column);
// The price's text as a number (decimal comma, no thousands separator), when it is one.
std::optional<double> priceValue(QStringView text);
} // namespace SheetFiles

// The target exists and may not be written: a read-only file, or not a file at all. Nothing was
// written.
class TargetNotWritable : public SpreadsheetError {
public:
    using SpreadsheetError::SpreadsheetError;
};

// Writes a file in full beside the target under a temporary name and only then puts it in the
// target's place, so that the target name never holds a partial file and a failed write leaves an
// existing file as it was. The temporary file is removed unless commit() succeeded.
//
// A target that is a symbolic link is written through: the file it leads to gets the new content
// and the link stays. An existing file keeps its permissions; one that may not be written (no write
// permission for anyone, or none for this user) or that is not a regular file is refused.
class FileReplacement {
public:
    explicit FileReplacement(const QString& target); // throws TargetNotWritable, SpreadsheetError
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    QString temporaryPath() const { return m_temporary; }
    // Writes the temporary file through `content` and closes it; throws SpreadsheetError when it
    // cannot be written whole.
    void write(const std::function<void(QIODevice&)>& content);
    // Flushes the finished temporary file to the disk and renames it over the target.
    void commit(); // throws SpreadsheetError

private:
    QString m_target; // the file itself, past any link
    QString m_temporary;
    int m_mode = -1; // the existing file's permissions, -1 for a new file
    bool m_committed = false;
};
