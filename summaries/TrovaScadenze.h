#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmTrovaScadenze;
}

class TfrmTrovaScadenze : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmTrovaScadenze(QWidget* owner);
    ~TfrmTrovaScadenze() override;

private:
    std::unique_ptr<Ui::TfrmTrovaScadenze> ui;
};
