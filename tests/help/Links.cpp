// The links of the help, information and credits windows: their colours and what they hand to the
// desktop opener.
#include "help/Guida.h"
#include "help/Info.h"
#include "help/LinkText.h"
#include "help/Maker.h"
#include "help/OpenURL.h"
#include "help/Splash.h"
#include "platform/AppEnv.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

std::unique_ptr<QDialog> makeWindow(const QString& kind, QWidget* owner) {
    if (kind == QLatin1String("Guida"))
        return std::make_unique<TfrmGuida>(owner);
    if (kind == QLatin1String("Info"))
        return std::make_unique<TfrmInfo>(owner);
    return std::make_unique<TfrmSplash>(owner);
}

// Runs the window as its opener does and hands it to check while it is shown.
void runWindow(const QString& kind, const std::function<void(QDialog*)>& check) {
    QWidget owner;
    auto window = makeWindow(kind, &owner);
    Modal::onNext(check);
    Modal::exec(window.get());
}

// Splits a handed-over mailto: address into its decoded parts.
struct Mail {
    QString to, subject, body;
    bool onlyUriCharacters = true;
};
Mail parseMailto(const QString& target) {
    Mail m;
    for (QChar c : target)
        if (c.unicode() <= 32 || c.unicode() >= 127 || c == QLatin1Char('"'))
            m.onlyUriCharacters = false;
    const QString rest = target.mid(int(qstrlen("mailto:")));
    const int q = rest.indexOf(QLatin1Char('?'));
    m.to = QUrl::fromPercentEncoding(rest.left(q).toUtf8());
    for (const QString& pair : rest.mid(q + 1).split(QLatin1Char('&'))) {
        const QString value = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
        if (pair.startsWith(QLatin1String("subject=")))
            m.subject = value;
        else if (pair.startsWith(QLatin1String("body=")))
            m.body = value;
    }
    return m;
}

} // namespace

class Links : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_sandbox = std::make_unique<ProgramSandbox>();
        m_opened.clear();
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
    }
    void cleanup() {
        TMisc::setOpener({});
        m_sandbox.reset();
    }

    // In all three windows: press on the link or its icon turns the link orange, release turns it dark
    // blue, a completed click leaves it dark blue and opens the link once.
    void colours_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        for (const char* w : {"Guida", "Info", "Splash"}) {
            const char* icon = QByteArray(w) == "Guida" ? "imgPDF" : QByteArray(w) == "Info" ? "imgEmail" : "imgWeb";
            QTest::addRow("%s link", w) << w << "lnkWeb";
            QTest::addRow("%s icon", w) << w << icon;
        }
    }
    void colours() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        runWindow(window, [&](QDialog* d) {
            auto* link = d->findChild<LinkText*>(QStringLiteral("lnkWeb"));
            QWidget* target = d->findChild<QWidget*>(control);
            QVERIFY(link && target);
            QCOMPARE(link->color(), QColor::fromRgba(0xFF00008B));
            QVERIFY(link->font().underline());
            QCOMPARE(target->cursor().shape(), Qt::PointingHandCursor);
            QTest::mousePress(target, Qt::LeftButton);
            QCOMPARE(link->color(), QColor::fromRgba(0xFFFFA500));
            QTest::mouseRelease(target, Qt::LeftButton);
            QCOMPARE(link->color(), QColor::fromRgba(0xFF00008B));
            QCOMPARE(m_opened.size(), 1);
            QVERIFY(d->isVisible());
        });
    }

    // The information request: a new message to the maker with the subject and the greeting, each
    // part percent-encoded so that the mail program decodes exactly these texts.
    void informationRequest() {
        runWindow(QStringLiteral("Info"), [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral(" Informazioni su Mensoria"));
            QCOMPARE(d->findChild<LinkText*>(QStringLiteral("lnkWeb"))->text(), Maker::contactEmail());
            QTest::mouseClick(d->findChild<LinkText*>(QStringLiteral("lnkWeb")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<ClickablePicture*>(QStringLiteral("imgEmail")), Qt::LeftButton);
        });
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[0], m_opened[1]);
        const QString handed = m_opened[0];
        QVERIFY2(handed.startsWith(QLatin1Char('"')) && handed.endsWith(QLatin1Char('"')), qPrintable(handed));
        const QString address = handed.mid(1, handed.size() - 2);
        QVERIFY(address.startsWith(QStringLiteral("mailto:") + Maker::contactEmail() + QStringLiteral("?subject=")));
        const Mail mail = parseMailto(address);
        QVERIFY2(mail.onlyUriCharacters, qPrintable(address)); // no blank: a valid address for the mail program
        QCOMPARE(mail.to, Maker::contactEmail());
        QCOMPARE(mail.subject, QStringLiteral("Software Mensoria"));
        QCOMPARE(mail.body,
                 QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
        // The mail program's own reading agrees.
        const QUrl url(address, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), mail.body);
    }

    // The credits window names the maker and opens the web site as an https: address, unquoted.
    void webLink() {
        runWindow(QStringLiteral("Splash"), [&](QDialog* d) {
            QVERIFY(d->windowTitle().contains(QStringLiteral("Mensoria")));
            QVERIFY(d->windowTitle().contains(Maker::name()));
            const QString shown = d->findChild<LinkText*>(QStringLiteral("lnkWeb"))->text();
            QCOMPARE(shown, Maker::webSiteShown());
            QVERIFY(!shown.contains(QStringLiteral("://")));
            QTest::mouseClick(d->findChild<LinkText*>(QStringLiteral("lnkWeb")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<ClickablePicture*>(QStringLiteral("imgWeb")), Qt::LeftButton);
        });
        const QString site = QStringLiteral("https://") + Maker::webSiteShown();
        QCOMPARE(Maker::webSite(), site);
        QCOMPARE(m_opened, QStringList({site, site}));
    }

    // The information window names the archive's folder and opens it on a click: the program
    // folder when portable, the user's data folder when installed (created on demand). A path too
    // long for the line is shortened on screen, never in what is opened.
    void archiveFolderLink_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("portable") << "portable";
        QTest::newRow("installed") << "installed";
        QTest::newRow("long path") << "long";
    }
    void archiveFolderLink() {
        QFETCH(QString, mode);
        QTemporaryDir root;
        const QString xdg = root.filePath(QStringLiteral("dati dell'utente è"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
        QString expected = m_sandbox->folder();
        if (mode == QLatin1String("installed")) {
            AppEnv::setProgramFolder(QString());
            expected = xdg + QStringLiteral("/Mensoria");
        } else if (mode == QLatin1String("long")) {
            expected = root.filePath(QStringLiteral("Ristorante da Mario e Figli, sala grande/") +
                                     QString(60, QLatin1Char('x')) + QStringLiteral("/Mensoria"));
            QVERIFY(QDir().mkpath(expected));
            AppEnv::setProgramFolder(expected);
        }
        runWindow(QStringLiteral("Info"), [&](QDialog* d) {
            auto* link = d->findChild<LinkText*>(QStringLiteral("lnkCartella"));
            QVERIFY(link);
            // The temporary folder's own path may be long enough (TMPDIR) to shorten the others too; a path
            // with room to spare is shown whole.
            const bool roomy = QFontMetrics(link->font()).horizontalAdvance(expected) + 8 <= link->width();
            if (mode == QLatin1String("long") || (!roomy && link->text() != expected)) {
                QVERIFY2(link->text().contains(QChar(0x2026)) && link->text().endsWith(QStringLiteral("/Mensoria")),
                         qPrintable(link->text()));
                QVERIFY(link->sizeHint().width() <= link->width());
            } else {
                QCOMPARE(link->text(), expected);
            }
            QCOMPARE(link->toolTip(), expected);
            QCOMPARE(link->accessibleName(), QStringLiteral("Apri la cartella dell'archivio"));
            QTest::mousePress(link, Qt::LeftButton);
            QCOMPARE(link->color(), QColor::fromRgba(0xFFFFA500));
            QTest::mouseRelease(link, Qt::LeftButton);
            QCOMPARE(link->color(), QColor::fromRgba(0xFF00008B));
        });
        QCOMPARE(m_opened, QStringList{QLatin1Char('"') + expected + QLatin1Char('"')});
        QVERIFY(QFileInfo(expected).isDir());
    }

    void chiudiCloses_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Info") << "Info";
        QTest::newRow("Splash") << "Splash";
    }
    void chiudiCloses() {
        QFETCH(QString, window);
        bool closed = false;
        runWindow(window, [&](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
            closed = !d->isVisible();
        });
        QVERIFY(closed);
        QVERIFY(m_opened.isEmpty());
    }

    // End to end through the desktop opener: a program folder with blanks in its path reaches the
    // opener as one whole argument, without the quotes.
    void guidePathWithBlanksReachesTheOpenerWhole() {
        TMisc::setOpener({});
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Cartella con spazi/Mensoria  prova"));
        QVERIFY(QDir().mkpath(folder));
        AppEnv::setProgramFolder(folder);

        // A stand-in for the desktop's opener, first in the search path, that writes down its arguments.
        // It lies beside the test program: the temporary folder may not allow running programs (a
        // tmpfs mounted noexec).
        QTemporaryDir binDir(QCoreApplication::applicationDirPath() + QStringLiteral("/xdg-open-XXXXXX"));
        QVERIFY(binDir.isValid());
        const QString bin = binDir.path();
        const QString record = root.filePath(QStringLiteral("args.txt"));
        QFile script(bin + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" '" +
                     record.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + path);

        runWindow(QStringLiteral("Guida"), [&](QDialog* d) {
            QTest::mouseClick(d->findChild<LinkText*>(QStringLiteral("lnkWeb")), Qt::LeftButton);
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        qputenv("PATH", path);
        QFile got(record);
        QVERIFY(got.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(got.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, QStringList({QStringLiteral("1"), folder + QStringLiteral("/Guida.pdf")}));
    }

    // Every picture of these windows draws, and the maker's strip shows the site the links open.
    void artwork() {
        const QStringList pictures = QDir(QStringLiteral(":/art/help")).entryList({QStringLiteral("*.svg")});
        QVERIFY(pictures.size() >= 7);
        for (const QString& name : pictures) {
            QSvgRenderer svg(QStringLiteral(":/art/help/") + name);
            QVERIFY2(svg.isValid(), qPrintable(name));
        }
        QFile strip(QStringLiteral(":/art/help/marchio.svg"));
        QVERIFY(strip.open(QIODevice::ReadOnly));
        QVERIFY(
            QString::fromUtf8(strip.readAll()).contains(QLatin1Char('>') + Maker::webSiteShown() + QLatin1Char('<')));
    }

private:
    std::unique_ptr<ProgramSandbox> m_sandbox;
    QStringList m_opened;
};

QTEST_MAIN(Links)
#include "Links.moc"
