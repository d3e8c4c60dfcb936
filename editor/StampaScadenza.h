#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmStampaScadenza;
}

class TfrmStampaScadenza : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmStampaScadenza(QWidget* owner);
    ~TfrmStampaScadenza() override;

private:
    std::unique_ptr<Ui::TfrmStampaScadenza> ui;
};
