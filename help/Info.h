#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmInfo;
}

class TfrmInfo : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner);
    ~TfrmInfo() override;

private:
    std::unique_ptr<Ui::TfrmInfo> ui;
};
