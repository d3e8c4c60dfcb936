// The credits window.
#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmSplash;
}

// The credits window: the maker's credits picture and a link to the maker's web site.
class TfrmSplash : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* owner);
    ~TfrmSplash() override;

    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmSplash> ui;
};
