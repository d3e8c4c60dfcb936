#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmScaduti;
}

class TfrmScaduti : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmScaduti(QWidget* owner);
    ~TfrmScaduti() override;

private:
    std::unique_ptr<Ui::TfrmScaduti> ui;
};
