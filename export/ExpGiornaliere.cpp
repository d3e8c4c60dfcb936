#include "export/ExpGiornaliere.h"
#include "ui_ExpGiornaliere.h"

#include "archive/Formats.h"

TfrmExpGiornaliere::TfrmExpGiornaliere(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmExpGiornaliere>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmExpGiornaliere::~TfrmExpGiornaliere() = default;
