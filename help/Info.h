// The information window.
#pragma once
#include "platform/Form.h"

#include <memory>

namespace Ui {
class TfrmInfo;
}

// The information window: a few words on the program, the folder of its archive (a link that
// opens it), and the maker's contact address, which opens a new message to the maker with the
// information request already written.
class TfrmInfo : public ModalForm {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner);
    ~TfrmInfo() override;

    // The mailto: address of the information request, percent-encoded part by part.
    static QString informationRequest();

    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void lnkCartellaClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showArchiveFolder();
    void showSetAside();
    void showSharedFolder();
    // A description longer than its box (the paragraphs added above) makes the box, and the window,
    // taller instead of being cut.
    void fitDescription();

    std::unique_ptr<Ui::TfrmInfo> ui;
};
