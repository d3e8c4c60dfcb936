#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmStartup;
}

class TfrmStartup : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmStartup(QWidget* owner);
    ~TfrmStartup() override;

private:
    std::unique_ptr<Ui::TfrmStartup> ui;
};
