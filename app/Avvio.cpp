#include "app/Avvio.h"
#include "ui_Avvio.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Rules.h"
#include "editor/Archivio_Scadenze.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "help/HelpTopics.h"
#include "help/Info.h"
#include "help/Maker.h"
#include "help/OpenURL.h"
#include "help/Splash.h"
#include "platform/AlertPlayer.h"
#include "platform/AppEnv.h"
#include "platform/Form.h"
#include "platform/Look.h"
#include "platform/Modal.h"
#include "platform/SummaryPrint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QShowEvent>
#include <QTextCharFormat>
#include <QToolButton>

namespace {
const QString SoundFile = QStringLiteral("Avviso.mp3");
const QString PrintTitle = QStringLiteral("Riepilogo prenotazioni imminenti");
} // namespace

TfrmAvvio::TfrmAvvio(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmAvvio>()), MediaPlayer(new AlertPlayer(this)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground); // the gradient of the design
    Form::setupMainFrame(this);
    MediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
    styleCalendar();

    connect(ui->btnCaricaLista, &QPushButton::clicked, this, &TfrmAvvio::btnCaricaListaClick);
    connect(ui->appApriArchivio, &ClickablePicture::clicked, this, &TfrmAvvio::appApriArchivioClick);
    connect(ui->btnArchivio, &ClickablePicture::clicked, this, &TfrmAvvio::appApriArchivioClick);
    connect(ui->btnGiorno, &ClickablePicture::clicked, this, &TfrmAvvio::btnGiornoClick);
    connect(ui->btnMese, &ClickablePicture::clicked, this, &TfrmAvvio::btnMeseClick);
    connect(ui->btnExcel, &ClickablePicture::clicked, this, &TfrmAvvio::btnExcelClick);
    connect(ui->btnStampa, &ClickablePicture::clicked, this, &TfrmAvvio::btnStampaClick);
    connect(ui->imgGuida, &ClickablePicture::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgInfo, &ClickablePicture::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgCopyright, &ClickablePicture::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(ui->imgQuilmarSoftware, &ClickablePicture::clicked, this, &TfrmAvvio::imgQuilmarSoftwareClick);
    ui->imgQuilmarSoftware->setAccessibleName(QStringLiteral("Visita il sito ") + Maker::webSiteShown());
    connect(ui->imgEsci, &ClickablePicture::clicked, this, &TfrmAvvio::imgEsciClick);
    FormCreate();
}

TfrmAvvio::~TfrmAvvio() = default;

QDate TfrmAvvio::selectedDate() const {
    return ui->calAppuntamenti->selectedDate();
}

void TfrmAvvio::FormCreate() {
    Formats::applyProgramFormats();
    ui->calAppuntamenti->setSelectedDate(AppEnv::today());
}

void TfrmAvvio::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Form::centreOnScreen(this);
        FormShow();
    }
}

void TfrmAvvio::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QApplication::quit();
}

void TfrmAvvio::FormShow() {
    btnCaricaListaClick();
    giveAlert();
}

void TfrmAvvio::FormClose() {
    if (MediaPlayer->hasSound())
        MediaPlayer->stop();
}

// The imminent list, in order of arrival. An archive error ends the filling quietly: what was
// read stays listed, and the list is not widened.
void TfrmAvvio::btnCaricaListaClick() {
    const QString folder = AppEnv::dataFolder();
    const QDate today = AppEnv::today();
    ui->lstRecords->fill([&](SummaryList::Lines& lines) {
        Archivio::scan(folder, [&](const TScheda& card, int position) {
            if (Rules::imminent(card, today))
                lines.appendBytes(SummaryLineBytes(card).bytes(), position);
        });
    });
}

// The archive is read once more for the count, as the list may have stopped early. An archive
// error leaves the pictures as they were and plays nothing.
void TfrmAvvio::giveAlert() {
    const QString folder = AppEnv::dataFolder();
    const QDate today = AppEnv::today();
    int count = 0;
    try {
        Archivio::scan(folder, [&](const TScheda& card, int) {
            if (Rules::imminent(card, today))
                ++count;
        });
    } catch (const ArchiveError&) {
        return;
    }
    showImminentState(count > 0);
    if (count > 0)
        MediaPlayer->playOnce(AppEnv::programFile(SoundFile));
}

void TfrmAvvio::showImminentState(bool any) {
    ui->imgAssenti->setVisible(!any);
    ui->imgPresenti->setVisible(any);
    ui->imgPrenotazioniNO->setVisible(!any);
    ui->imgPrenotazioniSI->setVisible(any);
}

void TfrmAvvio::appApriArchivioClick() {
    frmArchivio_Scadenze->show();
    hide();
}

void TfrmAvvio::btnGiornoClick() {
    TfrmExpGiornaliere window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnMeseClick() {
    TfrmExpMensili window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnExcelClick() {
    TfrmExpImminenti window(this);
    Modal::exec(&window);
}

void TfrmAvvio::btnStampaClick() {
    SummaryPrint::print(this, PrintTitle, ui->lstRecords->lines());
}

void TfrmAvvio::imgGuidaClick() {
    ShowHelp(this, HelpTopic::Avvio);
}

void TfrmAvvio::imgInfoClick() {
    TfrmInfo window(this);
    Modal::exec(&window);
}

// An address, not a path: handed over as it is, without quotes.
void TfrmAvvio::imgQuilmarSoftwareClick() {
    TMisc::Open(Maker::webSite());
}

void TfrmAvvio::imgCopyrightClick() {
    TfrmSplash window(this);
    Modal::exec(&window);
}

void TfrmAvvio::imgEsciClick() {
    QApplication::quit();
}

// A month calendar small enough for its place: Italian names, Monday first, no week numbers.
void TfrmAvvio::styleCalendar() {
    QCalendarWidget* cal = ui->calAppuntamenti;
    cal->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setFont(Look::font(QStringLiteral("Tahoma"), 11));
    QTextCharFormat weekend;
    weekend.setForeground(QColor(0xFFB03A2Eu));
    cal->setWeekdayTextFormat(Qt::Saturday, weekend);
    cal->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat header;
    header.setForeground(QColor(0xFF1F3A5Fu));
    header.setFontWeight(QFont::Bold);
    cal->setHeaderTextFormat(header);
    cal->setStyleSheet(QStringLiteral(
        "QWidget#qt_calendar_navigationbar { background: #4682B4; min-height: 22px; max-height: 22px; }"
        "QToolButton { color: white; background: transparent; border: none; font-weight: bold; margin: 0; "
        "padding: 0 2px; }"
        "QToolButton:hover { background: #5B9BD0; border-radius: 3px; }"
        "QToolButton::menu-indicator { image: none; width: 0; }"
        "QToolButton#qt_calendar_prevmonth, QToolButton#qt_calendar_nextmonth { qproperty-icon: none; "
        "min-width: 16px; font-size: 14px; }"
        "QSpinBox { background: white; color: #1F3A5F; selection-background-color: #4682B4; }"
        "QTableView { background: white; selection-background-color: #4682B4; selection-color: white; "
        "outline: 0; }"));
    if (auto* prev = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setText(QStringLiteral("‹"));
    if (auto* next = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setText(QStringLiteral("›"));
}
