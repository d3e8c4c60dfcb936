// "Anteprima di stampa": the card on screen in the report preview.
#pragma once
#include "editor/CardPrint.h"

#include <memory>

namespace Ui {
class TfrmStartup;
}

// "Anteprima di stampa": shows the card the editor shows in the report preview (from which it can be
// printed), and closes when the preview closes.
class TfrmStartup : public CardPrintForm {
    Q_OBJECT
public:
    explicit TfrmStartup(QWidget* owner);
    ~TfrmStartup() override;

    // What the preview offers: print, zoom, full screen, thumbnails and close; nothing edits the card.
    static constexpr Report::Prepared::PreviewActions PreviewActions{
        Report::Prepared::PreviewPrint | Report::Prepared::PreviewZoom | Report::Prepared::PreviewFullScreen |
        Report::Prepared::PreviewThumbnails | Report::Prepared::PreviewClose};

protected:
    bool output(const Report::Template& report) override;

private:
    std::unique_ptr<Ui::TfrmStartup> ui;
};
