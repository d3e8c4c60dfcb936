#include "editor/Calendario.h"
#include "ui_Calendario.h"

#include "archive/Formats.h"

TfrmCalendario::TfrmCalendario(QWidget* owner) : ModalForm(owner, Placement::Owner), ui(std::make_unique<Ui::TfrmCalendario>()) {
    ui->setupUi(this);
    fixFrame();
    Formats::applyProgramFormats(); // FormCreate
}

TfrmCalendario::~TfrmCalendario() = default;
