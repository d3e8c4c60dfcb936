#include "export/ExpScadenzario.h"
#include "ui_ExpScadenzario.h"

TfrmExpScadenzario::TfrmExpScadenzario(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmExpScadenzario>()) {
    ui->setupUi(this);
    fixFrame();
}

TfrmExpScadenzario::~TfrmExpScadenzario() = default;
