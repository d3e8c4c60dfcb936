#include "export/ExpImminenti.h"
#include "ui_ExpImminenti.h"

TfrmExpImminenti::TfrmExpImminenti(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmExpImminenti>()) {
    ui->setupUi(this);
    fixFrame();
}

TfrmExpImminenti::~TfrmExpImminenti() = default;
