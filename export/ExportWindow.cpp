// The one design of the four export windows.
#include "export/ExportWindow.h"
#include "ui_ExportWindow.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Rules.h"
#include "archive/Text.h"
#include "export/DaySheet.h"
#include "export/ExportGrid.h"
#include "export/SaveAs.h"
#include "plan/PianoSala.h"
#include "platform/AppEnv.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "service/DayFigures.h"

#include <QHeaderView>
#include <QShowEvent>

namespace {
// Each hint does double duty: the constructor sets it as the accessible name of its command, and
// the hover handlers show it in panInfo.
const QString kEsportaHint = QStringLiteral("Esporta l'archivio in formato Microsoft Excel.");
const QString kSalvaComeHint =
    QStringLiteral("Salva le schede in un file Excel (.xlsx), CSV o Excel 97, con il nome e nella cartella scelti.");
const QString kFoglioSalaHint =
    QStringLiteral("Stampa o visualizza il foglio di sala del giorno: le prenotazioni divise per pasto.");
const QString kPianoSalaHint =
    QStringLiteral("Mostra il piano di sala del giorno: i tavoli e le ore, con le prenotazioni come blocchi.");
const QString kGuidaHint = QStringLiteral("Visualizza la pagina della guida sensibile al contesto.");
const QString kEsciHint = QStringLiteral("Esci da questo ambiente di lavoro.");

QFont fontOf(const char* family, int pixels, QFont::StyleHint hint, bool bold = false) {
    return Look::font(QString::fromLatin1(family), pixels, bold, hint);
}
} // namespace

// Sets up everything that stays the same for the window's life. The kind is moved into m_kind
// first, so the body must read m_kind, and setupUi must run before anything touches a widget. The
// grid gets its columns here but no rows: those come from FormShow.
ExportWindow::ExportWindow(QWidget* owner, const char* className, ExportWindowKind kind)
    : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmExport>()), m_kind(std::move(kind)) {
    setObjectName(QString::fromLatin1(className));
    ui->setupUi(this);
    setWindowTitle(m_kind.caption);
    fixFrame();

    Look::fillLightGrey(this);

    ui->imgLogo->setPicture(m_kind.logo);
    ui->imgLogo->setAccessibleName(Trimmed(m_kind.caption));
    ui->cmdEsporta->setAccessibleName(kEsportaHint);
    ui->cmdSalvaCome->setAccessibleName(kSalvaComeHint);
    ui->cmdFoglioSala->setAccessibleName(kFoglioSalaHint);
    // Hiding the picture is what withdraws the command in a window without a day sheet; its click
    // and hover handlers are connected in all four.
    ui->cmdFoglioSala->setVisible(m_kind.daySheet);
    // The plan of the same day, beside its sheet.
    ui->cmdPianoSala->setAccessibleName(kPianoSalaHint);
    ui->cmdPianoSala->setVisible(m_kind.daySheet);
    // The lambda captures this and not the date, so each click uses the day FormShow last stored
    // in m_chosen.
    connect(ui->cmdPianoSala, &ClickablePicture::clicked, this, [this] {
        if (TfrmPianoSala::open(this, m_chosen))
            accept(); // the card is in the editor now
    });
    connect(ui->cmdPianoSala, &ClickablePicture::hovered, this, [this] { ui->panInfo->setText(kPianoSalaHint); });
    ui->cmdGuida->setAccessibleName(kGuidaHint);
    ui->cmdEsci->setAccessibleName(kEsciHint);
    ui->grdRecords->setAccessibleName(Trimmed(m_kind.caption));
    ui->panInfo->setFont(fontOf("Tahoma", 12, QFont::SansSerif));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));

    ui->grdRecords->setFont(fontOf("Tahoma", 12, QFont::SansSerif));
    ui->grdRecords->setHeaderFont(fontOf("Tahoma", 12, QFont::SansSerif, true));
    // lastColumn() is an index and configure() takes a count, hence the added one; FormShow sizes
    // its rows in the same way and the two must agree.
    ui->grdRecords->configure(lastColumn() + 1, m_kind.editableColumns, m_kind.oraWidth);

    Keyboard::bind(ui->cmdGuida, QKeySequence(Qt::Key_F1));
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    Keyboard::tabOrder(
        {ui->grdRecords, ui->cmdEsporta, ui->cmdSalvaCome, ui->cmdFoglioSala, ui->cmdGuida, ui->cmdEsci, ui->cmdPianoSala});

    connect(ui->cmdEsporta, &ClickablePicture::clicked, this, &ExportWindow::cmdEsportaClick);
    connect(ui->cmdSalvaCome, &ClickablePicture::clicked, this, &ExportWindow::cmdSalvaComeClick);
    connect(ui->cmdFoglioSala, &ClickablePicture::clicked, this, &ExportWindow::cmdFoglioSalaClick);
    connect(ui->cmdGuida, &ClickablePicture::clicked, this, &ExportWindow::cmdGuidaClick);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &ExportWindow::cmdEsciClick);
    connect(ui->cmdEsporta, &ClickablePicture::hovered, this, &ExportWindow::cmdEsportaMouseMove);
    connect(ui->cmdSalvaCome, &ClickablePicture::hovered, this, &ExportWindow::cmdSalvaComeMouseMove);
    connect(ui->cmdFoglioSala, &ClickablePicture::hovered, this, &ExportWindow::cmdFoglioSalaMouseMove);
    connect(ui->cmdGuida, &ClickablePicture::hovered, this, &ExportWindow::cmdGuidaMouseMove);
    connect(ui->cmdEsci, &ClickablePicture::hovered, this, &ExportWindow::cmdEsciMouseMove);
    // The heading pictures are decoration: the pointer over them is over the heading strip.
    connect(ui->imgLogo, &Picture::hovered, this, &ExportWindow::FormMouseMove);
    connect(ui->icoHand, &Picture::hovered, this, &ExportWindow::FormMouseMove);
    // The table's viewport and header are widgets of their own and receive the pointer in place of
    // the grid, so they are listed separately. Without them a command's hint would stay in panInfo
    // when the pointer moves onto the cells.
    clearStatusOver({this, ui->panContainer, ui->shpSfondo, ui->shpInfo, ui->panInfo, ui->grdRecords->viewport(),
                     ui->grdRecords->horizontalHeader()},
                    [this] { FormMouseMove(); });
}

// Defined here because the header only forward-declares Ui::TfrmExport, and unique_ptr needs the
// complete type to delete it.
ExportWindow::~ExportWindow() = default;

// The archive window ends at Note, the other three at Codice. The grid's layout, the rows and both
// save commands take their width from here, so they stay in step.
int ExportWindow::lastColumn() const {
    return archiveOrder() ? ExportColumns::Note : ExportColumns::Codice;
}

void ExportWindow::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Refilling then would throw away the edits made in the grid.
    if (!event->spontaneous())
        FormShow();
}


// Depends on m_today, m_chosen and m_month, so FormShow must set all three before it scans.
bool ExportWindow::selects(const TScheda& card) const {
    switch (m_kind.selection) {
    case ExportWindowKind::Selection::Archive:
        return true;
    case ExportWindowKind::Selection::Imminent:
        return Rules::imminent(card, m_today);
    case ExportWindowKind::Selection::Day:
        // The day as the calendar and the day sheet read a card's date: "19/12/26" is on it too.
        return DayOfCard(card) == m_chosen;
    case ExportWindowKind::Selection::Month:
        // Dereferences the optional without a test; FormShow has always filled it before the scan
        // calls this.
        return (*m_month)(card);
    }
    return false;
}

// Works in three steps: fix the dates the rules use, collect the rows while scanning the archive,
// then hand them to the grid in one go. Every new showing replaces the previous rows.
void ExportWindow::FormShow() {
    m_today = AppEnv::today();
    // Without a startup screen there is no calendar to ask, so today stands in for the chosen day.
    m_chosen = frmAvvio ? frmAvvio->selectedDate() : m_today;
    m_month.emplace(m_chosen);

    ExportGridRows rows(lastColumn() + 1);
    // Stays 0 in the windows that select cards, which keeps the padding loop below from adding
    // rows there.
    int records = 0;
    bool complete = false;
    try {
        const QString folder = AppEnv::dataFolder();
        if (archiveOrder()) {
            // The whole archive has one row per record, laid out before reading.
            Archivio archive(folder);
            archive.open();
            records = archive.count();
            archive.close();
            rows.reserve(records);
        }
        // In the archive window a row carries the card's own position. Elsewhere the rows are
        // numbered as they are found: the third matching card gets 3, even if it lies at position
        // 40.
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (archiveOrder())
                rows.appendCard(position, card);
            else if (selects(card))
                rows.appendCard(rows.count() + 1, card);
        });
        complete = true;
    } catch (const ArchiveError&) {
        // The filling stops where it failed and keeps what it has; nothing is shown.
    }
    // Pads the archive grid to the count read beforehand. With 120 records and a scan that fails
    // after 80, 40 blank rows follow.
    while (rows.count() < records)
        rows.appendBlank();
    ui->grdRecords->setRows(std::move(rows));
    // A partial list keeps the order in which it was read, and the archive window is already in
    // its own order.
    if (complete && !archiveOrder())
        SortGridByColumn(ui->grdRecords, ExportColumns::Codice);
}

void ExportWindow::cmdEsportaClick() {
    ExportGrid(this, ui->grdRecords, m_kind.fileName, m_kind.sheetName, lastColumn());
}

void ExportWindow::cmdSalvaComeClick() {
    SaveGridAs(this, ui->grdRecords, m_kind.fileName, m_kind.sheetName, lastColumn());
}

// The sheet of the day this window lists, read afresh: edits made in the grid are not on it.
void ExportWindow::cmdFoglioSalaClick() {
    // m_chosen was fixed when the grid filled, so the sheet is for the day listed here.
    DaySheet::show(this, m_chosen);
}

void ExportWindow::cmdGuidaClick() {
    ShowHelp(this, m_kind.topic);
}

void ExportWindow::cmdEsciClick() {
    close();
}

void ExportWindow::cmdEsportaMouseMove() {
    ui->panInfo->setText(kEsportaHint);
}
void ExportWindow::cmdSalvaComeMouseMove() {
    ui->panInfo->setText(kSalvaComeHint);
}
void ExportWindow::cmdFoglioSalaMouseMove() {
    ui->panInfo->setText(kFoglioSalaHint);
}
void ExportWindow::cmdGuidaMouseMove() {
    ui->panInfo->setText(kGuidaHint);
}
void ExportWindow::cmdEsciMouseMove() {
    ui->panInfo->setText(kEsciHint);
}
void ExportWindow::FormMouseMove() {
    ui->panInfo->clear();
}
