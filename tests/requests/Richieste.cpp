// The booking requests on the real windows (offscreen): the list from a store filled by hand, newest
// first with the fields read and the whole text; the strip's notice; Accetta fills a new card that
// only Salva files, and the save links the request and prepares the confirmation; Rifiuta prepares
// the reply with the nearest free times, or says the day is full; a request of a customer already
// booked that day shows so; Ctrl+V makes a request of a pasted message.
#include "requests/Richieste.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "editor/Archivio_Scadenze.h"
#include "help/OpenURL.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "store/Requests.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

const QDate kToday(2026, 12, 16); // a Wednesday; Saturday is 19/12
const QDate kSaturday(2026, 12, 19);

template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

void click(QWidget* window, const char* name) {
    QTest::mouseClick(child(window, name), Qt::LeftButton);
    QApplication::processEvents();
}

QByteArray booking(const QByteArray& date, const QByteArray& time, const QByteArray& tables, const QByteArray& name,
                   const QByteArray& persons) {
    const QList<QByteArray> hm = time.split(':');
    return Raw::record({{"Data", date},
                        {"OreApp", hm.value(0)},
                        {"MinutiApp", hm.value(1)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", tables},
                        {"Contatto", name},
                        {"Tel", "051 111111"},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Dinner from 18:00 to 23:00; tables 1 (1–2 seats) and 3 (1–4 seats).
void saveRestaurant(const QString& folder) {
    Settings::All settings = Settings::defaults();
    Settings::Meal dinner;
    dinner.name = QStringLiteral("Cena");
    dinner.starts = 18 * 60;
    dinner.ends = 23 * 60;
    settings.meals = {dinner};
    settings.tables.tables = {{QStringLiteral("1"), QString(), 1, 2, {}, true},
                              {QStringLiteral("3"), QString(), 1, 4, {}, true}};
    QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Meals, settings), QString());
    QCOMPARE(SettingsStore::saveTo(folder, Settings::Section::Tables, settings), QString());
}

struct Asked {
    const char* name;
    std::optional<QDate> day;
    std::optional<QTime> time;
    std::optional<int> persons;
    const char* email = "";
    const char* telephone = "";
    const char* notes = "";
};

qint64 addRequest(const QString& folder, const Asked& asked, QDateTime arrived, const QString& text,
                  Requests::Source source = Requests::Source::Email) {
    Requests::Entry e;
    e.source = source;
    e.arrived = arrived;
    e.senderName = QString::fromUtf8(asked.name);
    e.senderAddress = QString::fromUtf8(asked.email);
    e.text = text;
    auto& f = e.fields;
    const auto set = [&](RequestText::Field field, auto& slot, auto value) {
        slot = value;
        if (slot)
            f.sources[size_t(field)] = RequestText::Source::Text;
    };
    set(RequestText::Field::Day, f.day, asked.day);
    set(RequestText::Field::Time, f.time, asked.time);
    set(RequestText::Field::Persons, f.persons, asked.persons);
    set(RequestText::Field::Name, f.name, std::optional<QString>(QString::fromUtf8(asked.name)));
    if (*asked.email)
        set(RequestText::Field::Email, f.email, std::optional<QString>(QString::fromUtf8(asked.email)));
    if (*asked.telephone)
        set(RequestText::Field::Telephone, f.telephone, std::optional<QString>(QString::fromUtf8(asked.telephone)));
    if (*asked.notes)
        set(RequestText::Field::Notes, f.notes, std::optional<QString>(QString::fromUtf8(asked.notes)));
    e.mailKey =
        source == Requests::Source::Message ? QString() : QStringLiteral("<%1@test>").arg(arrived.toSecsSinceEpoch());
    Store store(folder, Store::Need::Write);
    return Requests::add(store.db(), e);
}

std::optional<Requests::Entry> request(const QString& folder, qint64 id) {
    Store store(folder, Store::Need::Read);
    return Requests::find(store.db(), id);
}

QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

QStringList column(QTreeWidget* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

void choose(QTreeWidget* list, const QString& who) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == who)
            list->setCurrentItem(list->topLevelItem(i));
}

} // namespace

class RichiesteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        TMisc::setOpener({});
        Dialogs::clearShown();
    }

    // Three requests by hand: listed newest first, with who, when, what, where from and the state;
    // the strip says how many are to read. Choosing one shows its fields (the one not found marked),
    // its whole text, and what the save would say; a customer booked that day shows as Già prenotata.
    void listsNewestFirstWithFieldsTextAndSaveAnswer() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "20:00", "1", "Rossi Mario", "2")));
        saveRestaurant(sandbox.folder());
        const QString folder = sandbox.folder();
        addRequest(folder, {"Verdi Anna", kSaturday, QTime(20, 30), {}, "anna@esempio.it"},
                   QDateTime(kToday, QTime(9, 5)), QStringLiteral("Buongiorno, sabato alle 20:30. Anna Verdi"));
        addRequest(folder, {"Bianchi Luca", kSaturday, QTime(21, 0), 4, "luca@esempio.it"},
                   QDateTime(kToday, QTime(11, 40)), QStringLiteral("Un tavolo per 4 sabato alle 21, Luca"));
        const qint64 rossi = addRequest(folder, {"Rossi Mario", kSaturday, QTime(20, 0), 2, "", "333 1234567"},
                                        QDateTime(kToday.addDays(-1), QTime(18, 0)),
                                        QStringLiteral("Sabato per 2 alle 20. Rossi"), Requests::Source::Message);
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        auto* notice = child<QPushButton>(frmAvvio, "btnRichiesteDaLeggere");
        QCOMPARE(notice->text(), QStringLiteral("3 richieste da leggere"));
        QVERIFY(notice->isVisible());
        auto* button = child<ClickablePicture>(frmAvvio, "btnRichieste");
        QCOMPARE(button->accessibleName(), QStringLiteral("Richieste"));
        QVERIFY(button->isVisible());

        bool shown = false;
        Modal::onNext([&](QDialog* dialog) {
            auto* w = qobject_cast<TfrmRichieste*>(dialog);
            QVERIFY(w);
            auto* list = child<QTreeWidget>(w, "lstRichieste");
            QCOMPARE(column(list, 1), (QStringList{"Bianchi Luca", "Verdi Anna", "Rossi Mario"}));
            QCOMPARE(column(list, 0), (QStringList{"16/12/2026 11:40", "16/12/2026 09:05", "15/12/2026 18:00"}));
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("sabato 19/12/2026"));
            QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("21:00"));
            QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("4"));
            QCOMPARE(column(list, 5), (QStringList{"e-mail", "e-mail", "messaggio"}));
            QCOMPARE(list->topLevelItem(0)->text(6), QStringLiteral("Da leggere"));

            // The newest is chosen: the save would put 4 at table 3, nothing to say.
            QCOMPARE(child<QLineEdit>(w, "txtNome")->text(), QStringLiteral("Bianchi Luca"));
            QCOMPARE(child<QLineEdit>(w, "txtPersone")->text(), QStringLiteral("4"));
            QVERIFY(child<QPlainTextEdit>(w, "txtTesto")->toPlainText().contains("Un tavolo per 4 sabato alle 21"));

            choose(list, QStringLiteral("Verdi Anna"));
            auto* persons = child<QLineEdit>(w, "txtPersone");
            QCOMPARE(persons->text(), QString());
            QCOMPARE(persons->placeholderText(), QStringLiteral("non trovato"));
            QCOMPARE(child<QLineEdit>(w, "txtEmail")->text(), QStringLiteral("anna@esempio.it"));
            QVERIFY2(child<QLabel>(w, "lblEsito")->text().startsWith("Da completare nella scheda: persone."),
                     qPrintable(child<QLabel>(w, "lblEsito")->text()));

            // Rossi Mario is booked that day already: the save's question says so, and the request shows it.
            choose(list, QStringLiteral("Rossi Mario"));
            const QString said = child<QLabel>(w, "lblEsito")->text();
            QVERIFY2(said.contains(QString::fromUtf8("Rossi Mario ha già una prenotazione il 19/12/2026")),
                     qPrintable(said));
            QCOMPARE(list->currentItem()->text(1), QStringLiteral("Rossi Mario"));
            QCOMPARE(list->currentItem()->text(6), QString::fromUtf8("Già prenotata"));
            shown = true;
            click(w, "cmdEsci");
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(request(folder, rossi)->state, Requests::State::AlreadyBooked);
        QCOMPARE(notice->text(), QStringLiteral("2 richieste da leggere"));
    }

    // Accetta fills a new card and saves nothing; Salva files it, links the request to it and prepares
    // the confirmation in the mail program.
    void acceptFillsTheEditorAndSalvaLinks() {
        ProgramSandbox sandbox(kToday);
        saveRestaurant(sandbox.folder());
        const qint64 id = addRequest(sandbox.folder(), {"Bianchi Luca", kSaturday, QTime(21, 15), 3, "luca@esempio.it"},
                                     QDateTime(kToday, QTime(11, 40)), QStringLiteral("Per 3 sabato alle 21:15"));
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        Modal::onNext([&](QDialog* dialog) { click(dialog, "cmdAccetta"); });
        click(frmAvvio, "btnRichieste");
        QTRY_VERIFY(frmArchivio_Scadenze->isVisible());
        const auto text = [](const char* name) {
            QWidget* w = child(frmArchivio_Scadenze, name);
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            if (auto* l = qobject_cast<QLabel*>(w))
                return l->text();
            return qobject_cast<QLineEdit*>(w)->text();
        };
        QCOMPARE(text("lblPosizione"), QString());
        QCOMPARE(text("txtData"), QStringLiteral("19/12/2026"));
        QCOMPARE(text("txtOreApp") + ":" + text("txtMinutiApp"), QStringLiteral("21:15"));
        QCOMPARE(text("txtTipologia"), QStringLiteral("Cena"));
        QCOMPARE(text("txtCel"), QStringLiteral("3"));
        QCOMPARE(text("txtContatto"), QStringLiteral("Bianchi Luca"));
        QCOMPARE(text("txtEmail"), QStringLiteral("luca@esempio.it"));
        QCOMPARE(sandbox.archiveBytes(), QByteArray()); // nothing saved until Salva
        QCOMPARE(request(sandbox.folder(), id)->state, Requests::State::ToRead);

        QString opened;
        TMisc::setOpener([&](const QString& target) { opened = target; });
        child<QLineEdit>(frmArchivio_Scadenze, "txtCausale")->setText(QStringLiteral("3"));
        click(frmArchivio_Scadenze, "cmdSalva");
        QCOMPARE(boxTexts(), QStringList{QString::fromUtf8("La scheda corrente è stata inserita in archivio.")});
        QCOMPARE(text("lblPosizione"), QStringLiteral("1"));
        const auto accepted = request(sandbox.folder(), id);
        QCOMPARE(accepted->state, Requests::State::Accepted);
        QCOMPARE(accepted->cardPosition, 1);
        QVERIFY2(
            opened.startsWith(QStringLiteral("mailto:luca@esempio.it?subject=Conferma%20prenotazione%20tavoli&body=")),
            qPrintable(opened));
        QVERIFY2(opened.contains(QStringLiteral("19%2F12%2F2026")), qPrintable(opened));
    }

    // Rifiuta: the reply offers the nearest free time before and after the one asked (table 1 is
    // held from 20:00 to 21:30), URL-encoded; a party no table seats hears that the day is full.
    void refuseOffersNearestFreeTimes() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "20:00", "1", "Rossi Mario", "2") +
                                     booking("19/12/2026", "19:00", "3", "Gialli Ugo", "4") +
                                     booking("19/12/2026", "21:00", "3", "Rosa Ida", "4")));
        saveRestaurant(sandbox.folder());
        const qint64 verdi =
            addRequest(sandbox.folder(), {"Verdi Anna", kSaturday, QTime(20, 30), 2, "anna@esempio.it"},
                       QDateTime(kToday, QTime(9, 0)), QStringLiteral("Per 2 sabato alle 20:30"));
        addRequest(sandbox.folder(), {"Neri Lia", kSaturday, QTime(20, 0), 8, "", "333 7654321"},
                   QDateTime(kToday, QTime(8, 0)), QStringLiteral("Siamo in 8 sabato alle 20"),
                   Requests::Source::Message);
        WindowSetGuard windows;
        QStringList opened;
        TMisc::setOpener([&](const QString& target) { opened << target; });
        Modal::onNext([&](QDialog* dialog) {
            auto* list = child<QTreeWidget>(dialog, "lstRichieste");
            choose(list, QStringLiteral("Verdi Anna"));
            click(dialog, "cmdRifiuta");
            QCOMPARE(list->currentItem()->text(6), QStringLiteral("Rifiutata"));
            click(dialog, "cmdRifiuta"); // answered already: nothing prepared again
            QCOMPARE(boxTexts().size(), 1);
            choose(list, QStringLiteral("Neri Lia"));
            click(dialog, "cmdRifiuta");
            click(dialog, "cmdEsci");
        });
        frmAvvio->show();
        click(frmAvvio, "btnRichieste");
        QCOMPARE(opened.size(), 2);
        QVERIFY2(
            opened[0].startsWith(QStringLiteral("mailto:anna@esempio.it?subject=Richiesta%20di%20prenotazione&body=")),
            qPrintable(opened[0]));
        QVERIFY2(opened[0].contains(
                     QStringLiteral("possiamo%20offrirvi%20un%20tavolo%20alle%2018%3A30%20o%20alle%2021%3A30")),
                 qPrintable(opened[0]));
        QVERIFY2(opened[1].startsWith(QStringLiteral("https://wa.me/393337654321?text=Gentile%20Neri%20Lia")),
                 qPrintable(opened[1]));
        QVERIFY2(opened[1].contains(QStringLiteral("sabato%2019%2F12%2F2026%20alle%2020%3A00%20siamo%20al%20completo")),
                 qPrintable(opened[1]));
        QCOMPARE(request(sandbox.folder(), verdi)->state, Requests::State::Refused);
    }

    // Ctrl+V in the window makes a request of the copied message, read as a message of today.
    void pasteMakesARequest() {
        ProgramSandbox sandbox(kToday);
        WindowSetGuard windows;
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Ciao, vorrei prenotare per 4 persone domani alle 20:30. Grazie, Mario Rossi 333 1234567"));
        Modal::onNext([&](QDialog* dialog) {
            auto* list = child<QTreeWidget>(dialog, "lstRichieste");
            QCOMPARE(list->topLevelItemCount(), 0);
            QApplication::setActiveWindow(dialog);
            list->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("messaggio"));
            QCOMPARE(list->topLevelItem(0)->text(2), QString::fromUtf8("giovedì 17/12/2026"));
            QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("20:30"));
            QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("4"));
            QCOMPARE(child<QLineEdit>(dialog, "txtTelefono")->text(), QStringLiteral("333 1234567"));
            QVERIFY(child<QPlainTextEdit>(dialog, "txtTesto")->toPlainText().startsWith("Ciao, vorrei prenotare"));
            QGuiApplication::clipboard()->setText(QStringLiteral("   "));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(boxTexts().size(), 1); // nothing to paste: said, nothing stored
            QCOMPARE(list->topLevelItemCount(), 1);
            click(dialog, "cmdEsci");
        });
        frmAvvio->show();
        click(frmAvvio, "btnRichieste");
        Store store(sandbox.folder(), Store::Need::Read);
        QCOMPARE(Requests::toReadCount(store.db()), 1);
    }

    // Scarta (or Canc in the list) drops a message that is no booking, once confirmed (Enter is No):
    // it leaves the list, the strip's count and the store's file, and the same mail stored again (as a
    // mailbox read anew would) does not come back. An accepted request is a booking: never dropped.
    void dropKeepsANonBookingOutForGood() {
        ProgramSandbox sandbox(kToday);
        const QString folder = sandbox.folder();
        addRequest(folder, {"Verdi Anna", kSaturday, QTime(20, 30), 2, "anna@esempio.it"},
                   QDateTime(kToday, QTime(9, 5)), QStringLiteral("Per 2 sabato alle 20:30"));
        const qint64 spam = addRequest(folder, {"Offerte Web", {}, {}, {}, "promo@offerte.example"},
                                       QDateTime(kToday, QTime(10, 0)),
                                       QStringLiteral("Posizionamento garantito zqxwv sul motore di ricerca"));
        const qint64 accepted = addRequest(folder, {"Neri Lia", kSaturday, QTime(21, 0), 4, "lia@esempio.it"},
                                           QDateTime(kToday, QTime(8, 0)), QStringLiteral("Per 4 sabato alle 21"));
        const Requests::Entry spamEntry = *request(folder, spam);
        {
            Store store(folder, Store::Need::Write);
            QVERIFY(Requests::setState(store.db(), accepted, Requests::State::ToRead, Requests::State::Accepted));
        }
        WindowSetGuard windows;
        frmAvvio->show();
        auto* notice = child<QPushButton>(frmAvvio, "btnRichiesteDaLeggere");
        QCOMPARE(notice->text(), QStringLiteral("2 richieste da leggere"));
        Modal::onNext([&](QDialog* dialog) {
            auto* list = child<QTreeWidget>(dialog, "lstRichieste");
            QCOMPARE(child(dialog, "cmdScarta")->accessibleName(), QStringLiteral("Scarta"));
            choose(list, QStringLiteral("Offerte Web"));
            Dialogs::queueAnswer(Dialogs::No);
            click(dialog, "cmdScarta");
            QList<Dialogs::Shown> shown = Dialogs::shown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].defaultButton, Dialogs::No);
            QVERIFY2(shown[0].text.startsWith(QStringLiteral("Scartare la richiesta di Offerte Web arrivata il "
                                                             "16/12/2026 alle 10:00?")),
                     qPrintable(shown[0].text));
            QCOMPARE(list->topLevelItemCount(), 3);
            Dialogs::clearShown();

            Dialogs::queueAnswer(Dialogs::Yes);
            QApplication::setActiveWindow(dialog);
            list->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QCOMPARE(column(list, 1), (QStringList{"Verdi Anna", "Neri Lia"}));
            QCOMPARE(list->currentItem()->text(1), QStringLiteral("Verdi Anna")); // the one that was below
            QCOMPARE(child<QLabel>(dialog, "panInfo")->text(),
                     QString::fromUtf8("La richiesta di Offerte Web è stata scartata."));
            Dialogs::clearShown();

            choose(list, QStringLiteral("Neri Lia"));
            click(dialog, "cmdScarta");
            QCOMPARE(boxTexts(), QStringList{QString::fromUtf8("La richiesta di Neri Lia è stata accettata: è una "
                                                               "prenotazione e non si scarta.")});
            QCOMPARE(list->topLevelItemCount(), 2);
            click(dialog, "cmdEsci");
        });
        click(frmAvvio, "btnRichieste");
        QTRY_COMPARE(notice->text(), QStringLiteral("1 richiesta da leggere"));
        QVERIFY(!request(folder, spam));
        QVERIFY(request(folder, accepted));
        QVERIFY(!Raw::readFile(Store::pathIn(folder)).contains("zqxwv"));
        Store store(folder, Store::Need::Write);
        QCOMPARE(Requests::storeMails(store.db(), QStringLiteral("m"), {spamEntry}, {2, 9}), 0);
        QCOMPARE(Requests::all(store.db()).size(), size_t(2));
    }

    // Pictures for the README (docs/): with MENSORIA_SNAPSHOT=<folder> set, the window with a morning's
    // requests, named "-200" when run with QT_SCALE_FACTOR=2.
    void pictures() {
        const QString folder = qEnvironmentVariable("MENSORIA_SNAPSHOT");
        if (folder.isEmpty())
            QSKIP("MENSORIA_SNAPSHOT not set");
        QVERIFY(QDir().mkpath(folder));
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(booking("19/12/2026", "20:00", "1", "Rossi Mario", "2")));
        saveRestaurant(sandbox.folder());
        const QString f = sandbox.folder();
        addRequest(f, {"Rossi Mario", kSaturday, QTime(20, 0), 2, "", "333 1234567"},
                   QDateTime(kToday.addDays(-1), QTime(18, 2)),
                   QStringLiteral("Buonasera, confermo sabato alle 20 per 2. Mario Rossi"), Requests::Source::Message);
        addRequest(f, {"Verdi Anna", kSaturday, QTime(20, 30), {}, "anna.verdi@esempio.it"},
                   QDateTime(kToday, QTime(9, 5)),
                   QStringLiteral("Buongiorno,\nvorrei prenotare un tavolo per sabato sera alle 20:30.\n\nGrazie,\nAnna "
                                  "Verdi"));
        addRequest(f, {"Bianchi Luca", kSaturday, QTime(21, 0), 4, "luca.bianchi@esempio.it", "+39 348 555 1212",
                    "un seggiolone, una persona celiaca"},
                   QDateTime(kToday, QTime(11, 40)),
                   QStringLiteral("Nome: Luca Bianchi\nGiorno: 19/12/2026\nOra: 21:00\nPersone: 4\nTelefono: +39 348 "
                                  "555 1212\nE-mail: luca.bianchi@esempio.it\nNote: un seggiolone, una persona "
                                  "celiaca"),
                   Requests::Source::Website);
        WindowSetGuard windows;
        TfrmRichieste window(frmAvvio);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(150);
        const QString suffix = window.devicePixelRatioF() > 1.5 ? QStringLiteral("-200") : QString();
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("richieste") + suffix + QStringLiteral(".png"))));
        window.close();
    }
};

QTEST_MAIN(RichiesteTest)
#include "Richieste.moc"
