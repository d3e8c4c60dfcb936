#include "editor/Archivio_Scadenze.h"
#include "ui_Archivio_Scadenze.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Formats.h"
#include "archive/Text.h"
#include "platform/Form.h"

#include <QCloseEvent>
#include <QShowEvent>

TfrmArchivio_Scadenze::TfrmArchivio_Scadenze(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmArchivio_Scadenze>()) {
    ui->setupUi(this);
    Form::setupMainFrame(this);
    connect(ui->cmdEsci, &ClickablePicture::clicked, this, &TfrmArchivio_Scadenze::cmdEsciClick);
    FormCreate();
}

TfrmArchivio_Scadenze::~TfrmArchivio_Scadenze() = default;

void TfrmArchivio_Scadenze::FormCreate() {
    Formats::applyProgramFormats();
    ui->txtData->setMaxLength(10);
}

void TfrmArchivio_Scadenze::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Form::centreOnScreen(this);
        FormShow();
    }
}

void TfrmArchivio_Scadenze::closeEvent(QCloseEvent* event) {
    FormClose();
    event->ignore(); // FormClose has hidden the window; the object stays alive
}

void TfrmArchivio_Scadenze::FormShow() { resetBlankCard(); }

void TfrmArchivio_Scadenze::FormClose() {
    frmAvvio->show();
    hide();
}

void TfrmArchivio_Scadenze::resetBlankCard() {
    ui->txtData->clear();
    ui->lblPosizione->clear();
    ui->txtData->setFocus();
}

void TfrmArchivio_Scadenze::MostraScheda(const TScheda& card, int position) {
    ui->txtData->setText(Trimmed(card.get(Campo::Data)));
    ui->lblPosizione->setText(QString::number(position));
}

void TfrmArchivio_Scadenze::cmdEsciClick() { close(); }
