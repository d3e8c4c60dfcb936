// The guest's language: guessed from a number's country code or a request's words, and every message
// in every language filled in, with nothing left unfilled, and carried whole in the addresses that
// open the mail program and WhatsApp. A customer without a language gets the confirmation as ever.
#include "messages/Languages.h"
#include "messages/Mailto.h"
#include "messages/MessageTexts.h"
#include "messages/WhatsApp.h"
#include "service/Settings.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using Languages::Language;
using Messages::Kind;
// Lets an optional language be the type of a data table's column. It has to stand outside any
// namespace and before the tests that name the type in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<Language>)

namespace {
// Gives "no language" the column's own type. A bare std::nullopt has a type of its own, which
// would not match the column when streamed into a row, nor the other side of a QCOMPARE.
constexpr std::optional<Language> kNone = std::nullopt;

// The "&" in the name is deliberate ballast for the addresses: left bare, it would end the
// parameter that carries the message.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Da Gino & Figli");
    all.restaurant.telephone = QStringLiteral("0541 123456");
    return all;
}

// Every placeholder with a value that the encodings must carry: "&", "#", "%", "+", accents.
Reminder::Values values() {
    // By position: name, date, time, persons, restaurant, telephone. The last two repeat what
    // restaurant() saves, so the checks hold whether a text takes them from the settings or from
    // here.
    return {QString::fromUtf8("Niccolò D'Amico #1 & 100%+"),
            QStringLiteral("14/02/2027"),
            QStringLiteral("20:30"),
            QStringLiteral("4"),
            QStringLiteral("Da Gino & Figli"),
            QStringLiteral("0541 123456")};
}
} // namespace

// Each test builds its own settings and values, so none depends on what another changed. The tests
// with a _data partner run once for each row of its table.
class LanguagesTest : public QObject {
    Q_OBJECT
private slots:
    void fromTelephone_data() {
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<std::optional<Language>>("language");
        // A number without an international prefix, mobile or landline, counts as Italian.
        QTest::newRow("Italian mobile") << "333 1234567" << std::optional(Language::Italian);
        QTest::newRow("Italian landline") << "0541 123456" << std::optional(Language::Italian);
        QTest::newRow("+39") << "+39 333 1234567" << std::optional(Language::Italian);
        QTest::newRow("San Marino") << "+378 0549 123456" << std::optional(Language::Italian);
        QTest::newRow("+44") << "+44 20 7946 0958" << std::optional(Language::English);
        // "00" must be read as "+" is: this row and the one before are the same number and give
        // the same language.
        QTest::newRow("0044") << "0044 20 7946 0958" << std::optional(Language::English);
        QTest::newRow("Ireland") << "+353 1 234 5678" << std::optional(Language::English);
        QTest::newRow("United States") << "+1 (212) 555-0100" << std::optional(Language::English);
        QTest::newRow("+49") << "+49 30 1234567" << std::optional(Language::German);
        QTest::newRow("Austria") << "0043 1 234567" << std::optional(Language::German);
        // A country with several languages still gets a single answer: German for Switzerland,
        // French for Belgium.
        QTest::newRow("Switzerland") << "+41 44 123 45 67" << std::optional(Language::German);
        QTest::newRow("+33") << "+33 1 23 45 67 89" << std::optional(Language::French);
        QTest::newRow("Belgium") << "+32 2 123 45 67" << std::optional(Language::French);
        QTest::newRow("+34") << "+34 912 345 678" << std::optional(Language::Spanish);
        QTest::newRow("Argentina") << "+54 11 1234 5678" << std::optional(Language::Spanish);
        // A country code that belongs to none of the five languages falls to English, not to "no
        // language", which is kept for text without a number.
        QTest::newRow("elsewhere: English") << "+31 20 123 4567" << std::optional(Language::English);
        // The prefix need not open the string: the words before the number and the note after it
        // are passed over.
        QTest::newRow("words around it") << "Tel. +49 170 1234567 (cell.)" << std::optional(Language::German);
        QTest::newRow("no number") << "chiedere in sala" << kNone;
        QTest::newRow("empty") << "" << kNone;
    }
    void fromTelephone() {
        QFETCH(QString, telephone);
        QFETCH(std::optional<Language>, language);
        QCOMPARE(Languages::fromTelephone(telephone), language);
    }

    void fromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Language>>("language");
        QTest::newRow("Italian") << "Buonasera, vorrei prenotare un tavolo per 4 persone domani sera alle 20"
                                 << std::optional(Language::Italian);
        QTest::newRow("English") << "Hi, we would like to book a table for 4 people tomorrow at 8pm, thanks!"
                                 << std::optional(Language::English);
        QTest::newRow("German") << QString::fromUtf8("Guten Tag, wir möchten einen Tisch für 4 Personen am Samstag "
                                                     "um 20 Uhr reservieren. Vielen Dank")
                                << std::optional(Language::German);
        QTest::newRow("French") << QString::fromUtf8("Bonjour, nous voudrions réserver une table pour 4 personnes "
                                                     "demain soir. Merci")
                                << std::optional(Language::French);
        QTest::newRow("Spanish") << QString::fromUtf8("Hola, quisiera reservar una mesa para 4 personas mañana por "
                                                      "la noche. Gracias")
                                 << std::optional(Language::Spanish);
        // Capitals and punctuation stuck to the words must not hide them from the guess.
        QTest::newRow("capitals and punctuation")
            << "HELLO!!! TABLE FOR TWO, PLEASE. THANK YOU." << std::optional(Language::English);
        // From here on the guess must decline: nothing telling in the text, a single known word,
        // or one English word against one French. No language is better than a wrong one, since it
        // leaves the customer with the usual Italian text.
        QTest::newRow("too short") << "4 pax 20:30" << kNone;
        QTest::newRow("one word") << "Grazie" << kNone;
        QTest::newRow("a tie") << "thanks merci" << kNone;
        QTest::newRow("empty") << "" << kNone;
    }
    void fromText() {
        QFETCH(QString, text);
        QFETCH(std::optional<Language>, language);
        QCOMPARE(Languages::fromText(text), language);
    }

    void codes() {
        // Goes through the list itself, so a language added to all() is checked for a code that
        // leads back to it.
        for (Language l : Languages::all())
            QCOMPARE(Languages::fromCode(Languages::code(l)), std::optional(l));
        // An unknown code gives no language instead of some default.
        QCOMPARE(Languages::fromCode(u"xx"), kNone);
        QCOMPARE(Languages::nativeName(Language::French), QString::fromUtf8("Français"));
    }

    // Every message in every language: each placeholder its text holds filled in, no brace or bracket
    // left, and the texts carried whole by the mailto: and wa.me addresses.
    void everyMessage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("language");
        // One row for each pair of kind and language, named after both, so a failure tells which
        // text is at fault. A new kind or language is covered as soon as its list holds it.
        for (Kind k : Messages::kinds())
            for (Language l : Languages::all())
                QTest::addRow("%s %s", qPrintable(Messages::kindKey(k)), qPrintable(Languages::code(l)))
                    << int(k) << int(l);
    }
    void everyMessage() {
        QFETCH(int, kind);
        QFETCH(int, language);
        const Kind k = Kind(kind);
        const Language l = Language(language);
        const Settings::All all = restaurant();
        const Reminder::Values v = values();
        // The text still with its placeholders, kept beside the finished message: the checks below
        // use it to know what the message ought to contain.
        const QString text = Messages::textOf(all, k, l);
        const QString message = Messages::compose(all, k, l, v);
        for (const char* mark : {"{", "}", "[", "]"})
            QVERIFY2(!message.contains(QLatin1String(mark)), qPrintable(message));
        // The booking's four in every text, the restaurant's name and telephone where it has them.
        for (const auto& [placeholder, value] :
             {std::pair{"{nome}", v.name}, {"{data}", v.date}, {"{ora}", v.time}, {"{persone}", v.persons}}) {
            // The value is looked for as well as the placeholder, since a message with its
            // placeholder merely removed would pass the check for braces.
            QVERIFY2(text.contains(QLatin1String(placeholder)), placeholder);
            QVERIFY2(message.contains(value), qPrintable(message));
        }
        // These two are optional in a text, so the check works both ways: the value must appear
        // when the placeholder is there and must not when it is missing.
        for (const auto& [placeholder, value] : {std::pair{"{ristorante}", v.restaurant}, {"{telefono}", v.telephone}})
            QCOMPARE(message.contains(value), text.contains(QLatin1String(placeholder)));
        // A language that falls back to Italian would pass all the checks above; this one shows
        // that it has words of its own.
        if (l != Language::Italian)
            QVERIFY(message != Messages::compose(all, k, Language::Italian, v));

        // Encoded as the messages are today: each address gives back the text exactly.
        const QUrl chat(WhatsAppAddress(QStringLiteral("393331234567"), message), QUrl::StrictMode);
        // Strict mode refuses a malformed address instead of mending it. The name's "100%+" puts
        // this to the test: a bare "%" not followed by two hex digits is not valid.
        QVERIFY(chat.isValid());
        QCOMPARE(QUrlQuery(chat).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
        const QString subject = Messages::subject(k, l);
        // The WhatsApp confirmation is the one kind without a subject, in every language; an empty
        // subject on another kind fails here too.
        QCOMPARE(subject.isEmpty(), k == Kind::ConfirmationWhatsApp);
        const QString mail = MailtoAddress(u"ospite@example.org", subject, message);
        // Printable ASCII without the blank: above 32 leaves out blanks and line breaks, below 127
        // leaves out accents and "€", all of which must have been percent-encoded.
        for (QChar c : mail)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        // Two parts, subject and body, also when the subject is empty. A third would mean that an
        // "&" of the message, such as the one in the restaurant's name, went out bare.
        const QStringList parts = mail.mid(mail.indexOf(QLatin1Char('?')) + 1).split(QLatin1Char('&'));
        QCOMPARE(parts.size(), 2);
        // 8 is the length of "subject=" and 5, in the next line, that of "body=", so the order of
        // the two parameters matters as well as their names.
        QCOMPARE(QUrl::fromPercentEncoding(parts[0].mid(8).toLatin1()), subject);
        QCOMPARE(QUrl::fromPercentEncoding(parts[1].mid(5).toLatin1()), message);

        // Without the restaurant's name and telephone saved, their words go with them.
        Reminder::Values bare = v;
        bare.restaurant.clear();
        bare.telephone.clear();
        // The plain defaults are used instead of restaurant(), so the name and telephone are
        // missing from the settings too and cannot come back from there.
        const QString without = Messages::compose(Settings::defaults(), k, l, bare);
        // Besides the braces, this looks for the traces of words taken out badly: two blanks in a
        // row, or a blank left before a full stop or a comma.
        for (const char* mark : {"{", "}", "[", "]", "  ", " .", " ,"})
            QVERIFY2(!without.contains(QLatin1String(mark)), qPrintable(without));
        // Where the dropped words closed the text, the blank or line break that led to them must
        // go as well.
        QVERIFY2(!without.endsWith(QLatin1Char(' ')) && !without.endsWith(QLatin1Char('\n')), qPrintable(without));
        QVERIFY(!without.contains(QStringLiteral("Da Gino")));
    }

    // A customer without a language: the confirmation exactly as it has always been, whatever the
    // restaurant set; with one, the text of their language if it is offered, Italian otherwise.
    void confirmation() {
        const QString asEver = QString::fromUtf8(
            "Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro locale a nome di Rossi & "
            "Figli #1 100% Niccolò per n. 4 persone è stata registrata correttamente. Le confermiamo la data del "
            "12/06/2025 alle ore 20:30. Ringraziandola per la preferenza accordataci, le porgiamo cordiali saluti.");
        Settings::All all = restaurant();
        // Holds the settings by reference, so the calls after the changes further down see the new
        // wording. The default name has a blank at each end, which the expected texts do not: a
        // name is trimmed before it is put in.
        const auto confirm = [&](std::optional<Language> language,
                                 QStringView name = u" Rossi & Figli #1 100% Niccolò ") {
            return Messages::confirmation(all, Kind::ConfirmationEmail, language, name, u"4", u"12/06/2025", u"20",
                                          u"30");
        };
        QCOMPARE(confirm(kNone), asEver);
        QCOMPARE(confirm(Language::Italian), asEver);
        // The hour and the minutes are handed over apart and joined as "20:30" in the message.
        QCOMPARE(
            confirm(Language::English),
            QString::fromUtf8("Dear Guest, we are pleased to confirm that your booking at our restaurant under the "
                              "name Rossi & Figli #1 100% Niccolò for 4 people has been recorded. We look forward "
                              "to seeing you on 12/06/2025 at 20:30. Thank you for choosing us, and kind "
                              "regards."));
        // Blank name: as ever, byte for byte (two blanks where the name would be).
        QCOMPARE(
            confirm(kNone, u""),
            QString::fromUtf8("Gentile Cliente, le comunichiamo che la prenotazione effettuata presso il nostro "
                              "locale a nome di  per n. 4 persone è stata registrata correttamente. Le confermiamo "
                              "la data del 12/06/2025 alle ore 20:30. Ringraziandola per la preferenza "
                              "accordataci, le porgiamo cordiali saluti."));
        // With Italian alone on offer and reworded, the cases part: no language still gives the
        // old text, while English falls back to Italian and so reads the restaurant's own "Ciao".
        all.messages.offered = {Language::Italian};
        all.messages.own[{Kind::ConfirmationEmail, Language::Italian}] = QStringLiteral("Ciao {nome}!");
        QCOMPARE(confirm(kNone), asEver);
        QCOMPARE(confirm(Language::English), QString::fromUtf8("Ciao Rossi & Figli #1 100% Niccolò!"));
        // Subjects do not take the settings, so the restaurant's rewording leaves them as they
        // were.
        QCOMPARE(Messages::subject(Kind::ConfirmationEmail, Language::Italian),
                 QStringLiteral("Conferma prenotazione tavoli"));
        QCOMPARE(Messages::subject(Kind::Reminder, Language::Italian), QStringLiteral("Promemoria prenotazione"));
    }

    // The Italian reminder is the restaurant's own; the words "domani {data}" change for another day in
    // Italian only, another language saying its date.
    void reminder() {
        Settings::All all = restaurant();
        // Unlike the confirmation, a reminder for a customer without a language does use what the
        // restaurant wrote.
        all.restaurant.reminder = QStringLiteral("Ci vediamo domani {data} alle {ora}, {nome}.");
        Reminder::Values v = values();
        v.name = QStringLiteral("Anna");
        // The day is made to differ from the date, 14/02/2027, so the result shows which one was
        // used: "domani {data}" becomes "sabato 13/02" in Italian, while German keeps "am
        // 14/02/2027".
        v.day = QStringLiteral("sabato 13/02");
        QCOMPARE(Messages::compose(all, Kind::Reminder, kNone, v),
                 QStringLiteral("Ci vediamo sabato 13/02 alle 20:30, Anna."));
        QCOMPARE(Messages::compose(all, Kind::Reminder, Language::German, v),
                 QString::fromUtf8("Guten Tag Anna, wir erinnern Sie an Ihre Reservierung bei Da Gino & Figli für 4 "
                                   "Personen am 14/02/2027 um 20:30 Uhr. Zum Absagen antworten Sie bitte auf diese "
                                   "Nachricht oder rufen Sie uns unter 0541 123456 an."));
    }
};

// Runs with a core application and no GUI one, so the tests need no display.
QTEST_GUILESS_MAIN(LanguagesTest)
#include "Languages.moc"
