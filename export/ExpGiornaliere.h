#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmExpGiornaliere;
}

class TfrmExpGiornaliere : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmExpGiornaliere(QWidget* owner);
    ~TfrmExpGiornaliere() override;

private:
    std::unique_ptr<Ui::TfrmExpGiornaliere> ui;
};
