// The help window.
#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmGuida;
}

// The help window: a topic's title and text, a link to the complete guide in PDF and "Chiudi".
// ShowHelp creates one for each opening.
class TfrmGuida : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* owner);
    ~TfrmGuida() override;

    void setTopic(const QString& title, const QString& text);

    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmGuida> ui;
};
