// The deposit on paper: the day sheet and the printed card say "Caparra 40 € pagata" under a booking
// with a paid deposit (read back from the PDF), "Caparra da richiedere" under one still to ask, and
// nothing under one the rules do not ask.
#include "tests/editor/EditorHarness.h"

#include "archive/Archivio.h"
#include "deposits/DepositMark.h"
#include "editor/CardPrint.h"
#include "export/DaySheet.h"
#include "platform/report/Template.h"
#include "store/DepositStore.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
using Deposits::State;

// Exports the report to a PDF in a temporary folder, has pdftotext write it to standard output,
// and folds each run of white space into one blank, so a phrase broken over two lines on the page
// is still found. A failed export gives an empty string, which fails the callers' first check for
// a name or title.
QString pdfText(const Report::Template& report) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("carta.pdf"));
    if (!report.exportPdf(pdf))
        return {};
    QProcess p;
    // pdftotext has to be on the path: if it cannot start, the text read back is empty.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("\\s+")),
                                                                QStringLiteral(" "));
}

// The number of persons goes into the card's "Cel" field. The date is the same for all, so one day
// sheet holds all three bookings.
QByteArray booking(const char* name, const char* persons, const char* hour) {
    QByteArray r = Raw::card("19/12/2021", "2", Raw::No, name, hour, "00");
    Raw::put(r, "Cel", persons);
    return r;
}

// Rossi (4, paid 40 €), Bianchi (6, still to ask), Verdi (2: not asked).
void prepare(const ProgramSandbox& sandbox) {
    // The order of the cards gives their positions, 1 to 3, which the deposit record below and the
    // rows of printedCard_data rely on.
    QVERIFY(sandbox.writeArchive(booking("Rossi Mario", "4", "19") + booking("Bianchi Luca", "6", "20") +
                                 booking("Verdi Anna", "2", "21")));
    Settings::All s = Settings::defaults();
    Deposits::Case c;
    // Rossi's 4 persons just reach the threshold and Verdi's 2 stay under it.
    c.fromPersons = 4;
    s.deposits.cases = {c};
    s.deposits.amount = Amount::ofCents(1000);
    s.deposits.paymentLink = QStringLiteral("https://pay.example.it/gino?amount={importo}");
    QCOMPARE(SettingsStore::saveAllTo(sandbox.folder(), s), QString());
    Store store(sandbox.folder(), Store::Need::Write);
    const QDateTime monday(QDate(2021, 12, 13), QTime(12, 0));
    // The paid sum is stated in the record itself: 4000 cents, printed as 40 €.
    DepositStore::set(store.db(), 1, Archivio::readAt(sandbox.folder(), 1),
                      {State::Pagata, Amount::ofCents(4000), monday, monday, {}, monday});
}
} // namespace

class DepositPrintedTest : public QObject {
    Q_OBJECT
private slots:
    // With the clock held four days before the bookings, the lines do not depend on the day the
    // test runs.
    void init() { DepositMark::setNow(QDateTime(QDate(2021, 12, 15), QTime(10, 0))); }
    void cleanup() { DepositMark::setNow({}); }

    void daySheet() {
        ProgramSandbox sandbox;
        prepare(sandbox);
        WindowSetGuard windows;
        const QDate day(2021, 12, 19);
        const auto sheet = DaySheet::make(day, DaySheet::cardsOf(day), DaySheet::extrasOf(day));
        const QString text = pdfText(*sheet);
        const qsizetype rossi = text.indexOf(QStringLiteral("Rossi Mario"));
        const qsizetype bianchi = text.indexOf(QStringLiteral("Bianchi Luca"));
        const qsizetype verdi = text.indexOf(QStringLiteral("Verdi Anna"));
        // The names must come in this order, or the slices cut between them below would not each
        // hold one booking.
        QVERIFY2(rossi >= 0 && bianchi > rossi && verdi > bianchi, qPrintable(text));
        QCOMPARE(text.mid(rossi, bianchi - rossi).count(QStringLiteral("Caparra 40 € pagata")), 1);
        QCOMPARE(text.mid(bianchi, verdi - bianchi).count(QStringLiteral("Caparra da richiedere")), 1);
        QVERIFY2(!text.mid(verdi).contains(QStringLiteral("Caparra")), qPrintable(text));
        // The total also catches a mention before Rossi's name, which no slice covers.
        QCOMPARE(text.count(QStringLiteral("Caparra")), 2);
    }

    void printedCard_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("line");
        QTest::newRow("paid") << 1 << QStringLiteral("Caparra 40 € pagata");
        QTest::newRow("to ask") << 2 << QStringLiteral("Caparra da richiedere");
        // An empty line means that no deposit may be mentioned at all.
        QTest::newRow("not asked") << 3 << QString();
    }
    void printedCard() {
        QFETCH(int, position);
        QFETCH(QString, line);
        Editor editor;
        prepare(editor.sandbox);
        // CardPrint::fill takes the window, not the archive, so the card has to be shown there
        // first.
        editor.window()->MostraScheda(Archivio::readAt(editor.sandbox.folder(), position), position);
        const auto report = CardPrint::makeTemplate();
        CardPrint::fill(*report, editor.window(), QTime(12, 0));
        const QString text = pdfText(*report);
        // Without the title check, an empty text would pass the "not asked" row.
        QVERIFY2(text.contains(QStringLiteral("SCHEDA PRENOTAZIONE")), qPrintable(text));
        if (line.isEmpty())
            QVERIFY2(!text.contains(QStringLiteral("Caparra")), qPrintable(text));
        else
            QVERIFY2(text.contains(line), qPrintable(text));
    }
};

QTEST_MAIN(DepositPrintedTest)
#include "Printed.moc"
