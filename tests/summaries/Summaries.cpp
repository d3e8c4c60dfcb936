// The three status summaries on the real windows: what each lists, find-next, loading a card into the
// editor, printing, and an archive that cannot be opened.
#include "SummaryHarness.h"

#include "platform/SummaryPrint.h"
#include "platform/report/Template.h"
#include "summaries/Assolti.h"
#include "summaries/Confermati.h"
#include "summaries/Scaduti.h"

#include <QPrintDialog>
#include <QSvgRenderer>

namespace {

// The customer shown in a summary line.
QString customerOf(const QString& line) {
    // The label is 9 characters long, hence at + 9. A line without it gives an empty name, which
    // then fails the comparison with the expected customers instead of passing off some other
    // column as the name.
    const qsizetype at = line.indexOf(QStringLiteral("Cliente: "));
    return at < 0 ? QString() : line.mid(at + 9, 30).trimmed();
}

QStringList customersOf(QWidget* window) {
    QStringList out;
    for (const QString& line : linesOf(window))
        out << customerOf(line);
    return out;
}

} // namespace

// Finding, loading and closing are tried mainly through cmdDaAssolvere, which lists the cards
// flagged Raw::No. Two numberings meet here and must not be mixed up: rows count from 0 in list
// order, while the editor's position counts records from 1 in file order, including records that
// the window does not list.
class SummariesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, and holds for the whole application: combo boxes open at
    // once, with no animation under way while clicks and keys are being sent.
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }

    // Every picture of the summary and search windows is drawable artwork with a name for screen
    // readers.
    void artwork() {
        Program program;
        for (const char* command : {"cmdAssolti", "cmdTrova"}) {
            QVERIFY(program.open(command, [&](QDialog* w) {
                const QList<Picture*> pictures = w->findChildren<Picture*>();
                // Guards the loop below: with no pictures found it would run zero times and pass.
                QVERIFY(pictures.size() >= 2);
                for (Picture* p : pictures) {
                    QVERIFY2(QSvgRenderer(p->picture()).isValid(), qPrintable(p->objectName()));
                    QVERIFY2(!p->accessibleName().isEmpty(), qPrintable(p->objectName()));
                }
            }));
        }
    }

    // One archive, three windows (today 15/12/2021). The card with an impossible date is pending
    // but cannot be judged expired: it is left out of that list and the filling goes on after it.
    void eachWindowListsItsCards_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("customers");
        // The eight cards split into five flagged Raw::No, two flagged Raw::Si and one with the
        // flag "NO", which no window is expected to list. The names may stand in any order here,
        // because both sides are sorted before they are compared.
        QTest::newRow("da assolvere") << QByteArray("cmdDaAssolvere")
                                      << QStringLiteral(" Riepilogo impegni da assolvere")
                                      << QStringList{
                                             QStringLiteral("Ieri Nonassolto"), QStringLiteral("Passato Nonassolto"),
                                             QStringLiteral("Data Impossibile"), QStringLiteral("Oggi Nonassolto"),
                                             QStringLiteral("Futuro Nonassolto")};
        // Expired means a day before today: yesterday's card and the one from November count,
        // while today's does not, although its arrival time is 07:00.
        QTest::newRow("scaduti") << QByteArray("cmdScaduti")
                                 << QStringLiteral(" Riepilogo impegni scaduti e non assolti")
                                 << QStringList{QStringLiteral("Ieri Nonassolto"),
                                                QStringLiteral("Passato Nonassolto")};
        QTest::newRow("assolti") << QByteArray("cmdAssolti") << QStringLiteral(" Riepilogo impegni assolti")
                                 << QStringList{QStringLiteral("Passato Assolto"), QStringLiteral("Futuro Assolto")};
    }
    void eachWindowListsItsCards() {
        QFETCH(QByteArray, command);
        QFETCH(QString, caption);
        QFETCH(QStringList, customers);
        Program program;
        // In file order; the lists stand in order of arrival (the code at the start of each line).
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Futuro Nonassolto") +
                                     Raw::card("14/12/2021", "0", Raw::No, "Ieri Nonassolto", "09") +
                                     Raw::card("31/02/2021", "0", Raw::No, "Data Impossibile") +
                                     Raw::card("15/12/2021", "0", Raw::No, "Oggi Nonassolto", "07", "00") +
                                     Raw::card("01/12/2021", "0", Raw::Si, "Passato Assolto") +
                                     Raw::card("24/12/2021", "0", Raw::Si, "Futuro Assolto") +
                                     Raw::card("01/12/2021", "0", "NO", "Flag Strano") +
                                     Raw::card("20/11/2021", "0", Raw::No, "Passato Nonassolto"));
        // Reorder the expectation by arrival: the lines' codes sort the list.
        QVERIFY(program.open(command.constData(), [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), caption);
            QCOMPARE(w->parentWidget(), program.editor());
            // Order and content are checked apart. The lines must equal their own sorted copy,
            // which works because each begins with its arrival code. The customers are then
            // compared after sorting both sides, so a missing, extra or doubled card still shows.
            QStringList lines = linesOf(w);
            QStringList sorted = lines;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(lines, sorted);
            QStringList got = customersOf(w);
            QStringList want = customers;
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            QCOMPARE(got, want);
            QVERIFY(listOf(w)->isWidened());
            QCOMPARE(listOf(w)->selectedRow(), -1);
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "txtTrova"));
        }));
        QVERIFY(boxes().isEmpty());
    }

    // Each row: the customers of the listed cards, in list order, then the finds: "text=row selected".
    void findNext_data() {
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("finds");
        QTest::newRow("capitals find small letters")
            << QStringList{"Bianchi", "Rossi", "Verdi"} << QStringList{"ROSSI=1"};
        // Case is folded for A to Z only, so è does not find the stored È. That miss ends on row
        // 0, the row expected after a first find without a match in a list that opened with
        // nothing selected; the capital then finds row 1.
        QTest::newRow("accented letters keep their case")
            << QStringList{"Bianchi", "Perr\u00C8 Anna"} << QStringList{"\u00E8=0", "\u00C8=1"};
        QTest::newRow("wraps around") << QStringList{"Rossi A", "Bianchi B", "Rossi C"}
                                      << QStringList{"rossi=0", "rossi=2", "rossi=0"};
        QTest::newRow("a single match stays")
            << QStringList{"Bianchi", "Rossi", "Verdi"} << QStringList{"rossi=1", "rossi=1"};
        QTest::newRow("a new text starts at the top")
            << QStringList{"Rossi A", "Bianchi", "Rossi B", "Verdi"} << QStringList{"verdi=3", "rossi=0"};
        // If case counted in telling a new text from a repeated one, "Rossi" would begin at the
        // top and give 0 again instead of 2.
        QTest::newRow("the same text in other case goes on")
            << QStringList{"Rossi A", "Bianchi", "Rossi B"} << QStringList{"rossi=0", "Rossi=2", "ROSSI=0"};
        QTest::newRow("nothing found leaves the selection")
            << QStringList{"Bianchi", "Rossi"} << QStringList{"rossi=1", "neri=1"};
        // An empty text is contained in any string, so a plain substring test would match every
        // row and move on. A miss is expected instead: row 0 on the untouched list, and row 1 kept
        // after a real match.
        QTest::newRow("an empty text finds nothing")
            << QStringList{"Bianchi", "Rossi"} << QStringList{"=0", "rossi=1", "=1"};
    }
    void findNext() {
        QFETCH(QStringList, customers);
        QFETCH(QStringList, finds);
        Program program;
        QByteArray bytes;
        // Day 10 + i keeps the dates rising, so the list order equals the order in the data row:
        // three customers get the 10th, 11th and 12th of November. There is room for 21 customers
        // before the days run past the 30th.
        for (int i = 0; i < customers.size(); ++i)
            bytes += Raw::card(QByteArray::number(10 + i) + "/11/2021", "1", Raw::No, customers[i].toLatin1());
        program.sandbox.writeArchive(bytes);
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            QCOMPARE(customersOf(w), customers);
            for (const QString& step : finds) {
                const qsizetype eq = step.lastIndexOf(QLatin1Char('='));
                find(w, step.left(eq));
                QVERIFY2(listOf(w)->selectedRow() == step.mid(eq + 1).toInt(), qPrintable(step));
            }
        }));
        QVERIFY(boxes().isEmpty());
    }

    // The archive is not empty: its one card is flagged Raw::Si and so does not belong in this
    // window. It is the empty list that brings the message, not an empty file.
    void findOnAnEmptyList() {
        Program program;
        program.sandbox.writeArchive(Raw::card("10/11/2021", "1", Raw::Si));
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            QCOMPARE(listOf(w)->count(), 0);
            find(w, QStringLiteral("rossi"));
            QCOMPARE(boxes(), QStringList{QStringLiteral("plain|%1|%2").arg(kEmptyListText).arg(int(Dialogs::Ok))});
            QVERIFY(w->isVisible());
        }));
    }

    // Enter in the search text moves to "Trova" without searching; the next Enter presses it.
    void enterInTheSearchTextGoesToTrova() {
        Program program;
        program.sandbox.writeArchive(Raw::card("10/11/2021", "1", Raw::No, "Bianchi") +
                                     Raw::card("11/11/2021", "1", Raw::No, "Rossi"));
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            auto* edit = child<QLineEdit>(w, "txtTrova");
            QTest::keyClicks(edit, QStringLiteral("rossi"));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "btnTrova"));
            // Still nothing selected, because the first Enter only moved the focus. It takes the
            // second one, on the button, to reach row 1, and neither may close the window, as
            // Enter on a dialog's default button could.
            QCOMPARE(listOf(w)->selectedRow(), -1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(listOf(w)->selectedRow(), 1);
            QVERIFY(w->isVisible());
        }));
    }

    // Two cards give the same line: each of the two lines opens its own card. A third, different
    // card opens with its fields and flag.
    void doubleClickLoadsTheLinesOwnCard() {
        Program program;
        const QByteArray twin = Raw::card("20/12/2021", "1", Raw::No, "Gemelli");
        QByteArray other = Raw::card("18/12/2021", "2", Raw::No, "Altro Cliente", "13", "15");
        Raw::put(other, "Note", "una nota");
        // Records 1 to 4 are twin, other, a card flagged Raw::Si, twin. The third is not listed
        // but keeps its number, so the second twin is record 4 although only three rows are shown.
        // By date the other card comes first, in row 0.
        program.sandbox.writeArchive(twin + other + Raw::card("01/12/2021", "1", Raw::Si) + twin);

        // A set leaves open which twin is listed first. If both lines opened the first record that
        // gives their text, it would hold only "1".
        QSet<QString> opened;
        for (int row : {1, 2}) {
            QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
                QCOMPARE(customersOf(w), (QStringList{"Altro Cliente", "Gemelli", "Gemelli"}));
                doubleClickRow(w, row);
                QVERIFY(!w->isVisible());
            }));
            QCOMPARE(program.editorText("txtContatto"), QStringLiteral("Gemelli"));
            opened << program.position();
        }
        QCOMPARE(opened, (QSet<QString>{QStringLiteral("1"), QStringLiteral("4")}));

        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) { doubleClickRow(w, 0); }));
        QCOMPARE(program.position(), QStringLiteral("2"));
        QCOMPARE(program.editorText("txtContatto"), QStringLiteral("Altro Cliente"));
        QCOMPARE(program.editorText("txtNote"), QStringLiteral("una nota"));
        QCOMPARE(program.editorText("txtData"), QStringLiteral("18/12/2021"));
        QVERIFY(!child<QCheckBox>(program.editor(), "chkOttemperata")->isChecked());
        QVERIFY(boxes().isEmpty());
    }

    // Another copy of the program rewrote the archive while the list was open: the line's record no
    // longer gives the line, so the card is looked for by its line; when no record gives it, nothing
    // is loaded.
    void aLineWhoseRecordChangedIsFoundByItsText() {
        Program program;
        const QByteArray rossi = Raw::card("20/12/2021", "1", Raw::No, "Rossi");
        const QByteArray bianchi = Raw::card("21/12/2021", "1", Raw::No, "Bianchi");
        const QByteArray verdi = Raw::card("22/12/2021", "1", Raw::No, "Verdi");
        program.sandbox.writeArchive(rossi + bianchi);
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            QCOMPARE(customersOf(w), (QStringList{"Rossi", "Bianchi"}));
            // Rewritten while the window is open, so its lines still stand for the records of the
            // older file. Row 0 came from record 1, which now holds another customer; looking for
            // the line's text then leads to record 3.
            program.sandbox.writeArchive(verdi + bianchi + rossi); // Rossi moved from 1 to 3
            doubleClickRow(w, 0);
        }));
        QCOMPARE(program.position(), QStringLiteral("3"));
        QCOMPARE(program.editorText("txtContatto"), QStringLiteral("Rossi"));

        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            QCOMPARE(customersOf(w), (QStringList{"Rossi", "Bianchi", "Verdi"}));
            // The chosen line came from record 2, but the file now has a single record, so neither
            // its place nor its text can be found. The window closes all the same, without a
            // message.
            program.sandbox.writeArchive(verdi); // Bianchi is gone and the archive shorter
            doubleClickRow(w, 1);
            QVERIFY(!w->isVisible());
        }));
        QCOMPARE(program.position(), QStringLiteral("3")); // the editor still shows Rossi
        QCOMPARE(program.editorText("txtContatto"), QStringLiteral("Rossi"));
        QVERIFY(boxes().isEmpty());
    }

    // Only the primary button's double-click opens a line; and typing on the editor's card that was
    // not saved is asked about first (Cancel keeps it, No loads the chosen card).
    void openingALineNeedsThePrimaryButtonAndAsksAboutTyping() {
        Program program;
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Primo") +
                                     Raw::card("21/12/2021", "1", Raw::No, "Secondo"));
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            SummaryList* list = listOf(w);
            // The centre of row 1 in viewport coordinates. An item view takes its mouse events on
            // the viewport, so the clicks are sent there and not to the list itself.
            const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, at);
            QVERIFY(w->isVisible());
        }));
        QCOMPARE(program.position(), QString());
        QCOMPARE(program.editorText("txtContatto"), QString());

        child<QLineEdit>(program.editor(), "txtNote")->setText(QStringLiteral("da non perdere"));
        const QString question =
            QStringLiteral("other|La scheda corrente contiene modifiche non salvate. Salvarle prima di continuare?|%1")
                .arg(int(Dialogs::Yes | Dialogs::No | Dialogs::Cancel));
        // The answer is queued before the window opens because the question comes up in the middle
        // of the double-click, before the call that sends it returns.
        Dialogs::queueAnswer(Dialogs::Cancel);
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) { doubleClickRow(w, 1); }));
        QCOMPARE(boxes(), QStringList{question});
        QCOMPARE(program.position(), QString());
        QCOMPARE(program.editorText("txtNote"), QStringLiteral("da non perdere"));

        Dialogs::queueAnswer(Dialogs::No);
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) { doubleClickRow(w, 1); }));
        // One question again and not two, so reading boxes() must also empty it. With No the typed
        // note is given up: the loaded card has none, and the field is expected to be blank.
        QCOMPARE(boxes(), QStringList{question});
        QCOMPARE(program.position(), QStringLiteral("2"));
        QCOMPARE(program.editorText("txtContatto"), QStringLiteral("Secondo"));
        QCOMPARE(program.editorText("txtNote"), QString());
    }

    // After a card is loaded from a summary and saved, its record is rewritten, not a new one added.
    void aLoadedCardIsSavedInPlace() {
        Program program;
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Primo") +
                                     Raw::card("21/12/2021", "1", Raw::No, "Secondo"));
        QVERIFY(program.open("cmdScaduti", [&](QDialog* w) { QCOMPARE(listOf(w)->count(), 0); }));
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) { doubleClickRow(w, 1); }));
        QCOMPARE(program.position(), QStringLiteral("2"));
        QTest::mouseClick(child<QCheckBox>(program.editor(), "chkOttemperata"), Qt::LeftButton);
        QTest::mouseClick(child<ClickablePicture>(program.editor(), "cmdSalva"), Qt::LeftButton);

        const QByteArray bytes = program.sandbox.archiveBytes();
        QCOMPARE(bytes.size(), 2 * Raw::RecordSize);
        // The size above shows that no record was added; this reads the flag back from the second
        // one. RecordSize skips the first record, and the three bytes from offset 1262 are a byte
        // of 2 followed by the two of Raw::Si.
        QCOMPARE(bytes.mid(Raw::RecordSize + 1262, 3), QByteArray(1, '\2') + Raw::Si);
        QVERIFY(program.open("cmdAssolti", [&](QDialog* w) { QCOMPARE(customersOf(w), QStringList{"Secondo"}); }));
    }

    // Enter on a selected line does what the double-click does; with no line selected it does nothing.
    void enterOnALineLoadsItsCard() {
        Program program;
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Primo") +
                                     Raw::card("21/12/2021", "1", Raw::No, "Secondo"));
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            SummaryList* list = listOf(w);
            list->setFocus(Qt::TabFocusReason);
            // The list has the focus but no selected row, so this Enter must neither load nor
            // close. The two Down presses that follow end on the last row, row 1.
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(w->isVisible());
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->selectedRow(), 1);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!w->isVisible());
        }));
        QCOMPARE(program.position(), QStringLiteral("2"));
        QVERIFY(boxes().isEmpty());
    }

    // A double-click on an empty list, or beside the lines with none selected, closes the window and
    // loads nothing.
    void doubleClickWithoutALineLoadsNothing() {
        Program program;
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Rossi"));
        for (const char* command : {"cmdAssolti", "cmdDaAssolvere"}) {
            QVERIFY(program.open(command, [&](QDialog* w) {
                SummaryList* list = listOf(w);
                // Ten pixels above the lower edge of the viewport: the first window has no lines
                // at all, and in the second the point lies below its single line, so no row is hit
                // in either.
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 10));
                QVERIFY(!w->isVisible());
                QCOMPARE(list->count(), 0); // emptied on closing
            }));
        }
        QCOMPARE(program.position(), QString());
        QVERIFY(boxes().isEmpty());
    }

    void printsTheListUnderItsTitle_data() {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("da assolvere") << QByteArray("cmdDaAssolvere")
                                      << QStringLiteral("Riepilogo impegni da assolvere");
        QTest::newRow("scaduti") << QByteArray("cmdScaduti")
                                 << QStringLiteral("Riepilogo impegni scaduti e non assolti");
        QTest::newRow("assolti") << QByteArray("cmdAssolti") << QStringLiteral("Riepilogo impegni assolti");
    }
    void printsTheListUnderItsTitle() {
        QFETCH(QByteArray, command);
        QFETCH(QString, title);
        // Every command finds something to print here: the two cards flagged Raw::No lie before
        // today, so they are both pending and expired, and the third is flagged Raw::Si.
        Program program;
        // Out of order in the file; the print-out follows the list.
        program.sandbox.writeArchive(Raw::card("12/12/2021", "1", Raw::No, "Secondo") +
                                     Raw::card("11/12/2021", "1", Raw::No, "Primo") +
                                     Raw::card("10/12/2021", "1", Raw::Si, "Assolto"));
        QVERIFY(program.open(command.constData(), [&](QDialog* w) {
            bool asked = false;
            // Registered before the click, which does not return until the print dialog has ended.
            // The flag stays false if no dialog comes up, or one of another kind.
            Modal::onNext([&](QDialog* d) {
                asked = qobject_cast<QPrintDialog*>(d) != nullptr;
                d->reject();
            });
            click(w, "btnStampa");
            QVERIFY(asked);
            // The report is there although the dialog was rejected, so title and lines can be
            // compared without a printer. The pointer is checked before its memos are read.
            const Report::Template* report = SummaryPrint::lastReport();
            QVERIFY(report);
            QCOMPARE(report->findMemo(QStringLiteral("txtTitolo"))->text(), title);
            QCOMPARE(report->findMemo(QStringLiteral("txtRiepilogo"))->lines(), linesOf(w));
            QVERIFY(w->isVisible());
        }));
        QVERIFY(boxes().isEmpty());
    }

    // "Chiudi" closes; the list is emptied as the window closes.
    void chiudiClosesAndEmptiesTheList() {
        Program program;
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No));
        SummaryList* list = nullptr;
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            list = listOf(w);
            QCOMPARE(list->count(), 1);
            click(w, "btnChiudi");
            QVERIFY(!w->isVisible());
            QCOMPARE(list->count(), 0);
        }));
    }

    // An archive that cannot be opened fills nothing and says nothing; the window stays usable.
    void anUnopenableArchiveListsNothingSilently() {
        Program program;
        program.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No));
        // The archive is written before it is locked, and the lock object lives to the end of the
        // method, so the window meets a file that exists but refuses to open.
        UnwritableFile locked(program.sandbox.archivePath());
        REQUIRE_UNWRITABLE(locked);
        QVERIFY(program.open("cmdDaAssolvere", [&](QDialog* w) {
            QCOMPARE(listOf(w)->count(), 0);
            QVERIFY(!listOf(w)->isWidened());
            find(w, QStringLiteral("x"));
            // Exactly one box, the one for the empty list: a message about the archive on opening
            // would show up here as a further entry. The search window differs, as the same
            // failure brings up an error box there.
            QCOMPARE(boxes(), QStringList{QStringLiteral("plain|%1|%2").arg(kEmptyListText).arg(int(Dialogs::Ok))});
            click(w, "btnChiudi");
            QVERIFY(!w->isVisible());
        }));
    }
};

QTEST_MAIN(SummariesTest)
#include "Summaries.moc"
