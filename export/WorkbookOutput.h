// Where libxlsxwriter writes a workbook: the file itself, or memory and then the file through Qt.
#pragma once
#include <QByteArray>
#include <QString>

#include <xlsxwriter.h>

// Built with MinGW, the library opens its files (and makes its scratch files) through the ANSI code
// page, where a name with a letter outside it, an accent on many systems, gives no file or an empty
// one. There the workbook is made in memory, its scratch files in the system's temporary folder, and
// written out here through Qt, which hands Windows the name whole. Elsewhere the library writes the
// file itself, as it always has.
class WorkbookOutput {
public:
    // Adjusts options for the way the workbook is written (scratch folder, memory output).
    WorkbookOutput(const QString& path, lxw_workbook_options& options);
    ~WorkbookOutput();
    WorkbookOutput(const WorkbookOutput&) = delete;
    WorkbookOutput& operator=(const WorkbookOutput&) = delete;

    // The name workbook_new_opt is given: none when the workbook is made in memory.
    const char* libraryPath() const;
    // After workbook_close succeeded: the workbook made in memory, written to the path in full.
    void finish(); // throws SpreadsheetError

private:
    QString m_path;
    QByteArray m_encodedPath;
    const char* m_buffer = nullptr; // the library's, freed with free()
    size_t m_size = 0;
    bool m_inMemory = false;
};
