#include "summaries/Scaduti.h"
#include "ui_Scaduti.h"

#include "archive/Formats.h"

TfrmScaduti::TfrmScaduti(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmScaduti>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmScaduti::~TfrmScaduti() = default;
