// The program's windows driven offscreen on a generated archive, each result also against the raw
// read of the same file in the same process.
//
// Usage: bench_windows CASE FOLDER
//   startup        the startup list alone, and the whole showing (list and alert: two scans)
//   startup-backup the whole showing while the start-of-day backup runs on its worker thread
//   startup-calendar
//                  the startup list with the calendar's per-day figures gathered in the same scan,
//                  against the list alone as before; the memory the figures and the calendar hold
//   daysheet       the day sheet of the busiest day: the day's cards read and the sheet prepared
//   reminders      the reminders window opened on a day of 300 bookings (300 cards added for the
//                  day after the generator's today, taken off again at the end) until its grid has
//                  painted, with the day index ready as the program keeps it (warm)
//   lookup         a chosen line's card into the editor: read at the line's position, and the scan
//   export-archive, export-imminent, export-day, export-month
//                  the export window opened until its grid has painted (peak memory: this process)
//   export-file    the whole archive's spreadsheet file written, against a plain buffered write
//   export-xlsx    the whole archive saved as an Excel workbook and as CSV, against the .xls page
//                  written the same way (temporary file, then renamed) in the same run
//   summary-pending, summary-expired, summary-fulfilled
//                  the status summary opened from the editor until its list has painted
//   summary-pending-worst
//                  the same on an archive in which no card is fulfilled (scripts/bench gives it one)
//   search-two, search-none
//                  "Cerca" with customer and meal given, and with no criterion, until the list paints
//   list-every-card
//                  the list's own share of an every-card list, no window: every card's line
//                  collected into the list's blocks, then those lines sorted
//   plan           the dining room plan of the busiest day opened until it has painted, with the
//                  cards by date ready (their build on the worker reported too); a 300-booking day
//                  (the three busiest days' cards read and laid out as one); a block moved a quarter
//                  of an hour and back through the save (this case writes to the archive: the card
//                  ends as it was)
// Each case runs in a process of its own, so that its peak memory is its own.
#include "BenchUtil.h"

#include "app/AutoBackup.h"
#include "app/Avvio.h"
#include "app/BusyCalendar.h"
#include "reminders/Promemoria.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "backup/Backup.h"
#include "editor/Archivio_Scadenze.h"
#include "export/DaySheet.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "export/ExportGrid.h"
#include "export/ExportGridView.h"
#include "export/SheetFiles.h"
#include "plan/PianoSala.h"
#include "plan/PlanView.h"
#include "room/SalaView.h"
#include "service/TablesNow.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/SummaryList.h"
#include "service/DayBook.h"
#include "store/Reminders.h"
#include "service/Statistics.h"
#include "stats/StatsCharts.h"
#include "store/SettingsStore.h"
#include "store/Store.h"
#include "summaries/Assolti.h"
#include "summaries/ChosenCard.h"
#include "summaries/Confermati.h"
#include "summaries/Scaduti.h"
#include "summaries/SummaryPanel.h"
#include "summaries/TrovaScadenze.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QDate kToday(2026, 12, 15); // the generator's today

// Counts the paint events a widget receives.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool painted() const { return m_paints > 0; }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int m_paints = 0;
};

// Lets the event loop run until the widget has painted (what the user waits for), at most 20 s.
void waitForPaint(const PaintWatch& watch) {
    QElapsedTimer t;
    t.start();
    while (!watch.painted() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int cardsIn(const QString& folder) {
    Archivio archive(folder);
    archive.open();
    const int n = archive.count();
    archive.close();
    return n;
}

// One showing of the startup screen until its list has painted, in ms; before() runs just ahead of it.
double timedShow(SummaryList* list, const std::function<void()>& before) {
    frmAvvio->hide();
    returnFreeMemory();
    PaintWatch watch(list->viewport());
    before();
    QElapsedTimer t;
    t.start();
    frmAvvio->show();
    waitForPaint(watch);
    return t.nsecsElapsed() / 1e6;
}

void benchStartup(int n, double raw) {
    const int runs = runsFor(n);
    frmAvvio->show(); // the first showing pays for polishing the window; it is not timed
    QCoreApplication::processEvents();
    frmAvvio->backups()->waitForIdle(); // the day's backup, made once: the showings below run without it
    auto* list = frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"));
    const double listMs = bestOf(runs, [&] { frmAvvio->btnCaricaListaClick(); });
    report("startup-list", "startup list filled (imminent scan)", n, listMs, raw, -1,
           QStringLiteral("%1 lines").arg(list->count()));
    double showMs = 1e300;
    for (int i = 0; i < runs; ++i)
        showMs = std::min(showMs, timedShow(list, [] {}));
    report("startup-show", "startup screen shown: list and alert", n, showMs, raw, peakRssMb());
}

// The showing while a backup is being made: a program folder of its own, the archive linked into
// it and no copy yet, so that every showing starts a real backup on the worker thread.
void benchStartupWithBackup(const QString& folder, int n, double raw) {
    const int runs = runsFor(n);
    QTemporaryDir program;
    linkArchive(QFileInfo(Archivio::pathIn(folder)).absoluteFilePath(), Archivio::pathIn(program.path()));
    AppEnv::setProgramFolder(program.path());
    frmAvvio->show(); // polishing, untimed
    QCoreApplication::processEvents();
    frmAvvio->backups()->waitForIdle();
    auto* list = frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"));
    double showMs = 1e300, backupMs = 1e300;
    bool overlapped = true;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        showMs = std::min(showMs, timedShow(list, [&] {
                              QDir(Backup::folderIn(program.path())).removeRecursively();
                              t.start();
                          }));
        overlapped = overlapped && frmAvvio->backups()->running();
        frmAvvio->backups()->waitForIdle();
        backupMs = std::min(backupMs, t.nsecsElapsed() / 1e6);
    }
    report("startup-show-backup", "startup screen shown while the day's backup runs", n, showMs, raw, peakRssMb(),
           QStringLiteral("backup done %1 ms after the start%2")
               .arg(backupMs, 0, 'f', 0)
               .arg(overlapped ? QString() : QStringLiteral("; it ended before the list painted")));
    frmAvvio->hide();
    AppEnv::setProgramFolder(folder);
}

// A restaurant described in full: 200 tables in three rooms, each joinable with its neighbours, the
// meals with limits every day and per quarter hour, a closing day every week and the summer
// holidays for ten years, every duration.
Settings::All fullSettings() {
    Settings::All s = Settings::defaults();
    s.restaurant = {QStringLiteral("Trattoria Da Gino"), QStringLiteral("Via Roma 1, Bologna"),
                    QStringLiteral("051 123456"), QStringLiteral("info@dagino.example"),
                    QStringLiteral("dagino.example")};
    s.tables.rooms = {QStringLiteral("Sala"), QStringLiteral("Veranda"), QStringLiteral("Dehors")};
    for (int i = 1; i <= 200; ++i) {
        Settings::Table t{QString::number(i), s.tables.rooms[i % 3], 2, 4, {}, i % 17 != 0};
        if (i > 1)
            t.joinable << QString::number(i - 1);
        if (i < 200)
            t.joinable << QString::number(i + 1);
        s.tables.tables.push_back(t);
    }
    for (Settings::Meal& m : s.meals) {
        for (int d = 0; d < 7; ++d)
            m.days[size_t(d)].coversLimit = 60 + d * 5;
        m.days[0].open = false;
        m.arrivalsPer15 = 20;
    }
    for (QDate d(2016, 1, 4); d.year() < 2026; d = d.addDays(7))
        s.closures.push_back({d, d, QStringLiteral("Riposo settimanale")});
    for (int y = 2016; y < 2026; ++y)
        s.closures.push_back({QDate(y, 8, 8), QDate(y, 8, 24), QStringLiteral("Ferie estive")});
    s.durations = {{1, 90}, {3, 120}, {5, 150}, {7, 180}, {11, 210}};
    return s;
}

// The startup screen shown without a settings file and with a full one, in turns, in a program
// folder of its own (the archive linked into it, the day's copy already made).
void benchStartupStore(const QString& folder, int n, double raw) {
    const int runs = runsFor(n);
    QTemporaryDir program;
    linkArchive(QFileInfo(Archivio::pathIn(folder)).absoluteFilePath(), Archivio::pathIn(program.path()));
    AppEnv::setProgramFolder(program.path());
    const Settings::All settings = fullSettings();
    if (!SettingsStore::saveAllTo(program.path(), settings).isEmpty())
        return;
    const QString store = Store::pathIn(program.path());
    const QString away = store + QStringLiteral(".via");
    frmAvvio->show(); // polishing, untimed
    QCoreApplication::processEvents();
    frmAvvio->backups()->waitForIdle();
    auto* list = frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"));
    double without = 1e300, with = 1e300;
    for (int i = 0; i < runs; ++i) {
        QFile::rename(store, away);
        without = std::min(without, timedShow(list, [] {}));
        QFile::rename(away, store);
        with = std::min(with, timedShow(list, [] {}));
    }
    const bool read = frmAvvio->settings() == settings;
    // The settings read on their own (open, integrity check, every section), as the screen does.
    const double readMs = bestOf(runs, [&] { SettingsStore::loadFrom(program.path(), 250); });
    report("startup-no-store", "startup screen shown, no settings file", n, without, raw);
    report("startup-store", "startup screen shown, settings of 200 tables and 10 years of closures", n, with, raw,
           peakRssMb(),
           QStringLiteral("+%1 ms over no settings file; the settings read alone in %2 ms (%3 closures)%4")
               .arg(with - without, 0, 'f', 1)
               .arg(readMs, 0, 'f', 1)
               .arg(settings.closures.size())
               .arg(read ? QString() : QStringLiteral("; SETTINGS NOT READ BACK")));
    frmAvvio->hide();
    AppEnv::setProgramFolder(folder);
}

// The startup list as it was filled before the calendar had figures, and as it is filled now.
void benchStartupCalendar(const QString& folder, int n, double raw) {
    const int runs = runsFor(n);
    frmAvvio->show();
    QCoreApplication::processEvents();
    auto* list = frmAvvio->findChild<SummaryList*>(QStringLiteral("lstRecords"));
    auto* calendar = frmAvvio->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti"));
    const double listOnly = bestOf(runs, [&] {
        list->fill([&](SummaryList::Lines& lines) {
            Archivio::scan(folder, [&](const TScheda& card, int position) {
                if (Rules::imminent(card, kToday))
                    lines.push_back({SummaryLine(card), position});
            });
        });
    });
    const double withFigures = bestOf(runs, [&] { frmAvvio->btnCaricaListaClick(); });
    // The heap the figures and the calendar's day formats hold: the list is refilled to the same size.
    calendar->setFigures(DayFigures());
    returnFreeMemory();
    const size_t before = mallinfo2().uordblks;
    frmAvvio->btnCaricaListaClick();
    const size_t after = mallinfo2().uordblks;
    const double heldMb = (double(after) - double(before)) / 1e6;
    report("startup-list-alone", "startup list alone (the scan as before the calendar figures)", n, listOnly, raw);
    report("startup-calendar", "startup list with the calendar's per-day figures (one scan)", n, withFigures, raw,
           peakRssMb(),
           QStringLiteral("+%1 ms over the list alone; figures and formats hold %2 MB; %3 busy days")
               .arg(withFigures - listOnly, 0, 'f', 1)
               .arg(heldMb, 0, 'f', 2)
               .arg(calendar->figures().dayCount()));
}

// The day sheet of the busiest day of the archive, from reading the day's cards to the prepared pages.
void benchDaySheet(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    DayFigures figures;
    Archivio::scan(folder, [&](const TScheda& card, int) { figures.add(card); });
    QDate busiest;
    int most = -1;
    figures.forEach([&](QDate date, const DayFigures::Day& day) {
        if (day.bookings > most) {
            most = day.bookings;
            busiest = date;
        }
    });
    int pages = 0;
    const double ms = bestOf(runs, [&] {
        const QList<TScheda> cards = DaySheet::cardsOf(busiest);
        pages = DaySheet::make(busiest, cards)->prepared().pageCount();
    });
    report("daysheet", "day sheet of the busiest day read and prepared", n, ms, raw, peakRssMb(),
           QStringLiteral("%1 bookings, %2 pages").arg(most).arg(pages));
}

// The reminders window on a day of 300 bookings: 300 cards are appended for tomorrow (the file is cut
// back to its size at the end, and a store this case made is removed), a third of them get a
// reminder recorded, the program's day index is built, then the window is opened until its grid
// has painted.
void benchReminders(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 7, 5);
    const QString path = Archivio::pathIn(folder);
    const qint64 size = QFileInfo(path).size();
    const bool hadStore = QFile::exists(Store::pathIn(folder));
    struct Restore {
        QString path, store;
        qint64 size;
        bool hadStore;
        ~Restore() {
            QFile::resize(path, size);
            if (!hadStore)
                QFile::remove(store);
        }
    } restore{path, Store::pathIn(folder), size, hadStore};
    const QDate day = kToday.addDays(1);
    const int first = int(size / TScheda::Size) + 1;
    {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return;
        for (int i = 0; i < 300; ++i) {
            TScheda card;
            card.set(Campo::Data, day.toString(QStringLiteral("dd/MM/yyyy")));
            card.set(Campo::OreApp, QStringLiteral("%1").arg(12 + i % 11, 2, 10, QLatin1Char('0')));
            card.set(Campo::MinutiApp, QStringLiteral("%1").arg(i % 4 * 15, 2, 10, QLatin1Char('0')));
            card.set(Campo::Contatto, QStringLiteral("Cliente %1").arg(i));
            card.set(Campo::Tel, QStringLiteral("333 %1").arg(1000000 + i));
            card.set(Campo::Cel, QStringLiteral("4"));
            card.set(Campo::Ottemperata, QStringLiteral("No"));
            file.write(card.bytes(), TScheda::Size);
        }
    }
    {
        Store store(folder, Store::Need::Write);
        for (int i = 0; i < 300; i += 3)
            Reminders::record(store.db(), first + i, Archivio::readAt(folder, first + i), ReminderChannel::WhatsApp,
                              QDateTime(kToday, QTime(12, 5)));
    }
    dayBook->rebuild(folder);
    while (!dayBook->isReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    double best = 1e300;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        returnFreeMemory();
        QElapsedTimer t;
        t.start();
        TfrmPromemoria window(frmAvvio, day);
        auto* grid = window.findChild<QWidget*>(QStringLiteral("grdPromemoria"));
        PaintWatch watch(static_cast<QAbstractScrollArea*>(grid)->viewport());
        Modal::onNext([&](QDialog* d) {
            waitForPaint(watch);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            rows = int(window.rows().size());
            d->close();
        });
        Modal::exec(&window);
    }
    report("reminders", "reminders window on a day of 300 bookings (day index ready)", n, best, raw, peakRssMb(),
           QStringLiteral("%1 rows").arg(rows));
}

void benchLookup(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 9, 5);
    const int position = n / 2;
    const QString line = SummaryLine(Archivio::readAt(folder, position));
    int loaded = 0;
    // As a double-click does: the record at the line's position, or (position 0 here, or a record
    // that no longer gives the line) the scan of the whole archive.
    auto load = [&](int from) {
        if (auto found = ChosenCard::trace(folder, line, from)) {
            frmArchivio_Scadenze->MostraScheda(found->card, found->position);
            loaded = found->position;
        }
    };
    const double directMs = bestOf(runs, [&] { load(position); });
    report("lookup-direct", "chosen card: read at the line's position", n, directMs, raw);
    const double scanMs = bestOf(runs, [&] { load(0); });
    report("lookup-scan", "chosen card: scan of the whole archive", n, scanMs, raw, -1,
           loaded == position ? QString() : QStringLiteral("found at %1").arg(loaded));
}

enum class ExportKind { Archive, Imminent, Day, Month };

std::unique_ptr<ExportWindow> makeExport(ExportKind kind) {
    switch (kind) {
    case ExportKind::Archive:
        return std::make_unique<TfrmExpScadenzario>(frmAvvio);
    case ExportKind::Imminent:
        return std::make_unique<TfrmExpImminenti>(frmAvvio);
    case ExportKind::Day:
        return std::make_unique<TfrmExpGiornaliere>(frmAvvio);
    case ExportKind::Month:
        return std::make_unique<TfrmExpMensili>(frmAvvio);
    }
    return {};
}

// Opens the window the way its opener does and waits until its grid has painted; then hands the
// shown window to `then` (if any) and closes it. Returns the time to the painted grid and the rows.
std::pair<double, int> openExport(ExportKind kind, const std::function<void(ExportWindow&)>& then = {}) {
    QElapsedTimer t;
    t.start();
    double ms = 0;
    int rows = 0;
    std::unique_ptr<ExportWindow> window = makeExport(kind);
    auto* grid = window->findChild<ExportGridView*>(QStringLiteral("grdRecords"));
    PaintWatch watch(grid->viewport());
    Modal::onNext([&](QDialog*) {
        waitForPaint(watch);
        ms = t.nsecsElapsed() / 1e6;
        rows = grid->model()->rowCount();
        if (then)
            then(*window);
    });
    Modal::exec(window.get());
    return {ms, rows};
}

void benchExport(ExportKind kind, const char* key, const char* label, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    double best = 1e300;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        returnFreeMemory();
        auto [ms, r] = openExport(kind);
        best = std::min(best, ms);
        rows = r;
    }
    report(key, label, n, best, raw, peakRssMb(), QStringLiteral("%1 rows").arg(rows));
}

// The whole archive's file, and the same bytes written by a plain buffered write.
void benchExportFile(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    const QString path = QDir(folder).filePath(QStringLiteral("Riepilogo_Prenotazioni.xls"));
    double best = 1e300;
    openExport(ExportKind::Archive, [&](ExportWindow& window) {
        auto* grid = window.findChild<ExportGridView*>(QStringLiteral("grdRecords"));
        best = bestOf(runs, [&] {
            Dialogs::queueAnswer(Dialogs::Yes); // export now
            Dialogs::queueAnswer(Dialogs::No);  // do not open the file
            ExportGrid(&window, grid, QStringLiteral("Riepilogo_Prenotazioni.xls"),
                       QStringLiteral("Riepilogo Prenotazioni"), ExportColumns::Note);
        });
    });
    const long peak = peakRssMb(); // before the file is read back for the plain write
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    written.close();
    const QString plainPath = QDir(folder).filePath(QStringLiteral("plain-write.bin"));
    // The floor: the same bytes handed to a buffered C stream in 64 KiB pieces.
    const double plain = bestOf(runs, [&] {
        std::FILE* out = std::fopen(QFile::encodeName(plainPath).constData(), "wb");
        if (!out)
            return;
        const qsizetype piece = 64 * 1024;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            std::fwrite(bytes.constData() + at, 1, size_t(std::min(piece, bytes.size() - at)), out);
        std::fclose(out);
    });
    QFile::remove(plainPath);
    QFile::remove(path);
    report("export-file", "spreadsheet file of the whole archive written", n, best, raw, peak,
           QStringLiteral("%1 MB; %2x the plain write (%3 ms)")
               .arg(bytes.size() / 1e6, 0, 'f', 0)
               .arg(best / plain, 0, 'f', 2)
               .arg(plain, 0, 'f', 0));
    report("plain-write", "plain buffered write of the same bytes", n, plain, raw);
}

// "Salva come…" on the whole archive's grid: each format written as the command writes it (beside the
// target under a temporary name, then renamed), the .xls page being the measure of the other two.
void benchSaveAs(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 3, 1);
    double xls = 1e300, csv = 1e300, xlsx = 1e300;
    long peakBefore = 0;
    openExport(ExportKind::Archive, [&](ExportWindow& window) {
        const ExportGridModel& grid = *window.findChild<ExportGridView*>(QStringLiteral("grdRecords"))->grid();
        const SheetContent sheet{grid, QStringLiteral("Riepilogo Prenotazioni"), ExportColumns::Note};
        auto viaDevice = [&](const QString& name,
                             void (*write)(QIODevice&, const SheetContent&, const SheetProgress&)) {
            return bestOf(runs, [&] {
                FileReplacement file(QDir(folder).filePath(name));
                QFile out(file.temporaryPath());
                out.open(QIODevice::WriteOnly);
                write(out, sheet, {});
                out.close();
                file.commit();
            });
        };
        peakBefore = peakRssMb();
        xls = viaDevice(QStringLiteral("bench.xls"), SheetFiles::writeXls);
        csv = viaDevice(QStringLiteral("bench.csv"), SheetFiles::writeCsv);
        xlsx = bestOf(runs, [&] {
            FileReplacement file(QDir(folder).filePath(QStringLiteral("bench.xlsx")));
            SheetFiles::writeXlsx(file.temporaryPath(), sheet);
            file.commit();
        });
    });
    auto size = [&](const char* name) { return QFileInfo(QDir(folder).filePath(QLatin1String(name))).size() / 1e6; };
    report("saveas-xls", "Salva come: .xls page of the whole archive", n, xls, raw, -1,
           QStringLiteral("%1 MB").arg(size("bench.xls"), 0, 'f', 0));
    report("saveas-csv", "Salva come: .csv of the whole archive", n, csv, raw, -1,
           QStringLiteral("%1 MB; %2x the .xls").arg(size("bench.csv"), 0, 'f', 0).arg(csv / xls, 0, 'f', 2));
    report("saveas-xlsx", "Salva come: .xlsx of the whole archive", n, xlsx, raw, peakRssMb(),
           QStringLiteral("%1 MB; %2x the .xls; peak before the writes %3 MB")
               .arg(size("bench.xlsx"), 0, 'f', 0)
               .arg(xlsx / xls, 0, 'f', 2)
               .arg(peakBefore));
    for (const char* name : {"bench.xls", "bench.csv", "bench.xlsx"})
        QFile::remove(QDir(folder).filePath(QLatin1String(name)));
}

// "Trova" on a list's panel with a text no line holds: every line is tested once, in ms.
double findNothing(QWidget* panel) {
    panel->findChild<QLineEdit*>(QStringLiteral("txtTrova"))->setText(QStringLiteral("nessuna riga lo contiene"));
    QElapsedTimer t;
    t.start();
    panel->findChild<QPushButton*>(QStringLiteral("btnTrova"))->click();
    return t.nsecsElapsed() / 1e6;
}

// Scrolling a long list a page at a time, each page painted at once: the slowest page, in ms.
double slowestPage(SummaryList* list) {
    double slowest = 0;
    QScrollBar* bar = list->verticalScrollBar();
    const int pages = 30;
    for (int i = 1; i <= pages; ++i) {
        QElapsedTimer t;
        t.start();
        bar->setValue(int(qint64(bar->maximum()) * i / pages));
        list->viewport()->repaint();
        slowest = std::max(slowest, t.nsecsElapsed() / 1e6);
    }
    return slowest;
}

enum class SummaryKind { Pending, Expired, Fulfilled };

std::unique_ptr<SummaryWindow> makeSummary(SummaryKind kind) {
    switch (kind) {
    case SummaryKind::Pending:
        return std::make_unique<TfrmConfermati>(frmArchivio_Scadenze);
    case SummaryKind::Expired:
        return std::make_unique<TfrmScaduti>(frmArchivio_Scadenze);
    case SummaryKind::Fulfilled:
        return std::make_unique<TfrmAssolti>(frmArchivio_Scadenze);
    }
    return {};
}

// The summary opened from the editor until its list has painted; then a page-by-page scroll.
void benchSummary(SummaryKind kind, const char* key, const char* label, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    double best = 1e300;
    double scroll = 1e300; // the slowest page, in the run where it was least slow
    double find = 1e300;
    int lines = 0;
    for (int i = 0; i < runs; ++i) {
        returnFreeMemory();
        QElapsedTimer t;
        t.start();
        std::unique_ptr<SummaryWindow> window = makeSummary(kind);
        SummaryList* list = window->panel()->list();
        PaintWatch watch(list->viewport());
        Modal::onNext([&](QDialog*) {
            waitForPaint(watch);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            lines = list->count();
            scroll = std::min(scroll, slowestPage(list));
            find = std::min(find, findNothing(window->panel()));
        });
        Modal::exec(window.get());
    }
    report(key, label, n, best, raw, peakRssMb(),
           QStringLiteral("%1 lines; slowest page of a scroll %2 ms; Trova without a match %3 ms")
               .arg(lines)
               .arg(scroll, 0, 'f', 1)
               .arg(find, 0, 'f', 0));
}

// "Cerca" on the search window until the results list has painted: with two criteria (customer
// "rossi", meal "cena") or with none (every card).
void benchSearch(bool twoCriteria, const char* key, const char* label, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    double best = 1e300;
    double scroll = 1e300; // the slowest page, in the run where it was least slow
    int lines = 0;
    for (int i = 0; i < runs; ++i) {
        returnFreeMemory();
        TfrmTrovaScadenze window(frmArchivio_Scadenze);
        window.lblMemory()->setText(QStringLiteral("scadenze"));
        Modal::onNext([&](QDialog*) {
            if (twoCriteria) {
                window.findChild<QLineEdit*>(QStringLiteral("txtContatto"))->setText(QStringLiteral("rossi"));
                window.findChild<QLineEdit*>(QStringLiteral("txtTipologia"))->setText(QStringLiteral("cena"));
            }
            auto* list = window.findChild<SummaryList*>();
            PaintWatch watch(list->viewport());
            QElapsedTimer t;
            t.start();
            window.findChild<QPushButton*>(QStringLiteral("btnCerca"))->click();
            waitForPaint(watch);
            best = std::min(best, t.nsecsElapsed() / 1e6);
            lines = list->count();
            scroll = std::min(scroll, slowestPage(list));
        });
        Modal::exec(&window);
    }
    report(key, label, n, best, raw, peakRssMb(),
           QStringLiteral("%1 lines; slowest page of a scroll %2 ms").arg(lines).arg(scroll, 0, 'f', 1));
}

// The list model alone on every card: collecting the lines (the scan included) and sorting them.
void benchListModel(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    double collect = 1e300, sort = 1e300;
    for (int i = 0; i < runs; ++i) {
        returnFreeMemory();
        SummaryList::Lines lines;
        QElapsedTimer t;
        t.start();
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            lines.appendBytes(SummaryLineBytes(card).bytes(), position);
        });
        collect = std::min(collect, t.nsecsElapsed() / 1e6);
        t.restart();
        SummaryList::sortLines(lines);
        sort = std::min(sort, t.nsecsElapsed() / 1e6);
    }
    report("list-collect", "every card's line collected into the list (no window)", n, collect, raw);
    report("list-sort", "those lines sorted in the list's order", n, sort, raw, peakRssMb());
}

// The dining room plan: opened on the busiest day, a 300-booking day laid out, a move saved.
void benchPlan(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 5, 3);
    DayFigures figures;
    Archivio::scan(folder, [&](const TScheda& card, int) { figures.add(card); });
    std::vector<std::pair<int, QDate>> days;
    figures.forEach([&](QDate date, const DayFigures::Day& day) { days.push_back({day.bookings, date}); });
    std::sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const QDate busiest = days.front().second;

    // The cards by date, built on the worker as the windows ask for them.
    QElapsedTimer t;
    t.start();
    dayBook->rebuild(folder);
    while (!dayBook->isReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    report("plan-index", "cards by date built on the worker (once, for every window)", n, t.nsecsElapsed() / 1e6, raw,
           peakRssMb());

    int bookings = 0;
    const double open = bestOf(runs, [&] {
        TfrmPianoSala window(frmAvvio, busiest);
        PaintWatch watch(window.plan()->viewport());
        window.show();
        waitForPaint(watch);
        bookings = int(window.plan()->layout().bookings.size());
        window.close();
    });
    report("plan-open", "plan of the busiest day opened until painted", n, open, raw, peakRssMb(),
           QStringLiteral("%1 bookings").arg(bookings));

    // Three hundred bookings: the cards of the busiest days, read through the index and laid out
    // as one day on the plan.
    std::vector<int> positions;
    for (const auto& [count, date] : days) {
        for (int p : dayBook->index().positionsOn(date))
            positions.push_back(p);
        if (positions.size() >= 300)
            break;
    }
    positions.resize(std::min<size_t>(positions.size(), 300));
    std::sort(positions.begin(), positions.end());
    const Settings::All settings = SettingsStore::loadFrom(folder, 250).settings;
    TfrmPianoSala window(frmAvvio, busiest);
    window.show();
    const double three = bestOf(runs, [&] {
        std::vector<DayCard> cards = DayIndex::cardsOn(folder, positions);
        for (DayCard& c : cards)
            c.card.set(Campo::Data, busiest.toString(QStringLiteral("dd/MM/yyyy")));
        PlanView* view = window.plan();
        PaintWatch watch(view->viewport());
        view->showDay(PlanDay::build(settings, busiest, cards), settings, kToday, 0);
        view->viewport()->update();
        waitForPaint(watch);
    });
    report("plan-300", "a 300-booking day read through the index, laid out and painted", n, three, raw, peakRssMb(),
           QStringLiteral("%1 bookings").arg(positions.size()));

    // A move: the check, the guarded rewrite and the plan read again; then back again.
    window.refresh();
    PlanView* view = window.plan();
    int block = -1;
    for (size_t i = 0; i < view->layout().blocks.size() && block < 0; ++i)
        if (view->layout().bookings[size_t(view->layout().blocks[i].booking)].arrival >= 12 * 60)
            block = int(i);
    double move = 0;
    if (block >= 0) {
        move =
            bestOf(runs,
                   [&] {
                       const PlanDay::Block b = view->layout().blocks[size_t(block)];
                       const int position = view->layout().bookings[size_t(b.booking)].position;
                       Dialogs::queueAnswer(Dialogs::Yes);
                       emit view->moveRequested(block, b.row, b.start + PlanDay::kStep);
                       for (size_t i = 0; i < view->layout().blocks.size(); ++i)
                           if (view->layout().bookings[size_t(view->layout().blocks[i].booking)].position == position)
                               block = int(i);
                       Dialogs::queueAnswer(Dialogs::Yes);
                       emit view->moveRequested(block, b.row, b.start);
                       for (size_t i = 0; i < view->layout().blocks.size(); ++i)
                           if (view->layout().bookings[size_t(view->layout().blocks[i].booking)].position == position)
                               block = int(i);
                   }) /
            2;
    }
    report("plan-move", "a block moved: checks, guarded rewrite, plan read again", n, move, raw);
    window.close();
}

// Sala on the busiest day: its cards read through the day index (what a change of day costs), a
// room of 80 tables painted with their states at a minute, and a step of the time slider (the tables
// at the new minute worked out from the cards already read, and the room painted again).
void benchSala(const QString& folder, int n, double raw) {
    const int runs = runsFor(n, 7, 5);
    dayBook->rebuild(folder);
    while (!dayBook->isReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QDate busiest;
    int most = -1;
    for (QDate d = kToday.addYears(-1); d <= kToday; d = d.addDays(1))
        if (const int count = int(dayBook->index().positionsOn(d).size()); count > most) {
            most = count;
            busiest = d;
        }
    std::vector<DayCard> cards;
    const double day = bestOf(runs, [&] { cards = DayIndex::cardsOn(folder, dayBook->index().positionsOn(busiest)); });
    report("sala-day", "Sala: the busiest day's cards read through the day index", n, day, raw, peakRssMb(),
           QStringLiteral("%1 cards").arg(cards.size()));

    // Eighty tables in ten rows of eight, a wall and the bar; the day's bookings dealt out among them.
    Settings::All settings = Settings::defaults();
    settings.tables.rooms = {QStringLiteral("Sala")};
    RoomDrawing::Room room;
    room.name = QStringLiteral("Sala");
    room.frame = {2000, 2400, 50};
    room.shapes = {{RoomDrawing::ShapeKind::Wall, {1000, 10, 2000, 20, 0}, {}},
                   {RoomDrawing::ShapeKind::Bar, {1000, 2320, 600, 80, 0}, QStringLiteral("Bancone")}};
    for (int i = 0; i < 80; ++i) {
        const QString name = QString::number(i + 1);
        const int seats = i % 3 == 0 ? 6 : 4;
        settings.tables.tables.push_back({name, QStringLiteral("Sala"), 1, seats, {}, true});
        const RoomDrawing::TableShape shape =
            i % 5 == 0 ? RoomDrawing::TableShape::Round : RoomDrawing::shapeFor(seats);
        RoomDrawing::Box box = RoomDrawing::sizeFor(shape, seats);
        box.x = 130 + (i % 8) * 250;
        box.y = 150 + (i / 8) * 215;
        room.tables.push_back({name, shape, box});
    }
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i].card.set(Campo::Causale, QString::number(int(i % 80) + 1));
    SalaView view;
    view.resize(880, 518);
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    int minute = 20 * 60;
    const auto at = [&] { return TablesNow::at(settings, busiest, cards, {}, minute, 15); };
    view.show({room}, at());
    const double paint = bestOf(runs * 4, [&] { view.render(&canvas); });
    report("sala-paint", "Sala: a room of 80 tables painted with their states", n, paint, raw, -1,
           QStringLiteral("%1 bookings; target 16 ms").arg(cards.size()));
    const double step = bestOf(runs * 4, [&] {
        minute += 5;
        view.show({room}, at());
        view.render(&canvas);
    });
    report("sala-slider", "Sala: a step of the time slider, tables worked out and painted", n, step, raw, -1,
           QStringLiteral("%1 bookings").arg(cards.size()));
}

struct Case {
    const char* name;
    std::function<void(const QString& folder, int n, double raw)> run;
};

// The statistics window's charts for a year's figures: every chart and the tinted grid made and
// painted at the window's sizes (the figures themselves are bench_core's stats rows).
void benchStatsCharts(const QString& folder, int n, double raw) {
    Settings::All restaurant = Settings::defaults();
    for (int t = 1; t <= 30; ++t) {
        Settings::Table table;
        table.name = QString::number(t);
        table.seatsMax = 4;
        restaurant.tables.tables.push_back(table);
    }
    const Statistics::Figures f =
        *Statistics::compute(folder, QDate(kToday.year(), 1, 1), QDate(kToday.year(), 12, 31), restaurant);
    const auto paint = [](QChart* chart, QSize size) {
        QChartView view(chart);
        view.resize(size);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        view.render(&painter);
    };
    const double ms = bestOf(7, [&] {
        paint(StatsCharts::seriesChart(f), QSize(890, 290));
        for (QChart* chart : {StatsCharts::sizesChart(f), StatsCharts::outcomesChart(f), StatsCharts::leadsChart(f),
                              StatsCharts::occupancyChart(f)})
            paint(chart, QSize(430, 240));
        QTableWidget grid;
        grid.resize(430, 240);
        StatsCharts::fillHeatGrid(&grid, f);
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        grid.render(&painter);
    });
    report("stats-charts", "statistics: a year's charts and grid made and painted", n, ms, raw, -1,
           QStringLiteral("%1 bookings").arg(f.totals.bookings));
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"startup", [](const QString&, int n, double raw) { benchStartup(n, raw); }},
        {"startup-backup", benchStartupWithBackup},
        {"startup-calendar", benchStartupCalendar},
        {"startup-store", benchStartupStore},
        {"daysheet", benchDaySheet},
        {"reminders", benchReminders},
        {"lookup", benchLookup},
        {"sala", benchSala},
        {"stats-charts", benchStatsCharts},
        {"export-archive",
         [](const QString&, int n, double raw) {
             benchExport(ExportKind::Archive, "export-archive", "whole-archive export window shown", n, raw);
         }},
        {"export-imminent",
         [](const QString&, int n, double raw) {
             benchExport(ExportKind::Imminent, "export-imminent", "imminent export window shown", n, raw);
         }},
        {"export-day",
         [](const QString&, int n, double raw) {
             benchExport(ExportKind::Day, "export-day", "day export window shown", n, raw);
         }},
        {"export-month",
         [](const QString&, int n, double raw) {
             benchExport(ExportKind::Month, "export-month", "month export window shown", n, raw);
         }},
        {"export-file", benchExportFile},
        {"export-xlsx", benchSaveAs},
        {"summary-pending",
         [](const QString&, int n, double raw) {
             benchSummary(SummaryKind::Pending, "summary-pending", "pending summary shown", n, raw);
         }},
        {"summary-pending-worst",
         [](const QString&, int n, double raw) {
             benchSummary(SummaryKind::Pending, "summary-pending-worst", "pending summary, no card fulfilled", n, raw);
         }},
        {"summary-expired",
         [](const QString&, int n, double raw) {
             benchSummary(SummaryKind::Expired, "summary-expired", "expired summary shown", n, raw);
         }},
        {"summary-fulfilled",
         [](const QString&, int n, double raw) {
             benchSummary(SummaryKind::Fulfilled, "summary-fulfilled", "fulfilled summary shown", n, raw);
         }},
        {"search-two", [](const QString&, int n,
                          double raw) { benchSearch(true, "search-two", "search, customer and meal given", n, raw); }},
        {"search-none",
         [](const QString&, int n, double raw) {
             benchSearch(false, "search-none", "search with no criterion (every card)", n, raw);
         }},
        {"list-every-card", benchListModel},
        {"plan", benchPlan},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strcmp(argv[1], "--cases") == 0) {
        for (const Case& c : cases())
            std::printf("%s\n", c.name);
        return 0;
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); // as the program does
    const QStringList args = app.arguments();
    const auto which = std::find_if(cases().begin(), cases().end(),
                                    [&](const Case& c) { return args.value(1) == QLatin1String(c.name); });
    if (args.size() < 3 || which == cases().end()) {
        std::fprintf(stderr, "usage: bench_windows CASE FOLDER (bench_windows --cases lists the cases)\n");
        return 2;
    }
    const QString folder = args[2];
    AppEnv::setProgramFolder(folder);
    AppEnv::setToday(kToday);
    Dialogs::setScripted(true);
    const int n = cardsIn(folder);
    const double raw = rawReadMs(Archivio::pathIn(folder));
    WindowSet::create();
    frmAvvio->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"))->setSelectedDate(kToday);
    which->run(folder, n, raw);
    WindowSet::destroy();
    return 0;
}
