// The double-booking check: table numbers read from free text, which cards of a small archive
// conflict with a card being saved, and the question the save asks.
#include "service/Conflicts.h"
#include "archive/Archivio.h"
#include "service/Tables.h"
#include "support/RawRecord.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Tables = std::vector<qint64>;

// A card of the given date, meal, time, tables, customer, telephone and persons, not fulfilled.
QByteArray booking(const QByteArray& date, const QByteArray& meal, const QByteArray& time, const QByteArray& tables,
                   const QByteArray& customer, const QByteArray& tel = "", const QByteArray& persons = "4",
                   const QByteArray& flag = Raw::No) {
    // A time such as ":30" splits into an empty hour and "30", which is how the cases below make a
    // card whose time cannot be read.
    const QList<QByteArray> hm = time.split(':');
    // The number of persons goes in the Cel field and the telephone in Tel. Both are stored as the
    // text given, so "x" can stand as a number of persons.
    return Raw::record({{"Data", date},
                        {"OreApp", hm.value(0)},
                        {"MinutiApp", hm.value(1)},
                        {"Ora", time},
                        {"Avviso", "1"},
                        {"Tipologia", meal},
                        {"Causale", tables},
                        {"Contatto", customer},
                        {"Tel", tel},
                        {"Cel", persons},
                        {"Importo", "0,00"},
                        {"Ottemperata", flag}});
}

// Goes through the same record bytes as the archive, so the card saved and the cards stored are
// built alike. Only a pointer is handed over, without a length, so the bytes must hold a whole
// record.
TScheda cardOf(const QByteArray& bytes) {
    return TScheda::fromBytes(bytes.constData());
}

// The archive every conflict case is checked against: one card per line, positions 1 to 9.
const QList<QByteArray> kArchive = {
    booking("20/12/2026", "Cena", "20:30", "tavoli 4-6", "Rossi Mario", "", "4"),           // 1
    booking("20/12/2026", "Pranzo", "13:00", "5", "Verdi Anna", "", "2"),                   // 2
    booking("20/12/2026", "", "21:45", "T5", "Neri Paolo", "", "3"),                        // 3
    booking("20/12/2026", "", "18:00", "5", "Gialli Ugo", "", "2"),                         // 4: 2½ hours before 20:30
    booking("20/12/2026", "cena", "20:00", "5", "Blu Sara", "", "6", Raw::Si),              // 5: fulfilled
    booking("21/12/2026", "Cena", "20:30", "5", "Bianchi Luca", "333 1234567", "2"),        // 6: another day
    booking("20/12/2026", "Pranzo", "13:00", "terrazza", "  BIANCHI   luca ", "", "2"),     // 7
    booking("20/12/2026", "Pranzo", "12:30", "10", "Ferri Dario", "+39 333-123 4567", "5"), // 8
    booking("20/12/2026", " CENA ", "19:30", "15", "Galli Rita", "0541 999999", "x"),       // 9
};

// A folder of its own holding an archive of the given cards, the first at position 1. The folder
// is deleted with the object, so the object must outlive every check that reads from its path.
struct Sandbox {
    QTemporaryDir dir;
    explicit Sandbox(const QList<QByteArray>& cards) {
        QByteArray bytes;
        for (const QByteArray& c : cards)
            bytes += c;
        Raw::writeFile(Archivio::pathIn(dir.path()), bytes);
    }
};

// "3:t5 4:c" : card 3 shares table 5, card 4 is the same customer ("c" by name, "p" by phone only).
QString summary(const ConflictReport& report) {
    // Follows the order of the report, so a comparison also checks the order of the conflicts. No
    // conflicts give an empty string.
    QStringList out;
    for (const BookingConflict& c : report.conflicts) {
        QString s = QString::number(c.position) + QLatin1Char(':');
        for (qint64 t : c.tables)
            s += QStringLiteral("t%1").arg(t);
        // byPhoneOnly is read only for the same customer. A card that shares both a table and the
        // customer gets both marks in one entry, as in "1:t6c".
        if (c.sameCustomer)
            s += c.byPhoneOnly ? QStringLiteral("p") : QStringLiteral("c");
        out << s;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

// Each test writes its own archive, so positions found in one say nothing about another. The slots
// ending in _data supply the rows for the slots they are named after.
class ConflictsTest : public QObject {
    Q_OBJECT
private slots:
    void tableNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Tables>("tables");
        QTest::newRow("4 e 5") << "4 e 5" << Tables{4, 5};
        QTest::newRow("4, 5") << "4, 5" << Tables{4, 5};
        QTest::newRow("T4/T5") << "T4/T5" << Tables{4, 5};
        QTest::newRow("tavolo 12") << "tavolo 12" << Tables{12};
        QTest::newRow("tavoli 10 11 12") << "tavoli 10 11 12" << Tables{10, 11, 12};
        QTest::newRow("1 and 10 differ") << "1 e 10" << Tables{1, 10};
        QTest::newRow("range") << "4-6" << Tables{4, 5, 6};
        QTest::newRow("range with blanks and words") << "tavoli 4 - 6 e 9" << Tables{4, 5, 6, 9};
        // The ends may come in either order; the tables are listed upwards all the same.
        QTest::newRow("range backwards") << "6-4" << Tables{4, 5, 6};
        QTest::newRow("range with an en dash") << QString::fromUtf8("7–8") << Tables{7, 8};
        // Both ends count, so 1-50 is fifty tables and the longest range opened in full. 1-51 is
        // one too many and leaves just its two ends.
        QTest::newRow("range of exactly 50") << "1-50" << [] {
            Tables t;
            for (qint64 i = 1; i <= 50; ++i)
                t.push_back(i);
            return t;
        }();
        QTest::newRow("range longer than 50: its ends") << "1-51" << Tables{1, 51};
        // Without that bound, a slip of the keyboard like this one would fill the list with two
        // billion numbers.
        QTest::newRow("huge range: its ends") << "3-2000000000" << Tables{3, 2000000000};
        // Once 4-6 is read as a range, its end does not begin another: 8 is added by itself and 7
        // is absent.
        QTest::newRow("chained ranges") << "4-6-8" << Tables{4, 5, 6, 8};
        QTest::newRow("glued to letters") << "sala2tav7bis" << Tables{2, 7};
        // Tables are compared as numbers, so 05 is 5, and a table named several times is listed
        // once.
        QTest::newRow("repeats once") << "5, 5 e 05" << Tables{5};
        QTest::newRow("leading hyphen is no range") << "-3" << Tables{3};
        QTest::newRow("hyphen with nothing after") << "3-" << Tables{3};
        QTest::newRow("no digits") << "terrazza" << Tables{};
        QTest::newRow("sala grande") << "sala grande" << Tables{};
        QTest::newRow("empty") << "" << Tables{};
        // Twenty digits do not fit in a qint64. The result stops at fifteen nines instead of
        // overflowing.
        QTest::newRow("a number too long") << "99999999999999999999" << Tables{999999999999999};
    }
    void tableNumbers() {
        QFETCH(QString, text);
        QFETCH(Tables, tables);
        QCOMPARE(TableNumbers(text), tables);
    }

    void conflicts_data() {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<int>("own");
        // own is the position of the card's own record when it is being rewritten, or 0 for a new
        // card; expected is written in the form summary() gives.
        QTest::addColumn<QString>("expected");
        // Card 1 has the same meal, and 4-6 includes 5. Card 3 has no meal but is 75 minutes away.
        // Card 2 is another named meal, card 4 is blank but 150 minutes away, card 5 is fulfilled
        // and card 6 is on another day.
        QTest::newRow("same table and meal; other meal; blank meal within 2 hours; the fulfilled ignored")
            << booking("20/12/2026", "Cena", "20:30", "5", "Conti Elio") << 0 << "1:t5 3:t5";
        // From 16:01 to 18:00 is 119 minutes, which still counts as close; the next row makes it
        // 120, which does not. Card 2 is nearer than two hours on neither row's account, since its
        // meal is named and differs.
        QTest::newRow("blank meal 1 hour 59 minutes apart")
            << booking("20/12/2026", "Merenda", "16:01", "5", "Conti Elio") << 0 << "4:t5";
        QTest::newRow("blank meal exactly 2 hours apart")
            << booking("20/12/2026", "Merenda", "16:00", "5", "Conti Elio") << 0 << "";
        // One blank meal of the two is enough to compare by time: card 2 is named Pranzo, but it
        // is only 60 minutes from 12:00.
        QTest::newRow("blank meal on the card saved, times within 2 hours")
            << booking("20/12/2026", "", "12:00", "5", "Conti Elio") << 0 << "2:t5";
        // Without a readable time the distance is unknown, so each card on that date with table 5
        // is reported whatever its hour, except the fulfilled one.
        QTest::newRow("a time that cannot be read counts as close")
            << booking("20/12/2026", "", ":30", "5", "Conti Elio") << 0 << "1:t5 2:t5 3:t5 4:t5";
        // Position 1 holds this booking already. Leaving it out keeps a rewrite from conflicting
        // with itself, while the same card saved as new, in the next row, does conflict.
        QTest::newRow("the card's own record ignored on a rewrite")
            << booking("20/12/2026", "Cena", "20:30", "4", "Conti Elio") << 1 << "";
        QTest::newRow("the same card new: its twin conflicts")
            << booking("20/12/2026", "Cena", "20:30", "4", "Conti Elio") << 0 << "1:t4";
        QTest::newRow("1 is not 10") << booking("20/12/2026", "Pranzo", "13:00", "1", "Conti Elio") << 0 << "";
        // The customer is looked for over the whole date, not just the meal: card 7 is at lunch.
        // Card 6 has the same name but is on the 21st.
        QTest::newRow("same name in other letter case and spacing")
            << booking("20/12/2026", "Cena", "20:30", "", "bianchi luca") << 0 << "7:c";
        // Spaces, hyphens and the +39 prefix do not count when phones are compared. The names
        // differ, so the match is marked as found by phone only.
        QTest::newRow("same phone written differently, other name")
            << booking("20/12/2026", "Cena", "20:30", "", "Conti Elio", "3331234567") << 0 << "8:p";
        // These five digits are also the end of card 9's number, but they are too few to identify
        // anybody.
        QTest::newRow("a short phone is no number")
            << booking("20/12/2026", "Cena", "20:30", "", "Conti Elio", "99999") << 0 << "";
        QTest::newRow("same customer and table: one conflict")
            << booking("20/12/2026", "Cena", "20:30", "6", "ROSSI MARIO") << 0 << "1:t6c";
        // 19:30 and 22:00 are 150 minutes apart, so closeness in time cannot explain this
        // conflict: it comes from " CENA " and "cena" being taken as the same meal.
        QTest::newRow("meal compared trimmed and in any case")
            << booking("20/12/2026", "cena", "22:00", "15", "Conti Elio") << 0 << "9:t15";
        QTest::newRow("different date") << booking("22/12/2026", "Cena", "20:30", "4-6", "Rossi Mario") << 0 << "";
        QTest::newRow("no tables, no known customer") << booking("20/12/2026", "Cena", "20:30", "sala", "X") << 0 << "";
    }
    void conflicts() {
        QFETCH(QByteArray, card);
        QFETCH(int, own);
        QFETCH(QString, expected);
        Sandbox box(kArchive);
        // No settings are passed here, so tables are matched by number and bookings by meal or by
        // the two hours, without lengths of stay.
        QCOMPARE(summary(FindConflicts(box.dir.path(), cardOf(card), own)), expected);
    }

    // Two walk-ins seated without a name are two parties, not one customer booked twice; a walk-in
    // who gave a name is compared as any customer.
    void walkInsWithoutANameAreNoCustomer() {
        Sandbox box({booking("20/12/2026", "Cena", "20:00", "3", "Senza prenotazione"),
                     booking("20/12/2026", "Cena", "20:10", "8", "Conti Elio")});
        // The blanks around the name do not hide that it is the walk-in's placeholder, so the two
        // parties are not joined as one customer.
        QCOMPARE(summary(FindConflicts(box.dir.path(),
                                       cardOf(booking("20/12/2026", "Cena", "20:15", "4", " Senza prenotazione ")), 0)),
                 QString());
        // Only the comparison of customers is skipped for a walk-in: a table taken twice is still
        // reported, without the customer mark.
        QCOMPARE(summary(FindConflicts(box.dir.path(),
                                       cardOf(booking("20/12/2026", "Cena", "20:15", "3", "Senza prenotazione")), 0)),
                 QStringLiteral("1:t3"));
        QCOMPARE(summary(FindConflicts(box.dir.path(),
                                       cardOf(booking("20/12/2026", "Cena", "20:20", "9", "conti elio")), 0)),
                 QStringLiteral("2:c"));
    }

    // The question in full: the taken table first, then the customer booked twice, the covers of
    // that date and meal (the fulfilled card and the other meals not counted, "x" persons as none).
    void question() {
        Sandbox box(kArchive);
        const ConflictReport report = FindConflicts(
            box.dir.path(), cardOf(booking("20/12/2026", "Cena", "20:00", "5 e 6", "Bianchi Luca", "", "4")), 0);
        // Card 1 brings 4 covers and card 9, with "x", none. Card 3 shares table 5 but has no
        // meal, so its 3 persons are not counted: without the settings, a blank meal is not placed
        // by its hour.
        QCOMPARE(report.coversBooked, 4);
        QCOMPARE(report.coversWithThis, 8);
        // Card 3 is 105 minutes away and is listed without a meal, as it has none. Card 4, exactly
        // two hours away, is absent. The customer's name is shown as stored, with its inner
        // spaces, and only the outer blanks are removed.
        QCOMPARE(ConflictQuestion(report),
                 QString::fromUtf8("Attenzione: i tavoli 5 e 6 risultano già prenotati per cena il 20/12/2026 da Rossi "
                                   "Mario (ore 20:30, 4 persone).\n"
                                   "Il tavolo 5 risulta già prenotato il 20/12/2026 da Neri Paolo (ore 21:45, 3 "
                                   "persone).\n"
                                   "BIANCHI   luca ha già una prenotazione il 20/12/2026 (ore 13:00, pranzo).\n"
                                   "Coperti già prenotati per cena il 20/12/2026: 4 (con questa scheda 8).\n"
                                   "Salvare comunque la scheda?"));
    }

    void atMostFiveLines() {
        QList<QByteArray> cards;
        for (int i = 1; i <= 7; ++i)
            cards << booking("20/12/2026", "Cena", "20:30", QByteArray::number(i), "Cliente " + QByteArray::number(i),
                             "", "1");
        Sandbox box(cards);
        const QString text = ConflictQuestion(
            FindConflicts(box.dir.path(), cardOf(booking("20/12/2026", "Cena", "20:30", "1-7", "Nuovo", "", "2")), 0));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Five conflicts are written out, then come the line for the remaining two, the covers and
        // the closing request. The covers still count all seven cards: 7, and 9 with this one.
        QCOMPARE(lines.size(), 5 + 3);
        QCOMPARE(lines[0], QString::fromUtf8("Attenzione: il tavolo 1 risulta già prenotato per cena il 20/12/2026 da "
                                             "Cliente 1 (ore 20:30, 1 persona)."));
        QVERIFY(lines[4].startsWith(QStringLiteral("Il tavolo 5 ")));
        QCOMPARE(lines[5], QString::fromUtf8("…e altre 2."));
        QCOMPARE(lines[6], QString::fromUtf8("Coperti già prenotati per cena il 20/12/2026: 7 (con questa scheda 9)."));

        // One line over: the same words, no singular of its own.
        cards.removeLast();
        // A second folder is needed because the first archive was written before the last card was
        // removed and still holds seven.
        Sandbox six(cards);
        const QStringList sixLines =
            ConflictQuestion(FindConflicts(six.dir.path(),
                                           cardOf(booking("20/12/2026", "Cena", "20:30", "1-7", "Nuovo", "", "2")), 0))
                .split(QLatin1Char('\n'));
        QCOMPARE(sixLines.size(), 5 + 3);
        QCOMPARE(sixLines[5], QString::fromUtf8("…e altre 1."));
    }

    // A customer whose name was typed in small letters still starts a line with a capital.
    void linesStartWithACapital() {
        Sandbox box({booking("20/12/2026", "Cena", "20:30", "4", "rossi mario", "", "2"),
                     booking("20/12/2026", "Pranzo", "13:00", "", "neri paolo", "333 1234567", "2")});
        const QStringList lines =
            ConflictQuestion(
                FindConflicts(box.dir.path(),
                              cardOf(booking("20/12/2026", "Cena", "20:30", "4", "neri paolo", "3331234567", "2")), 0))
                .split(QLatin1Char('\n'));
        // The table conflict, the customer conflict, the covers and the closing request make four
        // lines. The card at lunch has no table, so it appears for the customer alone.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString::fromUtf8("Attenzione: il tavolo 4 risulta già prenotato per cena il 20/12/2026 da "
                                             "rossi mario (ore 20:30, 2 persone)."));
        // Only the first letter of the line is raised. In the line before, "rossi mario" stands in
        // the middle of the sentence and stays as typed.
        QCOMPARE(lines[1], QString::fromUtf8("Neri paolo ha già una prenotazione il 20/12/2026 (ore 13:00, pranzo)."));
    }

    void nothingToAsk() {
        Sandbox box(kArchive);
        // Cena on this date already has covers booked, but the covers line only goes along with a
        // conflict or a note and does not raise a question by itself.
        QCOMPARE(ConflictQuestion(FindConflicts(box.dir.path(),
                                                cardOf(booking("20/12/2026", "Cena", "20:30", "30", "Conti Elio")), 0)),
                 QString());
        // A rewrite to a position past the end of the file: the save will refuse it, nothing to ask.
        QCOMPARE(FindConflicts(box.dir.path(), cardOf(kArchive[0]), int(kArchive.size()) + 1).conflicts.size(), 2);
        // The archive has nine cards. Position 10, just after the last, is still checked and finds
        // cards 1 and 3; position 11 would leave a gap and gives an empty report.
        QVERIFY(FindConflicts(box.dir.path(), cardOf(kArchive[0]), int(kArchive.size()) + 2).conflicts.isEmpty());
        // A missing archive holds no conflict, and the check does not create it.
        QTemporaryDir empty;
        QVERIFY(FindConflicts(empty.path(), cardOf(kArchive[0]), 0).conflicts.isEmpty());
        // Has to come after the check above, since it shows that looking for conflicts only reads
        // and leaves no new file in the folder.
        QVERIFY(!QFile::exists(Archivio::pathIn(empty.path())));
    }
};

// A main without a window system is enough here, as the tests touch only files and text.
QTEST_GUILESS_MAIN(ConflictsTest)
#include "Conflicts.moc"
