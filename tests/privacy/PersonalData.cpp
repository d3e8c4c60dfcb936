// The window "Dati personali" on the real windows (offscreen), opened from its icon on the startup
// screen: the name field's offers by name and by telephone, a customer found and listed, erased
// answered No and Yes, and the old bookings made anonymous.
#include "app/AutoBackup.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "backup/Backup.h"
#include "customers/CustomerBook.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "privacy/Dati.h"
#include "privacy/EraseQuestion.h"
#include "store/CardLinks.h"
#include "store/History.h"
#include "store/Requests.h"
#include "store/Store.h"
#include "store/WaitingList.h"
#include "support/RealMessageBox.h"
#include "support/TestSupport.h"
#include "tests/store/ByHand.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fills the five fields that erased() blanks, Dettagli included, beside fields that must survive,
// so a byte comparison of the archive catches both a value left behind and one erased too many.
QByteArray card(const QByteArray& customer, const QByteArray& date, const QByteArray& flag, const QByteArray& tel) {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Causale", "T7"},
                        {"Dettagli", "intollerante al lattosio"},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", "3"},
                        {"Email", "x@example.org"},
                        {"Importo", "90,00"},
                        {"Note", "tavolo vicino alla finestra"},
                        {"Ottemperata", flag}});
}

// Erased as the window must leave it, written from the field table: the name replaced, the
// telephone, e-mail, requests and notes blank to their last byte.
QByteArray erased(QByteArray record) {
    // Zero bytes replace the full capacity + 1 of each field, not just the length of its text, so
    // a remnant behind a shorter value would show in the comparison. The record's length does not
    // change.
    for (const char* name : {"Contatto", "Tel", "Email", "Dettagli", "Note"}) {
        const Raw::Field& f = Raw::field(name);
        record.replace(f.offset, f.capacity + 1, QByteArray(f.capacity + 1, '\0'));
    }
    Raw::put(record, "Contatto", "Cliente cancellato");
    return record;
}

// Against today, 15/12/2021, only Verdi Anna is still to come. Rossi Mario is there twice, in two
// spellings, to be found as one customer. Bianchi Luca is older than 24 months; Rossini Carla and
// the first Rossi Mario are older than 12 but not 24. The tests refer to these cards by index, so
// their order matters.
const QList<QByteArray> kCards = {
    card("Rossi Mario", "10/10/2020", Raw::Si, "333 1234567"),
    card("Rossini Carla", "11/10/2020", Raw::Si, "0541 999999"),
    card("ROSSI  MARIO", "12/11/2021", Raw::No, "333 1234567"),
    card("Bianchi Luca", "01/01/2019", Raw::Si, "347 5550000"),
    card("Verdi Anna", "20/12/2021", Raw::No, "348 1112223"),
};

// A missing widget ends the program through qFatal, naming it, so callers use the result without a
// null check. The default type is enough for clicks; a concrete one is given where its own methods
// are needed.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Reads the rows in the order the list shows them, so the comparisons check the order as well as
// the contents.
QStringList column(QTreeWidget* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

// The text is typed key by key because key events emit textEdited as a user's typing does, while
// setText would not. The offers are read from the completer's source model, so no popup has to be
// open.
QStringList offered(TfrmDati* window, const QString& typed) {
    auto* field = child<QLineEdit>(window, "txtCliente");
    field->clear();
    QTest::keyClicks(field, typed);
    const QAbstractItemModel* model = field->completer()->model();
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, 0).data().toString();
    return texts;
}

// Reading also empties the record, so a call returns the boxes shown since the last one. Where a
// test needs more than one text it must keep the result: a second call would return an empty list.
QStringList boxTexts() {
    QStringList texts;
    for (const Dialogs::Shown& s : Dialogs::shown())
        texts << s.text;
    Dialogs::clearShown();
    return texts;
}

// Counts the compressed copies in the backup folder of this archive. A folder that does not exist
// gives an empty list and so 0.
int backups(const QString& folder) {
    return int(QDir(Backup::folderIn(folder)).entryList({"*.pro.gz"}, QDir::Files).size());
}

// The minutes are fixed at 30, so ore "12" means 12:30. Ora keeps the "20:30" of card() whatever
// the hour, and the texts expected further on say 12:30 or 21:30: the time told must come from
// OreApp and MinutiApp.
QByteArray booking(const QByteArray& date, const QByteArray& ore, const QByteArray& persons,
                   const QByteArray& flag = Raw::No) {
    QByteArray c = card("Rossi Mario", date, flag, "333 1234567");
    Raw::put(c, "OreApp", ore);
    Raw::put(c, "MinutiApp", "30");
    Raw::put(c, "Cel", persons);
    return c;
}

// Runs `inside` on the personal-data window, opened on its own over the startup screen, once its
// customer index is built, with the customer searched.
void onWindow(const QString& customer, const std::function<void(TfrmDati*)>& inside) {
    TfrmDati window(frmAvvio);
    // Registered before Modal::exec, which returns only when the window has closed; what is to
    // happen inside has to be in place by then.
    Modal::onNext([&](QDialog*) {
        // The customer index is built in the background, so the search waits for it instead of
        // racing it.
        QTRY_VERIFY(!window.customers()->building());
        child<QLineEdit>(&window, "txtCliente")->setText(customer);
        QTest::mouseClick(child(&window, "cmdCerca"), Qt::LeftButton);
        inside(&window);
        // Closing comes last, after `inside`: it ends the modal run, so that exec returns and the
        // window on the stack can be destroyed.
        window.close();
    });
    Modal::exec(&window);
}

// Only a pointer is handed over, with no length, so `bytes` must hold a whole record.
TScheda scheda(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

// The rows of the store's histories, "entry's card position|set aside|field|before|after", in order.
QStringList historyRows(const QString& folder) {
    // Opened read-only, so looking at the rows cannot alter what is being checked. At the same
    // position the live card, set_aside 0, comes before the rows set aside, and seq keeps the
    // order within a card.
    Sql::Database db(Store::pathIn(folder), Sql::Database::Mode::ReadOnly);
    Sql::Statement s = db.prepare("SELECT c.position, c.set_aside, h.field, h.before, h.after FROM history AS h "
                                  "JOIN cards AS c ON c.id = h.card_id ORDER BY c.position, c.set_aside, h.seq");
    QStringList rows;
    // The two values go in through one arg call, so a percent sign with a digit in the first
    // cannot be taken for the place of the second. A blanked value shows as nothing between the
    // bars.
    while (s.step())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(s.integer(0))
                    .arg(s.integer(1))
                    .arg(s.integer(2))
                    .arg(s.text(3), s.text(4));
    return rows;
}

// A card's history as this program writes it, for a card `before` saved as `after` at `position`.
void saved(const QString& folder, int position, const QByteArray& before, const QByteArray& after, QDate on) {
    // Positions count from 1: the card at index 1 of the archive is saved as 2. One save can leave
    // several rows, one for each field that differs between `before` and `after`. The day given in
    // `on` is what later makes the rows old or recent. The store is closed again when the function
    // returns.
    Store store(folder, Store::Need::Write);
    History::recordSave(store.db(), position, scheda(before), scheda(after), QDateTime(on, QTime(12, 0)));
}

// Works on a copy, so the caller's record stays as it was and calls can be nested to change
// several fields.
QByteArray with(QByteArray record, const char* field, const QByteArray& value) {
    Raw::put(record, field, value);
    return record;
}

} // namespace

// The tests that open a window share no data: each writes its own sandbox. The window guard is
// declared after the sandbox, so it is destroyed first, while the folder is still there. Stores
// opened to prepare data are confined to a block or a helper and are closed before the window
// works on the same folder.
class PersonalDataWindowTest : public QObject {
    Q_OBJECT
private slots:
    // One long walk through the window, in which each step starts from what the last one left.
    // `expected` is the running image of the archive: it is changed beside each erase and compared
    // as whole bytes, so a card touched by mistake fails the test too.
    void findListEraseAndForget() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(kCards.join()));
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
        // Without this wait the start-of-day copy could appear after copiesBefore has been counted
        // and pass for one made by the erase.
        frmAvvio->backups()->waitForIdle(); // the start-of-day copy, made on its own thread
        auto* icon = child(frmAvvio, "imgDati");
        QCOMPARE(icon->accessibleName(), QStringLiteral("Dati personali"));
        QVERIFY(!icon->geometry().intersects(child(frmAvvio, "imgCopie")->geometry()));
        QVERIFY(!icon->geometry().intersects(child(frmAvvio, "lblAvvisoCopie")->geometry()));
        {
            // The failed-backup notice, right-aligned, stays clear of the icon and of the site's address
            // in the strip (which ends before x = 730).
            auto* notice = child<QLabel>(frmAvvio, "lblAvvisoCopie");
            // The text is right-aligned, so its left end is the label's right edge less the width
            // of the text; the label's own left edge would say nothing about where the words
            // begin.
            const int textLeft = notice->geometry().right() - notice->fontMetrics().horizontalAdvance(notice->text());
            QVERIFY2(textLeft >= 730, qPrintable(QString::number(textLeft)));
            QVERIFY(notice->geometry().right() < icon->geometry().left());
        }
        const int copiesBefore = backups(sandbox.folder());

        // A failed check inside the lambda leaves the lambda only. The flag is set near its end,
        // so the test can tell that the window was opened and the walk got that far.
        bool ran = false;
        Modal::onNext([&](QDialog* dialog) {
            auto* window = qobject_cast<TfrmDati*>(dialog);
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral(" Dati personali"));
            QTRY_VERIFY(!window->customers()->building());

            // Offers by the start of a name's word, most recent first, and by telephone digits.
            const QString dash = QStringLiteral("   \u2014   ");
            // The two spellings of Rossi Mario give a single offer, in the spelling of the later
            // card, 12/11/2021. That date also puts it before Rossini Carla, whose card is of
            // 11/10/2020.
            QCOMPARE(offered(window, "ros"),
                     (QStringList{"ROSSI  MARIO" + dash + "333 1234567", "Rossini Carla" + dash + "0541 999999"}));
            QCOMPARE(offered(window, "0541 99"), QStringList{"Rossini Carla" + dash + "0541 999999"});

            // A telephone known to one customer finds that customer; the cards are listed.
            auto* list = child<QTreeWidget>(window, "lstSchede");
            auto* field = child<QLineEdit>(window, "txtCliente");
            field->setText("verdi anna");
            QTest::keyClick(field, Qt::Key_Return); // Enter in the field searches
            QCOMPARE(column(list, 4), QStringList{"Verdi Anna"});
            // The card holds "347 5550000": the digits agree, the spacing does not, and the
            // customer must be found all the same.
            field->setText("347 555 0000");
            QTest::mouseClick(child(window, "cmdCerca"), Qt::LeftButton);
            QCOMPARE(column(list, 4), QStringList{"Bianchi Luca"});

            // Spaces around the name, runs of spaces inside it and the case of the letters make no
            // difference to the search, so both spellings on the cards are found. The message
            // below repeats the name as typed, with the outer spaces gone and the three inner ones
            // kept.
            field->setText("  rossi   MARIO ");
            QTest::mouseClick(child(window, "cmdCerca"), Qt::LeftButton);
            QCOMPARE(column(list, 0), (QStringList{"10/10/2020", "12/11/2021"}));
            QCOMPARE(column(list, 1), (QStringList{"20:30", "20:30"}));
            QCOMPARE(column(list, 2), (QStringList{"Cena", "Cena"}));
            QCOMPARE(column(list, 3), (QStringList{"3", "3"}));
            QCOMPARE(column(list, 4), (QStringList{"Rossi Mario", "ROSSI  MARIO"}));
            QCOMPARE(column(list, 5), (QStringList{"333 1234567", "333 1234567"}));
            QCOMPARE(child<QLabel>(window, "lblTrovate")->text(), QStringLiteral("2 schede di rossi   MARIO."));

            const QString question = QStringLiteral(
                "Verranno cancellati nome, telefono, e-mail, richieste speciali e note di 2 schede di rossi   MARIO. "
                "Le altre informazioni (data, ora, pasto, tavoli, persone, prezzo) restano per le statistiche. "
                "Procedere?");
            // Boxes shown before this point are dropped, so that the counts below concern the
            // erase alone.
            Dialogs::clearShown();
            Dialogs::queueAnswer(Dialogs::No);
            QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().kind, Dialogs::Kind::Confirmation);
            QCOMPARE(boxTexts(), QStringList{question});
            // After No the archive is unchanged and no copy has been added: the backup belongs to
            // the erase and is not made for the question.
            QCOMPARE(sandbox.archiveBytes(), kCards.join());
            QCOMPARE(backups(sandbox.folder()), copiesBefore);

            // Answers are taken in the order queued: Yes to the question, then Ok to the message
            // with the result.
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::Ok);
            QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts[0], question);
            QVERIFY2(texts[1].startsWith(QStringLiteral("Dati personali cancellati da 2 schede. Le copie di sicurezza "
                                                        "più vecchie contengono ancora questi dati")),
                     qPrintable(texts[1]));
            // The result must name the folder of the copies, since the older ones there still hold
            // the erased data.
            QVERIFY(texts[1].contains(QDir::toNativeSeparators(Backup::folderIn(sandbox.folder()))));
            QList<QByteArray> expected = kCards;
            // Indexes 0 and 2 are the two Rossi Mario cards. They are blanked where they stand,
            // not removed, so the other records keep their positions.
            expected[0] = erased(kCards[0]);
            expected[2] = erased(kCards[2]);
            QCOMPARE(sandbox.archiveBytes(), expected.join());
            // One copy for the whole erase, though two cards were changed.
            QCOMPARE(backups(sandbox.folder()), copiesBefore + 1);
            QCOMPARE(list->topLevelItemCount(), 0);
            QVERIFY(!child(window, "cmdCancella")->isEnabled());
            // The index forgot the name at once.
            QCOMPARE(offered(window, "ros"), QStringList{"Rossini Carla" + dash + "0541 999999"});
            // The name left on erased cards, "Cliente cancellato", must not be offered as if it
            // were a customer.
            QCOMPARE(offered(window, "clie"), QStringList{});

            // The old bookings: a count outside 6 to 120 cannot be entered.
            auto* months = child<QSpinBox>(window, "spnMesi");
            QCOMPARE(months->value(), 24);
            // The spin box pulls a value outside its range to the nearest end, so 3 becomes 6 and
            // 500 becomes 120.
            months->setValue(3);
            QCOMPARE(months->value(), 6);
            months->setValue(500);
            QCOMPARE(months->value(), 120);
            months->setValue(24);
            // Older than 15/12/2019: only Bianchi Luca still holds personal data.
            const QString older = QStringLiteral(
                "Verranno cancellati nome, telefono, e-mail, richieste speciali e note di 1 scheda più vecchia di 24 "
                "mesi. Le altre informazioni (data, ora, pasto, tavoli, persone, prezzo) restano per le statistiche. "
                "Procedere?");
            Dialogs::queueAnswer(Dialogs::No);
            QTest::mouseClick(child(window, "cmdAnonimizza"), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{older});
            QCOMPARE(sandbox.archiveBytes(), expected.join());
            months->setValue(12); // older than 15/12/2020: Rossini Carla too
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::Ok);
            QTest::mouseClick(child(window, "cmdAnonimizza"), Qt::LeftButton);
            QCOMPARE(boxTexts().size(), 2);
            // The card at index 0, of 10/10/2020, is older than 15/12/2020 as well, but was erased
            // before and is already in its final state. Those at 2 and 4 are later than the limit
            // and stay as they are.
            expected[1] = erased(kCards[1]);
            expected[3] = erased(kCards[3]);
            QCOMPARE(sandbox.archiveBytes(), expected.join());
            QCOMPARE(offered(window, "ros"), QStringList{});
            // Nothing older left.
            QTest::mouseClick(child(window, "cmdAnonimizza"), Qt::LeftButton);
            // With nothing due there is no question at all, just this one message; that is why no
            // answer was queued for the click.
            QCOMPARE(boxTexts(),
                     QStringList{"Nessuna prenotazione più vecchia di 12 mesi contiene ancora dati personali."});

            // F1 opens the window's help, Esc leaves as Esci does.
            QString help;
            // Title and class name are joined in one string, so the check on its end looks at the
            // class while a failure prints the title too. If no dialog opened, `help` stays empty
            // and the check fails.
            Modal::onNext(
                [&](QDialog* h) { help = h->windowTitle() + QString::fromLatin1(h->metaObject()->className()); });
            QTest::keyClick(field, Qt::Key_F1);
            QVERIFY2(help.endsWith(QStringLiteral("TfrmGuida")), qPrintable(help));
            ran = true;
            // Has to be the last step, because it closes the window that the lambda is working on.
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        });
        // The click returns only after the window has closed, so the lambda has run by the time
        // `ran` is checked.
        QTest::mouseClick(icon, Qt::LeftButton);
        QVERIFY(ran);
    }

    // Bookings still to come are said first; the past ones alone may be erased; Enter never erases.
    void upcomingBookings() {
        ProgramSandbox sandbox; // today 15/12/2021
        // One booking is past and three are to come, on purpose not in order of date: the next is
        // the third card, tonight at 20:30 for 14 persons, and not the one of the 19th that stands
        // before it.
        const QList<QByteArray> cards = {booking("10/10/2020", "20", "4", Raw::Si), booking("19/12/2021", "13", "2"),
                                         booking("15/12/2021", "20", "14"), booking("16/12/2021", "12", "1")};
        QVERIFY(sandbox.writeArchive(cards.join()));
        // The booking of the 19th had its telephone changed: its history holds the customer's number.
        saved(sandbox.folder(), 2, with(cards[1], "Tel", "333 0000001"), cards[1], QDate(2021, 12, 1));
        // The row expected for the booking of the 19th: position 2, live card, the telephone
        // field, then the old and the new number.
        const QString telChanged = QStringLiteral("2|0|%1|333 0000001|333 1234567").arg(int(Campo::Tel));
        WindowSetGuard windows;
        const QString first = QString::fromUtf8(
            "3 di queste prenotazioni devono ancora arrivare (la prossima: stasera alle 20:30, 14 persone).\r\n\r\n"
            "Cancellare anche i loro dati?\r\n\r\nSì: tutte le 4 schede.\r\nNo: solo la scheda già passata.\r\n"
            "Annulla: nessuna.");
        const QString onlyPast = QStringLiteral(
            "Verranno cancellati nome, telefono, e-mail, richieste speciali e note di 1 scheda di Rossi Mario. Le "
            "altre "
            "informazioni (data, ora, pasto, tavoli, persone, prezzo) restano per le statistiche. Procedere?");
        onWindow(QStringLiteral("Rossi Mario"), [&](TfrmDati* window) {
            // Enter on the real boxes: No to the first (the past ones only), No to the second.
            {
                // Return presses whichever button is the default. No to the first question still
                // means "the past card", so the second one is asked; No to that one stops. The
                // block ends the automatic answering before the queued answers are used.
                RealMessageBoxes enter(Qt::Key_Return);
                QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
                QCOMPARE(enter.answered(), 2);
            }
            QCOMPARE(Dialogs::shown().size(), 2);
            QCOMPARE(Dialogs::shown()[0].text, first);
            QCOMPARE(Dialogs::shown()[0].buttons, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No | Dialogs::Cancel);
            QCOMPARE(Dialogs::shown()[0].defaultButton, Dialogs::No);
            QCOMPARE(Dialogs::shown()[1].text, onlyPast);
            QCOMPARE(Dialogs::shown()[1].defaultButton, Dialogs::No);
            Dialogs::clearShown();
            QCOMPARE(sandbox.archiveBytes(), cards.join());

            // Annulla: nothing more is asked.
            Dialogs::queueAnswer(Dialogs::Cancel);
            QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
            QCOMPARE(boxTexts(), QStringList{first});

            // No, then Yes: the past card only.
            Dialogs::queueAnswer(Dialogs::No);
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::Ok);
            QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
            const QStringList texts = boxTexts();
            QCOMPARE(texts.size(), 3);
            QCOMPARE(texts[1], onlyPast);
            QVERIFY2(texts[2].startsWith(QStringLiteral("Dati personali cancellati da 1 scheda.")),
                     qPrintable(texts[2]));
            QList<QByteArray> expected = cards;
            expected[0] = erased(cards[0]);
            QCOMPARE(sandbox.archiveBytes(), expected.join());
            QCOMPARE(historyRows(sandbox.folder()), QStringList{telChanged}); // a kept booking keeps its rows

            // Only bookings to come are left: said in the one question.
            Dialogs::queueAnswer(Dialogs::Yes);
            Dialogs::queueAnswer(Dialogs::Ok);
            QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
            QCOMPARE(boxTexts().value(0),
                     QString::fromUtf8("Tutte queste 3 prenotazioni devono ancora arrivare (la prossima: stasera "
                                       "alle 20:30, 14 persone).\r\n\r\nVerranno cancellati nome, telefono, e-mail, "
                                       "richieste speciali e note di 3 schede di Rossi Mario. Le altre informazioni "
                                       "(data, ora, pasto, tavoli, persone, prezzo) restano per le statistiche. "
                                       "Procedere?"));
            // The first card is erased already; erased() gives the same bytes when applied again,
            // so the loop need not leave it out.
            for (QByteArray& c : expected)
                c = erased(c);
            QCOMPARE(sandbox.archiveBytes(), expected.join());
            // The history row itself stays, with its position and field; the values before and
            // after are what is blanked.
            QCOMPARE(historyRows(sandbox.folder()), QStringList{QStringLiteral("2|0|%1||").arg(int(Campo::Tel))});
        });
    }

    // When the next booking comes, told from today, and the line for one card or one of several.
    void upcomingWording_data() {
        QTest::addColumn<QList<QByteArray>>("cards");
        QTest::addColumn<QString>("note");
        // In the evening a booking of today is "stasera", at midday "oggi". "La prossima" is left
        // out when just one booking is to come, as there is nothing to choose from.
        QTest::newRow("one card, tonight")
            << QList<QByteArray>{booking("15/12/2021", "21", "14")}
            << "Questa prenotazione deve ancora arrivare (stasera alle 21:30, 14 persone).";
        QTest::newRow("one of two, today at lunch")
            << QList<QByteArray>{booking("15/12/2021", "12", "1"), booking("01/12/2021", "20", "2")}
            << "1 di queste prenotazioni deve ancora arrivare (oggi alle 12:30, 1 persona).";
        // The booking told is the nearest by date, not the first in the list: 16/12/2021 is
        // tomorrow, though 19/12/2026 is listed before it. The past booking counts in neither
        // figure.
        QTest::newRow("tomorrow first") << QList<QByteArray>{booking("19/12/2026", "20", "6"),
                                                             booking("16/12/2021", "20", "3"),
                                                             booking("01/12/2021", "20", "2")}
                                        << "2 di queste prenotazioni devono ancora arrivare (la prossima: domani alle "
                                           "20:30, 3 persone).";
        QTest::newRow("another day")
            << QList<QByteArray>{booking("19/12/2026", "20", "6"), booking("01/12/2021", "20", "2")}
            << "1 di queste prenotazioni deve ancora arrivare (il 19/12/2026 alle 20:30, 6 persone).";
        // A booking of today already marked with Raw::Si is no longer to come, and one of
        // yesterday is past even with Raw::No. With none left to come the note is empty.
        QTest::newRow("served today, and past")
            << QList<QByteArray>{booking("15/12/2021", "12", "2", Raw::Si), booking("14/12/2021", "20", "2")} << "";
    }
    void upcomingWording() {
        QFETCH(QList<QByteArray>, cards);
        QFETCH(QString, note);
        std::vector<PersonalData::Listed> listed;
        // Numbers the cards from 1, as positions in the archive are numbered: the size before the
        // insertion, plus one.
        for (const QByteArray& c : cards)
            listed.push_back({int(listed.size()) + 1, TScheda::fromBytes(c.constData())});
        // The day is passed in, so the words "domani" and "stasera" do not depend on when the test
        // is run.
        QCOMPARE(EraseQuestion::upcomingNote(listed, QDate(2021, 12, 15)), note);
    }

    // Erasing a customer reaches the rows set aside that hold their values (after a restore, or a
    // replaced card: found by the name, or by a telephone of theirs) and what another card's history
    // remembers of them; another customer's rows stay.
    void eraseReachesRowsSetAside() {
        ProgramSandbox sandbox;
        const QByteArray rossi = card("Rossi Mario", "10/10/2020", Raw::Si, "333 1234567");
        const QByteArray bianchi = card("Bianchi Luca", "01/01/2019", Raw::Si, "347 5550000");
        QVERIFY(sandbox.writeArchive(rossi + bianchi));
        const QDate then(2020, 9, 1);
        // Rows of cards no longer in the archive as they were: set aside by the check below.
        saved(sandbox.folder(), 2, with(rossi, "Note", "celiaco"),
              with(with(rossi, "Contatto", "ROSSI MARIO"), "Tel", "333 7654321"), then);
        // Another name with Rossi's telephone: these rows can be reached through the number alone.
        const QByteArray other = card("Mario R.", "02/02/2020", Raw::No, "333 1234567");
        saved(sandbox.folder(), 3, other, with(with(other, "Tel", "333 0000000"), "Note", "allergico alle noci"), then);
        // Shares neither name nor telephone with Rossi, so its rows must come through the erase
        // untouched.
        const QByteArray verdi = card("Verdi Anna", "03/03/2020", Raw::No, "348 1112223");
        saved(sandbox.folder(), 4, verdi, with(verdi, "Contatto", "Verdi A."), then);
        {
            Store store(sandbox.folder(), Store::Need::Write);
            // Three cards are set aside. Position 2 now holds Bianchi's record, which is not the
            // one the rows were saved for, and positions 3 and 4 lie beyond the two records of the
            // archive.
            QCOMPARE(CardLinks::reconcile(store.db(), sandbox.folder()), 3);
        }
        // Bianchi's card once carried Rossi's name.
        saved(sandbox.folder(), 2, with(bianchi, "Contatto", "Rossi Mario"), bianchi, then);
        const auto field = [](Campo c) { return QString::number(int(c)); };
        // Position 2 appears both as the live card and set aside. The Bianchi row was saved after
        // the reconcile, so it belongs to the live card.
        QCOMPARE(historyRows(sandbox.folder()),
                 (QStringList{"2|0|" + field(Campo::Contatto) + "|Rossi Mario|Bianchi Luca",
                              "2|1|" + field(Campo::Contatto) + "|Rossi Mario|ROSSI MARIO",
                              "2|1|" + field(Campo::Tel) + "|333 1234567|333 7654321",
                              "2|1|" + field(Campo::Note) + "|celiaco|tavolo vicino alla finestra",
                              "3|1|" + field(Campo::Tel) + "|333 1234567|333 0000000",
                              "3|1|" + field(Campo::Note) + "|tavolo vicino alla finestra|allergico alle noci",
                              "4|1|" + field(Campo::Contatto) + "|Verdi Anna|Verdi A."}));
        WindowSetGuard windows;
        onWindow(QStringLiteral("Rossi Mario"), [&](TfrmDati* window) {
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
        });
        // Bianchi's own record is not touched; what changes for that card is one old value in its
        // history.
        QCOMPARE(sandbox.archiveBytes(), erased(rossi) + bianchi);
        // In the live card's history just the value that was Rossi's goes, and "Bianchi Luca"
        // stays. Of a card set aside that is reached, all the values go, even the number 333
        // 0000000 and the note about the nuts, which are not on Rossi's card.
        QCOMPARE(
            historyRows(sandbox.folder()),
            (QStringList{"2|0|" + field(Campo::Contatto) + "||Bianchi Luca", "2|1|" + field(Campo::Contatto) + "||",
                         "2|1|" + field(Campo::Tel) + "||", "2|1|" + field(Campo::Note) + "||",
                         "3|1|" + field(Campo::Tel) + "||", "3|1|" + field(Campo::Note) + "||",
                         "4|1|" + field(Campo::Contatto) + "|Verdi Anna|Verdi A."}));
    }

    // Anonymising reaches the rows set aside with nothing recorded since the limit; newer ones stay.
    void anonymiseReachesOldRowsSetAside() {
        ProgramSandbox sandbox;
        const QByteArray old = card("Rossi Mario", "10/10/2019", Raw::Si, "333 1234567");
        QVERIFY(sandbox.writeArchive(old));
        // Its last recorded change is of 01/05/2019, before the limit of 15/12/2019, so its values
        // must go.
        const QByteArray gone = card("Neri Lia", "05/05/2019", Raw::Si, "340 1000000");
        saved(sandbox.folder(), 2, gone, with(gone, "Tel", "340 2000000"), QDate(2019, 5, 1));
        // Changed on 01/05/2021, after the limit, so its rows must keep both numbers.
        const QByteArray recent = card("Blu Eva", "05/05/2021", Raw::Si, "340 3000000");
        saved(sandbox.folder(), 3, recent, with(recent, "Tel", "340 4000000"), QDate(2021, 5, 1));
        {
            Store store(sandbox.folder(), Store::Need::Write);
            // The archive has one record, so positions 2 and 3 match no card and both are set
            // aside.
            QCOMPARE(CardLinks::reconcile(store.db(), sandbox.folder()), 2);
        }
        WindowSetGuard windows;
        // No customer is given: the anonymising goes by age and needs no search.
        onWindow(QString(), [&](TfrmDati* window) {
            child<QSpinBox>(window, "spnMesi")->setValue(24); // before 15/12/2019
            // onWindow() has just pressed the search with an empty name; clearing here makes the
            // first box recorded the one the anonymising asks with.
            Dialogs::clearShown();
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(window, "cmdAnonimizza"), Qt::LeftButton);
            QVERIFY(!Dialogs::shown().isEmpty());
            QCOMPARE(Dialogs::shown()[0].kind, Dialogs::Kind::Confirmation);
            QCOMPARE(Dialogs::shown()[0].defaultButton, Dialogs::No); // Enter erases nothing
        });
        QCOMPARE(sandbox.archiveBytes(), erased(old));
        const QString tel = QString::number(int(Campo::Tel));
        // Both rows remain, so the history still shows that the telephone was changed; just the
        // older one has lost its values.
        QCOMPARE(historyRows(sandbox.folder()),
                 (QStringList{"2|1|" + tel + "||", "3|1|" + tel + "|340 3000000|340 4000000"}));
    }

    // Anonymising reaches the booking requests as it reaches the cards: one that arrived before the
    // limit (24 months before 15/12/2021: 15/12/2019) and asks for no day from it on forgets who sent it
    // and what it said; day, time, persons and state stay. The rest keep everything.
    void anonymiseForgetsOldRequests() {
        ProgramSandbox sandbox;
        QVERIFY(sandbox.writeArchive(card("Rossi Mario", "10/10/2019", Raw::Si, "333 1234567")));
        // `label` serves twice, as the entry's mailKey and as the message when a check fails. An
        // empty `day` is a request from which no day was read.
        struct Case {
            const char* label;
            QDate arrived;
            std::optional<QDate> day;
            bool forgotten;
        };
        // Either date can keep a request. The one of 10/12/2019 arrived before the limit but asks
        // for 10/01/2020, so it stays whole; the one that arrived on 15/12/2019 itself is not
        // older than the limit.
        const Case cases[] = {
            {"older, for an older day", QDate(2019, 10, 1), QDate(2019, 10, 10), true},
            {"older, no day read", QDate(2019, 12, 14), std::nullopt, true},
            {"older, for a day past the limit", QDate(2019, 12, 10), QDate(2020, 1, 10), false},
            {"on the limit day", QDate(2019, 12, 15), std::nullopt, false},
            {"recent", QDate(2021, 12, 1), QDate(2021, 12, 20), false},
        };
        // Leads from the id given by the store back to the case, so the checks do not depend on
        // the order in which the entries are read. The pointers aim into `cases`, which must live
        // as long.
        QHash<qint64, const Case*> ids;
        {
            Store store(sandbox.folder(), Store::Need::Write);
            // Taken by reference because its address is kept in `ids`; the address of a copy would
            // dangle after the turn of the loop.
            for (const Case& c : cases) {
                Requests::Entry e;
                // The last minute of the day puts the case of 14/12/2019 as close to the limit as
                // it can be: 23:59, one minute before the 15th begins.
                e.arrived = QDateTime(c.arrived, QTime(23, 59));
                e.senderName = QStringLiteral("Verdi Anna");
                e.senderAddress = QStringLiteral("anna@esempio.it");
                e.subject = QStringLiteral("Tavolo");
                e.text = QStringLiteral("Per 3 alle 20, sono celiaca. Anna Verdi 333 7654321");
                e.fields.day = c.day;
                e.fields.time = QTime(20, 0);
                e.fields.persons = 3;
                e.fields.name = QStringLiteral("Anna Verdi");
                e.fields.telephone = QStringLiteral("333 7654321");
                e.fields.email = QStringLiteral("anna@esempio.it");
                e.fields.notes = QStringLiteral("celiaca");
                e.state = Requests::State::Refused;
                e.mailKey = QString::fromLatin1(c.label);
                ids.insert(Requests::add(store.db(), e), &c);
            }
        }
        WindowSetGuard windows;
        onWindow(QString(), [&](TfrmDati* window) {
            child<QSpinBox>(window, "spnMesi")->setValue(24);
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(child(window, "cmdAnonimizza"), Qt::LeftButton);
        });
        // Opened anew once the window has closed, so the checks read what was really stored.
        Store store(sandbox.folder(), Store::Need::Read);
        const std::vector<Requests::Entry> all = Requests::all(store.db());
        QCOMPARE(all.size(), std::size(cases));
        for (const Requests::Entry& e : all) {
            const Case& c = *ids.value(e.id);
            const bool forgotten = c.forgotten;
            QCOMPARE(e.senderName.isEmpty(), forgotten);
            QCOMPARE(e.senderAddress.isEmpty(), forgotten);
            QCOMPARE(e.subject.isEmpty(), forgotten);
            QVERIFY2(e.text.isEmpty() == forgotten, c.label);
            // A forgotten field must have no value at all; an empty string left in its place would
            // fail here.
            for (const std::optional<QString>* field : {&e.fields.name, &e.fields.telephone, &e.fields.email,
                                                        &e.fields.notes})
                QVERIFY2(field->has_value() == !forgotten, c.label);
            // From here on the checks hold for forgotten and kept requests alike: what says
            // nothing about the sender has to survive in both.
            QCOMPARE(e.fields.day, c.day);
            QCOMPARE(e.fields.time, std::optional<QTime>(QTime(20, 0)));
            QCOMPARE(e.fields.persons, std::optional<int>(3));
            QCOMPARE(e.state, Requests::State::Refused);
        }
    }

    // A backup that cannot be made stops the erase and says so, with its reason, once: nothing was
    // erased, the waiting list's entries neither.
    void backupFailureSaysSo_data() {
        QTest::addColumn<bool>("anonymise");
        QTest::newRow("customer") << false;
        QTest::newRow("anonymise") << true;
    }
    void backupFailureSaysSo() {
        QFETCH(bool, anonymise);
        ProgramSandbox sandbox;
        const QByteArray cards = booking("10/10/2020", "20", "4", Raw::Si);
        QVERIFY(sandbox.writeArchive(cards));
        // A plain file takes the path where the backup folder should be, so no copy can be written
        // there and the backup must fail.
        QVERIFY(Raw::writeFile(Backup::folderIn(sandbox.folder()), "not a folder"));
        qint64 waiting = 0;
        {
            WaitingList::Entry e;
            e.date = QDate(2020, 10, 10);
            e.meal = QStringLiteral("Cena");
            // Hours written as minutes: 20 * 60 = 1200 and 21 * 60 = 1260.
            e.from = 20 * 60;
            e.to = 21 * 60;
            e.persons = 2;
            e.name = QStringLiteral("Rossi Mario");
            e.telephone = QStringLiteral("333 1234567");
            e.taken = QDateTime(QDate(2020, 10, 1), QTime(11, 0));
            Store store(sandbox.folder(), Store::Need::Write);
            // The id is kept outside the block to find the same entry again after the window has
            // closed.
            waiting = WaitingList::add(store.db(), e);
        }
        WindowSetGuard windows;
        onWindow(QStringLiteral("Rossi Mario"), [&](TfrmDati* window) {
            Dialogs::queueAnswer(Dialogs::Yes);
            if (anonymise) {
                // Twelve months put the limit at 15/12/2020, so the card of 10/10/2020 is due.
                // With 24 months it would not be, and the backup would never be tried.
                child<QSpinBox>(window, "spnMesi")->setValue(12);
                QTest::mouseClick(child(window, "cmdAnonimizza"), Qt::LeftButton);
            } else {
                QTest::mouseClick(child(window, "cmdCancella"), Qt::LeftButton);
            }
            const QList<Dialogs::Shown> shown = Dialogs::shown();
            // The question and one error: a second message about the same failure, or a result
            // after it, would make the count wrong.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown[1].kind, Dialogs::Kind::Error);
            const QString prefix = QString::fromUtf8("La copia di sicurezza che precede la cancellazione non è "
                                                     "riuscita: nessun dato è stato cancellato.\r\n\r\n");
            // The reason depends on the system, so its words are not compared; there must just be
            // more than three characters after the fixed part.
            QVERIFY2(shown[1].text.startsWith(prefix) && shown[1].text.size() > prefix.size() + 3,
                     qPrintable(shown[1].text));
            // The failure concerns the copy, so the message about access to the archive must not
            // be shown in its place.
            QVERIFY(!shown[1].text.contains(QStringLiteral("non permette di accedere all'archivio")));
            QCOMPARE(sandbox.archiveBytes(), cards);
        });
        Store store(sandbox.folder(), Store::Need::Read);
        // Read back from the store after the window has closed: the waiting list must still hold
        // the name and the telephone, as the failed copy comes before anything is erased.
        QCOMPARE(WaitingList::find(store.db(), waiting)->name, QStringLiteral("Rossi Mario"));
        QCOMPARE(WaitingList::find(store.db(), waiting)->telephone, QStringLiteral("333 1234567"));
    }
};

// The test class is declared in a .cpp, so the code moc generates for its Q_OBJECT is included
// after it; without that the class would not link.
QTEST_MAIN(PersonalDataWindowTest)
#include "PersonalData.moc"
