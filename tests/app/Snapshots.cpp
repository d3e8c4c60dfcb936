// Pictures of the windows for the README and docs/: with MENSORIA_SNAPSHOT=<folder> set, the export
// grid, the startup screen, the backups and personal-data windows, the help, information and
// credits windows and the print preview are saved there as PNG files, filled as a restaurant would
// have them. Without it the test is skipped.
#include "app/AutoBackup.h"
#include "app/Avvio.h"
#include "backups/Copie.h"
#include "privacy/Dati.h"
#include "settings/Impostazioni.h"
#include "reminders/Promemoria.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "customers/CustomerKey.h"
#include "editor/Archivio_Scadenze.h"
#include "export/ExpScadenzario.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/Splash.h"
#include "plan/PianoSala.h"
#include "plan/PlanPrint.h"
#include "plan/PlanView.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/report/Preview.h"
#include "service/DayBook.h"
#include "deposits/DepositMark.h"
#include "store/DepositStore.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// Cards differ only by the arguments: the minutes, the table in Causale and the menu in Luogo are
// fixed. The record comes back as raw bytes, so callers can join several with + into a whole
// archive or append one to the file.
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

// QtTest runs initTestCase first and then each picture slot on its own. The slots share only
// m_folder. Each builds its own ProgramSandbox and writes the archive there before creating
// WindowSetGuard, so the program's windows find the data in place.
class Snapshots : public QObject {
    Q_OBJECT
    QString m_folder;

    // The wait runs the event loop for 150 ms, so pending layout, painting and timers are done
    // before the picture is taken. It also means that timers of the caller can fire inside this
    // call.
    void save(QWidget* w, const char* name) {
        QTest::qWait(150);
        // grab() also works on a child widget, and follows the device pixel ratio, so a run with
        // QT_SCALE_FACTOR=2 gives twice the pixels. A failed QVERIFY leaves only this helper: the
        // test is marked failed, but the caller goes on to its next picture.
        QVERIFY(w->grab().save(QDir(m_folder).filePath(QString::fromLatin1(name))));
    }

private slots:
    void initTestCase() {
        // An unset variable and an empty one give the same empty string. QSKIP in initTestCase
        // skips the picture slots too, not just this one.
        m_folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (m_folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        // mkpath makes missing parent folders and succeeds on a folder that is already there, so a
        // second run writes over the earlier pictures.
        QVERIFY(QDir().mkpath(m_folder));
    }

    // The steps build on one another in a single sandbox: cards appended for the reminders stay in
    // the archive for the windows after them. They go at the end, so card 1 remains Bianchi Luca,
    // which the preview and the editor pictures rely on.
    void windows() {
        ProgramSandbox sandbox;
        // Cards are numbered from 1 in the order they are joined here: Bianchi is 1, Rossi 2,
        // Verdi 3.
        QVERIFY(sandbox.writeArchive(
            card("18/12/2021", "20", "Bianchi Luca", "+39 333 376 3122", "8", "280,00",
                 "Acconto ricevuto 50,00 euro con bonifico: saldo al termine della cena") +
            card("19/12/2021", "13", "Rossi Maria", "0541 123456", "4", "120,00", "Cliente abituale") +
            card("24/12/2021", "20", "Verdi Giuseppe e famiglia", "347 1234567", "12", "660,00",
                 "Cena della vigilia: menu di magro, un seggiolone")));
        // Declared after the sandbox, so it is destroyed before it: the windows go while their
        // data folder still exists.
        WindowSetGuard windows;

        // The startup screen with its calendar, and the two windows its bottom strip opens.
        frmAvvio->show();
        // Lets the backup work come to rest first, so the picture does not depend on how far it
        // had got.
        frmAvvio->backups()->waitForIdle();
        save(frmAvvio, "avvio.png");
        {
            // The inner block destroys this window before the next one opens. It is given the
            // startup screen's own backups object, not a second one.
            TfrmCopie copies(frmAvvio, frmAvvio->backups());
            copies.show();
            QTest::qWait(500); // the copies are checked on a worker after the window appears
            save(&copies, "copie.png");
        }
        {
            TfrmDati personal(frmAvvio);
            personal.show();
            auto* name = personal.findChild<QLineEdit*>(QStringLiteral("txtCliente"));
            // setText fills the field without any key events; it is the Return sent below that
            // submits the name. Rossi Maria is card 2 of the archive.
            name->setText(QStringLiteral("Rossi Maria"));
            QTest::keyClick(name, Qt::Key_Return);
            save(&personal, "dati.png");
        }

        {
            // The settings window on its tables, as a restaurant has filled it in.
            Settings::All settings = Settings::defaults();
            // The defaults are changed in memory only; nothing reaches the program until saveAllTo
            // below.
            settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
            settings.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda"), QStringLiteral("Dehors")};
            // The lists of joinable tables agree in both directions: 1 names 2, 2 names 1 and 3, 3
            // names 2. A table added to one list needs its counterpart in the other. D1 is the one
            // row with its last flag off.
            settings.tables.tables = {
                {QStringLiteral("1"), QStringLiteral("Sala"), 2, 2, {QStringLiteral("2")}, true},
                {QStringLiteral("2"), QStringLiteral("Sala"), 2, 4, {QStringLiteral("1"), QStringLiteral("3")}, true},
                {QStringLiteral("3"), QStringLiteral("Sala"), 4, 6, {QStringLiteral("2")}, true},
                {QStringLiteral("12A"), QStringLiteral("Veranda"), 2, 4, {}, true},
                {QStringLiteral("Tavolo del camino"), QStringLiteral("Sala"), 6, 10, {}, true},
                {QStringLiteral("D1"), QStringLiteral("Dehors"), 2, 4, {}, false},
            };
            // An empty string means success; otherwise the comparison prints the returned text.
            // The save has to come before the window is built, because the window is not handed
            // these settings.
            QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), settings), QString());
            TfrmImpostazioni window(frmAvvio);
            window.show();
            // Pages are picked by position: 1 is the tables, 2 the meals. A page inserted before
            // them would put the wrong picture under these names without failing the test.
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
                // Append puts these after the first three, as cards 4 to 7. The size check catches
                // a short write, and the file is closed at the end of each turn, so its bytes are
                // on disk before the reminders window reads them.
                QFile file(sandbox.archivePath());
                QVERIFY(file.open(QIODevice::Append) && file.write(c) == c.size());
            }
            // The clock is fixed before the window is built: 12:05 on the 17th, the day before the
            // bookings shown.
            TfrmPromemoria::setNow(QDateTime(QDate(2021, 12, 17), QTime(12, 5)));
            TfrmPromemoria window(frmAvvio, QDate(2021, 12, 18));
            window.show();
            // The handler is called directly and no row is chosen first, so it acts on the row the
            // window starts with. Fontana, at 13:30, is the earliest of the five bookings on the
            // 18th.
            window.cmdInviatoClick(); // Fontana reminded by phone
            // The fixed time is static and would outlast this window, so it is cleared as soon as
            // the click has used it.
            TfrmPromemoria::setNow({});
            save(&window, "promemoria.png");
        }

        TfrmExpScadenzario grid(frmAvvio);
        grid.show();
        save(&grid, "export.png");
        grid.close();

        // The handler has to be in place before ShowHelp, as it receives the dialog while that
        // call is still running.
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
        // A widget holds the keyboard focus only in the active window, so activation is awaited
        // before setFocus.
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        // The Tab reason makes this count as focus reached from the keyboard; a mouse reason could
        // leave out the marks this picture is meant to show.
        frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("cmdSalva"))->setFocus(Qt::TabFocusReason);
        save(frmArchivio_Scadenze, "keyboard.png");

        // The card preview: the editor's Anteprima, then the window's Stampa.
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 1), 1);
        // Two dialogs open one inside the other, so the handlers are nested too. The click on
        // Anteprima hands over the first window; its handler registers the second one and only
        // then clicks Stampa, which opens the preview. Registering after the click would be too
        // late.
        Modal::onNext([&](QDialog* window) {
            Modal::onNext([&](QDialog* preview) {
                // Leaves any maximized or full-screen state first, so that the size set next is
                // the one in the picture.
                preview->showNormal();
                preview->resize(1000, 720);
                save(preview, "preview.png");
            });
            window->findChild<QPushButton*>(QStringLiteral("btnStampa"))->click();
        });
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdAnteprima")),
                          Qt::LeftButton);

        // The editor with an outcome and the customer's profile, at 100 % and 200 %.
        {
            // The block closes the store before the editor is shown again and reads it.
            Store store(sandbox.folder(), Store::Need::Write);
            // The profile is filed under a key made from the customer's name, not under a card
            // number, so the name must match that of card 1 for the editor to find it there.
            Profiles::set(store.db(), CustomerKey::ofName(QStringLiteral("Bianchi Luca")),
                          {QStringLiteral("Crostacei, frutta a guscio"), true, false, QString(),
                           QStringLiteral("Preferisce il tavolo vicino alla finestra")});
            // The outcome takes the card's content along with its number, so the card is read back
            // from the archive rather than built here.
            Outcomes::set(store.db(), 1, Archivio::readAt(sandbox.folder(), 1), Outcome::Confermata, QString(),
                          QDateTime(QDate(2021, 12, 14), QTime(18, 0)));
        }
        frmArchivio_Scadenze->hide();
        frmArchivio_Scadenze->show(); // reads the store afresh
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 1), 1);
        save(frmArchivio_Scadenze, "editor-esito.png");
        // Twice the pixels with a ratio of 2 keeps the logical size: a window of 800 x 600 is
        // painted on 1600 x 1200 pixels, with text and lines drawn at the finer resolution rather
        // than enlarged.
        QImage twice(frmArchivio_Scadenze->size() * 2, QImage::Format_ARGB32);
        twice.setDevicePixelRatio(2);
        frmArchivio_Scadenze->render(&twice);
        QVERIFY(twice.save(QDir(m_folder).filePath(QStringLiteral("editor-esito-200.png"))));
    }

    // A busy Saturday of a restaurant with tables and limits: the free tables under the tables field,
    // the save's question, and the calendar weighing the days against the limits. Run with
    // QT_SCALE_FACTOR=2 the pictures are named for 200 %.
    void availability() {
        // Only the exact value "2" adds the suffix; another factor would save its pictures under
        // the plain names.
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2") ? "-200" : "";
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        // Here the bookings fall on the hour and the table is a parameter, which may be empty, a
        // joined pair such as "8+9", or a name.
        const auto booking = [](const char* hour, const char* customer, const char* tables, const char* persons) {
            QByteArray r = Raw::card("19/12/2026", "2", Raw::No, customer, hour, "00");
            Raw::put(r, "Causale", tables);
            Raw::put(r, "Cel", persons);
            return r;
        };
        // The five bookings of 19/12 come to 4 + 6 + 10 + 2 + 58 = 80 persons, the same number as
        // the limit set for Cena below, so a further party of 4 goes past it. Gallo Pia's 58 count
        // as persons but name no table.
        QVERIFY(sandbox.writeArchive(booking("20", "Rossi Maria", "5", "4") +
                                     booking("20", "Bianchi Luca", "8+9", "6") +
                                     booking("21", "Verdi Giuseppe e famiglia", "Tavolo del camino", "10") +
                                     booking("19", "Neri Ada", "12A", "2") + booking("20", "Gallo Pia", "", "58") +
                                     Raw::card("21/12/2026", "2", Raw::No, "Costa Elena", "13", "00") +
                                     Raw::card("20/12/2026", "2", Raw::No, "Marino Paolo", "20", "00")));
        Settings::All settings = Settings::defaults();
        settings.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
        for (const char* name : {"3", "5", "7"})
            settings.tables.tables.push_back({QString::fromLatin1(name), QStringLiteral("Sala"), 2, 4, {}, true});
        // 8 and 9 name each other as joinable. Their upper numbers, 2 and 4, add up to the 6
        // persons of Bianchi's booking on "8+9".
        settings.tables.tables.push_back({QStringLiteral("8"), QStringLiteral("Sala"), 1, 2, {"9"}, true});
        settings.tables.tables.push_back({QStringLiteral("9"), QStringLiteral("Sala"), 1, 4, {"8"}, true});
        settings.tables.tables.push_back({QStringLiteral("12A"), QStringLiteral("Veranda"), 2, 4, {}, true});
        settings.tables.tables.push_back(
            {QStringLiteral("Tavolo del camino"), QStringLiteral("Sala"), 6, 10, {}, true});
        // The same limit goes to all seven days of a meal: 80 for Cena, 60 for the other meals.
        for (Settings::Meal& meal : settings.meals)
            for (int day = 0; day < 7; ++day)
                meal.days[size_t(day)].coversLimit = meal.name == QLatin1String("Cena") ? 80 : 60;
        // Days count from Monday as 0. Costa Elena's booking of 21/12 falls on a Monday, so the
        // calendar has a closed day with a booking on it.
        for (Settings::Meal& meal : settings.meals)
            meal.days[0].open = false; // closed on Mondays
        // Both ends of a closure are days included in it, so a single day has the same date twice.
        settings.closures = {{QDate(2026, 12, 24), QDate(2026, 12, 24), QStringLiteral("Vigilia: evento privato")}};
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), settings), QString());
        WindowSetGuard windows;
        // QTRY_VERIFY keeps the event loop running while it polls, which lets the day book's work
        // be delivered; a plain QVERIFY would look just once.
        QTRY_VERIFY(!dayBook->building());

        frmAvvio->show();
        // "Not building" alone cannot tell a finished build from one that has not begun, so
        // isReady() is asked as well before the calendar is pictured.
        QTRY_VERIFY(!dayBook->building() && dayBook->isReady());
        auto* calendar = frmAvvio->findChild<QWidget*>(QStringLiteral("calAppuntamenti"));
        save(calendar, qPrintable(QStringLiteral("calendario-limiti%1.png").arg(scale)));

        frmArchivio_Scadenze->show();
        QApplication::setActiveWindow(frmArchivio_Scadenze);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QVERIFY(QTest::qWaitForWindowActive(frmArchivio_Scadenze));
        else // a bare X server (for a screen large enough at 200 %) never activates it
            QVERIFY(QTest::qWaitForWindowExposed(frmArchivio_Scadenze));
        QTRY_VERIFY(!dayBook->building());
        // A party of 4 at 20:30 on the busy day, with the table left empty so that the editor has
        // free tables to offer.
        const std::pair<const char*, QString> fields[] = {
            {"txtData", QStringLiteral("19/12/2026")},
            {"txtOreApp", QStringLiteral("20")},
            {"txtMinutiApp", QStringLiteral("30")},
            {"txtAvviso", QStringLiteral("2")},
            {"txtTipologia", QStringLiteral("Cena")},
            {"txtContatto", QStringLiteral("Esposito Carla")},
            {"txtTel", QStringLiteral("333 987 6543")},
            {"txtCel", QStringLiteral("4")},
            {"txtCausale", QString()},
        };
        // Some of these fields are combo boxes and the others line edits, so the type is found at
        // run time. setEditText puts in the text whether or not the list has such an entry. A name
        // added to the table must be one of these two types.
        for (const auto& [name, value] : fields) {
            QWidget* w = frmArchivio_Scadenze->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* combo = qobject_cast<QComboBox*>(w))
                combo->setEditText(value);
            else
                qobject_cast<QLineEdit*>(w)->setText(value);
        }
        auto* tables = frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtCausale"));
        // Focus on the empty field is what brings up the free tables, so it comes after date, time
        // and persons are filled in.
        tables->setFocus(Qt::MouseFocusReason);
        save(frmArchivio_Scadenze, qPrintable(QStringLiteral("tavoli-liberi%1.png").arg(scale)));

        // Table 5 is Rossi Maria's at that hour, and dinner is nearly full: the question, as it shows.
        QTest::keyClick(tables, Qt::Key_Escape);
        tables->setText(QStringLiteral("5"));
        // Moving the focus away ends the editing of the tables field before the save.
        frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("txtData"))->setFocus(Qt::OtherFocusReason);
        // Scripted dialogs are off so that a real message box opens. Between here and the line
        // that turns them on again there is no check that could leave this method early; one added
        // there would leave later tests with real dialogs waiting for an answer.
        Dialogs::setScripted(false);
        bool pictured = false;
        // The click on Salva does not return while the question is open, so the picture has to be
        // taken from a timer that fires inside the box's own event loop.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            // Null before the box is up, and also for a modal window of another type; the next
            // tick looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || pictured)
                return;
            // Set before save(), not after: save() runs the event loop for 150 ms, so this 20 ms
            // timer fires again meanwhile and would start further pictures of the same box.
            pictured = true;
            save(box, qPrintable(QStringLiteral("domanda-disponibilita%1.png").arg(scale)));
            // Closes the box, which lets the click on Salva return.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        poll.start(20);
        QTest::mouseClick(frmArchivio_Scadenze->findChild<ClickablePicture*>(QStringLiteral("cmdSalva")),
                          Qt::LeftButton);
        poll.stop();
        Dialogs::setScripted(true);
        // Fails when the save went through without asking anything, in which case the click
        // returned with no picture taken.
        QVERIFY(pictured);
    }

    // The dining room plan of a busy Saturday evening, and its print; at 200 % (QT_SCALE_FACTOR=2)
    // the pictures are named "-200".
    void plan() {
        ProgramSandbox sandbox(QDate(2026, 12, 18));
        Settings::All settings = Settings::defaults();
        settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
        settings.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda")};
        const char* sala[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        for (const char* t : sala)
            settings.tables.tables.push_back({QString::fromLatin1(t), QStringLiteral("Sala"), 2, 4, {}, true});
        // Tables were added in the order of their names, so index 7 is table "8" and index 8 is
        // table "9". They are made joinable both ways for the booking on "8+9".
        settings.tables.tables[7].joinable = {QStringLiteral("9")};
        settings.tables.tables[8].joinable = {QStringLiteral("8")};
        for (const char* t : {"V1", "V2", "V3", "V4"})
            settings.tables.tables.push_back({QString::fromLatin1(t), QStringLiteral("Veranda"), 2, 6, {}, true});
        // Day 5 counted from Monday as 0 is Saturday, the weekday of 19/12/2026. The dinner
        // bookings below come to 71 persons against this 80.
        settings.meals[2].days[5].coversLimit = 80;
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), settings), QString());
        struct Booking {
            const char *meal, *hour, *minute, *tables, *customer, *persons;
            bool served;
        };
        // Tables return at later hours to show several turns: table 1 is taken at 19:00, 20:30 and
        // 22:00. The rows need not be in order of time. The last two cover bookings outside the
        // grid of tables: one names none, the other "dehors", which is not in the settings.
        const Booking evening[] = {
            {"Pranzo", "12", "30", "3", "Colombo Paola", "2", true},
            {"Pranzo", "13", "00", "V1", "Ricci Elena", "4", true},
            {"Cena", "19", "00", "1", "Rossi Maria", "2", false},
            {"Cena", "19", "00", "4", "Ferrari Luca", "4", false},
            {"Cena", "19", "30", "2", "Esposito Anna", "3", false},
            {"Cena", "19", "30", "8+9", "Bianchi Luca", "8", false},
            {"Cena", "19", "45", "V1", "Romano Giulia", "5", false},
            {"Cena", "20", "00", "5", "Gallo Marco", "2", false},
            {"Cena", "20", "00", "6", "Conti Sara", "4", false},
            {"Cena", "20", "15", "V2", "Greco Paolo", "6", false},
            {"Cena", "20", "30", "1", "Bruno Chiara", "2", false},
            {"Cena", "20", "30", "3", "Costa Davide", "4", false},
            {"Cena", "20", "30", "7", "Fontana Irene", "2", false},
            {"Cena", "21", "00", "4", "Moretti Franco", "2", false},
            {"Cena", "21", "00", "10", "Marino Elisa", "4", false},
            {"Cena", "21", "00", "V3", "Rizzo Andrea", "6", false},
            {"Cena", "21", "30", "2", "Lombardi Marta", "2", false},
            {"Cena", "21", "15", "5", "Barbieri Nicola", "3", false},
            {"Cena", "22", "00", "6", "Mancini Laura", "2", false},
            {"Cena", "21", "30", "V4", "Giordano Pietro", "4", false},
            {"Cena", "22", "00", "1", "Rinaldi Sofia", "2", false},
            {"Cena", "20", "00", "", "Caruso Matteo", "2", false},
            {"Cena", "21", "00", "dehors", "Ferri Luisa", "2", false},
        };
        QByteArray archive;
        for (const Booking& b : evening) {
            // The two lunches are marked as served and the dinners are not, so the archive holds
            // both kinds for the same day.
            QByteArray r = Raw::card("19/12/2026", "1", b.served ? Raw::Si : Raw::No, b.customer, b.hour, b.minute);
            Raw::put(r, "Tipologia", b.meal);
            Raw::put(r, "Causale", b.tables);
            Raw::put(r, "Cel", b.persons);
            archive += r;
        }
        QVERIFY(sandbox.writeArchive(archive));
        // Two parties waiting for a table that evening, beside the plan.
        {
            // Closed at the end of the block, before the windows open on the same folder.
            Store store(sandbox.folder(), Store::Need::Write);
            const struct {
                // Times are minutes from midnight: 20 * 60 + 30 = 1230 is 20:30.
                int from, to, persons;
                const char *name, *telephone, *note;
            } waiting[] = {{20 * 60, 21 * 60, 4, "Verdi Anna", "333 123 4567", ""},
                           {20 * 60 + 30, 21 * 60 + 30, 2, "Sala Ugo", "347 765 4321", "tavolo all'aperto"}};
            for (const auto& w : waiting) {
                WaitingList::Entry e;
                e.date = QDate(2026, 12, 19);
                e.meal = QStringLiteral("Cena");
                e.from = w.from;
                e.to = w.to;
                e.persons = w.persons;
                e.name = QString::fromUtf8(w.name);
                e.telephone = QString::fromUtf8(w.telephone);
                e.note = QString::fromUtf8(w.note);
                e.taken = QDateTime(QDate(2026, 12, 17), QTime(18, 0));
                WaitingList::add(store.db(), e);
            }
        }
        WindowSetGuard windows;
        // Asks the ratio really in force rather than the environment variable; 1.5 lies midway
        // between the two sizes pictured, 1 and 2.
        const bool doubled = qApp->devicePixelRatio() > 1.5;
        TfrmPianoSala window(frmAvvio, QDate(2026, 12, 19));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PlanView* view = window.plan();
        // A block refers to its booking by index, so the name is found through the layout's
        // bookings. Greco Paolo sits at one table, V2. If no block matched, nothing would be
        // selected and the picture would still be saved.
        for (size_t i = 0; i < view->layout().blocks.size(); ++i)
            if (view->layout().bookings[size_t(view->layout().blocks[i].booking)].name == QLatin1String("Greco Paolo"))
                view->selectBlock(int(i));
        save(&window, doubled ? "piano-di-sala-200.png" : "piano-di-sala.png");
        // The print is made from the layout on screen, so both pictures show the same evening.
        // Page 0 is drawn at 96 dots per inch, or at 192 for the doubled one.
        const auto report = PlanPrint::make(view->layout(), settings);
        QVERIFY(
            report->prepared()
                .image(0, doubled ? 192 : 96)
                .save(QDir(m_folder).filePath(doubled ? "piano-di-sala-stampa-200.png" : "piano-di-sala-stampa.png")));
    }

    // Deposits: the Caparre page, the editor's line, a booking's deposit window and the list of the
    // deposits to chase, each at 100 % and 200 %.
    void deposits() {
        ProgramSandbox sandbox(QDate(2026, 12, 15));
        // With the 48 hours set below, this instant falls between the deadlines: Verdi, arriving
        // 16/12 at 20:30, had until 14/12 at 20:30, already past; Gallo, arriving 18/12 at 21:30,
        // has until 16/12 at 21:30.
        DepositMark::setNow(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        const auto booking = [](const char* date, const char* hour, const char* customer, const char* persons) {
            QByteArray r = Raw::card(date, "2", Raw::No, customer, hour, "30");
            Raw::put(r, "Cel", persons);
            Raw::put(r, "Tel", "+39 333 376 3122");
            Raw::put(r, "Causale", "Tavolo del camino");
            return r;
        };
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "20", "Bianchi Luca", "8") +
                                     booking("16/12/2026", "20", "Verdi Giuseppe e famiglia", "10") +
                                     booking("16/12/2026", "13", "Rossi Maria", "6") +
                                     booking("18/12/2026", "21", "Gallo Sara", "7")));
        Settings::All settings = Settings::defaults();
        settings.restaurant.name = QStringLiteral("Trattoria Da Gino");
        settings.restaurant.telephone = QStringLiteral("0541 123456");
        // Two separate cases: by party size, and by period and meal. The bookings here are of 6
        // persons or more and lie before the Christmas dates, so it is the first that concerns
        // them.
        Deposits::Case parties;
        parties.fromPersons = 6;
        Deposits::Case christmas;
        christmas.periods = {{QDate(2026, 12, 24), QDate(2026, 12, 26), QStringLiteral("Natale")},
                             {QDate(2026, 12, 31), QDate(2026, 12, 31), QStringLiteral("Capodanno")}};
        christmas.meals = {QStringLiteral("Cena")};
        settings.deposits.cases = {parties, christmas};
        // In cents and for each person: 2000 is 20,00 euros, which gives the 12000 and 14000
        // stored below for parties of 6 and 7.
        settings.deposits.amount = Amount::ofCents(2000);
        settings.deposits.deadlineFrom = Deposits::DeadlineFrom::BeforeArrival;
        settings.deposits.deadlineHours = 48;
        settings.deposits.paymentLink = QStringLiteral("https://pagamenti.banca-esempio.it/dagino?importo={importo}");
        settings.deposits.bank = {QStringLiteral("Trattoria Da Gino S.r.l."),
                                  QStringLiteral("IT60 X054 2811 1010 0000 0123 456"), QStringLiteral("Banca Esempio"),
                                  QStringLiteral("Caparra prenotazione")};
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), settings), QString());
        {
            Store store(sandbox.folder(), Store::Need::Write);
            const QDateTime monday(QDate(2026, 12, 14), QTime(18, 0));
            // Card 3 is Rossi Maria: 6 x 2000 = 12000, paid, so both the first and the second date
            // are filled. Card 4, Gallo Sara, 7 x 2000 = 14000, is only requested and leaves the
            // second date empty. Cards 1 and 2 get no record at all.
            DepositStore::set(store.db(), 3, Archivio::readAt(sandbox.folder(), 3),
                              {Deposits::State::Pagata, Amount::ofCents(12000), monday, monday, {}, monday});
            DepositStore::set(store.db(), 4, Archivio::readAt(sandbox.folder(), 4),
                              {Deposits::State::Richiesta, Amount::ofCents(14000), monday, {}, {}, monday});
        }
        WindowSetGuard windows;
        // Takes both sizes in a single run, by painting the widget a second time at double
        // resolution, so no QT_SCALE_FACTOR is needed.
        const auto both = [&](QWidget* w, const QString& name) {
            save(w, qPrintable(name + QStringLiteral(".png")));
            QImage twice(w->size() * 2, QImage::Format_ARGB32);
            twice.setDevicePixelRatio(2);
            w->render(&twice);
            QVERIFY(twice.save(QDir(m_folder).filePath(name + QStringLiteral("-200.png"))));
        };
        {
            TfrmImpostazioni window(frmAvvio);
            window.show();
            auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabSezioni"));
            // The page is found by its name, so this keeps working if the order of the tabs
            // changes.
            tabs->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tabCaparre")));
            both(&window, QStringLiteral("impostazioni-caparre"));
        }
        frmArchivio_Scadenze->show();
        frmArchivio_Scadenze->MostraScheda(Archivio::readAt(sandbox.folder(), 1), 1);
        both(frmArchivio_Scadenze, QStringLiteral("editor-caparra"));
        // The window a click on the command opens.
        const auto opened = [&](QWidget* command, const QString& name) {
            // The dialog is handled inside the click, so by the check after it the flag tells
            // whether one opened. That check leaves only this lambda, not the test.
            bool shown = false;
            Modal::onNext([&](QDialog* d) {
                // The dialog must be visible for the wait in save() to lay it out and paint it
                // before the grab.
                d->show();
                both(d, name);
                shown = true;
            });
            QTest::mouseClick(command, Qt::LeftButton);
            QVERIFY(shown);
        };
        opened(frmArchivio_Scadenze->findChild<QWidget*>(QStringLiteral("lblCaparra")), QStringLiteral("caparra"));
        frmArchivio_Scadenze->hide();
        frmAvvio->show();
        opened(frmAvvio->findChild<QWidget*>(QStringLiteral("btnCaparreScadute")), QStringLiteral("caparre-da-seguire"));
        // Clears the fixed time, which is static and would otherwise outlast this test.
        DepositMark::setNow({});
    }
};

// Supplies main() with a QApplication and runs the slots in the order they are declared.
QTEST_MAIN(Snapshots)
#include "Snapshots.moc"
