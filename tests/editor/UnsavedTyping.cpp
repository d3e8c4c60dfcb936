// Typing that was not saved is never thrown away unasked: every command that replaces the card on
// screen asks first (Yes saves, No goes on, Cancel stays), and asks nothing when there is nothing new.
#include "EditorHarness.h"

#include "archive/Archivio.h"

class UnsavedTyping : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    void eachCommandAsks_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("position"); // lblPosizione afterwards ("-" when the editor closed)
        const std::pair<const char*, const char*> commands[] = {
            {"cmdNuovo", ""},   {"cmdPrimo", "1"},  {"cmdIndietro", "1"},
            {"cmdAvanti", "3"}, {"cmdUltimo", "3"}, {"cmdEsci", "-"},
        };
        for (const auto& [command, after] : commands) {
            QTest::addRow("%s, Cancel", command) << command << int(Dialogs::Cancel) << "2";
            QTest::addRow("%s, No", command) << command << int(Dialogs::No) << after;
            QTest::addRow("%s, Yes", command) << command << int(Dialogs::Yes) << after;
        }
    }
    void eachCommandAsks() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(QString, position);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 2), 2);
        editor.focus("txtNote");
        QTest::keyClicks(editor.edit("txtNote"), QStringLiteral("Acconto ricevuto"));

        Dialogs::queueAnswer(Dialogs::Button(answer));
        editor.click(command.toLatin1().constData());

        QStringList expected{kUnsaved};
        if (answer == Dialogs::Yes)
            expected << kSavedInPlace;
        QCOMPARE(Editor::boxes(), expected);
        const TScheda stored = Archivio::readAt(editor.sandbox.folder(), 2);
        QCOMPARE(stored.get(Campo::Note), answer == Dialogs::Yes ? QStringLiteral("Acconto ricevuto") : QString());
        if (position == QLatin1String("-")) {
            QVERIFY(!editor.window()->isVisible());
        } else {
            QVERIFY(editor.window()->isVisible());
            QCOMPARE(editor.position(), position);
        }
        if (answer == Dialogs::Cancel)
            QCOMPARE(editor.text("txtNote"), QStringLiteral("Acconto ricevuto"));
    }

    // Closing by the title bar asks as Esci does; Cancel keeps the editor open.
    void closingTheWindowAsks() {
        Editor editor;
        editor.setText("txtContatto", QStringLiteral("Rossi"));
        Dialogs::queueAnswer(Dialogs::Cancel);
        QVERIFY(!editor.window()->close());
        QVERIFY(editor.window()->isVisible());
        QCOMPARE(Editor::boxes(), QStringList{kUnsaved});
        Dialogs::queueAnswer(Dialogs::No);
        editor.window()->close();
        QVERIFY(!editor.window()->isVisible());
    }

    // Nothing new on screen, nothing asked: after loading, saving, a blank card, a duplicate, and
    // after typing that was put back as it was.
    void nothingNewAsksNothing() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(3)));
        editor.click("cmdUltimo");
        editor.click("cmdIndietro");
        QCOMPARE(editor.position(), QStringLiteral("2"));
        editor.focus("txtNote");
        QTest::keyClicks(editor.edit("txtNote"), QStringLiteral("x"));
        QTest::keyClick(editor.edit("txtNote"), Qt::Key_Backspace);
        editor.click("cmdPrimo");
        editor.click("cmdDuplica");
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("information|E' ora possibile apportare le proprie "
                                                             "modifiche alla scheda corrente.\n\r\n\rAl termine "
                                                             "premere Salva per inserire la scheda in archivio.")});
        editor.click("cmdNuovo");
        editor.fillRequired();
        editor.click("cmdSalva");
        QCOMPARE(editor.position(), QStringLiteral("4"));
        Editor::boxes();
        editor.click("cmdNuovo");
        editor.click("cmdEsci");
        QVERIFY(Editor::boxes().isEmpty());
        QVERIFY(!editor.window()->isVisible());
    }

    // Yes runs the save with its checks: when the save refuses, the command does not go on.
    void aRefusedSaveStaysOnTheCard() {
        Editor editor;
        editor.setText("txtNote", QStringLiteral("Solo una nota"));
        Dialogs::queueAnswer(Dialogs::Yes);
        editor.click("cmdNuovo");
        QCOMPARE(Editor::boxes(), QStringList({kUnsaved, QStringLiteral("warning|Attenzione: per salvare la scheda è "
                                                                        "necessario indicare la data per la quale si "
                                                                        "è prenotato.")}));
        QCOMPARE(editor.text("txtNote"), QStringLiteral("Solo una nota"));
        QCOMPARE(editor.sandbox.archiveBytes(), QByteArray());
    }

    // The box counts: ticking it is a change too.
    void tickingTheBoxIsAChange() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(cards(2)));
        editor.click("cmdPrimo");
        QTest::mouseClick(editor.check(), Qt::LeftButton, {}, QPoint(8, editor.check()->height() / 2));
        QVERIFY(editor.check()->isChecked());
        Dialogs::queueAnswer(Dialogs::Cancel);
        editor.click("cmdAvanti");
        QCOMPARE(Editor::boxes(), QStringList{kUnsaved});
        QCOMPARE(editor.position(), QStringLiteral("1"));
    }
};

QTEST_MAIN(UnsavedTyping)
#include "UnsavedTyping.moc"
