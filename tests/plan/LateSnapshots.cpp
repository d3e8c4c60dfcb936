// Pictures for the guide and docs/: today's plan during the service with late parties in red and the
// dinner's bookings paused, and the pause's window. With MENSORIA_SNAPSHOT=<folder> set they are saved
// there (at 200 % with QT_SCALE_FACTOR=2, named "-200"); without it the test is skipped.
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "plan/BookingPauses.h"
#include "plan/PianoSala.h"
#include "plan/PlanView.h"
#include "platform/Modal.h"
#include "platform/ServiceClock.h"
#include "store/Outcomes.h"
#include "store/PauseStore.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>

// Stages one dinner in a throwaway data folder and grabs three windows from it, so that the
// pictures come out alike whenever they are taken. Settings, archive and store are written first,
// then the service clock is set, and only then are the windows built, because they draw what they
// find at that moment. The folder read in initTestCase is kept in m_folder, from which each
// picture's path is made.
class LateSnapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    // The ratio tells the two runs apart, so both can save into one folder: 2.0 gives "-200.png",
    // while 1.0 or 1.25 gives ".png".
    QString name(const char* base) const {
        return QDir(m_folder).filePath(QString::fromLatin1(base) +
                                       (qApp->devicePixelRatio() > 1.5 ? QStringLiteral("-200.png") : QStringLiteral(".png")));
    }

private slots:
    void initTestCase() {
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        // A skip raised in initTestCase keeps serviceEvening from running too.
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void serviceEvening() {
        const QDate today(2026, 12, 19);
        ProgramSandbox sandbox(today);
        Settings::All settings = Settings::defaults();
        settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
        settings.tables.rooms = {QStringLiteral("Sala")};
        for (const char* t : {"1", "2", "3", "4", "5", "6", "7", "8"})
            settings.tables.tables.push_back({QString::fromLatin1(t), QStringLiteral("Sala"), 2, 4, {}, true});
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), settings), QString());
        struct Booking {
            const char *hour, *minute, *table, *customer, *persons;
        };
        // The order matters: the first row becomes archive position 1, and the outcomes below are
        // set by position.
        const Booking evening[] = {
            {"19", "30", "1", "Rossi Maria", "2"},   {"19", "45", "2", "Ferrari Luca", "4"},
            {"20", "00", "3", "Esposito Anna", "3"}, {"20", "00", "4", "Gallo Marco", "2"},
            {"20", "15", "5", "Conti Sara", "4"},    {"20", "30", "6", "Greco Paolo", "4"},
            {"20", "45", "7", "Bruno Chiara", "2"},  {"21", "00", "8", "Costa Davide", "4"},
        };
        QByteArray archive;
        for (const Booking& b : evening) {
            QByteArray r = Raw::card("19/12/2026", "1", Raw::No, b.customer, b.hour, b.minute);
            Raw::put(r, "Tipologia", "Cena");
            Raw::put(r, "Causale", b.table);
            Raw::put(r, "Cel", b.persons);
            archive += r;
        }
        QVERIFY(sandbox.writeArchive(archive));
        {
            // The block closes the store before any window opens.
            Store store(sandbox.folder(), Store::Need::Write);
            // With these three arrived, only positions 3 and 4, both due at 20:00, are late at
            // 20:22, by 22 minutes; position 6 is not due until 20:30.
            for (int position : {1, 2, 5})
                Outcomes::set(store.db(), position, Archivio::readAt(sandbox.folder(), position), Outcome::Arrivata,
                              QString(), QDateTime(today, QTime(19, 35)));
            // The time is in minutes from midnight: 21 * 60 + 30 = 1290, which is 21:30.
            PauseStore::set(store.db(), {today, QStringLiteral("Cena"), 21 * 60 + 30});
        }
        ServiceClock::setTime(QTime(20, 22));
        WindowSetGuard windows;
        TfrmPianoSala window(frmAvvio, today);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(150);
        QVERIFY(window.grab().save(name("piano-di-sala-ritardi")));

        // Stays false if the dialog never comes up or its picture cannot be saved, so the check
        // after ask catches both.
        bool pictured = false;
        // Registered before ask, which hands its dialog to this function.
        Modal::onNext([&](QDialog* w) {
            w->show();
            QTest::qWait(150);
            pictured = w->grab().save(name("pausa-prenotazioni"));
        });
        BookingPauses::ask(&window, today, QStringLiteral("Cena"));
        QVERIFY(pictured);

        frmAvvio->show();
        QTest::qWait(150);
        QVERIFY(frmAvvio->grab().save(name("avvio-ritardi")));
        ServiceClock::setTime({});
    }
};

QTEST_MAIN(LateSnapshots)
#include "LateSnapshots.moc"
