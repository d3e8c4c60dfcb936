#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmCalendario;
}

class TfrmCalendario : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* owner);
    ~TfrmCalendario() override;

private:
    std::unique_ptr<Ui::TfrmCalendario> ui;
};
