#include "editor/StampaScadenza.h"
#include "ui_StampaScadenza.h"

#include "archive/Formats.h"

TfrmStampaScadenza::TfrmStampaScadenza(QWidget* owner) : ModalForm(owner, Placement::Owner), ui(std::make_unique<Ui::TfrmStampaScadenza>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmStampaScadenza::~TfrmStampaScadenza() = default;
