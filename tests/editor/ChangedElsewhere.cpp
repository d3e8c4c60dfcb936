// The editor's line "Questa scheda è stata modificata su un altro computer — Ricarica": shown as soon
// as another copy of the program (a real second process) changes the card on screen, never for
// other cards, without a question or a move of the keyboard's focus; its link loads the card as it
// is now, asking first about unsaved typing; a save or a reload hides it again.
#include "EditorHarness.h"

#include "archive/Archivio.h"
#include "editor/ChangedElsewhere.h"
#include "platform/FolderWatch.h"
#include "support/OwnProgram.h"

#include <QFontMetrics>
#include <QSignalSpy>

namespace {

TScheda card(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

TScheda withCovers(const QByteArray& customer, const QString& covers) {
    TScheda c = card(Raw::card("20/12/2021", "1", Raw::No, customer, "20", "30"));
    c.set(Campo::Cel, covers);
    return c;
}

QString hex(const TScheda& c) {
    return QString::fromLatin1(QByteArray(c.bytes(), Raw::RecordSize).toHex());
}

// The other copy, in a process of its own (the test's own program started again, never a fork of
// this one): rewrites a card (or appends one) and ends.
int rewriteInAnotherCopy(const QString& folder, int position, const TScheda& now) {
    return OwnProgram::run(QStringLiteral("rewrites"), {folder, QString::number(position), hex(now)});
}
int appendInAnotherCopy(const QString& folder, const TScheda& now) {
    return OwnProgram::run(QStringLiteral("appends"), {folder, hex(now)});
}

} // namespace

// FOLDER POSITION RECORD (in hex)
MENSORIA_ROLE(rewrites) {
    const TScheda now = card(QByteArray::fromHex(arguments[2].toLatin1()));
    return Archivio::rewriteAt(arguments[0], arguments[1].toInt(), now) == arguments[1].toInt() ? 0 : 1;
}
// FOLDER RECORD (in hex)
MENSORIA_ROLE(appends) {
    return Archivio::append(arguments[0], card(QByteArray::fromHex(arguments[1].toLatin1()))) > 0 ? 0 : 1;
}

namespace {

QLabel* line(const Editor& editor) {
    return editor.label("lblModificataAltrove");
}

// Clicks the line's link where it is drawn: after the padding and the words before it.
void clickReload(QLabel* label) {
    const QFontMetrics metrics(label->font());
    const int before =
        metrics.horizontalAdvance(QStringLiteral("Questa scheda è stata modificata su un altro computer — "));
    const QPoint at(label->contentsRect().left() + before + metrics.horizontalAdvance(QStringLiteral("Ric")),
                    label->height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// Waits until the program-wide watcher has told the windows of the other copy's write.
bool told(QSignalSpy& spy) {
    return !spy.isEmpty() || spy.wait(5000);
}

} // namespace

class ChangedElsewhereTest : public QObject {
    Q_OBJECT
private slots:
    void theLineComesOnlyForTheCardOnScreen() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Uno") +
                                            Raw::card("20/12/2021", "1", Raw::No, "Rossi Mario")));
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), 2), 2);
        editor.focus("txtNote");
        QSignalSpy spy(FolderWatch::forDataFolder(), &FolderWatch::archiveChanged);

        // Another card rewritten, a card appended: nothing to say.
        QCOMPARE(rewriteInAnotherCopy(editor.sandbox.folder(), 1, withCovers("Uno", "9")), 0);
        QVERIFY(told(spy));
        spy.clear();
        QCOMPARE(appendInAnotherCopy(editor.sandbox.folder(), withCovers("Tre", "2")), 0);
        QVERIFY(told(spy));
        QVERIFY(line(editor)->isHidden());

        // This card changed: the line, with nothing asked and the keyboard where it was.
        const QByteArray before = editor.sandbox.archiveBytes();
        QCOMPARE(rewriteInAnotherCopy(editor.sandbox.folder(), 2, withCovers("Rossi Mario", "6")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(line(editor)->isVisible(), 5000);
        QCOMPARE(line(editor)->accessibleName(),
                 QStringLiteral("Questa scheda è stata modificata su un altro computer — Ricarica"));
        QCOMPARE(editor.focused(), QStringLiteral("txtNote"));
        QCOMPARE(editor.text("txtCel"), QStringLiteral("4")); // the screen is left alone until asked
        QVERIFY(Editor::boxes().isEmpty());

        // Ricarica: their card on screen, the archive untouched, the line gone.
        const QByteArray theirs = editor.sandbox.archiveBytes();
        QVERIFY(theirs != before);
        clickReload(line(editor));
        QCOMPARE(editor.text("txtCel"), QStringLiteral("6"));
        QCOMPARE(editor.position(), QStringLiteral("2"));
        QVERIFY(line(editor)->isHidden());
        QVERIFY(Editor::boxes().isEmpty());
        QCOMPARE(editor.sandbox.archiveBytes(), theirs);
    }

    // Typing not yet saved is not dropped by the link without asking; each answer does what it says.
    void reloadingAsksAboutUnsavedTyping_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("note"); // on screen afterwards
        QTest::addColumn<QString>("covers");
        QTest::addColumn<bool>("lineAfter");
        QTest::newRow("Annulla: nothing changes") << int(Dialogs::Cancel) << "arriva tardi"
                                                  << "4" << true;
        QTest::newRow("No: theirs, typing dropped") << int(Dialogs::No) << ""
                                                    << "6" << false;
    }
    void reloadingAsksAboutUnsavedTyping() {
        QFETCH(int, answer);
        QFETCH(QString, note);
        QFETCH(QString, covers);
        QFETCH(bool, lineAfter);
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Rossi Mario")));
        editor.click("cmdPrimo");
        editor.setText("txtNote", QStringLiteral("arriva tardi"));
        QCOMPARE(rewriteInAnotherCopy(editor.sandbox.folder(), 1, withCovers("Rossi Mario", "6")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(line(editor)->isVisible(), 5000);
        const QByteArray theirs = editor.sandbox.archiveBytes();

        Dialogs::queueAnswer(Dialogs::Button(answer));
        clickReload(line(editor));
        QCOMPARE(Editor::boxes(), QStringList{kUnsaved});
        QCOMPARE(editor.text("txtNote"), note);
        QCOMPARE(editor.text("txtCel"), covers);
        QCOMPARE(line(editor)->isVisible(), lineAfter);
        QCOMPARE(editor.sandbox.archiveBytes(), theirs);
    }

    // Saving over their change (the save's own question, Sovrascrivi) hides the line too.
    void aSaveHidesTheLine() {
        Editor editor;
        QVERIFY(editor.sandbox.writeArchive(Raw::card("20/12/2021", "1", Raw::No, "Rossi Mario")));
        editor.click("cmdPrimo");
        QCOMPARE(rewriteInAnotherCopy(editor.sandbox.folder(), 1, withCovers("Rossi Mario", "6")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(line(editor)->isVisible(), 5000);
        editor.setText("txtNote", QStringLiteral("tavolo rotondo"));
        Dialogs::queueAnswer(Dialogs::Yes); // Sovrascrivi
        editor.click("cmdSalva");
        const QStringList shown = Editor::boxes();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), kSavedInPlace);
        QVERIFY(line(editor)->isHidden());
        const TScheda saved = Archivio::readAt(editor.sandbox.folder(), 1);
        QCOMPARE(saved.get(Campo::Note), QStringLiteral("tavolo rotondo"));
        QCOMPARE(saved.get(Campo::Cel), QStringLiteral("4"));
        // The watcher's later word about this very save brings nothing back.
        QSignalSpy spy(FolderWatch::forDataFolder(), &FolderWatch::archiveChanged);
        FolderWatch::forDataFolder()->checkNow();
        QTest::qWait(FolderWatch::SettleMs * 2);
        QVERIFY(line(editor)->isHidden());
    }
};

MENSORIA_MAIN_WITH_ROLES(ChangedElsewhereTest)
#include "ChangedElsewhere.moc"
