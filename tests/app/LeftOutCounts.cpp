// Cancelled and no-show bookings count nowhere that covers, tables or reminders count: the save's
// question, the reminders on the startup screen, the calendar's figures and the day sheet (which lists
// them apart, struck through). The cards here keep their box unticked, so that only their outcome can
// leave them out.
#include "app/Avvio.h"
#include "app/BusyCalendar.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "export/DaySheet.h"
#include "platform/SummaryList.h"
#include "platform/report/Template.h"
#include "service/Conflicts.h"
#include "store/Outcomes.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// The same day as the Data text in booking(). The calendar and the day sheet are asked for this
// date, so the two must change together.
const QDate kDay(2021, 12, 17); // two days after the sandbox's today, within every card's notice

// Only the name and the covers (Cel) vary. Day, hour and table are the same on each card, so a
// difference in what is counted can come only from the outcome set later.
QByteArray booking(const QByteArray& name, const QByteArray& persons) {
    return Raw::record({{"Data", "17/12/2021"},
                        {"OreApp", "20"},
                        {"MinutiApp", "30"},
                        {"Ora", "20:30"},
                        {"Avviso", "3"},
                        {"Tipologia", "Cena"},
                        {"Causale", "Tavolo 5"},
                        {"Contatto", name},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", Raw::No}});
}

// Four bookings of the same evening and table: 4 and 3 covers count, the cancelled 2 and the
// no-show 6 do not.
void writeEvening(const ProgramSandbox& sandbox) {
    // The order written here gives the positions 1 to 4 that the outcomes below and the expected
    // values of both tests rely on.
    QVERIFY(sandbox.writeArchive(booking("Verdi Anna", "4") + booking("Neri Luca", "2") + booking("Bianchi Ugo", "6") +
                                 booking("Gialli Eva", "3")));
    Store store(sandbox.folder(), Store::Need::Write);
    // Entry p - 1 belongs to the card at position p. None and Confermata both leave a card
    // counted, hence 4 + 3 = 7 covers from cards 1 and 4.
    const Outcome outcomes[] = {Outcome::None, Outcome::Annullata, Outcome::NonPresentata, Outcome::Confermata};
    // Positions start at 1. The card is read back and handed over with its position, because an
    // outcome holds for that card and not for whatever is later written in its place.
    for (int p = 1; p <= 4; ++p)
        Outcomes::set(store.db(), p, Archivio::readAt(sandbox.folder(), p), outcomes[p - 1], QString(),
                      QDateTime(QDate(2021, 12, 14), QTime(10, 0)));
}

// Gives one entry per prepared item of that name, in page and then item order. An item of several
// lines becomes one text joined by spaces.
QStringList texts(const Report::Template& report, const QString& name) {
    QStringList out;
    for (const Report::PreparedPage& page : report.prepared().pages)
        for (const Report::PreparedItem& item : page.items)
            if (item.name == name)
                out << item.lines.join(QLatin1Char(' '));
    return out;
}
} // namespace

class LeftOutCountsTest : public QObject {
    Q_OBJECT
private slots:
    // The place picks the branch in the test below; the expected value is the text that branch
    // builds.
    void leftOutEverywhere_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("expected");
        QTest::newRow("save's question: covers") << "question covers"
                                                 << "7";
        // Positions in the archive, not covers: cards 1 and 4 are the ones still holding the
        // table.
        QTest::newRow("save's question: same table") << "question tables"
                                                     << "1 4";
        QTest::newRow("reminders") << "reminders"
                                   << "2";
        // Bookings first, then covers.
        QTest::newRow("calendar") << "calendar"
                                  << "2 7";
        QTest::newRow("day sheet: bookings") << "sheet bookings"
                                             << "Verdi Anna Gialli Eva";
        QTest::newRow("day sheet: totals") << "sheet totals"
                                           << "Coperti del giorno: 7";
        QTest::newRow("day sheet: apart, struck through")
            << "sheet apart"
            << "Neri Luca:Annullata:struck Bianchi Ugo:Non presentata:struck";
    }
    // Each branch boils its place down to one string, so a single comparison at the end serves all
    // the rows. Each row starts from a fresh sandbox.
    void leftOutEverywhere() {
        QFETCH(QString, place);
        QFETCH(QString, expected);
        ProgramSandbox sandbox;
        writeEvening(sandbox);
        WindowSetGuard windows;
        frmAvvio->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));

        QString found;
        if (place.startsWith(QLatin1String("question"))) {
            // The booking being saved is not in the archive, and 0 is no card's position. Its own
            // 2 covers stay out of the figure: 7 is expected, not 9.
            const TScheda mine = TScheda::fromBytes(booking("Rossi Mario", "2").constData());
            const ConflictReport report = FindConflicts(sandbox.folder(), mine, 0);
            if (place == QLatin1String("question covers")) {
                found = QString::number(report.coversBooked);
            } else {
                QStringList positions;
                for (const BookingConflict& c : report.conflicts)
                    positions << QString::number(c.position);
                found = positions.join(QLatin1Char(' '));
            }
        } else if (place == QLatin1String("reminders")) {
            found = QString::number(frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"))->count());
        } else if (place == QLatin1String("calendar")) {
            const auto* day = frmAvvio->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti"))->figures().at(kDay);
            // A day without figures gives an empty text, which fails the comparison instead of
            // reading through a null.
            found = day ? QStringLiteral("%1 %2").arg(day->bookings).arg(day->covers) : QString();
        } else {
            const QList<TScheda> cards = DaySheet::cardsOf(kDay);
            const DaySheet::Extras extras = DaySheet::extrasOf(kDay);
            const auto report = DaySheet::make(kDay, cards, extras);
            if (place == QLatin1String("sheet bookings")) {
                // The struck-through cards use the same item name, so only the first two entries
                // are taken. This also holds the sheet to printing the counted bookings first.
                found = texts(*report, QStringLiteral("txtCliente")).mid(0, 2).join(QLatin1Char(' '));
                // The left-out cards must not be in this list at all.
                QCOMPARE(cards.size(), 2);
            } else if (place == QLatin1String("sheet totals")) {
                found = texts(*report, QStringLiteral("txtCoperti")).join(QLatin1Char(' '));
            } else {
                QStringList apart;
                // Names and outcomes are paired by order: i moves on only at a struck-through
                // name, so Neri Luca takes entry 0 and Bianchi Ugo entry 1. Past the end, value()
                // gives an empty text and the comparison fails.
                const QStringList outcomes = texts(*report, QStringLiteral("txtEsito"));
                int i = 0;
                for (const Report::PreparedPage& page : report->prepared().pages)
                    for (const Report::PreparedItem& item : page.items)
                        if (item.name == QLatin1String("txtCliente") && item.style.strikeOut)
                            apart << item.lines.join(QString()) + QLatin1Char(':') + outcomes.value(i++) +
                                         QStringLiteral(":struck");
                found = apart.join(QLatin1Char(' '));
            }
        }
        QCOMPARE(found, expected);
    }

    // The startup screen keeps what it read of the store between showings: each showing must still
    // see the outcomes as they are now, and check every card against them.
    void startupScreenFollowsOutcomes() {
        ProgramSandbox sandbox;
        writeEvening(sandbox);
        WindowSetGuard windows;
        // Hiding first makes the show() a new showing. The figures are read right after it, with
        // no wait, so they must be up to date by the time show() returns.
        const auto shown = [] {
            frmAvvio->hide();
            frmAvvio->show();
            const auto* day = frmAvvio->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti"))->figures().at(kDay);
            return QStringLiteral("%1 lines, %2 %3")
                .arg(frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"))->count())
                .arg(day ? day->bookings : 0)
                .arg(day ? day->covers : 0);
        };
        // Also the first showing, which lets the screen read the store before anything changes.
        QCOMPARE(shown(), QStringLiteral("2 lines, 2 7"));
        // The store is opened and closed within each call, so the change is complete before the
        // next showing.
        const auto setOutcome = [&](int position, Outcome outcome) {
            Store store(sandbox.folder(), Store::Need::Write);
            Outcomes::set(store.db(), position, Archivio::readAt(sandbox.folder(), position), outcome, QString(),
                          QDateTime(QDate(2021, 12, 15), QTime(10, 0)));
        };
        // Two changes in a row, at once: each is seen at the next showing.
        setOutcome(4, Outcome::Annullata);
        // Only card 1 is left, with its 4 covers.
        QCOMPARE(shown(), QStringLiteral("1 lines, 1 4"));
        setOutcome(1, Outcome::NonPresentata);
        QCOMPARE(shown(), QStringLiteral("0 lines, 0 0"));
        setOutcome(4, Outcome::None);
        // Taking the outcome back makes card 4 count again, with 3 covers, while card 1 stays out.
        QCOMPARE(shown(), QStringLiteral("1 lines, 1 3"));
        // Another booking written where the cancelled one was, the store untouched: it counts.
        QCOMPARE(Archivio::rewriteAt(sandbox.folder(), 2, TScheda::fromBytes(booking("Rosa Pia", "5").constData())), 2);
        // The 3 covers of card 4 plus the new 5. The outcome set for the former card at position 2
        // must not carry over to this one.
        QCOMPARE(shown(), QStringLiteral("2 lines, 2 8"));
    }
};

QTEST_MAIN(LeftOutCountsTest)
#include "LeftOutCounts.moc"
