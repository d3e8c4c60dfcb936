// The statistics window's figure of the deposits.
#include "stats/StatsDeposits.h"

#include "archive/Archivio.h"
#include "platform/AppEnv.h"
#include "platform/Look.h"
#include "store/SettingsCache.h"
#include "stats/StatsCharts.h"
#include "stats/StatsPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGridLayout>
#include <QLocale>
#include <QThread>
#include <QValueAxis>

namespace {
const QLocale& italian() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// The year is padded to two digits, so 2005 gives "05". It keeps equal months of different years
// apart, as the category axis needs distinct names.
QString monthName(QDate month, bool oneYear) {
    const QString name = italian().standaloneMonthName(month.month(), QLocale::ShortFormat);
    return oneYear ? name : name + QLatin1Char(' ') + QString::number(month.year() % 100).rightJustified(2, '0');
}

// Draws one set of bars per kind of deposit event, with a group for each month. The caller owns
// the chart until a panel takes it.
QChart* chartOf(const DepositFigures::Figures& f) {
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(Look::font(QStringLiteral("Tahoma"), 10));
    auto* series = new QBarSeries;
    struct Kind {
        const char* name;
        QColor colour;
        // A pointer to the month's counter, so that one loop can fill all four sets.
        int DepositFigures::Month::*field;
    };
    const Kind kinds[] = {{"Richieste", QColor(0x5B, 0x8D, 0xB8), &DepositFigures::Month::asked},
                          {"Pagate", QColor(0x3C, 0x8D, 0x5A), &DepositFigures::Month::paid},
                          {"Trattenute", QColor(0xC6, 0x28, 0x28), &DepositFigures::Month::kept},
                          {"Restituite", QColor(0xE0, 0xA0, 0x30), &DepositFigures::Month::refunded}};
    int largest = 0;
    for (const Kind& k : kinds) {
        auto* set = new QBarSet(QString::fromLatin1(k.name));
        set->setColor(k.colour);
        set->setBorderColor(k.colour);
        for (const DepositFigures::Month& m : f.months) {
            *set << m.*k.field;
            largest = std::max(largest, m.*k.field);
        }
        series->append(set);
    }
    chart->addSeries(series);
    // front() and back() may not be called on an empty list, hence the first test. Comparing only
    // the two ends relies on the months being in date order.
    const bool oneYear = f.months.empty() || f.months.front().month.year() == f.months.back().month.year();
    QStringList names;
    for (const DepositFigures::Month& m : f.months)
        names << monthName(m.month, oneYear);
    auto* x = new QBarCategoryAxis;
    x->append(names);
    x->setLabelsFont(Look::font(QStringLiteral("Tahoma"), 10));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // A top of at least 4 gives Qt's five default ticks the whole values 0, 1, 2, 3 and 4 when the
    // counts are small.
    y->setRange(0, std::max(4, largest));
    y->setLabelFormat(QStringLiteral("%d"));
    y->setLabelsFont(Look::font(QStringLiteral("Tahoma"), 10));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

// A side without bookings has no rate, so it gets a dash.
QString rateText(const DepositFigures::Side& s) {
    return s.bookings ? StatsCharts::percent(s.rate()) : QStringLiteral("—");
}
} // namespace

// The page is the parent of both this object and the panel, so Qt deletes them with it. The panel
// stays hidden until show() decides that it has something to tell.
StatsDeposits::StatsDeposits(QGridLayout* grid, int row, int column, QWidget* page) : QObject(page) {
    m_panel = new StatsPanel(QStringLiteral("Caparre"), QStringLiteral("Caparre e mancate presentazioni"), page);
    m_panel->setMinimumHeight(280);
    m_panel->hide();
    grid->addWidget(m_panel, row, column);
}

StatsDeposits::~StatsDeposits() {
    // Destroying a QThread that is still running aborts the program, so the worker is told to stop
    // and waited for first.
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

QString StatsDeposits::sideBySide(const DepositFigures::Figures& f) {
    // Each arg() fills the lowest placeholder left, so the calls must keep this order. The percent
    // sign inside a rate is followed by a bracket and isn't taken for a placeholder.
    return QStringLiteral("Non presentati: %1 su %2 con caparra pagata (%3), %4 su %5 senza (%6).")
        .arg(f.withPaid.noShows)
        .arg(f.withPaid.bookings)
        .arg(rateText(f.withPaid))
        .arg(f.withoutPaid.noShows)
        .arg(f.withoutPaid.bookings)
        .arg(rateText(f.withoutPaid));
}

// At most one worker runs at a time. A request made meanwhile is only stored and the worker told
// to stop; if B and then C arrive while A is being read, C replaces B and is the next to run.
void StatsDeposits::start(const QString& folder, QDate from, QDate to) {
    m_next = Next{folder, from, to};
    if (m_thread) {
        m_cancel->store(true); // ended() starts the new period
        return;
    }
    // Every run gets its own flag and result. The worker holds copies of these pointers and of the
    // request, so it never touches this object's members.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_result = std::make_shared<std::optional<DepositFigures::Figures>>();
    m_thread = QThread::create([next = *m_next, cancel = m_cancel, result = m_result] {
        try {
            *result = DepositFigures::compute(next.folder, next.from, next.to, cancel.get());
        } catch (const ArchiveError&) {
            // the window's own reading tells it
        }
    });
    // Cleared only after the lambda has copied it. From here on, a value in m_next means that a
    // newer period is waiting.
    m_next.reset();
    connect(m_thread, &QThread::finished, this, &StatsDeposits::ended); // queued: it ends on the worker
    m_thread->start(QThread::LowPriority);
}

void StatsDeposits::ended() {
    // finished is emitted just before the thread really ends, so it must be waited for before it
    // is deleted.
    m_thread->wait();
    delete m_thread;
    // Must be null before start() is called below, which would otherwise take the old worker for a
    // running one and only store the request.
    m_thread = nullptr;
    const auto result = std::move(m_result);
    // A newer period is waiting: the result just read is dropped and shown() isn't emitted until
    // the latest one is done.
    if (m_next) {
        const Next next = *m_next;
        start(next.folder, next.from, next.to);
        return;
    }
    // Without a result, as after an ArchiveError, the panel stays as it was. The signal is emitted
    // all the same, so whoever waits for it isn't left waiting.
    if (*result)
        show(**result);
    emit shown();
}

void StatsDeposits::show(const DepositFigures::Figures& f) {
    StatsCharts::Table table;
    table.headers = {QStringLiteral("Mese"), QStringLiteral("Richieste"), QStringLiteral("Pagate"),
                     QStringLiteral("Trattenute"), QStringLiteral("Restituite")};
    DepositFigures::Month total;
    const bool oneYear = f.months.empty() || f.months.front().month.year() == f.months.back().month.year();
    for (const DepositFigures::Month& m : f.months) {
        table.rows << QStringList{monthName(m.month, oneYear), QString::number(m.asked), QString::number(m.paid),
                                  QString::number(m.kept), QString::number(m.refunded)};
        total.asked += m.asked;
        total.paid += m.paid;
        total.kept += m.kept;
        total.refunded += m.refunded;
    }
    table.rows << QStringList{QStringLiteral("Totale"), QString::number(total.asked), QString::number(total.paid),
                              QString::number(total.kept), QString::number(total.refunded)};
    const bool any = total.asked + total.paid + total.kept + total.refunded > 0;
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    // A period without any deposits still shows the panel, full of zeros, if the rules ask for
    // them. Figures that aren't known hide it in any case.
    m_panel->setVisible(f.known && (any || (settings && settings->deposits.asksAny())));
    m_panel->setChart(chartOf(f));
    m_panel->setTable(table.headers, table.rows);
    m_panel->setFootnote(sideBySide(f));
}
