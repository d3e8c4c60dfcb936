// One reservation, end to end, on the real program and a real archive file: the owner records a
// card, confirms it by e-mail, prints it, sees it announced on the startup screen, later marks it
// fulfilled from the pending list, and finds it in the day and month exports and their file.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "editor/Archivio_Scadenze.h"
#include "help/OpenURL.h"
#include "platform/AlertPlayer.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/SummaryList.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}
void click(QWidget* window, const char* picture) {
    QTest::mouseClick(child<ClickablePicture>(window, picture), Qt::LeftButton);
    QApplication::processEvents();
}
QWidget* focused() {
    return QApplication::focusWidget();
}
// Types into the focused field (replacing what it holds) and presses Enter to go to the next one.
void typeAndEnter(const QString& text) {
    QWidget* field = focused();
    QVERIFY(field);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->lineEdit()->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}
bool imminentState() {
    return child(frmAvvio, "imgPresenti")->isVisibleTo(frmAvvio) &&
           child(frmAvvio, "imgPrenotazioniSI")->isVisibleTo(frmAvvio) &&
           !child(frmAvvio, "imgAssenti")->isVisibleTo(frmAvvio);
}
bool noneState() {
    return child(frmAvvio, "imgAssenti")->isVisibleTo(frmAvvio) &&
           child(frmAvvio, "imgPrenotazioniNO")->isVisibleTo(frmAvvio) &&
           !child(frmAvvio, "imgPresenti")->isVisibleTo(frmAvvio);
}
QString editorText(const char* name) {
    QWidget* w = child(frmArchivio_Scadenze, name);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return qobject_cast<QLineEdit*>(w)->text();
}
// The grid of an export window opened from the startup screen, as rows of cell texts.
QList<QStringList> exportGrid(const char* command) {
    QList<QStringList> rows;
    Modal::onNext([&](QDialog* d) {
        auto* grid = child<QAbstractItemView>(d, "grdRecords");
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                cells << grid->model()->index(r, c).data().toString();
            rows << cells;
        }
        if (QByteArray(command) == "btnMese") { // and write the month to its file
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::No);
            click(d, "cmdEsporta");
        }
        click(d, "cmdEsci");
    });
    click(frmAvvio, command);
    return rows;
}
} // namespace

class EndToEnd : public QObject {
    Q_OBJECT
private slots:
    void oneReservationEndToEnd() {
        ProgramSandbox sandbox(QDate(2021, 12, 15));
        QVERIFY(QFile::copy(
            QDir::cleanPath(qEnvironmentVariable("TESTDATA") + QStringLiteral("/../../resources/Avviso.mp3")),
            sandbox.folder() + QStringLiteral("/Avviso.mp3")));
        QStringList opened;
        TMisc::setOpener([&](const QString& target) { opened << target; });
        auto restore = qScopeGuard([] { TMisc::setOpener({}); });

        // An empty folder: the startup screen creates the archive and has nothing to announce.
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        QCOMPARE(QFileInfo(sandbox.archivePath()).size(), 0);
        QVERIFY(noneState());
        auto* alert = frmAvvio->findChild<AlertPlayer*>(QStringLiteral("MediaPlayer"));
        QCOMPARE(alert->timesStarted(), 0);

        // The archive command: the editor on a blank card, the startup screen hidden.
        click(frmAvvio, "btnArchivio");
        QVERIFY(frmArchivio_Scadenze->isVisible() && !frmAvvio->isVisible());
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        QCOMPARE(focused()->objectName(), QStringLiteral("txtData"));

        // The date from the date dialog (any key in the date field opens it).
        Modal::onNext([](QDialog* d) {
            child<QCalendarWidget>(d, "calAppuntamenti")->setSelectedDate(QDate(2021, 12, 16));
            QTest::mouseClick(child<QPushButton>(d, "btnImportaData"), Qt::LeftButton);
        });
        QTest::keyClick(focused(), Qt::Key_Space);
        QCOMPARE(editorText("txtData"), QStringLiteral("16/12/2021"));

        // Hour and minutes picked from their lists; then every field through the keyboard, Enter to
        // go on.
        child(frmArchivio_Scadenze, "txtOreApp")->setFocus(Qt::MouseFocusReason);
        child<QComboBox>(frmArchivio_Scadenze, "txtOreApp")->setCurrentIndex(20);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused()->objectName(), QStringLiteral("txtMinutiApp"));
        child<QComboBox>(frmArchivio_Scadenze, "txtMinutiApp")->setCurrentIndex(30);
        QTest::keyClick(focused(), Qt::Key_Return);
        const QList<std::pair<const char*, QString>> typed = {{"txtAvviso", "1"},
                                                              {"txtTipologia", "Cena"},
                                                              {"txtCausale", "Tavolo 7"},
                                                              {"txtDettagli", "Seggiolone"},
                                                              {"txtContatto", "Rossi Mario"},
                                                              {"txtTel", "333 1234567"},
                                                              {"txtCel", "4"},
                                                              {"txtEmail", "rossi@example.org"},
                                                              {"txtLuogo", "Menu di pesce"},
                                                              {"txtImporto", "120,5"},
                                                              {"txtNote", "Compleanno"}};
        for (const auto& [field, text] : typed) {
            QCOMPARE(focused()->objectName(), QString::fromLatin1(field));
            if (QByteArray(field) == "txtNote") { // Enter from the notes would open the date dialog
                QTest::keyClicks(focused(), text);
                continue;
            }
            typeAndEnter(text);
        }
        QCOMPARE(editorText("txtOreApp") + editorText("txtMinutiApp"), QStringLiteral("2030"));

        // Save: appended as record 1, on disk before the program says so.
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(editorText("lblPosizione"), QStringLiteral("1"));
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Information);
        Dialogs::clearShown();
        const TScheda saved = Archivio::readAt(sandbox.folder(), 1);
        QCOMPARE(saved.get(Campo::Ora), QStringLiteral("20:30"));
        QCOMPARE(saved.get(Campo::Importo), QStringLiteral("120,50"));
        QCOMPARE(saved.get(Campo::Ottemperata), QStringLiteral("No"));

        // The confirmation e-mail goes to the desktop's mail program.
        click(frmArchivio_Scadenze, "btnEmail");
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().startsWith(QLatin1String("\"mailto:rossi@example.org?subject=")));

        // The card printed to a PDF file through the print dialog.
        const QString pdf = sandbox.folder() + QStringLiteral("/scheda.pdf");
        Modal::onNext([&](QDialog* window) {
            Modal::onNext([&](QDialog* p) {
                auto* dialog = qobject_cast<QPrintDialog*>(p);
                QVERIFY(dialog);
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                dialog->done(QDialog::Accepted);
            });
            QTest::mouseClick(child<QPushButton>(window, "btnStampa"), Qt::LeftButton);
        });
        click(frmArchivio_Scadenze, "cmdStampa");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QLatin1String("Rossi Mario")));

        // Back on the startup screen: the card is announced, with the sound.
        click(frmArchivio_Scadenze, "cmdEsci");
        QVERIFY(frmAvvio->isVisible() && !frmArchivio_Scadenze->isVisible());
        auto* startList = child<SummaryList>(frmAvvio, "lstRecords");
        QCOMPARE(startList->lines(), QStringList{SummaryLine(saved)});
        QVERIFY(imminentState());
        QCOMPARE(alert->timesStarted(), 1);

        // After serving: pending list, double-click the card, tick "Impegno assolto", save.
        click(frmAvvio, "appApriArchivio");
        Modal::onNext([](QDialog* d) {
            auto* list = child<SummaryList>(d, "lstRecords");
            QCOMPARE(list->count(), 1);
            const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        click(frmArchivio_Scadenze, "cmdDaAssolvere");
        QCOMPARE(editorText("lblPosizione"), QStringLiteral("1"));
        QCOMPARE(editorText("txtContatto"), QStringLiteral("Rossi Mario"));
        QTest::mouseClick(child<QCheckBox>(frmArchivio_Scadenze, "chkOttemperata"), Qt::LeftButton);
        QVERIFY(child<QCheckBox>(frmArchivio_Scadenze, "chkOttemperata")->isChecked());
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(QFileInfo(sandbox.archivePath()).size(), qint64(TScheda::Size)); // rewritten in place
        QCOMPARE(Archivio::readAt(sandbox.folder(), 1).get(Campo::Ottemperata), QString::fromUtf8("Sì"));
        click(frmArchivio_Scadenze, "cmdEsci");

        // Nothing left to announce, and no sound this time.
        QCOMPARE(startList->count(), 0);
        QVERIFY(noneState());
        QCOMPARE(alert->timesStarted(), 1);

        // The day and the month of the calendar list the card; the month goes to its file.
        child<QCalendarWidget>(frmAvvio, "calAppuntamenti")->setSelectedDate(QDate(2021, 12, 16));
        const QList<QStringList> day = exportGrid("btnGiorno");
        QCOMPARE(day.size(), 1);
        QVERIFY(day.first().contains(QStringLiteral("Rossi Mario")));
        const QList<QStringList> month = exportGrid("btnMese");
        QCOMPARE(month.size(), 1);
        const QByteArray sheet = Raw::readFile(sandbox.folder() + QStringLiteral("/Prenotazioni_Mensili.xls"));
        QVERIFY(sheet.contains("Rossi Mario"));
        QVERIFY(sheet.contains("202112162030"));
    }
};

QTEST_MAIN(EndToEnd)
#include "EndToEnd.moc"
