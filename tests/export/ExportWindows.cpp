// The four export windows, driven as the user drives them: what each lists, in which order and with
// which numbers, the grid's columns and edits, the status line and exit. (Their help command is
// driven with the help window's own tests.)
#include "ExportHarness.h"
#include "support/TestSupport.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "export/ExportGridView.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Opens a new window of the kind the way its opener does and hands it, shown, to body.
void open(Kind kind, const std::function<void(QDialog&)>& body) {
    // The window lives only until this function returns, so body must not keep the reference it is
    // given. A failed check inside body leaves body alone: the test records the failure but
    // carries on after open().
    std::unique_ptr<ExportWindow> window = make(kind);
    Modal::onNext([&](QDialog* shown) { body(*shown); });
    Modal::exec(window.get());
}

// The grid is found by its object name, which is the same in all four windows. Callers use the
// result without checking it, so renaming the grid breaks these tests.
QTableView* gridOf(QDialog& window) {
    return window.findChild<QTableView*>(QStringLiteral("grdRecords"));
}

// This reads what the cell displays, as text. Columns count from 0 with "N." as the first, so 6 is
// the customer and 14 the code.
QString cell(QDialog& window, int row, int column) {
    QTableView* grid = gridOf(window);
    return grid->model()->index(row, column).data().toString();
}

// Column `column` of every row, top to bottom.
QStringList columnOf(QDialog& window, int column) {
    QStringList out;
    for (int r = 0; r < gridOf(window)->model()->rowCount(); ++r)
        out << cell(window, r, column);
    return out;
}

// The day and month windows take their date from this calendar on the startup screen. It must be
// set after the WindowSetGuard is in place and before the window is opened.
void chooseInCalendar(QDate date) {
    frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"))->setSelectedDate(date);
}

// Cards are joined with nothing between them, so their order here is their order in the archive.
QByteArray archiveOf(std::initializer_list<QByteArray> cards) {
    QByteArray bytes;
    for (const QByteArray& c : cards)
        bytes += c;
    return bytes;
}

void hover(QWidget* widget) {
    const QPoint at(widget->width() / 2, widget->height() / 2);
    // The event carries no pressed button and goes straight to the widget, so the real pointer
    // neither moves nor matters. sendEvent returns only after the widget has handled it, and the
    // effect can be checked on the next line.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
} // namespace

// Each test writes an archive into its own sandbox, opens a window through open() and inspects it
// from inside the callback, while it is shown. Checks on what must outlast the window, such as the
// archive's bytes, come after open() has returned. Where the date matters, the test either gives
// it to the sandbox as today or picks it in the startup screen's calendar before opening.
class ExportWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void designOfEachWindow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("oraWidth");
        QTest::addColumn<QList<int>>("editable");
        // The archive grid has 14 columns because it lacks the code column, so index 14 is missing
        // from its editable list as well.
        QTest::newRow("archive") << int(Kind::Scadenzario) << " Esportazione archivio prenotazioni" << 14 << 100
                                 << QList<int>{5, 6, 7};
        // Here the number of people, column 8, can be edited, and the telephone, column 7, cannot.
        // In the other three windows it is the other way round.
        QTest::newRow("imminent") << int(Kind::Imminenti) << " Prenotazioni imminenti" << 15 << 100
                                  << QList<int>{5, 6, 8, 14};
        QTest::newRow("day") << int(Kind::Giornaliere) << " Prenotazioni del giorno" << 15 << 100
                             << QList<int>{5, 6, 7, 14};
        // The month window's time column is 120 wide where the others have 100.
        QTest::newRow("month") << int(Kind::Mensili) << " Prenotazioni del mese" << 15 << 120
                               << QList<int>{5, 6, 7, 14};
    }
    void designOfEachWindow() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, columns);
        QFETCH(int, oraWidth);
        QFETCH(QList<int>, editable);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // One row is needed because the cell flags and the row height are read from row 0. An
        // unfulfilled card for the sandbox's own day is listed by all four windows.
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        open(Kind(kind), [&](QDialog& w) {
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(w.size(), QSize(862, 560));
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
                     QStringLiteral("Esportazione archivio in Microsoft Excel."));
            QTableView* grid = gridOf(w);
            QCOMPARE(grid->geometry(), QRect(8, 80, 821, 409));
            QCOMPARE(grid->model()->columnCount(), columns);
            const QStringList headers = {"N.",
                                         "Data arrivo",
                                         "Ora arrivo",
                                         "Pasto",
                                         "Tavoli assegnati",
                                         "Richieste speciali",
                                         "Cliente",
                                         "Telefono",
                                         "Tot. persone",
                                         "E-mail",
                                         "Menu prenotato",
                                         "Prezzo concordato",
                                         "Impegno assolto",
                                         "Note",
                                         "Codice univoco"};
            // Both lists cover the widest grid, 15 columns. The loop stops at the window's own
            // column count, so the archive window never reads the last entry.
            const QList<int> widths = {60, 120, oraWidth, 200, 250, 300, 250, 150, 150, 200, 250, 180, 150, 300, 150};
            for (int c = 0; c < columns; ++c) {
                QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
                QCOMPARE(grid->columnWidth(c), widths[c]);
                const bool canEdit = grid->model()->index(0, c).flags() & Qt::ItemIsEditable;
                // The check works both ways: a listed column must accept edits and an unlisted one
                // must refuse them. The heading is passed along so that a failure names the
                // column.
                QVERIFY2(canEdit == editable.contains(c), qPrintable(headers[c]));
            }
            QCOMPARE(grid->rowHeight(0), 21);
            QVERIFY(grid->alternatingRowColors());
        });
    }

    // The four windows are one design: their grid headers look the same whoever opened them (the
    // archive window from the editor, the other three from the startup screen), in bold.
    void gridHeadersLookTheSameInEveryWindow() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QVERIFY(sandbox.writeArchive(Raw::card("15/12/2021", "0", Raw::No)));
        // Qt passes a parent's style sheet on to its child dialogs, so the same window could look
        // different under another opener. Each kind is therefore paired with the screen that opens
        // it.
        const std::pair<Kind, QWidget*> openers[] = {{Kind::Scadenzario, frmArchivio_Scadenze},
                                                     {Kind::Imminenti, frmAvvio},
                                                     {Kind::Giornaliere, frmAvvio},
                                                     {Kind::Mensili, frmAvvio}};
        QList<QImage> headers;
        for (const auto& [kind, opener] : openers) {
            std::unique_ptr<ExportWindow> window = make(kind);
            // make() gives every window the startup screen as its parent, so the real opener is
            // set here. The flags are passed again because setParent without them clears the
            // window flags, and the dialog would become a plain child inside its opener.
            window->setParent(opener, window->windowFlags());
            Modal::onNext([&](QDialog* shown) {
                QHeaderView* header = gridOf(*shown)->horizontalHeader();
                QVERIFY(header->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
                // Only the first two headings are compared, 60 + 120 = 180 pixels. The third
                // column is wider in the month window, so a picture of the whole header would
                // differ for a reason that is not its look.
                headers << header->grab(QRect(0, 0, header->sectionPosition(2), header->height())).toImage();
            });
            Modal::exec(window.get());
        }
        // If a check in the callback failed, its picture is missing. Stopping here keeps the loop
        // below from indexing past the end.
        QCOMPARE(headers.size(), 4);
        for (int i = 1; i < 4; ++i)
            QVERIFY2(headers[i] == headers[0], qPrintable(QString::number(i)));
    }

    // The price stands right-aligned; a cell too narrow for its text shows the whole text as a tooltip.
    void priceRightAlignedAndLongCellsInATooltip() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QByteArray card = Raw::card("15/12/2021", "0", Raw::No, "Rossi");
        Raw::put(card, "Importo", "1250,00");
        Raw::put(card, "Dettagli", "Torta di compleanno da servire alle 22:00, candeline a cura del cliente");
        QVERIFY(sandbox.writeArchive(card));
        open(Kind::Scadenzario, [&](QDialog& w) {
            // The cast is needed because cutTextAt belongs to ExportGridView and not to
            // QTableView.
            auto* grid = qobject_cast<ExportGridView*>(gridOf(w));
            QAbstractItemModel* model = grid->model();
            const auto alignment = [&](int column) {
                // The role delivers a plain number. It is turned back into flags so that the
                // horizontal part can be tested by itself, whatever vertical alignment goes with
                // it.
                return Qt::Alignment(model->index(0, column).data(Qt::TextAlignmentRole).toInt());
            };
            QVERIFY(alignment(ExportColumns::Importo) & Qt::AlignRight);
            QVERIFY(alignment(ExportColumns::Contatto) & Qt::AlignLeft);
            QCOMPARE(grid->cutTextAt(model->index(0, ExportColumns::Dettagli)),
                     QStringLiteral("Torta di compleanno da servire alle 22:00, candeline a cura del cliente"));
            QCOMPARE(grid->cutTextAt(model->index(0, ExportColumns::Contatto)), QString()); // fits: no tooltip
            // The same cell that gave no tooltip at its opening width must give one at 20 pixels,
            // so the answer depends on the current width and not on the text alone.
            grid->setColumnWidth(ExportColumns::Contatto, 20);
            QCOMPARE(grid->cutTextAt(model->index(0, ExportColumns::Contatto)), QStringLiteral("Rossi"));
        });
    }

    // Every card in archive order, numbered by position, trimmed; the grid ends with "Note".
    void archiveWindowListsEveryCardInArchiveOrder() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // This card has no customer, which must show as an empty cell. It also has blanks and a
        // tab around its values, which must not show.
        QByteArray spaced = Raw::record({{"Data", "03/01/2022"},
                                         {"Ora", "12:00"},
                                         {"Tipologia", "  Pranzo \t"},
                                         {"Note", " senza glutine "},
                                         {"Ottemperata", Raw::Si}});
        QVERIFY(sandbox.writeArchive(archiveOf({Raw::card("25/12/2021", "3", Raw::No, "Bianchi"), spaced,
                                                Raw::card("01/12/2021", "0", Raw::No, "Verdi")})));
        open(Kind::Scadenzario, [&](QDialog& w) {
            QCOMPARE(columnOf(w, 0), (QStringList{"1", "2", "3"}));
            // The dates are deliberately out of order, so sorting of any kind in this window would
            // be noticed.
            QCOMPARE(columnOf(w, 1), (QStringList{"25/12/2021", "03/01/2022", "01/12/2021"}));
            QCOMPARE(columnOf(w, 6), (QStringList{"Bianchi", "", "Verdi"}));
            QCOMPARE(cell(w, 1, 3), QStringLiteral("Pranzo"));
            // In the archive the mark is in a single-byte encoding. Here it must arrive as proper
            // Unicode text.
            QCOMPARE(cell(w, 1, 12), QStringLiteral("Sì"));
            QCOMPARE(cell(w, 1, 13), QStringLiteral("senza glutine"));
            // The test sets no number of people, so this 4 is the value Raw::card fills in by
            // itself.
            QCOMPARE(cell(w, 0, 8), QStringLiteral("4"));
        });
    }

    // A grid of several megabytes of text (cards with every long field full): each row still reads
    // back whole, also the last ones and those whose text lies where one block of storage ends.
    void largeGridKeepsEveryRowWhole() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        const int cards = 3000;
        // Each long field is 250 fill characters followed by the card's number. For card 7,
        // full('c', 7) is 250 times "c" and then "7". Four such fields in 3000 cards come to about
        // 3 MB of text.
        auto full = [](char fill, int i) { return QByteArray(250, fill) + QByteArray::number(i); };
        QByteArray archive;
        for (int i = 0; i < cards; ++i)
            archive += Raw::record({{"Data", "15/12/2021"},
                                    {"Causale", full('c', i)},
                                    {"Dettagli", full('d', i)},
                                    {"Contatto", QByteArray::number(i)},
                                    {"Luogo", full('l', i)},
                                    {"Note", full('n', i)},
                                    {"Ottemperata", Raw::No}});
        QVERIFY(sandbox.writeArchive(archive));
        open(Kind::Scadenzario, [&](QDialog& w) {
            QCOMPARE(gridOf(w)->model()->rowCount(), cards);
            for (int row = 0; row < cards; ++row) {
                QCOMPARE(cell(w, row, 0), QString::number(row + 1));
                // The expected text is the 250 fill characters alone, because the card number
                // behind them lies beyond what the field holds. A cell that lost a character or
                // ran into its neighbour would not match.
                QCOMPARE(cell(w, row, 4), QString(250, QLatin1Char('c')));
                // The customer is the short field that identifies the card, so together with "N."
                // it shows that no row was lost or swapped.
                QCOMPARE(cell(w, row, 6), QString::number(row));
                QCOMPARE(cell(w, row, 13), QString(250, QLatin1Char('n')));
                QCOMPARE(cell(w, row, 12), QStringLiteral("No"));
            }
        });
    }

    // Today 10/05/2022. The fulfilled card with an empty notice cannot be judged: it is passed over
    // and the cards after it are still listed.
    void imminentWindowSelectsAndOrdersByArrival() {
        ProgramSandbox sandbox(QDate(2022, 5, 10));
        WindowSetGuard windows;
        // A card is due once its date less the days of notice has been reached. 20/05 less 10 days
        // is 10/05, today, so it is listed. Less 9 days it is 11/05, tomorrow, so it is not. An
        // unfulfilled card whose date has passed stays listed.
        QVERIFY(sandbox.writeArchive(archiveOf({
            Raw::card("20/05/2022", "10", Raw::No, "Dieci giorni"),    // 1: listed
            Raw::card("20/05/2022", "9", Raw::No, "Nove giorni"),      // -: not yet
            Raw::card("01/05/2022", "0", Raw::No, "Passata"),          // 2: listed
            Raw::card("01/05/2022", "0", Raw::Si, "Servita"),          // -: fulfilled
            Raw::card("02/05/2022", "", Raw::Si, "Senza avviso"),      // -: cannot be judged
            Raw::card("10/05/2022", "0", Raw::No, "Oggi", "12", "15"), // 3: listed
        })));
        open(Kind::Imminenti, [&](QDialog& w) {
            QCOMPARE(columnOf(w, 6), (QStringList{"Passata", "Oggi", "Dieci giorni"}));
            // Numbers are given in archive order and only to listed cards: "Dieci giorni" 1,
            // "Passata" 2, "Oggi" 3. Sorting by code then moves whole rows, and the numbers read
            // 2, 3, 1.
            QCOMPARE(columnOf(w, 0), (QStringList{"2", "3", "1"}));
            // Only "Oggi" is given its own time, 12:15. The 2030 at the end of the other two codes
            // is the time Raw::card uses when none is passed.
            QCOMPARE(columnOf(w, 14), (QStringList{"202205012030", "202205101215", "202205202030"}));
        });
    }

    // Cards read as 10/05 then 01/05 stand as 01/05 with "N." 2, then 10/05 with "N." 1.
    void numberIsListingRankAfterSorting() {
        ProgramSandbox sandbox(QDate(2022, 5, 10));
        WindowSetGuard windows;
        // With today at 10/05 and no days of notice, both cards are already due, so nothing is
        // filtered out and only the order is tested.
        QVERIFY(sandbox.writeArchive(
            archiveOf({Raw::card("10/05/2022", "0", Raw::No), Raw::card("01/05/2022", "0", Raw::No)})));
        open(Kind::Imminenti, [&](QDialog& w) {
            QCOMPARE(columnOf(w, 1), (QStringList{"01/05/2022", "10/05/2022"}));
            QCOMPARE(columnOf(w, 0), (QStringList{"2", "1"}));
        });
    }

    void dayAndMonthWindowsReadTheCalendar_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("day") << int(Kind::Giornaliere) << QStringList{"Pranzo 5", "Cena 5"};
        // Both windows order by date and then by time, so the lunch at 12:15 stands before the
        // dinner at 20:30 although the archive holds them the other way round.
        QTest::newRow("month") << int(Kind::Mensili) << QStringList{"Primo", "Pranzo 5", "Cena 5", "Fine mese"};
    }
    void dayAndMonthWindowsReadTheCalendar() {
        QFETCH(int, kind);
        QFETCH(QStringList, listed);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // "Aprile" shares only the day number with the chosen date, and "Anno prima" shares day
        // and month but not the year, so comparing just part of the date would let one of them in.
        // "Cena 5" is fulfilled and still listed: unlike the imminent window, these two do not
        // filter on that.
        QVERIFY(sandbox.writeArchive(archiveOf({
            Raw::card("05/03/2022", "0", Raw::Si, "Cena 5", "20", "30"),
            Raw::card("31/03/2022", "0", Raw::No, "Fine mese"),
            Raw::card("05/04/2022", "0", Raw::No, "Aprile"),
            Raw::card("05/03/2021", "0", Raw::No, "Anno prima"),
            Raw::card("05/03/2022", "0", Raw::No, "Pranzo 5", "12", "15"),
            Raw::card("01/03/2022", "0", Raw::No, "Primo"),
        })));
        chooseInCalendar(QDate(2022, 3, 5));
        open(Kind(kind), [&](QDialog& w) { QCOMPARE(columnOf(w, 6), listed); });
    }

    // Three windows are opened in one session with a different date each time, so a date
    // remembered from an earlier opening would show the wrong card. The last date, 07/03, has no
    // cards and must give an empty grid.
    void dayWindowReadsTheCalendarAtEachOpening() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QVERIFY(sandbox.writeArchive(archiveOf(
            {Raw::card("05/03/2022", "0", Raw::No, "Sabato"), Raw::card("06/03/2022", "0", Raw::No, "Domenica")})));
        chooseInCalendar(QDate(2022, 3, 5));
        open(Kind::Giornaliere, [&](QDialog& w) { QCOMPARE(columnOf(w, 6), QStringList{"Sabato"}); });
        chooseInCalendar(QDate(2022, 3, 6));
        open(Kind::Giornaliere, [&](QDialog& w) { QCOMPARE(columnOf(w, 6), QStringList{"Domenica"}); });
        chooseInCalendar(QDate(2022, 3, 7));
        open(Kind::Giornaliere, [&](QDialog& w) { QCOMPARE(gridOf(w)->model()->rowCount(), 0); });
    }

    void equalCodesAreBothKeptSideBySide() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // The two cards for 05/03 have the same time as well, so both get the code 202203052030.
        // Storing rows under their code would lose one of them.
        QVERIFY(sandbox.writeArchive(archiveOf({Raw::card("05/03/2022", "0", Raw::No, "Primo tavolo"),
                                                Raw::card("04/03/2022", "0", Raw::No, "Prima"),
                                                Raw::card("05/03/2022", "0", Raw::No, "Secondo tavolo")})));
        chooseInCalendar(QDate(2022, 3, 5));
        open(Kind::Mensili, [&](QDialog& w) {
            const QStringList names = columnOf(w, 6);
            // All three names must be there before the list is indexed and its tail is taken from
            // begin() + 1 below.
            QCOMPARE(names.size(), 3);
            QCOMPARE(names[0], QStringLiteral("Prima"));
            // The order of two rows with equal codes is not fixed, so they are compared as a set.
            QCOMPARE(QSet<QString>(names.begin() + 1, names.end()), (QSet<QString>{"Primo tavolo", "Secondo tavolo"}));
            // Each row kept its cells: the numbers still follow their cards.
            for (int r = 0; r < 3; ++r)
                QCOMPARE(cell(w, r, 0), names[r] == "Prima" ? "2" : names[r] == "Primo tavolo" ? "1" : "3");
        });
    }

    void emptyArchiveGivesEmptyGrids_data() {
        QTest::addColumn<int>("kind");
        for (Kind k : {Kind::Scadenzario, Kind::Imminenti, Kind::Giornaliere, Kind::Mensili})
            QTest::newRow(qPrintable(QString::number(int(k)))) << int(k);
    }
    void emptyArchiveGivesEmptyGrids() {
        QFETCH(int, kind);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // The windows must cope with there being no archive file at all, not just one without
        // cards.
        QFile::remove(sandbox.archivePath());
        open(Kind(kind), [&](QDialog& w) { QCOMPARE(gridOf(w)->model()->rowCount(), 0); });
        QVERIFY(QFile::exists(sandbox.archivePath())); // created empty on the way
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // An archive that cannot be opened leaves the grid empty and says nothing.
    void unreadableArchiveLeavesGridEmptyQuietly() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QFile::remove(sandbox.archivePath());
        // A folder is put where the archive file should be. It cannot be opened as a file even by
        // an administrator, whom removed permissions would not stop.
        QVERIFY(QDir().mkdir(sandbox.archivePath()));
        open(Kind::Scadenzario, [&](QDialog& w) { QCOMPARE(gridOf(w)->model()->rowCount(), 0); });
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // An edit goes into the grid only; other columns refuse typing.
    void editChangesOnlyTheGrid() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        const QByteArray archive = Raw::card("25/12/2021", "3", Raw::No, "Bianchi");
        QVERIFY(sandbox.writeArchive(archive));
        open(Kind::Scadenzario, [&](QDialog& w) {
            QTableView* grid = gridOf(w);
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 6));
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor);
            // Selecting everything first makes the typed name replace the old one instead of being
            // added to it.
            editor->selectAll();
            QTest::keyClicks(editor, "Bianchi Luca");
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(cell(w, 0, 6), QStringLiteral("Bianchi Luca")); // committed once the key is handled

            grid->setCurrentIndex(grid->model()->index(0, 1));
            // Column 1 is not editable, so these digits must not open an editor on the cell.
            QTest::keyClicks(grid, "99");
            QTest::keyClick(grid, Qt::Key_Return);
            // The editor from the first edit may still exist, hidden and waiting to be deleted.
            // For that reason an invisible one is accepted as well as none.
            QVERIFY(!grid->viewport()->findChild<QLineEdit*>() ||
                    !grid->viewport()->findChild<QLineEdit*>()->isVisible());
            // An edit is committed through the event queue, as in the first half of this test.
            // Handling what is pending gives a wrongly accepted "99" the chance to show before the
            // cell is compared.
            QCoreApplication::processEvents();
            QCOMPARE(cell(w, 0, 1), QStringLiteral("25/12/2021"));
        });
        // The comparison comes after the window is gone, so a write made on closing would be
        // caught too.
        QCOMPARE(sandbox.archiveBytes(), archive);
    }

    void statusLine_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("text");
        const QString cleared;
        QTest::newRow("export") << "cmdEsporta"
                                << "Esporta l'archivio in formato Microsoft Excel.";
        QTest::newRow("help") << "cmdGuida"
                              << "Visualizza la pagina della guida sensibile al contesto.";
        QTest::newRow("exit") << "cmdEsci"
                              << "Esci da questo ambiente di lavoro.";
        // An empty name in the first column stands for the window itself.
        QTest::newRow("window") << "" << cleared;
        QTest::newRow("container") << "panContainer" << cleared;
        QTest::newRow("heading strip") << "shpSfondo" << cleared;
        QTest::newRow("status strip") << "shpInfo" << cleared;
        QTest::newRow("grid") << "grdRecords" << cleared;
    }
    void statusLine() {
        QFETCH(QString, over);
        QFETCH(QString, text);
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        open(Kind::Giornaliere, [&](QDialog& w) {
            auto* status = w.findChild<QLabel*>(QStringLiteral("panInfo"));
            // This text equals none of the expected ones. A hover that is ignored leaves it
            // standing and fails, in the rows that expect an empty line too.
            status->setText(QStringLiteral("prima"));
            QWidget* target = over.isEmpty() ? &w : w.findChild<QWidget*>(over);
            QVERIFY(target);
            // A table view receives its mouse moves in its viewport, so the event has to be sent
            // there and not to the view.
            if (auto* grid = qobject_cast<QTableView*>(target))
                target = grid->viewport();
            hover(target);
            QCOMPARE(status->text(), text);
        });
    }

    void exitClosesTheWindow() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        // The result is stored while the window still exists, because open() destroys it before
        // returning. Starting from false also makes the test fail if the callback never runs.
        bool closed = false;
        open(Kind::Imminenti, [&](QDialog& w) {
            QTest::mouseClick(w.findChild<ClickablePicture*>("cmdEsci"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
    }

    // The grid is filled from the file at each opening: a card appended meanwhile shows next time.
    void eachOpeningReadsTheArchiveAfresh() {
        ProgramSandbox sandbox;
        WindowSetGuard windows;
        QVERIFY(sandbox.writeArchive(Raw::card("25/12/2021", "3", Raw::No, "Bianchi")));
        open(Kind::Scadenzario, [&](QDialog& w) { QCOMPARE(gridOf(w)->model()->rowCount(), 1); });
        // The new archive is the old bytes with one more card behind them, so the second window
        // must list both, in that order.
        QVERIFY(sandbox.writeArchive(sandbox.archiveBytes() + Raw::card("26/12/2021", "3", Raw::No, "Neri")));
        open(Kind::Scadenzario, [&](QDialog& w) { QCOMPARE(columnOf(w, 6), (QStringList{"Bianchi", "Neri"})); });
    }
};

// This macro defines main(), as does the one in ExportFile.cpp, so the two files have to be built
// as separate programs.
QTEST_MAIN(ExportWindowsTest)
#include "ExportWindows.moc"
