#include "summaries/TrovaScadenze.h"
#include "ui_TrovaScadenze.h"

#include "archive/Formats.h"

TfrmTrovaScadenze::TfrmTrovaScadenze(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmTrovaScadenze>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmTrovaScadenze::~TfrmTrovaScadenze() = default;

QLabel* TfrmTrovaScadenze::lblMemory() const { return ui->lblMemory; }
