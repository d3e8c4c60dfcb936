// The day's round of reminders: which bookings are listed (not fulfilled, cancelled, arrived or
// no-show; of that day only), in what order, how each can be reached, where its reminder stands,
// and which were booked too late for a reminder to matter.
#include "service/ReminderDay.h"
#include "support/RawRecord.h"

#include <QTest>

using ReminderDay::State;

namespace {
// The default date of make() below is this same day as the archive writes it. Change one without
// the other and rows() would filter out nearly every card of the test.
const QDate kDay(2026, 12, 19);

DayCard make(int position, const QByteArray& name, const QByteArray& hour, const QByteArray& minutes,
             const QByteArray& tel, const QByteArray& email = {}, const QByteArray& date = "19/12/2026",
             const QByteArray& flag = Raw::No) {
    // The position is not part of the record: it travels beside the card in DayCard. The persons
    // are not set here either, so the 4 checked below comes from Raw::card.
    QByteArray r = Raw::card(date, "1", flag, name, hour, minutes);
    Raw::put(r, "Tel", tel);
    Raw::put(r, "Email", email);
    Raw::put(r, "Causale", "5, 6");
    return {position, TScheda::fromBytes(r.constData())};
}
} // namespace

class ReminderDayTest : public QObject {
    Q_OBJECT
private slots:
    void theDaysRows() {
        const std::vector<DayCard> cards = {
            make(1, "Zeta Ugo", "21", "00", "333 1234567"),
            make(2, "Servito Gia", "20", "00", "333 1234567", {}, "19/12/2026", Raw::Si),
            make(3, "Annullato Tizio", "20", "00", "333 1234567"),
            make(4, "Assente Caio", "20", "00", "333 1234567"),
            make(5, "Arrivato Sempronio", "20", "00", "333 1234567"),
            make(6, "Bianchi Anna", "19", "30", "", "anna@example.it"),
            make(7, "Altro Giorno", "19", "30", "333 1234567", {}, "20/12/2026"),
            make(8, "Senza Recapito", "12", "30", "casa", "anna(at)example"),
            make(9, "Conti Rita", "21", "00", "+39 347 000 1111"),
            make(10, "Abate Nino", "21", "00", "051 222333"),
            make(11, "Muti Ada", "20", "15", "333 7654321"),
            make(12, "Nessuno Nulla", "13", "00", ""),
        };
        // All three maps are keyed by card position, so the numbers here must follow the make()
        // calls above. Card 9 has both an outcome and a sent reminder, to show which of the two
        // the state text prefers.
        ReminderDay::Known known;
        known.outcomes = {{3, {Outcome::Annullata, {}, {}}},
                          {4, {Outcome::NonPresentata, {}, {}}},
                          {5, {Outcome::Arrivata, {}, {}}},
                          {9, {Outcome::Confermata, {}, {}}}};
        known.reminders = {{11, {QDateTime(QDate(2026, 12, 18), QTime(12, 5)), ReminderChannel::WhatsApp}},
                           {9, {QDateTime(QDate(2026, 12, 18), QTime(12, 7)), ReminderChannel::WhatsApp}}};
        // The 24 hours run back from the start of the booked day, not from the arrival. Card 1,
        // made on 17/12 at 23:59, is 24 h 1 min before 19/12 00:00 and in time; card 10, made at
        // 00:01 on 18/12, is 23 h 59 min before and late, though its table is for 21:00.
        known.created = {{1, QDateTime(QDate(2026, 12, 17), QTime(23, 59))}, // 24 h and a minute before
                         {10, QDateTime(QDate(2026, 12, 18), QTime(0, 1))},  // under 24 h
                         {11, QDateTime(QDate(2026, 12, 19), QTime(11, 0))}};
        const std::vector<ReminderDay::Row> rows = ReminderDay::rows(kDay, cards, known);

        QStringList names, states;
        QList<bool> late;
        for (const auto& r : rows) {
            names << r.name;
            states << ReminderDay::stateText(r);
            late << r.late;
        }
        // Reachable bookings come first, by time and then by name: three share 21:00 and stand as
        // Abate, Conti, Zeta. The two without a usable contact close the list although they arrive
        // at 12:30 and 13:00.
        QCOMPARE(names, (QStringList{"Bianchi Anna", "Muti Ada", "Abate Nino", "Conti Rita", "Zeta Ugo",
                                     "Senza Recapito", "Nessuno Nulla"}));
        QCOMPARE(states, (QStringList{"Da inviare", "Inviato il 18/12 alle 12:05", "Da inviare", "Confermata",
                                      "Da inviare", "Da inviare", "Da inviare"}));
        // A booking with no known creation time, such as Bianchi Anna's, is not late.
        QCOMPARE(late, (QList<bool>{false, true, true, false, false, false, false}));
        QCOMPARE(rows[0].whatsApp, std::nullopt);
        QVERIFY(rows[0].emailUsable);
        // A number without a country code gets 39 in front and keeps its leading zero; one written
        // with +39 only loses the plus and the blanks.
        QCOMPARE(rows[2].whatsApp, QStringLiteral("39051222333"));
        QCOMPARE(rows[3].whatsApp, QStringLiteral("393470001111"));
        QCOMPARE(rows[4].tables, QStringLiteral("5, 6"));
        QCOMPARE(rows[4].persons, QStringLiteral("4"));
        QCOMPARE(rows[4].time, QStringLiteral("21:00"));
        // Five rows read "Da inviare", but two of them cannot be reached, which leaves 3. Being
        // late does not take Abate Nino out of the count.
        QCOMPARE(ReminderDay::toSend(rows), 3);
        QCOMPARE(ReminderDay::unreachable(rows), 2);
    }

    void usableEmail_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "anna@example.it" << true;
        QTest::newRow("blanks around") << "  anna@example.it " << true;
        QTest::newRow("no at") << "anna.example.it" << false;
        QTest::newRow("two at") << "anna@x@example.it" << false;
        QTest::newRow("nothing before") << "@example.it" << false;
        QTest::newRow("no dot after") << "anna@example" << false;
        QTest::newRow("blank inside") << "anna bianchi@example.it" << false;
        QTest::newRow("ends with dot") << "anna@example." << false;
    }
    void usableEmail() {
        QFETCH(QString, address);
        QFETCH(bool, usable);
        QCOMPARE(ReminderDay::usableEmail(address), usable);
    }
};

QTEST_GUILESS_MAIN(ReminderDayTest)
#include "ReminderDay.moc"
