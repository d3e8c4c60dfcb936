// The reminder's text: each placeholder filled in, missing details left out with the words that lead
// to them, unknown placeholders refused in the settings and never sent, and the texts carried intact
// through both addresses.
#include "messages/Reminder.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"

#include <QTest>

using Reminder::Values;

namespace {
// The base booking for the table rows. Restaurant and telephone are parameters because those are
// the two details the rows leave missing. The day as read is not set here, so fill() keeps "domani
// 18/12/2026" exactly as the text words it.
Values booking(const QString& restaurant = QStringLiteral("Da Gino"),
               const QString& telephone = QStringLiteral("051 123456")) {
    // Filled by position: name, date, time, party, restaurant, telephone. All are strings, so two
    // swapped entries would still compile and only show up as wrong text in the rows.
    return {QStringLiteral("Rossi Mario"),
            QStringLiteral("18/12/2026"),
            QStringLiteral("20:30"),
            QStringLiteral("4"),
            restaurant,
            telephone};
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it builds the rows that the slot of the same name then runs through, one at a time.
class ReminderTest : public QObject {
    Q_OBJECT
private slots:
    void defaultText() {
        QCOMPARE(
            Reminder::defaultText(),
            QString::fromUtf8("Gentile {nome}, le ricordiamo la prenotazione da {ristorante} per {persone} persone "
                              "domani {data} alle {ora}. Per disdire risponda a questo messaggio o chiami il "
                              "{telefono}."));
        // An empty string from problem() means the text is accepted. The default has to pass even
        // with no restaurant name and no telephone, since its other placeholders still leave
        // something to send.
        QCOMPARE(Reminder::problem(Reminder::defaultText(), QString(), QString()), QString());
    }

    // The column names must match the QFETCH names in fill(), and each row streams its values in
    // the order the columns are added.
    void fill_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("restaurant");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("expected");
        const QString def = Reminder::defaultText();
        QTest::newRow("every detail") << def << "Da Gino"
                                      << "051 123456"
                                      << "Gentile Rossi Mario, le ricordiamo la prenotazione da Da Gino per 4 persone "
                                         "domani 18/12/2026 alle 20:30. Per disdire risponda a questo messaggio o "
                                         "chiami il 051 123456.";
        // The "da" leading to {ristorante} goes with it, so "prenotazione da {ristorante} per"
        // becomes "prenotazione per" with a single space.
        QTest::newRow("no restaurant name") << def << ""
                                            << "051 123456"
                                            << "Gentile Rossi Mario, le ricordiamo la prenotazione per 4 persone "
                                               "domani 18/12/2026 alle 20:30. Per disdire risponda a questo messaggio "
                                               "o chiami il 051 123456.";
        // A telephone of two spaces counts as missing, just like an empty one. "o chiami il" goes
        // too, while the closing full stop moves up against "messaggio".
        QTest::newRow("no telephone") << def << "Da Gino"
                                      << "  "
                                      << "Gentile Rossi Mario, le ricordiamo la prenotazione da Da Gino per 4 persone "
                                         "domani 18/12/2026 alle 20:30. Per disdire risponda a questo messaggio.";
        QTest::newRow("neither") << def << ""
                                 << ""
                                 << "Gentile Rossi Mario, le ricordiamo la prenotazione per 4 persone domani "
                                    "18/12/2026 alle 20:30. Per disdire risponda a questo messaggio.";
        QTest::newRow("each placeholder, any case") << "{NOME}|{Data}|{ora}|{persone}|{ristorante}|{telefono}"
                                                    << "Gino"
                                                    << "051"
                                                    << "Rossi Mario|18/12/2026|20:30|4|Gino|051";
        // With the telephone present the square brackets vanish and their content stays.
        // "domani{nome}" has no space before the brace and none is added, hence "domaniRossi".
        QTest::newRow("bracketed part kept") << "A domani{nome}[, tel. {telefono}]!"
                                             << ""
                                             << "051 1"
                                             << "A domaniRossi Mario, tel. 051 1!";
        // With the telephone missing, everything between the brackets goes, comma included, and
        // the "!" outside them closes up to the name.
        QTest::newRow("bracketed part left out") << "A domani {nome}[, tel. {telefono}]!"
                                                 << ""
                                                 << ""
                                                 << "A domani Rossi Mario!";
        // The cut stops at the sentence before: the dot of "Tel." goes with the number, the one
        // after "aspettiamo" stays.
        QTest::newRow("short form before it") << "Vi aspettiamo. Tel. {telefono}"
                                              << ""
                                              << ""
                                              << "Vi aspettiamo.";
        // {cognome} goes together with the space before it, so the comma follows "Mario" directly.
        // The unclosed "{x" loses its brace but keeps the "x".
        QTest::newRow("unknown placeholder never sent") << "Ciao {nome} {cognome}, a presto {x"
                                                        << ""
                                                        << ""
                                                        << "Ciao Rossi Mario, a presto x";
        // The first line holds nothing but the missing restaurant, so its line break goes as well
        // and the message does not open with an empty line. The other break stays.
        QTest::newRow("lines kept") << "{ristorante}\nA domani {nome}\nTel. {telefono}"
                                    << ""
                                    << "051"
                                    << "A domani Rossi Mario\nTel. 051";
        // Braces in every odd place: a "{" opened again before its "}" and a lone "}" are dropped,
        // what lies between them is kept as words, and the placeholder after them still fills in.
        QTest::newRow("brace opened twice") << "{{nome} e {{{telefono}"
                                            << ""
                                            << "051"
                                            << "Rossi Mario e 051";
        // "{nome" is cut short by the next "{", so "nome" is plain text; {ora} gives 20:30 and the
        // last "}" is dropped.
        QTest::newRow("words inside a brace opened again") << "Ciao {nome{ora}}!"
                                                           << ""
                                                           << ""
                                                           << "Ciao nome20:30!";
        QTest::newRow("only braces") << "{{{}}}{"
                                     << ""
                                     << ""
                                     << "";
        // The lone "}" and the unknown {b} both go, and a single space is left between "Ciao" and
        // the name.
        QTest::newRow("braces reversed") << "Ciao }{b} {nome}{"
                                         << ""
                                         << ""
                                         << "Ciao Rossi Mario";
        QTest::newRow("brace open at the end") << "A presto {nome} {"
                                               << ""
                                               << ""
                                               << "A presto Rossi Mario";
        // Thousands of braces and of missing details in one text, as a damaged import may bring.
        QTest::newRow("many braces before a placeholder") << QString(50000, QLatin1Char('{')) + "{nome}"
                                                          << ""
                                                          << ""
                                                          << "Rossi Mario";
        QTest::newRow("many missing details") << "Per disdire chiami" + QString(" o {telefono}").repeated(5000) + "."
                                              << ""
                                              << ""
                                              << "Per disdire chiami.";
        // Looking back over the long word for each missing detail would mean 5000 times 10000, or
        // 50 million, characters read. The result is compared as text only, so such a slowdown
        // would show in the running time and not as a failure.
        QTest::newRow("a long word, then missing details")
            << QString(10000, QLatin1Char('x')) + QString(" {telefono}").repeated(5000) + " al {ristorante}"
            << ""
            << ""
            << QString(10000, QLatin1Char('x'));
    }
    void fill() {
        QFETCH(QString, text);
        QFETCH(QString, restaurant);
        QFETCH(QString, telephone);
        QFETCH(QString, expected);
        const QString message = Reminder::fill(text, booking(restaurant, telephone));
        QCOMPARE(message, expected);
        // Checked apart from the expected text, so a new row whose expected text itself holds a
        // brace by mistake still fails.
        QVERIFY(!message.contains(QLatin1Char('{')) && !message.contains(QLatin1Char('}')));
    }

    // "domani {data}", the words of the text a restaurant starts with, tell the day as the customer
    // reads it on the day of the sending; other words, and a text without them, stay as written.
    void theDayAsRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");
        const QString def = Reminder::defaultText();
        const QString tail = " alle 20:30. Per disdire risponda a questo messaggio o chiami il 051 123456.";
        // head and tail are the parts of the default message that stay the same; each row puts
        // between them what "domani {data}" turns into.
        const QString head = "Gentile Rossi Mario, le ricordiamo la prenotazione da Da Gino per 4 persone ";
        QTest::newRow("tomorrow") << def << QDate(2026, 12, 18) << head + "domani 18/12/2026" + tail;
        // The sending day is fixed at 17/12/2026 in theDayAsRead(), so this is the same day:
        // "oggi" replaces both the word and the date.
        QTest::newRow("today") << def << QDate(2026, 12, 17) << head + "oggi" + tail;
        QTest::newRow("the day after tomorrow") << def << QDate(2026, 12, 19) << head + "sabato 19/12" + tail;
        // 28 days after the sending: the year changes, yet it is left out because the date is
        // still near.
        QTest::newRow("next year, within weeks") << def << QDate(2027, 1, 14) << head + QString::fromUtf8("giovedì 14/01") + tail;
        // 196 days after the sending, the weekday and day alone could mislead, so the year is
        // written. The rows do not fix where between 28 and 196 days the change comes.
        QTest::newRow("half a year away") << def << QDate(2027, 7, 1) << head + QString::fromUtf8("giovedì 01/07/2027") + tail;
        QTest::newRow("a past day") << def << QDate(2026, 12, 14) << head + QString::fromUtf8("lunedì 14/12") + tail;
        // The replacement takes the capital of the word it replaces: "Domani" gives "Sabato",
        // where the default text gives "sabato".
        QTest::newRow("at the start, any case") << "Domani {Data}: {nome}" << QDate(2026, 12, 19)
                                                << "Sabato 19/12: Rossi Mario";
        // Here "domani" is not directly followed by {data}, so both are handled as usual: the word
        // stays and {data} gives the booking's own 18/12/2026, not the row's day.
        QTest::newRow("not before the date") << "A domani, {nome}! Il {data}" << QDate(2026, 12, 19)
                                             << "A domani, Rossi Mario! Il 18/12/2026";
        QTest::newRow("part of another word") << "Stamattina/domani {data}" << QDate(2026, 12, 19)
                                              << "Stamattina/domani 18/12/2026";
    }
    void theDayAsRead() {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        Values values = booking();
        // The day of sending is passed in, not read from the clock, so the expected words hold
        // whenever the test runs.
        values.day = Reminder::dayAsRead(day, QDate(2026, 12, 17));
        QCOMPARE(Reminder::fill(text, values), expected);
    }

    // "says" is a fragment the message must contain, so the rest of its wording may change freely.
    // An empty one means the text must be accepted.
    void problems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("restaurant");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown") << "Gentile {cognome}"
                                 << "Gino"
                                 << "Il segnaposto {cognome}";
        QTest::newRow("misspelt") << "Gentile {nomee}"
                                  << "Gino"
                                  << "si possono usare {nome}, {data}";
        QTest::newRow("brace open") << "Gentile {nome"
                                    << "Gino"
                                    << "è aperta e non chiusa";
        QTest::newRow("brace stray") << "Gentile nome}"
                                     << "Gino"
                                     << "senza la sua {";
        QTest::newRow("bracket open") << "Gentile [{nome}"
                                      << "Gino"
                                      << "quadra [ è aperta";
        QTest::newRow("bracket stray") << "Gentile {nome}]"
                                       << "Gino"
                                       << "quadra ] senza";
        QTest::newRow("nested") << "[a [b] c]"
                                << "Gino"
                                << "annidare";
        // fill() copes with a doubled brace and still sends the name, but the settings refuse it:
        // problem() is the stricter of the two.
        QTest::newRow("brace opened twice") << "Gentile {{nome}"
                                            << "Gino"
                                            << "è aperta e non chiusa";
        QTest::newRow("braces reversed") << "Gentile }{nome}"
                                         << "Gino"
                                         << "senza la sua {";
        QTest::newRow("many braces") << QString(50000, QLatin1Char('{')) + "{nome}"
                                     << "Gino"
                                     << "è aperta e non chiusa";
        QTest::newRow("blank") << "   "
                               << "Gino"
                               << "resterebbe vuoto";
        // The placeholder is known and well formed; the refusal comes from what is left once the
        // missing name is taken out. The same text passes below, where the restaurant is "Gino".
        QTest::newRow("only a missing detail") << "{ristorante}"
                                               << ""
                                               << "resterebbe vuoto";
        QTest::newRow("only a bracketed detail") << "[Tel. {telefono}]"
                                                 << "Gino"
                                                 << "resterebbe vuoto";
        QTest::newRow("fine once named") << "{ristorante}"
                                         << "Gino"
                                         << "";
        QTest::newRow("fine, any case") << "{Nome} {ORA}"
                                        << ""
                                        << "";
    }
    void problems() {
        QFETCH(QString, text);
        QFETCH(QString, restaurant);
        QFETCH(QString, says);
        // The telephone is empty in every row, which is what leaves "[Tel. {telefono}]" with
        // nothing to send.
        const QString problem = Reminder::problem(text, restaurant, QString());
        // Every string contains the empty string, so without this branch a text refused by mistake
        // would pass the rows that expect no problem.
        if (says.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.contains(says), qPrintable(problem));
    }

    // A restaurant whose name and telephone hold characters that addresses reserve: the customer
    // receives exactly the text, in the chat and in the mail.
    void bothAddressesCarryTheText() {
        // The date and the party are left empty because this text does not use them.
        const QString message = Reminder::fill(QStringLiteral("{ristorante}: {nome}, alle {ora}?\nTel. {telefono}"),
                                               {QStringLiteral("Bianchi & figli"), QString(), QStringLiteral("20:30"),
                                                QString(), QString::fromUtf8("Caffè #1"), QStringLiteral("+39 051")});
        // The text is checked before the addresses, so a failure further down points at the
        // encoding and not at fill().
        QCOMPARE(message, QString::fromUtf8("Caffè #1: Bianchi & figli, alle 20:30?\nTel. +39 051"));
        // Left bare, "&" would start a new parameter, "#" would end the query and "+" could be
        // read as a space. They become %26, %23 and %2B, the line break %0A, and "è" its two UTF-8
        // bytes, %C3%A8.
        QCOMPARE(WhatsAppAddress(QStringLiteral("39333"), message),
                 QStringLiteral("https://wa.me/39333?text=Caff%C3%A8%20%231%3A%20Bianchi%20%26%20figli%2C%20alle%2020%"
                                "3A30%3F%0ATel.%20%2B39%20051"));
        // The "&" between subject and body stays bare as the separator, while the one inside the
        // text is %26; mixing them up would cut the mail short after "Bianchi".
        QCOMPARE(MailtoAddress(QStringLiteral("b@x.it"), QStringLiteral("Promemoria"), message),
                 QStringLiteral("mailto:b@x.it?subject=Promemoria&body=Caff%C3%A8%20%231%3A%20Bianchi%20%26%20figli%"
                                "2C%20alle%2020%3A30%3F%0ATel.%20%2B39%20051"));
    }
};

// No application object is created, so what these tests call must work without one.
QTEST_APPLESS_MAIN(ReminderTest)
#include "Reminder.moc"
