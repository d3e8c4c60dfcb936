#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmExpMensili;
}

class TfrmExpMensili : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmExpMensili(QWidget* owner);
    ~TfrmExpMensili() override;

private:
    std::unique_ptr<Ui::TfrmExpMensili> ui;
};
