// The deposit request and the replies to a request in each language: every placeholder filled, the
// details (sum, deadline, how to pay, free times) in the same language; a customer without a language,
// or written to in Italian with our Italian text, reads exactly today's words.
#include "messages/GuestMessages.h"

#include "archive/TScheda.h"
#include "messages/Mailto.h"
#include "messages/RequestReply.h"
#include "service/Settings.h"

#include <QTest>

using Languages::Language;
using Messages::Kind;

namespace {
// Starts from the defaults and adds just the name and telephone, so the texts under test are the
// built-in ones until a test puts its own wording into its copy.
Settings::All restaurant() {
    Settings::All all = Settings::defaults();
    all.restaurant.name = QStringLiteral("Da Gino");
    all.restaurant.telephone = QStringLiteral("051 123456");
    return all;
}

// Filled by hand instead of from a card. The booking's strings go in by position: name, date,
// time, persons, restaurant, telephone; two of them swapped would still compile and show up only
// as wrong text. The sums must agree with the persons: 2 at 2000 cents are 4000.
DepositRequest::Values deposit() {
    DepositRequest::Values v;
    v.booking = {QStringLiteral("Rossi Mario"), QStringLiteral("19/12/2026"), QStringLiteral("20:30"),
                 QStringLiteral("2"),           QStringLiteral("Da Gino"),    QStringLiteral("051 123456")};
    v.amount = Amount::ofCents(4000);
    v.perPerson = Amount::ofCents(2000);
    v.deadline = QDateTime(QDate(2026, 12, 18), QTime(20, 30));
    // The placeholder is still in the link at this stage and is filled while the text is composed;
    // 4000 cents become 40.00.
    v.link = QStringLiteral("https://paga.example/gino?importo={importo}");
    v.bank.beneficiary = QStringLiteral("Gino Srl");
    v.bank.iban = QStringLiteral("IT60X0542811101000000123456");
    return v;
}

// A failing QVERIFY2 returns from this function alone: the failure is recorded, but the calling
// test goes on to its next checks. The whole text is printed, since the mark by itself would not
// tell which placeholder was left.
void checkFilled(const QString& text) {
    for (const char* mark : {"{", "}", "[", "]"})
        QVERIFY2(!text.contains(QLatin1String(mark)), qPrintable(text));
}
} // namespace

class GuestMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void withoutALanguageAsEver() {
        const Settings::All all = restaurant();
        const DepositRequest::Values v = deposit();
        // No language and Italian must give the same result. What is expected comes from the
        // Italian functions themselves, not from literals, so a change of wording there needs no
        // change here, while a difference between the two paths fails.
        for (const std::optional<Language> l : {std::optional<Language>(), std::optional(Language::Italian)}) {
            QCOMPARE(GuestMessages::depositText(v, all, l), DepositRequest::text(v));
            QCOMPARE(GuestMessages::depositSubject(v, all, l), DepositRequest::subject(v));
            // Times of day are minutes from midnight: 20 * 60 is the 20:00 asked for, 19 * 60 + 30
            // = 1170 the 19:30 that is free.
            QCOMPARE(
                GuestMessages::refusalText(all, l, QStringLiteral("Rossi"), QDate(2026, 12, 19), 20 * 60, 4,
                                           {19 * 60 + 30}),
                RequestReply::refusalText(QStringLiteral("Rossi"), QDate(2026, 12, 19), 20 * 60, 4, {19 * 60 + 30}));
            QCOMPARE(GuestMessages::refusalSubject(all, l), RequestReply::RefusalSubject);
        }
        QCOMPARE(GuestMessages::confirmationSubject(all, std::nullopt), QStringLiteral("Conferma prenotazione tavoli"));
    }

    // The language travels as an int and is cast back in the test. "first" is just the beginning
    // of the opening line, while "sum" and "subject" are compared whole, so in German, French and
    // Spanish the rest of the greeting is left unchecked.
    void depositInEachLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("subject");
        QTest::newRow("en") << int(Language::English)
                            << "Dear Rossi Mario, to confirm your booking at Da Gino for 2 people on 19/12/2026 at "
                               "20:30 we kindly ask for a deposit."
                            << QString::fromUtf8("Deposit: 40 € (20 € per person) by 18/12/2026 at 20:30.")
                            << "Deposit for your booking on 19/12/2026";
        QTest::newRow("de") << int(Language::German)
                            << QString::fromUtf8("Guten Tag Rossi Mario, für Ihre Reservierung bei Da Gino")
                            << QString::fromUtf8("Anzahlung: 40 € (20 € pro Person) bis 18/12/2026 um 20:30 Uhr.")
                            << QString::fromUtf8("Anzahlung für Ihre Reservierung am 19/12/2026");
        QTest::newRow("fr") << int(Language::French)
                            << QString::fromUtf8("Bonjour Rossi Mario, pour confirmer votre réservation chez Da Gino")
                            << QString::fromUtf8("Acompte : 40 € (20 € par personne) avant le 18/12/2026 à 20:30.")
                            << QString::fromUtf8("Acompte pour votre réservation du 19/12/2026");
        QTest::newRow("es") << int(Language::Spanish)
                            << QString::fromUtf8("Hola Rossi Mario, para confirmar su reserva en Da Gino")
                            << QString::fromUtf8("Depósito: 40 € (20 € por persona) antes del 18/12/2026 a las 20:30.")
                            << QString::fromUtf8("Depósito para su reserva del 19/12/2026");
    }
    void depositInEachLanguage() {
        QFETCH(int, language);
        QFETCH(QString, first);
        QFETCH(QString, sum);
        QFETCH(QString, subject);
        const QString text = GuestMessages::depositText(deposit(), restaurant(), Language(language));
        // The text is expected as five lines: greeting, sum with deadline, words leading to the
        // link, link, bank details. value() gives an empty string past the end, so a text with too
        // few lines fails a comparison instead of reading out of range.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QVERIFY2(lines.value(0).startsWith(first), qPrintable(lines.value(0)));
        QCOMPARE(lines.value(1), sum);
        QCOMPARE(lines.value(3), QStringLiteral("https://paga.example/gino?importo=40.00"));
        QVERIFY2(lines.value(4).contains(QStringLiteral("Gino Srl, IBAN IT60 X054 2811 1010 0000 0123 456")),
                 qPrintable(lines.value(4)));
        QCOMPARE(lines.size(), 5);
        checkFilled(text);
        QCOMPARE(GuestMessages::depositSubject(deposit(), restaurant(), Language(language)), subject);
        // Through the mail address as the e-mail goes out, it decodes back whole.
        const QString address = MailtoAddress(u"rossi@example.it", subject, text);
        QVERIFY(!address.contains(QLatin1Char(' ')));
        // The sum line holds the € sign, which must go out as its UTF-8 bytes, %E2%82%AC. The
        // encoded form is plain ASCII, so reading it as Latin-1 loses nothing.
        QVERIFY(address.contains(QString::fromLatin1(QUrl::toPercentEncoding(lines.value(1)))));
    }

    void repliesInEachLanguage() {
        // The hour is set both as separate hour and minutes and as one "21:00", so the card agrees
        // with itself whichever of them is read.
        TScheda card;
        card.set(Campo::Data, QStringLiteral("19/12/2026"));
        card.set(Campo::OreApp, QStringLiteral("21"));
        card.set(Campo::MinutiApp, QStringLiteral("00"));
        card.set(Campo::Ora, QStringLiteral("21:00"));
        card.set(Campo::Contatto, QStringLiteral("Smith John"));
        card.set(Campo::Cel, QStringLiteral("4"));
        const Settings::All all = restaurant();
        // Without a language the acceptance is the plain Italian confirmation, which takes the
        // hour and the minutes apart.
        QCOMPARE(GuestMessages::acceptanceText(card, all, std::nullopt),
                 ConfirmationBody(u"Smith John", u"4", u"19/12/2026", u"21", u"00"));
        QCOMPARE(GuestMessages::acceptanceText(card, all, Language::English),
                 QStringLiteral("Dear Smith John, thank you for your request: we are glad to confirm a table for 4 "
                                "people on 19/12/2026 at 21:00. We look forward to welcoming you.\nDa Gino"));
        QCOMPARE(GuestMessages::acceptanceSubject(all, Language::English), QStringLiteral("Your booking request"));
        // Two free times, 1170 and 1305 minutes, are joined as "19:30 or at 21:45". Their sentence
        // goes on a line of its own after the restaurant's name, not inside the refusal.
        QCOMPARE(GuestMessages::refusalText(all, Language::English, QStringLiteral("Smith John"), QDate(2026, 12, 19),
                                            20 * 60, 4, {19 * 60 + 30, 21 * 60 + 45}),
                 QStringLiteral("Dear Smith John, thank you for your request. We are sorry, but we have no table free "
                                "for 4 people on 19/12/2026 at 20:00. Please call us on 051 123456 to find another "
                                "time together.\nDa Gino\nWe can offer you a table at 19:30 or at 21:45."));
        // The wording of these three is not fixed here, just the facts it must carry: the name and
        // hour in the acceptance, the free time and the telephone in the refusal. Rewording a
        // translation therefore leaves the test passing as long as they stay.
        for (const Language l : {Language::German, Language::French, Language::Spanish}) {
            const QString accepted = GuestMessages::acceptanceText(card, all, l);
            const QString refused = GuestMessages::refusalText(all, l, QStringLiteral("Smith John"),
                                                               QDate(2026, 12, 19), 20 * 60, 4, {19 * 60 + 30});
            checkFilled(accepted);
            checkFilled(refused);
            QVERIFY(accepted.contains(QStringLiteral("21:00")) && accepted.contains(QStringLiteral("Smith John")));
            QVERIFY(refused.contains(QStringLiteral("19:30")) && refused.contains(QStringLiteral("051 123456")));
        }
    }

    // The restaurant reworded its Italian refusal: an Italian customer gets theirs, with the times.
    void ownItalianWording() {
        Settings::All all = restaurant();
        // Own texts are keyed by kind and language together, so this replaces the Italian refusal
        // and no other message.
        all.messages.own[{Kind::RequestDeclined, Language::Italian}] =
            QStringLiteral("Ciao {nome}, il {data} siamo pieni.");
        // The restaurant's wording has no place for the free times, yet they are still added after
        // it on a new line. Placeholders it leaves out, such as the hour and the persons, are
        // simply not said.
        QCOMPARE(GuestMessages::refusalText(all, Language::Italian, QStringLiteral("Rossi"), QDate(2026, 12, 19),
                                            20 * 60, 4, {19 * 60 + 30}),
                 QStringLiteral("Ciao Rossi, il 19/12/2026 siamo pieni.\nPossiamo offrirvi un tavolo alle 19:30."));
        // Without a language they still read today's.
        QCOMPARE(
            GuestMessages::refusalText(all, std::nullopt, QStringLiteral("Rossi"), QDate(2026, 12, 19), 20 * 60, 4, {}),
            RequestReply::refusalText(QStringLiteral("Rossi"), QDate(2026, 12, 19), 20 * 60, 4, {}));
    }
};

QTEST_MAIN(GuestMessagesTest)
#include "GuestMessages.moc"
