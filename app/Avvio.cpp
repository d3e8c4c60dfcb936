#include "app/Avvio.h"
#include "ui_Avvio.h"

#include "app/Windows.h"
#include "archive/Archivio.h"
#include "archive/Formats.h"
#include "archive/Rules.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>

TfrmAvvio::TfrmAvvio(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfrmAvvio>()) {
    ui->setupUi(this);
    Form::setupMainFrame(this);
    connect(ui->btnCaricaLista, &QPushButton::clicked, this, &TfrmAvvio::btnCaricaListaClick);
    connect(ui->appApriArchivio, &ClickablePicture::clicked, this, &TfrmAvvio::appApriArchivioClick);
    connect(ui->btnArchivio, &ClickablePicture::clicked, this, &TfrmAvvio::appApriArchivioClick);
    connect(ui->imgEsci, &ClickablePicture::clicked, this, &TfrmAvvio::imgEsciClick);
    FormCreate();
}

TfrmAvvio::~TfrmAvvio() = default;

QDate TfrmAvvio::selectedDate() const { return ui->calAppuntamenti->selectedDate(); }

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

void TfrmAvvio::FormShow() { btnCaricaListaClick(); }

void TfrmAvvio::FormClose() {}

void TfrmAvvio::btnCaricaListaClick() {
    ui->lstRecords->clear();
    try {
        const QDate today = AppEnv::today();
        Archivio::scan(AppEnv::programFolder(), [&](const TScheda& card, int) {
            if (Rules::imminent(card, today))
                ui->lstRecords->addItem(SummaryLine(card));
        });
    } catch (const ArchiveError&) {
        // The list keeps what it holds; the screen reports nothing.
    }
}

void TfrmAvvio::appApriArchivioClick() {
    frmArchivio_Scadenze->show();
    hide();
}

void TfrmAvvio::imgEsciClick() { QApplication::quit(); }
