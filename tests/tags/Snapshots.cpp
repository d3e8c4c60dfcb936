// Pictures of the tags for the README and docs/, at 100 % and 200 %: with MENSORIA_SNAPSHOT=<folder>
// set, the Etichette tab, the editor with a booking's chips, a summary with its marks and the plan's
// blocks are saved there as PNG files. Without it the test is skipped.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "editor/Archivio_Scadenze.h"
#include "plan/PianoSala.h"
#include "platform/Modal.h"
#include "settings/Impostazioni.h"
#include "store/CardTags.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "summaries/Confermati.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTest>

// Fills a temporary program folder with four bookings and their tags, then opens one window after
// another on that data and writes each to disk at two scales. The order matters: initTestCase
// settles the output folder first, and the archive and the store are written before the windows
// are made. All the pictures come from the single slot tags(), which hands each window to save().
class TagSnapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    // At 100 % as the screen shows it, and drawn again at twice the pixels.
    void save(QWidget* w, const QString& name) {
        // Runs the event loop for a moment, so that pending layout and painting are done before
        // the picture is taken.
        QTest::qWait(150);
        QVERIFY(w->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
        // The pixels double but the ratio of 2 keeps the logical size, so a 400 x 300 window fills
        // 800 x 600 with the same layout in finer detail. The fill is needed because a new QImage
        // holds uninitialised pixels.
        QImage twice(w->size() * 2, QImage::Format_ARGB32);
        twice.setDevicePixelRatio(2);
        twice.fill(Qt::transparent);
        w->render(&twice);
        QVERIFY(twice.save(QDir(m_folder).filePath(name + QStringLiteral("-200.png"))));
    }

    static QByteArray booking(const char* date, const char* hour, const char* customer, const char* persons,
                              const char* tables, const char* note) {
        // Persons go into the field Cel and tables into Causale; the telephone is the same made-up
        // number on each card.
        QByteArray r = Raw::card(date, "2", Raw::No, customer, hour, "30");
        Raw::put(r, "Cel", persons);
        Raw::put(r, "Causale", tables);
        Raw::put(r, "Note", note);
        Raw::put(r, "Tel", "333 1234567");
        return r;
    }

private slots:
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        // A skip in initTestCase makes Qt skip the test slots too, so nothing is drawn without a
        // folder.
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void tags() {
        ProgramSandbox sandbox;
        // The order here fixes the positions used below, counted from 1: Bianchi is 1, Verdi 3,
        // Conti 4. The first three fall on the day the plan is opened for.
        const QList<QByteArray> cards = {
            booking("18/12/2021", "20", "Bianchi Luca", "8", "8+9", "Torta a fine cena"),
            booking("18/12/2021", "19", "Rossi Maria", "4", "3", "Tavolo tranquillo"),
            booking("18/12/2021", "21", "Verdi Giuseppe e famiglia", "5", "V1", "Un seggiolone"),
            booking("19/12/2021", "13", "Conti Marco", "2", "5", ""),
        };
        QByteArray archive;
        for (const QByteArray& c : cards)
            archive += c;
        QVERIFY(sandbox.writeArchive(archive));
        const std::vector<Settings::Tag> list = Settings::defaultTags();
        {
            // Tags are set against the card as read back, so the archive must already be written.
            // The block closes this store before a window opens.
            Store store(sandbox.folder(), Store::Need::Write);
            const auto at = [&](int position) { return Archivio::readAt(sandbox.folder(), position); };
            CardTags::set(store.db(), 1, at(1), {"compleanno", "celiaco"}, list);
            CardTags::set(store.db(), 3, at(3), {"seggiolone", "vegetariano"}, list);
            CardTags::set(store.db(), 4, at(4), {"lavoro"}, list);
            // The key comes from the name, which must match the customer on card 2.
            CustomerTags::set(store.db(), CustomerKey::ofName(QStringLiteral("Rossi Maria")), {"cliente abituale"});
        }
        // Declared after the sandbox, so the windows are destroyed before their folder is removed.
        WindowSetGuard windows;

        {
            TfrmImpostazioni window(frmAvvio);
            window.show();
            auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabSezioni"));
            tabs->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tabEtichette")));
            save(&window, QStringLiteral("etichette"));
        }

        frmArchivio_Scadenze->show();
        // The window must be active for the tag field to take the keyboard focus and be drawn with
        // it.
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 1), 1);
        frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("txtEtichette"))->setFocus();
        save(frmArchivio_Scadenze, QStringLiteral("editor-etichette"));
        frmArchivio_Scadenze->hide();

        {
            TfrmConfermati summary(frmAvvio);
            // Queued before exec, which blocks until the dialog closes; the handler takes the
            // picture and then closes it.
            Modal::onNext([&](QDialog* d) {
                save(d, QStringLiteral("riepilogo-etichette"));
                d->close();
            });
            Modal::exec(&summary);
        }
        TfrmPianoSala plan(frmAvvio, QDate(2021, 12, 18));
        plan.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plan));
        save(&plan, QStringLiteral("piano-etichette"));
    }
};

QTEST_MAIN(TagSnapshots)
#include "Snapshots.moc"
