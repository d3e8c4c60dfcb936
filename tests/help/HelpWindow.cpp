// The help window and its four topics, driven on the real window through ShowHelp.
#include "editor/Calendario.h"
#include "help/Guida.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/LinkText.h"
#include "help/OpenURL.h"
#include "help/Splash.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "summaries/Confermati.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace {

// The topics' texts as they must read, kept beside this test with their CR LF breaks.
QString expectedText(const QString& topic) {
    QFile file(QDir::cleanPath(qEnvironmentVariable("TESTDATA") + QStringLiteral("/../help/expected/") + topic +
                               QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing fixture %1)").arg(topic);
    return QString::fromUtf8(file.readAll());
}

struct Seen {
    QString caption;
    QString title;
    QString text;
    QStringList blocks; // the memo's lines as the document holds them
    QWidget* owner = nullptr;
};

Seen look(QDialog* d) {
    Seen s;
    s.caption = d->windowTitle();
    s.title = d->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
    auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("txtGuida"));
    s.text = memo->toPlainText();
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        s.blocks << b.text();
    s.owner = d->parentWidget();
    return s;
}

} // namespace

class HelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { m_sandbox = std::make_unique<ProgramSandbox>(); }
    void cleanup() {
        TMisc::setOpener({});
        m_sandbox.reset();
    }

    void topicShowsTitleAndTextExactly_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("startup screen") << int(HelpTopic::Avvio) << "Avvio"
                                        << "Uno sguardo a Mensoria." << 19;
        QTest::newRow("editor") << int(HelpTopic::Archivio) << "Archivio"
                                << "Applicazione Archivio Prenotazioni." << 10;
        QTest::newRow("archive export") << int(HelpTopic::ExpScadenzario) << "ExpScadenzario"
                                        << "Esportazione archivio prenotazioni in Microsoft Excel." << 3;
        QTest::newRow("other exports") << int(HelpTopic::Visualizzazione) << "Visualizzazione"
                                       << "Visualizzazione prenotazioni." << 5;
    }
    void topicShowsTitleAndTextExactly() {
        QFETCH(int, topic);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, paragraphs);
        const QString expected = expectedText(name);

        // The topic itself: paragraphs joined by CR LF CR LF, nothing before or after.
        QCOMPARE(helpText(HelpTopic(topic)).title, title);
        QCOMPARE(helpText(HelpTopic(topic)).text, expected);

        QWidget owner;
        Seen seen;
        Modal::onNext([&](QDialog* d) { seen = look(d); });
        ShowHelp(&owner, HelpTopic(topic));
        QVERIFY(!Modal::hasPending());

        QCOMPARE(seen.caption, QStringLiteral(" Guida all'utilizzo del software"));
        QCOMPARE(seen.owner, &owner);
        QCOMPARE(seen.title, title);
        // The memo shows each CR LF as one line break: one empty line between paragraphs, none at
        // the ends.
        QCOMPARE(seen.text, QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(seen.blocks.size(), 2 * paragraphs - 1);
        for (int i = 0; i < seen.blocks.size(); ++i)
            QCOMPARE(seen.blocks[i].isEmpty(), i % 2 == 1);
    }

    // The startup screen's topic opens with its own paragraph and then tells the editor's whole topic.
    void startupTopicContainsTheEditorTopic() {
        const QString avvio = helpText(HelpTopic::Avvio).text;
        const QString archivio = helpText(HelpTopic::Archivio).text;
        QVERIFY(avvio.startsWith(QStringLiteral("Mensoria è un software che offre")));
        QVERIFY(avvio.indexOf(QStringLiteral("\r\n\r\n") + archivio + QStringLiteral("\r\n\r\n")) > 0);
    }

    void showHelpWithTitleAndText() {
        QWidget owner;
        Seen seen;
        Modal::onNext([&](QDialog* d) { seen = look(d); });
        ShowHelp(&owner, QStringLiteral("Titolo"), QStringLiteral("Uno\r\n\r\nDue"));
        QCOMPARE(seen.title, QStringLiteral("Titolo"));
        QCOMPARE(seen.blocks, QStringList({QStringLiteral("Uno"), QString(), QStringLiteral("Due")}));
    }

    // Each opening is a window of its own, made from the design and gone when it closes.
    void twoOpeningsGiveTwoWindows() {
        QWidget owner;
        QList<QPointer<QDialog>> windows;
        QList<Seen> seen;
        QList<QColor> linkAtStart;
        auto take = [&](QDialog* d) {
            windows << QPointer<QDialog>(d);
            seen << look(d);
            auto* link = d->findChild<LinkText*>(QStringLiteral("lnkWeb"));
            linkAtStart << link->color();
            QTest::mousePress(link, Qt::LeftButton);            // leave this window's link orange
            QVERIFY(windows.size() < 2 || windows[0].isNull()); // the first is gone before the second opens
        };
        Modal::onNext(take);
        ShowHelp(&owner, HelpTopic::Archivio);
        Modal::onNext(take);
        ShowHelp(&owner, HelpTopic::Archivio);

        QCOMPARE(windows.size(), 2);
        QVERIFY(windows[0].isNull() && windows[1].isNull());
        QCOMPARE(seen[0].title, seen[1].title);
        QCOMPARE(seen[0].text, seen[1].text);
        QCOMPARE(linkAtStart[1], LinkText::normalColor());
    }

    void chiudiClosesTheWindow() {
        QWidget owner;
        bool closed = false;
        Modal::onNext([&](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
            closed = !d->isVisible();
        });
        ShowHelp(&owner, HelpTopic::Avvio);
        QVERIFY(closed);
    }

    // One button style everywhere: the Chiudi of the help, information and credits windows looks like
    // the buttons of the summaries and of the date dialog.
    void chiudiHasTheHouseButtonStyle() {
        QWidget owner;
        TfrmConfermati summary(&owner);
        const QString house = summary.findChild<QPushButton*>(QStringLiteral("btnChiudi"))->styleSheet();
        QVERIFY(house.contains(QLatin1String("qlineargradient")));
        TfrmInfo info(&owner);
        TfrmSplash credits(&owner);
        TfrmCalendario dates(&owner);
        QString helpStyle;
        Modal::onNext(
            [&](QDialog* d) { helpStyle = d->findChild<QPushButton*>(QStringLiteral("btnChiudi"))->styleSheet(); });
        ShowHelp(&owner, HelpTopic::Avvio);
        QCOMPARE(helpStyle, house);
        QCOMPARE(info.findChild<QPushButton*>(QStringLiteral("btnChiudi"))->styleSheet(), house);
        QCOMPARE(credits.findChild<QPushButton*>(QStringLiteral("btnChiudi"))->styleSheet(), house);
        for (QPushButton* b : dates.findChildren<QPushButton*>())
            QCOMPARE(b->styleSheet(), house);
    }

    // On show the window takes its designed size again, whatever it was given before.
    void showGivesTheDesignedSize() {
        QWidget owner;
        TfrmGuida window(&owner);
        window.setFixedSize(300, 200);
        QSize shown;
        Modal::onNext([&](QDialog* d) { shown = d->size(); });
        Modal::exec(&window);
        QCOMPARE(shown, QSize(670, 572));
    }

    // Press turns the link orange, release dark blue again; a completed click leaves it dark blue and
    // opens the guide. The same on the link and on the PDF icon.
    void linkColoursAndGuide_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("link") << "lnkWeb";
        QTest::newRow("PDF icon") << "imgPDF";
    }
    void linkColoursAndGuide() {
        QFETCH(QString, control);
        QStringList opened;
        TMisc::setOpener([&](const QString& target) { opened << target; });
        QWidget owner;
        TfrmGuida window(&owner);
        Modal::onNext([&](QDialog* d) {
            auto* link = d->findChild<LinkText*>(QStringLiteral("lnkWeb"));
            QWidget* target = d->findChild<QWidget*>(control);
            QCOMPARE(link->color(), LinkText::normalColor());
            QTest::mousePress(target, Qt::LeftButton);
            QCOMPARE(link->color(), LinkText::heldColor());
            QVERIFY(opened.isEmpty());
            QTest::mouseRelease(target, Qt::LeftButton);
            QCOMPARE(link->color(), LinkText::normalColor());
            QCOMPARE(opened.size(), 1);

            // Released away from it: dark blue again, and nothing opens.
            QTest::mousePress(target, Qt::LeftButton);
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-5, -5));
            QCOMPARE(link->color(), LinkText::normalColor());
            QCOMPARE(opened.size(), 1);

            // A click that ends while the link is orange (held elsewhere) still leaves it dark blue.
            link->setColor(LinkText::heldColor());
            window.lnkWebClick();
            QCOMPARE(link->color(), LinkText::normalColor());
            QVERIFY(d->isVisible()); // the help window stays as it was
        });
        Modal::exec(&window);
        const QString guide =
            QLatin1Char('"') + QDir(m_sandbox->folder()).filePath(QStringLiteral("Guida.pdf")) + QLatin1Char('"');
        QCOMPARE(opened, QStringList({guide, guide}));
    }

private:
    std::unique_ptr<ProgramSandbox> m_sandbox;
};

QTEST_MAIN(HelpWindow)
#include "HelpWindow.moc"
