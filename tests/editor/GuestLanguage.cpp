// The guest's language on the real windows: the confirmation e-mail and WhatsApp text through the
// editor's own commands, decoded as the mail program and WhatsApp decode them, in each language with
// every placeholder filled; a language the restaurant does not offer, the restaurant's own wording; the
// profile proposing the language of a foreign number and keeping it; the reminder of the Promemoria
// window in the customer's language.
#include "EditorHarness.h"

#include "app/Avvio.h"
#include "customers/CustomerKey.h"
#include "help/OpenURL.h"
#include "reminders/Promemoria.h"
#include "store/GuestFacts.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

using Languages::Language;

namespace {
// A decoded mail: both parts are plain text again, so a test can compare them with the wording as
// a guest reads it.
struct Sent {
    QString subject, body;
};

// Undoes the mail address in the order it was built: the outer quotes come off, the query is
// split, and each part is percent-decoded last. Decoding before the split would let an encoded &
// in the text cut the body short. Errors end the program with qFatal, since QVERIFY returns no
// value and cannot be used in a function that has one to return.
Sent decodeMail(QString handed) {
    if (!handed.startsWith(QLatin1Char('"')) || !handed.endsWith(QLatin1Char('"')))
        qFatal("the address is not enclosed in double quotes");
    handed = handed.mid(1, handed.size() - 2);
    // Only codes 33 to 126 may pass, so an accented letter has to arrive encoded: ä as %C3%A4, a
    // blank as %20.
    for (QChar c : handed)
        if (c.unicode() <= 32 || c.unicode() >= 127)
            qFatal("the address carries a blank or a character outside ASCII");
    const QStringList fields = handed.mid(handed.indexOf(QLatin1Char('?')) + 1).split(QLatin1Char('&'));
    // fromPercentEncoding reads the bytes as UTF-8 and leaves a + alone, so a blank sent as +
    // would stay a + and fail the comparison.
    auto dec = [](const QString& s) { return QUrl::fromPercentEncoding(s.toLatin1()); };
    // The fields are taken by position, subject first and body second: mid(8) drops "subject=" and
    // mid(5) drops "body=". value() gives an empty string when a field is absent, which then fails
    // in the caller's comparison.
    return {dec(fields.value(0).mid(8)), dec(fields.value(1).mid(5))};
}

// QUrlQuery finds the item by its name, so its position in the address does not matter; without a
// text item the result is empty.
QString decodeWhatsApp(const QString& handed) {
    const QUrl url(handed);
    return QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
}

// Writes the language straight into the store, under the key made from the name. The name must
// therefore be the one the booking carries, or the message will not find it. The store is opened
// for this call alone and closed on return, before the test goes on to the windows.
void setLanguage(const ProgramSandbox& sandbox, const QString& customer, std::optional<Language> language) {
    Store store(sandbox.folder(), Store::Need::Write);
    CustomerLanguage::set(store.db(), CustomerKey::ofCustomer(QStringView(customer)), language);
}

// The defaults plus the two values that the tests expect to see inside a message: the name for
// {ristorante} and the telephone number in the reminder.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Da Gino");
    all.restaurant.telephone = QStringLiteral("051 123456");
    return all;
}

// Whatever the language, a filled message has no placeholder or optional part's bracket left.
void checkFilled(const QString& text) {
    // Failing here leaves only this helper: the test is marked failed, but its caller carries on.
    for (const char* mark : {"{", "}", "[", "]"})
        QVERIFY2(!text.contains(QLatin1String(mark)), qPrintable(text));
}
} // namespace

// Each target the program wants to open lands in m_opened, in the order of the clicks, instead of
// reaching a mail program or a browser. The tests read the messages from there.
class GuestLanguageTest : public QObject {
    Q_OBJECT
    QStringList m_opened;
private slots:
    // Qt Test runs this before each test function and again before each data row, all on the same
    // object, so the list must be emptied or a row would find the previous row's messages.
    void init() {
        m_opened.clear();
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
    }
    // Runs after a failed test too, so neither the opener, which holds this object, nor the time
    // set by the reminder test is carried into the next one.
    void cleanup() {
        TMisc::setOpener({});
        TfrmPromemoria::setNow({});
    }

    // The name, the 4 people, the day and the hour in these texts are those that fillRequired()
    // puts on the card. The date keeps its day/month/year form in all four languages.
    void confirmationInTheGuestsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("English") << int(Language::English) << "Booking confirmation"
                                 << "Dear Guest, we are pleased to confirm that your booking at our restaurant under "
                                    "the name Bianchi Luca for 4 people has been recorded. We look forward to seeing "
                                    "you on 12/06/2025 at 20:30. Thank you for choosing us, and kind regards.";
        QTest::newRow("Deutsch") << int(Language::German) << QString::fromUtf8("Bestätigung Ihrer Reservierung")
                                 << QString::fromUtf8("Sehr geehrter Gast, gerne bestätigen wir Ihnen Ihre "
                                                      "Reservierung in unserem Restaurant auf den Namen Bianchi Luca "
                                                      "für 4 Personen am 12/06/2025 um 20:30 Uhr. Vielen Dank für "
                                                      "Ihr Vertrauen, mit freundlichen Grüßen.");
        QTest::newRow("Français") << int(Language::French) << QString::fromUtf8("Confirmation de réservation")
                                  << QString::fromUtf8("Cher client, nous avons le plaisir de vous confirmer que "
                                                       "votre réservation dans notre restaurant au nom de Bianchi "
                                                       "Luca pour 4 personnes a bien été enregistrée, le 12/06/2025 "
                                                       "à 20:30. Nous vous remercions de votre confiance et vous "
                                                       "prions d'agréer nos salutations distinguées.");
        QTest::newRow("Español") << int(Language::Spanish) << QString::fromUtf8("Confirmación de reserva")
                                 << QString::fromUtf8("Estimado cliente, le comunicamos que su reserva en nuestro "
                                                      "restaurante a nombre de Bianchi Luca para 4 personas ha "
                                                      "quedado registrada correctamente. Le confirmamos la fecha del "
                                                      "12/06/2025 a las 20:30. Agradeciéndole su preferencia, le "
                                                      "enviamos un cordial saludo.");
    }
    // One booking goes out by both commands, and the same expected body must come back from each,
    // whole and not just in part.
    void confirmationInTheGuestsLanguage() {
        QFETCH(int, language);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        Editor editor;
        // The number set below is British in all the rows, so the German, French and Spanish ones
        // also show that a language stored for the customer wins over the one the number suggests.
        setLanguage(editor.sandbox, QStringLiteral("Bianchi Luca"), Language(language));
        editor.fillRequired();
        editor.setText("txtEmail", QStringLiteral("luca@example.com"));
        editor.setText("txtTel", QStringLiteral("+44 20 7946 0958"));
        editor.click("btnEmail");
        editor.click("btnWhatsApp");
        QCOMPARE(Editor::boxes(), QStringList{});
        // Checked before the indexing: QCOMPARE leaves the test on a failure, so m_opened[1] is
        // not reached with a shorter list.
        QCOMPARE(m_opened.size(), 2);
        const Sent mail = decodeMail(m_opened[0]);
        QCOMPARE(mail.subject, subject);
        QCOMPARE(mail.body, body);
        // The address takes the digits alone: "+44 20 7946 0958" loses its plus and its blanks and
        // becomes 442079460958.
        QVERIFY(m_opened[1].startsWith(QStringLiteral("https://wa.me/442079460958?text=")));
        QCOMPARE(decodeWhatsApp(m_opened[1]), body);
        checkFilled(body);
    }

    // Not offered by the restaurant: in Italian, the words of today; the restaurant's own English
    // wording, with the restaurant's name, where it changed ours.
    void notOfferedAndOwnWording() {
        Editor editor;
        Settings::All all = restaurant();
        // Spanish is left out on purpose: it is the language stored for the customer in the first
        // half.
        all.messages.offered = {Language::Italian, Language::English};
        // An own wording is filed under the pair of message kind and language, so this one
        // replaces the English confirmation and leaves the Italian one as it is.
        all.messages.own[{Messages::Kind::ConfirmationEmail, Language::English}] =
            QStringLiteral("Hi {nome}, {persone} at {ora} on {data}[, {ristorante}].");
        // saveAllTo() returns the error text, empty on success. The editor is already open here,
        // so the messages below must follow settings saved after its start.
        QCOMPARE(SettingsStore::saveAllTo(editor.sandbox.folder(), all), QString());
        setLanguage(editor.sandbox, QStringLiteral("Bianchi Luca"), Language::Spanish);
        editor.fillRequired();
        editor.setText("txtEmail", QStringLiteral("luca@example.com"));
        editor.click("btnEmail");
        // takeFirst() also empties the list, so the second mail is again the first entry further
        // down.
        const Sent italian = decodeMail(m_opened.takeFirst());
        QCOMPARE(italian.subject, QStringLiteral("Conferma prenotazione tavoli"));
        QVERIFY2(italian.body.startsWith(QString::fromUtf8(
                     "Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro locale a nome "
                     "di Bianchi Luca per n. 4 persone")),
                 qPrintable(italian.body));
        // The card is not touched between the two clicks: the new language has to be read from the
        // store when the command runs.
        setLanguage(editor.sandbox, QStringLiteral("Bianchi Luca"), Language::English);
        editor.click("btnEmail");
        // The bracketed part stays because the restaurant has a name: "[, {ristorante}]" becomes
        // ", Da Gino" and loses its brackets. {persone} gives the bare number, 4.
        QCOMPARE(decodeMail(m_opened.takeFirst()).body,
                 QStringLiteral("Hi Bianchi Luca, 4 at 20:30 on 12/06/2025, Da Gino."));
    }

    // The profile proposes the language of a foreign number; saved, it is the customer's.
    void theProfileProposesAndKeepsTheLanguage() {
        Editor editor;
        editor.fillRequired();
        editor.setText("txtContatto", QStringLiteral("Smith John"));
        editor.setText("txtTel", QStringLiteral("+44 20 7946 0958"));
        bool ran = false;
        // Queued before the click, because the checks have to run while the dialog is open. The
        // ran flag proves that they did: had no dialog appeared, they would be skipped without a
        // failure.
        Modal::onNext([&](QDialog* d) {
            ran = true;
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("cboLingua"));
            QVERIFY(combo);
            // Nothing is stored for Smith John yet, so English can come only from the +44 of his
            // number.
            QCOMPARE(combo->currentText(), QStringLiteral("English"));
            QCOMPARE(combo->accessibleName(), QStringLiteral("Lingua dei messaggi:"));
            QCOMPARE(d->findChild<QLabel*>(QStringLiteral("lblLinguaProposta"))->text(),
                     QStringLiteral("Proposta dal numero +44 20 7946 0958: Salva la tiene."));
            // Saved without touching the combo, so what is kept is the proposal itself.
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSalva")), Qt::LeftButton);
        });
        editor.click("cmdProfilo");
        QVERIFY(ran);
        Store store(editor.sandbox.folder(), Store::Need::Read);
        // Compared as an optional, so a customer with no stored language fails here just as one
        // with the wrong language does.
        QCOMPARE(CustomerLanguage::get(store.db(), CustomerKey::ofCustomer(QStringView(u"Smith John"))),
                 std::optional<Language>(Language::English));
    }

    // The reminder of tomorrow in the customer's language, by WhatsApp, its placeholders filled.
    void theReminderInTheGuestsLanguage() {
        // The sandbox stands on 17 December and the card on the 18th, which makes it a booking of
        // tomorrow. The card, the settings and the language are all written before the window
        // opens.
        ProgramSandbox sandbox(QDate(2026, 12, 17));
        QByteArray card = Raw::card("18/12/2026", "1", Raw::No, "Schmidt Anna", "20", "30");
        Raw::put(card, "Tel", "+49 30 1234567");
        Raw::put(card, "Cel", "3");
        QVERIFY(sandbox.writeArchive(card));
        QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), restaurant()), QString());
        setLanguage(sandbox, QStringLiteral("Schmidt Anna"), Language::German);
        TfrmPromemoria::setNow(QDateTime(QDate(2026, 12, 17), QTime(12, 5)));
        WindowSetGuard windows;
        bool ran = false;
        Modal::onNext([&](QDialog* w) {
            ran = true;
            const QString expected = QString::fromUtf8(
                "Guten Tag Schmidt Anna, wir erinnern Sie an Ihre Reservierung bei Da Gino für 3 Personen am "
                "18/12/2026 um 20:30 Uhr. Zum Absagen antworten Sie bitte auf diese Nachricht oder rufen Sie uns "
                "unter 051 123456 an.");
            // The text shown in the window and the one handed to WhatsApp are held against the
            // same string, so the preview cannot differ from what is sent.
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblTesto"))->text(), expected);
            QTest::mouseClick(w->findChild<ClickablePicture*>(QStringLiteral("cmdWhatsApp")), Qt::LeftButton);
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(decodeWhatsApp(m_opened[0]), expected);
            w->close();
        });
        QTest::mouseClick(frmAvvio->findChild<ClickablePicture*>(QStringLiteral("imgPromemoria")), Qt::LeftButton);
        QVERIFY(ran);
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so its .moc has to be included here, after the
// class, or the program would not link.
QTEST_MAIN(GuestLanguageTest)
#include "GuestLanguage.moc"
