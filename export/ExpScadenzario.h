#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmExpScadenzario;
}

class TfrmExpScadenzario : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmExpScadenzario(QWidget* owner);
    ~TfrmExpScadenzario() override;

private:
    std::unique_ptr<Ui::TfrmExpScadenzario> ui;
};
