// The replies to a booking request: the free times offered on refusal (one before and one after the
// time asked when there are both, else the nearest on the side there is; none without tables or a
// limit to tell by), and the refusal's words.
#include "messages/RequestReply.h"

#include "support/RawRecord.h"

#include <QTest>

namespace {
const QDate kSaturday(2026, 12, 19);

// Dinner 18:00–23:00, one table for two.
Settings::All restaurant() {
    Settings::All s = Settings::defaults();
    Settings::Meal dinner;
    dinner.name = QStringLiteral("Cena");
    dinner.starts = 18 * 60;
    dinner.ends = 23 * 60;
    s.meals = {dinner};
    s.tables.tables = {{QStringLiteral("1"), QString(), 1, 2, {}, true}};
    return s;
}

TScheda at(const char* hour, const char* minutes) {
    TScheda card;
    card.set(Campo::Data, QStringLiteral("19/12/2026"));
    card.set(Campo::OreApp, QString::fromLatin1(hour));
    card.set(Campo::MinutiApp, QString::fromLatin1(minutes));
    card.set(Campo::Tipologia, QStringLiteral("Cena"));
    card.set(Campo::Causale, QStringLiteral("1"));
    card.set(Campo::Cel, QStringLiteral("2"));
    return card;
}
} // namespace

class RequestReplyTest : public QObject {
    Q_OBJECT
private slots:
    void nearestFree_data() {
        QTest::addColumn<std::vector<TScheda>>("cards");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QString>("times");
        // Table 1 held 20:00–21:30 (90 minutes for two): free up to 18:30 and from 21:30.
        QTest::newRow("before and after")
            << std::vector<TScheda>{at("20", "00")} << 20 * 60 + 30 << QStringLiteral("alle 18:30 o alle 21:30");
        // Held 18:00–19:30 as well: nothing before 20:00 is free for the whole stay.
        QTest::newRow("only later") << std::vector<TScheda>{at("18", "00"), at("19", "30")} << 19 * 60
                                    << QStringLiteral("alle 21:00 o alle 21:15");
        QTest::newRow("none asked: the earliest")
            << std::vector<TScheda>{} << -1 << QStringLiteral("alle 18:00 o alle 18:15");
        QTest::newRow("held all evening")
            << std::vector<TScheda>{at("18", "00"), at("19", "30"), at("21", "00"), at("22", "30")} << 20 * 60
            << QString();
    }
    void nearestFree() {
        QFETCH(std::vector<TScheda>, cards);
        QFETCH(int, wanted);
        QFETCH(QString, times);
        QCOMPARE(RequestReply::timesText(RequestReply::nearestFree(restaurant(), cards, kSaturday, 2, wanted)), times);
    }

    // Without tables or a covers limit nothing tells what is free: no times, rather than a guess.
    void nothingToTellBy() {
        Settings::All s = restaurant();
        s.tables.tables.clear();
        QVERIFY(RequestReply::nearestFree(s, {}, kSaturday, 2, 20 * 60).empty());
    }

    void refusalWords() {
        QCOMPARE(RequestReply::refusalText(QStringLiteral("Verdi Anna"), kSaturday, 20 * 60 + 30, 2, {18 * 60 + 30}),
                 QString::fromUtf8("Gentile Verdi Anna, grazie della richiesta. Purtroppo sabato 19/12/2026 alle "
                                   "20:30 non abbiamo un tavolo libero per 2 persone; possiamo offrirvi un tavolo "
                                   "alle 18:30. Rispondete a questo messaggio per confermare."));
        QCOMPARE(RequestReply::refusalText(QString(), kSaturday, -1, 1, {}),
                 QString::fromUtf8("Gentile cliente, grazie della richiesta. Purtroppo sabato 19/12/2026 siamo al "
                                   "completo."));
        // A day or a party the reading did not find: nothing claimed about the day.
        QCOMPARE(RequestReply::refusalText(QStringLiteral("Neri Lia"), QDate(), -1, 4, {}),
                 QString::fromUtf8("Gentile Neri Lia, grazie della richiesta. Purtroppo non possiamo accogliere la "
                                   "vostra richiesta."));
        QCOMPARE(RequestReply::refusalText(QStringLiteral("Neri Lia"), kSaturday, 20 * 60, 0, {}),
                 QString::fromUtf8("Gentile Neri Lia, grazie della richiesta. Purtroppo non possiamo accogliere la "
                                   "vostra richiesta."));
        QCOMPARE(RequestReply::timesText({19 * 60 + 30, 21 * 60 + 45, 22 * 60}),
                 QStringLiteral("alle 19:30, alle 21:45 o alle 22:00"));
    }
};

QTEST_MAIN(RequestReplyTest)
#include "RequestReply.moc"
