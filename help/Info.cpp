#include "help/Info.h"
#include "ui_Info.h"

TfrmInfo::TfrmInfo(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmInfo>()) {
    ui->setupUi(this);
    fixFrame();
}

TfrmInfo::~TfrmInfo() = default;
