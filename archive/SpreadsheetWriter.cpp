#include "archive/SpreadsheetWriter.h"

#include "archive/Text.h"
#include "archive/Windows1252.h"

#include <QIODevice>

namespace {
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

void SpreadsheetWriter::put(QByteArrayView bytes) {
    if (m_out.write(bytes.data(), bytes.size()) != bytes.size())
        throw SpreadsheetError(m_out.errorString());
}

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
    m_row.truncate(0); // keeps its room for the next row
    m_row.append(QByteArrayView("<tr>"));
}

void SpreadsheetWriter::cell(QStringView text) {
    cellBytes(Cp1252::encode(Trimmed(text)));
}

void SpreadsheetWriter::cellBytes(QByteArrayView cp1252) {
    while (!cp1252.isEmpty() && quint8(cp1252.front()) <= 32)
        cp1252 = cp1252.sliced(1);
    while (!cp1252.isEmpty() && quint8(cp1252.back()) <= 32)
        cp1252.chop(1);
    m_row.append(QByteArrayView("<td style=\"text-align: left;\">"));
    appendEscaped(cp1252);
    m_row.append(QByteArrayView("</td>"));
}

void SpreadsheetWriter::appendEscaped(QByteArrayView bytes) {
    qsizetype plain = 0; // start of the stretch not yet appended
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArrayView entity;
        switch (bytes[i]) {
        case '&':
            entity = QByteArrayView("&amp;");
            break;
        case '<':
            entity = QByteArrayView("&lt;");
            break;
        case '>':
            entity = QByteArrayView("&gt;");
            break;
        case '"':
            entity = QByteArrayView("&quot;");
            break;
        default:
            continue;
        }
        m_row.append(bytes.sliced(plain, i - plain));
        m_row.append(entity);
        plain = i + 1;
    }
    m_row.append(bytes.sliced(plain));
}

void SpreadsheetWriter::endRow() {
    m_row.append(QByteArrayView("</tr>"));
    put(QByteArrayView(m_row));
    m_row.truncate(0);
}

void SpreadsheetWriter::finish() {
    for (QLatin1StringView piece : kTail)
        put(piece);
}
