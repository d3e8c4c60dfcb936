// The statistics window on the real widgets, offscreen: opened from the startup screen, the figures
// of a small March worked out by hand, the table toggle, the tinted grid, a period with no booking,
// the period list, closing while it reads, printing and the workbook read back by another reader.
#include "stats/Statistiche.h"
#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/report/Preview.h"
#include "stats/StatsCharts.h"
#include "stats/StatsPanel.h"
#include "stats/StatsPrint.h"
#include "store/History.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
const QDate kToday(2026, 3, 18); // a Wednesday

QByteArray booking(const QByteArray& date, const QByteArray& meal, const QByteArray& hour, const QByteArray& persons) {
    return Raw::record({{"Data", date},
                        {"OreApp", hour},
                        {"MinutiApp", "00"},
                        {"Tipologia", meal},
                        {"Contatto", "Rossi Mario"},
                        {"Cel", persons},
                        {"Ottemperata", Raw::No}});
}

// March 2026 and, for comparison, March 2025.
QByteArray march() {
    return booking("02/03/2026", "Cena", "20", "4")     // Monday dinner
           + booking("02/03/2026", "Pranzo", "13", "2") // Monday lunch
           + booking("07/03/2026", "Cena", "20", "6")   // Saturday dinner
           + booking("14/03/2026", "Cena", "21", "x")   // Saturday, persons not a number: 0 covers
           + booking("20/03/2026", "Cena", "20", "4")   // Friday dinner
           + booking("10/03/2025", "Cena", "20", "5")   // a year earlier
           + booking("15/03/2025", "Pranzo", "13", "5");
}

// Gino's trattoria: the default meals, two tables of 4 and 6.
void saveRestaurant(const QString& folder) {
    Settings::All s = Settings::defaults();
    s.restaurant.name = QStringLiteral("Trattoria da Gino");
    Settings::Table a;
    a.name = QStringLiteral("1");
    a.seatsMax = 4;
    Settings::Table b;
    b.name = QStringLiteral("2");
    b.seatsMax = 6;
    s.tables.tables = {a, b};
    QCOMPARE(SettingsStore::saveAllTo(folder, s), QString());
}

template <typename T = QWidget> T* child(QObject* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QStringList column(QTableWidget* table, int c) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

// Runs `inside` on the statistics window opened from the startup screen's icon, once it has figures.
void onWindow(const std::function<void(TfrmStatistiche*)>& inside) {
    WindowSetGuard windows;
    frmAvvio->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
    bool ran = false;
    Modal::onNext([&](QDialog* d) {
        auto* window = qobject_cast<TfrmStatistiche*>(d);
        QVERIFY(window);
        window->show();
        QTRY_VERIFY(window->figures() && !window->reading());
        inside(window);
        ran = true;
        window->close();
    });
    QTest::mouseClick(child(frmAvvio, "imgStatistiche"), Qt::LeftButton);
    QVERIFY(ran);
}

// Figures and charts of the saved workbook, read by openpyxl and by the package's own parts.
QJsonObject readWorkbook(const QString& path) {
    static const char* script = R"(
import json, sys, zipfile, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = {}
for ws in book.worksheets:
    sheets[ws.title] = [[c.value for c in row] for row in ws.iter_rows()]
parts = zipfile.ZipFile(sys.argv[1]).namelist()
charts = sorted(p for p in parts if p.startswith("xl/charts/chart"))
drawings = sorted(p for p in parts if p.startswith("xl/drawings/drawing"))
rules = {ws.title: [r.type for cf in ws.conditional_formatting for r in cf.rules] for ws in book.worksheets}
print(json.dumps({"names": book.sheetnames, "sheets": sheets, "charts": charts, "drawings": drawings, "rules": rules}))
)";
    QProcess python;
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("python3"); // Linux's, under Wine (scripts/test-windows)
#else
    const QString program = QStringLiteral("/usr/bin/python3");
#endif
    python.start(program, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
} // namespace

class StatisticheTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::clearShown(); }

    // From the startup screen: March's figures, worked out by hand from the cards above.
    void windowShowsTheFigures() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(march()));
        saveRestaurant(sandbox.folder());
        onWindow([&](TfrmStatistiche* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral(" Statistiche"));
            QCOMPARE(child<QComboBox>(w, "cboPeriodo")->currentText(), QStringLiteral("Questo mese"));
            QCOMPARE(child<QDateEdit>(w, "txtDal")->date(), QDate(2026, 3, 1));
            QCOMPARE(child<QDateEdit>(w, "txtAl")->date(), QDate(2026, 3, 31));
            // 5 bookings; covers 4+2+6+0+4 = 16 over 4 bookings with a number; March 2025: 2 bookings,
            // 10 covers. No store of outcomes here: no rates.
            QCOMPARE(child<QLabel>(w, "lblTotali")->text(),
                     QStringLiteral("Prenotazioni 5 · Coperti 16 · Media per prenotazione 4,0 · Rispetto all'anno "
                                    "prima: prenotazioni +150,0 %, coperti +60,0 %"));
            QCOMPARE(child<QLabel>(w, "lblSenzaPersone")->text(), QStringLiteral("1 scheda senza numero di persone"));
            QVERIFY(!child<QLabel>(w, "lblNessuna")->isVisible());
            QVERIFY(child(w, "scrGrafici")->isVisible());

            // The series by day: the 2nd holds two bookings and 6 covers; 10 March 2025 stands on the 10th.
            auto* series = child<StatsPanel>(w, "panAndamento");
            auto* table = child<QTableWidget>(series, "tblAndamento");
            QCOMPARE(table->rowCount(), 31);
            QCOMPARE(table->item(1, 0)->text(), QStringLiteral("02/03"));
            QCOMPARE((QStringList{table->item(1, 1)->text(), table->item(1, 2)->text()}), (QStringList{"2", "6"}));
            QCOMPARE(table->item(9, 4)->text(), QStringLiteral("5"));
            QVERIFY(child<QChartView>(series, "chtAndamento")->isVisible());
            QVERIFY(!table->isVisible());
            auto* toggle = child<QToolButton>(series, "btnTabellaAndamento");
            QTest::mouseClick(toggle, Qt::LeftButton);
            QVERIFY(table->isVisible());
            QVERIFY(!child<QChartView>(series, "chtAndamento")->isVisible());
            QCOMPARE(toggle->text(), QStringLiteral("Grafico"));
            QTest::mouseClick(toggle, Qt::LeftButton);
            QVERIFY(!table->isVisible());
            // Two bar sets (covers now and a year earlier) and two lines (bookings).
            QCOMPARE(child<QChartView>(series, "chtAndamento")->chart()->series().size(), 3);

            // Weekday by meal: Monday dinner 4, Friday 4, Saturday 6 (the 14th served none), Monday lunch 2.
            auto* grid = child<QTableWidget>(w, "grdSettimana");
            QCOMPARE(grid->rowCount(), 3); // Colazione, Pranzo, Cena
            QCOMPARE(grid->verticalHeaderItem(2)->text(), QStringLiteral("Cena"));
            QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("4,0"));
            QCOMPARE(grid->item(2, 4)->text(), QStringLiteral("4,0"));
            QCOMPARE(grid->item(2, 5)->text(), QStringLiteral("6,0"));
            QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("2,0"));
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("—"));
            // The largest is the darkest; a smaller one lighter; an empty cell lightest.
            const int dark = grid->item(2, 5)->background().color().lightness();
            const int middle = grid->item(2, 0)->background().color().lightness();
            const int light = grid->item(0, 0)->background().color().lightness();
            QVERIFY(dark < middle && middle < light);

            // Sizes: 4, 2, 6, 4.
            QCOMPARE(column(child<QTableWidget>(w, "tblComitive"), 1), (QStringList{"0", "1", "2", "1", "0", "0"}));
            // Occupancy on 10 seats: dinner 14 covers over 3 days, lunch 2 over 1 day.
            QCOMPARE(column(child<QTableWidget>(w, "tblOccupazione"), 4),
                     (QStringList{QStringLiteral("—"), "20,0 %", "46,7 %"}));
            // Without outcomes or creation times, their panels say why instead of drawing empty axes.
            QVERIFY(!child<QChartView>(w, "chtEsiti")->isVisible());
            QVERIFY(!child<QToolButton>(w, "btnTabellaEsiti")->isVisible());

            // The print: A4, the restaurant and the period on each page, the totals and figures on it.
            const Report::Prepared pages = StatsPrint::prepare(*w->figures(), QStringLiteral("Trattoria da Gino"));
            QCOMPARE(pages.pageCount(), 2);
            for (int p = 0; p < 2; ++p) {
                QVERIFY(pages.texts(p).contains(QStringLiteral("Trattoria da Gino")));
                QVERIFY(pages.texts(p).contains(
                    QStringLiteral("Statistiche delle prenotazioni dal 01/03/2026 al 31/03/2026")));
                QCOMPARE(pages.pages[size_t(p)].layout.pageSize().id(), QPageSize::A4);
            }
            QVERIFY(pages.texts(0).join(' ').contains(QStringLiteral("Prenotazioni 5 · Coperti 16")));
            QVERIFY(pages.texts(0).contains(QStringLiteral("6,0")));    // the grid's Saturday dinner
            QVERIFY(pages.texts(1).contains(QStringLiteral("46,7 %"))); // the dinners' occupancy

            // Anteprima opens the program's preview.
            QString shown;
            Modal::onNext([&](QDialog* d) { shown = d->objectName(); });
            QTest::mouseClick(child(w, "cmdAnteprima"), Qt::LeftButton);
            QCOMPARE(shown, QStringLiteral("PreviewWindow"));
        });
    }

    // Two of March's five bookings have their creation time: the lead-time chart counts them and says
    // how many it leaves out, on screen and on paper.
    void leadTimesSayWhatTheyLeaveOut() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(march()));
        saveRestaurant(sandbox.folder());
        {
            Store store(sandbox.folder(), Store::Need::Write);
            for (int position : {1, 3})
                History::recordSave(store.db(), position, std::nullopt, Archivio::readAt(sandbox.folder(), position),
                                    QDateTime(QDate(2026, 2, 20), QTime(10, 0)));
        }
        onWindow([&](TfrmStatistiche* w) {
            QCOMPARE(w->figures()->withCreation, 2);
            auto* note = child<QLabel>(w, "lblNotaAnticipo");
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), QStringLiteral("3 prenotazioni su 5 non sono contate: registrate prima che il "
                                                  "programma ne annotasse la data."));
            QVERIFY(child<QChartView>(w, "chtAnticipo")->isVisible());
            const Report::Prepared pages = StatsPrint::prepare(*w->figures(), QStringLiteral("Trattoria da Gino"));
            QVERIFY2(pages.texts().contains(
                         QStringLiteral("Anticipo della prenotazione (3 senza data di registrazione, non contate)")),
                     qPrintable(pages.texts().join('|')));
        });
    }

    // A month without bookings says so instead of drawing empty axes; print and save wait for figures.
    void aPeriodWithoutBookings() {
        ProgramSandbox sandbox(QDate(2026, 5, 10));
        QVERIFY(sandbox.writeArchive(march()));
        onWindow([&](TfrmStatistiche* w) {
            QVERIFY(w->figures()->empty());
            auto* none = child<QLabel>(w, "lblNessuna");
            QVERIFY(none->isVisible());
            QCOMPARE(none->text(), QStringLiteral("Nessuna prenotazione in questo periodo."));
            QVERIFY(!child(w, "scrGrafici")->isVisible());
            for (const char* command : {"cmdStampa", "cmdAnteprima", "cmdSalvaCome"})
                QVERIFY(!child(w, command)->isEnabled());
            // Last month has one: the charts come back.
            child<QComboBox>(w, "cboPeriodo")->setCurrentIndex(TfrmStatistiche::MeseScorso);
            QTRY_VERIFY(!w->reading() && w->figures() && w->figures()->to == QDate(2026, 4, 30));
            QVERIFY(w->figures()->empty());
            child<QComboBox>(w, "cboPeriodo")->setCurrentIndex(TfrmStatistiche::QuestAnno);
            QTRY_VERIFY(!w->reading() && w->figures() && !w->figures()->empty());
            QVERIFY(!none->isVisible());
            QVERIFY(child(w, "scrGrafici")->isVisible());
            QVERIFY(child(w, "cmdSalvaCome")->isEnabled());

            // F1 opens the window's help; Esc leaves as Esci does.
            QString help;
            Modal::onNext([&](QDialog* d) { help = d->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(); });
            QTest::keyClick(child(w, "cboPeriodo"), Qt::Key_F1);
            QCOMPARE(help, QStringLiteral("Statistiche."));
            QTest::keyClick(child(w, "cboPeriodo"), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
    }

    // The list's periods from today's date; typing a date switches the list to "Dal… al…"; the latest
    // period asked for is the one shown, however quickly they follow.
    void periods() {
        struct Case {
            TfrmStatistiche::Period period;
            QDate today, from, to;
        };
        const Case cases[] = {
            {TfrmStatistiche::QuestoMese, kToday, QDate(2026, 3, 1), QDate(2026, 3, 31)},
            {TfrmStatistiche::MeseScorso, kToday, QDate(2026, 2, 1), QDate(2026, 2, 28)},
            {TfrmStatistiche::MeseScorso, QDate(2026, 1, 10), QDate(2025, 12, 1), QDate(2025, 12, 31)},
            {TfrmStatistiche::QuestAnno, kToday, QDate(2026, 1, 1), QDate(2026, 12, 31)},
            {TfrmStatistiche::Ultimi12Mesi, kToday, QDate(2025, 4, 1), kToday},
        };
        for (const Case& c : cases) {
            const auto [from, to] = TfrmStatistiche::periodOf(c.period, c.today);
            QCOMPARE(from, c.from);
            QCOMPARE(to, c.to);
        }

        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(march()));
        onWindow([&](TfrmStatistiche* w) {
            auto* list = child<QComboBox>(w, "cboPeriodo");
            list->setCurrentIndex(TfrmStatistiche::QuestAnno);
            list->setCurrentIndex(TfrmStatistiche::Ultimi12Mesi);
            child<QDateEdit>(w, "txtDal")->setDate(QDate(2025, 3, 1));
            QCOMPARE(list->currentIndex(), int(TfrmStatistiche::DalAl));
            child<QDateEdit>(w, "txtAl")->setDate(QDate(2025, 3, 31));
            QTRY_VERIFY(!w->reading());
            QCOMPARE(w->figures()->from, QDate(2025, 3, 1));
            QCOMPARE(w->figures()->to, QDate(2025, 3, 31));
            QCOMPARE(w->figures()->totals.bookings, 2);
            // A start after the end is said, not read.
            child<QDateEdit>(w, "txtDal")->setDate(QDate(2025, 4, 2));
            QVERIFY(!w->reading());
            QVERIFY(child<QLabel>(w, "lblTotali")->text().startsWith(QStringLiteral("La data iniziale")));
            QVERIFY(!child(w, "cmdStampa")->isEnabled());
        });
    }

    // Closing at once, while the archive is still being read, stops and waits for the reading.
    void closingWhileReading() {
        ProgramSandbox sandbox(kToday);
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += march();
        QVERIFY(sandbox.writeArchive(many));
        WindowSetGuard windows;
        TfrmStatistiche window(frmAvvio);
        Modal::onNext([&](QDialog* d) {
            d->show();
            d->close();
        });
        Modal::exec(&window);
        QVERIFY(!window.reading());
    }

    // Salva come: the workbook read back by openpyxl: every figure in its sheet, the charts native.
    void workbook() {
        ProgramSandbox sandbox(kToday);
        QVERIFY(sandbox.writeArchive(march()));
        saveRestaurant(sandbox.folder());
        const QString path = sandbox.folder() + QStringLiteral("/Statistiche_2026-03-01_2026-03-31.xlsx");
        onWindow([&](TfrmStatistiche* w) {
            QCOMPARE(w->fileName(), QStringLiteral("Statistiche_2026-03-01_2026-03-31.xlsx"));
            Modal::onNext([&](QDialog* d) {
                auto* dialog = qobject_cast<QFileDialog*>(d);
                QVERIFY(dialog);
                dialog->selectFile(path);
                d->accept();
            });
            Dialogs::queueAnswer(Dialogs::No); // do not open it
            QTest::mouseClick(child(w, "cmdSalvaCome"), Qt::LeftButton);
        });
        const QJsonObject book = readWorkbook(path);
        QCOMPARE(book["names"].toArray(),
                 (QJsonArray{"Riepilogo", "Andamento", "Giorni e pasti", "Persone", "Anticipo", "Occupazione"}));
        const QJsonObject sheets = book["sheets"].toObject();
        const QJsonArray summary = sheets["Riepilogo"].toArray();
        QCOMPARE(summary[0].toArray()[0].toString(), QStringLiteral("Trattoria da Gino"));
        QCOMPARE(summary[4].toArray(), (QJsonArray{"Prenotazioni", 5, 2}));
        QCOMPARE(summary[5].toArray(), (QJsonArray{"Coperti", 16, 10}));
        const QJsonArray march2 = sheets["Andamento"].toArray()[2].toArray();
        QCOMPARE(march2, (QJsonArray{"02/03", 2, 6, 0, 0}));
        const QJsonArray dinner = sheets["Giorni e pasti"].toArray()[3].toArray();
        QCOMPARE(dinner[0].toString(), QStringLiteral("Cena"));
        QCOMPARE(dinner[6].toDouble(), 6.0);
        QVERIFY(dinner[3].isNull()); // no Wednesday dinner: left empty
        QCOMPARE(sheets["Persone"].toArray()[3].toArray()[1].toInt(), 2);
        QCOMPARE(sheets["Occupazione"].toArray()[3].toArray()[4].toDouble(), 14.0 / 30.0);
        // Andamento has two charts, Persone, Anticipo and Occupazione one each; the grid a colour scale.
        QCOMPARE(book["charts"].toArray().size(), 5);
        QCOMPARE(book["drawings"].toArray().size(), 4);
        QCOMPARE(book["rules"].toObject()["Giorni e pasti"].toArray(), QJsonArray{"colorScale"});
    }
};

QTEST_MAIN(StatisticheTest)
#include "Statistiche.moc"
