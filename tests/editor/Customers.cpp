// Regular customers on the real editor: names offered while typing in "Cognome e nome", the
// details filled on choosing one, the Enter ring and field rules as before, the line telling how
// often the customer booked, and the WhatsApp confirmation.
#include "EditorHarness.h"

#include "privacy/Dati.h"
#include "archive/Archivio.h"
#include "customers/CustomerBook.h"
#include "customers/CustomerKey.h"
#include "help/OpenURL.h"
#include "store/Outcomes.h"
#include "store/Profiles.h"
#include "store/Store.h"

#include <QListWidget>
#include <QUrl>
#include <QUrlQuery>

namespace {

QByteArray booking(const QByteArray& customer, const QByteArray& date, const QByteArray& tel, const QByteArray& email) {
    return Raw::record({{"Data", date},
                        {"OreApp", "20"},
                        {"MinutiApp", "00"},
                        {"Avviso", "1"},
                        {"Tipologia", "Cena"},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", "2"},
                        {"Email", email},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::Si}});
}

const QByteArray kArchive = booking("Rossi Mario", "10/10/2026", "333 1234567", "mario@example.org") +
                            booking("De Rossi Anna", "05/11/2026", "", "anna@example.org") +
                            booking("Bianchi Luca", "01/09/2026", "0541 999999", "") +
                            booking("ROSSI MARIO", "12/10/2026", "", "");

QStringList shownNames(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class Customers : public QObject {
    Q_OBJECT
    QStringList m_opened;

    // The editor opened on an archive already written, as from the startup screen.
    static void openOn(Editor& editor, const QByteArray& archive) {
        QVERIFY(editor.sandbox.writeArchive(archive));
        editor.window()->hide();
        editor.open();
    }
    static QListWidget* list(const Editor& editor) { return editor.get<QListWidget>("lstClienti"); }

private slots:
    void init() {
        m_opened.clear();
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
    }
    void cleanup() { TMisc::setOpener({}); }

    // A prefix offers the names, most recent first; arrows and Enter choose; only empty fields are
    // filled; the focus stays in the name, and the next Enter walks on as ever.
    void typeChooseAndFill() {
        Editor editor;
        openOn(editor, kArchive);
        editor.setText("txtEmail", QStringLiteral("typed@example.org"));
        editor.focus("txtContatto");
        QTest::keyClicks(editor.edit("txtContatto"), QStringLiteral("ros"));
        QTRY_VERIFY(list(editor)->isVisible());
        QCOMPARE(shownNames(list(editor)), (QStringList{"De Rossi Anna", "ROSSI MARIO"}));

        QTest::keyClick(editor.edit("txtContatto"), Qt::Key_Down);
        QTest::keyClick(editor.edit("txtContatto"), Qt::Key_Down);
        QTest::keyClick(editor.edit("txtContatto"), Qt::Key_Return);
        QVERIFY(!list(editor)->isVisible());
        QCOMPARE(editor.text("txtContatto"), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(editor.text("txtTel"), QStringLiteral("333 1234567")); // from the older card: the latest has none
        QCOMPARE(editor.text("txtEmail"), QStringLiteral("typed@example.org"));
        QCOMPARE(editor.focused(), QStringLiteral("txtContatto"));
        QCOMPARE(editor.label("lblCliente")->text(), QStringLiteral("Cliente abituale: 2 prenotazioni, la prossima il "
                                                                    "10/10/2026")); // today is 15/12/2021
        QVERIFY(editor.label("lblCliente")->isVisible());

        QTest::keyClick(editor.edit("txtContatto"), Qt::Key_Return);
        QCOMPARE(editor.focused(), QStringLiteral("txtTel"));
        QVERIFY(Editor::boxes().isEmpty());
    }

    void clickChooses() {
        Editor editor;
        openOn(editor, kArchive);
        editor.focus("txtContatto");
        QTest::keyClicks(editor.edit("txtContatto"), QStringLiteral("BIA"));
        QTRY_COMPARE(shownNames(list(editor)), QStringList{"Bianchi Luca"});
        QListWidget* names = list(editor);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->item(0)).center());
        QCOMPARE(editor.text("txtContatto"), QStringLiteral("Bianchi Luca"));
        QCOMPARE(editor.text("txtTel"), QStringLiteral("0541 999999"));
        QCOMPARE(editor.text("txtEmail"), QString());
        QVERIFY(!names->isVisible());
    }

    // Esc closes the list; typing on ignores it; Enter with nothing chosen keeps the typed text and
    // walks on; a name nobody has booked offers nothing.
    void ignoredByTypingOn() {
        Editor editor;
        openOn(editor, kArchive);
        QLineEdit* name = editor.edit("txtContatto");
        editor.focus("txtContatto");
        QTest::keyClicks(name, QStringLiteral("r"));
        QTRY_VERIFY(list(editor)->isVisible());
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(!list(editor)->isVisible());
        QCOMPARE(name->text(), QStringLiteral("r"));

        QTest::keyClicks(name, QStringLiteral("ossi m"));
        QTRY_COMPARE(shownNames(list(editor)), QStringList{"ROSSI MARIO"});
        QTest::keyClicks(name, QStringLiteral("aria"));
        QVERIFY(!list(editor)->isVisible());
        QTest::keyClick(name, Qt::Key_Backspace); // "Rossi mari": offered again
        QVERIFY(list(editor)->isVisible());
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(name->text(), QStringLiteral("rossi mari"));
        QCOMPARE(editor.text("txtTel"), QString());
        QCOMPARE(editor.focused(), QStringLiteral("txtTel"));
        QVERIFY(!list(editor)->isVisible());
        QVERIFY(!editor.label("lblCliente")->isVisible());
    }

    // The line follows the name on screen: a card loaded, a new card, a save of a new customer.
    void customerLine() {
        Editor editor;
        openOn(editor, kArchive);
        QLabel* line = editor.label("lblCliente");
        editor.click("cmdUltimo");
        QTRY_VERIFY(line->isVisible());
        // The card on screen is not one of the customer's other bookings.
        QCOMPARE(line->text(), QString::fromUtf8("Cliente già noto: 1 prenotazione, la prossima il 10/10/2026"));
        editor.click("cmdNuovo");
        QVERIFY(!line->isVisible());

        editor.fillRequired(); // Bianchi Luca on 12/06/2025
        editor.setText("txtContatto", QStringLiteral("Verdi Ugo"));
        QVERIFY(!line->isVisible());
        editor.click("cmdSalva");
        QCOMPARE(Editor::boxes().size(), 1);
        // The card just saved is the customer's only one: nothing known besides it.
        QVERIFY(!line->isVisible());
        editor.click("cmdDuplica"); // a new card: the one saved is another booking now
        QCOMPARE(line->text(), QString::fromUtf8("Cliente già noto: 1 prenotazione, la prossima il 12/06/2025"));
        QVERIFY(line->isVisible());
    }

    // The line counts the customer's cards besides the one on screen (by its position, so a card
    // renamed on screen counts all of them), and says when the next comes, or else when the last was.
    void customerLineCountsTheOtherCards() {
        auto card = [](const QByteArray& customer, const QByteArray& date) { return booking(customer, date, "", ""); };
        Editor editor; // today 15/12/2021
        openOn(editor, card("Rossi Mario", "10/10/2021") + card("Rossi Mario", "12/11/2021") +
                           card("rossi  mario", "20/12/2021") + card("Rossi Mario", "05/01/2022") +
                           card("Verdi Ugo", "12/11/2021") + card("Neri Ada", "01/12/2021") +
                           card("Neri Ada", "02/12/2021") + card("Gialli Eva", "15/12/2021") +
                           card("Gialli Eva", "16/12/2021") + card("Blu Ivo", "10/12/2021") +
                           card("blu ivo", "12/12/2021") + card("Blu Ivo", "11/12/2021"));
        QLabel* line = editor.label("lblCliente");
        const std::pair<int, const char*> shown[] = {
            {4, "Cliente abituale: 3 prenotazioni, la prossima il 20/12/2021"},
            {3, "Cliente abituale: 3 prenotazioni, la prossima il 05/01/2022"},
            {1, "Cliente abituale: 3 prenotazioni, la prossima il 20/12/2021"},
            {10, "Cliente abituale: 2 prenotazioni, l'ultima il 12/12/2021"},
            {7, "Cliente già noto: 1 prenotazione, il 01/12/2021"},
            {9, "Cliente già noto: 1 prenotazione, la prossima il 15/12/2021"}, // today is still to come
            {8, "Cliente già noto: 1 prenotazione, la prossima il 16/12/2021"},
            {5, ""}, // the customer's only card
        };
        for (const auto& [position, text] : shown) {
            editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), position), position);
            QTRY_COMPARE(line->text(), QString::fromUtf8(text));
            QCOMPARE(line->isVisible(), *text != 0);
            QFont italic = line->font(); // the line is set in italics
            italic.setItalic(true);
            QVERIFY2(QFontMetrics(italic).horizontalAdvance(line->text()) <= line->contentsRect().width(), text);
        }
        // Verdi's card renamed on screen: every card of the name is another booking.
        editor.setText("txtContatto", QStringLiteral("Rossi Mario"));
        QCOMPARE(line->text(), QStringLiteral("Cliente abituale: 4 prenotazioni, la prossima il 20/12/2021"));
        Dialogs::queueAnswer(Dialogs::No); // the renaming is not kept
        editor.click("cmdNuovo");
        QCOMPARE(Editor::boxes().size(), 1);
        editor.setText("txtContatto", QStringLiteral("ROSSI MARIO"));
        QCOMPARE(line->text(), QStringLiteral("Cliente abituale: 4 prenotazioni, la prossima il 20/12/2021"));
    }

    // Walk-ins who gave no name are no customer: two of them marked as not come and a profile left
    // under their text from before give them no line, no warning on saving and no profile to open.
    void walkInsWithoutANameAreNoCustomer() {
        Editor editor; // today 15/12/2021
        QVERIFY(editor.sandbox.writeArchive(booking("Senza prenotazione", "10/12/2021", "", "") +
                                            booking("Senza prenotazione", "11/12/2021", "", "") +
                                            booking("Senza prenotazione", "12/12/2021", "", "")));
        {
            Store store(editor.sandbox.folder(), Store::Need::Write);
            for (int p = 1; p <= 2; ++p)
                Outcomes::set(store.db(), p, Archivio::readAt(editor.sandbox.folder(), p), Outcome::NonPresentata,
                              QString(), QDateTime(QDate(2021, 12, 13), QTime(12, 0)));
            Profiles::set(
                store.db(), CustomerKey::ofName(QStringLiteral("Senza prenotazione")),
                CustomerProfile{QStringLiteral("Arachidi"), true, true, QStringLiteral("Non paga"), QString()});
        }
        editor.window()->hide();
        editor.open();
        editor.fillRequired();
        editor.setText("txtData", QStringLiteral("20/12/2021"));
        editor.setText("txtContatto", QStringLiteral("Senza prenotazione"));
        QTest::qWait(50);
        QVERIFY(!editor.label("lblCliente")->isVisible());
        QVERIFY(!editor.label("lblAllergie")->isVisible());
        editor.click("cmdProfilo");
        QCOMPARE(Editor::boxes(), QStringList{QString::fromUtf8(
                                      "warning|Attenzione: per il profilo del cliente è necessario indicare il nome "
                                      "del cliente.")});
        editor.click("cmdSalva");
        const QStringList asked = Editor::boxes();
        QCOMPARE(asked.size(), 1); // the save's own report, no question about the customer
        QVERIFY2(!asked[0].startsWith(QStringLiteral("confirmation")), qPrintable(asked[0]));
        QCOMPARE(editor.position(), QStringLiteral("4"));
        QVERIFY(!editor.label("lblCliente")->isVisible());
    }

    // A customer erased in "Dati personali" is gone from the editor at once, also while the editor's
    // own index is being built again: not offered, no line, nothing filled in.
    void erasedInPersonalData() {
        Editor editor;
        openOn(editor, kArchive);
        QLineEdit* name = editor.edit("txtContatto");
        editor.focus("txtContatto");
        QTest::keyClicks(name, QStringLiteral("ros"));
        QTRY_COMPARE(shownNames(list(editor)), (QStringList{"De Rossi Anna", "ROSSI MARIO"}));
        name->clear();
        auto* book = editor.window()->findChild<CustomerBook*>();
        QVERIFY(book);
        book->rebuild(editor.sandbox.folder()); // a scan that began before the erase

        TfrmDati dati(editor.window());
        Modal::onNext([&](QDialog*) {
            QTRY_VERIFY(!dati.customers()->building());
            dati.findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Rossi Mario"));
            QTest::mouseClick(dati.findChild<ClickablePicture*>(QStringLiteral("cmdCerca")), Qt::LeftButton);
            Dialogs::queueAnswer(Dialogs::Yes);
            QTest::mouseClick(dati.findChild<ClickablePicture*>(QStringLiteral("cmdCancella")), Qt::LeftButton);
            dati.close();
        });
        Modal::exec(&dati);
        const QStringList boxes = Editor::boxes();
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[1].startsWith(QStringLiteral("information|Dati personali cancellati da 2 schede.")),
                 qPrintable(boxes.join('\n')));

        QApplication::setActiveWindow(editor.window());
        editor.click("cmdNuovo");
        editor.focus("txtContatto");
        QTest::keyClicks(name, QStringLiteral("ros"));
        QTRY_COMPARE(shownNames(list(editor)), QStringList{"De Rossi Anna"});
        QTRY_VERIFY(!book->building());
        name->clear();
        QTest::keyClicks(name, QStringLiteral("ros"));
        QTRY_COMPARE(shownNames(list(editor)), QStringList{"De Rossi Anna"});
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Rossi Mario"));
        QVERIFY(!list(editor)->isVisible());
        QVERIFY(!editor.label("lblCliente")->isVisible());
        QCOMPARE(editor.text("txtTel"), QString());
        QCOMPARE(editor.text("txtEmail"), QString());
    }

    // The WhatsApp command hands the opener one address; the message decodes to the e-mail's body.
    void whatsApp() {
        Editor editor;
        editor.setText("txtTel", QStringLiteral("+39 333-1234567"));
        editor.setText("txtContatto", QStringLiteral(" Rossi Mario "));
        editor.setText("txtData", QStringLiteral("12/06/2025"));
        editor.setText("txtCel", QStringLiteral("4"));
        editor.combo("txtOreApp")->setCurrentIndex(20);
        editor.combo("txtMinutiApp")->setCurrentIndex(30);
        editor.click("btnWhatsApp");
        QVERIFY(Editor::boxes().isEmpty());
        QCOMPARE(m_opened.size(), 1);
        const QUrl url(m_opened.first(), QUrl::StrictMode);
        QCOMPARE(url.scheme() + QStringLiteral("://") + url.host() + url.path(),
                 QStringLiteral("https://wa.me/393331234567"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QString::fromUtf8("Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro "
                                   "locale a nome di Rossi Mario per n. 4 persone è stata registrata correttamente. Le "
                                   "confermiamo la data del 12/06/2025 alle ore 20:30. Ringraziandola per la "
                                   "preferenza accordataci, le porgiamo cordiali saluti."));
        QVERIFY(!QFile::exists(editor.sandbox.archivePath()));

        // Without a usable number: the warning, the focus into Telefono, nothing opened.
        editor.setText("txtTel", QStringLiteral("12"));
        editor.focus("txtNote");
        editor.click("btnWhatsApp");
        QCOMPARE(Editor::boxes(), QStringList{"warning|Attenzione: inserire un numero di telefono valido."});
        QCOMPARE(editor.focused(), QStringLiteral("txtTel"));
        // With a number but no persons: the e-mail's warning for them.
        editor.setText("txtTel", QStringLiteral("333 1234567"));
        editor.setText("txtCel", QString());
        editor.click("btnWhatsApp");
        QCOMPARE(Editor::boxes(), QStringList{QString::fromUtf8(
                                      "warning|Attenzione: per inviare la conferma di prenotazione al cliente è "
                                      "necessario indicare il numero totale delle persone per cui si è prenotato.")});
        QCOMPARE(m_opened.size(), 1);
    }
};

QTEST_MAIN(Customers)
#include "Customers.moc"
