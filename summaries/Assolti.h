#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmAssolti;
}

class TfrmAssolti : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmAssolti(QWidget* owner);
    ~TfrmAssolti() override;

private:
    std::unique_ptr<Ui::TfrmAssolti> ui;
};
