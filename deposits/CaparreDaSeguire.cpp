// The deposits to chase.
#include "deposits/CaparreDaSeguire.h"

#include "archive/Archivio.h"
#include "archive/Text.h"
#include "deposits/Caparra.h"
#include "deposits/DepositMark.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "store/SettingsCache.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>

namespace {
// Lists the coming bookings whose deposit is late or falls due by tomorrow, and keeps a notice and
// a command button in step with that list. One toChase overload collects the cards from the
// archive and passes them to the other, which matches given cards against the store; both answer
// with an empty list when something cannot be read. The window's load fills the grid so that grid
// row and m_rows index agree, which btnApriClick relies on to open TfrmCaparra for the chosen
// booking. After the list closes, the notice recounts from the cards it kept, while the command
// reads the archive again.
enum Column { Name, Day, Time, Persons, Telephone, Deposit, ColumnCount };
const QColor kLate(0xb0, 0x00, 0x20);

// A count of zero is left out with its comma: 2 late and 1 soon give "2 caparre scadute, 1 in
// scadenza entro domani", 2 and 0 only the first part, and 0 and 0 an empty text.
QString countText(int late, int soon) {
    QStringList parts;
    if (late > 0)
        parts << (late == 1 ? QStringLiteral("1 caparra scaduta") : QStringLiteral("%1 caparre scadute").arg(late));
    if (soon > 0)
        parts << (soon == 1 ? QStringLiteral("1 in scadenza entro domani")
                            : QStringLiteral("%1 in scadenza entro domani").arg(soon));
    return parts.join(QStringLiteral(", "));
}
} // namespace

std::vector<DepositChase::Standing> TfrmCaparreDaSeguire::toChase(const std::vector<DayCard>& coming) {
    const QString folder = AppEnv::dataFolder();
    // The cheap checks come first: with no cards, no store file or no rule that asks a deposit,
    // the store is never opened.
    if (coming.empty() || !QFileInfo::exists(Store::pathIn(folder)))
        return {};
    const auto settings = SettingsCache::current(folder);
    if (!settings || !settings->deposits.asksAny())
        return {};
    try {
        Store store(folder, Store::Need::Read, 1000);
        if (!store.canRead())
            return {};
        // The result is built while the store is still open, since its database goes away with it
        // at the end of this block.
        return DepositChase::toChase(&store.db(), coming, *settings, DepositMark::now());
    } catch (const StoreError&) {
        // A store error counts as nothing to chase: the notice and the command call this to
        // refresh themselves, and no message is shown.
        return {};
    }
}

std::vector<DepositChase::Standing> TfrmCaparreDaSeguire::toChase() {
    // The other overload makes this check too; it is repeated here because reading the whole
    // archive is the costly step.
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    if (!settings || !settings->deposits.asksAny())
        return {}; // the archive is not even read
    DepositChase::Collector coming(DepositMark::now().date());
    try {
        Archivio::scan(AppEnv::dataFolder(), [&](const TScheda& card, int position) { coming.consider(card, position); });
    } catch (const ArchiveError&) {
        // Cards collected before the error are dropped, so a half-read archive never passes for a
        // complete list.
        return {};
    }
    return toChase(coming.cards());
}

TfrmCaparreDaSeguire::TfrmCaparreDaSeguire(QWidget* owner) : ModalForm(owner, Placement::Owner) {
    setObjectName(QStringLiteral("frmCaparreDaSeguire"));
    setWindowTitle(QStringLiteral("Caparre da seguire"));
    resize(860, 420);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblRiepilogoCaparre"));
    m_summary->setGeometry(20, 14, 820, 24);
    m_summary->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    m_summary->setStyleSheet(QStringLiteral("color: #1b365d;"));
    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("grdCaparreDaSeguire"));
    m_grid->setGeometry(20, 44, 820, 300);
    m_grid->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Giorno"), QStringLiteral("Ora"),
                                       QStringLiteral("Persone"), QStringLiteral("Telefono"),
                                       QStringLiteral("Caparra")});
    m_grid->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons instead of moving from cell to cell.
    m_grid->setTabKeyNavigation(false);
    const int widths[] = {170, 96, 56, 70, 130};
    // The loop stops before the Deposit column, which has no entry in widths: it is the last
    // section and stretches over what the other five leave, about 298 of the 820 pixels.
    for (int c = 0; c < Deposit; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->setAccessibleName(QStringLiteral("Caparre da seguire"));
    Look::markFocus(m_grid);
    auto* open = new QPushButton(QStringLiteral("Apri"), this);
    open->setObjectName(QStringLiteral("btnApri"));
    open->setGeometry(620, 360, 106, 34);
    auto* leave = new QPushButton(QStringLiteral("Esci"), this);
    leave->setObjectName(QStringLiteral("btnEsci"));
    leave->setGeometry(734, 360, 106, 34);
    const std::pair<QPushButton*, QString> hints[] = {
        {open, QStringLiteral("Apre la caparra della prenotazione scelta: richiederla o segnarla pagata.")},
        {leave, QStringLiteral("Esci da questo ambiente di lavoro.")}};
    for (const auto& [b, hint] : hints) {
        b->setFont(Look::font(QStringLiteral("Verdana"), 11, true));
        Look::styleButton(b);
        b->setToolTip(hint);
        b->setAccessibleDescription(hint);
    }
    Keyboard::bind(leave, QKeySequence(Qt::Key_Escape));
    connect(open, &QPushButton::clicked, this, &TfrmCaparreDaSeguire::btnApriClick);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfrmCaparreDaSeguire::btnApriClick);
    // The shortcut works only while the grid itself has the focus, so Return keeps its usual
    // effect on the buttons.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), m_grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, &TfrmCaparreDaSeguire::btnApriClick);
    setTabOrder(m_grid, open);
    setTabOrder(open, leave);
    fixFrame();
}

void TfrmCaparreDaSeguire::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show made by the program loads the rows, so the user's place in the list is
    // not disturbed.
    if (!event->spontaneous()) {
        load();
        m_grid->setFocus();
    }
}

void TfrmCaparreDaSeguire::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

void TfrmCaparreDaSeguire::load() {
    // Read before the grid is emptied, which also loses the current row; it is -1 on the first
    // load.
    const int keep = m_grid->currentRow();
    m_rows = toChase();
    const QDateTime now = DepositMark::now();
    m_grid->setRowCount(0);
    int late = 0;
    for (const DepositChase::Standing& s : m_rows) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        const QString texts[] = {Trimmed(s.card.get(Campo::Contatto)), Trimmed(s.card.get(Campo::Data)),
                                 Trimmed(s.card.get(Campo::OreApp)) + QLatin1Char(':') +
                                     Trimmed(s.card.get(Campo::MinutiApp)),
                                 Trimmed(s.card.get(Campo::Cel)), Trimmed(s.card.get(Campo::Tel)),
                                 DepositChase::lateText(s, now)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == Time || c == Persons)
                item->setTextAlignment(Qt::AlignCenter);
            // Only the deposit cell of a late booking is coloured; the rest of the row looks like
            // the others.
            if (s.overdue && c == Deposit)
                item->setForeground(kLate);
            m_grid->setItem(row, c, item);
        }
        late += s.overdue;
    }
    // Every row is either late or due soon, so what is not late is soon: 5 rows with 2 overdue
    // leave 3.
    const int soon = int(m_rows.size()) - late;
    m_summary->setText(m_rows.empty() ? QStringLiteral("Nessuna caparra scaduta o in scadenza entro domani.")
                                      : countText(late, soon) + QLatin1Char('.'));
    // Keeps the selection near where it was. If the last of four rows (index 3) has just been
    // settled and three remain, the bound gives index 2; the -1 of a first load becomes 0.
    if (!m_rows.empty())
        m_grid->setCurrentCell(qBound(0, keep, int(m_rows.size()) - 1), 0);
}

// Reached from the button, a double click and Return. The row is checked because an empty grid has
// no current one (-1).
void TfrmCaparreDaSeguire::btnApriClick() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const auto settings = SettingsCache::current(AppEnv::dataFolder());
    if (!settings)
        return;
    // The window copies the standing it is given. m_rows is replaced only by load, which runs
    // after the window has closed and only if something was written.
    TfrmCaparra window(this, m_rows[size_t(row)], *settings);
    Modal::exec(&window);
    if (window.written())
        load();
}

DepositsNotice::DepositsNotice(QWidget* strip) : WrappingCommand(strip) {
    setObjectName(QStringLiteral("btnCaparreScadute"));
    setFont(Look::font(QStringLiteral("Tahoma"), 10, true));
    setTextColor(kLate);
    const QString hint = QStringLiteral("Le caparre da richiedere o da pagare la cui scadenza è passata.");
    setToolTip(hint);
    setAccessibleDescription(hint);
    hide();
    connect(this, &QPushButton::clicked, this, [this] {
        TfrmCaparreDaSeguire list(window());
        Modal::exec(&list);
        // The recount uses the same cards as before, so it picks up deposits changed in the list
        // but not bookings changed since. changed is emitted after the text is up to date, even if
        // nothing was written.
        update(m_coming);
        emit changed();
    });
}

void DepositsNotice::update(const std::vector<DayCard>& coming) {
    // Kept so that the click handler can recount without the caller. That handler passes m_coming
    // itself, which makes this a self-assignment, and std::vector allows it.
    m_coming = coming;
    int late = 0;
    for (const DepositChase::Standing& s : TfrmCaparreDaSeguire::toChase(coming))
        late += s.overdue;
    // Only late deposits count here: those due soon are passed as 0 and stay out of the text,
    // which is empty when nothing is late.
    setText(late == 0 ? QString() : countText(late, 0));
}

// Starts hidden and without a text; it appears only once refresh has found something to chase.
DepositsCommand::DepositsCommand(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("btnCaparreDaSeguire"));
    setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    Look::styleButton(this);
    const QString hint = QStringLiteral("Le caparre scadute o in scadenza entro domani, da richiedere o da far pagare.");
    setToolTip(hint);
    setAccessibleDescription(hint);
    hide();
    connect(this, &QPushButton::clicked, this, [this] {
        TfrmCaparreDaSeguire list(window());
        Modal::exec(&list);
        refresh();
    });
}

// Scans the archive through the overload without arguments, so the number covers late and soon
// deposits together. With none the button hides itself again, for example after the last one was
// settled in the list it opened.
void DepositsCommand::refresh() {
    const auto rows = TfrmCaparreDaSeguire::toChase();
    setText(QStringLiteral("Caparre da seguire: %1").arg(rows.size()));
    setVisible(!rows.empty());
}
