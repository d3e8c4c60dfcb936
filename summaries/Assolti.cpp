#include "summaries/Assolti.h"
#include "ui_Assolti.h"

#include "archive/Formats.h"

TfrmAssolti::TfrmAssolti(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmAssolti>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmAssolti::~TfrmAssolti() = default;
