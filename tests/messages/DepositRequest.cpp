// The message that asks for a deposit: its words for each way of paying, the payment address with the
// sum in it, and the whole carried intact in the WhatsApp and e-mail addresses (percent-encoded).
#include "messages/DepositRequest.h"
#include "messages/Mailto.h"
#include "messages/WhatsApp.h"

#include "archive/TScheda.h"
#include "support/RawRecord.h"

#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Writes the booking as named raw fields and reads it back through TScheda::fromBytes, so the
// tests use a card that has gone through its own decoding. Cel holds the number of persons: "8"
// comes out as "per 8 persone", "1" as "per 1 persona". The record is a temporary that dies when
// the return expression ends, so the card must not keep the pointer it is given.
TScheda card(const QByteArray& persons = "8") {
    return TScheda::fromBytes(Raw::record({{"Data", "19/12/2026"},
                                           {"OreApp", "20"},
                                           {"MinutiApp", "30"},
                                           {"Contatto", "Rossi Mario"},
                                           {"Cel", persons}})
                                  .constData());
}

// Leaves the way of counting at its default, which the first test shows as a sum per person;
// withTheBank sets it to the whole booking instead. Returned by value, so a test may change its
// copy.
Deposits::Rules rules() {
    Deposits::Rules r;
    r.amount = Amount::ofCents(2000);
    // {importo} takes the total with a dot and two decimals, whatever the words show: 16000 cents
    // give 160.00 here but "160 €" in the text, 5050 give 50.50 and "50,50 €".
    r.paymentLink = QStringLiteral("https://pay.example.it/gino?amount={importo}&note=caparra");
    return r;
}

// A fixed moment, two days before the booking at the same hour, so the expected text does not
// depend on the day the test runs.
const QDateTime kDeadline(QDate(2026, 12, 17), QTime(20, 30));
} // namespace

class DepositRequestTest : public QObject {
    Q_OBJECT
private slots:
    void withTheLink() {
        // The total is handed in already worked out: 8 persons at 2000 cents each are 16000.
        const auto v = DepositRequest::valuesOf(card(), rules(), QStringLiteral("Da Gino"),
                                                QStringLiteral("06 1234567"), Amount::ofCents(16000), kDeadline);
        QCOMPARE(DepositRequest::text(v),
                 QStringLiteral("Gentile Rossi Mario, per confermare la prenotazione da Da Gino per 8 persone il "
                                "19/12/2026 alle 20:30 le chiediamo una caparra di 160 € (20 € a persona) entro il "
                                "17/12/2026 alle 20:30.\n"
                                "Può pagarla a questo indirizzo:\n"
                                "https://pay.example.it/gino?amount=160.00&note=caparra\n"
                                "Per informazioni risponda a questo messaggio o chiami il 06 1234567."));
        QCOMPARE(DepositRequest::subject(v), QStringLiteral("Caparra per la prenotazione del 19/12/2026"));
    }

    // Bank details alone, or beside the link; no restaurant name, telephone or deadline known: the
    // words that would lead to them go.
    void withTheBank() {
        Deposits::Rules r = rules();
        r.per = Deposits::Per::Booking;
        r.paymentLink.clear();
        // The IBAN goes in lower case and unbroken, and is expected in capitals and groups of
        // four, its 27 characters leaving a last group of three. The empty fourth field is the
        // reference, so one is built from the customer's name and the date.
        r.bank = {QStringLiteral("Trattoria da Gino S.r.l."),
                  QStringLiteral("it60x0542811101000000123456"),
                  QStringLiteral("Banca Esempio"),
                  {}};
        const auto v = DepositRequest::valuesOf(card("1"), r, {}, {}, Amount::ofCents(5050), {});
        QCOMPARE(DepositRequest::text(v),
                 QStringLiteral("Gentile Rossi Mario, per confermare la prenotazione per 1 persona il 19/12/2026 alle "
                                "20:30 le chiediamo una caparra di 50,50 €.\n"
                                "Può pagarla con un bonifico a Trattoria da Gino S.r.l., IBAN IT60 X054 2811 1010 0000 "
                                "0123 456 (Banca Esempio), causale «Caparra Rossi Mario 19/12/2026».\n"
                                "Per informazioni risponda a questo messaggio."));
        r.paymentLink = rules().paymentLink;
        r.bank.reference = QStringLiteral("Caparra cena");
        const QString both =
            DepositRequest::text(DepositRequest::valuesOf(card("1"), r, {}, {}, Amount::ofCents(5050), {}));
        // With both ways to pay the link comes first and the bank sentence opens with "Oppure"
        // instead of "Può pagarla".
        QVERIFY(both.contains(QStringLiteral("amount=50.50&note=caparra\nOppure con un bonifico a Trattoria")));
        QVERIFY(both.contains(QStringLiteral("causale «Caparra cena».")));
    }

    // Sent as the confirmation is: the whole text percent-encoded in the address, so the link inside
    // arrives with its "?", "&" and "=" as they were, and nothing of it is read as the address's own.
    void sentEncoded() {
        const QString message = DepositRequest::text(
            DepositRequest::valuesOf(card(), rules(), QStringLiteral("Da Gino"), QStringLiteral("06 1234567"),
                                     Amount::ofCents(16000), kDeadline));
        const QString wa = WhatsAppAddress(QStringLiteral("393331234567"), message);
        QVERIFY(wa.startsWith(QStringLiteral("https://wa.me/393331234567?text=Gentile%20Rossi%20Mario%2C")));
        QVERIFY(wa.contains(QStringLiteral("160%20%E2%82%AC")));
        QVERIFY(wa.contains(
            QStringLiteral("%0Ahttps%3A%2F%2Fpay.example.it%2Fgino%3Famount%3D160.00%26note%3Dcaparra%0A")));
        // The address has a single parameter, so one bare "&" would cut the message short at that
        // point.
        QCOMPARE(wa.count(QLatin1Char('&')), 0);
        QCOMPARE(QUrlQuery(QUrl(wa)).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);

        const QString mail = MailtoAddress(u"mario@example.it", DepositRequest::subject({}), message);
        const QUrlQuery query(QUrl(mail).query());
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), message);
        // "note" belongs to the payment link; finding it here would mean the link's "&" had split
        // the body.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("note")), QStringList());
    }
};

QTEST_APPLESS_MAIN(DepositRequestTest)
#include "DepositRequest.moc"
