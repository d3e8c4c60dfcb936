// "Anteprima di stampa": the card on screen in the report preview.
#include "editor/Startup.h"
#include "ui_Startup.h"

TfrmStartup::TfrmStartup(QWidget* owner) : CardPrintForm(owner), ui(std::make_unique<Ui::TfrmStartup>()) {
    ui->setupUi(this);
    fixFrame();
    connectButtons(ui->btnAnnulla, ui->btnStampa);
}

TfrmStartup::~TfrmStartup() = default;

bool TfrmStartup::output(const Report::Template& report) {
    report.prepared().preview(this, report.name(), PreviewActions); // modal and maximised
    return true;
}
