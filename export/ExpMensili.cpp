#include "export/ExpMensili.h"
#include "ui_ExpMensili.h"

#include "archive/Formats.h"

TfrmExpMensili::TfrmExpMensili(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmExpMensili>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmExpMensili::~TfrmExpMensili() = default;
