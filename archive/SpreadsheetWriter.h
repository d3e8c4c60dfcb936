#pragma once
#include <QList>
#include <QString>

#include <stdexcept>
#include <vector>

class QIODevice;

// A failure while writing a spreadsheet file, with the device's reason.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Writes one worksheet as an HTML table in the Office spreadsheet markup, which the spreadsheet
// programs open as a sheet when the file is named .xls.
//
// The whole file is a single line of Windows-1252 text with no line break of its own. Each piece is
// encoded and handed to the device as soon as it is produced (a data row as one piece, when it
// ends), so no copy of the document is ever held in memory. Cell text is trimmed and its &, <, > and " are written as entities, so the sheet
// shows what the cell says. A write the device refuses throws SpreadsheetError.
class SpreadsheetWriter {
public:
    struct Column {
        QString header;
        int width; // in the sheet's units
    };

    explicit SpreadsheetWriter(QIODevice& out) : m_out(out) {}

    // Everything up to and including the header row.
    void begin(const QString& sheetName, const QList<Column>& columns);
    void beginRow();
    void cell(QStringView text);
    // The same for a text already in Windows-1252, as the archive stores it.
    void cellBytes(QByteArrayView cp1252);
    void endRow();
    // The closing tags. The device is not closed.
    void finish();

    // The entity form of a cell's text (after trimming).
    static QString escaped(QStringView text);

private:
    void put(QLatin1StringView ascii);
    void put(QStringView text);
    void put(QByteArrayView bytes);
    // n more bytes at the end of the data row being built: where they go.
    char* roomInRow(qsizetype n);
    void appendToRow(QByteArrayView bytes);

    QIODevice& m_out;
    std::vector<char> m_row; // the data row being built: its first m_rowSize bytes
    qsizetype m_rowSize = 0;
};
