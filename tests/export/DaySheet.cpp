// The day sheet "Foglio di sala" from its two commands on the real windows, rendered to PDF and read
// back with pdftotext: sections in their order, bookings by time, a long note whole, covers, the
// fulfilled cards left out, and the empty day.
#include "export/DaySheet.h"
#include "ExportHarness.h"
#include "app/Avvio.h"
#include "support/TestSupport.h"

#include "platform/Modal.h"
#include "platform/Picture.h"

#include <QCalendarWidget>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {
// Builds one raw archive record. The time is cut at fixed positions, so it must be written as
// HH:MM with two digits each: "20:30" gives OreApp "20" and MinutiApp "30", while Ora keeps the
// whole text. The defaults put the booking on 19/12/2026, not yet fulfilled, so a test spells out
// only what departs from that.
QByteArray booking(const QByteArray& ore, const QByteArray& meal, const QByteArray& who, const QByteArray& persons,
                   const QByteArray& note = {}, const QByteArray& flag = "No", const QByteArray& data = "19/12/2026") {
    return Raw::record({{"Data", data},
                        {"OreApp", ore.left(2)},
                        {"MinutiApp", ore.mid(3, 2)},
                        {"Ora", ore},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Causale", "Tavolo 7"},
                        {"Contatto", who},
                        {"Tel", "333 1234567"},
                        {"Cel", persons},
                        {"Note", note},
                        {"Ottemperata", flag}});
}

// A long note that cannot fit on one line of the sheet; it must come out whole.
const QByteArray kLongNote = "Festa di compleanno della nonna: torta portata dalla famiglia da servire alle 22, "
                             "candeline comprese, niente frutta secca per un ospite allergico, conto unico e "
                             "caff\xE8 per tutti alla fine della serata";

// The sheet the last command prepared, as pdftotext reads it from the PDF: words single-spaced, the
// lines kept.
QString sheetText() {
    // Without a prepared report the result is an empty text, which also satisfies any check that a
    // name is absent. Callers therefore check for expected text first.
    const Report::Template* report = DaySheet::lastReport();
    if (!report)
        return {};
    // The directory and the PDF in it are deleted on return, so the text has to be fully read
    // before then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("foglio.pdf"));
    if (!report->exportPdf(pdf))
        return {};
    QProcess p;
    // The "-" sends the text to standard output instead of a file. If the program cannot be
    // started, nothing is read and the returned text is empty.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Line breaks and page breaks count as whitespace too, so a phrase that wraps in the PDF still
// matches as one piece. The parameter is a copy because replace changes the string in place.
QString flat(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// Whether the texts come in this order in the sheet.
bool inOrder(const QString& text, const QStringList& parts) {
    // The search resumes after the end of the previous match, so a text listed twice must occur
    // twice, and a part found only earlier in the sheet counts as missing.
    qsizetype at = 0;
    for (const QString& part : parts) {
        at = text.indexOf(part, at);
        if (at < 0) {
            qWarning() << "not found in order:" << part;
            return false;
        }
        at += part.size();
    }
    return true;
}

// The selected day is shared state: the sheet command of the main window works on it, and so does
// a day export window made afterwards. Choose the date before clicking or creating that window.
void chooseDate(QDate date) {
    frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"))->setSelectedDate(date);
}

// Clicks a command and takes the preview window that opens; true when one opened.
bool previewFrom(ClickablePicture* command) {
    bool shown = false;
    // The handler must be registered before the click, since the window opens during it and the
    // result is read as soon as mouseClick returns.
    Modal::onNext([&](QDialog* window) { shown = window->objectName() == QStringLiteral("PreviewWindow"); });
    QTest::mouseClick(command, Qt::LeftButton);
    return shown;
}
} // namespace

// The tests that go through the windows read the sheet from DaySheet::lastReport(), which outlives
// a single command. They verify that a preview opened before reading it, so that an earlier report
// is not taken for the new one. The last test builds its sheet directly and needs neither archive
// nor windows.
class DaySheetTest : public QObject {
    Q_OBJECT
private slots:
    void sheetOfADay() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        // The records are stored out of order, so the sheet has to do the sorting. The covers add
        // up to 6 + 4 + 2 + 0 + 1 + 5 + 3 = 21: "tre" is not a number and counts as 0, though it
        // is still printed. Either of the two excluded cards would add 9.
        QVERIFY(sandbox.writeArchive(
            booking("20:30", "Cena", "Bianchi", "6", kLongNote) + booking("13:00", "Pranzo", "Verdi", "4") +
            booking("19:30", "Cena", "Neri", "2") + booking("17:00", "Merenda", "Gialli", "tre") +
            booking("08:30", "Colazione", "Rosa", "1") + booking("21:00", "", "Viola", "5") +
            booking("12:30", "Aperitivo", "Blu", "3") +
            booking("20:00", "Cena", "Assolto", "9", {}, Raw::Si) +                 // fulfilled
            booking("20:00", "Cena", "Altrogiorno", "9", {}, "No", "20/12/2026"))); // another day
        WindowSetGuard windows;
        frmAvvio->show();
        chooseDate(QDate(2026, 12, 19));
        QVERIFY(previewFrom(frmAvvio->findChild<ClickablePicture*>(QStringLiteral("btnFoglioSala"))));

        const QString text = flat(sheetText());
        // Sections do not follow the clock: Aperitivo at 12:30 comes after Cena, and the booking
        // without a meal comes last. Only inside a section does time decide, so Neri at 19:30
        // precedes Bianchi at 20:30. The wording also changes with the figure: 1 coperto, but 0
        // coperti.
        QVERIFY2(inOrder(text, {"Foglio di sala — sabato 19 dicembre 2026",
                                "Totale del giorno: 7 prenotazioni, 21 coperti",
                                "Colazione — 1 prenotazione, 1 coperto",
                                "08:30",
                                "Rosa",
                                "Pranzo — 1 prenotazione, 4 coperti",
                                "13:00",
                                "Verdi",
                                "Cena — 2 prenotazioni, 8 coperti",
                                "19:30",
                                "Neri",
                                "20:30",
                                "Bianchi",
                                "Aperitivo — 1 prenotazione, 3 coperti",
                                "12:30",
                                "Blu",
                                "Merenda — 1 prenotazione, 0 coperti",
                                "17:00",
                                "Gialli",
                                "tre",
                                "Senza pasto indicato — 1 prenotazione, 5 coperti",
                                "21:00",
                                "Viola",
                                "Coperti del giorno: 21"}),
                 qPrintable(text));
        // The long note wraps onto further lines and comes out whole.
        QVERIFY2(text.contains(QStringLiteral("Note: ") + flat(QString::fromLatin1(kLongNote))), qPrintable(text));
        // The lines are needed here, so the text is read again without flattening. No single line
        // may hold the first 120 characters of the note, which proves that it wrapped.
        const QStringList lines = sheetText().split(QLatin1Char('\n'));
        QVERIFY(std::none_of(lines.begin(), lines.end(),
                             [](const QString& l) { return l.contains(QLatin1String(kLongNote.left(120))); }));
        QVERIFY(!text.contains(QStringLiteral("Assolto")));
        QVERIFY(!text.contains(QStringLiteral("Altrogiorno")));
        // A failed comparison leaves the test, so pages[0] below is read only when the page
        // exists.
        QCOMPARE(DaySheet::lastReport()->prepared().pageCount(), 1);
        QCOMPARE(DaySheet::lastReport()->prepared().pages[0].layout.orientation(), QPageLayout::Portrait);
    }

    // From the day export window, for the day it lists; a day without bookings says so.
    void emptyDayFromTheDayWindow() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        // The archive holds a booking on another day, so the empty sheet must come from choosing
        // the day and not from an empty archive.
        QVERIFY(sandbox.writeArchive(booking("20:30", "Cena", "Bianchi", "6")));
        WindowSetGuard windows;
        chooseDate(QDate(2026, 12, 24));
        std::unique_ptr<ExportWindow> window = make(Kind::Giornaliere);
        bool shown = false;
        // Two windows are nested here: this handler runs for the export window, and previewFrom
        // registers another for the preview opened from it. A QVERIFY that fails inside the lambda
        // leaves only the lambda; shown then stays false and the check after exec stops the test.
        Modal::onNext([&](QDialog* w) {
            auto* command = w->findChild<ClickablePicture*>(QStringLiteral("cmdFoglioSala"));
            QVERIFY(command && command->isVisible());
            shown = previewFrom(command);
        });
        Modal::exec(window.get());
        QVERIFY(shown);
        const QString text = flat(sheetText());
        QVERIFY2(inOrder(text, {"Foglio di sala — giovedì 24 dicembre 2026", "Nessuna prenotazione"}),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Bianchi")));
        QVERIFY(!text.contains(QStringLiteral("coperti")));

        // The other export windows have no day sheet.
        std::unique_ptr<ExportWindow> month = make(Kind::Mensili);
        // The month window is never shown, so isVisible() would be false whatever the command's
        // state. isVisibleTo tells whether the command would appear once its window did.
        QVERIFY(!month->findChild<ClickablePicture*>(QStringLiteral("cmdFoglioSala"))->isVisibleTo(month.get()));
    }

    // One day, however its cards write their date and their meal: the calendar's figures, the day
    // sheet and the day export agree on which cards are on it, and "Cena", "cena" and "CENA" make one
    // dinner, headed as most of them spell it.
    void oneDayOneMealEverywhere() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        // Dates with two and four digit years mean the same day, and " CENA" has a leading space
        // as well as capitals. Dinner makes 6 + 2 + 3 + 1 = 12 covers and lunch 4, hence 16 in
        // all.
        QVERIFY(sandbox.writeArchive(booking("20:30", "cena", "Bianchi", "6") +
                                     booking("19:30", "Cena", "Neri", "2", {}, "No", "19/12/26") +
                                     booking("21:00", " CENA", "Rosa", "3") + booking("20:00", "cena", "Viola", "1") +
                                     booking("13:00", "Pranzo", "Verdi", "4", {}, "No", "19/12/26") +
                                     booking("20:00", "Cena", "Altrogiorno", "9", {}, "No", "20/12/26")));
        WindowSetGuard windows;
        frmAvvio->show();
        chooseDate(QDate(2026, 12, 19));
        auto* calendar = frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
        // The comparison is retried while events are processed, so the figures may arrive some
        // time after the date is selected.
        QTRY_COMPARE(calendar->accessibleDescription(),
                     QStringLiteral("5 prenotazioni, 16 coperti — pranzo 4, cena 12"));

        QVERIFY(previewFrom(frmAvvio->findChild<ClickablePicture*>(QStringLiteral("btnFoglioSala"))));
        const QString text = flat(sheetText());
        // The heading is "cena" because two of the four dinner cards spell it so, against one each
        // for the others. The times run across all the spellings, from 19:30 to 21:00.
        QVERIFY2(inOrder(text, {"Totale del giorno: 5 prenotazioni, 16 coperti", "Pranzo — 1 prenotazione, 4 coperti",
                                "13:00", "Verdi", "cena — 4 prenotazioni, 12 coperti", "19:30", "Neri", "20:00",
                                "Viola", "20:30", "Bianchi", "21:00", "Rosa", "Coperti del giorno: 16"}),
                 qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("cena — ")), 1); // no second dinner
        QVERIFY(!text.contains(QStringLiteral("Cena — ")) && !text.contains(QStringLiteral("CENA — ")));
        QVERIFY(!text.contains(QStringLiteral("Altrogiorno")));

        std::unique_ptr<ExportWindow> window = make(Kind::Giornaliere);
        QStringList listed;
        // Names are looked for in every cell, so the test does not depend on the column order.
        // Altrogiorno is among them so that a card of the wrong day would show up in the list, as
        // would a card listed twice.
        Modal::onNext([&](QDialog* w) {
            QAbstractItemModel* grid = w->findChild<QTableView*>(QStringLiteral("grdRecords"))->model();
            for (int row = 0; row < grid->rowCount(); ++row)
                for (int column = 0; column < grid->columnCount(); ++column)
                    if (const QString cell = grid->index(row, column).data().toString();
                        QStringList({"Bianchi", "Neri", "Rosa", "Viola", "Verdi", "Altrogiorno"}).contains(cell))
                        listed << cell;
        });
        Modal::exec(window.get());
        // Sorting leaves the order of the grid's rows out of the comparison.
        listed.sort();
        QCOMPARE(listed, QStringList({"Bianchi", "Neri", "Rosa", "Verdi", "Viola"}));
    }

    // Many bookings run onto further pages; every one of them is printed.
    void longDayRunsOntoMorePages() {
        QList<TScheda> cards;
        for (int i = 0; i < 60; ++i) {
            // Gives sixty different times ten minutes apart, from 10:00 for i = 0 to 19:50 for i =
            // 59, always with the two-digit hour that booking() needs.
            const QByteArray hour = QByteArray::number(10 + i / 6) + ":" + QByteArray::number(i % 6) + "0";
            const QByteArray bytes =
                booking(hour, i % 2 ? "Cena" : "Pranzo", "Cliente" + QByteArray::number(i), "2", kLongNote);
            cards.append(TScheda::fromBytes(bytes.constData()));
        }
        std::unique_ptr<Report::Template> sheet = DaySheet::make(QDate(2026, 12, 19), cards);
        QVERIFY(sheet->prepared().pageCount() > 2);
        const QString all = sheet->prepared().texts().join(QLatin1Char(' '));
        // The space after the number keeps "Cliente1" from being found inside "Cliente10". A name
        // at the very end of the joined text has no space after it, hence the second condition.
        for (int i = 0; i < 60; ++i)
            QVERIFY2(all.contains(QStringLiteral("Cliente%1 ").arg(i)) ||
                         all.endsWith(QStringLiteral("Cliente%1").arg(i)),
                     qPrintable(QString::number(i)));
        // Sixty bookings of 2 covers each: the total counts the whole day, not one page.
        QVERIFY(all.contains(QStringLiteral("Coperti del giorno: 120")));
    }
};

QTEST_MAIN(DaySheetTest)
#include "DaySheet.moc"
