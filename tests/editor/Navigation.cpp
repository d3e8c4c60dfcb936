// The editor's card on screen: loading, the four navigation commands, new card, duplicating, closing,
// the status line and the commands that open the other windows.
#include "EditorHarness.h"

#include "app/Avvio.h"
#include "archive/Archivio.h"

#include <QDir>
#include <QPointer>

// Drives the editor window through its named controls and compares the screen, the message boxes
// and the archive bytes with what is expected. Every test builds its own Editor, writes the
// archive it needs into that editor's sandbox folder, then clicks commands or calls MostraScheda
// directly. The boxes shown are collected as "kind|text" strings, and reading them with
// Editor::boxes() empties the collection, so a check covers the boxes since the previous read. A
// command that opens a box or a dialog does not return until that is answered, so answers and
// dialog callbacks are registered before the click.
class Navigation : public QObject {
    Q_OBJECT

    // The card shown before a command, to tell "nothing changed" from a load.
    static TScheda onScreen() {
        TScheda card;
        card.set(Campo::Contatto, u"Sullo schermo");
        return card;
    }

private slots:
    // Rows combine three archive states with a starting card and a command. The plain literals fit
    // the QString columns because Qt Test turns a const char* into a QString when it is streamed
    // into a row.
    void commands_data() {
        QTest::addColumn<QString>("archive"); // missing, empty or three
        QTest::addColumn<QString>("start");   // lblPosizione before the command ("" for a new card)
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("position"); // lblPosizione after it
        QTest::addColumn<QString>("contatto"); // the customer on screen after it
        QTest::addColumn<bool>("message");     // "L'archivio non contiene nessuna scheda." shown

        // This must stay the same text that onScreen() and commands() put in txtContatto: a row
        // expecting it says that the command loaded no card over the one on screen.
        const QString kept = QStringLiteral("Sullo schermo");
        // With no archive file, all four commands behave alike on a new card: the message is
        // shown, the typed customer stays and the position stays blank.
        for (const char* cmd : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"})
            QTest::addRow("missing, new card, %s", cmd) << "missing"
                                                        << "" << cmd << "" << kept << true;
        // Card 2 is on screen while the archive holds nothing, so there is no card to go to: the
        // message appears and the number 2 stays.
        QTest::newRow("empty, card 2, cmdPrimo") << "empty"
                                                 << "2"
                                                 << "cmdPrimo"
                                                 << "2" << kept << true;
        QTest::newRow("empty, card 2, cmdIndietro") << "empty"
                                                    << "2"
                                                    << "cmdIndietro"
                                                    << "2" << kept << true;
        // Forwards differs from the other three commands here: the customer stays on screen but
        // the position is blanked, so the card counts as a new one afterwards.
        QTest::newRow("empty, card 2, cmdAvanti") << "empty"
                                                  << "2"
                                                  << "cmdAvanti"
                                                  << "" << kept << true;
        QTest::newRow("empty, card 2, cmdUltimo") << "empty"
                                                  << "2"
                                                  << "cmdUltimo"
                                                  << "2" << kept << true;
        // Going back from card 1 does nothing at all, not even the message, although the archive
        // is empty. From card 2 the same command does show it.
        QTest::newRow("empty, card 1, cmdIndietro") << "empty"
                                                    << "1"
                                                    << "cmdIndietro"
                                                    << "1" << kept << false;

        // One row of the table for the archive of three cards. The single position gives both the
        // expected number and the expected customer, because card N there belongs to "Cliente N".
        struct Row {
            const char* start;
            const char* command;
            const char* position; // nullptr: nothing changes
        };
        // A position equal to the start is not the same as nullptr. {"1", "cmdPrimo", "1"} expects
        // card 1 to be loaded again, replacing "Sullo schermo" with "Cliente 1", while {"1",
        // "cmdIndietro", nullptr} expects the text on screen to be left as it was. From a new
        // card, back and forwards both lead to card 1.
        const Row three[] = {
            {"", "cmdPrimo", "1"},  {"", "cmdIndietro", "1"},      {"", "cmdAvanti", "1"},      {"", "cmdUltimo", "3"},
            {"1", "cmdPrimo", "1"}, {"1", "cmdIndietro", nullptr}, {"1", "cmdAvanti", "2"},     {"1", "cmdUltimo", "3"},
            {"2", "cmdPrimo", "1"}, {"2", "cmdIndietro", "1"},     {"2", "cmdAvanti", "3"},     {"2", "cmdUltimo", "3"},
            {"3", "cmdPrimo", "1"}, {"3", "cmdIndietro", "2"},     {"3", "cmdAvanti", nullptr}, {"3", "cmdUltimo", "3"},
        };
        for (const Row& r : three) {
            // Worked through: {"2", "cmdAvanti", "3"} expects position "3" and "Cliente 3"; {"3",
            // "cmdAvanti", nullptr} expects position "3" again, taken from the start, and "Sullo
            // schermo".
            const QString position = r.position ? r.position : r.start;
            const QString contatto = r.position ? QStringLiteral("Cliente ") + r.position : kept;
            QTest::addRow("three, card '%s', %s", r.start, r.command)
                << "three" << r.start << r.command << position << contatto << false;
        }
    }
    // Runs once for each row of commands_data(). The expected boxes are gathered in the order they
    // must appear: first the question about unsaved changes, then the message about the empty
    // archive.
    void commands() {
        QFETCH(QString, archive);
        QFETCH(QString, start);
        QFETCH(QString, command);
        QFETCH(QString, position);
        QFETCH(QString, contatto);
        QFETCH(bool, message);

        Editor editor;
        // "missing" matches neither branch, so no file is written and the command meets a folder
        // without an archive.
        if (archive == QLatin1String("empty"))
            QVERIFY(editor.sandbox.writeArchive(QByteArray()));
        else if (archive == QLatin1String("three"))
            QVERIFY(editor.sandbox.writeArchive(cards(3)));
        QStringList boxes;
        // A new card can only be told from a loaded one by its typed text, and typing makes it
        // unsaved; hence the queued No and the extra expected box.
        if (start.isEmpty()) { // typed and not saved: the command asks first, and No goes on
            editor.setText("txtContatto", QStringLiteral("Sullo schermo"));
            Dialogs::queueAnswer(Dialogs::No);
            boxes << kUnsaved;
        } else {
            // A card put up by MostraScheda counts as unchanged, so the command goes ahead without
            // a question and no answer is queued. A leftover answer could otherwise reach a later
            // box.
            editor.window()->MostraScheda(onScreen(), start.toInt());
        }
        // The result is dropped on purpose: this empties the collection, so that the comparison
        // below sees only what the command itself shows.
        Editor::boxes();

        editor.click(command.toLatin1().constData());

        QCOMPARE(editor.position(), position);
        QCOMPARE(editor.text("txtContatto"), contatto);
        if (message)
            boxes << kEmptyArchive;
        QCOMPARE(Editor::boxes(), boxes);
        // The archive is opened (and so created) by every command, and nothing is written to it.
        QVERIFY(QFile::exists(editor.sandbox.archivePath()));
        // "missing" and "empty" share one expectation, a file of zero bytes; the three cards must
        // still be there byte for byte.
        QCOMPARE(editor.sandbox.archiveBytes(), archive == QLatin1String("three") ? cards(3) : QByteArray());
    }

    // A folder with the archive's file name stands where the file should be, so every attempt to
    // open it fails. The error must leave both the typed text and the state of the card as they
    // were.
    void archiveFailureKeepsTheCard() {
        Editor editor;
        QVERIFY(QDir(editor.sandbox.folder()).mkdir(QString::fromLatin1(Archivio::FileName))); // cannot be opened
        editor.setText("txtContatto", QStringLiteral("Sullo schermo"));
        for (const char* cmd : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"}) {
            // One answer is needed on each pass: a failed command leaves the card unsaved, so the
            // next one asks again.
            Dialogs::queueAnswer(Dialogs::No);
            editor.click(cmd);
            QCOMPARE(Editor::boxes(), QStringList({kUnsaved, QStringLiteral("error|") + Dialogs::archiveErrorText()}));
            QCOMPARE(editor.text("txtContatto"), QStringLiteral("Sullo schermo"));
            QCOMPARE(editor.position(), QString()); // still a new card
        }
        // Showing a card with a number lets cmdDuplica get past its refusal of new cards, and as
        // nothing is unsaved the error is the only box.
        editor.window()->MostraScheda(onScreen(), 2);
        editor.click("cmdDuplica");
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("error|") + Dialogs::archiveErrorText()});
        QCOMPARE(editor.position(), QString()); // emptied before the archive was opened
    }

    // Loading writes the card's values and nothing else. The list selection, the focus and the
    // status line are first given recognisable values, so that any side effect would show.
    void mostraSchedaTrimsAndLeavesTheRestAlone() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::record({{"Data", "12/06/2025"},
                                                         {"OreApp", "7"},
                                                         {"MinutiApp", "05"},
                                                         {"Ora", "7:05"},
                                                         {"Avviso", "3  "},
                                                         {"Tipologia", "Pranzo"},
                                                         {"Contatto", "   Rossi Mario   "},
                                                         {"Cel", "12"},
                                                         {"Importo", "45,50"},
                                                         {"Ottemperata", Raw::Si}})));
        // Index 3 has nothing to do with the stored hour "7", so a load that touched the selection
        // would be noticed.
        editor.combo("txtOreApp")->setCurrentIndex(3);
        editor.focus("txtNote");
        editor.label("panInfo")->setText(QStringLiteral("stato"));

        // The card is read from place 1 but shown as number 7: lblPosizione must follow the
        // argument, not the place in the archive.
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 1), 7);

        QCOMPARE(editor.text("txtData"), QStringLiteral("12/06/2025"));
        QCOMPARE(editor.text("txtOreApp"), QStringLiteral("7")); // not a list text, and no rule runs
        QCOMPARE(editor.combo("txtOreApp")->currentIndex(), 3);  // the list selection stays
        QCOMPARE(editor.text("txtMinutiApp"), QStringLiteral("05"));
        // The label takes the stored text as it is. Composing it from the hour and minutes would
        // need no stored value and would hide a load that skipped the field.
        QCOMPARE(editor.text("lblOra"), QStringLiteral("7:05"));
        // Stored as "3  ": the padding is removed on loading, as are the spaces on both sides of
        // "Rossi Mario" below.
        QCOMPARE(editor.text("txtAvviso"), QStringLiteral("3"));
        QCOMPARE(editor.text("txtTipologia"), QStringLiteral("Pranzo"));
        QCOMPARE(editor.text("txtContatto"), QStringLiteral("Rossi Mario"));
        QCOMPARE(editor.text("txtImporto"), QStringLiteral("45,50"));
        QVERIFY(editor.check()->isChecked());
        QCOMPARE(editor.position(), QStringLiteral("7"));
        QCOMPARE(editor.focused(), QStringLiteral("txtNote"));
        QCOMPARE(editor.label("panInfo")->text(), QStringLiteral("stato"));
        QVERIFY(Editor::boxes().isEmpty());
    }

    // A stored meal or persons longer than what can be typed loads whole and is saved back whole;
    // every field shows the beginning of its text, where the instruction that matters is.
    void storedTextsLoadWholeFromTheirBeginning() {
        // The record goes through the whole round: read by cmdPrimo, shown, written by cmdSalva
        // and read again from the file. Saving must not cut the long values down to the typing
        // limit.
        Editor editor;
        const QByteArray meal = "Cena aziendale con menu degustazione e brindisi fi"; // 50
        const QByteArray persons = "12 adulti, 3 bambini, 1 neona";                   // 29
        const QByteArray note = "Acconto ricevuto 50,00  con bonifico: saldo al termine della cena, "
                                "fattura intestata alla ditta, tavolo vicino alla finestra";
        QVERIFY(editor.sandbox.writeArchive(Raw::record({{"Data", "12/06/2025"},
                                                         {"OreApp", "20"},
                                                         {"MinutiApp", "30"},
                                                         {"Avviso", "2"},
                                                         {"Tipologia", meal},
                                                         {"Contatto", "Rossi Mario"},
                                                         {"Cel", persons},
                                                         {"Note", note},
                                                         {"Ottemperata", Raw::No}})));
        editor.click("cmdPrimo");
        QCOMPARE(editor.text("txtTipologia"), QString::fromLatin1(meal));
        QCOMPARE(editor.text("txtCel"), QString::fromLatin1(persons));
        // findChildren searches the whole tree, so it also reaches a line edit nested inside
        // another control. The parent's name is in the failure text because such an inner edit may
        // have no telling name of its own.
        for (QLineEdit* e : editor.window()->findChildren<QLineEdit*>())
            QVERIFY2(e->cursorPosition() == 0, qPrintable(e->parentWidget()->objectName() + "/" + e->objectName()));
        editor.click("cmdSalva");
        const TScheda saved = Archivio::readAt(editor.sandbox.folder(), 1);
        QCOMPARE(saved.get(Campo::Tipologia), QString::fromLatin1(meal));
        QCOMPARE(saved.get(Campo::Cel), QString::fromLatin1(persons));
        // Typing is still bounded: a shortened text cannot grow back past the limit.
        editor.focus("txtCel");
        // Emptied first, so that the limit alone decides how much of the typing is accepted: of
        // six digits, four stay, although the same field has just held 29 characters.
        editor.edit("txtCel")->clear();
        QTest::keyClicks(editor.edit("txtCel"), QStringLiteral("123456"));
        QCOMPARE(editor.text("txtCel"), QStringLiteral("1234"));
    }

    // Only the two exact stored values decide the box. For anything else it keeps its earlier
    // state, which is why the state before loading is a column of its own.
    void fulfilledFlagOnlyForExactValues_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("after");
        QTest::newRow("Sì") << false << Raw::Si << true;
        QTest::newRow("No") << true << Raw::No << false;
        // The bytes are wrapped in a QByteArray because a bare literal would be streamed as a
        // QString and not match the column's type. This row and the next store the same bytes with
        // opposite starting states, which shows that the box is left alone and not set.
        QTest::newRow("sì lower case, was ticked") << true << QByteArray("s\xEC", 2) << true;
        QTest::newRow("sì lower case, was not") << false << QByteArray("s\xEC", 2) << false;
        QTest::newRow("empty, was ticked") << true << QByteArray() << true;
        QTest::newRow("NO, was ticked") << true << QByteArray("NO") << true;
        QTest::newRow("N, was ticked") << true << QByteArray("N") << true;
    }
    void fulfilledFlagOnlyForExactValues() {
        QFETCH(bool, before);
        QFETCH(QByteArray, stored);
        QFETCH(bool, after);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::record({{"Ottemperata", stored}})));
        editor.check()->setChecked(before);
        // The box must be set before this call, since a value that is not recognised leaves
        // whatever was there.
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 1), 1);
        QCOMPARE(editor.check()->isChecked(), after);
    }

    // Starts from a loaded card with altered controls, so that each blank or default value checked
    // below has something to replace.
    void newCardIsBlank() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        editor.click("cmdUltimo");
        editor.check()->setChecked(true);
        editor.combo("txtMinutiApp")->setCurrentIndex(30);
        editor.label("lblOra")->setText(QStringLiteral("20:30"));
        editor.focus("txtNote");

        Dialogs::queueAnswer(Dialogs::No); // the box was ticked: drop that
        editor.click("cmdNuovo");
        QCOMPARE(Editor::boxes(), QStringList{kUnsaved});

        for (const char* empty : {"txtData", "txtTipologia", "txtCausale", "txtDettagli", "txtContatto", "txtTel",
                                  "txtCel", "txtEmail", "txtLuogo", "txtNote", "lblPosizione"})
            QVERIFY2(editor.text(empty).isEmpty(), empty);
        QCOMPARE(editor.text("txtOreApp"), QStringLiteral("00"));
        QCOMPARE(editor.text("txtMinutiApp"), QStringLiteral("00"));
        // The "00" on show is only text: no list item is selected, so code that reads the index
        // gets -1 for a new card.
        QCOMPARE(editor.combo("txtOreApp")->currentIndex(), -1);
        QCOMPARE(editor.combo("txtMinutiApp")->currentIndex(), -1);
        QCOMPARE(editor.text("txtAvviso"), QStringLiteral("0"));
        QCOMPARE(editor.text("txtImporto"), QStringLiteral("0,00"));
        QVERIFY(!editor.check()->isChecked());
        QCOMPARE(editor.text("lblOra"), QStringLiteral("20:30")); // a save composes it afresh
        QCOMPARE(editor.focused(), QStringLiteral("txtData"));
        // Answering No drops the change without writing it: both records are still as they were
        // stored.
        QCOMPARE(editor.sandbox.archiveBytes(), cards(2));
    }

    // Follows a copy from the refusal on a new card to its own record in the archive. The date and
    // time are cleared, the other fields come along, and the source record must not change.
    void duplicate() {
        Editor editor;
        const QByteArray original = Raw::record({{"Data", "12/06/2025"},
                                                 {"OreApp", "20"},
                                                 {"MinutiApp", "30"},
                                                 {"Ora", "20:30"},
                                                 {"Avviso", "5"},
                                                 {"Tipologia", "Cena"},
                                                 {"Causale", "Tavoli 4 e 5"},
                                                 {"Dettagli", "Seggiolone"},
                                                 {"Contatto", "Verdi Anna"},
                                                 {"Tel", "0541 123456"},
                                                 {"Cel", "6"},
                                                 {"Email", "anna@example.org"},
                                                 {"Luogo", "Menu pesce"},
                                                 {"Importo", "35,00"},
                                                 {"Note", "Compleanno"},
                                                 {"Ottemperata", Raw::Si}});
        // The card to copy lies between two others, so a copy written over a neighbour, or over
        // the source, would show up in the bytes.
        QVERIFY(editor.sandbox.writeArchive(cards(1) + original + cards(1)));

        editor.click("cmdDuplica"); // a new card cannot be copied
        const QString refused = QString::fromUtf8("warning|Attenzione: la duplicazione di una scheda può avvenire "
                                                  "soltanto dopo che questa è stata inserita in archivio.");
        QCOMPARE(Editor::boxes(), QStringList{refused});

        // From a new card the first step leads to card 1 and the second to card 2. Nothing has
        // been typed, so no question needs an answer.
        editor.click("cmdAvanti");
        editor.click("cmdAvanti");
        QCOMPARE(editor.position(), QStringLiteral("2"));
        // The focus is moved away from the date, so that finding it in txtData afterwards proves
        // that duplicating put it there.
        editor.focus("txtNote");
        editor.click("cmdDuplica");
        QCOMPARE(Editor::boxes(),
                 QStringList{
                     QStringLiteral("information|E' ora possibile apportare le proprie modifiche alla scheda "
                                    "corrente.\n\r\n\rAl termine premere Salva per inserire la scheda in archivio.")});
        QCOMPARE(editor.position(), QString());
        QCOMPARE(editor.text("txtData"), QString());
        QCOMPARE(editor.text("txtOreApp"), QStringLiteral("00"));
        QCOMPARE(editor.text("txtMinutiApp"), QStringLiteral("00"));
        QCOMPARE(editor.combo("txtOreApp")->currentIndex(), -1);
        QCOMPARE(editor.combo("txtMinutiApp")->currentIndex(), -1);
        QCOMPARE(editor.focused(), QStringLiteral("txtData"));
        // Every copied text field with its source value. The date, hour and minutes are missing
        // because they are checked as cleared above.
        const std::pair<const char*, const char*> kept[] = {{"txtAvviso", "5"},
                                                            {"txtTipologia", "Cena"},
                                                            {"txtCausale", "Tavoli 4 e 5"},
                                                            {"txtDettagli", "Seggiolone"},
                                                            {"txtContatto", "Verdi Anna"},
                                                            {"txtTel", "0541 123456"},
                                                            {"txtCel", "6"},
                                                            {"txtEmail", "anna@example.org"},
                                                            {"txtLuogo", "Menu pesce"},
                                                            {"txtImporto", "35,00"},
                                                            {"txtNote", "Compleanno"}};
        for (const auto& [name, value] : kept)
            QCOMPARE(editor.text(name), QString::fromLatin1(value));
        QVERIFY(editor.check()->isChecked()); // a copy of a fulfilled card is still fulfilled

        editor.click("cmdDuplica"); // the copy is not in the archive yet
        QCOMPARE(Editor::boxes(), QStringList{refused});

        editor.setText("txtData", QStringLiteral("19/06/2025"));
        editor.click("cmdSalva");
        // The copy has no number, so saving adds it at the end: three records were there, and it
        // becomes the fourth.
        QCOMPARE(editor.position(), QStringLiteral("4"));
        const QByteArray after = editor.sandbox.archiveBytes();
        // The first three records, each Raw::RecordSize bytes long, must be identical to what was
        // written at the start.
        QCOMPARE(after.left(3 * Raw::RecordSize), cards(1) + original + cards(1));
        const TScheda copy = Archivio::readAt(editor.sandbox.folder(), 4);
        QCOMPARE(copy.get(Campo::Data), QStringLiteral("19/06/2025"));
        // The time is composed on saving from the cleared "00" and "00"; the source's "20:30" must
        // not be carried over.
        QCOMPARE(copy.get(Campo::Ora), QStringLiteral("00:00"));
        QCOMPARE(copy.get(Campo::Note), QStringLiteral("Compleanno"));
        QCOMPARE(QByteArray(copy.raw(Campo::Ottemperata).toByteArray()), Raw::Si);
    }

    // Both ways of closing hide the window and bring frmAvvio back. Reopening gives a new card
    // even though card 2 was on screen when it closed.
    void closingAndReopeningShowsABlankCard() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        // Hidden beforehand, so that finding it visible after the command proves that closing the
        // editor showed it. The same is done before the second close.
        frmAvvio->hide();
        editor.click("cmdPrimo");
        editor.click("cmdAvanti");
        QCOMPARE(editor.text("txtContatto"), QStringLiteral("Cliente 2"));

        editor.click("cmdEsci");
        QVERIFY(!editor.window()->isVisible());
        QVERIFY(frmAvvio->isVisible());

        frmAvvio->hide();
        editor.open();
        QCOMPARE(editor.position(), QString());
        QCOMPARE(editor.text("txtContatto"), QString());
        QCOMPARE(editor.focused(), QStringLiteral("txtData"));

        // The title bar's close does the same, and the window object lives on.
        QPointer<TfrmArchivio_Scadenze> alive = editor.window();
        // The QPointer taken above turns null if the window object is deleted, so it tells a
        // hidden window from a destroyed one.
        editor.window()->close();
        QVERIFY(!editor.window()->isVisible());
        QVERIFY(frmAvvio->isVisible());
        QVERIFY(alive);
    }

    // The line shows the hint of the command under the mouse. Fields leave it as it is, while the
    // background and the decoration empty it.
    void statusLine() {
        Editor editor;
        QLabel* panInfo = editor.label("panInfo");
        QCOMPARE(panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        // Aims at the middle of the control, then processes the pending events so that the label
        // is up to date before it is read.
        auto moveOver = [&](const char* name) {
            QWidget* w = editor.get<QWidget>(name);
            QTest::mouseMove(w, QPoint(w->width() / 2, w->height() / 2));
            QApplication::processEvents();
        };
        auto moveOverBackground = [&] {
            QTest::mouseMove(editor.window(), QPoint(4, 600)); // left of the status line
            QApplication::processEvents();
        };
        const std::pair<const char*, const char*> texts[] = {
            {"cmdSalva", "Salva la scheda corrente in archivio."},
            {"cmdDaAssolvere", "Visualizza il riepilogo degli impegni da assolvere, sia scaduti che non."},
            {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
            {"impData", "Importa la data dal calendario."},
            {"btnEmail", "Invia al cliente una e-mail di conferma prenotazione."},
            {"chkOttemperata", "Spunta questa casella per indicare che l'impegno è stato assolto."},
        };
        // Passing over the background empties the line before each control, so a hint left by the
        // previous one cannot pass for the right text.
        for (const auto& [name, text] : texts) {
            moveOverBackground();
            QCOMPARE(panInfo->text(), QString());
            moveOver(name);
            QCOMPARE(panInfo->text(), QString::fromUtf8(text));
        }
        // Relies on the loop having ended on the last entry, index 5. If entries are added to the
        // table or reordered, this index must still name the last one.
        moveOver("txtContatto"); // fields leave the last text
        QCOMPARE(panInfo->text(), QString::fromUtf8(texts[5].second));
        // Points on the decoration where no control lies above it.
        const std::pair<const char*, QPoint> decoration[] = {
            {"shpCorpo", {30, 85}},       {"icoContatto", {46, 332}}, {"lblPosizione", {838, 628}},
            {"panControlli", {800, 300}}, {"shpFrecce", {703, 628}},  {"shpArchivio", {900, 30}},
        };
        // The points are in window coordinates and depend on the layout. childAt first confirms
        // that the named decoration is topmost there; then a command's hint is put on the line, so
        // that there is something for the decoration to clear.
        for (const auto& [name, point] : decoration) {
            QCOMPARE(editor.window()->childAt(point)->objectName(), QString::fromLatin1(name));
            moveOver("cmdNuovo");
            QVERIFY(!panInfo->text().isEmpty());
            QTest::mouseMove(editor.window(), point);
            QApplication::processEvents();
            QVERIFY2(panInfo->text().isEmpty(), name);
        }
    }

    // Every other window opens modally with the editor as owner, and is gone when it closes.
    void commandsOpenTheirWindows_data() {
        // The window column holds the C++ class name as the meta-object reports it, so renaming a
        // dialog class means changing its row too.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("cmdTrova") << "cmdTrova"
                                  << "TfrmTrovaScadenze";
        QTest::newRow("cmdAnteprima") << "cmdAnteprima"
                                      << "TfrmStartup";
        QTest::newRow("cmdStampa") << "cmdStampa"
                                   << "TfrmStampaScadenza";
        QTest::newRow("cmdAssolti") << "cmdAssolti"
                                    << "TfrmAssolti";
        QTest::newRow("cmdDaAssolvere") << "cmdDaAssolvere"
                                        << "TfrmConfermati";
        QTest::newRow("cmdScaduti") << "cmdScaduti"
                                    << "TfrmScaduti";
        QTest::newRow("cmdEsporta") << "cmdEsporta"
                                    << "TfrmExpScadenzario";
        QTest::newRow("cmdGuida") << "cmdGuida"
                                  << "TfrmGuida";
        QTest::newRow("impData") << "impData"
                                 << "TfrmCalendario";
    }
    // Also shows that opening another window neither asks about the unsaved customer typed here
    // nor alters it.
    void commandsOpenTheirWindows() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        Editor editor;
        editor.setText("txtContatto", QStringLiteral("Bianchi"));
        QPointer<QDialog> opened;
        QString marker;
        // Registered before the click, which does not return while the dialog is open. A failed
        // check in here leaves only the callback, not the test function, though Qt Test still
        // records the failure.
        Modal::onNext([&](QDialog* d) {
            opened = d;
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), window);
            QCOMPARE(d->parentWidget(), editor.window());
            QVERIFY(d->isModal());
            QVERIFY(editor.window()->isVisible());
            // Read while the dialog exists, because it is already destroyed when the click
            // returns. Windows without this label leave the marker empty.
            if (auto* memory = d->findChild<QLabel*>(QStringLiteral("lblMemory")))
                marker = memory->text();
        });
        editor.click(command.toLatin1().constData());
        // Proves that a dialog really opened: otherwise the callback would still be waiting and
        // none of its checks would have run.
        QVERIFY(!Modal::hasPending());
        QVERIFY(opened.isNull()); // destroyed on closing
        // The marker is text the editor's command leaves in the dialog's lblMemory; it is checked
        // only for the search and the calendar.
        if (command == QLatin1String("cmdTrova"))
            QCOMPARE(marker, QStringLiteral("scadenze"));
        if (command == QLatin1String("impData"))
            QCOMPARE(marker, QStringLiteral("data"));
        QCOMPARE(editor.text("txtContatto"), QStringLiteral("Bianchi"));
        QVERIFY(Editor::boxes().isEmpty());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests, pairing each with its
// _data slot. The .moc file has to be included after the class because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_MAIN(Navigation)
#include "Navigation.moc"
