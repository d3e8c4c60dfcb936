#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmSplash;
}

class TfrmSplash : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* owner);
    ~TfrmSplash() override;

private:
    std::unique_ptr<Ui::TfrmSplash> ui;
};
