// "Stampa scheda": the card on screen printed through the print dialog.
#pragma once
#include "editor/CardPrint.h"

#include <memory>

namespace Ui {
class TfrmStampaScadenza;
}

// "Stampa scheda": prints the card the editor shows, through the print dialog, then closes.
class TfrmStampaScadenza : public CardPrintForm {
    Q_OBJECT
public:
    explicit TfrmStampaScadenza(QWidget* owner);
    ~TfrmStampaScadenza() override;

protected:
    bool output(const Report::Template& report) override;

private:
    std::unique_ptr<Ui::TfrmStampaScadenza> ui;
};
