// The advanced search on the real window: the criteria page (Enter ring, highlight frames, waiting
// text), the search rule, the results page, loading only for the editor, and an archive that refuses
// to open.
#include "SummaryHarness.h"

#include "platform/SummaryPrint.h"
#include "platform/report/Template.h"
#include "summaries/TrovaScadenze.h"

#include <QFrame>
#include <QPrintDialog>

namespace {

// Builds on the shared card builder with its second argument fixed at "1" and the flag at Raw::No,
// so the cards differ only in day, time, meal and customer. The values go in as raw bytes, already
// encoded.
QByteArray searchCard(const QByteArray& data, const QByteArray& ore, const QByteArray& minuti, const QByteArray& pasto,
                      const QByteArray& cliente) {
    QByteArray r = Raw::card(data, "1", Raw::No, cliente, ore, minuti);
    Raw::put(r, "Tipologia", pasto);
    return r;
}

// Four cards, in list order: 05/12/2021, 20/12/2021, 24/12/2021, 10/01/2022.
QByteArray searchArchive() {
    // The file order is not the list order: rows 0 to 3 show records 2, 4, 3 and 1, so a list that
    // merely followed the file would fail. The byte C8 stands for the capital È that kErcoli holds
    // decoded; the hex escape ends there because R is no hex digit.
    return searchCard("10/01/2022", "20", "15", "Cena", "Bianchi Luca") +
           searchCard("05/12/2021", "20", "30", "Cena", "Rossi Mario") +
           searchCard("24/12/2021", "21", "00", "CENA DI NATALE", "\xC8RCOLI Paolo") +
           searchCard("20/12/2021", "13", "00", "Pranzo", "Anna Rossi");
}

const QString kErcoli = QString::fromUtf8("ÈRCOLI Paolo");

// Cuts the customer column out of the listed lines: the label "Cliente: " is 9 characters long, so
// the name begins at at + 9 and takes up to 30 more, trimmed of padding. The list order is kept,
// so comparing the result checks the order as well.
QStringList customersOf(QWidget* window) {
    QStringList out;
    for (const QString& line : linesOf(window)) {
        const qsizetype at = line.indexOf(QStringLiteral("Cliente: "));
        out << line.mid(at + 9, 30).trimmed();
    }
    return out;
}

// Pairs an edit with the frame shown while that edit has the focus. The frame numbers do not run
// in Enter order (txtTipologia comes third but goes with effCampo09), so the frame can't be worked
// out from the index.
struct Field {
    const char* edit;
    const char* frame;
};
// In the order of the Enter key.
const Field kFields[] = {
    {"txtData", "effCampo01"},    {"txtOra", "effCampo02"},      {"txtTipologia", "effCampo09"},
    {"txtCausale", "effCampo10"}, {"txtDettagli", "effCampo05"}, {"txtContatto", "effCampo06"},
    {"txtTel", "effCampo07"},     {"txtEmail", "effCampo08"},    {"txtLuogo", "effCampo03"},
    {"txtNote", "effCampo04"},
};

// The highlight frames on screen, by name.
QStringList visibleFrames(QWidget* window) {
    // Collected in the order of kFields. Comparing with a one-element list checks two things at
    // once: the right frame is shown and the other nine are hidden.
    QStringList out;
    for (const Field& f : kFields)
        if (child<QFrame>(window, f.frame)->isVisible())
            out << QString::fromLatin1(f.frame);
    return out;
}

bool onResultsPage(QWidget* w) {
    return child<QWidget>(w, "panContainer")->isVisible() && !child<QWidget>(w, "panAvvio")->isVisible();
}

} // namespace

// The tests build a fresh Program and do their checks inside the lambda given to program.open(),
// while the window is up. A QVERIFY or QCOMPARE that fails there returns from the lambda only, so
// the outer method runs on after it.
class SearchTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the criteria as "edit=text", the customers listed, in list order.
    void theSearchRule_data() {
        QTest::addColumn<QStringList>("criteria");
        QTest::addColumn<QStringList>("customers");
        const QStringList all{"Rossi Mario", "Anna Rossi", kErcoli, "Bianchi Luca"};
        QTest::newRow("no criterion lists every card") << QStringList{} << all;
        QTest::newRow("blanks are no criterion") << QStringList{"txtContatto=   "} << all;
        QTest::newRow("blanks beside a criterion")
            << QStringList{"txtNote=  ", "txtContatto=rossi"} << QStringList{"Rossi Mario", "Anna Rossi"};
        QTest::newRow("two criteria must both occur")
            << QStringList{"txtContatto=rossi", "txtTipologia=cena"} << QStringList{"Rossi Mario"};
        QTest::newRow("month and year of the date")
            << QStringList{"txtData=12/2021"} << QStringList{"Rossi Mario", "Anna Rossi", kErcoli};
        // The colon ties the digits to the hour: 20:30 and 20:15 match, 13:00 and 21:00 do not,
        // and the card dated the 20th is not caught by its day.
        QTest::newRow("hour of arrival") << QStringList{"txtOra=20:"} << QStringList{"Rossi Mario", "Bianchi Luca"};
        QTest::newRow("letters A to Z in any case")
            << QStringList{"txtTipologia=cEnA"} << QStringList{"Rossi Mario", kErcoli, "Bianchi Luca"};
        // Case is folded for A to Z only, so the è typed here differs from the stored È, and the
        // card is missed although the rest of the name would match.
        QTest::newRow("an accented small letter misses its capital")
            << QStringList{QString::fromUtf8("txtContatto=èrcoli")} << QStringList{};
        QTest::newRow("an accented capital finds itself")
            << QStringList{QString::fromUtf8("txtContatto=Èrcoli")} << QStringList{kErcoli};
        QTest::newRow("a criterion is not trimmed") << QStringList{"txtContatto= rossi"} << QStringList{"Anna Rossi"};
        QTest::newRow("part of a word") << QStringList{"txtContatto=ianch"} << QStringList{"Bianchi Luca"};
    }
    void theSearchRule() {
        QFETCH(QStringList, criteria);
        QFETCH(QStringList, customers);
        Program program;
        program.sandbox.writeArchive(searchArchive());
        QVERIFY(program.open("cmdTrova", [&](QDialog* w) {
            int filled = 0;
            for (const QString& c : criteria) {
                const qsizetype eq = c.indexOf(QLatin1Char('='));
                child<QLineEdit>(w, c.left(eq).toLatin1().constData())->setText(c.mid(eq + 1));
                // Counts the criteria as the window should: a text of blanks only is none. For
                // "txtNote=  " beside "txtContatto=rossi" this gives 1, the number expected in
                // lblConta.
                filled += c.mid(eq + 1).trimmed().isEmpty() ? 0 : 1;
            }
            click(w, "btnCerca");
            QVERIFY(onResultsPage(w));
            QCOMPARE(customersOf(w), customers);
            QCOMPARE(child<QLabel>(w, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(customers.size()));
            QCOMPARE(child<QLabel>(w, "lblConta")->text(), QString::number(filled));
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "txtTrova"));
        }));
        QVERIFY(boxes().isEmpty());
    }

    // Enter walks the ten edits row by row and from the last back to the first, the highlight frame
    // going with the focus; it never searches.
    void enterRingAndHighlightFrames() {
        Program program;
        program.sandbox.writeArchive(searchArchive());
        QVERIFY(program.open("cmdTrova", [&](QDialog* w) {
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "txtData"));
            QCOMPARE(visibleFrames(w), QStringList{"effCampo01"});
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rossi"));
            // Ten presses for ten edits: steps 1 to 9 reach kFields[1] to kFields[9], and step 10
            // gives index 10 % 10 = 0, back at txtData. Another edit in kFields needs both tens
            // raised.
            for (int step = 1; step <= 10; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                const Field& next = kFields[step % 10];
                QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, next.edit));
                QCOMPARE(visibleFrames(w), QStringList{QString::fromLatin1(next.frame)});
            }
            QVERIFY(!onResultsPage(w));
            QCOMPARE(listOf(w)->count(), 0);
            // Leaving the edits for a button hides every frame.
            child<QWidget>(w, "btnCerca")->setFocus(Qt::TabFocusReason);
            QCOMPARE(visibleFrames(w), QStringList{});
        }));
        QVERIFY(boxes().isEmpty());
    }

    // The results page for good: find-next, printing under the search's title, the waiting text gone
    // when the window closes.
    void theResultsPage() {
        Program program;
        program.sandbox.writeArchive(searchArchive());
        QWidget* waiting = nullptr;
        SummaryList* list = nullptr;
        QVERIFY(program.open("cmdTrova", [&](QDialog* w) {
            waiting = child<QWidget>(w, "lblAttendere");
            list = listOf(w);
            QVERIFY(!waiting->isVisible());
            auto* cerca = child<QPushButton>(w, "btnCerca");
            // Press and release are sent apart because the waiting text has to be seen between
            // them: the press brings it up, and after the release the results page is there.
            QTest::mousePress(cerca, Qt::LeftButton);
            QVERIFY(waiting->isVisibleTo(w));
            QTest::mouseRelease(cerca, Qt::LeftButton);
            QVERIFY(onResultsPage(w));
            QCOMPARE(list->count(), 4);

            find(w, QStringLiteral("ROSSI"));
            QCOMPARE(list->selectedRow(), 0);
            // Only the case differs from the text before, so this counts as a repeat and goes on
            // from row 0 to row 1 instead of starting again at the top.
            find(w, QStringLiteral("rossi"));
            QCOMPARE(list->selectedRow(), 1);

            // The handler has to be in place before the click, since the print dialog runs modally
            // inside that click. Rejecting it cancels the printing, yet the finished report can
            // still be read from lastReport().
            Modal::onNext([](QDialog* d) {
                QVERIFY(qobject_cast<QPrintDialog*>(d));
                d->reject();
            });
            click(w, "btnStampa");
            QCOMPARE(SummaryPrint::lastReport()->findMemo(QStringLiteral("txtTitolo"))->text(),
                     QStringLiteral("Riepilogo prenotazioni in archivio"));
            QCOMPARE(SummaryPrint::lastReport()->findMemo(QStringLiteral("txtRiepilogo"))->lines(), linesOf(w));
            QVERIFY(onResultsPage(w));

            click(w, "btnChiudi");
            QVERIFY(!w->isVisible());
            QCOMPARE(list->count(), 0);
            // isVisibleTo(w) asks whether the label itself was hidden. With the window closed,
            // isVisible() would be false for any child and prove nothing.
            QVERIFY(!waiting->isVisibleTo(w));
        }));
        QVERIFY(boxes().isEmpty());
    }

    void anEmptyArchive() {
        Program program;
        QVERIFY(program.open("cmdTrova", [&](QDialog* w) {
            click(w, "btnCerca");
            QVERIFY(onResultsPage(w));
            QCOMPARE(child<QLabel>(w, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene 0 schede."));
            find(w, QStringLiteral("rossi"));
            QCOMPARE(boxes(), QStringList{QStringLiteral("plain|%1|%2").arg(kEmptyListText).arg(int(Dialogs::Ok))});
        }));
    }

    // Opened by the editor's command, a double-click loads the line's own card; opened without the
    // editor's mark, it only closes the window.
    void loadingNeedsTheEditorsMark() {
        Program program;
        const QByteArray twin = searchCard("20/12/2021", "20", "30", "Cena", "Gemelli");
        program.sandbox.writeArchive(twin + searchArchive() + twin);
        // The twins are records 1 and 6 and give equal lines, so the text can't tell them apart. A
        // set leaves open which of them is listed first; what counts is that rows 0 and 1 open
        // different records.
        QSet<QString> opened;
        for (int row : {0, 1}) { // the two equal "Gemelli" lines
            QVERIFY(program.open("cmdTrova", [&](QDialog* w) {
                QCOMPARE(child<QLabel>(w, "lblMemory")->text(), QStringLiteral("scadenze"));
                child<QLineEdit>(w, "txtContatto")->setText(QStringLiteral("gemelli"));
                click(w, "btnCerca");
                QCOMPARE(listOf(w)->count(), 2);
                doubleClickRow(w, row);
                QVERIFY(!w->isVisible());
            }));
            QCOMPARE(program.editorText("txtContatto"), QStringLiteral("Gemelli"));
            opened << program.position();
        }
        QCOMPARE(opened, (QSet<QString>{QStringLiteral("1"), QStringLiteral("6")}));

        // Cleared so that a load through the second window would show: the position must still be
        // empty after the double-click there.
        child<QLabel>(program.editor(), "lblPosizione")->setText(QString());
        TfrmTrovaScadenze unmarked(program.editor());
        Modal::onNext([&](QDialog* w) {
            click(w, "btnCerca");
            QCOMPARE(listOf(w)->count(), 6);
            doubleClickRow(w, 0);
            QVERIFY(!w->isVisible());
        });
        Modal::exec(&unmarked);
        // Shows that a dialog really took up the handler; otherwise its checks would have been
        // skipped unnoticed.
        QVERIFY(!Modal::hasPending());
        QCOMPARE(program.position(), QString());
        QVERIFY(boxes().isEmpty());
    }

    // An archive that cannot be opened: the plain error box, and the criteria page stays with the
    // waiting text.
    void anUnopenableArchiveShowsTheErrorBox() {
        Program program;
        program.sandbox.writeArchive(searchArchive());
        // Written first, locked second: the archive has to be complete before it refuses to open,
        // and the lock object has to outlive the window.
        UnwritableFile locked(program.sandbox.archivePath());
        REQUIRE_UNWRITABLE(locked);
        QVERIFY(program.open("cmdTrova", [&](QDialog* w) {
            QTest::mouseClick(child<QPushButton>(w, "btnCerca"), Qt::LeftButton);
            QCOMPARE(boxes(),
                     QStringList{QStringLiteral("plain|%1|%2").arg(Dialogs::archiveErrorText()).arg(int(Dialogs::Ok))});
            QVERIFY(!onResultsPage(w));
            QVERIFY(child<QWidget>(w, "panAvvio")->isVisible());
            QVERIFY(child<QWidget>(w, "lblAttendere")->isVisible());
            click(w, "btnAnnulla");
            QVERIFY(!w->isVisible());
        }));
    }
};

QTEST_MAIN(SearchTest)
#include "Search.moc"
