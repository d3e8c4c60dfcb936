// "Pausa prenotazioni" on the real windows: set from the plan for tonight's dinner until 21:00, the
// editor's free tables then offer nothing and say why, the save's question says so, the requests get
// other times; at 21:00 (or resumed) all is as before. Set and resumed by a second copy of the program,
// it is seen here too.
#include "editor/EditorHarness.h"

#include "app/Avvio.h"
#include "plan/BookingPauses.h"
#include "plan/PianoSala.h"
#include "platform/AppEnv.h"
#include "platform/FolderWatch.h"
#include "platform/Modal.h"
#include "platform/ServiceClock.h"
#include "requests/Richieste.h"
#include "help/OpenURL.h"
#include "store/PauseStore.h"
#include "store/Requests.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/ChildProcess.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

const QDate kSaturday(2026, 12, 19);

// Rossi Mario holds table 4 from 19:00; table 5 is free all evening.
const QByteArray kArchive = Raw::record({{"Data", "19/12/2026"},
                                         {"OreApp", "19"},
                                         {"MinutiApp", "00"},
                                         {"Ora", "19:00"},
                                         {"Avviso", "1"},
                                         {"Tipologia", "Cena"},
                                         {"Causale", "4"},
                                         {"Contatto", "Rossi Mario"},
                                         {"Cel", "4"},
                                         {"Importo", "0,00"},
                                         {"Ottemperata", Raw::No}});

Settings::All restaurant() {
    Settings::All all = Settings::defaults(); // Pranzo 12:00–15:00, Cena 19:00–23:30
    all.tables.tables = {{QStringLiteral("4"), QString(), 1, 4, {}, true},
                         {QStringLiteral("5"), QString(), 1, 2, {}, true}};
    return all;
}

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// A table for two at 20:30 on Saturday's dinner, and what the tables' list shows for it.
QStringList offered(const Editor& editor) {
    editor.focus("txtData");
    editor.fillRequired();
    editor.setText("txtData", QStringLiteral("19/12/2026"));
    editor.setText("txtCel", QStringLiteral("2"));
    editor.setText("txtCausale", QString());
    editor.focus("txtCausale");
    auto* list = editor.get<QListWidget>("lstTavoli");
    QStringList rows;
    for (int i = 0; list->isVisible() && i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The plan's pause command, answered in its window as given.
void pauseFromThePlan(TfrmPianoSala& plan, const std::function<void(QDialog*)>& answer) {
    bool asked = false;
    Modal::onNext([&](QDialog* w) {
        asked = w->windowTitle() == QStringLiteral("Pausa prenotazioni");
        answer(w);
    });
    QTest::mouseClick(child(&plan, "cmdPausa"), Qt::LeftButton);
    QVERIFY(asked);
}

const QString kPaused = QStringLiteral("Prenotazioni in pausa: cena di sabato 19/12/2026 fino alle 21:00.");

} // namespace

class BookingPauseTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        ServiceClock::setTime({});
        Modal::clear();
        TMisc::setOpener({});
    }

    // Set from the plan at 20:10 for dinner until 21:00: the plan says so, the editor's list offers no
    // table and says why (its line cannot be taken), the save asks; at 21:00 the list offers again and
    // the save asks nothing.
    void untilNineFromThePlan() {
        Editor editor;
        AppEnv::setToday(kSaturday);
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        ServiceClock::setTime(QTime(20, 10));
        QCOMPARE(offered(editor), QStringList{QString::fromUtf8("5 · 2 posti")}); // no pause: as ever
        {
            TfrmPianoSala plan(frmAvvio, kSaturday);
            plan.show();
            QVERIFY(!child(&plan, "lblPausa")->isVisible());
            QCOMPARE(child(&plan, "cmdPausa")->accessibleName(), QStringLiteral("Pausa prenotazioni"));
            pauseFromThePlan(plan, [](QDialog* w) {
                // Opened on the meal of the hour, an hour on, the meal's state told.
                QCOMPARE(child<QComboBox>(w, "cmbPasto")->currentText(), QStringLiteral("Cena"));
                QCOMPARE(child<QComboBox>(w, "cmbFinoAlle")->currentText(), QStringLiteral("21:15"));
                QCOMPARE(child<QComboBox>(w, "cmbFinoAlle")->itemText(0), QStringLiteral("20:15"));
                QCOMPARE(child<QLabel>(w, "lblStatoPausa")->text(), QStringLiteral("Cena: le prenotazioni sono aperte."));
                QVERIFY(!child(w, "btnRiprendi")->isEnabled());
                auto* until = child<QComboBox>(w, "cmbFinoAlle");
                until->setCurrentIndex(until->findText(QStringLiteral("21:00")));
                QTest::mouseClick(child(w, "btnPausa"), Qt::LeftButton);
            });
            QCOMPARE(child<QLabel>(&plan, "lblPausa")->text(),
                     QStringLiteral("Prenotazioni in pausa: Cena fino alle 21:00"));
            QVERIFY(child(&plan, "lblPausa")->isVisible());
            QCOMPARE(child(&plan, "cmdPausa")->accessibleName(), QStringLiteral("Riprendi prenotazioni"));
            QCOMPARE(child(&plan, "lstAttesa")->height(), 186);
        }

        QCOMPARE(offered(editor), QStringList{QStringLiteral("Cena in pausa fino alle 21:00: nessun tavolo")});
        auto* list = editor.get<QListWidget>("lstTavoli");
        QCOMPARE(list->item(0)->toolTip(), kPaused);
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsSelectable));
        QTest::keyClick(editor.get<QWidget>("txtCausale"), Qt::Key_Down);
        QTest::keyClick(editor.get<QWidget>("txtCausale"), Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(editor.text("txtCausale"), QString()); // nothing written by the line
        // A lunch the same day is not paused.
        editor.setText("txtOreApp", QStringLiteral("13"));
        editor.setText("txtTipologia", QStringLiteral("Pranzo"));
        editor.focus("txtData");
        editor.focus("txtCausale");
        QCOMPARE(list->count(), 2); // Rossi's table too: free again by then
        QCOMPARE(list->item(0)->text(), QString::fromUtf8("5 · 2 posti"));

        ServiceClock::setTime(QTime(21, 0)); // the pause has ended by itself
        QCOMPARE(offered(editor), QStringList{QString::fromUtf8("5 · 2 posti")});

        ServiceClock::setTime(QTime(20, 30));
        editor.setText("txtCausale", QStringLiteral("5"));
        Dialogs::queueAnswer(Dialogs::No);
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith(QStringLiteral("confirmation|Attenzione: ") + kPaused + QLatin1Char('\n')),
                 qPrintable(asked[0]));
        QVERIFY(asked[0].endsWith(QStringLiteral("Salvare comunque la scheda?")));
        ServiceClock::setTime(QTime(21, 0));
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes(), QStringList{QStringLiteral("information|La scheda corrente è stata inserita in "
                                                             "archivio.")});
    }

    // Until resumed: the plan's window opens on the paused meal and Riprendi takes bookings again.
    void untilResumed() {
        Editor editor;
        AppEnv::setToday(kSaturday);
        QVERIFY(editor.sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), restaurant()), QString());
        ServiceClock::setTime(QTime(23, 40)); // after dinner's hours: nothing left to choose, until resumed
        TfrmPianoSala plan(frmAvvio, kSaturday);
        plan.show();
        pauseFromThePlan(plan, [](QDialog* w) {
            auto* meal = child<QComboBox>(w, "cmbPasto");
            meal->setCurrentIndex(meal->findText(QStringLiteral("Cena")));
            QTest::mouseClick(child(w, "optFinoARipresa"), Qt::LeftButton, {}, QPoint(8, 14));
            QTest::mouseClick(child(w, "btnPausa"), Qt::LeftButton);
        });
        QCOMPARE(child<QLabel>(&plan, "lblPausa")->text(), QStringLiteral("Prenotazioni in pausa: Cena"));
        ServiceClock::setTime(QTime(20, 10));
        QCOMPARE(offered(editor), QStringList{QStringLiteral("Cena in pausa: nessun tavolo")});
        pauseFromThePlan(plan, [](QDialog* w) {
            QCOMPARE(child<QComboBox>(w, "cmbPasto")->currentText(), QStringLiteral("Cena"));
            QCOMPARE(child<QLabel>(w, "lblStatoPausa")->text(),
                     QStringLiteral("Prenotazioni in pausa: cena di sabato 19/12/2026 finché non vengono riprese."));
            QTest::mouseClick(child(w, "btnRiprendi"), Qt::LeftButton);
        });
        QVERIFY(!child(&plan, "lblPausa")->isVisible());
        QCOMPARE(child(&plan, "lstAttesa")->height(), 232);
        QCOMPARE(offered(editor), QStringList{QString::fromUtf8("5 · 2 posti")});
    }

    // Set and resumed by another copy of the program (a real second process): the editor's list and
    // the open plan follow.
    void anotherComputer() {
        ProgramSandbox sandbox(kSaturday);
        QVERIFY(sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        const QString folder = sandbox.folder();
        WaitingChild pause([&] {
            Store store(folder, Store::Need::Write);
            PauseStore::set(store.db(), {kSaturday, QStringLiteral("Cena"), 21 * 60});
            return 0;
        });
        WaitingChild resume([&] {
            Store store(folder, Store::Need::Write);
            return PauseStore::resume(store.db(), kSaturday, QStringLiteral("Cena")) ? 0 : 1;
        });
        ServiceClock::setTime(QTime(20, 10));
        Editor editor; // the same folder and day: ProgramSandbox's are set by the one above
        AppEnv::setProgramFolder(folder);
        AppEnv::setToday(kSaturday);
        TfrmPianoSala plan(frmAvvio, kSaturday);
        plan.show();
        QCOMPARE(pause.go(), 0);
        FolderWatch::forDataFolder()->checkNow();
        QTRY_VERIFY_WITH_TIMEOUT(child(&plan, "lblPausa")->isVisible(), 10000);
        QCOMPARE(offered(editor), QStringList{QStringLiteral("Cena in pausa fino alle 21:00: nessun tavolo")});
        QCOMPARE(resume.go(), 0);
        FolderWatch::forDataFolder()->checkNow();
        QTRY_VERIFY_WITH_TIMEOUT(!child(&plan, "lblPausa")->isVisible(), 10000);
        QCOMPARE(offered(editor), QStringList{QString::fromUtf8("5 · 2 posti")});
    }

    // A request for the paused dinner: the window says so and what to offer instead (lunch, the meal
    // not paused); Rifiuta's reply offers those times; resumed, the reply offers dinner again.
    void requestsGetOtherTimes() {
        ProgramSandbox sandbox(kSaturday);
        QVERIFY(sandbox.writeArchive(kArchive));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        ServiceClock::setTime(QTime(20, 10));
        {
            Store store(sandbox.folder(), Store::Need::Write);
            PauseStore::set(store.db(), {kSaturday, QStringLiteral("Cena"), 21 * 60});
            for (const char* name : {"Verdi Anna", "Neri Lia"}) {
                Requests::Entry e;
                e.source = Requests::Source::Email;
                e.arrived = QDateTime(kSaturday, QTime(20, 0));
                e.senderName = QString::fromUtf8(name);
                e.senderAddress = QStringLiteral("anna@esempio.it");
                e.text = QStringLiteral("Per 2 stasera alle 20:30");
                e.mailKey = QStringLiteral("<%1@test>").arg(QString::fromUtf8(name).left(4));
                e.fields.day = kSaturday;
                e.fields.time = QTime(20, 30);
                e.fields.persons = 2;
                e.fields.name = QString::fromUtf8(name);
                e.fields.email = e.senderAddress;
                Requests::add(store.db(), e);
            }
        }
        WindowSetGuard windows;
        QStringList opened;
        TMisc::setOpener([&](const QString& target) { opened << QUrl::fromPercentEncoding(target.toUtf8()); });
        TfrmRichieste window(frmAvvio);
        window.show();
        auto* list = child<QTreeWidget>(&window, "lstRichieste");
        const auto choose = [&](const char* name) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1) == QString::fromUtf8(name))
                    list->setCurrentItem(list->topLevelItem(i));
        };
        choose("Verdi Anna");
        const QString said = child<QLabel>(&window, "lblEsito")->text();
        QVERIFY2(said.contains(QStringLiteral("Salvando: Attenzione: ") + kPaused), qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("Da proporre, per un pasto non in pausa: alle 14:30 o alle 14:45.")),
                 qPrintable(said));
        QTest::mouseClick(child(&window, "cmdRifiuta"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened[0].contains(QStringLiteral("alle 14:30 o alle 14:45")), qPrintable(opened[0]));

        {
            Store store(sandbox.folder(), Store::Need::Write);
            QVERIFY(PauseStore::resume(store.db(), kSaturday, QStringLiteral("Cena")));
        }
        choose("Neri Lia");
        QVERIFY(!child<QLabel>(&window, "lblEsito")->text().contains(QStringLiteral("pausa")));
        QTest::mouseClick(child(&window, "cmdRifiuta"), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QVERIFY2(opened[1].contains(QStringLiteral("alle 20:15 o alle 20:30")), qPrintable(opened[1]));
    }
};

QTEST_MAIN(BookingPauseTest)
#include "BookingPause.moc"
