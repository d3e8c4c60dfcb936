/*
 * Writes one table as an HTML page in Windows-1252 that carries Excel's worksheet settings, to the
 * device m_out. Calls must come in order: begin, then beginRow, the cells and endRow for each row,
 * then finish, since each writes only its own stretch of tags. The page's head and tail go
 * straight to the device, while a data row gathers in m_row and leaves in one write. All output
 * passes through the byte form of put, which throws SpreadsheetError when a write falls short.
 */
#include "archive/SpreadsheetWriter.h"

#include "archive/Text.h"
#include "archive/Windows1252.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {
// Stops inside the worksheet element, because begin writes the sheet's name there before kOptions.
constexpr QLatin1StringView kHead[] = {
    QLatin1StringView("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"),
    QLatin1StringView("<head>"),
    QLatin1StringView("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
    QLatin1StringView("<!--[if gte mso 9]><xml>"),
    QLatin1StringView("<x:ExcelWorkbook>"),
    QLatin1StringView("<x:ExcelWorksheets>"),
    QLatin1StringView("<x:ExcelWorksheet>"),
};
// Closes what kHead left open, then opens the table and its first row, which begin fills with the
// headers and closes.
constexpr QLatin1StringView kOptions[] = {
    QLatin1StringView("<x:WorksheetOptions>"),
    QLatin1StringView("<x:Selected/>"),
    QLatin1StringView("<x:Panes>"),
    QLatin1StringView("<x:Pane>"),
    QLatin1StringView("<x:Number>1</x:Number>"),
    QLatin1StringView("<x:ActiveRow>3</x:ActiveRow>"),
    QLatin1StringView("</x:Pane>"),
    QLatin1StringView("</x:Panes>"),
    QLatin1StringView("<x:ProtectContents>False</x:ProtectContents>"),
    QLatin1StringView("<x:ProtectObjects>False</x:ProtectObjects>"),
    QLatin1StringView("<x:ProtectScenarios>False</x:ProtectScenarios>"),
    QLatin1StringView("</x:WorksheetOptions>"),
    QLatin1StringView("</x:ExcelWorksheet>"),
    QLatin1StringView("</x:ExcelWorksheets>"),
    QLatin1StringView("</x:ExcelWorkbook>"),
    QLatin1StringView("</xml><![endif]-->"),
    QLatin1StringView("</head>"),
    QLatin1StringView("<body>"),
    QLatin1StringView("<table x:str>"),
    QLatin1StringView("<tr>"),
};
constexpr QLatin1StringView kTail[] = {
    QLatin1StringView("</table>"),
    QLatin1StringView("</body>"),
    QLatin1StringView("</html>"),
};
} // namespace

void SpreadsheetWriter::put(QLatin1StringView ascii) {
    put(QByteArrayView(ascii.data(), ascii.size()));
}

void SpreadsheetWriter::put(QStringView text) {
    put(QByteArrayView(Cp1252::encode(text)));
}

// A partial write counts as a failure too, so the page is already incomplete on the device when
// this throws.
void SpreadsheetWriter::put(QByteArrayView bytes) {
    if (m_out.write(bytes.data(), bytes.size()) != bytes.size())
        throw SpreadsheetError(m_out.errorString());
}

// Each source character is looked at once, so the ampersand of an entity just added is not escaped
// again.
QString SpreadsheetWriter::escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1StringView("&amp;");
            break;
        case '<':
            out += QLatin1StringView("&lt;");
            break;
        case '>':
            out += QLatin1StringView("&gt;");
            break;
        case '"':
            out += QLatin1StringView("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void SpreadsheetWriter::begin(const QString& sheetName, const QList<Column>& columns) {
    for (QLatin1StringView piece : kHead)
        put(piece);
    put(QLatin1StringView("<x:Name>"));
    put(sheetName);
    put(QLatin1StringView("</x:Name>"));
    for (QLatin1StringView piece : kOptions)
        put(piece);
    for (const Column& column : columns) {
        put(QLatin1StringView("<td style=\"text-align: left; font-weight: bold;\" width="));
        put(QLatin1StringView(QByteArray::number(column.width)));
        put(QLatin1StringView(">"));
        put(column.header);
        put(QLatin1StringView("</td>"));
    }
    put(QLatin1StringView("</tr>"));
}

// A data row is built in one buffer and handed over whole when it ends: the entities and the code
// page come out the same whether a text is escaped before or after encoding, since the four marks
// are single ASCII bytes and no other character encodes to them.
void SpreadsheetWriter::beginRow() {
    // Only the count goes back to zero; the buffer keeps its size for the next row.
    m_rowSize = 0;
    appendToRow("<tr>");
}

void SpreadsheetWriter::cell(QStringView text) {
    cellBytes(Cp1252::encode(Trimmed(text)));
}

// Takes bytes already in Windows-1252, trims them and escapes them straight into the row buffer.
void SpreadsheetWriter::cellBytes(QByteArrayView cp1252) {
    static constexpr QByteArrayView kOpen("<td style=\"text-align: left;\">"), kClose("</td>");
    // Without the cast, accented letters (bytes from 128 up) would be negative where char is
    // signed, and would be trimmed as blanks.
    while (!cp1252.isEmpty() && quint8(cp1252.front()) <= 32)
        cp1252 = cp1252.sliced(1);
    while (!cp1252.isEmpty() && quint8(cp1252.back()) <= 32)
        cp1252.chop(1);
    // Room for the worst case, every byte an entity of six; what is not used is given back.
    char* at = roomInRow(kOpen.size() + 6 * cp1252.size() + kClose.size());
    char* const start = at;
    std::memcpy(at, kOpen.data(), size_t(kOpen.size()));
    at += kOpen.size();
    for (const char c : cp1252) {
        switch (c) {
        case '&':
            std::memcpy(at, "&amp;", 5);
            at += 5;
            break;
        case '<':
            std::memcpy(at, "&lt;", 4);
            at += 4;
            break;
        case '>':
            std::memcpy(at, "&gt;", 4);
            at += 4;
            break;
        case '"':
            std::memcpy(at, "&quot;", 6);
            at += 6;
            break;
        default:
            *at++ = c;
        }
    }
    std::memcpy(at, kClose.data(), size_t(kClose.size()));
    at += kClose.size();
    // For "A&B" 30 + 18 + 5 = 53 bytes were reserved and 30 + 7 + 5 = 42 written, so 11 go back
    // and the next cell starts right after this one.
    m_rowSize -= (kOpen.size() + 6 * cp1252.size() + kClose.size()) - (at - start);
}

// Counts n bytes as used and returns where they start. The caller must fill them or lower
// m_rowSize again, and the pointer holds only until the next call, which may move the buffer.
char* SpreadsheetWriter::roomInRow(qsizetype n) {
    // The size of m_row is the room there is, m_rowSize the part in use. At least doubling keeps
    // regrowth rare.
    if (m_rowSize + n > qsizetype(m_row.size()))
        m_row.resize(std::max(2 * m_row.size(), size_t(m_rowSize + n)));
    char* at = m_row.data() + m_rowSize;
    m_rowSize += n;
    return at;
}

void SpreadsheetWriter::appendToRow(QByteArrayView bytes) {
    std::memcpy(roomInRow(bytes.size()), bytes.data(), size_t(bytes.size()));
}

void SpreadsheetWriter::endRow() {
    appendToRow("</tr>");
    put(QByteArrayView(m_row.data(), m_rowSize));
    m_rowSize = 0;
}

// Neither flushes nor closes the device; that stays with its owner.
void SpreadsheetWriter::finish() {
    for (QLatin1StringView piece : kTail)
        put(piece);
}
