#include "help/Splash.h"
#include "ui_Splash.h"

TfrmSplash::TfrmSplash(QWidget* owner) : ModalForm(owner, Placement::Owner), ui(std::make_unique<Ui::TfrmSplash>()) {
    ui->setupUi(this);
    fixFrame();
}

TfrmSplash::~TfrmSplash() = default;
