#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmGuida;
}

class TfrmGuida : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* owner);
    ~TfrmGuida() override;

    void setTopic(const QString& title, const QString& text);

private:
    std::unique_ptr<Ui::TfrmGuida> ui;
};
