// Pictures of the windows for the README and docs/: with MENSORIA_SNAPSHOT=<folder> set, the export
// grid, the startup screen, the backups and personal-data windows, the help, information and
// credits windows and the print preview are saved there as PNG files, filled as a restaurant would
// have them. Without it the test is skipped.
#include "app/AutoBackup.h"
#include "app/Avvio.h"
#include "app/Copie.h"
#include "app/Dati.h"
#include "app/Impostazioni.h"
#include "app/Promemoria.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "export/ExpScadenzario.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/report/Preview.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
QByteArray card(const char* date, const char* hour, const char* customer, const char* tel, const char* persons,
                const char* price, const char* note) {
    QByteArray r = Raw::card(date, "2", Raw::No, customer, hour, "30");
    Raw::put(r, "Tel", tel);
    Raw::put(r, "Cel", persons);
    Raw::put(r, "Importo", price);
    Raw::put(r, "Note", note);
    Raw::put(r, "Causale", "Tavolo 4, sala interna");
    Raw::put(r, "Luogo", "Menu degustazione di pesce");
    return r;
}
} // namespace

class Snapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    void save(QWidget* w, const char* name) {
        QTest::qWait(150);
        QVERIFY(w->grab().save(QDir(m_folder).filePath(QString::fromLatin1(name))));
    }

private slots:
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void windows() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(
            card("18/12/2021", "20", "Bianchi Luca", "+39 333 376 3122", "8", "280,00",
                 "Acconto ricevuto 50,00 euro con bonifico: saldo al termine della cena") +
            card("19/12/2021", "13", "Rossi Maria", "0541 123456", "4", "120,00", "Cliente abituale") +
            card("24/12/2021", "20", "Verdi Giuseppe e famiglia", "347 1234567", "12", "660,00",
                 "Cena della vigilia: menu di magro, un seggiolone")));
        WindowSetGuard windows;

        // The startup screen with its calendar, and the two windows its bottom strip opens.
        frmAvvio->show();
        frmAvvio->backups()->waitForIdle();
        save(frmAvvio, "avvio.png");
        {
            TfrmCopie copies(frmAvvio, frmAvvio->backups());
            copies.show();
            QTest::qWait(500); // the copies are checked on a worker after the window appears
            save(&copies, "copie.png");
        }
        {
            TfrmDati personal(frmAvvio);
            personal.show();
            auto* name = personal.findChild<QLineEdit*>(QStringLiteral("txtCliente"));
            name->setText(QStringLiteral("Rossi Maria"));
            QTest::keyClick(name, Qt::Key_Return);
            save(&personal, "dati.png");
        }

        {
            // The settings window on its tables, as a restaurant has filled it in.
            Settings::All settings = Settings::defaults();
            settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
            settings.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda"), QStringLiteral("Dehors")};
            settings.tables.tables = {
                {QStringLiteral("1"), QStringLiteral("Sala"), 2, 2, {QStringLiteral("2")}, true},
                {QStringLiteral("2"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("1"), QStringLiteral("3")}, true},
                {QStringLiteral("3"), QStringLiteral("Sala"), 4, 6, {QStringLiteral("2")}, true},
                {QStringLiteral("12A"), QStringLiteral("Veranda"), 2, 4, {}, true},
                {QStringLiteral("Tavolo del camino"), QStringLiteral("Sala"), 6, 10, {}, true},
                {QStringLiteral("D1"), QStringLiteral("Dehors"), 2, 4, {}, false},
            };
            QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), settings), QString());
            TfrmImpostazioni window(frmAvvio);
            window.show();
            window.findChild<QTabWidget*>(QStringLiteral("tabSezioni"))->setCurrentIndex(1);
            save(&window, "impostazioni.png");
            window.findChild<QTabWidget*>(QStringLiteral("tabSezioni"))->setCurrentIndex(2);
            save(&window, "impostazioni-pasti.png");
        }

        {
            // The reminders of 18/12, a few more bookings that day, one reminded at noon, one
            // without any contact.
            for (const QByteArray& c : {card("18/12/2021", "19", "Conti Marco", "347 1231231", "2", "0,00", ""),
                                        card("18/12/2021", "21", "Gallo Sara", "", "3", "0,00", ""),
                                        card("18/12/2021", "13", "Fontana Piero", "338 4564564", "6", "0,00", ""),
                                        card("18/12/2021", "20", "Greco Ida", "casa", "2", "0,00", "")}) {
                QFile file(sandbox.archivePath());
                QVERIFY(file.open(QIODevice::Append) && file.write(c) == c.size());
            }
            TfrmPromemoria::setNow(QDateTime(QDate(2021, 12, 17), QTime(12, 5)));
            TfrmPromemoria window(frmAvvio, QDate(2021, 12, 18));
            window.show();
            window.cmdInviatoClick(); // Fontana reminded by phone
            TfrmPromemoria::setNow({});
            save(&window, "promemoria.png");
        }

        TfrmExpScadenzario grid(frmAvvio);
        grid.show();
        save(&grid, "export.png");
        grid.close();

        Modal::onNext([&](QDialog* d) { save(d, "help.png"); });
        ShowHelp(frmAvvio, HelpTopic::Archivio);

        TfrmInfo info(frmAvvio);
        info.show();
        save(&info, "info.png");
        info.close();

        TfrmSplash splash(frmAvvio);
        splash.show();
        save(&splash, "credits.png");
        splash.close();

        // The editor worked from the keyboard: Salva has the focus, the status line says what it does.
        frmArchivio_Scadenze->show();
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("cmdSalva"))->setFocus(Qt::TabFocusReason);
        save(frmArchivio_Scadenze, "keyboard.png");

        // The card preview: the editor's Anteprima, then the window's Stampa.
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 1), 1);
        Modal::onNext([&](QDialog* window) {
            Modal::onNext([&](QDialog* preview) {
                preview->showNormal();
                preview->resize(1000, 720);
                save(preview, "preview.png");
            });
            window->findChild<QPushButton*>(QStringLiteral("btnStampa"))->click();
        });
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdAnteprima")),
                          Qt::LeftButton);
    }
};

QTEST_MAIN(Snapshots)
#include "Snapshots.moc"
