// The help, information and credits commands of the windows that own them, clicked on the real
// windows: each opens its topic, or its window, owned by the window it was clicked in.
#include "app/Avvio.h"
#include "backups/Copie.h"
#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/Maker.h"
#include "help/OpenURL.h"
#include "help/Splash.h"
#include "platform/Modal.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Test rows carry these values as int and the tests cast them back before choosing the window to
// click in.
enum class Owner { Avvio, Archivio, ExpScadenzario, ExpImminenti, ExpGiornaliere, ExpMensili, Copie };

// Builds a fresh dialog under the given parent. Avvio and Archivio fall to the default and yield
// null, so clickCommand must take those two from their global windows before it gets here.
std::unique_ptr<QDialog> makeExport(Owner owner, QWidget* parent) {
    switch (owner) {
    case Owner::ExpScadenzario:
        return std::make_unique<TfrmExpScadenzario>(parent);
    case Owner::ExpImminenti:
        return std::make_unique<TfrmExpImminenti>(parent);
    case Owner::ExpGiornaliere:
        return std::make_unique<TfrmExpGiornaliere>(parent);
    case Owner::ExpMensili:
        return std::make_unique<TfrmExpMensili>(parent);
    case Owner::Copie:
        return std::make_unique<TfrmCopie>(parent);
    default:
        return nullptr;
    }
}

// The defaults matter: when no window opens, the caption stays empty and the ownership flag false,
// so the comparisons in the tests fail.
struct Opened {
    QString caption, title, text;
    bool ownedByCommandWindow = false;
};

// Clicks the command in its window, as the user would, and records the window it opens.
// Returns false when the window has no such command, which the tests count as a failure.
bool clickCommand(Owner owner, const QString& command, Opened& opened) {
    // Captured by reference and filled in by click just before the command is pressed, so record
    // compares the new dialog's parent with the right window.
    QWidget* commandWindow = nullptr;
    // Runs on the dialog the command opens. A dialog without lblTitolo or txtGuida leaves title or
    // text empty instead of failing.
    auto record = [&](QDialog* d) {
        opened.caption = d->windowTitle();
        opened.ownedByCommandWindow = d->parentWidget() == commandWindow;
        if (auto* title = d->findChild<QLabel*>(QStringLiteral("lblTitolo")))
            opened.title = title->text();
        if (auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida")))
            opened.text = memo->toPlainText();
    };
    bool found = false;
    auto click = [&](QWidget* window) {
        QWidget* target = window->findChild<QWidget*>(command);
        if (!target)
            return;
        found = true;
        commandWindow = window;
        // Must be registered before the click: mouseClick delivers the event synchronously, so a
        // modal window may open before it returns.
        Modal::onNext(record);
        QTest::mouseClick(target, Qt::LeftButton);
    };
    if (owner == Owner::Avvio || owner == Owner::Archivio) {
        // The two globals point to different classes, so the cast gives both branches the common
        // type QWidget*.
        QWidget* window = owner == Owner::Avvio ? static_cast<QWidget*>(frmAvvio) : frmArchivio_Scadenze;
        window->show();
        click(window);
        window->hide();
    } else {
        // Declared before the dialog so that it is destroyed after it. In the reverse order the
        // parent would delete its child and the unique_ptr would delete it again.
        QWidget parent;
        auto window = makeExport(owner, &parent);
        QWidget* shown = window.get();
        // Two handlers take turns: this one runs once the export or backups window is up, and its
        // click registers record for the window opened on top of it.
        Modal::onNext([&](QDialog*) { click(shown); });
        Modal::exec(window.get());
    }
    // Tells only that the command was found and clicked, not that a window opened; callers check
    // that through opened or Modal::hasPending().
    return found;
}

} // namespace

class HelpCommands : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, so every row gets its own sandbox and window set and an empty
    // list of opened targets.
    void init() {
        m_sandbox = std::make_unique<ProgramSandbox>();
        m_windows = std::make_unique<WindowSetGuard>();
        m_opened.clear();
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
    }
    // Drops the opener first, as it captures this test object, then tears down the windows before
    // the sandbox they were created in.
    void cleanup() {
        TMisc::setOpener({});
        m_windows.reset();
        m_sandbox.reset();
    }

    void helpCommandOpensItsTopic_data() {
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("topic");
        QTest::newRow("startup screen") << int(Owner::Avvio) << "imgGuida" << int(HelpTopic::Avvio);
        QTest::newRow("editor") << int(Owner::Archivio) << "cmdGuida" << int(HelpTopic::Archivio);
        QTest::newRow("archive export") << int(Owner::ExpScadenzario) << "cmdGuida" << int(HelpTopic::ExpScadenzario);
        QTest::newRow("imminent export") << int(Owner::ExpImminenti) << "cmdGuida" << int(HelpTopic::Visualizzazione);
        QTest::newRow("day export") << int(Owner::ExpGiornaliere) << "cmdGuida" << int(HelpTopic::Visualizzazione);
        QTest::newRow("month export") << int(Owner::ExpMensili) << "cmdGuida" << int(HelpTopic::Visualizzazione);
        QTest::newRow("backups window") << int(Owner::Copie) << "cmdGuida" << int(HelpTopic::Copie);
    }
    void helpCommandOpensItsTopic() {
        QFETCH(int, owner);
        QFETCH(QString, command);
        QFETCH(int, topic);
        Opened opened;
        QVERIFY2(clickCommand(Owner(owner), command, opened), qPrintable(command + " is missing"));
        const HelpText expected = helpText(HelpTopic(topic));
        QCOMPARE(opened.caption, QStringLiteral(" Guida all'utilizzo del software"));
        QCOMPARE(opened.title, expected.title);
        // The memo returns its breaks as LF, so a topic's "a\r\n\r\nb" is compared as "a\n\nb".
        // The copy is needed because replace changes the string in place.
        QCOMPARE(opened.text, QString(expected.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(opened.ownedByCommandWindow);
        // A handler still waiting here would mean that the click opened no dialog.
        QVERIFY(!Modal::hasPending());
    }

    // The startup screen's information and credits icons open their windows over it; its maker
    // strip opens the web site.
    void startupScreenLinks_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("information") << "imgInfo"
                                     << " Informazioni su Mensoria";
        QTest::newRow("credits") << "imgCopyright" << (QStringLiteral(" Mensoria - ") + Maker::name());
    }
    void startupScreenLinks() {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        Opened opened;
        QVERIFY2(clickCommand(Owner::Avvio, command, opened), qPrintable(command + " is missing"));
        QCOMPARE(opened.caption, caption);
        QVERIFY(opened.ownedByCommandWindow);
    }

    void makerStripOpensTheSite() {
        Opened opened;
        QVERIFY2(clickCommand(Owner::Avvio, QStringLiteral("imgQuilmarSoftware"), opened),
                 "the maker strip is missing");
        // Compares the whole list, so a second opening or a different target fails too.
        QCOMPARE(m_opened, QStringList(Maker::webSite()));
        QVERIFY(Modal::hasPending()); // it opens no window of the program
        // The waiting handler refers to locals of clickCommand, which has returned, so it must not
        // be left for a later dialog to run.
        Modal::clear();
    }

private:
    std::unique_ptr<ProgramSandbox> m_sandbox;
    std::unique_ptr<WindowSetGuard> m_windows;
    QStringList m_opened;
};

// Supplies a main with the application object that widgets need.
QTEST_MAIN(HelpCommands)
#include "HelpCommands.moc"
