// Pictures of the events and the guest's language for the README and docs/: with
// MENSORIA_SNAPSHOT=<folder> set, the Serate and Messaggi pages, the editor with an event's booking,
// the choices dialog, the profile with its language and the kitchen sheet are saved there at 100 %
// and 200 %. Without it the test is skipped.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "customers/CustomerKey.h"
#include "editor/Archivio_Scadenze.h"
#include "export/KitchenSheet.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "settings/Impostazioni.h"
#include "store/GuestFacts.h"
#include "store/Profiles.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Settings for a restaurant with two events. The bookings below are all for the first; the second
// gives the Serate page another line to show.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Trattoria Da Gino");
    all.restaurant.telephone = QStringLiteral("051 123456");
    Settings::Event e;
    e.name = QStringLiteral("San Valentino");
    e.date = QDate(2022, 2, 14);
    e.meal = QStringLiteral("Cena");
    e.starts = 20 * 60;
    e.ends = 23 * 60 + 30;
    e.coversLimit = 40;
    // In cents: 5500 is 55.00.
    e.priceCents = 5500;
    e.deposit = QStringLiteral("Caparre");
    // Each course is a title with its dishes. The choices stored in pictures() name these dishes
    // letter by letter, so rename them in both places.
    e.menu = {{QStringLiteral("Antipasto"), {QStringLiteral("Tartare di gamberi")}},
              {QStringLiteral("Primo"), {QStringLiteral("Risotto agli scampi"), QStringLiteral("Tortelli di zucca")}},
              {QStringLiteral("Secondo"), {QStringLiteral("Filetto"), QStringLiteral("Branzino")}},
              {QStringLiteral("Dolce"), {QString::fromUtf8("Cuore al cioccolato"), QStringLiteral("Sorbetto")}}};
    // A copy, so the hours, meal, limit, price and deposit stay those of the first event; name,
    // date and menu are then changed.
    Settings::Event n = e;
    n.name = QStringLiteral("Cena dei vini toscani");
    n.date = QDate(2022, 3, 11);
    // Keeps the first two courses, Antipasto and Primo.
    n.menu.resize(2);
    all.events = {e, n};
    return all;
}

// A card for the dinner of 14/02/2022 at half past the given hour: "20" makes 20:30. The number of
// persons goes into the field Cel.
QByteArray booking(const char* hour, const char* customer, const char* tel, const char* persons) {
    QByteArray r = Raw::card("14/02/2022", "2", Raw::No, customer, hour, "30");
    Raw::put(r, "Tel", tel);
    Raw::put(r, "Cel", persons);
    Raw::put(r, "Tipologia", "Cena");
    return r;
}
} // namespace

class EventSnapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    // The widget at 100 % and, drawn twice as large, at 200 %.
    void saveBoth(QWidget* w, const QString& name) {
        // Lets the event loop run for a moment, so that pending layout and painting are done
        // before the widget is drawn.
        QTest::qWait(150);
        QVERIFY(w->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
        // A widget of 400 x 300 gets an image of 800 x 600. With the ratio set to 2, render()
        // still works in 400 x 300 units but draws text and lines at the full resolution, where
        // enlarging the first picture would blur them.
        QImage twice(w->size() * 2, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it is filled before anything is drawn on it.
        twice.fill(Qt::white);
        twice.setDevicePixelRatio(2);
        w->render(&twice);
        QVERIFY(twice.save(QDir(m_folder).filePath(name + QStringLiteral("-200.png"))));
    }

private slots:
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        // An empty variable counts as an unset one. A skip in initTestCase() skips the test
        // functions as well.
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    // One long function, as the pictures share a sandbox and its windows. Each callback is queued
    // before the click or call that opens its dialog, since that dialog runs modally.
    void pictures() {
        ProgramSandbox sandbox(QDate(2022, 2, 10));
        // The order matters: cards are addressed by position from 1, so Bianchi is 1, Smith 2 and
        // Rossi 3 in the calls below.
        QVERIFY(sandbox.writeArchive(booking("20", "Bianchi Luca", "333 1234567", "4") +
                                     booking("20", "Smith John", "+44 20 7946 0958", "2") +
                                     booking("21", "Rossi Maria", "347 7654321", "6")));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        {
            // The block closes this store before the windows open on the same folder.
            Store store(sandbox.folder(), Store::Need::Write);
            const QString folder = sandbox.folder();
            // The figures fit the card's four persons: 2 + 2 first courses and 3 + 1 second
            // courses.
            MenuChoices::set(store.db(), 1, Archivio::readAt(folder, 1),
                             QStringLiteral("2 Risotto agli scampi, 2 Tortelli di zucca, 3 Filetto, 1 Branzino"));
            MenuChoices::set(store.db(), 3, Archivio::readAt(folder, 3), QStringLiteral("6 Branzino, 4 Sorbetto"));
            // The key is made from the name, so it must be written as in the archive for the
            // profile to belong to card 3.
            Profiles::set(store.db(), CustomerKey::ofName(QStringView(u"Rossi Maria")), {QStringLiteral("Glutine")});
        }
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));

        // The settings' two pages.
        Modal::onNext([&](QDialog* d) {
            auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("tabSezioni"));
            // Pages are found by their label, so moving a tab does no harm; with no match the
            // current page stays.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String("Serate"))
                    tabs->setCurrentIndex(i);
            saveBoth(d, QStringLiteral("serate"));
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String("Messaggi"))
                    tabs->setCurrentIndex(i);
            // Chosen by position, the third message and the second language: reordering either box
            // changes the picture.
            d->findChild<QComboBox*>(QStringLiteral("cboMessaggio"))->setCurrentIndex(2);
            d->findChild<QComboBox*>(QStringLiteral("cboLinguaMessaggio"))->setCurrentIndex(1);
            saveBoth(d, QStringLiteral("messaggi"));
        });
        QTest::mouseClick(frmAvvio->findChild<ClickablePicture*>(QStringLiteral("imgImpostazioni")), Qt::LeftButton);

        // The editor with the event's booking, its choices and the profile's language.
        frmArchivio_Scadenze->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        // Smith John's card, the one with a foreign prefix (+44) in its telephone number.
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 2), 2);
        saveBoth(frmArchivio_Scadenze, QStringLiteral("editor-serata"));
        Modal::onNext([&](QDialog* d) {
            saveBoth(d, QStringLiteral("scelte"));
            // Ends the dialog without accepting it, so that the click below returns and the next
            // picture can be taken.
            d->reject();
        });
        QTest::mouseClick(frmArchivio_Scadenze->findChild<QPushButton*>(QStringLiteral("cmdScelte")), Qt::LeftButton);
        Modal::onNext([&](QDialog* d) {
            saveBoth(d, QStringLiteral("profilo-lingua"));
            d->reject();
        });
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdProfilo")),
                          Qt::LeftButton);
        frmArchivio_Scadenze->hide();

        // The kitchen sheet, its first page from the PDF at 96 and 192 dots per inch.
        Modal::onNext([](QDialog*) {});
        // The callback queued above does nothing, because this picture comes from the report's PDF
        // and not from the window.
        KitchenSheet::show(frmAvvio, QDate(2022, 2, 14));
        // Deleted with its contents at the end of the function, so it outlasts both conversions.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cucina.pdf"));
        QVERIFY(KitchenSheet::lastReport()->exportPdf(pdf));
        for (const auto& [dpi, name] : {std::pair{"96", "foglio-cucina"}, std::pair{"192", "foglio-cucina-200"}}) {
            QProcess p;
            // Needs pdftoppm on the PATH. With -singlefile it converts one page and adds no page
            // number, so the files are foglio-cucina.png and foglio-cucina-200.png, named like
            // those of saveBoth().
            p.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QString::fromLatin1(dpi),
                     QStringLiteral("-singlefile"), pdf, QDir(m_folder).filePath(QString::fromLatin1(name))});
            // Also false when the program could not be started, so a missing pdftoppm fails here.
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        }
    }
};

QTEST_MAIN(EventSnapshots)
#include "EventSnapshots.moc"
