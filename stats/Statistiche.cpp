// The statistics window "Statistiche".
#include "stats/Statistiche.h"
#include "ui_Statistiche.h"

#include "archive/Formats.h"
#include "export/SheetFiles.h"
#include "help/HelpTopics.h"
#include "help/OpenURL.h"
#include "platform/AppEnv.h"
#include "platform/CalendarLook.h"
#include "platform/CommandHints.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "platform/NameCheck.h"
#include "platform/ToolkitTexts.h"
#include "service/StatisticsFacts.h"
#include "stats/StatsCharts.h"
#include "stats/StatsDeposits.h"
#include "stats/StatsPanel.h"
#include "stats/StatsPrint.h"
#include "stats/StatsRun.h"
#include "stats/StatsWorkbook.h"
#include "store/SettingsStore.h"
#include "tags/TagChoice.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>

using namespace Statistics;

namespace {
// Shows the reservation figures of a period as charts and tables, and prints them or saves them as
// an Excel workbook. A change of period, date or tag leads to startReading, which hands a request
// to StatsRun; its signals come back to showFigures or showFailure. The figures kept there in
// m_figures are what print, preview and save work from, and those commands stay off while there is
// nothing to show. Closing the window ends the readings before the form goes.
QString reading() {
    return QStringLiteral("Lettura dell'archivio in corso…");
}
} // namespace

// Builds the whole window but reads no reservations yet: the first reading starts in FormShow. The
// panels must exist before the tab order is put together, and the signals are already connected
// when the first dates are set, hence the flag around them.
TfrmStatistiche::TfrmStatistiche(QWidget* owner)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmStatistiche>()), m_run(new StatsRun(this)) {
    ui->setupUi(this);
    fixFrame();
    Look::fillLightGrey(this);
    Formats::applyProgramFormats();

    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 12);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->panInfo, ui->cboPeriodo, ui->txtDal, ui->txtAl,
                                                      ui->lblSenzaPersone, ui->lblDal, ui->lblAl})
        w->setFont(tahoma);
    ui->lblPeriodo->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    ui->lblTotali->setFont(Look::font(QStringLiteral("Tahoma"), 13, true));
    ui->lblTotali->setStyleSheet(QStringLiteral("color: #1D4A70;"));
    ui->lblSenzaPersone->setStyleSheet(QStringLiteral("color: #8F4F0C;"));
    ui->lblNessuna->setFont(Look::font(QStringLiteral("Tahoma"), 16, true));
    ui->lblNessuna->setStyleSheet(
        QStringLiteral("#lblNessuna { color: #555555; background: #FFFFFF; border: 1px solid #C9C6C6; }"));
    ui->lblNessuna->hide();
    ui->lblTotali->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    ui->lblTotali->setAccessibleName(QStringLiteral("Totali del periodo"));
    ui->scrGrafici->setAccessibleName(QStringLiteral("Grafici"));
    ui->scrGrafici->setStyleSheet(QStringLiteral("#scrGrafici { border: none; background: transparent; }"));
    for (QCalendarWidget* calendar : {ui->txtDal->calendarWidget(), ui->txtAl->calendarWidget()})
        CalendarLook::apply(calendar, Look::font(QStringLiteral("Tahoma"), 11));
    buildPanels();

    CommandHints::attach(
        ui->panInfo,
        {
            {ui->cmdStampa, QStringLiteral("Stampa"), QStringLiteral("Stampa le statistiche del periodo su fogli A4.")},
            {ui->cmdAnteprima, QStringLiteral("Anteprima di stampa"),
             QStringLiteral("Mostra l'anteprima della stampa delle statistiche.")},
            {ui->cmdSalvaCome, QStringLiteral("Salva come"),
             QStringLiteral("Salva le cifre e i grafici in una cartella di lavoro Excel (.xlsx).")},
            {ui->cmdGuida, QStringLiteral("Guida"),
             QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
            {ui->cmdEsci, QStringLiteral("Esci"), QStringLiteral("Esci da questo ambiente di lavoro.")},
        },
        ui->imgLogo, {this, ui->panContainer, ui->shpSfondo});

    connect(ui->cmdStampa, &ClickablePicture::clicked, this, &TfrmStatistiche::cmdStampaClick);
    connect(ui->cmdAnteprima, &ClickablePicture::clicked, this, &TfrmStatistiche::cmdAnteprimaClick);
    connect(ui->cmdSalvaCome, &ClickablePicture::clicked, this, &TfrmStatistiche::cmdSalvaComeClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &TfrmStatistiche::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmStatistiche::cmdEsciClick);
    connect(ui->cboPeriodo, &QComboBox::currentIndexChanged, this, &TfrmStatistiche::cboPeriodoChange);
    connect(ui->txtDal, &QDateEdit::dateChanged, this, &TfrmStatistiche::txtDateChange);
    connect(ui->txtAl, &QDateEdit::dateChanged, this, &TfrmStatistiche::txtDateChange);
    connect(m_run, &StatsRun::finished, this, &TfrmStatistiche::showFigures);
    connect(m_run, &StatsRun::failed, this, &TfrmStatistiche::showFailure);
    Keyboard::bind(ui->cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P));
    Keyboard::bind(ui->cmdSalvaCome, QKeySequence(Qt::CTRL | Qt::Key_S));
    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape)); // Esc leaves the window as Esci does

    m_tag = std::make_unique<TagChoice>(ui->panContainer, QRect(650, 84, 84, 28), QRect(736, 84, 193, 28),
                                        QStringLiteral("cboEtichetta"));
    m_tag->caption()->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    m_tag->combo()->setFont(ui->cboPeriodo->font());
    connect(m_tag->combo(), &QComboBox::currentIndexChanged, this, &TfrmStatistiche::startReading);
    QList<QWidget*> order{ui->cboPeriodo, ui->txtDal, ui->txtAl, m_tag->combo()};
    // The table button is found by name: the first three characters of the panel's object name are
    // dropped, so a panel named panX needs a button named btnTabellaX. With no match findChild
    // returns null, so both names must change together.
    for (StatsPanel* panel : {m_series, m_heat, m_sizes, m_outcomes, m_leads, m_occupancy, m_deposits->panel()}) {
        order << panel->findChild<QWidget*>(QStringLiteral("btnTabella") + panel->objectName().mid(3));
        order << panel->table();
    }
    order << QList<QWidget*>{ui->cmdStampa, ui->cmdAnteprima, ui->cmdSalvaCome, ui->cmdGuida, ui->cmdEsci};
    Keyboard::tabOrder(order);

    // Read once for the life of the window; every reading and the restaurant name on paper and in
    // the workbook use this copy.
    m_settings = SettingsStore::loadFrom(AppEnv::dataFolder(), 250).settings;
    // setDate signals at once. Without the flag txtDateChange would take these dates for the
    // user's, switch the period to DalAl and start reading before the window is shown.
    m_settingDates = true;
    const auto [from, to] = periodOf(QuestoMese, AppEnv::today());
    ui->txtDal->setDate(from);
    ui->txtAl->setDate(to);
    m_settingDates = false;
    // There are no figures yet; showFigures turns the commands on.
    setCommandsEnabled(false);
}

// Defined here, where the form's class and TagChoice are complete types, as the unique_ptr members
// need to delete them.
TfrmStatistiche::~TfrmStatistiche() = default;

// Lays the panels out in two columns: the series across the whole first row, the others in pairs
// below, with the deposits in the last cell. The panels are children of the page, so they live as
// long as it does.
void TfrmStatistiche::buildPanels() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("panGrafici"));
    page->setStyleSheet(QStringLiteral("#panGrafici { background: transparent; }"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->setSpacing(8);
    m_series = new StatsPanel(QStringLiteral("Andamento"), QStringLiteral("Coperti e prenotazioni"), page);
    m_heat = new StatsPanel(QStringLiteral("Settimana"), QStringLiteral("Coperti medi per giorno e pasto"), page);
    m_sizes = new StatsPanel(QStringLiteral("Comitive"), QStringLiteral("Persone per prenotazione"), page);
    m_outcomes = new StatsPanel(QStringLiteral("Esiti"), QStringLiteral("Non presentati e annullate per mese"), page);
    m_leads = new StatsPanel(QStringLiteral("Anticipo"), QStringLiteral("Anticipo della prenotazione"), page);
    m_occupancy =
        new StatsPanel(QStringLiteral("Occupazione"), QStringLiteral("Occupazione dei posti per pasto"), page);
    m_series->setMinimumHeight(330);
    for (StatsPanel* panel : {m_heat, m_sizes, m_outcomes, m_leads, m_occupancy})
        panel->setMinimumHeight(280);
    grid->addWidget(m_series, 0, 0, 1, 2);
    grid->addWidget(m_heat, 1, 0);
    grid->addWidget(m_sizes, 1, 1);
    grid->addWidget(m_outcomes, 2, 0);
    grid->addWidget(m_leads, 2, 1);
    grid->addWidget(m_occupancy, 3, 0);
    m_deposits = new StatsDeposits(grid, 3, 1, page);

    // The heat map is a table used as a picture: no editing, no selection and no focus, so the
    // keyboard passes it by on its way to the panel's button and table.
    m_heatGrid = new QTableWidget(m_heat);
    m_heatGrid->setObjectName(QStringLiteral("grdSettimana"));
    m_heatGrid->setAccessibleName(m_heat->title());
    m_heatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_heatGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_heatGrid->setFocusPolicy(Qt::NoFocus);
    m_heatGrid->setShowGrid(true);
    m_heatGrid->setFont(Look::font(QStringLiteral("Tahoma"), 12, true));
    m_heatGrid->horizontalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    m_heatGrid->verticalHeader()->setFont(Look::font(QStringLiteral("Tahoma"), 11, true));
    // Both headers stretch, so the cells share out the panel's whole area and follow its size.
    m_heatGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_heatGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_heatGrid->setStyleSheet(QStringLiteral("#grdSettimana { border: none; gridline-color: #FFFFFF; }"));
    m_heat->setPicture(m_heatGrid);
    // The scroll area takes ownership of the page, and with it of the panels.
    ui->scrGrafici->setWidget(page);
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. It must not move the focus or read the archive again.
void TfrmStatistiche::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The null pointers matter afterwards: startReading and reading() test m_run, so a late change of
// a field starts nothing. Deleting a null pointer does nothing, so a second close event does no
// harm.
void TfrmStatistiche::closeEvent(QCloseEvent* event) {
    delete m_run; // stops the reading and waits for it
    m_run = nullptr;
    delete m_deposits; // likewise; its panel stays with the page
    m_deposits = nullptr;
    ModalForm::closeEvent(event);
}

void TfrmStatistiche::FormShow() {
    ui->cboPeriodo->setFocus();
    startReading();
}

// False once closeEvent has removed the run, as well as when the run is idle.
bool TfrmStatistiche::reading() const {
    return m_run && m_run->running();
}

// Both ends belong to the period. With today at 14/03/2026, QuestoMese gives 01/03 to 31/03,
// MeseScorso 01/02 to 28/02, QuestAnno 01/01 to 31/12, and Ultimi12Mesi 01/04/2025 to 14/03/2026:
// eleven whole months and the current one up to today.
std::pair<QDate, QDate> TfrmStatistiche::periodOf(Period period, QDate today) {
    const QDate month(today.year(), today.month(), 1);
    switch (period) {
    case QuestoMese:
        // The last day is found as the day before the first of the next month, which takes care of
        // month lengths and leap years.
        return {month, month.addMonths(1).addDays(-1)};
    case MeseScorso:
        return {month.addMonths(-1), month.addDays(-1)};
    case QuestAnno:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case Ultimi12Mesi:
        return {month.addMonths(-11), today};
    // DalAl has no dates of its own and falls through to today alone; cboPeriodoChange returns
    // before asking for it.
    case DalAl:
        break;
    }
    return {today, today};
}

void TfrmStatistiche::cboPeriodoChange() {
    // The index is taken as the enum value, so the entries of the combo must stand in the order of
    // Period.
    const auto period = Period(ui->cboPeriodo->currentIndex());
    if (period == DalAl) { // the dates as they stand, to be changed in the fields
        ui->txtDal->setFocus();
        return;
    }
    const auto [from, to] = periodOf(period, AppEnv::today());
    // Both ends change before the one reading below. Without the flag the first setDate would
    // start a reading with the new start and the old end, and would set the combo to DalAl.
    m_settingDates = true;
    ui->txtDal->setDate(from);
    ui->txtAl->setDate(to);
    m_settingDates = false;
    startReading();
}

// Runs for both date fields. A date changed by the user no longer matches a named period, so the
// combo goes to DalAl.
void TfrmStatistiche::txtDateChange() {
    if (m_settingDates)
        return;
    if (ui->cboPeriodo->currentIndex() != DalAl) {
        // Unblocked, the change of index would call cboPeriodoChange, which puts the focus in the
        // first date field and would pull the user out of the second while typing.
        const QSignalBlocker quiet(ui->cboPeriodo);
        ui->cboPeriodo->setCurrentIndex(DalAl);
    }
    startReading();
}

// The common end of every change of period, date or tag, and of the first showing. The commands go
// off here and come back only with figures that are not empty.
void TfrmStatistiche::startReading() {
    if (!m_run)
        return;
    const QDate from = ui->txtDal->date(), to = ui->txtAl->date();
    // Equal dates pass and give a period of one day.
    if (from > to) {
        m_figures.reset();
        setCommandsEnabled(false);
        ui->lblTotali->setText(QStringLiteral("La data iniziale viene dopo quella finale: correggere il periodo."));
        ui->lblSenzaPersone->clear();
        return;
    }
    // The :: is needed: inside the class, plain reading() would find the member that returns a
    // bool, not the text.
    ui->lblTotali->setText(::reading());
    ui->lblSenzaPersone->clear();
    setCommandsEnabled(false);
    const QString folder = AppEnv::dataFolder();
    // The lambda carries its own copy of the folder, so it does not depend on this function's
    // local still being there when the facts are fetched.
    m_run->start({folder, from, to, m_settings, [folder] { return Statistics::factsIn(folder); }, m_tag->chosen()});
    // The deposits get the folder and the period only; the chosen tag is not passed to them.
    if (m_deposits)
        m_deposits->start(folder, from, to);
}

// Keeps a copy of the figures for print, preview and save, then fills each panel with its chart
// and its table from the same figures.
void TfrmStatistiche::showFigures(const Figures& f) {
    m_figures = f;
    ui->lblTotali->setText(StatsCharts::totalsLine(f));
    ui->lblSenzaPersone->setText(f.totals.withoutPersons ? withoutPersonsLine(f.totals.withoutPersons) : QString());
    ui->lblSenzaPersone->setToolTip(f.totals.withoutPersons
                                        ? QStringLiteral("Le schede che non indicano un numero di persone contano come "
                                                         "prenotazioni di 0 coperti.")
                                        : QString());
    const bool empty = f.empty();
    ui->lblNessuna->setVisible(empty);
    ui->scrGrafici->setVisible(!empty);
    setCommandsEnabled(!empty);
    // The panels are not refilled for an empty period: they are hidden with the scroll area, and
    // lblNessuna shows in their place. The totals line then names just the period.
    if (empty) {
        ui->lblTotali->setText(periodText(f.from, f.to));
        return;
    }
    const auto table = [](StatsPanel* panel, const StatsCharts::Table& t) { panel->setTable(t.headers, t.rows); };
    m_series->setChart(StatsCharts::seriesChart(f));
    table(m_series, StatsCharts::seriesTable(f));
    StatsCharts::fillHeatGrid(m_heatGrid, f);
    table(m_heat, StatsCharts::heatTable(f));
    m_heat->setNote(QString());
    m_sizes->setChart(StatsCharts::sizesChart(f));
    table(m_sizes, StatsCharts::sizesTable(f));
    m_outcomes->setChart(StatsCharts::outcomesChart(f));
    table(m_outcomes, StatsCharts::outcomesTable(f));
    // The notes tell data that was not recorded from a true count of zero.
    if (!f.outcomesKnown)
        m_outcomes->setNote(QStringLiteral("Gli esiti delle prenotazioni (arrivate, non presentate, annullate) non "
                                           "sono registrati per questo archivio."));
    m_leads->setChart(StatsCharts::leadsChart(f));
    table(m_leads, StatsCharts::leadsTable(f));
    if (f.withCreation == 0)
        m_leads->setNote(QStringLiteral("Nessuna prenotazione del periodo ha la data in cui è stata registrata."));
    m_leads->setFootnote(StatsCharts::leadsLeftOut(f));
    m_occupancy->setChart(StatsCharts::occupancyChart(f));
    table(m_occupancy, StatsCharts::occupancyTable(f));
    // With no seats in the settings there is no capacity to measure the guests against, so the
    // note says where to enter it.
    if (f.seats == 0)
        m_occupancy->setNote(QStringLiteral("Per l'occupazione dei posti, indicare sale e tavoli nelle Impostazioni."));
}

// Without figures the print, preview and save handlers return at their first test. The commands
// themselves were already turned off by startReading.
void TfrmStatistiche::showFailure(const QString& message) {
    m_figures.reset();
    ui->lblTotali->setText(QStringLiteral("Non è stato possibile leggere l'archivio."));
    ui->lblSenzaPersone->clear();
    Dialogs::error(this, Dialogs::archiveErrorText() + QStringLiteral("\n\n") + message);
}

// Only the commands that need figures are switched; help and exit stay available during a reading.
void TfrmStatistiche::setCommandsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cmdStampa, ui->cmdAnteprima, ui->cmdSalvaCome})
        w->setEnabled(enabled);
}

QString TfrmStatistiche::restaurantName() const {
    return m_settings.restaurant.name.trimmed();
}

// For March 2026 this gives Statistiche_2026-03-01_2026-03-31.xlsx. With the year first, the files
// sort by date in a folder.
QString TfrmStatistiche::fileName() const {
    const QDate from = ui->txtDal->date(), to = ui->txtAl->date();
    return QStringLiteral("Statistiche_%1_%2.xlsx")
        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
}

void TfrmStatistiche::cmdStampaClick() {
    // The optional is empty before the first result and after a failure; figures can also be there
    // and hold nothing for the period.
    if (!m_figures || m_figures->empty())
        return;
    StatsPrint::prepare(*m_figures, restaurantName()).print(this, QStringLiteral("Statistiche"));
}

void TfrmStatistiche::cmdAnteprimaClick() {
    if (!m_figures || m_figures->empty())
        return;
    const Report::Prepared pages = StatsPrint::prepare(*m_figures, restaurantName());
    pages.preview(this, QStringLiteral("Statistiche"));
}

// Settles the final path first, then asks about replacing, then writes, and last offers to open
// the file. Giving up at a question before the writing leaves the disk untouched.
void TfrmStatistiche::cmdSalvaComeClick() {
    if (!m_figures || m_figures->empty())
        return;
    QFileDialog dialog(this, QStringLiteral("Salva come"), AppEnv::dataFolder());
    dialog.setObjectName(QStringLiteral("dlgSalvaCome"));
    // Qt wants this option set before the other properties of the dialog, as it decides which kind
    // of dialog they apply to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, as the program's own question
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    ToolkitTexts::fitFileDialog(dialog);
    dialog.setNameFilters({QStringLiteral("Cartella di lavoro Excel (*.xlsx)")});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.selectFile(fileName());
    if (Modal::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().first();
    // The default suffix is added only to a name without one. "marzo.2026" already has the suffix
    // "2026", so it becomes "marzo.2026.xlsx" here, while "marzo.XLSX" stays as typed.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    const QString shown = QFileInfo(path).fileName();
    if (NameCheck::refused(this, path))
        return;
    // Asked only now because the suffix added above can turn the path into that of another,
    // existing file.
    if (QFileInfo::exists(path) &&
        Dialogs::show(this, Dialogs::Kind::Confirmation,
                      QStringLiteral("Il file \"%1\" esiste già.\r\n\r\nSi vuole sostituirlo?").arg(shown),
                      Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    QString failure;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The workbook goes to the temporary path and commit comes last, so an exception while
        // writing skips the commit.
        FileReplacement file(path);
        StatsWorkbook::write(file.temporaryPath(), *m_figures, restaurantName());
        file.commit();
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
        // An empty failure means success further down, so an exception without a text must be
        // given one.
        if (failure.isEmpty())
            failure = QStringLiteral("Il file non può essere scritto.");
    }
    // Placed after the catch so that success and failure both take the wait cursor off, before a
    // message appears.
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        Dialogs::plain(this, QStringLiteral("Attenzione: il sistema non permette di salvare le statistiche.\n\r\n\r"
                                            "Accertarsi che il file di Excel non sia già aperto.\n\n") +
                                 failure);
        return;
    }
    // The path is passed on in quotes and with the system's own separators: on Windows C:/Dati/a
    // b.xlsx goes as "C:\Dati\a b.xlsx".
    if (Dialogs::show(this, Dialogs::Kind::Confirmation,
                      QStringLiteral("Le statistiche sono state salvate in \"%1\".\r\n\r\nSi vuole aprire il file di "
                                     "Excel?")
                          .arg(shown),
                      Dialogs::Yes | Dialogs::No) != Dialogs::No)
        TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}

void TfrmStatistiche::cmdGuidaClick() {
    ShowHelp(this, HelpTopic::Statistiche);
}

// Goes through closeEvent, so leaving with the button or with Esc also ends a reading under way.
void TfrmStatistiche::cmdEsciClick() {
    close();
}
