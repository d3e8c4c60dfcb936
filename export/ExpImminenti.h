#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmExpImminenti;
}

class TfrmExpImminenti : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmExpImminenti(QWidget* owner);
    ~TfrmExpImminenti() override;

private:
    std::unique_ptr<Ui::TfrmExpImminenti> ui;
};
