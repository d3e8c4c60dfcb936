#include "summaries/Confermati.h"
#include "ui_Confermati.h"

#include "archive/Formats.h"

TfrmConfermati::TfrmConfermati(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmConfermati>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmConfermati::~TfrmConfermati() = default;
