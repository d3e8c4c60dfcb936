#pragma once
#include "platform/Form.h"

#include <memory>

class QLabel;

namespace Ui {
class TfrmTrovaScadenze;
}

class TfrmTrovaScadenze : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmTrovaScadenze(QWidget* owner);
    ~TfrmTrovaScadenze() override;

    // The hidden caller marker: "scadenze" when the editor opened the search.
    QLabel* lblMemory() const;

private:
    std::unique_ptr<Ui::TfrmTrovaScadenze> ui;
};
