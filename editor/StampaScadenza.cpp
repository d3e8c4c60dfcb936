// "Stampa scheda": the card on screen printed through the print dialog.
#include "editor/StampaScadenza.h"
#include "ui_StampaScadenza.h"

TfrmStampaScadenza::TfrmStampaScadenza(QWidget* owner)
    : CardPrintForm(owner), ui(std::make_unique<Ui::TfrmStampaScadenza>()) {
    ui->setupUi(this);
    fixFrame();
    connectButtons(ui->btnAnnulla, ui->btnStampa);
}

TfrmStampaScadenza::~TfrmStampaScadenza() = default;

bool TfrmStampaScadenza::output(const Report::Template& report) {
    // Cancelling the print dialog closes the window too; a printer that could not be used has been
    // reported, and the window stays for another try.
    return report.print(this) != Report::PrintResult::Failed;
}
