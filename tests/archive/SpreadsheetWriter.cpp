// The spreadsheet file, piece by piece: the expected bytes are written out by hand here.
#include "archive/SpreadsheetWriter.h"

#include <QBuffer>
#include <QTest>

namespace {
// Compares the complete output of the spreadsheet writer with bytes put together from the
// constants here. The calls go in a fixed order: begin writes the head and the header row, each
// row is beginRow, its cells and endRow, and finish closes the document. The sheet name is part of
// this constant, so a test that compares with it must pass "Prenotazioni del giorno" to begin.
// FillingDevice takes the place of the buffer to show what happens when a write is refused.
const QByteArray kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Prenotazioni del giorno</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
    "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets>"
    "</x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>";
// Starts with a cell because the head already ends with the opened row, and closes that row
// itself. Captions and widths repeat kColumns, so the two change together.
const QByteArray kHeaderRow = "<td style=\"text-align: left; font-weight: bold;\" width=150>Data arrivo</td>"
                              "<td style=\"text-align: left; font-weight: bold;\" width=300>Note</td></tr>";
const QByteArray kTail = "</table></body></html>";
// Cells below the header carry no width and no bold: the widths are given once, in the header row.
const QByteArray kCell = "<td style=\"text-align: left;\">";

const QList<SpreadsheetWriter::Column> kColumns = {{QStringLiteral("Data arrivo"), 150}, {QStringLiteral("Note"), 300}};

// Accepts a fixed number of bytes, then refuses every write, like a disk that fills up.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    // Public, so the test can look at what had arrived before the refusal.
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // A piece that does not fit is refused whole, never taken in part, so written cannot grow
        // beyond the room given.
        if (written.size() + size > m_room) {
            // The test looks for this text in the exception, which shows that the writer passes on
            // the reason given by the device.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written.append(data, size);
        return size;
    }

private:
    qint64 m_room;
};
} // namespace

class SpreadsheetWriterTest : public QObject {
    Q_OBJECT
private slots:
    // No row is begun or ended here: begin must close the header row by itself, or the tail would
    // follow an open one.
    void emptySheetIsHeadHeaderRowAndTail() {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        SpreadsheetWriter sheet(out);
        sheet.begin(QStringLiteral("Prenotazioni del giorno"), kColumns);
        sheet.finish();
        QCOMPARE(out.data(), kHead + kHeaderRow + kTail);
    }

    // The bytes are those of windows-1252, as the head declares: è is the single byte E8 and the
    // euro sign is 80, not their UTF-8 forms.
    void cellText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("yes flag") << QStringLiteral("Sì") << QByteArray("S\xEC");
        QTest::newRow("grave accent") << QStringLiteral("caffè") << QByteArray("caff\xE8");
        QTest::newRow("euro sign") << QStringLiteral("150,00 €") << QByteArray("150,00 \x80");
        QTest::newRow("blanks and controls trimmed")
            << QStringLiteral(" \t Rossi Mario  \r\n") << QByteArray("Rossi Mario");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("markup escaped") << QStringLiteral("Rossi & <figli>") << QByteArray("Rossi &amp; &lt;figli&gt;");
        QTest::newRow("bold tag shown") << QStringLiteral("<b>allergie") << QByteArray("&lt;b&gt;allergie");
        // The ampersand is escaped even when the text already looks like an entity, so the reader
        // sees again the five characters that were typed.
        QTest::newRow("typed entity kept") << QStringLiteral("&amp;") << QByteArray("&amp;amp;");
        // Double quotes are escaped, apostrophes are left as they are.
        QTest::newRow("quotes") << QStringLiteral("\"Da Gino\" 'sala'") << QByteArray("&quot;Da Gino&quot; 'sala'");
        QTest::newRow("inner line break kept") << QStringLiteral("riga 1\r\nriga 2") << QByteArray("riga 1\r\nriga 2");
        QTest::newRow("outside the code page") << QStringLiteral("Ωmega 😀") << QByteArray("?mega ?");
    }
    void cellText() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        SpreadsheetWriter sheet(out);
        sheet.begin(QStringLiteral("Prenotazioni del giorno"), kColumns);
        sheet.beginRow();
        sheet.cell(text);
        // A second plain cell shows that the text before it, markup included, does not spill out
        // of its own cell.
        sheet.cell(QStringLiteral("x"));
        sheet.endRow();
        sheet.finish();
        QCOMPARE(out.data(), kHead + kHeaderRow + "<tr>" + kCell + bytes + "</td>" + kCell + "x</td></tr>" + kTail);
    }

    // The captions and the cells here contain no line break, so one found in the output could come
    // from the writer alone. The sheet name may differ because nothing is compared with the head.
    void noLineBreakOfItsOwn() {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        SpreadsheetWriter sheet(out);
        sheet.begin(QStringLiteral("Riepilogo Prenotazioni"), kColumns);
        for (int r = 0; r < 3; ++r) {
            sheet.beginRow();
            sheet.cell(QStringLiteral("25/12/2021"));
            sheet.cell(QStringLiteral("nessuna"));
            sheet.endRow();
        }
        sheet.finish();
        QVERIFY(!out.data().contains('\r'));
        QVERIFY(!out.data().contains('\n'));
        QVERIFY(out.data().endsWith("</html>"));
    }

    // A refused write stops the file where it is: what came before stays, nothing after is tried.
    void refusedWriteThrowsAndKeepsWhatWasWritten() {
        // Room for the head and 20 bytes more, less than the first header cell needs. The head
        // must reach the device before the header row does: sent together in one write, both would
        // be refused and the check on the start would fail.
        FillingDevice device(kHead.size() + 20);
        SpreadsheetWriter sheet(device);
        // Without an exception the catch block is skipped and its check with it, so the flag is
        // what makes a missing exception fail the test.
        bool thrown = false;
        try {
            sheet.begin(QStringLiteral("Prenotazioni del giorno"), kColumns);
            sheet.finish();
        } catch (const SpreadsheetError& e) {
            thrown = true;
            QVERIFY(QString::fromStdString(e.what()).contains(QStringLiteral("No space")));
        }
        QVERIFY(thrown);
        QVERIFY(device.written.startsWith(kHead));
        QVERIFY(device.written.size() <= kHead.size() + 20);
    }
};

// Runs without an application object: writing into a memory buffer needs no event loop.
QTEST_APPLESS_MAIN(SpreadsheetWriterTest)
#include "SpreadsheetWriter.moc"
