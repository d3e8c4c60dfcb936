#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmConfermati;
}

class TfrmConfermati : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmConfermati(QWidget* owner);
    ~TfrmConfermati() override;

private:
    std::unique_ptr<Ui::TfrmConfermati> ui;
};
