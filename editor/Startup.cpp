#include "editor/Startup.h"
#include "ui_Startup.h"

#include "archive/Formats.h"

TfrmStartup::TfrmStartup(QWidget* owner) : ModalForm(owner, Placement::Owner), ui(std::make_unique<Ui::TfrmStartup>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmStartup::~TfrmStartup() = default;
